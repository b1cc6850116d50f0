/*
 * Sorts a row range of the sheet by one key column, moving whole rows. RunSort asks its dialog,
 * then SortAndShow sorts, redraws and recalculates. SortRows turns each row's key into a dense
 * rank and replays a selection sort over those ranks. A tree of first minimums finds each next row
 * in logarithmic time, so it makes the very swaps SortRowsPlain makes. Both exchange rows only
 * through SwapRows, so each cell's text and value move together.
 */
#include "tools/Sort.h"

#include "calc/Recalc.h"
#include "state/App.h"
#include "sheet/Busy.h"
#include "core/Cells.h"
#include "sheet/Display.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "state/SortDialogState.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace tools {

namespace {

/// Text keys order by their kind first, then by their visible text in the Japanese,
/// case-sensitive collation: empty cells, numbers as typed, texts, forced texts, formulas
/// (by their formula text), then anything else.
int kindOf(const QString& stored)
{
    if (stored.isEmpty())
        return 0;
    // The marks sort in the order of these return values, not in the order of their code points.
    switch (stored.front().unicode()) {
    case core::NumberMark: return 1;
    case core::TextMark: return 2;
    case u'\'': return 3;
    case u'=': return 4;
    default: return 5;
    }
}

QStringView visibleText(const QString& stored)
{
    const int kind = kindOf(stored);
    // Kinds 1 to 4 drop their leading mark, so a stored "=A1" compares as "A1"; empty and unmarked
    // texts compare whole.
    return kind >= 1 && kind <= 4 ? QStringView(stored).mid(1) : QStringView(stored);
}

QCollator keyCollator()
{
    // Both textRanks and compareTextKeys take this collator, so the fast sort and the plain sort
    // agree on text order.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

/// The order of two text keys: negative when a comes first.
int compareTextKeys(const QCollator& collator, const QString& a, const QString& b)
{
    const int ka = kindOf(a);
    const int kb = kindOf(b);
    // Differing kinds decide alone: a typed number (kind 1) comes before a text (kind 2) whatever
    // their visible characters.
    if (ka != kb)
        return ka - kb;
    return collator.compare(visibleText(a), visibleText(b));
}

/// Dense ranks of the rows' keys in ascending order: equal keys share a rank.
std::vector<int> textRanks(const App& app, int key, int top, int bottom)
{
    const QCollator collator = keyCollator();
    const int n = bottom - top + 1;
    // Kinds and collation keys are computed once per row, so the sort compares precomputed keys
    // instead of collating each pair again.
    std::vector<int> kinds(std::size_t(n), 0);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const QString& stored = app.sheet.CellText[key][top + i];
        kinds[std::size_t(i)] = kindOf(stored);
        keys.push_back(collator.sortKey(visibleText(stored).toString()));
    }
    const auto order3 = [&](int a, int b) {
        const int kind = kinds[std::size_t(a)] - kinds[std::size_t(b)];
        return kind != 0 ? kind : keys[std::size_t(a)].compare(keys[std::size_t(b)]);
    };
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // This sort only groups equal keys; its instability does not matter, because the ranks below
    // depend on key values alone.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return order3(a, b) < 0; });
    std::vector<int> rank(std::size_t(n), 0);
    // A rank rises by one only where neighbours in sorted order differ: keys "b","a","b" give
    // order 1,0,2 and ranks 1,0,1.
    for (int k = 1; k < n; ++k)
        rank[std::size_t(order[std::size_t(k)])] =
            rank[std::size_t(order[std::size_t(k - 1)])]
            + (order3(order[std::size_t(k - 1)], order[std::size_t(k)]) != 0);
    return rank;
}

std::vector<int> numberRanks(const App& app, int key, int top, int bottom)
{
    const int n = bottom - top + 1;
    const auto value = [&](int i) { return app.sheet.CellValue[key][top + i]; };
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return value(a) < value(b); });
    std::vector<int> rank(std::size_t(n), 0);
    // The same dense ranking by value, rising only where the previous value is strictly smaller:
    // values 5,2,5 rank 1,0,1.
    for (int k = 1; k < n; ++k)
        rank[std::size_t(order[std::size_t(k)])] =
            rank[std::size_t(order[std::size_t(k - 1)])]
            + (value(order[std::size_t(k - 1)]) < value(order[std::size_t(k)]));
    return rank;
}

/// The positions of a row range with their keys' ranks, answering "which position holds the
/// first smallest rank from here on" in O(log n).
class FirstMinimum {
public:
    // Leaves sit at m_size + position and hold the position itself; padding leaves hold -1, which
    // better() ignores. Each inner node holds the better of its two children, so the root names
    // the first smallest rank overall.
    explicit FirstMinimum(std::vector<int> ranks)
        : m_rank(std::move(ranks))
    {
        m_size = 1;
        while (m_size < int(m_rank.size()))
            m_size *= 2;
        m_tree.assign(std::size_t(2 * m_size), -1);
        for (int i = 0; i < int(m_rank.size()); ++i)
            m_tree[std::size_t(m_size + i)] = i;
        for (int node = m_size - 1; node >= 1; --node)
            m_tree[std::size_t(node)] = better(m_tree[std::size_t(2 * node)],
                                               m_tree[std::size_t(2 * node + 1)]);
    }
    /// The first position of the smallest rank in from..end.
    int query(int from) const
    {
        int best = -1;
        // Bottom-up walk over the leaves from..end of the padded leaf row: a left bound that is a
        // right child, or a right bound that is a left child, is taken alone before both climb.
        // For three rows (m_size 4), query(1) takes leaf 5, then node 3, which covers leaves 6 and
        // 7.
        for (int lo = from + m_size, hi = 2 * m_size - 1; lo <= hi; lo /= 2, hi /= 2) {
            if (lo % 2 == 1)
                best = better(best, m_tree[std::size_t(lo++)]);
            if (hi % 2 == 0)
                best = better(best, m_tree[std::size_t(hi--)]);
        }
        return best;
    }
    void swap(int a, int b)
    {
        // Only ranks move while each leaf keeps its position, so refreshing the ancestors of the
        // two leaves restores every node.
        std::swap(m_rank[std::size_t(a)], m_rank[std::size_t(b)]);
        refresh(a);
        refresh(b);
    }

private:
    int better(int a, int b) const
    {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        const int ra = m_rank[std::size_t(a)];
        const int rb = m_rank[std::size_t(b)];
        // Ties go to the smaller position, so query returns the first minimum, as the strict
        // comparison of the plain sort does.
        return rb < ra || (rb == ra && b < a) ? b : a;
    }
    void refresh(int position)
    {
        // Recomputes each ancestor of the position from its children, up to the root.
        for (int node = (position + m_size) / 2; node >= 1; node /= 2)
            m_tree[std::size_t(node)] = better(m_tree[std::size_t(2 * node)],
                                               m_tree[std::size_t(2 * node + 1)]);
    }

    std::vector<int> m_rank;
    std::vector<int> m_tree;
    int m_size = 1;
};

} // namespace

void RunSort(App& app)
{
    const core::CellBlock& s = app.grid.selection;
    // The key is the selection's left column; of the rows only top and bottom are taken, and the
    // other selected columns are not read.
    const int key = s.left;
    const int top = s.top;
    const int bottom = s.bottom;
    SortDialogState& state = app.sortDialog;
    state.lblArea = QStringLiteral("キー = ") + QChar(core::ColumnLetter(key)) + QStringLiteral("列 ， 行 ")
                    + QString::number(top) + QStringLiteral(" ～ ") + QString::number(bottom);
    // A cancelled dialog leaves the sheet untouched; optSeq becomes the descending flag.
    if (!app.dialogs().askSortDialog(state))
        return;
    SortAndShow(app, key, top, bottom, state.optSeq, state.optWay);
}

void SortAndShow(App& app, int key, int top, int bottom, bool descending, CompareWay method)
{
    sheet::ShowStatus(app, QStringLiteral("並べ替え中..."));
    sheet::BusyGuard busy(app);
    SortRows(app, key, top, bottom, descending, method);
    // Display, recalculation and headings run once, after every row is in place.
    sheet::ShowAllCells(app);
    calc::RecalcAll(app);
    sheet::RefreshColumnHeadings(app);
    sheet::ShowStatus(app, QStringLiteral("並べ替え終了."));
    app.sheet.Modified = true;
}

void SortRows(App& app, int key, int top, int bottom, bool descending, CompareWay method)
{
    // One row needs no work; a bottom above top also returns here.
    if (bottom <= top)
        return;
    sheet::BusyGuard busy(app);
    std::vector<int> ranks =
        method == CompareWay::Number ? numberRanks(app, key, top, bottom)
                                     : textRanks(app, key, top, bottom);
    // Descending looks for the first largest key: the first smallest of the negated ranks.
    if (descending)
        for (int& rank : ranks)
            rank = -rank;
    FirstMinimum rows(std::move(ranks));
    const int n = bottom - top + 1;
    // Selection sort replayed: position i receives the first row from i onward with the smallest
    // rank. Ranks 1,0,1 swap positions 0 and 1 at i=0, then find nothing more to move.
    for (int i = 0; i < n; ++i) {
        const int m = rows.query(i);
        if (m > i) {
            rows.swap(i, m);
            // The tree and the sheet are swapped together, so tree position k always describes
            // sheet row top + k.
            SwapRows(app, top + i, top + m);
        }
        // Events are handled after each placed row, keeping the window responsive through a long
        // sort.
        app.window().processEvents();
    }
}

void SortRowsPlain(App& app, int key, int top, int bottom, bool descending, CompareWay method)
{
    const QCollator collator = keyCollator();
    const core::Sheet& sheet = app.sheet;
    const auto comesFirst = [&](int j, int m) {
        if (method == CompareWay::Number) {
            const double a = sheet.CellValue[key][j];
            const double b = sheet.CellValue[key][m];
            return descending ? a > b : a < b;
        }
        const int c = compareTextKeys(collator, sheet.CellText[key][j], sheet.CellText[key][m]);
        // Strict comparisons keep the first of equal keys as m, in either direction, which is the
        // tie rule the fast sort reproduces.
        return descending ? c > 0 : c < 0;
    };
    for (int i = top; i <= bottom; ++i) {
        int m = i;
        for (int j = i + 1; j <= bottom; ++j)
            if (comesFirst(j, m))
                m = j;
        if (m > i)
            SwapRows(app, i, m);
    }
}

void SwapRows(App& app, int a, int b)
{
    core::Sheet& sheet = app.sheet;
    for (int c = 1; c <= sheet.LastCol; ++c) {
        // Text and value are swapped per column, so each cell's value stays with its text.
        std::swap(sheet.CellText[c][a], sheet.CellText[c][b]);
        std::swap(sheet.CellValue[c][a], sheet.CellValue[c][b]);
    }
}

} // namespace tools
