#pragma once

// Header and footer lines: the workbook's codes (&L &C &R sections, &P, &D, &"font,style",
// &12, &B, ...) and the page layout's six boxes with their placeholders (&P &D &T &F &&).

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace files::xlsx {

/// One box of the page layout as a header or footer section gives it.
struct HeaderBox {
    QString text; // in the page layout's placeholders
    QString fontName;
    int fontSize = 0; // points; 0: not given
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<std::uint32_t> color; // 0xRRGGBB
    bool operator==(const HeaderBox&) const = default;
};

/// The left, centre and right section of a workbook header or footer. The sheet's name
/// (&A) becomes its text; the page count, path and pictures are dropped.
std::array<HeaderBox, 3> ParseHeaderFooter(QStringView codes, const QString& sheetName);

/// A workbook header or footer for three boxes. `cellText` gives the display text that a
/// cell placeholder (&CA1) stands for; the era date (&J) becomes the date. Fonts are left
/// out when the whole would exceed `limit` characters (255 is a header's most), and then
/// texts are cut.
QString HeaderFooterCodes(const std::array<HeaderBox, 3>& boxes,
                          const std::function<QString(int col, int row)>& cellText,
                          int limit = 255);

} // namespace files::xlsx
