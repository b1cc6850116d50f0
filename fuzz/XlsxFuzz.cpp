// libFuzzer target: any bytes as a workbook (.xlsx), read and applied to a sheet as the open
// command does; the same bytes as formulas of both languages through the translators.
#include "calc/Recalc.h"
#include "fakes/FakePlatform.h"
#include "files/xlsx/XlsxFormulas.h"
#include "files/xlsx/XlsxOpen.h"
#include "files/xlsx/XlsxReader.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <map>

namespace {

/// Small limits: a fuzzer's zip bomb ends quickly.
files::xlsx::ReadLimits fuzzLimits()
{
    files::xlsx::ReadLimits limits;
    limits.maxSheetBytes = 4 << 20;
    limits.maxStringsBytes = 1 << 20;
    limits.maxPartBytes = 1 << 20;
    limits.maxTotalBytes = 8 << 20;
    limits.maxStringChars = 1 << 20;
    return limits;
}

void translate(const QString& text)
{
    using files::xlsx::FormulaFromExcel;
    using files::xlsx::FormulaToExcel;
    // A workbook formula taken in is written back as one that reads as the same formula.
    if (const auto taken = FormulaFromExcel(text)) {
        const auto written = FormulaToExcel(taken->text);
        if (!written)
            __builtin_trap();
        const auto again = FormulaFromExcel(*written);
        if (!again || again->text != taken->text)
            __builtin_trap();
    }
    // A formula of the program that is written out reads back, and stays so from then on.
    if (const auto written = FormulaToExcel(u'=' + text)) {
        const auto taken = FormulaFromExcel(*written);
        if (!taken)
            __builtin_trap();
        const auto rewritten = FormulaToExcel(taken->text);
        if (!rewritten)
            __builtin_trap();
        const auto again = FormulaFromExcel(*rewritten);
        if (!again || again->text != taken->text)
            __builtin_trap();
    }
}

/// Input that is no zip is a workbook's parts, separated by "|||": the sheet, then the
/// shared strings, the styles and the workbook part; the relationships are fixed.
std::map<QString, QByteArray> parts(const QByteArray& bytes)
{
    static const char* const names[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                        "xl/styles.xml", "xl/workbook.xml"};
    std::map<QString, QByteArray> parts;
    parts[QStringLiteral("xl/workbook.xml")] =
        "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>";
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] =
        "<Relationships>"
        "<Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"styles.xml\"/>"
        "</Relationships>";
    qsizetype from = 0;
    for (const char* name : names) {
        const qsizetype end = bytes.indexOf("|||", from);
        parts[QString::fromLatin1(name)] = bytes.mid(from, end < 0 ? -1 : end - from);
        if (end < 0)
            break;
        from = end + 3;
    }
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size < 512)
        translate(QString::fromUtf8(bytes));

    auto read = bytes.startsWith("PK") ? files::xlsx::ReadWorkbookBytes(bytes, fuzzLimits())
                                       : files::xlsx::ReadWorkbookParts(parts(bytes), fuzzLimits());
    if (!read)
        return 0;
    platform::FakePlatform fakes;
    App app{fakes.services()};
    files::ResetSheetState(app);
    sheet::ClearCells(app, false);
    files::xlsx::ApplyWorkbook(app, read.value());
    for (int c = 1; c <= core::MaxCols; ++c)
        sheet::BuildColumnFormat(app, c);
    sheet::RescanExtent(app);
    if (app.sheet.LastRow > app.sheet.SheetRows || app.sheet.LastCol > core::MaxCols)
        __builtin_trap();
    sheet::ShowAllCells(app);
    calc::RecalcAll(app);
    return 0;
}
