/*
 * Carries out the replace dialog's buttons on a cursor kept in app.replaceDialog.
 * OpenReplaceDialog sets the range and places the cursor just left of its first cell.
 * stepToNextHit moves the cursor in row order to the next cell containing the before-text.
 * ReplaceAndNext changes the first occurrence in the cursor cell and moves on, and ReplaceAll does
 * the same to the end of the range with a single recalculation. Unless letter case must match,
 * both the before-text and each cell go through SearchUpper before they are compared.
 */
#include "tools/Replace.h"

#include "calc/Recalc.h"
#include "core/Cells.h"
#include "edit/Entry.h"
#include "platform/Dialogs.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "state/App.h"
#include "state/SearchDialogState.h"
#include "tools/Search.h"

namespace tools {

namespace {

/// The before-text as compared: upper-cased unless letter case must match.
QString comparedBefore(const ReplaceDialogState& d)
{
    return d.chkCase ? d.cbBefore : SearchUpper(d.cbBefore);
}

void updateHistories(App& app)
{
    ReplaceDialogState& d = app.replaceDialog;
    // With no before-text neither history changes; otherwise the after-text enters its history
    // even when it is empty.
    if (d.cbBefore.isEmpty())
        return;
    AddToHistory(d.beforeItems, d.cbBefore);
    // The before-list is written back as the search history, which the search dialog also uses.
    app.sheet.SearchHistory = d.beforeItems;
    AddToHistory(d.afterItems, d.cbAfter);
}

/// Replaces the first occurrence in the cursor cell; warn: ClassifyEntry's warning, and the
/// recalculation at once. Returns whether the cell changed.
bool replaceInCursorCell(App& app, const QString& before, bool warn)
{
    ReplaceDialogState& d = app.replaceDialog;
    core::Sheet& sheet = app.sheet;
    const int c = d.col;
    const int r = d.row;
    if (!core::CanWriteCell(sheet, c, r))
        return false;
    const QString& stored = sheet.CellText[c][r];
    const QChar mark = stored.isEmpty() ? QChar() : stored.front();
    // The leading kind mark is left out of the search, so it can neither match nor be replaced.
    const QStringView s = core::WithoutLeadingMark(stored);
    // A position found in the upper-cased copy also holds for s, because SearchUpper never changes
    // a character's length.
    const qsizetype p = before.isEmpty() ? -1
        : d.chkCase                      ? s.indexOf(before)
                                         : QStringView(SearchUpper(s)).indexOf(before);
    if (p < 0)
        return false;
    QString text;
    text.reserve(s.size() + d.cbAfter.size() + 1);
    // Only the first occurrence changes: with s abcabc, before BC with case ignored and after x,
    // the result is axabc. Only a quote mark is put back; ClassifyEntry decides any other kind
    // again.
    text += s.left(p);
    text += d.cbAfter;
    text += s.mid(p + before.size());
    // A forced text stays forced; other marks are decided anew.
    if (mark == u'\'')
        text.prepend(u'\'');
    sheet.Modified = true;
    const QString entry = edit::ClassifyEntry(app, text, warn);
    sheet.CellText[c][r] = entry;
    sheet.CellValue[c][r] = core::NumericValue(entry);
    sheet::ShowCell(app, c, r);
    // ReplaceAll passes false and recalculates all its changed cells together at the end.
    if (warn) {
        calc::RecalcCells(app, {core::CellPos{c, r}});
        sheet::ShowStatus(app, core::StripMark(entry));
        sheet::RefreshColumnHeadings(app);
    }
    return true;
}

/// The replace cursor steps to the next cell holding the before-text, or past the range.
/// True on a hit.
bool stepToNextHit(App& app)
{
    ReplaceDialogState& d = app.replaceDialog;
    const QString before = comparedBefore(d);
    for (;;) {
        // The cursor moves before any test, so the cell it stands on is never found again. Past
        // range.right it wraps: in a range of columns B..D, D5 goes to B6.
        if (++d.col > d.range.right) {
            d.col = d.range.left;
            ++d.row;
        }
        if (d.pastEnd())
            return false;
        // An empty before-text matches nothing, so the cursor runs past the range and the function
        // returns false.
        if (before.isEmpty())
            continue;
        const QStringView s = core::WithoutLeadingMark(app.sheet.CellText[d.col][d.row]);
        if (d.chkCase ? s.contains(before) : QStringView(SearchUpper(s)).contains(before))
            return true;
    }
}

} // namespace

void ReplaceCommand(App& app)
{
    if (app.sheet.LastCol == 0) {
        platform::Message warning;
        warning.icon = platform::Icon::Warning;
        warning.text = QStringLiteral("何もデータが無いので置換できません.");
        app.dialogs().message(warning);
        return;
    }
    OpenReplaceDialog(app);
    app.dialogs().showReplaceDialog(app.replaceDialog);
    sheet::ShowStatus(app, QStringLiteral("置換終了."));
    sheet::ShowCellName(app);
}

void OpenReplaceDialog(App& app)
{
    ReplaceDialogState& d = app.replaceDialog;
    core::Sheet& sheet = app.sheet;
    const core::CellBlock& s = app.grid.selection;
    // A single selected cell means the whole used area, starting at A1.
    if (s.left == s.right && s.top == s.bottom) {
        d.range = core::CellBlock{1, sheet.LastCol, 1, sheet.LastRow};
        d.lblArea =
            QStringLiteral("全範囲 (A1 ～ ") + core::CellName(sheet.LastCol, sheet.LastRow) + u')';
    } else {
        d.range = s;
        d.lblArea = core::CellName(s.left, s.top) + QStringLiteral(" ～ ")
            + core::CellName(s.right, s.bottom);
    }
    // Starting one column left of the range makes the first step land on the range's first cell,
    // and ReplaceAndNext does nothing until a hit has been found.
    d.col = d.range.left - 1;
    d.row = d.range.top;
    d.lblCell.clear();
    d.btnRep1Enabled = false;
    const QString current =
        core::WithoutLeadingMark(sheet.CellText[app.grid.col][app.grid.row]).toString();
    d.beforeItems = sheet.SearchHistory;
    // The settings' replacement history is taken over once and then cleared; later openings keep
    // afterItems as it is.
    if (!sheet.ReplaceHistory.isEmpty()) {
        d.afterItems = sheet.ReplaceHistory;
        sheet.ReplaceHistory.clear();
    }
    d.opened = true;
    d.cbBefore = current;
    d.cbAfter = current;
}

void FindNextReplace(App& app)
{
    ReplaceDialogState& d = app.replaceDialog;
    if (!stepToNextHit(app))
        return;
    edit::MoveCurrentCell(app, d.col, d.row);
    d.lblCell = core::CellName(d.col, d.row);
}

bool ReplaceSkip(App& app)
{
    ReplaceDialogState& d = app.replaceDialog;
    updateHistories(app);
    FindNextReplace(app);
    d.btnRep1Enabled = true;
    return d.pastEnd();
}

bool ReplaceAndNext(App& app)
{
    ReplaceDialogState& d = app.replaceDialog;
    if (d.col < d.range.left)
        return false;
    replaceInCursorCell(app, comparedBefore(d), true);
    FindNextReplace(app);
    return d.pastEnd();
}

void ReplaceAll(App& app)
{
    ReplaceDialogState& d = app.replaceDialog;
    sheet::BusyGuard busy(app);
    updateHistories(app);
    // A fresh cursor is moved onto the first cell so that this cell is tried too;
    // replaceInCursorCell itself checks whether the text is there.
    if (d.col < d.range.left)
        ++d.col;
    const QString before = comparedBefore(d);
    // The cursor and the message panel show only the last cell: what each step would have
    // shown is overwritten by the next at once.
    core::CellPos last{0, 0};
    QString lastEntry;
    std::vector<core::CellPos> changed;
    while (!d.pastEnd()) {
        if (replaceInCursorCell(app, before, false)) {
            last = core::CellPos{d.col, d.row};
            changed.push_back(last);
            lastEntry = app.sheet.CellText[d.col][d.row];
        }
        stepToNextHit(app);
    }
    // Columns count from 1, so col 0 means nothing was replaced.
    if (last.col > 0) {
        edit::MoveCurrentCell(app, last.col, last.row);
        d.lblCell = core::CellName(last.col, last.row);
        sheet::ShowStatus(app, core::StripMark(lastEntry));
    }
    if (app.sheet.Modified) {
        calc::RecalcCells(app, changed);
        sheet::RefreshColumnHeadings(app);
    }
}

// Replaces without showing the dialog, but through its state, so the dialog later shows these
// texts and this case choice.
void ReplaceInRange(App& app, const core::CellBlock& range, const QString& before,
                    const QString& after, bool matchCase)
{
    ReplaceDialogState& d = app.replaceDialog;
    d.range = range;
    d.col = range.left - 1;
    d.row = range.top;
    d.cbBefore = before;
    d.cbAfter = after;
    d.chkCase = matchCase;
    ReplaceAll(app);
}

} // namespace tools
