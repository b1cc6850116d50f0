/*
 * Checks how OpenCsv turns a CSV file into sheet cells: each field is stored with a kind mark, and
 * column formats and widths come from the widest field. Each test writes bytes into the fixture's
 * temporary folder or picks a test data file, opens it, and inspects the stored texts, the
 * displays, ColFormat and the fake UI. An open resets the sheet state it replaces, reports
 * progress and completion through status texts, and reads Shift_JIS and several UTF-8 forms alike.
 * It also keeps at most 26 columns and 32000 rows. Missing, unreadable, held and oversized files
 * are reported through messages, and the previous sheet is left in place where the open fails.
 */
#include "files/CsvFixture.h"

#include "core/Sheet.h"
#include "files/TextFile.h"

#include <QFileInfo>

namespace {

// Prefixes the expected stored texts carry for text and number fields.
const QString T = QString(QChar(core::TextMark));
const QString N = QString(QChar(core::NumberMark));

using CsvImportTest = CsvFixture;

TEST_F(CsvImportTest, SixFieldLineGetsItsKindMarks)
{
    openText("1,\"a,b\",\"say \"\"hi\"\"\",=a1+1,'007,abc\r\n");
    EXPECT_EQ(text(1, 1), N + QStringLiteral("1"));
    EXPECT_EQ(text(2, 1), T + QStringLiteral("a,b"));
    EXPECT_EQ(text(3, 1), T + QStringLiteral("say \"hi\""));
    EXPECT_EQ(text(4, 1), u"=A1+1");
    EXPECT_EQ(text(5, 1), u"'007");
    EXPECT_EQ(text(6, 1), T + QStringLiteral("abc"));
    EXPECT_EQ(app.sheet.LastCol, 6);
    EXPECT_EQ(app.sheet.LastRow, 1);
    // Widths come from the widest raw field; the forced text shows without its apostrophe.
    EXPECT_EQ(shown(1, 1), u"1");
    EXPECT_EQ(shown(3, 1), u"say \"hi\"");
    EXPECT_EQ(shown(5, 1), u"007");
    // The unquoted text of the third field is 8 characters wide, which sets the column width.
    EXPECT_EQ(app.sheet.ColFormat[3].wid, 8);
}

TEST_F(CsvImportTest, FieldMarkingRule)
{
    struct Case {
        const char16_t* field;
        QString stored;
    };
    // Only an apostrophe before a number keeps its apostrophe form unmarked. Other apostrophe
    // fields lose one apostrophe and gain a TextMark. Formulas are uppercased outside their
    // quotes, and "E5", "1,2" and a blank stay text.
    const Case cases[] = {
        {u"", QString()},
        {u"'abc", T + QStringLiteral("abc")},
        {u"'007", QStringLiteral("'007")},
        {u"'-1.5e3", QStringLiteral("'-1.5e3")},
        {u"'", T},
        {u"''x", T + QStringLiteral("'x")},
        {u"=sum(a1:b2)*\"ab\"", QStringLiteral("=SUM(A1:B2)*\"ab\"")},
        {u"12.5", N + QStringLiteral("12.5")},
        {u"-3", N + QStringLiteral("-3")},
        {u"1e3", N + QStringLiteral("1e3")},
        {u"E5", T + QStringLiteral("E5")},
        {u"1,2", T + QStringLiteral("1,2")},
        {u"東京", T + QStringLiteral("東京")},
        {u" ", T + QStringLiteral(" ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        EXPECT_EQ(files::CsvFieldToCellText(QString::fromUtf16(c.field)), c.stored);
    }
}

TEST_F(CsvImportTest, TenLinesGiveTwelveRowsAndTheCompletionTexts)
{
    QByteArray csv;
    for (int i = 1; i <= 10; ++i)
        csv += QByteArray::number(i * 1000) + ",x\r\n";
    // This state is set up front so the test can show the open resets it.
    app.sheet.HeadingRow = 3;
    app.pageLayout.txtHdr[2] = QStringLiteral("old header");
    app.sheet.PrintArea = core::CellBlock{1, 2, 1, 2};
    app.grid.col = 5;
    app.grid.row = 7;
    app.sheet.Modified = true;
    app.SaveUnicode = false;
    openText(csv, QStringLiteral("ten.csv"));

    const QString file = path(QStringLiteral("ten.csv"));
    // SheetRows is the line count plus two, and the grid adds row 0 for the headings.
    EXPECT_EQ(app.sheet.SheetRows, 12);
    EXPECT_EQ(app.grid.rowCount, 13);
    EXPECT_EQ(app.sheet.LastRow, 10);
    EXPECT_EQ(shown(1, 10), u"10,000");
    EXPECT_TRUE(fakes.ui.statuses.contains(u"CSVファイル読み込み開始..."));
    EXPECT_TRUE(fakes.ui.statuses.contains(u"10行読み込み完了．計算中..."));
    EXPECT_EQ(fakes.ui.lastStatus(), u"ＣＳＶファイル読み込み終了.");
    EXPECT_TRUE(fakes.ui.messages.empty());
    EXPECT_EQ(app.sheet.FileName, file);
    EXPECT_FALSE(app.sheet.Modified);
    // The open turns SaveUnicode back on.
    EXPECT_TRUE(app.SaveUnicode);
    EXPECT_EQ(app.sheet.HeadingRow, 0);
    EXPECT_TRUE(app.pageLayout.txtHdr[2].isEmpty());
    EXPECT_TRUE(app.sheet.PrintArea.isEmpty());
    EXPECT_EQ(app.grid.col, 1);
    EXPECT_EQ(app.grid.row, 1);
    EXPECT_EQ(fakes.ui.cellNamePanel, u"A1");
    // The opened file is held, put first in the recent list, and the undo data is cleared.
    EXPECT_EQ(fakes.fileHold.held, file);
    EXPECT_EQ(app.sheet.RecentFiles.value(0), file);
    EXPECT_EQ(app.sheet.UndoData.col, 0);
    EXPECT_EQ(fakes.ui.windowTitle, QStringLiteral("Mavix - ") + file);
    // Row 0 holds the row headings; row 12 shows as "12" right-aligned in five characters.
    EXPECT_EQ(app.sheet.GridText[0][12], u"   12");
    EXPECT_FALSE(fakes.ui.busy);
}

TEST_F(CsvImportTest, ProgressEveryHundredLines)
{
    QByteArray csv;
    for (int i = 1; i <= 250; ++i)
        csv += "r\n";
    openText(csv);
    QStringList progress;
    for (const QString& s : fakes.ui.statuses)
        if (s.endsWith(u"行目 読み込み中"))
            progress.append(s);
    EXPECT_EQ(
        progress,
        (QStringList{QStringLiteral("100行目 読み込み中"), QStringLiteral("200行目 読み込み中")}));
}

TEST_F(CsvImportTest, ColumnFormatsComeFromTheWidestField)
{
    // A preset format on column B, which the open replaces with "%6.0n" and left alignment.
    app.sheet.ColFormat[2].comma = -2;
    app.sheet.ColFormat[2].align = 1;
    app.sheet.ColFormat[2].shosu = 3;
    const QByteArray longField(300, 'x');
    // Column D's second field is 300 characters, which is capped at 255; column C stays empty.
    openText("1,東京都,,abc,-1234.5\n12345,a,," + longField + ",1e5\n");
    EXPECT_EQ(app.sheet.ColFormat[1].wid, 6);   // 12345 shows as 12,345
    EXPECT_EQ(app.sheet.ColFormat[5].wid, 7);   // the raw -1234.5 is wider than -1,235
    EXPECT_EQ(app.sheet.ColFormat[2].wid, 6);   // three wide characters
    EXPECT_EQ(app.sheet.ColFormat[3].wid, 10);  // stayed empty
    EXPECT_EQ(app.sheet.ColFormat[4].wid, 255); // the largest width a column can have
    EXPECT_EQ(app.sheet.ColFormat[26].wid, 10);
    EXPECT_EQ(app.sheet.ColFormat[2].fmt, u"%6.0n");
    EXPECT_EQ(app.sheet.ColFormat[2].align, 0);
    // The pixel width is wid times the measure unit, plus 2.
    EXPECT_EQ(app.grid.colWidths[1], 6 * platform::FakeTextMeasure::Unit + 2);
    EXPECT_EQ(shown(1, 1), u"     1");
    EXPECT_EQ(shown(1, 2), u"12,345");
    EXPECT_EQ(shown(5, 2), u"100,000");
}

TEST_F(CsvImportTest, NumberColumnsAreAsWideAsTheRawFieldOrTheGroupedValue)
{
    struct Case {
        const char* field;
        int wid;
    };
    // Each width is the larger of the raw field's length and the value's grouped display after
    // rounding to a whole number.
    const Case cases[] = {
        {"999.4", 5},              // below 999.5: no separator
        {"999.5", 5},              // 1,000
        {"-999.5", 6},             // -1,000
        {"999999.5", 9},           // rounds up a digit: 1,000,000
        {"123456.5", 8},           // the raw field: 123,457 is 7
        {"-1000000", 10},          // -1,000,000
        {" 1234", 5},              // a blank in front
        {"12\t", 3},               // a control after the number counts as the field's
        {"1e15", 21},              // 1,000,000,000,000,000
        {"999999999999999.5", 21}, // rounds to 10^15
        {"1e18", 5},               // exponent form
    };
    // All cases go into one line, case i in column i+1; the trailing comma adds an empty last
    // field.
    QByteArray line;
    for (const Case& c : cases)
        line += QByteArray(c.field) + ',';
    // Where the measure counts ASCII characters and where it measures every text.
    for (const bool countsAscii : {true, false}) {
        fakes.measure.countsAscii = countsAscii;
        openText(line + "\n");
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(cases[i].field) + (countsAscii ? " counted" : " measured"));
            // Every case must be stored as a number, or its width would follow the rule for text.
            ASSERT_EQ(text(int(i) + 1, 1)[0], core::NumberMark);
            EXPECT_EQ(app.sheet.ColFormat[int(i) + 1].wid, cases[i].wid);
        }
    }
}

TEST_F(CsvImportTest, FieldsBeyondTheTwentySixthAreDropped)
{
    QByteArray line;
    // 30 fields, of which only the first 26 are kept.
    for (int i = 1; i <= 30; ++i)
        line += (i > 1 ? "," : "") + QByteArray::number(i);
    openText(line);
    EXPECT_EQ(app.sheet.LastCol, 26);
    EXPECT_EQ(text(26, 1), N + QStringLiteral("26"));
}

TEST_F(CsvImportTest, LineBreakInsideQuotesSplitsTheRow)
{
    // Quotes do not span lines: the newline ends the row. The stray closing quote stays in "cd\"",
    // and x lands in row 2.
    openText("\"ab\ncd\",x\n");
    EXPECT_EQ(text(1, 1), T + QStringLiteral("ab"));
    EXPECT_EQ(text(2, 1), u"");
    EXPECT_EQ(text(1, 2), T + QStringLiteral("cd\""));
    EXPECT_EQ(text(2, 2), T + QStringLiteral("x"));
}

TEST_F(CsvImportTest, ReplacesThePreviousSheet)
{
    openText("a,b,c\n1,2,3\n4,5,6\n");
    // The second open clears the old cells and displays, and SheetRows becomes 1 + 2.
    openText("z\n", QStringLiteral("second.csv"));
    EXPECT_EQ(text(1, 1), T + QStringLiteral("z"));
    EXPECT_EQ(text(2, 1), u"");
    EXPECT_EQ(text(3, 3), u"");
    EXPECT_EQ(shown(3, 3), u"");
    EXPECT_EQ(app.sheet.SheetRows, 3);
    EXPECT_EQ(app.sheet.LastCol, 1);
}

// Names a file under the test data csv folder.
struct EncodingCase {
    const char* file;
};

class CsvEncodingTest : public CsvFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(CsvEncodingTest, RealWorldFilesReadAlike)
{
    files::OpenCsv(app, testdata(GetParam().file));
    ASSERT_TRUE(fakes.ui.messages.empty());
    // Each encoding must give the same sheet of 5 columns and 4 rows, plus 2 spare rows.
    EXPECT_EQ(app.sheet.LastCol, 5);
    EXPECT_EQ(app.sheet.LastRow, 4);
    EXPECT_EQ(app.sheet.SheetRows, 6);
    EXPECT_EQ(text(1, 1), T + QStringLiteral("商品コード"));
    EXPECT_EQ(text(2, 2), T + QStringLiteral("りんご（青森産）"));
    EXPECT_EQ(text(5, 2), T + QStringLiteral("箱入り,贈答用"));
    // Second bytes 0x5C (表, ソ) and the NEC special ① of Windows-31J.
    EXPECT_EQ(text(2, 3), T + QStringLiteral("表計算ソフト"));
    EXPECT_EQ(text(5, 3), T + QStringLiteral("①特価"));
    EXPECT_EQ(text(2, 4), T + QStringLiteral("ﾃﾞｰﾀ～入力"));
    EXPECT_EQ(text(3, 4), N + QStringLiteral("-1.5"));
    EXPECT_EQ(text(4, 3), N + QStringLiteral("1"));
    EXPECT_EQ(text(5, 4), u"");
    // りんご（青森産） is eight wide characters, so 16 units.
    EXPECT_EQ(app.sheet.ColFormat[2].wid, 16);
    EXPECT_EQ(app.sheet.ColFormat[3].wid, 5); // 9800 shows as 9,800
    EXPECT_EQ(shown(3, 3), u"9,800");
}

INSTANTIATE_TEST_SUITE_P(Files, CsvEncodingTest,
                         ::testing::Values(EncodingCase{"sjis_export.csv"},
                                           EncodingCase{"utf8_bom.csv"},
                                           EncodingCase{"utf8_lf_only.csv"},
                                           EncodingCase{"utf8_cr_only.csv"}));

TEST_F(CsvImportTest, MissingFileIsReportedAndTheSheetKept)
{
    openText("keep\n");
    const QString missing = path(QStringLiteral("nothing.csv"));
    files::OpenCsv(app, missing);
    ASSERT_EQ(fakes.ui.messages.size(), 1u);
    // The message names the path; the earlier sheet and its file name stay.
    EXPECT_EQ(fakes.ui.messages[0].text, missing + QStringLiteral(" が読み込めません."));
    EXPECT_EQ(fakes.ui.messages[0].icon, platform::Icon::Error);
    EXPECT_EQ(text(1, 1), T + QStringLiteral("keep"));
    EXPECT_EQ(app.sheet.FileName, path(QStringLiteral("in.csv")));
}

TEST_F(CsvImportTest, UnreadableFileIsReportedAndTheSheetKept)
{
    openText("keep\n");
    // A file that opens but fails on reading, for any user.
    const QString failing = QStringLiteral("/proc/self/mem");
    if (!QFileInfo(failing).isFile() || files::ReadTextLines(failing).ok())
        GTEST_SKIP() << "no file here that fails on reading";
    files::OpenCsv(app, failing);
    EXPECT_EQ(fakes.ui.messageTexts(),
              QStringList{QStringLiteral("データの読み込みに失敗しました")});
    EXPECT_EQ(text(1, 1), T + QStringLiteral("keep"));
    EXPECT_EQ(app.sheet.FileName, path(QStringLiteral("in.csv")));
    // The hold stays on the previous file after the failed read.
    EXPECT_EQ(fakes.fileHold.held, path(QStringLiteral("in.csv")));
    EXPECT_FALSE(fakes.ui.busy);
}

TEST_F(CsvImportTest, FileInUseOpensReadOnlyOrNotAtAll)
{
    openText("current\n");
    const QString current = path(QStringLiteral("in.csv"));
    const QString file = writeFile(QStringLiteral("held.csv"), "a\n");
    // The fake refuses the hold on this file, so the open asks a question; Cancel keeps the
    // current sheet.
    fakes.fileHold.denied.append(file);
    fakes.ui.answers.push_back(platform::Answer::Cancel);
    files::OpenCsv(app, file);
    EXPECT_EQ(app.sheet.FileName, current);
    EXPECT_EQ(text(1, 1), T + QStringLiteral("current"));
    EXPECT_EQ(fakes.fileHold.held, current); // the refused open gives the hold back

    fakes.ui.answers.push_back(platform::Answer::Yes);
    files::OpenCsv(app, file);
    // Each of the two attempts showed one message.
    EXPECT_EQ(fakes.ui.messages.size(), 2u);
    EXPECT_TRUE(app.sheet.ReadOnly);
    EXPECT_EQ(text(1, 1), T + QStringLiteral("a"));
    EXPECT_FALSE(fakes.fileHold.isHolding()); // a read-only file is never held
    EXPECT_EQ(fakes.ui.windowTitle,
              QStringLiteral("Mavix - ") + file + QStringLiteral(" [読み取り専用]"));
}

TEST_F(CsvImportTest, EmptyFileGivesTwoEmptyRows)
{
    openText("");
    // An empty file reads 0 lines, leaving 2 empty rows and LastRow 0.
    EXPECT_EQ(app.sheet.SheetRows, 2);
    EXPECT_EQ(app.sheet.LastRow, 0);
    EXPECT_TRUE(fakes.ui.statuses.contains(u"0行読み込み完了．計算中..."));
}

TEST_F(CsvImportTest, LinesBeyondTheLastRowAreLeftOutWithAWarning)
{
    const auto lines = [](int n) {
        QByteArray csv;
        csv.reserve(n * 8);
        for (int i = 1; i <= n; ++i)
            csv += QByteArray::number(i) + '\n';
        return csv;
    };
    // 31998 lines plus two spare rows reach the 32000-row limit without a warning.
    openText(lines(31998), QStringLiteral("fits.csv"));
    EXPECT_EQ(app.sheet.SheetRows, 32000);
    EXPECT_TRUE(fakes.ui.messages.empty());

    // Exactly 32000 lines fill every row, and still no warning appears.
    openText(lines(32000), QStringLiteral("full.csv"));
    EXPECT_EQ(app.sheet.SheetRows, 32000);
    EXPECT_EQ(text(1, 32000), N + QStringLiteral("32000"));
    EXPECT_TRUE(fakes.ui.messages.empty());

    const QString file = writeFile(QStringLiteral("over.csv"), lines(32005));
    files::OpenCsv(app, file);
    EXPECT_EQ(app.sheet.SheetRows, 32000);
    EXPECT_EQ(app.sheet.LastRow, 32000);
    EXPECT_EQ(text(1, 32000), N + QStringLiteral("32000"));
    EXPECT_TRUE(fakes.ui.statuses.contains(u"32000行読み込み完了．計算中..."));
    ASSERT_EQ(fakes.ui.messages.size(), 1u);
    EXPECT_EQ(fakes.ui.messages[0].icon, platform::Icon::Warning);
    // 32005 lines keep the first 32000, and the warning names both counts and the 5 lines left
    // out.
    EXPECT_EQ(fakes.ui.messages[0].text,
              file
                  + QStringLiteral(" は32005行あります．\r\nシートに入る32000行目までを読み込み，"
                                   "残りの5行は読み込みませんでした．"));
    EXPECT_EQ(app.sheet.FileName, file);
}

} // namespace
