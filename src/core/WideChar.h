#pragma once

#include <QStringView>

namespace core {

/// Whether a character takes two cells of a fixed-pitch Japanese font (East Asian wide or
/// fullwidth). Surrogates count as wide: the supplementary characters a Japanese user types
/// are CJK ideographs.
bool IsWideChar(char32_t ch);
/// Cells of a fixed-pitch Japanese font that the text takes: wide characters (a surrogate
/// pair counts once) 2, others 1.
int WidthUnits(QStringView text);

} // namespace core
