// mavix-cli with workbooks (.xlsx), through the real executable.

#include "CliRunner.h"
#include "TestFiles.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own temporary directory and passes it with every run; the convert test relies
// on this, since relative names such as in.csv end up inside it.
class CliXlsxTest : public ::testing::Test {
protected:
    CliRun cli(const QStringList& args) const { return RunMavixCli(args, dir.path()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Copies a workbook from the test data folder into the temporary directory, so the tests work
    // on a copy. It returns the copy's path, which the executable repeats in its messages, so
    // expectations can be built from it.
    QString fixture(const char* name) const
    {
        const QString copy = path(QString::fromUtf8(name));
        QFile::copy(QStringLiteral(MAVIX_TESTDATA "/xlsx/") + QString::fromUtf8(name), copy);
        return copy;
    }

    QTemporaryDir dir;
};

TEST_F(CliXlsxTest, CellsOfAWorkbookTellWhichSheetAndTheFormulasReadAsValues)
{
    const QString book = fixture("basic-libreoffice.xlsx");
    // Asking for several cells gives one line per address, in the order asked, each with the
    // address and two tab-separated fields; the padding inside the last field is part of the
    // expected output.
    const CliRun run = cli({u"cells"_s, book, u"D2"_s, u"E2"_s, u"F2"_s, u"F6"_s});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              u"D2\t14814\t       ¥14,814\n"
              u"E2\t0\t2026/12/11\n"
              u"F2\t0\t      多\n"
              u"F6\t#０割?\t#０割?\n"_s);
    // Notes about the workbook go to stderr, so stdout holds only the cell lines; the note names
    // the sheet read, how many sheets there were, and how many formulas were read as their values.
    EXPECT_EQ(run.err,
              u"mavix-cli: "_s + book
                  + u": シート「売上」を読み込みました（2シート中）．"
                    u"計算式 5 個は計算結果の値で読み込みました．\n"_s);
}

TEST_F(CliXlsxTest, ConvertToAWorkbookAndBack)
{
    // The CSV mixes Japanese text with formulas, so the round trip checks that both kinds of cell
    // come back unchanged.
    testfiles::WriteFile(path(u"in.csv"_s), "数量,単価,=A1*B1\r\n3,1.5,=SUM(A1:B2)\r\n");
    const CliRun to = cli({u"convert"_s, u"in.csv"_s, u"out.xlsx"_s});
    EXPECT_EQ(to.status, 0) << to.err.toStdString();
    // "PK\x03\x04" is the ZIP local-file signature that every .xlsx starts with.
    EXPECT_TRUE(testfiles::ReadFile(path(u"out.xlsx"_s)).startsWith("PK\x03\x04"));
    const CliRun back = cli({u"convert"_s, u"out.xlsx"_s, u"back.csv"_s});
    EXPECT_EQ(back.status, 0) << back.err.toStdString();
    const QByteArray bytes = testfiles::ReadFile(path(u"back.csv"_s));
    // The CSV written back starts with the UTF-16LE byte-order mark FF FE; mid(2) skips it, and
    // the remaining text, CRLF endings included, must equal the input.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2)).operator QString(),
              u"数量,単価,=A1*B1\r\n3,1.5,=SUM(A1:B2)\r\n"_s);
}

TEST_F(CliXlsxTest, BadWorkbooksAndOptionsAreRefused)
{
    const QString broken = fixture("truncated.xlsx");
    const CliRun bad = cli({u"cells"_s, broken, u"A1"_s});
    // A truncated workbook fails with status 1, and the message puts the file's path on a line of
    // its own.
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              u"mavix-cli: データの読み込みに失敗しました\n"_s + broken
                  + u"\nファイルが壊れているか，途中で切れています．\n"_s);
    testfiles::WriteFile(path(u"in.csv"_s), "1\r\n");
    const CliRun ansi = cli({u"convert"_s, u"in.csv"_s, u"out.xlsx"_s, u"--ansi"_s});
    // Misused options exit with 2, which is kept apart from the 1 of a failed read. Only the start
    // of stderr is checked, so more text may follow.
    EXPECT_EQ(ansi.status, 2);
    EXPECT_TRUE(ansi.err.startsWith(u"mavix-cli: --ansi applies to a .csv or .txt output only\n"));
}

TEST_F(CliXlsxTest, HelpDescribesWorkbooks)
{
    const CliRun help = cli({u"--help"_s});
    // The help text covers workbooks twice, once in English and once in Japanese, the second
    // saying that the active sheet is the one read.
    EXPECT_TRUE(help.out.contains(u".xlsx a workbook (Excel)"));
    EXPECT_TRUE(help.out.contains(u"Excelブック（.xlsx）: 読み込むのはアクティブなシートです"));
}

} // namespace
