#pragma once

// Translation between the workbook's formula syntax (as stored in a .xlsx sheet, without the
// leading "=") and the program's formula language. A formula is translated only where both
// compute the same value; anything else is refused (nullopt) and travels as its result.

#include <QString>
#include <functional>
#include <optional>

namespace files::xlsx {

/// Whether cell (column 1.., row 1..) holds a value that is not a number: a text, a truth
/// value or an error. A formula's bare reference to such a cell computes differently on the
/// two sides (0 here, an error there), so it is refused or guarded.
using TextCellTest = std::function<bool(int col, int row)>;

struct FromExcelOptions {
    /// The offset of a shared formula's cell from the cell that holds its text; relative
    /// references move by it.
    int colShift = 0;
    int rowShift = 0;
    TextCellTest isText;
};

struct TranslatedFormula {
    QString text;   // "=..." in the program's language, upper case
    int maxRow = 0; // the highest row a reference names (0 for whole columns only)
};

/// The program's formula for a workbook formula, or nullopt when it cannot be expressed
/// with the same results (other functions or operators, texts, names, other sheets,
/// references beyond Z or row 32000, a bare reference to a text cell, ...).
std::optional<TranslatedFormula> FormulaFromExcel(QStringView excel,
                                                  const FromExcelOptions& options = {});

struct ToExcelOptions {
    int sheetRows = 32000;
    /// Where the cell goes in the workbook, relative to where it is: relative references
    /// move by it (a block saved at A1); one that leaves the sheet refuses the formula.
    int colShift = 0;
    int rowShift = 0;
    /// Bare references to these cells are written as N(ref), which reads a text as 0 as
    /// this program does.
    TextCellTest isText;
};

/// The workbook formula (without "=") for a cell formula of the program ("=..."), or nullopt
/// when it cannot be written with the same results. INT becomes TRUNC, MOD its rounding
/// form, a criterion's * ? ~ are escaped.
std::optional<QString> FormulaToExcel(QStringView formula, const ToExcelOptions& options = {});

/// A workbook's letters for column `col` (1 = A, 27 = AA).
QString ColumnLetters(int col);

} // namespace files::xlsx
