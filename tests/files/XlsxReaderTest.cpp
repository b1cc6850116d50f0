/*
 * Checks the .xlsx reader. Fixture workbooks go through the open command, and the tests compare
 * the stored cell texts, column formats, ruled lines, page layout and messages shown; bad or
 * oversized files must end in one message that names the reason. ReadWorkbookParts reads workbooks
 * assembled in memory. Each case is read once with elements spelled as workbooks write them, which
 * the quick reader takes, and once with a blank that leaves the read to libxml2, and both reads
 * must give the same cells or the same error text. Further cases pin cell placement, column
 * decimals and how numbers are stored.
 */
#include "WorksheetFixture.h"

#include "core/Cells.h"
#include "files/FileCommands.h"
#include "files/xlsx/XlsxReader.h"

#include <charconv>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// T and N are the one-character marks that begin a stored text or number cell; the expected cell
// contents are built from them.
const QString T = QString(QChar(core::TextMark));
const QString N = QString(QChar(core::NumberMark));

QString fixture(const char* name)
{
    // MAVIX_TESTDATA is a string macro naming the test data directory; the workbook fixtures lie
    // in its xlsx subdirectory.
    return QStringLiteral(MAVIX_TESTDATA "/xlsx/") + QString::fromUtf8(name);
}

class XlsxReaderTest : public WorksheetFixture {
protected:
    /// Opens a copy of the fixture as the open command does.
    QString open(const char* name)
    {
        // The fixture is copied to path(name) so the open command works on the test's own file.
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        const QString copy = path(name);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(fixture(name), copy));
        files::OpenFile(app, copy);
        return copy;
    }
    // The grid's display text for a cell, after formatting, as opposed to the stored text the
    // tests read through text().
    const QString& shown(int c, int r) const { return sheet.GridText[c][r]; }
};

// One producer of the same workbook: its file name, how many of its formulas the reader must load
// as values, and whether its frozen pane survives.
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
    // No message box may appear for a good file; if one does, the texts shown are joined into the
    // failure output.
    EXPECT_TRUE(fakes.ui.messages.empty()) << fakes.ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(sheet.FileName, file);
    EXPECT_FALSE(sheet.Modified);
    // The status line must carry this producer's count of formulas loaded as values.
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
    // The extent ends at column G and row 6, the last cells with contents.
    EXPECT_EQ(sheet.LastCol, 7);
    EXPECT_EQ(sheet.LastRow, 6);
    // shown holds the formatted display: D2's product with the yen sign and thousands separator,
    // C2 with two decimals, and F6's division by zero as an error text.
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
    // Each column's wid, shosu, comma and align must match the values taken from the workbook's
    // widths and number formats.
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
    // Margins and the top offset are stored as texts of whole numbers, and the header texts keep
    // their placeholders and doubled ampersands.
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
    // The print area is the block A1:F6. The page break before row 5 is kept both in PageBreaks
    // and as PageBreakMark in plane 5 at column 26, row 5.
    EXPECT_EQ(sheet.PrintArea, (core::CellBlock{1, 6, 1, 6}));
    EXPECT_EQ(sheet.PageBreaks, QStringList{u"5"_s});
    EXPECT_EQ(sheet.CellLines[5][26][5], core::PageBreakMark);
    // Only a producer that keeps the frozen pane gives a heading row and a starting grid position
    // to check.
    if (producer.keepsFrozenRows) {
        EXPECT_EQ(sheet.HeadingRow, 1);
        EXPECT_EQ(app.grid.col, 3);
        EXPECT_EQ(app.grid.row, 3);
    }
}

// Both producers saved the same workbook; they differ in the count of formulas read as values and
// in whether the frozen pane survives.
INSTANTIATE_TEST_SUITE_P(TwoProducers, XlsxProducersTest,
                         ::testing::Values(Producer{"basic-openpyxl.xlsx", 4, true},
                                           Producer{"basic-libreoffice.xlsx", 5, false}));

TEST_F(XlsxReaderTest, SharedFormulasAreMovedToEachCell)
{
    // The formula of D2 is shared down to D4, so each cell gets its own copy with the rows moved;
    // D4's value is computed after loading.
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
    // The COUNTIF over the joined texts finds the joined text once, so joining gives the same text
    // as a plain one.
    EXPECT_EQ(text(5, 5), u"=COUNTIF(A2:A4,\"東京\")"_s);
    EXPECT_EQ(sheet.CellValue[5][5], 1);
}

TEST_F(XlsxReaderTest, WhatLiesBeyondTheSheetIsLeftOutAndTold)
{
    const QString file = open("large-openpyxl.xlsx");
    // The sheet takes 32000 rows and columns up to Z, so Z1 and row 32000 are read. The cells
    // beyond are counted in one warning that names the furthest column and row found.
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
    // A1's text and the file name are set before the refused opens and must be unchanged after
    // each of them.
    put(1, 1, T + u"kept"_s);
    sheet.FileName = path("current.mvx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Messages are cleared per case, so each refusal must show exactly one error.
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
    // reason calls ReadWorkbook directly with the given limits and returns the error's detail, or
    // "(read)" when the read succeeds.
    const auto reason = [](const char* name, files::xlsx::ReadLimits limits) {
        const auto read = files::xlsx::ReadWorkbook(fixture(name), limits);
        return read ? u"(read)"_s : read.error().detail;
    };
    // Each lowered limit stops the read with its own message: the size of a sheet part, of any
    // part, the total unpacked, the number of entries and the characters of the shared strings.
    // With the default limits the file reads.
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

/// A workbook of one sheet whose cells are `cells`, the sheet's XML beginning with `prolog`;
/// `plainStart` writes the cells' element as workbooks do ("<sheetData>"), which lets the
/// quick reader take it, else with a blank in its tag, which libxml2 alone reads.
std::map<QString, QByteArray> sheetParts(const QByteArray& cells, bool plainStart,
                                         const QByteArray& prolog = {})
{
    // Only the workbook, its relationships and sheet1 are given, with no shared strings or styles.
    // The page margins let the tests compare the margins both readers take.
    std::map<QString, QByteArray> parts;
    parts[u"xl/workbook.xml"_s] =
        "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>";
    parts[u"xl/_rels/workbook.xml.rels"_s] =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    // The blank in "<sheetData >" is the only difference between the quick read and the libxml2
    // read of the same cells.
    parts[u"xl/worksheets/sheet1.xml"_s] = prolog
        + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
        + (plainStart ? "<sheetData>" : "<sheetData >") + cells
        + "</sheetData><pageMargins left=\"0.5\" right=\"0.5\" top=\"1\" bottom=\"1\" "
          "header=\"0.3\" footer=\"0.3\"/></worksheet>";
    return parts;
}

TEST(XlsxCellScanTest, QuickReaderReadsWhatLibxml2Reads)
{
    // The cases cover what well-formed XML allows beyond the plain form, such as entities, CDATA,
    // comments, prefixes, other encodings and byte order marks. They also cover what XML forbids
    // and what the reader itself refuses.
    const struct {
        const char* what;
        QByteArray cells;
        QString a1; // what A1 holds afterwards; "!" for a refused part
        QByteArray prolog = {};
    } cases[] = {
        {"numbers, inline texts, entities and character references",
         R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a&amp;b&lt;&#x41;&#66;&quot;&apos;&gt;</t></is></c><c r="B1"><v>1.5</v></c></row>)",
         T + u"a&b<AB\"'>"_s},
        {"attributes in another order, single quotes, blanks around =",
         "<row spans='1:2' r='1' ><c t = \"inlineStr\" s=\"0\" r=\"A1\" ><is><t "
         "xml:space=\"preserve\"> x </t></is></c ></row >",
         T + u" x "_s},
        {"known prefixes on unknown attributes",
         R"(<row r="1" x14ac:dyDescent="0.25"><c r="A1" x14ac:foo="1"><v>7</v></c></row>)",
         N + u"7"_s},
        {"an undeclared prefix", R"(<row r="1" y:dyDescent="0.25"><c r="A1"><v>7</v></c></row>)",
         N + u"7"_s},
        {"a prefix on the elements",
         R"(<x:row xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" r="1"><x:c r="A1"><x:v>7</x:v></x:c></x:row>)",
         N + u"7"_s},
        {"a prefix on an attribute that is read",
         R"(<row r="1"><c r="A1" x14ac:r="B1"><v>7</v></c></row>)", N + u"7"_s},
        {"a namespace declaration on a cell",
         R"(<row r="1"><c xmlns:q="urn:q" q:s="1" r="A1"><v>7</v></c></row>)", N + u"7"_s},
        {"CDATA", R"(<row r="1"><c r="A1" t="str"><v><![CDATA[<b>&]]></v></c></row>)",
         T + u"<b>&"_s},
        {"a comment and an instruction",
         R"(<row r="1"><!-- note --><?pi x?><c r="A1"><v>3</v></c></row>)", N + u"3"_s},
        {"rich runs with reading aids in an inline text",
         R"(<row r="1"><c r="A1" t="inlineStr"><is><r><t>東</t></r><r><rPr><b/></rPr><t>京</t></r><rPh><t>トウ</t></rPh></is></c></row>)",
         T + u"東京"_s},
        {"shared formulas, blanks around a value, empty elements",
         R"(<row r="1"><c r="A1"><f t="shared" ref="A1:A2" si="0">B1*2</f><v>2</v></c><c r="B1"><v> 1 </v></c></row><row r="2"><c r="A2"><f t="shared" si="0"/><v>4</v></c><c r="C2"/></row><row r="3"/>)",
         u"=B1*2"_s},
        {"text directly in rows, tabs and line breaks in a text",
         "<row r=\"1\">stray<c r=\"A1\" t=\"inlineStr\"><is><t>a\tb\nc</t></is></c></row>",
         T + u"a b c"_s},
        {"a carriage return, which libxml2 turns into a line break",
         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c></row>",
         T + u"a b c"_s},
        {"a tab in an attribute, which libxml2 turns into a blank",
         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\" foo=\"a\tb\"><is><t>x</t></is></c></row>",
         T + u"x"_s},
        {"'>' and an entity in an attribute",
         R"(<row r="1"><c r="A1" foo="a&gt;b>c" s="0"><v>5</v></c></row>)", N + u"5"_s},
        {"four-byte UTF-8",
         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xF0\xA0\xAE\xB7"
         "</t></is></c></row>",
         T + u"\U00020BB7"_s},
        {"cells without addresses", R"(<row><c><v>1</v></c><c><v>2</v></c></row>)", N + u"1"_s},
        {"plain cells: closed tags, empty values, blanks between attributes, no attributes",
         R"(<row r="1"><c r="A1"  s="0"   t="n"><v>4</v></c><c r="B1" s="0"/><c r="C1"><v></v></c><c/><c><v>6</v></c><c r='F1'><v>5</v></c></row>)",
         N + u"4"_s},
        {"cells almost plain: an attribute more, a blank in an end tag, a value after the formula",
         R"(<row r="1"><c r="A1" cm="1"><v>4</v></c><c r="B1"><v>5</v ></c><c r="C1"><v>6</v></c ><c r="D1"><v>2</v><f>1+1</f></c></row>)",
         N + u"4"_s},
        {"a tab and a reference in a plain cell's value",
         "<row r=\"1\"><c r=\"A1\"><v>1&#48;</v></c><c r=\"B1\"><v>\t2</v></c></row>", N + u"10"_s},
        {"a cell's tag cut short at the part's end", R"(<row r="1"><c r="A1" s="0)", u"!"_s},
        {"a cell outside a row", R"(<row r="1"></row><c r="A1"><v>1</v></c>)", N + u"1"_s},
        {"a part in another encoding",
         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>caf\xE9</t></is></c></row>",
         T + u"café"_s, R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"},
        {"a byte order mark", R"(<row r="1"><c r="A1"><v>9</v></c></row>)", N + u"9"_s,
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        // Broken parts end in libxml2's own message.
        {"an undefined entity", R"(<row r="1"><c r="A1" t="str"><v>&nbsp;</v></c></row>)", u"!"_s},
        {"a mismatched end tag", R"(<row r="1"><c r="A1"><v>1</c></row>)", u"!"_s},
        {"a repeated attribute", R"(<row r="1"><c r="A1" r="B1"><v>1</v></c></row>)", u"!"_s},
        {"attributes not apart", R"(<row r="1"><c r="A1"s="0"><v>1</v></c></row>)", u"!"_s},
        {"a byte that is no UTF-8", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xFF</v></c></row>",
         u"!"_s},
        {"a surrogate in UTF-8", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xED\xA0\x80</v></c></row>",
         u"!"_s},
        {"a non-character", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xEF\xBF\xBE</v></c></row>",
         u"!"_s},
        {"a control character", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\x01</v></c></row>",
         u"!"_s},
        {"a reference to a character XML forbids",
         R"(<row r="1"><c r="A1" t="str"><v>&#0;</v></c></row>)", u"!"_s},
        {"]]> in text", R"(<row r="1"><c r="A1" t="str"><v>a]]>b</v></c></row>)", u"!"_s},
        {"< in an attribute", R"(<row r="1"><c r="A1" foo="<"><v>1</v></c></row>)", u"!"_s},
        {"the cells' end inside a row", R"(<row r="1"><c r="A1"><v>1</v></c>)", u"!"_s},
        {"an unfinished tag", R"(<row r="1"><c r="A1")", u"!"_s},
        // Refused by the reader itself: the same message either way.
        {"a bad address", R"(<row r="1"><c r="1A"><v>1</v></c></row>)", u"!"_s},
        {"a shared string that does not exist", R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)",
         u"!"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto quick = files::xlsx::ReadWorkbookParts(sheetParts(c.cells, true, c.prolog));
        const auto plain = files::xlsx::ReadWorkbookParts(sheetParts(c.cells, false, c.prolog));
        // Both readers must agree on success or failure, and a refusal must carry the same detail
        // either way, so the two kinds of read cannot be told apart by their errors.
        ASSERT_EQ(quick.ok(), plain.ok());
        if (!plain.ok()) {
            EXPECT_EQ(c.a1, u"!"_s) << plain.error().detail.toStdString();
            EXPECT_EQ(quick.error().detail, plain.error().detail);
            continue;
        }
        const files::xlsx::WorkbookImage& a = quick.value();
        const files::xlsx::WorkbookImage& b = plain.value();
        // A1 sits at cells[1][1]; the size check guards that index before it is read.
        ASSERT_GT(b.cells[1].size(), 1u);
        EXPECT_EQ(b.cells[1][1], c.a1);
        EXPECT_EQ(a.cells, b.cells);
        EXPECT_EQ(a.lines, b.lines);
        // The extent, the count of formulas read as values and cellsRight are compared as one
        // array, so a mismatch shows all four.
        EXPECT_EQ((std::array{a.lastCol, a.lastRow, a.formulasAsValues, a.cellsRight}),
                  (std::array{b.lastCol, b.lastRow, b.formulasAsValues, b.cellsRight}));
        EXPECT_EQ(a.marginsMm, b.marginsMm);
    }
}

// The shared strings part is read by both readers too: "<sst" is the quick form, and "<sst\t"
// leaves the read to libxml2.
TEST(XlsxCellScanTest, QuickReaderReadsTheSharedStringsAsLibxml2Does)
{
    const struct {
        const char* what;
        QByteArray items;
        QString a1; // the first string's cell; "!" for a refused part
        // maxChars lowers maxStringChars for one case, where 12 characters against a limit of 8
        // must be refused.
        std::int64_t maxChars = 1 << 20;
    } cases[] = {
        {"plain texts, entities, blanks kept",
         R"(<si><t>a&amp;b</t></si><si><t xml:space="preserve"> c </t></si>)", T + u"a&b"_s},
        {"rich runs and reading aids",
         R"(<si><r><rPr><b/><sz val="11"/><rFont val="x"/></rPr><t>東</t></r><r><t>京</t></r><rPh sb="0" eb="1"><t>トウ</t></rPh><phoneticPr fontId="1"/></si><si><t>x</t></si>)",
         T + u"東京"_s},
        {"an element the quick reader does not know",
         R"(<si><t>a</t><extLst><ext/></extLst></si><si><t>b</t></si>)", T + u"a"_s},
        {"escapes and line breaks", "<si><t>_x0041_\nb</t></si><si><t>1</t></si>", T + u"A b"_s},
        {"too many characters", R"(<si><t>abcdef</t></si><si><t>ghijkl</t></si>)", u"!"_s, 8},
        {"broken XML", R"(<si><t>a</si>)", u"!"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files::xlsx::ReadLimits limits;
        limits.maxStringChars = c.maxChars;
        // read builds a workbook whose A1 and B1 take shared strings 0 and 1, adds the
        // relationship to sharedStrings.xml and reads it under the case's limits.
        const auto read = [&](const char* start) {
            auto parts = sheetParts(
                R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)",
                true);
            parts[u"xl/_rels/workbook.xml.rels"_s] =
                "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                "Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
            parts[u"xl/sharedStrings.xml"_s] =
                QByteArray(start) + " count=\"2\" uniqueCount=\"2\">" + c.items + "</sst>";
            return files::xlsx::ReadWorkbookParts(parts, limits);
        };
        const auto quick = read("<sst");
        const auto plain = read("<sst\t");
        ASSERT_EQ(quick.ok(), plain.ok());
        if (!plain.ok()) {
            EXPECT_EQ(c.a1, u"!"_s) << plain.error().detail.toStdString();
            EXPECT_EQ(quick.error().detail, plain.error().detail);
            continue;
        }
        EXPECT_EQ(plain.value().cells[1][1], c.a1);
        EXPECT_EQ(quick.value().cells, plain.value().cells);
    }
}

TEST(XlsxCellScanTest, CellsStandWhereTheirReferencesPutThem)
{
    // A cell with an address goes where the address points, whatever row holds it, so B3 sits
    // inside row 2 and C55 inside a row without a number. Case, leading zeros and $ signs in the
    // address are ignored. A cell without an address takes the column after the previous cell in
    // its row: 6 follows D4 into E4, and 11 follows the empty E5 into F5.
    const QByteArray cells =
        R"(<row r="2"><c r="A2"><v>1</v></c><c r="C2"><v>2</v></c><c r="B3"><v>3</v></c>)"
        R"(<c r="c4"><v>4</v></c><c r="D04"><v>5</v></c><c><v>6</v></c></row>)"
        R"(<row><c r="A5"><v>7</v></c><c r="$B$5"><v>8</v></c><c r="C55"><v>9</v></c>)"
        R"(<c r="D5"><v>10</v></c><c r="E5" s="0"/><c><v>11</v></c></row>)";
    const std::map<QString, QString> expected = {
        {u"A2"_s, u"1"_s},  {u"C2"_s, u"2"_s},  {u"B3"_s, u"3"_s},  {u"C4"_s, u"4"_s},
        {u"D4"_s, u"5"_s},  {u"E4"_s, u"6"_s},  {u"A5"_s, u"7"_s},  {u"B5"_s, u"8"_s},
        {u"C55"_s, u"9"_s}, {u"D5"_s, u"10"_s}, {u"F5"_s, u"11"_s},
    };
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick);
        const auto read = files::xlsx::ReadWorkbookParts(sheetParts(cells, quick));
        ASSERT_TRUE(read.ok()) << read.error().detail.toStdString();
        std::map<QString, QString> got;
        // Every column is scanned, and each non-empty cell is keyed by its name with its leading
        // mark removed.
        for (int c = 1; c <= core::MaxCols; ++c) {
            const std::vector<QString>& column = read.value().cells[std::size_t(c)];
            for (std::size_t r = 1; r < column.size(); ++r)
                if (!column[r].isEmpty())
                    got[core::CellName(c, int(r))] = column[r].mid(1);
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(XlsxCellScanTest, NumbersInTheGeneralFormatGiveTheirColumnTheDecimalsTheyShow)
{
    // A column's shosu is the most decimals any of its general-format numbers shows, so 2.25 gives
    // 2. A decimal counts only while the rounded number differs from the value by more than a
    // billionth of it. For 12345678.1234567, one decimal is off by 0.0234567, about 1.9e-9 of the
    // value, so a second is needed; two decimals are off by only 2.8e-10.
    const struct {
        std::vector<const char*> values;
        int shosu;
    } cases[] = {
        {{"1.5", "2.25", "3"}, 2},
        {{"100", "-2.5", "7"}, 1},
        {{"0.1234567890123"}, 9},
        {{"1e-3", "0.5"}, 3},
        // Only as many as differ from a whole number by more than a billionth of it.
        {{"12345678.1234567"}, 2},
        {{"2.5", "12345678.1234567", "0.125"}, 3},
    };
    for (const auto& c : cases) {
        QByteArray cells;
        // Each value gets its own row, always in column A.
        for (std::size_t i = 0; i < c.values.size(); ++i)
            cells += "<row r=\"" + QByteArray::number(qulonglong(i + 1)) + "\"><c r=\"A"
                + QByteArray::number(qulonglong(i + 1)) + "\"><v>" + c.values[i] + "</v></c></row>";
        SCOPED_TRACE(cells.toStdString());
        const auto read = files::xlsx::ReadWorkbookParts(sheetParts(cells, true));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().columns[1].shosu, c.shosu);
    }
}

TEST(XlsxCellScanTest, NumbersAreStoredInTheirShortestForm)
{
    // Numbers are stored in a short form: leading zeros and trailing decimal zeros go, 1000000
    // becomes 1E+06, and 1234567890123456789 becomes the integer its double holds.
    const struct {
        const char* value;
        QString stored;
    } cases[] = {
        {"120", N + u"120"_s},
        {"-5", N + u"-5"_s},
        {"0", N + u"0"_s},
        {"-0", N + u"-0"_s},
        {"007", N + u"7"_s},
        {"1000", N + u"1000"_s},
        {"1000000", N + u"1E+06"_s},
        {"123456789012345", N + u"123456789012345"_s},
        {"1234567890123456789", N + u"1234567890123456768"_s},
        {"2.50", N + u"2.5"_s},
        {"1e3", N + u"1000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray cells =
            QByteArray(R"(<row r="1"><c r="A1"><v>)") + c.value + "</v></c></row>";
        const auto read = files::xlsx::ReadWorkbookParts(sheetParts(cells, true));
        ASSERT_TRUE(read.ok());
        ASSERT_GT(read.value().cells[1].size(), 1u);
        EXPECT_EQ(read.value().cells[1][1], c.stored);
    }
}

TEST(XlsxCellScanTest, NumbersAsTypedAreStoredAsTheShortestTextOfTheirDouble)
{
    // Plain decimals of all lengths and magnitudes, each stored as to_chars writes its
    // double (the oracle here), with E for e.
    std::vector<QByteArray> values = {
        "0.001",           "0.0001", "0.00123", "1200",  "120000", "1200000",  "99999999999999.9",
        "123456789012345", "0.1",    "-0.5",    "10.25", "100.5",  "-0.000015"};
    // A fixed seed makes the 3000 generated values the same on every run. Each step is a 64-bit
    // linear congruential update, and the call returns the top 31 bits.
    std::uint64_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 33;
    };
    for (int i = 0; i < 3000; ++i) {
        // A number of up to 15 digits is shifted right by 0 to 47 bits, so both short and long
        // digit strings occur.
        QByteArray digits =
            QByteArray::number(qulonglong(next() % 1000000000000000ULL) >> (next() % 48));
        // point is where the decimal point goes, counted from the left. Past the digits it gives a
        // leading "0." and zeros, so 123 with point 5 becomes 0.00123. Inside the digits it splits
        // them, and at 0 or at the end the number stays whole. One value in three is made
        // negative.
        const int point = int(next() % (digits.size() + 8));
        if (point > digits.size())
            digits = "0." + QByteArray(point - digits.size(), '0') + digits;
        else if (point > 0 && point < digits.size())
            digits.insert(point, '.');
        values.push_back(next() % 3 == 0 ? '-' + digits : digits);
    }
    QByteArray cells;
    for (std::size_t i = 0; i < values.size(); ++i)
        cells += "<row r=\"" + QByteArray::number(qulonglong(i + 1)) + "\"><c r=\"A"
            + QByteArray::number(qulonglong(i + 1)) + "\"><v>" + values[i] + "</v></c></row>";
    const auto read = files::xlsx::ReadWorkbookParts(sheetParts(cells, true));
    ASSERT_TRUE(read.ok());
    const std::vector<QString>& column = read.value().cells[1];
    // The column holds one entry per row plus the unused entry 0, so its size is the number of
    // values plus one.
    ASSERT_EQ(column.size(), values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        double value = 0;
        const QByteArray& v = values[i];
        // The expected text is the shortest form to_chars gives for the parsed double, upper-cased
        // so that an exponent is written with E, as the reader stores it.
        std::from_chars(v.constData(), v.constData() + v.size(), value);
        char shortest[32];
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
        const QString expected = N + QString::fromLatin1(shortest, end - shortest).toUpper();
        EXPECT_EQ(column[i + 1], expected) << v.toStdString();
    }
}

} // namespace
