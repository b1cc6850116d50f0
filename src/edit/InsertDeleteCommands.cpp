/*
 * Runs the insert, delete and delete-row commands. PrepareInsertDialog fills app.insertDialog from
 * the selection, the dialog is shown, and RunInsert or RunDelete shifts rows or columns at the
 * current cell by the dialog's count. Every path ends in finishShift, which redraws the grid,
 * rescans the extent, recalculates and marks the sheet modified. Only a row insert hands its
 * calc::RowsInserted to RecalcAfterInsert, so that just what moved is recalculated; every other
 * shift recalculates the whole sheet.
 */
#include "edit/InsertDelete.h"

#include "calc/Recalc.h"
#include "edit/Entry.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"
#include "state/InsertDialogState.h"

namespace edit {

namespace {

/// The tail shared by the insert, delete and delete-row commands; `inserted`: what a row
/// insert left for the recalculation.
void finishShift(App& app, const QString& done, calc::RowsInserted* inserted = nullptr)
{
    app.window().gridChanged(platform::GridChange::Cells);
    // Inserted rows move the extent with them.
    if (inserted)
        sheet::RescanExtentWithin(app);
    else
        sheet::RescanExtent(app);
    // RecalcAfterInsert takes the record by move, so *inserted must not be read after this line.
    if (inserted)
        calc::RecalcAfterInsert(app, std::move(*inserted));
    else
        calc::RecalcAll(app);
    sheet::RefreshColumnHeadings(app);
    app.sheet.Modified = true;
    sheet::ShowCellName(app);
    sheet::ShowStatus(app, done);
}

} // namespace

void PrepareInsertDialog(App& app, int tag)
{
    InsertDialogState& d = app.insertDialog;
    d.tag = tag;
    d.txtNum = 1;
    const InsertProposal p = ProposeFromSelection(app.grid.selection);
    d.txtNum = p.count;
    // A negative direction leaves the dialog's rows/columns choice as it was.
    if (p.direction >= 0)
        d.setDirection(p.direction);
    // Moving to the proposed column keeps the current row; when both a column and a row are
    // proposed, the second move keeps the column the first one set.
    if (p.col > 0)
        MoveCurrentCell(app, p.col, app.grid.row);
    if (p.row > 0)
        MoveCurrentCell(app, app.grid.col, p.row);
}

void InsertCommand(App& app)
{
    PrepareInsertDialog(app, InsertDialogState::TagInsert);
    if (app.dialogs().askInsertDialog(app.insertDialog))
        RunInsert(app);
}

void DeleteCommand(App& app)
{
    PrepareInsertDialog(app, InsertDialogState::TagDelete);
    if (app.dialogs().askInsertDialog(app.insertDialog))
        RunDelete(app);
}

void RunInsert(App& app)
{
    sheet::BusyGuard busy(app);
    const int n = app.insertDialog.txtNum;
    sheet::ShowStatus(app, QStringLiteral("挿入処理中..."));
    // Pending events run here so the status text is painted before the shift starts.
    app.window().processEvents();
    if (app.insertDialog.rowsChosen()) {
        // Only the row path keeps its insert record, which finishShift passes on to the
        // recalculation.
        calc::RowsInserted inserted = InsertRows(app, app.grid.row, n);
        finishShift(app, QStringLiteral("挿入処理終了."), &inserted);
        return;
    }
    InsertColumns(app, app.grid.col, n);
    finishShift(app, QStringLiteral("挿入処理終了."));
}

void RunDelete(App& app)
{
    sheet::BusyGuard busy(app);
    const int n = app.insertDialog.txtNum;
    sheet::ShowStatus(app, QStringLiteral("削除処理中..."));
    if (app.insertDialog.rowsChosen()) {
        DeleteRows(app, app.grid.row, n);
        // The sheet has fewer rows now, so the headers are redrawn; a column delete leaves the row
        // count as it was.
        sheet::RefreshHeaders(app);
    } else {
        DeleteColumns(app, app.grid.col, n);
    }
    finishShift(app, QStringLiteral("削除処理終了."));
}

void DeleteCurrentRow(App& app)
{
    // When only one row is left, nothing is deleted, which keeps the rule that DeleteRows always
    // leaves at least one row.
    if (app.sheet.SheetRows <= 1) {
        sheet::ShowStatus(app, QStringLiteral("これ以上行削除できません."));
        return;
    }
    sheet::BusyGuard busy(app);
    DeleteRows(app, app.grid.row, 1);
    sheet::RefreshHeaders(app);
    finishShift(app, QStringLiteral("一行削除処理終了."));
}

} // namespace edit
