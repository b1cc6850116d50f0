#pragma once

// The parts of a workbook's styles that the sheet can show: number formats as column
// formats or date texts, the alignment of texts, borders as ruled lines.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace files::xlsx {

/// What a number format shows, as far as the column formats can say it.
struct NumberStyle {
    enum Kind : std::uint8_t {
        General,  // as many decimals as the value needs, no separators
        Fixed,    // decimals, thousands separators, the Yen sign
        Date,     // a calendar date
        Time,     // a time of day (elapsed hours with [h])
        DateTime, // both
        Other,    // percent, exponent, fractions, text: not expressible
    };
    Kind kind = General;
    int decimals = 0;
    bool thousands = false;
    bool yen = false;
    bool seconds = false; // times show seconds
    bool elapsed = false; // [h]: hours beyond 24
    bool operator==(const NumberStyle&) const = default;
};

/// The number format of a built-in id (Japanese locale) or a format code.
NumberStyle ClassifyNumberFormat(int id, QStringView code);

/// The date or time text of a serial number as a Japanese user writes it: 2026/12/11,
/// 13:45, 2026/12/11 13:45:30; nullopt for serials that name no date.
std::optional<QString> SerialDateText(double serial, const NumberStyle& style, bool date1904);

/// One cell format (an entry of cellXfs).
struct CellStyle {
    NumberStyle number;
    /// Horizontal alignment: -1 general (texts left, numbers right), else a column align
    /// (0 left, 1 right, 2 centre).
    int align = -1;
    /// LineCode of the left, right, top and bottom edge (planes 1..4).
    std::array<std::uint8_t, 4> lines{};
    bool quotePrefix = false;
};

struct Styles {
    std::vector<CellStyle> cells;
    /// Entry s, or the default format for an index that names none.
    const CellStyle& at(int s) const
    {
        static const CellStyle none;
        return s >= 0 && std::size_t(s) < cells.size() ? cells[std::size_t(s)] : none;
    }
};

/// The twelve theme colours in the order the styles index them (light 1, dark 1, light 2,
/// dark 2, accents 1..6, links), as 0xRRGGBB; the Office defaults where the theme has none.
std::array<std::uint32_t, 12> ParseThemeColors(const QByteArray& xml);

/// The styles part; nullopt with the XML problem in `problem` when it is broken.
std::optional<Styles> ParseStyles(const QByteArray& xml, const std::array<std::uint32_t, 12>& theme,
                                  QString& problem);

/// The nearest of the sixteen line colours to an 0xRRGGBB colour.
int NearestLineColor(std::uint32_t rgb);
/// The line style 1..7 nearest to a border style name ("thin", "mediumDashDot", ...); 0 for
/// none or an unknown name.
int LineStyleOfBorder(QStringView style);
/// The border style name that draws line style 1..7.
const char* BorderOfLineStyle(int style);

} // namespace files::xlsx
