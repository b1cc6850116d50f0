#pragma once

#include "calc/Recalc.h"

#include <QString>
#include <QStringView>

struct App;

namespace edit {

/// The row number spelt by digits plus dr, clamped to 1..sheetRows, in decimal.
QString AdjustRowNumber(QStringView digits, int dr, int sheetRows);
/// A formula with its relative references shifted by dc columns and dr rows (clamped to
/// A..Z and 1..sheetRows); "$" parts and quoted strings stay. Texts that are not formulas
/// come back unchanged.
QString AdjustFormula(const QString& text, int dc, int dr, int sheetRows);
/// AdjustFormula of a text, written back into it (reusing its buffer where the result fits).
void AdjustFormulaInPlace(QString& text, int dc, int dr, int sheetRows);
/// AdjustFormulaInPlace of a formula that moved down with the inserted rows; true when it
/// reads cells that hold what the cells it read before held (it needs no new evaluation).
bool AdjustMovedFormula(QString& text, const calc::RowShift& shift);
/// For a formula above the inserted rows: true when it reads no cell that they moved.
bool ReadsTheSameAboveInsert(const QString& text, const calc::RowShift& shift);
/// AdjustFormula of CellText[c][r] against the sheet's row count.
QString AdjustFormula(const App& app, int c, int r, int dc, int dr);

} // namespace edit
