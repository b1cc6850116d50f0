/*
 * Checks text-file reading and writing. DecodeTextLines picks an encoding from a byte-order mark
 * or from the content and splits lines on CR LF, LF or CR. ReadTextLines reads large files in
 * pieces and must give the same lines as a whole read. EncodeTextLines and EncodeAnsi write UTF-16
 * LE with a mark, or Windows-31J without one. Comma-field splitting, numeric field parsing,
 * worksheet text quoting, and WriteFileSafely replacing a file while keeping its permissions are
 * covered as well.
 */
#include "files/Fields.h"
#include "files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

using files::TextEncoding;

// One decode case: the bytes, the encoding the decoder should report, and the lines it should
// return.
struct DecodeCase {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    QStringList lines;
};

// Encodes text as UTF-16 LE, by default after the FF FE mark the decoder recognises.
QByteArray utf16le(const QString& text, bool bom = true)
{
    return (bom ? QByteArray("\xFF\xFE", 2) : QByteArray())
        + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
}

TEST(TextFileTest, DecodesByMarkOrContentAndSplitsAnyLineEnd)
{
    const QString tokyo = QStringLiteral("東京");
    // Bytes with no mark that are valid UTF-8 are reported as Utf8, and others as Ansi. A single
    // final line end adds no line, while a second one adds an empty line. Empty input gives no
    // lines and is reported as Utf8.
    const DecodeCase cases[] = {
        {"utf16le",
         utf16le(QStringLiteral("a\r\n東京\r\n")),
         TextEncoding::Utf16LE,
         {QStringLiteral("a"), tokyo}},
        {"utf16be",
         QByteArray("\xFE\xFF", 2) + QStringEncoder(QStringEncoder::Utf16BE).encode(u"x\ny"_s),
         TextEncoding::Utf16BE,
         {QStringLiteral("x"), QStringLiteral("y")}},
        {"utf8 bom",
         QByteArray("\xEF\xBB\xBF") + tokyo.toUtf8() + "\rb",
         TextEncoding::Utf8,
         {tokyo, QStringLiteral("b")}},
        {"utf8 plain",
         tokyo.toUtf8() + "\n\nz",
         TextEncoding::Utf8,
         {tokyo, QString(), QStringLiteral("z")}},
        // Shift_JIS bytes of 東京 and the Windows-31J extension ① (87 40).
        {"cp932",
         QByteArray("\x93\x8C\x8B\x9E,\x87\x40\r\n"),
         TextEncoding::Ansi,
         {QStringLiteral("東京,①")}},
        {"mixed ends",
         QByteArray("1\r\n2\r3\n4\r\n\r\n"),
         TextEncoding::Utf8,
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QString()}},
        {"empty", QByteArray(), TextEncoding::Utf8, {}},
        // Characters of one to four bytes between and after runs of eight ASCII bytes and
        // more; a mark that does not begin the file stays.
        {"utf8 widths",
         u"abcdefghé¥東𠮷xyz12345678東"_s.toUtf8() + "\n\xEF\xBB\xBFmid\n1234567\xC3\xA9",
         TextEncoding::Utf8,
         {u"abcdefghé¥東𠮷xyz12345678東"_s, u"\uFEFFmid"_s, u"1234567é"_s}},
    };
    for (const DecodeCase& k : cases) {
        SCOPED_TRACE(k.name);
        // detected starts as Ansi, so a decoder that never set it would still fail every case
        // except cp932.
        TextEncoding detected = TextEncoding::Ansi;
        EXPECT_EQ(files::DecodeTextLines(k.bytes, &detected), k.lines);
        EXPECT_EQ(detected, k.encoding);
    }
}

/// Writes the bytes to a file in the folder; returns its path.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(TextFileTest, LargeFilesReadTheSameInPieces)
{
    // A large file is read in pieces of 256 KiB: line ends (CR LF too) and multi-byte
    // characters fall across their edges in many places.
    QStringList lines{QString(256 * 1024 - 1, u'x')};
    // The first line has 256 KiB minus one characters, so its CR is the last byte of the first
    // piece and its LF the first byte of the second.
    QByteArray utf8 = lines[0].toUtf8() + "\r\n";
    const char* const ends[] = {"\r\n", "\n", "\r"};
    // Line lengths of (k*7919) mod 1700 vary widely, every fifth character is the three-byte 東,
    // and the line ends cycle through CR LF, LF and CR. Piece edges therefore land inside
    // characters and between a CR and its LF.
    for (int k = 1; k < 1500; ++k) {
        QString line;
        for (int i = 0; i < (k * 7919) % 1700; ++i)
            line += (i + k) % 5 == 0 ? u'東' : QChar(u'a' + (i + k) % 26);
        lines << line;
        utf8 += line.toUtf8() + ends[k % 3];
    }
    lines << u"last"_s;
    utf8 += "last";
    QTemporaryDir dir;
    const auto read = files::ReadTextLines(writeBytes(dir, u"big.csv"_s, utf8));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), lines);

    // Pieces with LF ends only, one of them after a CR LF cut between two pieces, and a
    // last line without an end; and the same file with a final line end.
    QByteArray lf = QByteArray(256 * 1024 - 1, 'y') + "\r\n";
    QStringList lfLines{QString(256 * 1024 - 1, u'y')};
    for (int k = 0; k < 40000; ++k) {
        lf += QByteArray::number(k) + '\n';
        lfLines << QString::number(k);
    }
    lf += "end";
    lfLines << u"end"_s;
    const auto readLf = files::ReadTextLines(writeBytes(dir, u"lf.csv"_s, lf));
    ASSERT_TRUE(readLf.ok());
    EXPECT_EQ(readLf.value(), lfLines);
    // A final LF after end adds no empty line, so both files read as the same list.
    const auto readLfEnded = files::ReadTextLines(writeBytes(dir, u"lf2.csv"_s, lf + '\n'));
    ASSERT_TRUE(readLfEnded.ok());
    EXPECT_EQ(readLfEnded.value(), lfLines);

    // One byte that is not UTF-8 at the very end makes the whole file Windows-31J.
    const QByteArray ansi = QByteArray(600 * 1024, 'a') + "\r\n\x93\x8C\x8B\x9E\r\n";
    const auto readAnsi = files::ReadTextLines(writeBytes(dir, u"ansi.csv"_s, ansi));
    ASSERT_TRUE(readAnsi.ok());
    EXPECT_EQ(readAnsi.value(), (QStringList{QString(600 * 1024, u'a'), u"東京"_s}));
}

TEST(TextFileTest, EncodesUnicodeWithMarkAndAnsiWithout)
{
    const QStringList lines{QStringLiteral("東京"), QString()};
    // true writes UTF-16 LE after the mark and false writes Windows-31J with no mark; every line,
    // the empty last one too, ends with CR LF.
    EXPECT_EQ(files::EncodeTextLines(lines, true), utf16le(QStringLiteral("東京\r\n\r\n")));
    EXPECT_EQ(files::EncodeTextLines(lines, false), QByteArray("\x93\x8C\x8B\x9E\r\n\r\n"));
    bool lossless = true;
    // A character with no Windows-31J form is written as ? and lossless is cleared.
    EXPECT_EQ(files::EncodeAnsi(QStringLiteral("a😀"), &lossless), QByteArray("a?"));
    EXPECT_FALSE(lossless);
}

struct SplitCase {
    const char16_t* line;
    QStringList fields;
};

TEST(TextFileTest, SplitFieldsHonoursQuotesAndTrailingComma)
{
    // An empty line is one empty field, and a trailing comma adds an empty field. Text after a
    // closing quote starts a new field, so "ab"cd gives ab and cd. A quote that does not begin a
    // field is kept as an ordinary character, and an unclosed quote runs to the end.
    const SplitCase cases[] = {
        {u"", {QString()}},
        {u"a,b", {u"a"_s, u"b"_s}},
        {u"a,", {u"a"_s, QString()}},
        {u",", {QString(), QString()}},
        {u"\"x,y\",z", {u"x,y"_s, u"z"_s}},
        {u"\"say \"\"hi\"\"\"", {u"say \"hi\""_s}},
        {u"\"q\",", {u"q"_s, QString()}},
        {u"\"open", {u"open"_s}},
        {u"\"ab\"cd,e", {u"ab"_s, u"cd"_s, u"e"_s}},
        {u"a\"b\",c", {u"a\"b\""_s, u"c"_s}},
    };
    for (const SplitCase& k : cases) {
        SCOPED_TRACE(QString::fromUtf16(k.line).toStdString());
        EXPECT_EQ(files::SplitFields(QString::fromUtf16(k.line)), k.fields);
    }
}

TEST(TextFileTest, NumericFieldsTrimAndDefault)
{
    // FieldInt trims spaces and gives 0 for anything that is not a whole number. FieldBool is true
    // for any non-zero integer or for true in any letter case, and false for everything else, yes
    // included.
    EXPECT_EQ(files::FieldInt(u" 42 "), 42);
    EXPECT_EQ(files::FieldInt(u"-3"), -3);
    EXPECT_EQ(files::FieldInt(u"4.5"), 0);
    EXPECT_EQ(files::FieldInt(u"abc"), 0);
    EXPECT_EQ(files::FieldInt(u""), 0);
    EXPECT_TRUE(files::FieldBool(u"-1"));
    EXPECT_TRUE(files::FieldBool(u" 2 "));
    EXPECT_TRUE(files::FieldBool(u"tRuE"));
    EXPECT_FALSE(files::FieldBool(u"0"));
    EXPECT_FALSE(files::FieldBool(u"False"));
    EXPECT_FALSE(files::FieldBool(u"yes"));
}

TEST(TextFileTest, WorksheetQuotingRoundTripsThroughSplitFields)
{
    // Texts with commas, quotes, a line break and an empty string; each must come back as it was
    // after quoting, joining with commas, splitting and restoring.
    const QStringList texts{u"plain"_s, u"\ba,\"b\""_s, u"\"lead"_s,   u"two\r\nlines"_s,
                            u"ends,"_s, QString(),      u"say \"x\""_s};
    QStringList quoted;
    for (const QString& t : texts)
        quoted << files::QuoteWorksheetText(t);
    EXPECT_EQ(quoted[0], u"plain");
    EXPECT_EQ(quoted[1], u"\"\ba,\u0007b\u0007\"");
    EXPECT_EQ(quoted[6], u"say \"x\""); // a quote without a comma stays as it is
    QStringList back = files::SplitFields(quoted.join(u','));
    for (QString& f : back)
        files::RestoreWorksheetText(f);
    EXPECT_EQ(back, texts);
}

TEST(TextFileTest, WriteFileSafelyReplacesAndKeepsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("t.mvx"));
    // The first write creates the file and chmod gives it 0640, which the second write must keep.
    // The folder must end with only t.mvx in it, so no extra file is left behind.
    ASSERT_TRUE(files::WriteFileSafely(target, "old").ok());
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(files::WriteFileSafely(target, "new contents").ok());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new contents");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"t.mvx"_s});
}

TEST(TextFileTest, WriteFileSafelyIntoMissingFolderFailsWithReason)
{
    QTemporaryDir dir;
    // The folder none does not exist, so the write fails and its error carries a non-empty detail.
    const auto result = files::WriteFileSafely(dir.filePath(u"none/t.mvx"_s), "x");
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.error().detail.isEmpty());
}

} // namespace
