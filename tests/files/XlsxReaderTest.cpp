#include "WorksheetFixture.h"

#include "core/Cells.h"
#include "files/FileCommands.h"
#include "files/xlsx/XlsxReader.h"

using namespace Qt::StringLiterals;

namespace {

const QString T = QString(QChar(core::TextMark));
const QString N = QString(QChar(core::NumberMark));

QString fixture(const char* name)
{
    return QStringLiteral(MAVIX_TESTDATA "/xlsx/") + QString::fromUtf8(name);
}

class XlsxReaderTest : public WorksheetFixture {
protected:
    /// Opens a copy of the fixture as the open command does.
    QString open(const char* name)
    {
        const QString copy = path(name);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(fixture(name), copy));
        files::OpenFile(app, copy);
        return copy;
    }
    const QString& shown(int c, int r) const { return sheet.GridText[c][r]; }
};

struct Producer {
    const char* file;
    /// Formulas outside the language: IF, &, AVERAGE, and LibreOffice's TRUE().
    int formulasAsValues;
    bool keepsFrozenRows; // LibreOffice drops the frozen pane of a file it converts
};

class XlsxProducersTest : public XlsxReaderTest, public ::testing::WithParamInterface<Producer> {};

TEST_P(XlsxProducersTest, ActiveSheetWithCellsFormatsLinesAndLayout)
{
    const Producer& producer = GetParam();
    const QString file = open(producer.file);
    EXPECT_TRUE(fakes.ui.messages.empty()) << fakes.ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(sheet.FileName, file);
    EXPECT_FALSE(sheet.Modified);
    EXPECT_EQ(fakes.ui.lastStatus(),
              u"Excelブック読み込み終了. シート「売上」を読み込みました（2シート中）．計算式 "_s
                  + QString::number(producer.formulasAsValues)
                  + u" 個は計算結果の値で読み込みました．"_s);

    // Texts, numbers, dates as forced texts, formulas in the language.
    const struct {
        int c, r;
        QString stored;
    } cells[] = {
        {1, 1, T + u"支店"_s},
        {2, 2, N + u"12"_s},
        {3, 2, N + u"1234.5"_s},
        {4, 2, u"=B2*C2"_s},
        {5, 2, u"'2026/12/11"_s},
        {5, 3, u"'2026/12/12 12:00"_s},
        {2, 5, u"=SUM(B2:B4)"_s},
        {4, 5, u"=SUM(D2:D4)"_s},
        {5, 5, u"=COUNTIF(A2:A4,\"東京\")"_s},
        {6, 5, u"=SUMIF(B2:B4,\">5\",D2:D4)"_s},
        {1, 6, T + u"'007"_s}, // an apostrophe that is part of the text
        {2, 6, u"'007"_s},     // a text that reads as a number
        {4, 6, u"=INT(-2.5)+ABS(-3)"_s},
        {5, 6, T + u"TRUE"_s},
        {6, 6, u"=1/0"_s},
        {7, 1, T + u"結合"_s},
        {7, 2, QString()}, // covered by the merged block
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(core::CellName(cell.c, cell.r).toStdString());
        EXPECT_EQ(text(cell.c, cell.r), cell.stored);
    }
    EXPECT_EQ(sheet.LastCol, 7);
    EXPECT_EQ(sheet.LastRow, 6);
    EXPECT_EQ(shown(4, 2), u"       ¥14,814");
    EXPECT_EQ(shown(3, 2), u" 1234.50");
    EXPECT_EQ(shown(6, 6), u"#０割?");
    EXPECT_EQ(shown(1, 2), u"    東京");

    // Column formats: widths without the cell padding, the formats most numbers have.
    const struct {
        int c, wid, shosu, comma, align;
    } columns[] = {
        {1, 12, 0, 0, 2}, {2, 8, 0, -1, 0}, {3, 8, 2, 0, 0}, {4, 14, 0, -2, 0},
        {6, 8, 0, 0, 1},  {5, 16, 0, 0, 0}, // as wide as its longest date: 2026/12/12 12:00
    };
    for (const auto& col : columns) {
        SCOPED_TRACE(col.c);
        const core::column_type& f = sheet.ColFormat[col.c];
        EXPECT_EQ(f.wid, col.wid);
        EXPECT_EQ(f.shosu, col.shosu);
        EXPECT_EQ(f.comma, col.comma);
        EXPECT_EQ(f.align, col.align);
    }

    // Borders as ruled lines: thick black under row 1, thin red above it, dashed blue above
    // row 5, a medium dash-dot green (nearest: teal) left of A2.
    EXPECT_EQ(sheet.CellLines[4][3][1], 0x30);
    EXPECT_EQ(sheet.CellLines[3][3][1], 0x19);
    EXPECT_EQ(sheet.CellLines[3][6][5], 0x4C);
    EXPECT_EQ(sheet.CellLines[1][1][2], 0x66);
    EXPECT_EQ(sheet.CellLines[2][1][2], 0);

    // Page layout, print area, the break before row 5.
    const print::PageLayout& layout = app.pageLayout;
    EXPECT_EQ((QStringList{layout.txtOfs1, layout.txtOfs2, layout.txtOfs3, layout.txtOfs4}),
              (QStringList{u"25"_s, u"6"_s, u"13"_s, u"19"_s}));
    EXPECT_EQ(layout.txtTop, u"3");
    EXPECT_TRUE(layout.chkGrid);
    EXPECT_EQ(layout.txtHdr[0], u"&F");
    EXPECT_EQ(layout.txtHdr[1], u" 売上 &P ページ");
    EXPECT_EQ(layout.hdrFont[1].font.name, u"IPAGothic");
    EXPECT_EQ(layout.hdrFont[1].font.size, 14);
    EXPECT_TRUE(layout.hdrFont[1].font.bold);
    EXPECT_EQ(layout.txtHdr[5], u"&D A&&B");
    EXPECT_EQ(sheet.PrintArea, (core::CellBlock{1, 6, 1, 6}));
    EXPECT_EQ(sheet.PageBreaks, QStringList{u"5"_s});
    EXPECT_EQ(sheet.CellLines[5][26][5], core::PageBreakMark);
    if (producer.keepsFrozenRows) {
        EXPECT_EQ(sheet.HeadingRow, 1);
        EXPECT_EQ(app.grid.col, 3);
        EXPECT_EQ(app.grid.row, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoProducers, XlsxProducersTest,
                         ::testing::Values(Producer{"basic-openpyxl.xlsx", 4, true},
                                           Producer{"basic-libreoffice.xlsx", 5, false}));

TEST_F(XlsxReaderTest, SharedFormulasAreMovedToEachCell)
{
    open("shared-formulas.xlsx");
    EXPECT_EQ(text(4, 2), u"=B2*C2");
    EXPECT_EQ(text(4, 3), u"=B3*C3");
    EXPECT_EQ(text(4, 4), u"=B4*C4");
    EXPECT_EQ(sheet.CellValue[4][4], 45000);
}

TEST_F(XlsxReaderTest, RichRunsAreJoinedWithoutReadingAidsAndEscapesUndone)
{
    open("rich-text.xlsx");
    EXPECT_EQ(text(1, 2), T + u"東京"_s);
    // A line break becomes a blank; _x005F_ is an escaped underscore.
    EXPECT_EQ(text(1, 3), T + u"大 阪_x"_s);
    EXPECT_EQ(text(5, 5), u"=COUNTIF(A2:A4,\"東京\")"_s);
    EXPECT_EQ(sheet.CellValue[5][5], 1);
}

TEST_F(XlsxReaderTest, WhatLiesBeyondTheSheetIsLeftOutAndTold)
{
    const QString file = open("large-openpyxl.xlsx");
    EXPECT_EQ(sheet.SheetRows, 32000);
    EXPECT_EQ(text(26, 1), T + u"z"_s);
    EXPECT_EQ(text(1, 32000), T + u"last"_s);
    ASSERT_EQ(fakes.ui.messages.size(), 1u);
    EXPECT_EQ(fakes.ui.messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(fakes.ui.messages[0].text,
              file + u" には，シートに入らないデータがあります．\r\n"_s
                  + u"Z列より右（AD列まで）の 2 個のセル\r\n"_s
                  + u"32000行目より下（32001行目まで）の 1 個のセル\r\n"_s
                  + u"は読み込みませんでした．"_s);
}

TEST_F(XlsxReaderTest, BadFilesAreRefusedWithTheirReasonAndLeaveTheSheet)
{
    const struct {
        const char* file;
        QString reason;
    } cases[] = {
        {"not-a-zip.xlsx", u"Excelブック（.xlsx）の形式ではありません．"_s},
        {"truncated.xlsx", u"ファイルが壊れているか，途中で切れています．"_s},
        {"encrypted.xlsx",
         u"パスワードで保護（暗号化）されたブックか，古い形式（.xls）の"
         u"ブックです．どちらも読み込めません．"_s},
        {"zip-password.xlsx", u"パスワードで保護（暗号化）されたブックは読み込めません．"_s},
        {"missing-part.xlsx", u"ブックに必要な部分 xl/workbook.xml がありません．"_s},
        {"broken-xml.xlsx", u"xl/worksheets/sheet2.xml のXMLが途中で終わっています．"_s},
        {"entities.xlsx",
         u"xl/worksheets/sheet2.xml に文書型定義（DTD）があります．"
         u"安全のため読み込みません．"_s},
        {"bad-reference.xlsx", u"xl/worksheets/sheet2.xml に不正なセル番地 \"B0\"があります．"_s},
    };
    put(1, 1, T + u"kept"_s);
    sheet.FileName = path("current.mvx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fakes.ui.messages.clear();
        const QString file = open(c.file);
        ASSERT_EQ(fakes.ui.messages.size(), 1u);
        EXPECT_EQ(fakes.ui.messages[0].icon, platform::Icon::Error);
        EXPECT_EQ(fakes.ui.messages[0].text,
                  u"データの読み込みに失敗しました\r\n"_s + file + u"\r\n"_s + c.reason);
        EXPECT_EQ(text(1, 1), T + u"kept"_s);
        EXPECT_EQ(sheet.FileName, path("current.mvx"));
    }
}

TEST_F(XlsxReaderTest, HostileSizesEndInAMessage)
{
    const auto reason = [](const char* name, files::xlsx::ReadLimits limits) {
        const auto read = files::xlsx::ReadWorkbook(fixture(name), limits);
        return read ? u"(read)"_s : read.error().detail;
    };
    files::xlsx::ReadLimits sheetBomb;
    sheetBomb.maxSheetBytes = 1000; // as if the part unpacked to gigabytes
    EXPECT_EQ(reason("basic-openpyxl.xlsx", sheetBomb),
              u"xl/worksheets/sheet2.xml が大きすぎます（展開すると 1 MB を超えます）．"_s);
    files::xlsx::ReadLimits parts;
    parts.maxPartBytes = 500;
    EXPECT_EQ(reason("basic-openpyxl.xlsx", parts),
              u"_rels/.rels が大きすぎます（展開すると 1 MB を超えます）．"_s);
    files::xlsx::ReadLimits total;
    total.maxTotalBytes = 4000;
    EXPECT_EQ(reason("basic-openpyxl.xlsx", total), u"展開したデータの合計が 1 MB を超えます．"_s);
    files::xlsx::ReadLimits entries;
    entries.maxEntries = 3;
    EXPECT_EQ(reason("basic-openpyxl.xlsx", entries),
              u"ZIPの中のファイルが多すぎます（10 個）．"_s);
    files::xlsx::ReadLimits strings;
    strings.maxStringChars = 10;
    EXPECT_EQ(reason("basic-libreoffice.xlsx", strings),
              u"xl/sharedStrings.xml の文字列が多すぎます．"_s);
    EXPECT_EQ(reason("basic-libreoffice.xlsx", {}), u"(read)"_s);
}

} // namespace
