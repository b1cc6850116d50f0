// Runs the real mavix-cli executable.

#include "CliRunner.h"
#include "TestFiles.h"
#include "fakes/FakePlatform.h"
#include "files/Csv.h"
#include "files/FileCommands.h"
#include "files/NewSheet.h"
#include "files/WorksheetWriter.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliTest : public ::testing::Test {
public:
    // Passes the fixture's temporary directory to RunMavixCli. Tests give relative output names
    // such as "f.csv" and then read them back through path(), so relative names on the command
    // line land inside that directory.
    CliRun cli(const QStringList& args) const { return RunMavixCli(args, dir.path()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        return testfiles::WriteFile(path(name), bytes);
    }
    static QByteArray read(const QString& path) { return testfiles::ReadFile(path); }
    // Builds the exact bytes expected of a Unicode output file, so whole files can be compared
    // byte for byte. It puts the UTF-16 little-endian byte order mark FF FE in front of the
    // UTF-16LE encoding of the text.
    static QByteArray utf16(const QString& text)
    {
        return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    }

    // Each test gets its own fixture and so a fresh directory. QTemporaryDir deletes it, with
    // every file written into it, when the fixture is destroyed.
    QTemporaryDir dir;
};

// One CRLF-ended line of six fields: a number, a quoted comma, doubled quotes, a formula in small
// letters, a leading apostrophe that keeps the zeros of 007, and plain text. Later tests show the
// formula written back as =A1+1 and the apostrophe field shown as 007.
const QByteArray SixFields = "1,\"a,b\",\"say \"\"hi\"\"\",=a1+1,'007,abc\r\n";

TEST_F(CliTest, HelpAndVersion)
{
    const CliRun help = cli({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(u"mavix-cli cells FILE CELL..."));
    EXPECT_TRUE(help.out.contains(u"Exit status: 0 success, 1"));
    const CliRun version = cli({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, u"mavix-cli 4.00\n");
}

TEST_F(CliTest, UsageErrorsExitWithTwo)
{
    const QString csv = write(QStringLiteral("in.csv"), SixFields);
    // Each list must be refused with status 2. The cases are: no arguments, an unknown command,
    // cells with no cell name, column AA, row 0, row 32001 (one past Z32000, which is accepted), a
    // digit before the letter, convert with no output, an unknown option, an .xls output, --values
    // with .txt, and --ansi with .mvx.
    const QStringList cases[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("cells"), csv},
        {QStringLiteral("cells"), csv, QStringLiteral("AA1")},
        {QStringLiteral("cells"), csv, QStringLiteral("A0")},
        {QStringLiteral("cells"), csv, QStringLiteral("A32001")},
        {QStringLiteral("cells"), csv, QStringLiteral("1A")},
        {QStringLiteral("convert"), csv},
        {QStringLiteral("convert"), csv, path(QStringLiteral("o.csv")), QStringLiteral("--x")},
        {QStringLiteral("convert"), csv, path(QStringLiteral("o.xls"))},
        {QStringLiteral("convert"), csv, path(QStringLiteral("o.txt")), QStringLiteral("--values")},
        {QStringLiteral("convert"), csv, path(QStringLiteral("o.mvx")), QStringLiteral("--ansi")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(u"usage: mavix-cli"));
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The o.csv case carries a valid-looking output name with an unknown option. Its file must not
    // exist, so the arguments are refused before anything is written.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("o.csv"))));
}

TEST_F(CliTest, CellsPrintsValueAndDisplay)
{
    // The second line ends in a bare LF after the first line's CRLF. Its third field is empty,
    // which gives C2 the value 0 and an empty display.
    const QString csv = write(QStringLiteral("in.csv"), SixFields + "0.1,1234567,,-2.5\n");
    const CliRun run =
        cli({QStringLiteral("cells"), csv, QStringLiteral("A1"), QStringLiteral("b1"),
             QStringLiteral("C1"), QStringLiteral("E1"), QStringLiteral("A2"), QStringLiteral("B2"),
             QStringLiteral("C2"), QStringLiteral("D2"), QStringLiteral("Z32000")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, u"");
    // Each line is the cell name, a tab, the value and a tab, then the display. Names are printed
    // in capitals (b1 becomes B1). A text cell has the value 0. The value keeps 17 significant
    // digits (0.1 becomes 0.10000000000000001), while the display is padded and rounded: 0.1 shows
    // as 0, -2.5 as -3, and 1234567 gets thousands separators.
    EXPECT_EQ(run.out,
              u"A1\t1\t  1\n"
              u"B1\t0\ta,b\n"
              u"C1\t0\tsay \"hi\"\n"
              u"E1\t0\t007\n"
              u"A2\t0.10000000000000001\t  0\n"
              u"B2\t1234567\t1,234,567\n"
              u"C2\t0\t\n"
              u"D2\t-2.5\t   -3\n"
              u"Z32000\t0\t\n");
}

TEST_F(CliTest, CellsPrintsANumberBeyondDoublesAsTheGridShowsIt)
{
    // 1e999 and -1e999 lie beyond the double range and come back as written, in both value and
    // display. 1e308 still fits, so it prints as 1e+308 and shows as 1E+308.
    const QString csv = write(QStringLiteral("big.csv"), "1e999,-1e999,1e308\n");
    const CliRun run = cli({QStringLiteral("cells"), csv, QStringLiteral("A1"),
                            QStringLiteral("B1"), QStringLiteral("C1")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              u"A1\t1e999\t1e999\n"
              u"B1\t-1e999\t-1e999\n"
              u"C1\t1e+308\t1E+308\n");
}

TEST_F(CliTest, CellsEvaluatesFormulas)
{
    const QString csv =
        write(QStringLiteral("f.csv"), "1,2,=a1+b1,=1/0,=sum(a1:b1)/7,=count(a1:b1)\n");
    const CliRun run = cli({QStringLiteral("cells"), csv, QStringLiteral("C1"),
                            QStringLiteral("D1"), QStringLiteral("E1"), QStringLiteral("F1")});
    EXPECT_EQ(run.status, 0);
    // D1's division by zero gives the same error text as value and as display. E1 is 3/7: its full
    // value is printed, but the display rounds it to 0.
    EXPECT_EQ(run.out,
              u"C1\t3\t     3\n"
              u"D1\t#０割?\t#０割?\n"
              u"E1\t0.42857142857142855\t            0\n"
              u"F1\t2\t            2\n");
}

TEST_F(CliTest, BoxMessagesGoToStandardError)
{
    // A1 and B1 refer to each other. The cycle message goes to standard error, yet the run still
    // exits 0 and A1 reads as 0.
    const QString csv = write(QStringLiteral("loop.csv"), "=b1,=a1\n");
    const CliRun run = cli({QStringLiteral("cells"), csv, QStringLiteral("A1")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, u"mavix-cli: B1の式が循環参照です.\n");
    EXPECT_EQ(run.out, u"A1\t0\t  0\n");
}

TEST_F(CliTest, UnreadableInputExitsWithOne)
{
    const QString missing = path(QStringLiteral("missing.csv"));
    CliRun run = cli({QStringLiteral("cells"), missing, QStringLiteral("A1")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              QStringLiteral("mavix-cli: ") + missing + QStringLiteral(" が読み込めません.\n"));
    EXPECT_TRUE(run.out.isEmpty());

    // The same missing input makes convert exit 1 as well, and no output file is created.
    run = cli({QStringLiteral("convert"), missing, path(QStringLiteral("out.csv"))});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.csv"))));
}

TEST_F(CliTest, ConvertWritesCsvTxtAndAnsi)
{
    // This adds an empty line and a line with only B filled. The formula output below keeps the
    // empty line as a bare CRLF and pads ",5" to six fields, matching the widest row.
    const QString csv = write(QStringLiteral("in.csv"), SixFields + "\n,5\n");
    EXPECT_EQ(cli({QStringLiteral("convert"), csv, QStringLiteral("f.csv")}).status, 0);
    EXPECT_EQ(
        read(path(QStringLiteral("f.csv"))),
        utf16(QStringLiteral("1,\"a,b\",\"say \"\"hi\"\"\",=A1+1,'007,abc\r\n\r\n,5,,,,\r\n")));

    // The upper-case extension .CSV is accepted. With --values the displayed results replace the
    // formulas, so B3's 5 becomes "  5". With --ansi there is no byte order mark, so the output
    // can be matched against plain byte strings.
    EXPECT_EQ(cli({QStringLiteral("convert"), csv, QStringLiteral("v.CSV"),
                   QStringLiteral("--values"), QStringLiteral("--ansi")})
                  .status,
              0);
    const QByteArray values = read(path(QStringLiteral("v.CSV")));
    EXPECT_TRUE(values.startsWith("1,\"a,b\",\"say \"\"hi\"\"\","));
    EXPECT_FALSE(values.contains("=A1+1"));
    EXPECT_TRUE(values.endsWith(",007,abc\r\n\r\n,  5,,,,\r\n"));

    EXPECT_EQ(
        cli({QStringLiteral("convert"), csv, QStringLiteral("t.txt"), QStringLiteral("--ansi")})
            .status,
        0);
    const QByteArray txt = read(path(QStringLiteral("t.txt")));
    EXPECT_TRUE(txt.startsWith("1a,bsay \"hi\""));
    // In the text output fields are joined without separators and padded to fixed widths of 1, 3,
    // 8, 5, 4 and 3. The empty row is therefore 24 spaces. The last row is A's single space plus "
    // 5" in B's three, followed by 8+5+4+3 spaces.
    EXPECT_TRUE(txt.endsWith("007 abc\r\n" + QByteArray(1 + 3 + 8 + 5 + 4 + 3, ' ') + "\r\n"
                             + QByteArray("   5") + QByteArray(8 + 5 + 4 + 3, ' ') + "\r\n"));
}

/// Converts the input to every output and compares each with what the window's sheet writes
/// of the same input.
void ExpectConvertWritesWhatTheWindowShows(const CliTest& test, const QString& input)
{
    const QStringList outputs[] = {
        {QStringLiteral("v.csv"), QStringLiteral("--values")},
        {QStringLiteral("va.csv"), QStringLiteral("--values"), QStringLiteral("--ansi")},
        {QStringLiteral("t.txt")},
        {QStringLiteral("f.csv")},
        {QStringLiteral("w.mvx")},
    };
    for (const QStringList& output : outputs) {
        SCOPED_TRACE(output.join(u' ').toStdString());
        // A fresh fake platform and App on each pass keep the sheet state and the SaveUnicode flag
        // of one output from reaching the next.
        platform::FakePlatform fakes;
        App app{fakes.services()};
        // The order matters: reset the sheet, open the input, then rescan. LastRow and LastCol are
        // read only after the rescan and become the bounds handed to the writers.
        files::ResetSheetState(app);
        files::OpenFile(app, input);
        sheet::RescanExtent(app);
        app.SaveUnicode = !output.contains(QStringLiteral("--ansi"));
        // section(u'.', 1) takes the text after the first dot, so "va.csv" gives "expected.csv".
        // All CSV passes reuse and overwrite that one file.
        const QString expected =
            test.path(QStringLiteral("expected.") + output[0].section(u'.', 1));
        const int last = app.sheet.LastRow;
        if (output[0].endsWith(u".txt"))
            files::WriteTxt(app, expected, 1, app.sheet.LastCol, 1, last);
        else if (output[0].endsWith(u".csv"))
            files::WriteCsv(app, expected, 1, app.sheet.LastCol, output.size() > 1 ? 3 : 2, 1,
                            last);
        else
            files::WriteWorksheet(app, expected, 1, app.sheet.LastCol, 1, last);

        const CliRun run = test.cli(QStringList{QStringLiteral("convert"), input} + output);
        EXPECT_EQ(run.status, 0);
        // Compares the raw bytes, so the byte order mark, line ends and padding must all match.
        EXPECT_EQ(CliTest::read(test.path(output[0])), CliTest::read(expected));
    }
}

TEST_F(CliTest, ConvertWritesWhatTheWindowShows)
{
    // Aligned and clipped texts, currency, a number beyond the double range, formulas that
    // are done, in error and in a cycle: each output equals what the window's sheet writes.
    const QString book =
        write(QStringLiteral("book.mvx"),
              utf16(QStringLiteral("[Mavix],4.00\r\nSize,26,20\r\nArea,5,4\r\nMove,1,1\r\n"
                                   "C 1,6,0,-1,1\r\nC 2,5,0,-1,2\r\nC 3,8,2,-2,0\r\nC 4,7,1,0,0\r\n"
                                   "C 5,4,0,-1,1\r\nData\r\n"
                                   "\b東京タワー展望台,\bab,\t1234.567,=C1*2,'007\r\n"
                                   "\bx,\b長い長いテキスト,\t-0.004,=1/0,\t1e400\r\n"
                                   ",,\t5,=D4+1,\b\r\n"
                                   ",,,=D3,=C3\r\nLines\r\nLinesEnd\r\n")));
    ExpectConvertWritesWhatTheWindowShows(*this, book);
    // mid(2) skips the two-byte byte order mark before decoding. Row 2 of the values file shows x
    // padded to its column, the long text cut to fit, -0.004 as currency ¥0.00, the division error
    // text, and 1e400 as written.
    const QString values =
        QStringDecoder(QStringDecoder::Utf16LE).decode(read(path(QStringLiteral("v.csv"))).mid(2));
    EXPECT_EQ(values.split(QStringLiteral("\r\n")).value(1),
              u"     x,長いテキスト,   ¥0.00,#０割?,1e400");
}

TEST_F(CliTest, ConvertOfACsvFileWritesWhatTheWindowShows)
{
    // A converted CSV file keeps its texts apart from the window's sheet: every kind of
    // field, formulas in error and in a cycle, CR and LF line ends, a line of 28 fields.
    QByteArray csv = "=b1,=a1\n";
    // Rows 2 to 150 each carry eleven fields. Every seventh row divides by zero, every ninth adds
    // the long tail up to x28, every fifth ends in a lone CR, and every eleventh adds a blank CRLF
    // line. Row 55, for example, gets both the CR and the extra line.
    for (int r = 2; r <= 150; ++r) {
        const QByteArray n = QByteArray::number(r);
        csv += n + ",  " + n + ".5,-" + n + "e2,E" + n + ",'00" + n + ",'x" + n
            + ",\"a,\"\"b\"\"\",東京" + n + ",=sum(a" + n + ":b" + n + ")*2"
            + ",=countif(h1:h9,\"東京1\"),=" + (r % 7 == 0 ? "1/0" : "a" + n) + "+1"
            + (r % 9 == 0 ? ",,,,,,,,,,,,,,,,,x27,x28" : "") + (r % 5 == 0 ? "\r" : "\n");
        if (r % 11 == 0)
            csv += "\r\n";
    }
    // The file ends in "last" with no line end at all.
    csv += "last";
    ExpectConvertWritesWhatTheWindowShows(*this, write(QStringLiteral("mixed.csv"), csv));
}

TEST_F(CliTest, ConvertToAWorksheetAndBack)
{
    const QString csv = write(QStringLiteral("in.csv"), SixFields + ",5\n");
    // An input converted to an .MVX name is written as a worksheet. Its bytes start with the byte
    // order mark and the header line.
    EXPECT_EQ(cli({QStringLiteral("convert"), csv, QStringLiteral("book.MVX")}).status, 0);
    const QByteArray book = read(path(QStringLiteral("book.MVX")));
    EXPECT_TRUE(book.startsWith(utf16(QStringLiteral("[Mavix],4.00\r\n"))));

    const CliRun cells = cli({QStringLiteral("cells"), QStringLiteral("book.MVX"),
                              QStringLiteral("D1"), QStringLiteral("C1"), QStringLiteral("B2")});
    EXPECT_EQ(cells.status, 0);
    // Read back from the book, the formula D1 =A1+1 still evaluates to 2, and the quoted text in
    // C1 is intact.
    EXPECT_EQ(cells.out, u"D1\t2\t    2\nC1\t0\tsay \"hi\"\nB2\t5\t  5\n");

    EXPECT_EQ(
        cli({QStringLiteral("convert"), QStringLiteral("book.MVX"), QStringLiteral("back.csv")})
            .status,
        0);
    EXPECT_EQ(read(path(QStringLiteral("back.csv"))),
              utf16(QStringLiteral("1,\"a,b\",\"say \"\"hi\"\"\",=A1+1,'007,abc\r\n,5,,,,\r\n")));

    // A header that gives 0 where the converted book gives 4.00 makes reading fail, with status 1
    // and a load failure message.
    write(QStringLiteral("broken.mvx"), utf16(QStringLiteral("[Mavix],0\r\n")));
    const CliRun broken =
        cli({QStringLiteral("cells"), QStringLiteral("broken.mvx"), QStringLiteral("A1")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.err.contains(u"データの読み込みに失敗しました"));
}

TEST_F(CliTest, ConvertKeepsShiftJisBytes)
{
    // MAVIX_TESTDATA is a macro defined outside this file. Converting with --ansi must reproduce
    // the source's bytes exactly, and the cells command must decode its B3 text.
    const QString source = QStringLiteral(MAVIX_TESTDATA "/csv/sjis_export.csv");
    const CliRun run = cli(
        {QStringLiteral("convert"), source, QStringLiteral("out.csv"), QStringLiteral("--ansi")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read(path(QStringLiteral("out.csv"))), read(source));
    const CliRun cells = cli({QStringLiteral("cells"), source, QStringLiteral("B3")});
    EXPECT_EQ(cells.out, u"B3\t0\t表計算ソフト\n");
}

TEST_F(CliTest, LossyAnsiExportWarnsAndStillWrites)
{
    const QString csv = write(QStringLiteral("k.csv"), "東京,서울\n");
    const CliRun run = cli(
        {QStringLiteral("convert"), csv, QStringLiteral("k-ansi.csv"), QStringLiteral("--ansi")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, u"mavix-cli: セル\"B1\"などにANSIに変換できない文字があります．\n");
    EXPECT_EQ(read(path(QStringLiteral("k-ansi.csv"))), QByteArray("\x93\x8C\x8B\x9E,??\r\n"));
}

TEST_F(CliTest, WriteFailureExitsWithOne)
{
    const QString csv = write(QStringLiteral("in.csv"), SixFields);
    // A plain file used as a directory in the output path makes the write fail. The error starts
    // with the full output path and a colon.
    const QString blocked = write(QStringLiteral("plain"), "x");
    const CliRun run = cli({QStringLiteral("convert"), csv, blocked + QStringLiteral("/out.csv")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.startsWith(QStringLiteral("mavix-cli: ") + blocked + QStringLiteral("/out.csv: ")));
}

TEST_F(CliTest, LongFileIsCutAtTheLastRow)
{
    QByteArray csv;
    // Writes 32003 one-number lines; row 32000 is the last that can be read. The three extra lines
    // are dropped with a message on standard error, and the run still exits 0.
    for (int i = 1; i <= 32003; ++i)
        csv += QByteArray::number(i) + '\n';
    const QString file = write(QStringLiteral("long.csv"), csv);
    const CliRun run = cli({QStringLiteral("cells"), file, QStringLiteral("A32000")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, u"A32000\t32000\t32,000\n");
    EXPECT_TRUE(run.err.contains(u"残りの3行は読み込みませんでした．"));
}

} // namespace
