#pragma once

struct App;

namespace sheet {

/// Sets every cell array and the grid strings to SheetRows rows (the caller set SheetRows),
/// keeping the surviving rows; new rows are empty. The current cell, the selection, the
/// top row and the copy source come inside the rows that are left.
void ResizeSheet(App& app);
/// Empties cells, page-break marks and PageBreaks: all 26 x SheetRows when full, else
/// LastCol x LastRow.
void ClearCells(App& app, bool full);
/// Recomputes LastCol, then LastRow, from texts and ruled lines (page breaks do not count).
void RescanExtent(App& app);
/// RescanExtent when no cell beyond LastCol and LastRow is used: the extent can only
/// shrink.
void RescanExtentWithin(App& app);

} // namespace sheet
