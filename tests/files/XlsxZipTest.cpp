/*
 * Builds zip archives with ZipWriter and reads them back through ZipArchive and the xlsx reader.
 * It checks that a part comes out byte for byte whether it is unpacked whole, streamed, or handed
 * out in growing pieces. Two helpers edit and read the sheet entry's fields directly in the
 * archive bytes. The second test uses them to damage the checksum or size, then checks that no
 * path hands out the part, while the reader either fails with its message or reads what is there.
 */
#include "core/Cells.h"
#include "files/xlsx/XlsxReader.h"
#include "files/xlsx/XlsxZip.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Qt::StringLiterals;

// The reader puts core::NumberMark in front of a number cell's text, so expected numbers are
// written as N followed by the digits.
const QString N = QString(QChar(core::NumberMark));
using files::xlsx::ReadLimits;
using files::xlsx::ZipArchive;
using files::xlsx::ZipProblem;
using files::xlsx::ZipWriter;

TEST(XlsxZipTest, ALargePartDeflatedInTwoPiecesAtOnceReadsBackWholeBothWays)
{
    // Large enough to be deflated as a front (zlib, in a second thread) and a rest.
    QByteArray sheet;
    // A fixed seed gives the same sheet, and so the same archive, on every run.
    std::mt19937 rng(5);
    // 12 << 20 is 12 MiB; each pass appends one random cell, so the loop stops just past that
    // size.
    while (sheet.size() < (12 << 20))
        sheet += "<c r=\"A" + QByteArray::number(rng() % 32000) + "\"><v>"
            + QByteArray::number(rng()) + "</v></c>";
    ZipWriter writer;
    ASSERT_TRUE(writer.add("xl/worksheets/sheet1.xml", sheet));
    ASSERT_TRUE(writer.add("xl/workbook.xml", "<workbook/>"));
    const QByteArray zip = writer.finish();
    // A result under half the sheet's size shows the part was deflated rather than stored.
    ASSERT_LT(zip.size(), sheet.size() / 2);

    ReadLimits limits;
    ZipProblem problem;
    // On failure openBytes returns null and fills problem.detail, which the assertion prints.
    const std::unique_ptr<ZipArchive> archive = ZipArchive::openBytes(zip, limits, problem);
    ASSERT_TRUE(archive) << problem.detail.toStdString();
    const QString name = QStringLiteral("xl/worksheets/sheet1.xml");
    // In one go (libdeflate) and in pieces (libzip and zlib), each checked against the CRC.
    const std::optional<QByteArray> whole = archive->whole(name, limits.maxSheetBytes);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(*whole == sheet);
    QByteArray pieces;
    // Each piece is appended in order and the callback returns true every time, so the pieces must
    // add up to the whole sheet.
    ASSERT_TRUE(archive->stream(
        name, limits.maxSheetBytes,
        [&](QByteArrayView piece) {
            pieces += piece;
            return true;
        },
        problem))
        << problem.detail.toStdString();
    EXPECT_TRUE(pieces == sheet);
    // The small part is read with the smaller per-part limit rather than the sheet limit.
    EXPECT_EQ(archive->read(QStringLiteral("xl/workbook.xml"), limits.maxPartBytes, problem),
              QByteArray("<workbook/>"));
}

/// A workbook whose sheet (several pieces of what the reader unpacks at a time) holds one
/// cell per row, and the sheet's name in the archive.
QByteArray workbookZip(QByteArray* sheetOut = nullptr)
{
    QByteArray sheet = "<worksheet><sheetData>";
    // Rows are added until the sheet passes 3 << 20 bytes; row r holds cell A r with value r * 7,
    // so row 2 holds 14.
    for (int r = 1; sheet.size() < (3 << 20); ++r)
        sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
            + "\"><v>" + QByteArray::number(r * 7) + "</v></c></row>";
    sheet += "</sheetData></worksheet>";
    if (sheetOut)
        *sheetOut = sheet;
    ZipWriter writer;
    // These are EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void.
    EXPECT_TRUE(
        writer.add("xl/workbook.xml",
                   "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"));
    EXPECT_TRUE(writer.add("xl/_rels/workbook.xml.rels",
                           "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                           "Target=\"worksheets/sheet1.xml\"/></Relationships>"));
    EXPECT_TRUE(writer.add("xl/worksheets/sheet1.xml", sheet));
    return writer.finish();
}

/// Sets a 32-bit field of the sheet's entry, in its local header and in the directory.
void patchSheetEntry(QByteArray& zip, int localOffset, int centralOffset, std::uint32_t value)
{
    const QByteArray name = "xl/worksheets/sheet1.xml";
    // Writes value little-endian, as zip fields are stored: 0x12345678 becomes the bytes 78 56 34
    // 12.
    const auto put = [&zip, value](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    // A local header starts with PK 3 4 and has the name at byte 30; both it and the directory
    // entry are patched so they agree.
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4))
        if (zip.mid(at + 30, name.size()) == name)
            put(at + localOffset);
    // A central directory entry starts with PK 1 2 and has the name at byte 46.
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        if (zip.mid(at + 46, name.size()) == name)
            put(at + centralOffset);
}

// Reads a little-endian 32-bit field of the sheet's directory entry, or returns 0 when no entry
// has that name.
std::uint32_t sheetEntryField(const QByteArray& zip, int centralOffset)
{
    const QByteArray name = "xl/worksheets/sheet1.xml";
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        if (zip.mid(at + 46, name.size()) == name) {
            std::uint32_t value = 0;
            // Bytes are shifted in from the highest down, which undoes the order patchSheetEntry
            // writes them in.
            for (int i = 3; i >= 0; --i)
                value = (value << 8) | std::uint8_t(zip[at + centralOffset + i]);
            return value;
        }
    return 0;
}

TEST(XlsxZipTest, APartUnpackedInPiecesComesOutWholeOrNotAtAll)
{
    QByteArray sheet;
    const QByteArray zip = workbookZip(&sheet);
    const QString name = QStringLiteral("xl/worksheets/sheet1.xml");
    ReadLimits limits;
    {
        ZipProblem problem;
        const auto archive = ZipArchive::openBytes(zip, limits, problem);
        ASSERT_TRUE(archive);
        // waitFor(n) gives a view of at least n leading bytes once they are unpacked; finish gives
        // the whole part only if it checks out.
        const auto part = archive->wholeInPieces(name, limits.maxSheetBytes);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->size(), sheet.size());
        const QByteArrayView front = part->waitFor(1000);
        ASSERT_GE(front.size(), 1000);
        EXPECT_TRUE(front == QByteArrayView(sheet).first(front.size()));
        EXPECT_TRUE(part->waitFor(sheet.size()) == sheet);
        EXPECT_EQ(part->finish(), sheet);
        // The reader's way: its cells read as they come.
        const auto read = files::xlsx::ReadWorkbookBytes(zip, limits);
        ASSERT_TRUE(read.ok()) << read.error().detail.toStdString();
        // The first index is the column and the second the row, so row MaxRows holds MaxRows * 7.
        EXPECT_EQ(read.value().cells[1][1], N + u"7"_s);
        EXPECT_EQ(read.value().cells[1][core::MaxRows], N + QString::number(core::MaxRows * 7));
        // The sheet has more rows than core::MaxRows, and the cells beyond it are counted in
        // cellsBelow.
        EXPECT_GT(read.value().cellsBelow, 0);
    }
    // The checksum, or a size one byte off either way: the part never comes out, and the
    // reader says what reading it piece by piece finds.
    const std::uint32_t crc = sheetEntryField(zip, 16);
    const std::uint32_t size = sheetEntryField(zip, 24);
    // "(read)" stands for a read that succeeds; crc ^ 1 flips the lowest bit of the checksum.
    const struct {
        const char* what;
        int local, central;
        std::uint32_t value;
        QString message;
    } cases[] = {
        {"checksum", 14, 16, crc ^ 1, u"ファイルが壊れているか，途中で切れています．"_s},
        // libzip reads what there is without the size.
        {"size + 1", 22, 24, size + 1, u"(read)"_s},
        {"size - 1", 22, 24, size - 1, u"(read)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = zip;
        patchSheetEntry(damaged, c.local, c.central, c.value);
        ZipProblem problem;
        const auto archive = ZipArchive::openBytes(damaged, limits, problem);
        ASSERT_TRUE(archive);
        const auto part = archive->wholeInPieces(name, limits.maxSheetBytes);
        ASSERT_TRUE(part);
        // Waiting for every byte lets the unpacking run to the end before finish() is asked for
        // the result.
        part->waitFor(part->size());
        EXPECT_FALSE(part->finish());
        EXPECT_FALSE(archive->whole(name, limits.maxSheetBytes));
        const auto read = files::xlsx::ReadWorkbookBytes(damaged, limits);
        EXPECT_EQ(read.ok() ? u"(read)"_s : read.error().detail, c.message);
        if (read.ok()) {
            const files::xlsx::WorkbookImage& image = read.value();
            // A size one byte off does not lose rows: the sheet still reaches MaxRows and its
            // first cell.
            EXPECT_EQ(image.lastRow, core::MaxRows);
            EXPECT_EQ(image.cells[1][1], N + u"7"_s);
        }
    }
}

} // namespace
