/*
 * Writes ruled lines and page-break marks into Sheet::CellLines, which is indexed
 * [plane][column][row]. RuledLinesCommand names the selection in the line dialog's caption, runs
 * the dialog and then applies its grid and range lines. TogglePageBreak adds or drops the current
 * row's entry in PageBreaks and sets plane 5 to match. Both commands set Modified and tell the
 * window that the cells changed.
 */
#include "print/RuledLines.h"

#include "core/Cells.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "print/Lines.h"
#include "state/App.h"

namespace print {

void RuledLinesCommand(App& app)
{
    const core::CellBlock s = app.grid.selection;
    LineDialogState& d = app.lineDialog;
    // Caption example: B2 selected alone gives "B2の罫線", and B2 to D5 gives "B2 ～ D5の罫線".
    d.caption = core::CellName(s.left, s.top);
    if (s.left != s.right || s.top != s.bottom)
        d.caption += QStringLiteral(" ～ ") + core::CellName(s.right, s.bottom);
    d.caption += QStringLiteral("の罫線");
    // When the dialog is cancelled, the sheet is left as it was and is not marked modified.
    if (!app.dialogs().askLineDialog(d))
        return;
    ApplyGridLines(app, d.chkGrid);
    ApplyRangeLines(app, s.left, s.right, s.top, s.bottom);
    app.sheet.Modified = true;
    app.window().gridChanged(platform::GridChange::Cells);
}

void ApplyRangeLines(App& app, int left, int right, int top, int bottom)
{
    const LineDialogState& d = app.lineDialog;
    auto& lines = app.sheet.CellLines;
    // Style and colour are packed into one byte: style 0 with colour 3 gives (0+1)*16+3 = 19.
    const auto code = std::uint8_t((d.style + 1) * 16 + d.color);
    // chkSide[0] draws only the block's outline: plane 1 on the left column, plane 2 on the right
    // column, plane 3 on the top row and plane 4 on the bottom row.
    if (d.chkSide[0]) {
        for (int r = top; r <= bottom; ++r)
            lines[1][left][r] = code;
        for (int r = top; r <= bottom; ++r)
            lines[2][right][r] = code;
        for (int c = left; c <= right; ++c)
            lines[3][c][top] = code;
        for (int c = left; c <= right; ++c)
            lines[4][c][bottom] = code;
    }
    // Each of sides 1 to 4 that is checked goes on every cell of the block, over any outline
    // already written.
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
            for (int side = 1; side <= 4; ++side)
                if (d.chkSide[side])
                    lines[side][c][r] = code;
}

void TogglePageBreak(App& app)
{
    core::Sheet& sheet = app.sheet;
    const int r = app.grid.row;
    qsizetype match = -1;
    // Breaks are kept as text, and only the first entry equal to the row counts.
    for (qsizetype i = 0; i < sheet.PageBreaks.size() && match < 0; ++i)
        if (sheet.PageBreaks[i].toInt() == r)
            match = i;
    // For an existing break, the entry is removed and the row's marks are cleared to 0; otherwise
    // the entry is added and every column of the row gets PageBreakMark.
    const std::uint8_t mark = match >= 0 ? 0 : core::PageBreakMark;
    if (match >= 0)
        sheet.PageBreaks.removeAt(match);
    else
        sheet.PageBreaks.append(QString::number(r));
    for (int c = 1; c <= core::MaxCols; ++c)
        sheet.CellLines[5][c][r] = mark;
    sheet.Modified = true;
    app.window().gridChanged(platform::GridChange::Cells);
}

} // namespace print
