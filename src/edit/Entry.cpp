/*
 * Takes typed text into the current cell and keeps the input mode and the window in step.
 * CommitEntry is StoreEntry followed by recalculation, a heading refresh, a redraw and the status
 * line. StoreEntry leaves typing mode, checks the cell, records undo and stores ClassifyEntry's
 * form with its numeric value. InputMode is 0 when idle, 1 when typing and 2 for the pick list,
 * and it changes only through SetTypingMode and SetPickListMode so the window follows.
 * MoveCurrentCell commits pending typing to the cell being left before it moves.
 */
#include "edit/Entry.h"

#include "calc/Recalc.h"
#include "core/Cells.h"
#include "edit/Undo.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "state/App.h"

#include <algorithm>

namespace edit {

void CommitEntry(App& app, const QString& text)
{
    const std::optional<QString> stored = StoreEntry(app, text);
    // A refused entry skips the recalculation and every display step.
    if (!stored)
        return;
    calc::RecalcCells(app, {core::CellPos{app.grid.col, app.grid.row}});
    // The heading row's texts feed the column headings, so these are rebuilt when that row
    // changes.
    if (app.grid.row == app.sheet.HeadingRow)
        sheet::RefreshColumnHeadings(app);
    app.window().gridChanged(platform::GridChange::Cells);
    sheet::ShowStatus(app, core::StripMark(*stored));
}

std::optional<QString> StoreEntry(App& app, const QString& text)
{
    core::Sheet& sheet = app.sheet;
    // The editor empties itself on leaving typing mode; the caller's text may be its copy.
    const QString typed = text;
    // Typing mode ends before the writability check, so a refused entry still leaves typing mode.
    SetTypingMode(app, false);
    const int c = app.grid.col;
    const int r = app.grid.row;
    if (!core::CanWriteCell(sheet, c, r))
        return std::nullopt;
    sheet.Modified = true;
    // Undo is saved before the overwrite so that the record keeps the old content.
    SaveUndo(app, c, r);
    QString s = ClassifyEntry(app, typed, true);
    sheet.CellText[c][r] = s;
    // The value is taken from the stored text, mark included.
    sheet.CellValue[c][r] = core::NumericValue(s);
    sheet::ShowCell(app, c, r);
    // An empty entry still widens the used area: the cell was touched.
    sheet.LastCol = std::max(sheet.LastCol, c);
    sheet.LastRow = std::max(sheet.LastRow, r);
    return s;
}

QString ClassifyEntry(App& app, const QString& text, bool warn)
{
    if (text.isEmpty())
        return text;
    // Texts starting with an apostrophe are stored exactly as typed, apostrophe and all.
    if (text[0] == u'\'')
        return text;
    if (text[0] == u'=') {
        const QString formula = NormalizeFormula(text);
        // The net count includes parentheses inside quoted strings, and only the total is checked,
        // so ")(" passes. The warning never blocks storing.
        int depth = 0;
        for (QChar ch : formula)
            depth += ch == u'(' ? 1 : ch == u')' ? -1 : 0;
        if (warn && depth != 0) {
            platform::Message warning;
            warning.icon = platform::Icon::Warning;
            warning.text = QStringLiteral("計算式エラー.左右の括弧が対応していません.");
            app.dialogs().message(warning);
        }
        return formula;
    }
    // Numbers and plain texts get different leading marks, which StripMark removes for display.
    if (core::IsNumericText(text))
        return QChar(core::NumberMark) + text;
    return QChar(core::TextMark) + text;
}

QString NormalizeFormula(const QString& text)
{
    // Uninitialized is enough because NormalizeFormulaInto writes exactly one character per input
    // character.
    QString out(text.size(), Qt::Uninitialized);
    NormalizeFormulaInto(text, out.data());
    return out;
}

void NormalizeFormulaInto(QStringView text, QChar* out)
{
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (!inString) {
            *out++ = (ch >= u'a' && ch <= u'z') ? QChar(ch.unicode() - 32) : ch;
            if (ch == u'"')
                inString = true;
        } else if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
            *out++ = u'"';
            *out++ = u'"';
            // A doubled quote inside a string is copied as a pair and does not end the string.
            ++i;
        } else {
            *out++ = ch;
            if (ch == u'"')
                inString = false;
        }
    }
}

void SetTypingMode(App& app, bool on)
{
    app.InputMode = on ? 1 : 0;
    app.window().setTypingMode(on);
}

void SetPickListMode(App& app, bool on)
{
    app.InputMode = on ? 2 : 0;
    app.window().setPickListMode(on);
}

bool BeginTyping(App& app)
{
    // Nothing is typed into a sheet that a long loop is changing.
    if (app.InputMode != 0 || sheet::IsBusy(app))
        return false;
    app.window().setEditorText(QString());
    SetTypingMode(app, true);
    return true;
}

namespace {

/// Scrolls the grid state just enough to show the current cell.
void keepInView(core::GridState& g)
{
    // For example, with topRow 10, 20 visible rows and row 35, topRow becomes 16.
    const int rows = std::max(1, g.visibleRows);
    const int cols = std::max(1, g.visibleCols);
    if (g.row < g.topRow)
        g.topRow = g.row;
    else if (g.row >= g.topRow + rows)
        g.topRow = g.row - rows + 1;
    if (g.col < g.leftCol)
        g.leftCol = g.col;
    else if (g.col >= g.leftCol + cols)
        g.leftCol = g.col - cols + 1;
}

} // namespace

void MoveCurrentCell(App& app, int c, int r)
{
    // The commit happens before g.col and g.row change, so the text goes to the cell being left.
    if (app.InputMode == 1)
        CommitEntry(app, app.window().editorText());
    else if (app.InputMode == 2)
        SetPickListMode(app, false);
    core::GridState& g = app.grid;
    g.col = std::clamp(c, 1, core::MaxCols);
    // The upper bound is kept at 1 or more so that clamp gets a valid range.
    g.row = std::clamp(r, 1, std::max(1, app.sheet.SheetRows));
    // The selection collapses to the cell; extendSelection copies it beforehand and writes it
    // back.
    g.selection = core::CellBlock{g.col, g.col, g.row, g.row};
    keepInView(g);
    sheet::ShowCellName(app);
    sheet::ShowStatus(app, core::StripMark(app.sheet.CellText[g.col][g.row]));
    app.window().gridChanged(platform::GridChange::CurrentCell);
}

} // namespace edit
