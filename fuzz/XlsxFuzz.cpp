// libFuzzer target: any bytes as a workbook (.xlsx), read and applied to a sheet as the open
// command does; the same bytes as formulas of both languages through the translators; the
// quick reader of a worksheet's cells against libxml2.
#include "calc/Recalc.h"
#include "fakes/FakePlatform.h"
#include "files/NewSheet.h"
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

/// The quick readers of a worksheet's cells and of the shared strings must read what libxml2
/// reads: the same parts with the cells' start tag written with a blank, and a tab after
/// the name of the strings' start tag, go through libxml2 alone. (Text before them
/// that holds CDATA could hold the tags themselves, which the change would then change.)
void compareReaders(std::map<QString, QByteArray> parts)
{
    QByteArray& sheet = parts[QStringLiteral("xl/worksheets/sheet1.xml")];
    const qsizetype at = sheet.indexOf("<sheetData>");
    if (at < 0 || sheet.left(at).contains("CDATA"))
        return;
    QByteArray& strings = parts[QStringLiteral("xl/sharedStrings.xml")];
    const qsizetype table = strings.indexOf("<sst");
    const bool quickTable = table >= 0 && table + 4 < strings.size()
        && (strings[table + 4] == ' ' || strings[table + 4] == '>');
    if (quickTable && strings.left(table).contains("CDATA"))
        return;
    const auto quick = files::xlsx::ReadWorkbookParts(parts, fuzzLimits());
    sheet.insert(at + 10, ' ');
    if (quickTable)
        strings.insert(table + 4, '\t');
    const auto plain = files::xlsx::ReadWorkbookParts(parts, fuzzLimits());
    if (quick.ok() != plain.ok())
        __builtin_trap();
    if (!plain.ok()) {
        if (quick.error().detail != plain.error().detail)
            __builtin_trap();
        return;
    }
    const files::xlsx::WorkbookImage& a = quick.value();
    const files::xlsx::WorkbookImage& b = plain.value();
    if (a.cells != b.cells || a.lines != b.lines || a.lastRow != b.lastRow || a.lastCol != b.lastCol
        || a.rowsNamed != b.rowsNamed || a.formulasAsValues != b.formulasAsValues
        || a.cellsRight != b.cellsRight || a.cellsBelow != b.cellsBelow
        || a.headingRow != b.headingRow || a.pageBreaks != b.pageBreaks
        || a.printArea != b.printArea)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size < 512)
        translate(QString::fromUtf8(bytes));

    if (!bytes.startsWith("PK"))
        compareReaders(parts(bytes));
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
