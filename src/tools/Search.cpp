/*
 * Finds cells by text or by number and acts on the hits. SearchOptionsOf turns the search dialog
 * into options, CellMatcher tests one cell against them, and nextHit scans a range forwards or
 * backwards from a start cell. PromptedSearch asks after each hit whether to go on, SearchAgain
 * jumps from the cursor to the next hit, FindAll collects every hit, and ExtractRows moves the
 * rows holding a hit up and deletes the rest. app.ExtractBusy and app.ExtractStop are shared with
 * RunSearch; when RunSearch is called during an extraction, it only asks the extraction to stop.
 */
#include "tools/Search.h"

#include "calc/Recalc.h"
#include "state/App.h"
#include "sheet/Busy.h"
#include "core/Cells.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "edit/AdjustFormula.h"
#include "edit/Entry.h"
#include "edit/InsertDelete.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "state/SearchDialogState.h"

#include <QLocale>
#include <optional>

namespace tools {

namespace {

using Cond = SearchDialogState::Cond;

// Maps the sign of a comparison onto the chosen condition; Contains falls to false, so a number
// search with Contains never hits.
template <typename T> bool compares(int cond, const T& order)
{
    switch (cond) {
    case Cond::Equal: return order == 0;
    case Cond::Greater: return order > 0;
    case Cond::GreaterEqual: return order >= 0;
    case Cond::Less: return order < 0;
    case Cond::LessEqual: return order <= 0;
    default: return false;
    }
}

int numberOrder(double v, double x)
{
    return v < x ? -1 : v > x ? 1 : 0;
}

void warn(App& app, const QString& text)
{
    platform::Message message;
    message.icon = platform::Icon::Warning;
    message.text = text;
    app.dialogs().message(message);
}

/// The first hit from (sc, sr) on, in the order of a search: forwards row by row to the
/// bottom right, backwards to the top left. The range is read in blocks of rows, column by
/// column inside a block, where a column's texts lie close together in memory.
std::optional<core::CellPos> nextHit(const CellMatcher& matcher, const core::CellBlock& range,
                                     int sc, int sr, bool forward)
{
    constexpr int BlockRows = 64;
    const int step = forward ? 1 : -1;
    // A start outside the range begins at its edge.
    if (forward && sr < range.top) {
        sr = range.top;
        sc = range.left;
    } else if (!forward && sr > range.bottom) {
        sr = range.bottom;
        sc = range.right;
    }
    // Only the column is clamped to the range. The start row is scanned on its own because it
    // begins at the start column rather than at the row's first cell; a start row outside the
    // range is skipped.
    sc = forward ? std::max(sc, range.left) : std::min(sc, range.right);
    // The start row alone, from the start column.
    if (sr >= range.top && sr <= range.bottom)
        for (int c = sc; forward ? c <= range.right : c >= range.left; c += step)
            if (matcher.CellMatches(c, sr))
                return core::CellPos{c, sr};
    // The following rows go in blocks of 64 rows, each cut at the range's edge: going forward from
    // row 5, the blocks are rows 6..69, then 70..133.
    for (int first = sr + step; forward ? first <= range.bottom : first >= range.top;
         first += step * BlockRows) {
        const int last = forward ? std::min(first + BlockRows - 1, range.bottom)
                                 : std::max(first - BlockRows + 1, range.top);
        // The best hit so far lies in row `limit`: later columns need only rows before it.
        std::optional<core::CellPos> best;
        // limit is one past the block's last row and shrinks to the row of each hit. Example: in a
        // block of rows 10..73 where A40 and B12 hold hits, column B is scanned only up to row 39,
        // and B12 is returned as the earlier cell in row order.
        int limit = last + step;
        for (int c = forward ? range.left : range.right;
             forward ? c <= range.right : c >= range.left; c += step)
            for (int r = first; r != limit; r += step)
                if (matcher.CellMatches(c, r)) {
                    best = core::CellPos{c, r};
                    limit = r;
                    break;
                }
        if (best)
            return best;
    }
    return std::nullopt;
}

void clearRow(App& app, int r)
{
    core::Sheet& sheet = app.sheet;
    for (int c = 1; c <= core::MaxCols; ++c) {
        sheet.CellText[c][r].clear();
        sheet.CellValue[c][r] = 0;
        sheet.GridText[c][r].clear();
        for (int p = 1; p <= core::LinePlanes; ++p)
            sheet.CellLines[p][c][r] = 0;
    }
}

/// The cell after (or before) the current one, wrapping to the next (previous) row.
core::CellPos stepFromCursor(const App& app, const core::CellBlock& range, bool forward)
{
    // The result may lie in a row outside the range. Going forward, nextHit then begins at the
    // range's edge; going back from above the top, it finds nothing. Going forward from
    // range.right in row 7 gives range.left in row 8.
    core::CellPos p{app.grid.col + (forward ? 1 : -1), app.grid.row};
    if (forward && p.col > range.right) {
        p.col = range.left;
        ++p.row;
    } else if (!forward && p.col < range.left) {
        p.col = range.right;
        --p.row;
    }
    return p;
}

} // namespace

// Upper-cases code point by code point, but keeps any character whose upper case would need a
// different number of UTF-16 units. The result therefore has the same length and positions as the
// input.
QString SearchUpper(QStringView text)
{
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar ch = out[i];
        if (ch.isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(ch, out[i + 1]));
            if (QChar::requiresSurrogates(upper)) {
                out[i] = QChar(QChar::highSurrogate(upper));
                out[i + 1] = QChar(QChar::lowSurrogate(upper));
            }
            ++i;
        } else if (!ch.isSurrogate()) {
            const char32_t upper = QChar::toUpper(ch.unicode());
            if (!QChar::requiresSurrogates(upper))
                out[i] = QChar(char16_t(upper));
        }
    }
    return out;
}

SearchOptions SearchOptionsOf(const SearchDialogState& state)
{
    SearchOptions options;
    options.caseMode = state.optCase;
    // The text is upper-cased once here rather than for each cell; number is parsed even in text
    // mode but is used only in number mode.
    options.text =
        state.optCase == LetterCase::Ignored ? SearchUpper(state.cbStr) : state.cbStr;
    options.number = core::ParseNumber(state.cbStr);
    options.cond = state.optCond;
    options.way = state.optWay;
    return options;
}

CellMatcher::CellMatcher(const core::Sheet& sheet, const SearchOptions& options)
    : m_sheet(sheet)
    , m_options(options)
    , m_collator(QLocale(QLocale::Japanese, QLocale::Japan))
{
    // Case-sensitive, because letter case is already settled by running SearchUpper on both sides.
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

bool CellMatcher::CellMatches(int c, int r) const
{
    if (m_options.way == CompareWay::Number)
        return compares(m_options.cond, numberOrder(m_sheet.CellValue[c][r], m_options.number));
    const QStringView stored = core::WithoutLeadingMark(m_sheet.CellText[c][r]);
    QString upper;
    // upper owns the upper-cased copy, so the view stays valid until the end of the call.
    const QStringView text = m_options.caseMode == LetterCase::Ignored ? QStringView(upper = SearchUpper(stored))
                                                     : stored;
    // An empty cell or an empty search text never counts as containing. The other conditions order
    // the texts with the collator made for Japanese.
    if (m_options.cond == Cond::Contains)
        return !text.isEmpty() && !m_options.text.isEmpty() && text.contains(m_options.text);
    return compares(m_options.cond, m_collator.compare(text, m_options.text));
}

core::CellBlock SearchRange(const App& app)
{
    const core::CellBlock& s = app.grid.selection;
    if (s.left != s.right || s.top != s.bottom)
        return s;
    return core::CellBlock{1, app.sheet.LastCol, 1, app.sheet.LastRow};
}

std::vector<core::CellPos> FindAll(const core::Sheet& sheet, const SearchOptions& options,
                                   const core::CellBlock& range)
{
    const CellMatcher matcher(sheet, options);
    std::vector<core::CellPos> hits;
    int sc = range.left;
    int sr = range.top;
    while (const std::optional<core::CellPos> hit = nextHit(matcher, range, sc, sr, true)) {
        hits.push_back(*hit);
        // The search goes on from the cell after the hit, wrapping to the first column of the next
        // row.
        sc = hit->col + 1;
        sr = hit->row;
        if (sc > range.right) {
            sc = range.left;
            ++sr;
        }
    }
    return hits;
}

void RunSearch(App& app)
{
    core::Sheet& sheet = app.sheet;
    if (sheet.LastCol == 0) {
        warn(app, QStringLiteral("何もデータが無いので検索できません."));
        return;
    }
    // A second search command during an extraction only asks it to stop; ExtractRows sees the flag
    // after its next row.
    if (app.ExtractBusy) {
        app.ExtractStop = true;
        return;
    }
    SearchDialogState& state = app.searchDialog;
    const core::CellBlock& s = app.grid.selection;
    state.areaShown = s.left == s.right && s.top == s.bottom;
    if (state.areaShown) {
        state.lblArea = QStringLiteral("全範囲 (A1 ～ ") + core::CellName(sheet.LastCol, sheet.LastRow)
                        + u')';
    } else {
        state.lblArea = core::CellName(s.left, s.top) + QStringLiteral(" ～ ")
                        + core::CellName(s.right, s.bottom);
    }
    const core::CellBlock range = SearchRange(app);
    if (!app.dialogs().askSearchDialog(state, sheet.SearchHistory))
        return;
    sheet::BusyGuard busy(app);
    sheet::ShowStatus(app, QStringLiteral("検索中..."));
    app.window().processEvents();
    if (!state.extracting()) {
        PromptedSearch(app, range);
    } else {
        core::CellPos start{range.left, range.top};
        // An extraction starts after the current cell when searching down, and at the range's
        // first cell otherwise.
        if (state.searchesDown())
            start = stepFromCursor(app, range, true);
        ExtractRows(app, range, SearchOptionsOf(state), start.col, start.row);
    }
    sheet::ShowCellName(app);
}

void PromptedSearch(App& app, const core::CellBlock& range)
{
    const SearchDialogState& state = app.searchDialog;
    const CellMatcher matcher(app.sheet, SearchOptionsOf(state));
    const bool forward = !state.searchesUp();
    // prefix is dropped only for a downward search that has not yet shown a hit; once a hit has
    // been shown, a forward search gets it back.
    QString prefix = forward ? QStringLiteral("これ以降には") : QStringLiteral("これ以前には");
    core::CellPos start{range.left, range.top};
    if (!forward) {
        start = stepFromCursor(app, range, false);
    } else if (state.searchesDown()) {
        prefix.clear();
        start = stepFromCursor(app, range, true);
    }
    bool stopped = false;
    int sc = start.col;
    int sr = start.row;
    while (const std::optional<core::CellPos> hit = nextHit(matcher, range, sc, sr, forward)) {
        edit::MoveCurrentCell(app, hit->col, hit->row);
        platform::Message question;
        question.icon = platform::Icon::Question;
        question.buttons = platform::Buttons::YesNo;
        question.text = core::CellName(hit->col, hit->row)
                        + QStringLiteral(" に検索対象データを発見しました.次を検索しますか?");
        // Any answer but Yes ends the search with an empty status.
        if (app.dialogs().message(question) != platform::Answer::Yes) {
            stopped = true;
            break;
        }
        if (forward)
            prefix = QStringLiteral("これ以降には");
        sc = hit->col + (forward ? 1 : -1);
        sr = hit->row;
        if (forward && sc > range.right) {
            sc = range.left;
            ++sr;
        } else if (!forward && sc < range.left) {
            sc = range.right;
            --sr;
        }
    }
    sheet::ShowStatus(app, stopped ? QString() : prefix + QStringLiteral("検索対象データはありません."));
}

// Compacts the rows in place: dest is the first row without a hit, and each later row with a hit
// is moved there. Example: rows 1..5 with hits in 1, 3 and 5. Row 1 stays, dest becomes 2, row 3
// moves to 2 and row 5 to 3, and then rows 4..5 are deleted.
int ExtractRows(App& app, const core::CellBlock& range, const SearchOptions& options,
                int startCol, int startRow)
{
    sheet::BusyGuard busy(app);
    core::Sheet& sheet = app.sheet;
    app.ExtractBusy = true;
    app.ExtractStop = false;
    const CellMatcher matcher(sheet, options);
    int hits = 0;
    int dest = 0;
    int last = startRow - 1;
    for (int r = startRow; r <= range.bottom; ++r) {
        sheet::ShowStatus(app, QStringLiteral("行") + QString::number(r) + QStringLiteral("検索中."));
        bool hit = false;
        // The start column counts only in the start row; the scan of a row stops at its first hit.
        for (int c = r == startRow ? startCol : range.left; c <= range.right && !hit; ++c)
            hit = matcher.CellMatches(c, r);
        if (hit) {
            ++hits;
            sheet::ShowStatus(app, QStringLiteral("行") + QString::number(r) + QStringLiteral("抽出."));
            // Rows with hits that come before the first row without one are already in place.
            if (dest > 0)
                MoveRow(app, r, dest++);
        } else if (dest == 0) {
            dest = r;
        }
        last = r;
        app.window().processEvents();
        if (app.ExtractStop)
            break;
    }
    // Only the rows examined close up: a stopped extraction keeps the rest as they were.
    if (dest > 0) {
        // The rows from dest to the last row examined are removed: the old copies of moved rows
        // and the rows without hits.
        const int count = last - dest + 1;
        const int rows = sheet.SheetRows;
        edit::DeleteRows(app, dest, count);
        // Deleting never takes the sheet's last row: when every row went, it stays, empty.
        if (rows - sheet.SheetRows < count)
            clearRow(app, dest);
    }
    app.ExtractBusy = false;
    sheet::RescanExtent(app);
    sheet::RefreshHeaders(app);
    calc::RecalcAll(app);
    sheet::ShowStatus(app, QString::number(hits) + QStringLiteral("行抽出しました."));
    // When every row had a hit, nothing moved, and the sheet is not marked as changed.
    if (dest > 0)
        sheet.Modified = true;
    return hits;
}

// Copies row src into row dest for the columns up to LastCol, shifting formula references by dest
// - src rows. src is left as it is; in ExtractRows it is later overwritten by another move or
// deleted.
void MoveRow(App& app, int src, int dest)
{
    core::Sheet& sheet = app.sheet;
    for (int c = 1; c <= sheet.LastCol; ++c) {
        sheet.CellText[c][dest] = edit::AdjustFormula(app, c, src, 0, dest - src);
        sheet.CellValue[c][dest] = sheet.CellValue[c][src];
        sheet::ShowCell(app, c, dest);
        for (int p = 1; p <= 4; ++p)
            sheet.CellLines[p][c][dest] = sheet.CellLines[p][c][src];
    }
}

void SearchAgain(App& app, bool forward)
{
    const SearchDialogState& state = app.searchDialog;
    if (state.cbStr.isEmpty()) {
        sheet::ShowStatus(app, QStringLiteral("検索データが指定されていません．"));
        return;
    }
    const core::CellBlock range = SearchRange(app);
    const CellMatcher matcher(app.sheet, SearchOptionsOf(state));
    // The search starts next to the cursor, so the current cell is not found again, and it does
    // not wrap around the range.
    const core::CellPos start = stepFromCursor(app, range, forward);
    const std::optional<core::CellPos> hit = nextHit(matcher, range, start.col, start.row, forward);
    const bool found = hit.has_value();
    if (found) {
        edit::MoveCurrentCell(app, hit->col, hit->row);
        sheet::ShowCellName(app);
    }
    if (!found)
        sheet::ShowStatus(app, (forward ? QStringLiteral("これ以降") : QStringLiteral("これ以前"))
                                  + QStringLiteral("には検索対象データはありません."));
}

} // namespace tools
