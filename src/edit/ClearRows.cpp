/*
 * Clears the selected block and changes the sheet's row count. ClearRange first scans the
 * selection to find out whether it holds texts, ruled lines or both. It asks which to clear only
 * when it finds both, then clears, rescans the used extent and recalculates from the block.
 * SetRowCount takes a count from a dialog, clamps it and passes any real change to SetSheetRows.
 * SetSheetRows empties the rows past the new count, drops page breaks past it and trims the print
 * area. The long loops call processEvents once per row, and the changing work runs inside a
 * sheet::BusyGuard scope.
 */
#include "edit/ClearRows.h"

#include "calc/Recalc.h"
#include "core/Cells.h"
#include "edit/Undo.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "print/PrintArea.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

namespace edit {

void ClearRange(App& app)
{
    core::Sheet& sheet = app.sheet;
    const core::CellBlock s = app.grid.selection;
    const QString range = print::PrintAreaText(s);
    bool hasData = false;
    bool hasLines = false;
    // The scan stops as soon as both kinds have been seen: if the first cell has text and lines,
    // only that cell is read.
    for (int r = s.top; r <= s.bottom && !(hasData && hasLines); ++r) {
        for (int c = s.left; c <= s.right && !(hasData && hasLines); ++c) {
            hasData = hasData || !sheet.CellText[c][r].isEmpty();
            hasLines = hasLines || sheet.hasLines(c, r);
        }
        app.window().processEvents();
    }
    // Nothing to clear, so nothing is changed and no undo is saved; the range is still reported as
    // cleared.
    if (!hasData && !hasLines) {
        sheet::ShowStatus(app, range + QStringLiteral(" を消去しました."));
        return;
    }
    bool clearData = hasData;
    bool clearLines = hasLines;
    // The dialog is shown only when both kinds are present; cancelling it or unticking both boxes
    // leaves the sheet untouched.
    if (hasData && hasLines) {
        if (!app.dialogs().askClearDialog(app.clearDialog))
            return;
        clearData = app.clearDialog.chkData;
        clearLines = app.clearDialog.chkLine;
        if (!clearData && !clearLines)
            return;
    }
    {
        sheet::BusyGuard busy(app);
        sheet::ShowStatus(app, range + QStringLiteral(" を消去中..."));
        // An undo record is taken here only when one cell with data is selected; a larger block is
        // cleared without a new one.
        if (hasData && s.left == s.right && s.top == s.bottom)
            SaveUndo(app, s.left, s.top);
        for (int r = s.top; r <= s.bottom; ++r) {
            for (int c = s.left; c <= s.right; ++c) {
                if (clearData) {
                    sheet.GridText[c][r].clear();
                    sheet.CellText[c][r].clear();
                    sheet.CellValue[c][r] = 0;
                }
                // Only planes 1 to 4 are cleared here; plane 5 is left as it is.
                if (clearLines)
                    for (int plane = 1; plane <= 4; ++plane)
                        sheet.CellLines[plane][c][r] = 0;
            }
            app.window().processEvents();
        }
        // Clearing can shrink the used area, so LastCol and LastRow are worked out again.
        sheet::RescanExtent(app);
        sheet::RefreshColumnHeadings(app);
        if (clearData) {
            sheet.Modified = true;
            // Recalculation runs only when data was cleared, because ruled lines do not feed
            // values.
            calc::RecalcCells(app, s);
            sheet::ShowCellName(app);
        }
        app.window().gridChanged(platform::GridChange::Cells);
    }
    sheet::ShowStatus(app, range + QStringLiteral(" を消去しました."));
}

void SetRowCount(App& app)
{
    int n = app.sheet.SheetRows;
    if (!app.dialogs().askRowCount(n))
        return;
    // The count is clamped: 0 becomes 1, and anything above MaxRows becomes MaxRows. A count equal
    // to the current one does nothing.
    n = std::clamp(n, 1, core::MaxRows);
    if (n == app.sheet.SheetRows)
        return;
    SetSheetRows(app, n);
}

void SetSheetRows(App& app, int n)
{
    core::Sheet& sheet = app.sheet;
    sheet.SheetRows = n;
    const QString count = QString::number(n);
    sheet::ShowStatus(app, QStringLiteral("行数を") + count + QStringLiteral("に変更中..."));
    {
        sheet::BusyGuard busy(app);
        // When the undo record's row would fall past the new last row, SaveUndo(app, 0, 0) is
        // called in its place.
        if (n < sheet.UndoData.row)
            SaveUndo(app, 0, 0);
        // Only rows up to LastRow can hold anything. For example, with LastRow 500 and n 300, rows
        // 301 to 500 are emptied in columns 1 to LastCol.
        if (n < sheet.LastRow) {
            for (int r = n + 1; r <= sheet.LastRow; ++r) {
                for (int c = 1; c <= sheet.LastCol; ++c) {
                    sheet.GridText[c][r].clear();
                    sheet.CellText[c][r].clear();
                    sheet.CellValue[c][r] = 0;
                    for (int plane = 1; plane <= core::LinePlanes; ++plane)
                        sheet.CellLines[plane][c][r] = 0;
                }
                app.window().processEvents();
            }
            sheet.LastRow = n;
        }
        // The loop walks backwards so that removeAt does not skip the entry after a removed one;
        // an entry that is not a number reads as 0 and is kept.
        for (qsizetype i = sheet.PageBreaks.size() - 1; i >= 0; --i)
            if (sheet.PageBreaks[i].toInt() > n)
                sheet.PageBreaks.removeAt(i);
        sheet::ResizeSheet(app);
        core::CellBlock& area = sheet.PrintArea;
        // A left edge above 0 means a print area is set. Its bottom is cut to n; if that puts it
        // above the top, the area is switched off, otherwise it is redrawn.
        if (area.left > 0 && area.bottom > n) {
            area.bottom = n;
            if (area.bottom < area.top)
                print::ShowPrintArea(app, false);
            else
                print::ShowPrintArea(app, true);
        }
        sheet::ShowStatus(app,
                          QStringLiteral("行数を") + count + QStringLiteral("に変更しました."));
        sheet::RefreshHeaders(app);
        sheet::ShowCellName(app);
    }
}

} // namespace edit
