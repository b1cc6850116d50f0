#include "files/xlsx/XlsxZip.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using files::xlsx::ReadLimits;
using files::xlsx::ZipArchive;
using files::xlsx::ZipProblem;
using files::xlsx::ZipWriter;

TEST(XlsxZipTest, ALargePartDeflatedInTwoPiecesAtOnceReadsBackWholeBothWays)
{
    // Large enough to be deflated as a front (zlib, in a second thread) and a rest.
    QByteArray sheet;
    std::mt19937 rng(5);
    while (sheet.size() < (12 << 20))
        sheet += "<c r=\"A" + QByteArray::number(rng() % 32000) + "\"><v>"
            + QByteArray::number(rng()) + "</v></c>";
    ZipWriter writer;
    ASSERT_TRUE(writer.add("xl/worksheets/sheet1.xml", sheet));
    ASSERT_TRUE(writer.add("xl/workbook.xml", "<workbook/>"));
    const QByteArray zip = writer.finish();
    ASSERT_LT(zip.size(), sheet.size() / 2);

    ReadLimits limits;
    ZipProblem problem;
    const std::unique_ptr<ZipArchive> archive = ZipArchive::openBytes(zip, limits, problem);
    ASSERT_TRUE(archive) << problem.detail.toStdString();
    const QString name = QStringLiteral("xl/worksheets/sheet1.xml");
    // In one go (libdeflate) and in pieces (libzip and zlib), each checked against the CRC.
    const std::optional<QByteArray> whole = archive->whole(name, limits.maxSheetBytes);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(*whole == sheet);
    QByteArray pieces;
    ASSERT_TRUE(archive->stream(
        name, limits.maxSheetBytes,
        [&](QByteArrayView piece) {
            pieces += piece;
            return true;
        },
        problem))
        << problem.detail.toStdString();
    EXPECT_TRUE(pieces == sheet);
    EXPECT_EQ(archive->read(QStringLiteral("xl/workbook.xml"), limits.maxPartBytes, problem),
              QByteArray("<workbook/>"));
}

} // namespace
