/*
 * Two column commands: the heading row setting, and the column format. The column format fills its
 * dialog from the leftmost selected column, writes the answers to every selected column, redraws
 * their cells and recalculates the sheet.
 */
#include "tools/Columns.h"
#include "core/Cells.h"

#include "calc/Recalc.h"
#include "state/App.h"
#include "sheet/Display.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "state/ColumnDialogState.h"

namespace tools {

namespace {

QString columnName(int c)
{
    return QChar(core::ColumnLetter(c)) + QStringLiteral("列");
}

using Align = ColumnFormatDialogState::Align;

/// align's values are 0 left, 1 right, 2 centre.
Align alignItem(int align)
{
    return align == 1 ? Align::Right : align == 2 ? Align::Centre : Align::Left;
}

int alignOfItem(Align item)
{
    return item == Align::Right ? 1 : item == Align::Centre ? 2 : 0;
}

} // namespace

std::optional<QString> ColumnFormatDialogState::yenClicked()
{
    // Ticking ¥ also turns on the comma, with a message only when the comma was off; unticking ¥
    // changes nothing.
    if (!chkYen || chkComma)
        return std::nullopt;
    chkComma = true;
    return QStringLiteral("\\を付ける時は必ず3桁毎に','が入ります.");
}

void RunColumnHeadings(App& app)
{
    HeadingDialogState& state = app.headingDialog;
    state.txtCname = app.sheet.HeadingRow;
    if (!app.dialogs().askHeadingDialog(state))
        return;
    app.sheet.HeadingRow = state.txtCname;
    sheet::RefreshColumnHeadings(app);
    app.sheet.Modified = true;
    sheet::ShowStatus(app, QStringLiteral("列名表示の設定 終了."));
}

void RunColumnFormat(App& app)
{
    core::Sheet& sheet = app.sheet;
    const int left = app.grid.selection.left;
    const int right = app.grid.selection.right;
    ColumnFormatDialogState& state = app.columnFormatDialog;
    state.caption = columnName(left);
    if (right != left)
        state.caption += QStringLiteral("～") + columnName(right);
    state.caption += QStringLiteral("の設定");
    const core::column_type& from = sheet.ColFormat[left];
    state.txtWidth = from.wid;
    // comma holds 0 for none, -1 for commas and -2 for ¥ with commas, so both negative values tick
    // the comma box: -2 ticks both chkComma and chkYen.
    state.chkComma = from.comma < 0;
    state.chkYen = from.comma == -2;
    state.txtPoint = std::max(from.shosu, 0);
    state.optAlign = alignItem(from.align);
    if (!app.dialogs().askColumnFormatDialog(state))
        return;
    for (int c = left; c <= right; ++c) {
        core::column_type& format = sheet.ColFormat[c];
        format.wid = state.txtWidth;
        sheet::SetColumnWidth(app, c);
        format.shosu = state.txtPoint;
        // ¥ wins over the comma box, which gives back the -2/-1/0 coding read above.
        format.comma = state.chkYen ? -2 : state.chkComma ? -1 : 0;
        format.align = alignOfItem(state.optAlign);
        // The format is rebuilt before the column's cells are redrawn, so that ShowCell uses it.
        sheet::BuildColumnFormat(app, c);
        for (int r = 1; r <= sheet.LastRow; ++r)
            sheet::ShowCell(app, c, r);
    }
    app.window().gridChanged(platform::GridChange::Layout);
    app.window().gridChanged(platform::GridChange::Cells);
    calc::RecalcAll(app);
    sheet.Modified = true;
    sheet::ShowCellName(app);
    sheet::ShowStatus(app, QStringLiteral("列の設定 終了."));
}

} // namespace tools
