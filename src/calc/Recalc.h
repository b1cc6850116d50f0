#pragma once

#include "core/Cells.h"
#include "state/RecalcMemo.h"

#include <memory>
#include <vector>

struct App;

namespace calc {

/// Where a whole recalculation takes the values of number entries from.
enum class ConstantValues {
    FromTexts, ///< read from each entry's text
    Stored,    ///< already in CellValue: whoever stored the entries stored their values too
};

/// Recalculates the whole sheet: classifies every cell, evaluates formulas in passes,
/// writes results or error marks into the grid strings, warns about circular references.
/// Gives exactly the results of RecalcAllPlain, but evaluates a waiting formula again only
/// when a pending cell it looked at has been evaluated since.
void RecalcAll(App& app);
/// RecalcAll when every number entry was stored with its value in CellValue (a file
/// reader that valued each field as it stored it): the entries' texts are not read again.
void RecalcAllWithStoredValues(App& app);

/// RecalcAll after an edit that changed the texts of `changed` (and nothing else since the
/// last recalculation): re-runs only the formulas whose course through the passes the edit
/// can change, from what the last recalculation left (App::recalcMemo). Falls back to
/// RecalcAll when there is no such memo or it does not fit the sheet.
void RecalcCells(App& app, const std::vector<core::CellPos>& changed);
/// RecalcCells after an edit that changed the texts of a block of cells.
void RecalcCells(App& app, const core::CellBlock& changed);

/// Rows inserted into the sheet: `count` rows at row `at`; the sheet had `oldRows` rows and
/// has `rows` now.
struct RowShift {
    int at = 0;
    int count = 0;
    int oldRows = 0;
    int rows = 0;
};

/// What inserting rows leaves for the recalculation after it.
struct RowsInserted {
    RowShift shift;
    std::unique_ptr<RecalcMemo> memo; // from the last recalculation, before the insert
    /// Formulas that read other contents than before: every other formula reads what it
    /// read (moved with it, or not moved).
    std::vector<core::CellPos> reread;
    /// Whether `reread` leaves out the formulas above the inserted rows, for the memo's
    /// index of readers to find (possible when the sheet keeps its row count).
    bool aboveLeftOut = false;
};

/// RecalcAll after rows were inserted (cells at and below them moved down, the formulas
/// among them adjusted, the last rows pushed out where the sheet was full): moves the memo
/// with the rows and re-runs the formulas that read other contents and what that changes.
void RecalcAfterInsert(App& app, RowsInserted inserted);

/// The pass algorithm as it is defined: every waiting formula is evaluated again in every
/// pass. Quadratic for chains that refer downwards; the reference for RecalcAll.
void RecalcAllPlain(App& app);

} // namespace calc
