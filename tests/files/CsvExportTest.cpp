/*
 * Checks that cells filled by a CSV import or written directly come back out as formula CSV, as
 * displayed-text CSV or as fixed-width text, byte for byte. Each test fills cells, then calls csv
 * or txt. These write the block from A1 to LastCol and LastRow into the fixture's folder and read
 * the bytes back. The bytes are compared with UTF-16 LE plus a byte-order mark, or with ANSI bytes
 * once SaveUnicode is false. Several tests reopen the written file with OpenCsv to confirm the
 * cells survive. Warnings are observed through the fake UI's message list.
 */
#include "files/CsvFixture.h"

#include "core/Cells.h"
#include "core/Sheet.h"
#include "files/FileCommands.h"
#include "files/TextFile.h"
#include "platform/FileDialogs.h"
#include "sheet/Display.h"

namespace {

class CsvExportTest : public CsvFixture {
protected:
    /// Enters the text as an imported field would be stored, and shows it.
    void put(int c, int r, const QString& typed)
    {
        core::Sheet& sheet = app.sheet;
        // The typed field goes through the same marking rule as an import, so it gets a TextMark
        // or NumberMark prefix or its formula form.
        sheet.CellText[c][r] = files::CsvFieldToCellText(typed);
        // The value is derived from the stored, marked text, so text and value agree; the
        // fixture's VerifyRecalc would flag a mismatch.
        sheet.CellValue[c][r] = core::NumericValue(sheet.CellText[c][r]);
        sheet::ShowCell(app, c, r);
        // csv and txt export up to LastCol and LastRow, so the extent must be rescanned after each
        // cell or the block would stop short.
        sheet::RescanExtent(app);
    }
    void setColumn(int c, int wid, int align, int comma = -1)
    {
        app.sheet.ColFormat[c].wid = wid;
        app.sheet.ColFormat[c].align = align;
        app.sheet.ColFormat[c].comma = comma;
        // The display format is rebuilt from wid, align and comma; align 0 is left, 1 right and 2
        // centred, as the fixed-width test shows.
        sheet::BuildColumnFormat(app, c);
    }
    QByteArray csv(int filterIndex)
    {
        const QString out = path(QStringLiteral("out.csv"));
        // Filter 2 writes stored texts and formulas, and filter 3 writes the displayed texts, as
        // the tests below show.
        const auto written =
            files::WriteCsv(app, out, 1, app.sheet.LastCol, filterIndex, 1, app.sheet.LastRow);
        // EXPECT rather than ASSERT, so the bytes are still read and compared after a failed
        // write.
        EXPECT_TRUE(written.ok());
        return readFile(out);
    }
    QByteArray txt()
    {
        const QString out = path(QStringLiteral("out.txt"));
        const auto written = files::WriteTxt(app, out, 1, app.sheet.LastCol, 1, app.sheet.LastRow);
        EXPECT_TRUE(written.ok());
        return readFile(out);
    }
};

// A number, a quoted comma, doubled quotes, a lowercase formula, an apostrophe-forced number and
// plain text.
const char* const SixFields = "1,\"a,b\",\"say \"\"hi\"\"\",=a1+1,'007,abc\r\n";

TEST_F(CsvExportTest, SixFieldLineRoundTripsAsFormulas)
{
    openText(SixFields);
    // The formula is written uppercased, and only fields holding a comma or quote are quoted
    // again, with inner quotes doubled.
    EXPECT_EQ(csv(2), utf16(QStringLiteral("1,\"a,b\",\"say \"\"hi\"\"\",=A1+1,'007,abc\r\n")));
    // The written file reads back to the same cells.
    files::OpenCsv(app, path(QStringLiteral("out.csv")));
    EXPECT_EQ(text(4, 1), u"=A1+1");
    EXPECT_EQ(text(5, 1), u"'007");
    // The stored text carries the TextMark and the quotes undoubled.
    EXPECT_EQ(text(3, 1), QChar(core::TextMark) + QStringLiteral("say \"hi\""));
}

TEST_F(CsvExportTest, AFileOfManyBlocksOfLinesRoundTripsInItsOrder)
{
    // Lines are split and written a block at a time, every other block in a second thread:
    // each line must come back as it was, in its place.
    QString lines;
    // Each ninth line is empty, 222 of the 2000, so empty records must also be written as bare
    // CRLF in their places.
    for (int r = 1; r <= 2000; ++r) {
        if (r % 9 == 0) {
            lines += u"\r\n";
            continue;
        }
        lines +=
            QStringLiteral("%1,item %1,\"a,%1\",\"say \"\"hi\"\" %1\",=A%1*2,'007,東京%1,%2\r\n")
                .arg(r)
                .arg(r * 0.25);
    }
    openText(lines.toUtf8());
    ASSERT_EQ(app.sheet.LastRow, 2000);
    EXPECT_EQ(csv(2), utf16(lines));
    app.SaveUnicode = false;
    // With SaveUnicode off the same lines encode to ANSI; 東京 converts, so no warning appears.
    EXPECT_EQ(csv(2), files::EncodeAnsi(lines));
    EXPECT_TRUE(fakes.ui.messages.empty());
}

TEST_F(CsvExportTest, TextsThatWouldReadBackAsSomethingElseKeepAnApostrophe)
{
    // The fields are a doubled apostrophe, an apostrophe before a formula, an apostrophe before a
    // number, and plain text.
    openText("''quoted,'=not a formula,'12,plain\n");
    const QString T = QString(QChar(core::TextMark));
    app.sheet.CellText[4][1] = T + QStringLiteral("=A1");
    app.sheet.CellText[5][1] = T + QStringLiteral("34");
    sheet::RescanExtent(app);
    // D1 and E1 would read back as a formula and a number, so each gets one leading apostrophe;
    // ''quoted keeps both of its apostrophes.
    EXPECT_EQ(csv(2), utf16(QStringLiteral("''quoted,'=not a formula,'12,'=A1,'34\r\n")));
    files::OpenCsv(app, path(QStringLiteral("out.csv")));
    EXPECT_EQ(text(1, 1), T + QStringLiteral("'quoted"));
    EXPECT_EQ(text(2, 1), T + QStringLiteral("=not a formula"));
    // An apostrophe before a number is stored in its apostrophe form, without a TextMark.
    EXPECT_EQ(text(3, 1), QStringLiteral("'12"));
    EXPECT_EQ(text(4, 1), T + QStringLiteral("=A1"));
    // The display hides the apostrophe, so E1 still shows 34.
    EXPECT_EQ(shown(5, 1), QStringLiteral("34"));
}

TEST_F(CsvExportTest, ResultsExportWritesTheDisplayedTexts)
{
    openText(SixFields);
    // Arguments are columns 1 to 6, filter 3 and rows 1 to 1, giving one line of displayed texts.
    const QStringList lines = files::CsvLines(app, 1, 6, 3, 1, 1);
    ASSERT_EQ(lines.size(), 1);
    const QStringList expected{
        QStringLiteral("1"), QStringLiteral("\"a,b\""), QStringLiteral("\"say \"\"hi\"\"\""),
        shown(4, 1),         QStringLiteral("007"),     QStringLiteral("abc")};
    EXPECT_EQ(lines[0], expected.join(u','));
    EXPECT_FALSE(lines[0].contains(u"=A1+1"));
}

TEST_F(CsvExportTest, EmptyRowsAndOneCellRows)
{
    put(1, 1, QStringLiteral("a"));
    put(2, 1, QStringLiteral("b"));
    put(3, 1, QStringLiteral("c"));
    put(2, 3, QStringLiteral("x"));
    // Row 2 is empty and writes a bare CRLF; row 3 has only B3, yet it is padded with empty fields
    // up to LastCol 3.
    EXPECT_EQ(csv(2), utf16(QStringLiteral("a,b,c\r\n\r\n,x,\r\n")));
}

TEST_F(CsvExportTest, ResultsExportPadsNumbersByTheirColumn)
{
    put(1, 1, QStringLiteral("5"));
    put(2, 1, QStringLiteral("1234567"));
    put(3, 1, QStringLiteral("\ttab\tinside"));
    // 5 is padded to the width-10 column as nine blanks and the digit; 1234567 shows as "
    // 1,234,567" and is quoted for its commas; tabs alone cause no quoting.
    EXPECT_EQ(csv(3), utf16(QStringLiteral("         5,\" 1,234,567\",\ttab\tinside\r\n")));
}

TEST_F(CsvExportTest, LineBreaksInsideATextAreQuoted)
{
    app.sheet.CellText[1][1] = QChar(core::TextMark) + QStringLiteral("two\r\nlines");
    sheet::RescanExtent(app);
    // A CR LF inside a text forces quotes, and the record still ends with CRLF.
    EXPECT_EQ(csv(2), utf16(QStringLiteral("\"two\r\nlines\"\r\n")));
}

TEST_F(CsvExportTest, FixedWidthCutsAndPadsInUnits)
{
    setColumn(1, 5, 0);
    setColumn(2, 5, 1);
    setColumn(3, 5, 2);
    put(1, 1, QStringLiteral("abc"));
    put(2, 1, QStringLiteral("abc"));
    put(3, 1, QStringLiteral("abc"));
    put(1, 2, QStringLiteral("abcdefg"));
    put(1, 3, QStringLiteral("あいう"));  // 6 units: the third crosses the edge
    put(1, 4, QStringLiteral("aあいう")); // 7 units: cut exactly after い
    put(2, 2, QStringLiteral("12"));
    // Left and centred texts are padded behind, right-aligned ones in front; the right
    // and centred displays already carry their own leading blanks.
    const QString blanks10(10, u' ');
    // Row 1 is "abc  ", "  abc" and " abc "; "abcdefg" is cut to five units; a wide character
    // counts as two units, so あいう fits as あい plus one blank.
    EXPECT_EQ(txt(),
              utf16(QStringLiteral("abc    abc abc \r\n") + QStringLiteral("abcde   12")
                    + QString(5, u' ') + QStringLiteral("\r\n") + QStringLiteral("あい ") + blanks10
                    + QStringLiteral("\r\n") + QStringLiteral("aあい") + blanks10
                    + QStringLiteral("\r\n")));
}

TEST_F(CsvExportTest, TxtFileReopensAsCsv)
{
    setColumn(1, 4, 0);
    setColumn(2, 6, 0);
    put(1, 1, QStringLiteral("ab"));
    put(2, 1, QStringLiteral("cd,ef"));
    put(1, 2, QStringLiteral("gh"));
    const QByteArray bytes = txt();
    // An uppercase .TXT extension still opens as CSV.
    const QString reopened = writeFile(QStringLiteral("again.TXT"), bytes);
    files::OpenCsv(app, reopened);
    // Row 1 was written as "ab  cd,ef ", so the comma in B1 splits it into two fields on reading.
    EXPECT_EQ(text(1, 1), QChar(core::TextMark) + QStringLiteral("ab  cd"));
    EXPECT_EQ(text(2, 1), QChar(core::TextMark) + QStringLiteral("ef "));
    // A2 is "gh" padded to 4 and B2 is 6 blanks, giving 8 trailing blanks.
    EXPECT_EQ(text(1, 2), QChar(core::TextMark) + QStringLiteral("gh") + QString(8, u' '));
    EXPECT_EQ(app.sheet.LastCol, 2);
}

TEST_F(CsvExportTest, AnsiExportOfAShiftJisFileIsByteIdentical)
{
    const QString source = testdata("sjis_export.csv");
    files::OpenCsv(app, source);
    app.SaveUnicode = false;
    // A Shift_JIS source read and written back in ANSI matches its bytes exactly.
    EXPECT_EQ(csv(2), readFile(source));
    EXPECT_TRUE(fakes.ui.messages.empty());
}

TEST_F(CsvExportTest, AnsiExportNamesTheFirstCellThatCannotBeConverted)
{
    put(1, 1, QStringLiteral("東京"));
    put(3, 2, QStringLiteral("서울")); // Hangul has no Windows-31J form
    put(2, 3, QStringLiteral("😀"));
    app.SaveUnicode = false;
    const QByteArray bytes = csv(2);
    // Each unconvertible Hangul character becomes one '?', but the emoji also becomes a single
    // '?'.
    EXPECT_EQ(bytes, files::EncodeAnsi(QStringLiteral("東京,,\r\n,,??\r\n,?,\r\n")));
    ASSERT_EQ(fakes.ui.messages.size(), 1u);
    // C2 is named rather than B3, so cells are checked row by row before column.
    EXPECT_EQ(fakes.ui.messages[0].text, u"セル\"C2\"などにANSIに変換できない文字があります．");
    EXPECT_EQ(fakes.ui.messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(fakes.ui.messages[0].buttons, platform::Buttons::Ok);

    fakes.ui.messages.clear();
    const QString out = path(QStringLiteral("out.txt"));
    // Columns 1 to 3 and rows 1 to 3; the fixed-width export raises the same single warning.
    ASSERT_TRUE(files::WriteTxt(app, out, 1, 3, 1, 3).ok());
    EXPECT_EQ(fakes.ui.messageTexts(),
              QStringList{QStringLiteral("セル\"C2\"などにANSIに変換できない文字があります．")});
}

TEST_F(CsvExportTest, YenSignIsWrittenAtTheYenPositionWithoutWarning)
{
    // comma -2 gives the yen-sign display asserted on the next line.
    setColumn(1, 8, 0, -2);
    put(1, 1, QStringLiteral("1234"));
    put(2, 1, QStringLiteral("表¥"));
    ASSERT_EQ(shown(1, 1), u"  ¥1,234");
    app.SaveUnicode = false;
    // In ANSI the yen sign becomes byte 0x5C, which is also the second byte of 表, and no warning
    // is raised.
    EXPECT_EQ(csv(3), QByteArray("\"  \\1,234\",\x95\x5C\x5C\r\n"));
    EXPECT_TRUE(fakes.ui.messages.empty());
    app.SaveUnicode = true;
    EXPECT_EQ(csv(3), utf16(QStringLiteral("\"  ¥1,234\",表¥\r\n")));
}

TEST_F(CsvExportTest, WriteFailureIsReturnedWithoutTheAnsiWarning)
{
    put(1, 1, QStringLiteral("한"));
    app.SaveUnicode = false;
    const QString plainFile = writeFile(QStringLiteral("plain"), "old\r\n");
    // The parent path is a plain file, so the write cannot succeed.
    const auto failed = files::WriteCsv(app, plainFile + QStringLiteral("/out.csv"), 1, 1, 2, 1, 1);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code, core::ErrorCode::WriteFailed);
    EXPECT_FALSE(failed.error().detail.isEmpty());
    // The existing file is left as it was, and the unconvertible 한 raises no warning.
    EXPECT_EQ(readFile(plainFile), "old\r\n");
    EXPECT_TRUE(fakes.ui.messages.empty()); // nothing written, nothing to warn about
}

TEST_F(CsvExportTest, BlockIsClampedToTheSheet)
{
    put(1, 1, QStringLiteral("a"));
    // Out-of-range columns and rows are clamped, giving exactly one line per sheet row.
    EXPECT_EQ(files::CsvLines(app, 0, 40, 2, 0, 99).size(), app.sheet.SheetRows);
    // An end before the start gives no lines.
    EXPECT_TRUE(files::CsvLines(app, 1, 0, 2, 1, 0).isEmpty());
    const QString out = path(QStringLiteral("empty.csv"));
    ASSERT_TRUE(files::WriteCsv(app, out, 1, 0, 2, 1, 0).ok());
    // An empty block still writes a file holding only the byte-order mark.
    EXPECT_EQ(readFile(out), QByteArray("\xFF\xFE", 2));
}

} // namespace

namespace {

TEST_F(CsvExportTest, ThroughTheFileMenu)
{
    const QString source = writeFile(QStringLiteral("menu.csv"), "1234,東京\n=a1*2,\n");
    fakes.fileDialogs.openAnswers = {source};
    files::OpenCommand(app);
    ASSERT_EQ(app.sheet.FileName, source);
    // The formula =a1*2 read from the file is computed, giving 2,468 from 1234.
    EXPECT_EQ(shown(1, 2), u"2,468");

    // A plain save of a CSV sheet still asks, with the CSV filter preselected.
    const QString target = path(QStringLiteral("menu-values.csv"));
    fakes.fileDialogs.saveAnswers = {platform::SaveChoice{target, 3, false}};
    // The dialog's preselected filter is 2, but the answer picks filter 3 and false, so the
    // displayed texts are written in ANSI and SaveUnicode turns off.
    EXPECT_TRUE(files::SaveCommand(app, false));
    ASSERT_EQ(fakes.fileDialogs.saveRequests.size(), 1u);
    EXPECT_EQ(fakes.fileDialogs.saveRequests[0].filterIndex, 2);
    EXPECT_EQ(readFile(target),
              files::EncodeAnsi(QStringLiteral("\"1,234\",東京\r\n\"2,468\",\r\n")));
    EXPECT_FALSE(app.SaveUnicode);

    const QString fixed = path(QStringLiteral("menu.txt"));
    fakes.fileDialogs.saveAnswers = {platform::SaveChoice{fixed, 4, true}};
    EXPECT_TRUE(files::SaveCommand(app, true));
    // Filter 4 writes fixed-width text: column A is 5 wide from "1,234", and column B is 4 units
    // from 東京.
    EXPECT_EQ(readFile(fixed), utf16(QStringLiteral("1,234東京\r\n2,468    \r\n")));
}

} // namespace
