#include "sheet/SheetOps.h"

#include "core/Cells.h"
#include "platform/Clipboard.h"
#include "platform/FileHold.h"
#include "platform/Window.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "state/App.h"

#include <algorithm>

namespace sheet {

using namespace core;

void ResizeSheet(App& app)
{
    Sheet& sheet = app.sheet;
    app.recalcMemo.reset();
    const std::size_t rows = std::size_t(sheet.SheetRows) + 1;
    // A run that makes no displays keeps only the column headings of the grid strings: no
    // row numbers either, as no grid shows them.
    const std::size_t shownRows = app.Displays == CellDisplays::None ? 1 : rows;
    for (int c = 0; c <= MaxCols; ++c) {
        sheet.GridText[c].resize(shownRows);
        if (c == 0)
            continue;
        sheet.CellText[c].resize(rows);
        sheet.CellValue[c].resize(rows, 0.0);
        sheet.CellKind[c].resize(rows, 0);
        // A run without displays seldom draws lines: there they take no pages until drawn.
        // A window's sheet has them made at once, as its commands go over them.
        for (int p = 1; p <= LinePlanes; ++p) {
            if (app.Displays == CellDisplays::None)
                sheet.CellLines[p][c].resize(rows);
            else
                sheet.CellLines[p][c].resize(rows, 0);
        }
    }
    app.grid.rowCount = sheet.SheetRows + 1;
    app.window().gridChanged(platform::GridChange::Layout);
    // As a grid does when its rows shrink: nothing the view points at stays below the end.
    GridState& g = app.grid;
    const int last = std::max(1, sheet.SheetRows);
    const GridState before = g;
    g.row = std::min(g.row, last);
    g.anchorRow = std::min(g.anchorRow, last);
    g.topRow = std::min(g.topRow, last);
    g.selection.top = std::min(g.selection.top, last);
    g.selection.bottom = std::min(g.selection.bottom, last);
    if (g.selection.top > g.row || g.selection.bottom < g.row || g.selection.left > g.col
        || g.selection.right < g.col)
        g.selection = CellBlock{g.col, g.col, g.row, g.row};
    if (g.row != before.row || g.selection != before.selection || g.topRow != before.topRow)
        app.window().gridChanged(platform::GridChange::CurrentCell);
    // Copied rows that are gone are forgotten, as the paste would forget them.
    CellBlock& source = sheet.CopySource;
    if (source.top > sheet.SheetRows || source.bottom > sheet.SheetRows) {
        source.top = 0;
        source.bottom = 0;
    }
}

void ClearCells(App& app, bool full)
{
    Sheet& sheet = app.sheet;
    app.recalcMemo.reset();
    const int cols = full ? MaxCols : sheet.LastCol;
    const int rows = full ? sheet.SheetRows : sheet.LastRow;
    for (int c = 1; c <= cols; ++c) {
        const int shownRows = std::min(rows, int(sheet.GridText[c].size()) - 1);
        for (int r = 1; r <= rows; ++r) {
            if (r <= shownRows)
                sheet.GridText[c][r].clear();
            sheet.CellText[c][r].clear();
            sheet.CellValue[c][r] = 0;
            for (int p = 1; p <= LinePlanes; ++p)
                sheet.CellLines[p][c][r] = 0;
        }
        if (rows > 500)
            ShowStatus(app,
                       QStringLiteral("初期化中 .. ") + QString::number(c) + QStringLiteral("/26"));
        app.window().processEvents();
    }
    for (const QString& entry : sheet.PageBreaks) {
        bool ok = false;
        int row = entry.toInt(&ok);
        if (!ok)
            row = 1;
        if (row < 1 || row > sheet.SheetRows)
            continue;
        for (int c = cols + 1; c <= MaxCols; ++c)
            sheet.CellLines[5][c][row] = 0;
    }
    sheet.PageBreaks.clear();
    // Rewriting the clipboard as plain text drops the private copy-source marker, so the
    // next paste is a text paste. A clipboard without the marker is left to its owner.
    platform::Clipboard& clipboard = app.clipboard();
    if (!clipboard.marker().isEmpty())
        clipboard.setText(clipboard.text());
    if (full) {
        app.grid.col = 1;
        app.grid.row = 1;
        app.grid.selection = CellBlock{1, 1, 1, 1};
        app.window().gridChanged(platform::GridChange::CurrentCell);
    }
    app.window().gridChanged(platform::GridChange::Cells);
}

namespace {

void rescanFrom(Sheet& sheet, int lastCol, int lastRow)
{
    const auto used = [&sheet](int c, int r) {
        return !sheet.CellText[c][r].isEmpty() || sheet.hasLines(c, r);
    };
    sheet.LastCol = 0;
    for (int c = lastCol; c >= 1 && sheet.LastCol == 0; --c)
        for (int r = 1; r <= sheet.SheetRows; ++r)
            if (used(c, r)) {
                sheet.LastCol = c;
                break;
            }
    sheet.LastRow = 0;
    for (int r = lastRow; r >= 1 && sheet.LastRow == 0; --r)
        for (int c = 1; c <= sheet.LastCol; ++c)
            if (used(c, r)) {
                sheet.LastRow = r;
                break;
            }
}

} // namespace

void RescanExtent(App& app)
{
    rescanFrom(app.sheet, MaxCols, app.sheet.SheetRows);
}

void RescanExtentWithin(App& app)
{
    Sheet& sheet = app.sheet;
    rescanFrom(sheet, std::clamp(sheet.LastCol, 0, MaxCols),
               std::clamp(sheet.LastRow, 0, sheet.SheetRows));
}

} // namespace sheet
