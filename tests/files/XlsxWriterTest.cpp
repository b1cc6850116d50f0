/*
 * Writes the worksheet of `app` to an .xlsx workbook and opens it into a second App, then compares
 * what comes back: cell texts, shown results, ruled lines, column formats, page layout, print
 * settings and cursor. Before writing, roundTrip rescans the extent, rebuilds column formats,
 * derives cell values, shows all cells and recalculates, so the workbook holds current results.
 * Further tests cover what changes on the way, how the save commands treat a workbook, and how a
 * failed write leaves the earlier file in place.
 */
#include "ChildProcess.h"
#include "WorksheetFixture.h"

#include "calc/Recalc.h"
#include "core/Cells.h"
#include "files/FileCommands.h"
#include "files/xlsx/XlsxOpen.h"
#include "files/xlsx/XlsxWriter.h"
#include "sheet/Display.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Leading marks of a stored cell text: T marks a text cell and N a number cell, as the tables
// below build them.
const QString T = QString(QChar(core::TextMark));
const QString N = QString(QChar(core::NumberMark));

class XlsxWriterTest : public WorksheetFixture {
protected:
    // Resets the reading App, so its state comes only from the opened workbook.
    XlsxWriterTest() { files::ResetSheetState(back); }

    /// Saves the used area as a workbook and opens it in `back`.
    void roundTrip()
    {
        // Must run first, because LastCol and LastRow bound the value loop and the written area
        // below.
        sheet::RescanExtent(app);
        for (int c = 1; c <= core::MaxCols; ++c)
            sheet::BuildColumnFormat(app, c);
        // Values are derived from the stored texts before recalculation, so formulas see the
        // numbers of marked cells.
        for (int c = 1; c <= sheet.LastCol; ++c)
            for (int r = 1; r <= sheet.LastRow; ++r)
                sheet.CellValue[c][r] = core::NumericValue(sheet.CellText[c][r]);
        // Fills GridText, which the first test compares after reading back.
        sheet::ShowAllCells(app);
        calc::RecalcAll(app);
        const QString file = path("round.xlsx");
        const auto written =
            files::xlsx::WriteWorkbook(app, file, 1, sheet.LastCol, 1, sheet.LastRow);
        ASSERT_TRUE(written.ok()) << written.error().detail.toStdString();
        ASSERT_TRUE(files::xlsx::OpenWorkbook(back, file));
    }

    // Declared before `back` so it is constructed first; `back` takes its services during
    // construction.
    platform::FakePlatform backFakes;
    App back{backFakes.services()};
};

TEST_F(XlsxWriterTest, RoundTripKeepsCellsFormulasFormatsLinesAndLayout)
{
    // Mixes texts, numbers, a forced text '007 and formulas with whole-column ranges, criteria, a
    // division by zero and unary minus with powers.
    const QStringList rows[] = {
        {T + u"品名"_s, T + u"数量"_s, T + u"単価"_s, T + u"金額"_s, u"=SUM(B:B)"_s, u"=A2+1"_s,
         u"=COUNT(A1:D3)+COUNTA(A1:D3)"_s},
        {T + u"東京"_s, N + u"12"_s, N + u"1234.5"_s, u"=B2*C2"_s, u"=COUNTIF(A1:A3,\"東京\")"_s,
         u"=INT(-2.5)"_s, u"=2^-1"_s},
        {u"'007"_s, N + u"-3.25"_s, u"=ROUND(C2/7,2)"_s, u"=MOD(B3,2)"_s,
         u"=SUMIF(A2:A3,\"東京\",B2:B3)"_s, u"=1/0"_s, u"=-2^2"_s},
    };
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 7; ++c)
            sheet.CellText[c][r] = rows[r - 1][c - 1];
    sheet.ColFormat[2] = core::column_type{6, 0, 0, 1};
    sheet.ColFormat[3] = core::column_type{12, 2, -1, 2};
    sheet.ColFormat[4] = core::column_type{15, 0, -2, 0};
    for (int c = 1; c <= 7; ++c) // every style, in several colours
        sheet.CellLines[4][c][5] = std::uint8_t(c * 16 + c + 2);
    // CellLines is indexed by position 1 to 4, then column, then row, so these set one position of
    // B2 and one of G1.
    sheet.CellLines[1][2][2] = 0x1F;
    sheet.CellLines[3][7][1] = 0x7C;
    print::PageLayout& layout = app.pageLayout;
    layout.txtOfs1 = u"10"_s;
    layout.txtOfs2 = u"20"_s;
    layout.txtOfs3 = u"15"_s;
    layout.txtOfs4 = u"5"_s;
    layout.txtTop = u"7"_s;
    layout.chkGrid = true;
    layout.txtHdr = {u"&F"_s, u"合計 &P"_s, u"A&&B"_s, QString(), u"&D &T"_s, QString()};
    layout.hdrFont[1] = print::HeaderFont{{u"IPAGothic"_s, 12, true, true}, 0x0000FF, true};
    sheet.PrintArea = core::CellBlock{1, 5, 1, 4};
    sheet.PageBreaks = QStringList{u"3"_s};
    sheet.HeadingRow = 1;
    app.lineDialog.chkGrid = false;
    app.grid.col = 3;
    app.grid.row = 2;
    roundTrip();

    EXPECT_TRUE(backFakes.ui.messages.empty());
    EXPECT_EQ(backFakes.ui.lastStatus(), u"Excelブック読み込み終了.");
    // Rows run to 5 because the ruled lines reach row 5, although the texts stop at row 3.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 7; ++c) {
            SCOPED_TRACE(core::CellName(c, r).toStdString());
            EXPECT_EQ(back.sheet.CellText[c][r], sheet.CellText[c][r]);
            EXPECT_EQ(back.sheet.GridText[c][r], sheet.GridText[c][r]);
            for (int p = 1; p <= 4; ++p)
                EXPECT_EQ(back.sheet.CellLines[p][c][r], sheet.CellLines[p][c][r]) << p;
        }
    // All 26 columns are compared, so columns left at their defaults must also come back
    // unchanged.
    for (int c = 1; c <= 26; ++c) {
        SCOPED_TRACE(c);
        const core::column_type& a = sheet.ColFormat[c];
        const core::column_type& b = back.sheet.ColFormat[c];
        EXPECT_EQ((std::array{b.wid, b.shosu, b.comma, b.align}),
                  (std::array{a.wid, a.shosu, a.comma, a.align}));
    }
    const print::PageLayout& got = back.pageLayout;
    EXPECT_EQ((QStringList{got.txtOfs1, got.txtOfs2, got.txtOfs3, got.txtOfs4, got.txtTop}),
              (QStringList{u"10"_s, u"20"_s, u"15"_s, u"5"_s, u"7"_s}));
    EXPECT_TRUE(got.chkGrid);
    EXPECT_EQ(got.txtHdr, layout.txtHdr);
    EXPECT_EQ(got.hdrFont[1], layout.hdrFont[1]);
    EXPECT_EQ(back.sheet.PrintArea, sheet.PrintArea);
    EXPECT_EQ(back.sheet.PageBreaks, sheet.PageBreaks);
    EXPECT_EQ(back.sheet.HeadingRow, 1);
    EXPECT_FALSE(back.lineDialog.chkGrid);
    EXPECT_EQ(back.grid.col, 3);
    EXPECT_EQ(back.grid.row, 2);
}

TEST_F(XlsxWriterTest, WhatCannotTravel)
{
    const struct {
        QString stored;
        QString readBack;
        const char* why;
    } cases[] = {
        {u"'abc"_s, T + u"abc"_s, "the apostrophe of a forced text that reads as no number"},
        {N + u"007"_s, N + u"7"_s, "the typed form of a number"},
        {N + u"1.50"_s, N + u"1.5"_s, "the typed form of a number"},
        {N + u"1E999"_s, u"'1E999"_s, "a number beyond doubles becomes a text"},
        {u"=B1&C1"_s, T + u"#NAME?"_s, "a formula in error: its error value"},
        {u"=2^2000"_s, T + u"#NUM!"_s, "a result beyond doubles: its error value"},
        {u"=SU(B1:B2)"_s, N + u"5"_s, "an abbreviated function name: its result"},
        {u"=SUMIF(B1:C2,\"x\",B1:C2)"_s, N + u"0"_s, "SUMIF over several columns"},
        {u"=COUNTIF(B1:B2,\">a*\")"_s, N + u"0"_s, "a wildcard in a criterion that orders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Reset between cases, so no earlier case's cells are written again.
        files::ResetSheetState(app);
        put(1, 1, c.stored);
        // B1 = 2 and B2 = 3 feed the formulas; the abbreviated SU over B1:B2 reads back as its
        // result, 5.
        put(2, 1, N + u"2"_s);
        put(2, 2, N + u"3"_s);
        roundTrip();
        EXPECT_EQ(back.sheet.CellText[1][1], c.readBack);
    }

    // Settings that the workbook has no place for.
    files::ResetSheetState(app);
    put(1, 1, T + u"見出し"_s);
    sheet.ColFormat[1].shosu = -1;
    app.pageLayout.txtHdr[0] = u"&CA1 &J"_s;
    app.graph.edClms = u"A"_s;
    app.graph.rbGkind = 3;
    roundTrip();
    EXPECT_EQ(back.sheet.ColFormat[1].shosu, 0);
    EXPECT_EQ(back.pageLayout.txtHdr[0], u"見出し &D"_s);
    EXPECT_EQ(back.graph.edClms, QString()); // the chart is written, its settings not read
}

TEST_F(XlsxWriterTest, NumbersKeepEveryDigitAndTextsEveryCharacter)
{
    // 40000 characters exceed the 32767 a workbook cell holds, so the text read back is cut to
    // that length.
    const QString longText(40000, u'x');
    const struct {
        QString stored;
        QString readBack;
    } cases[] = {
        // Sixteen digits would round the largest double up beyond doubles, and change others.
        {N + u"1.7976931348623157E308"_s, N + u"1.7976931348623157E+308"_s},
        {N + u"12345678901234567890"_s, N + u"12345678901234567168"_s}, // the nearest double
        {N + u"0.30000000000000004"_s, N + u"0.30000000000000004"_s},
        {N + u"-0.000001234"_s, N + u"-1.234E-06"_s},
        {T + u"a&b<c>d\"e'f"_s, T + u"a&b<c>d\"e'f"_s},
        {T + u"  both ends  "_s, T + u"  both ends  "_s},
        {T + u"\U00020BB7野家 ＡＢ"_s, T + u"\U00020BB7野家 ＡＢ"_s},
        {T + u"tab\there\x01\x1F"_s, T + u"tab here  "_s}, // a cell holds no control character
        {T + u"&lt;"_s, T + u"&lt;"_s},
        // What reads as an escape is itself escaped; what does not stays as it is.
        {T + u"_x0041_ _x005F_x0041_ __x00e9__"_s, T + u"_x0041_ _x005F_x0041_ __x00e9__"_s},
        {T + u"_x12_ _X0041_ _x_"_s, T + u"_x12_ _X0041_ _x_"_s},
        {T + longText, T + longText.left(32767)}, // the workbook's limit
        {T + u"12"_s, u"'12"_s},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, so the long-text case keeps the trace readable.
        SCOPED_TRACE(c.stored.left(40).toStdString());
        files::ResetSheetState(app);
        put(2, 3, c.stored);
        roundTrip();
        EXPECT_EQ(back.sheet.CellText[2][3], c.readBack);
    }
}

TEST_F(XlsxWriterTest, SaveAsWorkbookKeepsItAsTheFileAndAsksAgainOnSave)
{
    put(1, 1, N + u"5"_s);
    sheet.Modified = true;
    // Answers the dialog with a name that has no extension and filter 5; the saved file gets the
    // .xlsx suffix, as checked next.
    fakes.fileDialogs.saveAnswers.push_back(platform::SaveChoice{path("book"), 5, true});
    ASSERT_TRUE(files::SaveCommand(app, true));
    const QString file = path("book.xlsx");
    EXPECT_EQ(sheet.FileName, file);
    // An xlsx workbook is a ZIP archive, which starts with the local file header signature.
    EXPECT_TRUE(readBytes(file).startsWith("PK\x03\x04"));
    EXPECT_EQ(fakes.fileHold.held, file);
    EXPECT_FALSE(sheet.Modified);
    EXPECT_EQ(fakes.ui.lastStatus(), u"ファイルへの書き込み完了.");

    // A plain save of a workbook shows the dialog, with the workbook type chosen.
    put(1, 1, N + u"6"_s);
    fakes.fileDialogs.saveAnswers.push_back(platform::SaveChoice{file, 5, true});
    ASSERT_TRUE(files::SaveCommand(app, false));
    // The save-as above and this plain save each ask, because the current file is a workbook.
    ASSERT_EQ(fakes.fileDialogs.saveRequests.size(), 2u);
    EXPECT_EQ(fakes.fileDialogs.saveRequests[1].filterIndex, 5);
    EXPECT_EQ(fakes.fileDialogs.saveRequests[1].fileName, path("book"));
    ASSERT_TRUE(files::xlsx::OpenWorkbook(back, file));
    EXPECT_EQ(back.sheet.CellText[1][1], N + u"6"_s);
}

TEST_F(XlsxWriterTest, WriteFailingMidwayLeavesThePreviousFile)
{
    const QString file = writeBytes("book.xlsx", "previous");
    sheet.FileName = file;
    // 3000 rows of 26 columns give enough text to pass the 64 KiB size limit set in the child.
    sheet.SheetRows = 3000;
    sheet::ResizeSheet(app);
    for (int c = 1; c <= 26; ++c)
        for (int r = 1; r <= 3000; ++r)
            sheet.CellText[c][r] = T + u"text "_s + QString::number(r * c);
    sheet::RescanExtent(app);
    // The limit applies only inside the child, which reports by exit status: 10 if the limit could
    // not be set, 1 if the save succeeded, 2 if no error message names the file, and 0 when all
    // went as expected.
    const int status = runInChild([&] {
        // The file size limit makes the write fail, as a full disk would.
        const rlimit limit{64 * 1024, 64 * 1024};
        // Without ignoring SIGXFSZ, passing the limit would kill the child instead of making the
        // write return an error.
        std::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 10;
        fakes.fileDialogs.saveAnswers.push_back(platform::SaveChoice{file, 5, true});
        if (files::SaveCommand(app, false))
            return 1;
        return !fakes.ui.messages.empty() && fakes.ui.messages.back().icon == platform::Icon::Error
                && fakes.ui.messages.back().text.startsWith(file)
            ? 0
            : 2;
    });
    EXPECT_EQ(status, 0);
    // The failed save must leave the earlier bytes untouched.
    EXPECT_EQ(readBytes(file), "previous");
    // No partial or temporary file may be left beside the workbook.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"book.xlsx"_s});
}

} // namespace
