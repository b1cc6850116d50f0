/*
 * Keeps a one-cell undo: SaveUndo records a cell's text before it changes and updates the undo
 * caption, and UndoCommand enters that text again at the same cell as an ordinary entry.
 */
#include "edit/Undo.h"

#include "core/Cells.h"
#include "edit/Entry.h"
#include "platform/Window.h"
#include "state/App.h"

namespace edit {

void SaveUndo(App& app, int c, int r)
{
    core::undodata& undo = app.sheet.UndoData;
    undo.col = c;
    // A column of 0 or less records nothing to undo: row and text keep their old values, and the
    // caption loses its cell name.
    if (c <= 0) {
        app.window().setUndoCaption(QStringLiteral("元に戻す(&U)"));
        return;
    }
    undo.row = r;
    undo.str = app.sheet.CellText[c][r];
    // A leading character below code 32, such as a kind mark, is dropped so the text can be
    // entered again as if typed.
    if (!undo.str.isEmpty() && undo.str[0].unicode() < 32)
        undo.str.remove(0, 1);
    app.window().setUndoCaption(QStringLiteral("元に戻す(&U) ") + core::CellName(c, r));
}

void UndoCommand(App& app)
{
    const core::undodata& undo = app.sheet.UndoData;
    // A record outside the sheet cannot be entered again; treat it as nothing remembered.
    if (undo.col <= 0 || undo.col > core::MaxCols || undo.row < 1
        || undo.row > app.sheet.SheetRows) {
        app.window().beep();
        return;
    }
    const QString text = undo.str;
    MoveCurrentCell(app, undo.col, undo.row);
    CommitEntry(app, text);
}

} // namespace edit
