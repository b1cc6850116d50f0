#pragma once

#include "core/Cells.h"

#include <vector>

struct App;

namespace calc {

/// Recalculates the whole sheet: classifies every cell, evaluates formulas in passes,
/// writes results or error marks into the grid strings, warns about circular references.
/// Gives exactly the results of RecalcAllPlain, but evaluates a waiting formula again only
/// when a pending cell it looked at has been evaluated since.
void RecalcAll(App& app);

/// RecalcAll after an edit that changed the texts of `changed` (and nothing else since the
/// last recalculation): re-runs only the formulas whose course through the passes the edit
/// can change, from what the last recalculation left (App::recalcMemo). Falls back to
/// RecalcAll when there is no such memo or it does not fit the sheet.
void RecalcCells(App& app, const std::vector<core::CellPos>& changed);
/// RecalcCells after an edit that changed the texts of a block of cells.
void RecalcCells(App& app, const core::CellBlock& changed);

/// The pass algorithm as it is defined: every waiting formula is evaluated again in every
/// pass. Quadratic for chains that refer downwards; the reference for RecalcAll.
void RecalcAllPlain(App& app);

} // namespace calc
