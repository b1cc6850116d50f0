/*
 * Turns the shared sheet into an empty new one. NewSheet clears the cells, calls ResetSheetState
 * for the sheet-wide fields, hides the print area, sets the title and releases the held file.
 * ResetSheetState resets the file name, extent, flags, column formats, font, print headers and
 * undo history.
 */
#include "files/NewSheet.h"

#include "edit/Undo.h"
#include "files/Access.h"
#include "platform/Window.h"
#include "print/PrintArea.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

namespace files {

void NewSheet(App& app)
{
    sheet::ShowStatus(app, QStringLiteral("初期化中 .. "));
    sheet::BusyGuard busy(app);
    sheet::ClearCells(app, true);
    ResetSheetState(app);
    print::ShowPrintArea(app, false);
    app.pageLayout.txtTop = QStringLiteral("1");
    // Busy state ends before the completion text is shown.
    busy.end();
    sheet::ShowStatus(app, QStringLiteral("初期化完了."));
    app.window().setWindowTitle(QStringLiteral("Mavix - [新規]"));
    sheet::ShowCellName(app);
    app.sheet.ReadOnly = false;
    app.SaveUnicode = true;
    // The file is released last, after FileName was cleared.
    ReleaseFile(app);
}

void ResetSheetState(App& app)
{
    core::Sheet& sheet = app.sheet;
    sheet.FileName.clear();
    // The sheet gets one row fewer than the grid's rowCount.
    sheet.SheetRows = app.grid.rowCount - 1;
    sheet.SheetCols = core::MaxCols;
    sheet.LastCol = 0;
    sheet.LastRow = 0;
    sheet.Modified = false;
    sheet.HeadingRow = 0;
    app.window().resetStatusBarHeight();
    // Every column gets the same format: width 10, no decimals, "%10.0n"; yen, uleft and uright
    // are taken from column 1, so those settings outlive the reset.
    core::column_type first;
    first.wid = 10;
    first.shosu = 0;
    first.comma = -1;
    first.align = 0;
    first.fmt = QStringLiteral("%10.0n");
    first.yen = sheet.ColFormat[1].yen;
    first.uleft = sheet.ColFormat[1].uleft;
    first.uright = sheet.ColFormat[1].uright;
    for (int c = 1; c <= core::MaxCols; ++c)
        sheet.ColFormat[c] = first;
    sheet::ApplyFont(app);
    print::ResetHeaderBoxes(app);
    app.pageLayout.printAreaLabel.clear();
    app.graph.cbXclm = 0;
    // Undo starts from the empty sheet.
    edit::SaveUndo(app, 0, 0);
    sheet::RefreshHeaders(app);
}

} // namespace files
