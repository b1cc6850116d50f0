/*
 * Keeps what the last recalculation left behind, so that an edit can re-run only the formulas it
 * touches. A Memo holds, per column, a settle value for each row of the used area, keyed as c *
 * stride + r. Its DependentsIndex maps each cell key to the formulas that read it. The index is
 * filled in two steps: collect() and collectLater() gather (cell key, entry) pairs, and finish()
 * sorts them into offsets and readers. After that, add() chains extra entries per key, and blocks
 * larger than ExpandCells are kept per column. Memo::insertRows shifts its settle arrays and
 * counters, then re-keys the index with the same RowShift.
 */
#include "calc/RecalcMemo.h"

#include "calc/RecalcSteps.h"
#include "state/App.h"

#include <algorithm>
#include <utility>

namespace calc::detail {

std::int32_t TextClass(const QString& text)
{
    // An empty text counts as ClassEmpty; a text starting with '=' or core::NumberMark is
    // ClassCounted; any other text is ClassText.
    if (text.isEmpty())
        return ClassEmpty;
    const char16_t m = text.front().unicode();
    return m == u'=' || m == core::NumberMark ? ClassCounted : ClassText;
}

DependentsIndex::DependentsIndex(int stride)
    : m_stride(stride)
{
}

// clear() keeps each vector's capacity. An empty m_offsets marks the index as unfinished, so the
// next finish() builds it again.
void DependentsIndex::recycle(int stride)
{
    m_stride = stride;
    m_edges.clear();
    m_later.clear();
    m_offsets.clear();
    m_readers.clear();
    m_addedFirst.clear();
    m_added.clear();
    for (auto& column : m_large)
        column.clear();
    m_addedCount = 0;
}

DependentsIndex::DependentsIndex(const App& app, int stride, int lastCol, int lastRow,
                                 const SettleArray& settle)
    : m_stride(stride)
{
    // Settle values above zero are the formulas, as Memo::insertRows also counts them. Keys are c
    // * stride + r: with stride 101, cell (2, 5) gets key 207.
    for (int c = 1; c <= lastCol; ++c)
        for (int r = 1; r <= lastRow; ++r)
            if (settle[std::size_t(c)][std::size_t(r)] > 0)
                collectLater(std::uint32_t(c * stride + r));
    finish(app.sheet);
}

void DependentsIndex::collect(std::uint32_t reader, const std::vector<Dependency>& dependencies)
{
    for (const Dependency& dependency : dependencies)
        addTo(m_edges, reader, dependency);
}

void DependentsIndex::finish(const core::Sheet& sheet)
{
    // Once finished, m_offsets is non-empty, so a second call does nothing.
    if (!m_offsets.empty())
        return;
    // One count slot for every key of MaxCols + 1 columns at this stride, plus one, so that
    // m_offsets[key + 1] is where the readers of key end.
    m_offsets.assign(std::size_t(core::MaxCols + 1) * std::size_t(m_stride) + 1, 0);
    // The deferred formulas go first so that their edges are counted with the rest.
    extractLater(sheet);
    for (const auto& edge : m_edges)
        ++m_offsets[edge.first];
    placeCounted();
}

void DependentsIndex::extractLater(const core::Sheet& sheet)
{
    if (m_later.empty())
        return;
    const QCollator collator = CriteriaCollator();
    Evaluator evaluator(sheet, collator);
    std::vector<Dependency> dependencies;
    for (const std::uint32_t reader : m_later) {
        // A key decodes back to its column (key / stride) and its row (key % stride).
        const QString& text = sheet.CellText[int(reader) / m_stride][int(reader) % m_stride];
        // A text that no longer holds a formula has nothing to read, so it is skipped.
        if (text.isEmpty() || text.front() != u'=')
            continue;
        dependencies.clear();
        evaluator.ExtractDependencies(text, dependencies);
        collect(reader, dependencies);
    }
    // Assigning {} rather than calling clear() also releases the memory.
    m_later = {};
}

void DependentsIndex::placeCounted()
{
    // Counting sort by cell key, m_offsets holding the count of each: each offset is the
    // next place of its key while the readers are placed, then the offsets move up by one.
    std::uint32_t start = 0;
    // An exclusive prefix sum. Counts 2, 0, 1 for keys 0 to 2, with the trailing slot at 0, become
    // starts 0, 2, 2, 3.
    for (std::uint32_t& offset : m_offsets)
        start += std::exchange(offset, start);
    m_readers.resize(m_edges.size());
    for (const auto& edge : m_edges)
        m_readers[m_offsets[edge.first]++] = edge.second;
    // Placing moved each start to the end of its key (2, 2, 3, 3). Shifting right by one and
    // zeroing the front gives back 0, 2, 2, 3.
    std::copy_backward(m_offsets.begin(), m_offsets.end() - 1, m_offsets.end());
    m_offsets.front() = 0;
    m_edges.clear(); // its memory serves the next index
}

void DependentsIndex::addTo(std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                            std::uint32_t reader, const Dependency& dependency)
{
    const core::CellBlock& b = dependency.block;
    // The low bit marks a reader that takes only the text class; forEachReader skips such entries
    // unless classChanged.
    const std::uint32_t entry = reader << 1 | (dependency.textOnly ? 1u : 0u);
    // Computed in long long so that the product of the block's sides cannot overflow int. A block
    // of 3 columns by 30 rows has 90 cells, which is over 64, so it goes by column.
    const long long cells = (long long)(b.right - b.left + 1) * (b.bottom - b.top + 1);
    // A large block adds one Large per column to m_large and nothing to `edges`, which is how
    // add() tells the two cases apart.
    if (cells > ExpandCells) {
        for (int c = b.left; c <= b.right; ++c)
            m_large[std::size_t(c)].push_back(Large{b.top, b.bottom, entry});
        return;
    }
    for (int c = b.left; c <= b.right; ++c)
        for (int r = b.top; r <= b.bottom; ++r)
            edges.emplace_back(std::uint32_t(c * m_stride + r), entry);
}

bool DependentsIndex::listed(std::uint32_t key, std::uint32_t entry) const
{
    // First the sorted range of the key, guarded for keys beyond the index, then its chain of
    // added readers.
    if (key + 1 < m_offsets.size()
        && std::find(m_readers.begin() + m_offsets[key], m_readers.begin() + m_offsets[key + 1],
                     entry)
            != m_readers.begin() + m_offsets[key + 1])
        return true;
    if (key < m_addedFirst.size())
        for (std::uint32_t i = m_addedFirst[key]; i != 0; i = m_added[i - 1].next)
            if (m_added[i - 1].reader == entry)
                return true;
    return false;
}

void DependentsIndex::add(std::uint32_t reader, const std::vector<Dependency>& dependencies)
{
    // A formula entered over one of the same shape (a paste, a replace) mostly reads cells
    // that list it already.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const Dependency& dependency : dependencies) {
        const std::size_t cells = edges.size();
        addTo(edges, reader, dependency);
        if (edges.size() == cells)
            ++m_addedCount; // listed by column
    }
    if (edges.empty())
        return;
    // Sized like m_offsets, on the first add only; keys past it are skipped below.
    if (m_addedFirst.empty())
        m_addedFirst.assign(m_offsets.size(), 0);
    for (const auto& [key, entry] : edges) {
        // A reader already listed for the cell is not added again, so entering the same formula
        // twice keeps one entry.
        if (key >= m_addedFirst.size() || listed(key, entry))
            continue;
        // Pushed to the front of the cell's chain. The chain stores index + 1 so that 0 can end
        // it.
        m_added.push_back(Added{entry, m_addedFirst[key]});
        m_addedFirst[key] = std::uint32_t(m_added.size());
        ++m_addedCount;
    }
}

void DependentsIndex::insertRows(const RowShift& shift, int newStride, const core::Sheet& sheet)
{
    const auto oldStride = std::uint32_t(m_stride);
    const auto stride = std::uint32_t(newStride);
    const auto at = std::uint32_t(shift.at);
    const auto count = std::uint32_t(shift.count);
    const auto rows = std::uint32_t(shift.rows);
    constexpr std::uint32_t Gone = ~std::uint32_t(0);
    // k / oldStride by a multiplication: exact for keys below 2^21 and strides below 2^16.
    static_assert((core::MaxCols + 1) * (core::MaxRows + 1) < (1 << 21)
                  && core::MaxRows + 1 < (1 << 16));
    // The ceiling of 2^40 / oldStride. With oldStride 101 and k = 207, (k * inverse) >> 40 gives
    // column 2, so the row is 5.
    const std::uint64_t inverse = ((std::uint64_t(1) << 40) + oldStride - 1) / oldStride;
    // A cell pushed out of the sheet keeps its readers at the last row, where the formulas
    // above the inserted rows that read it are looked for; a formula pushed out goes.
    const auto key = [&](std::uint32_t k, bool reader) {
        const auto c = std::uint32_t((std::uint64_t(k) * inverse) >> 40);
        std::uint32_t r = k - c * oldStride;
        // With at = 5 and count = 3, row 5 becomes 8. With 100 rows, row 99 becomes 102: a reader
        // there is Gone, while a cell there is clamped to 100.
        r += r >= at ? count : 0;
        if (reader && r > rows)
            return Gone;
        return c * stride + std::min(r, rows);
    };
    const auto entry = [&](std::uint32_t e) {
        const std::uint32_t k = key(e >> 1, true);
        // The textOnly bit is carried over unchanged.
        return k == Gone ? Gone : k << 1 | (e & 1u);
    };
    Edges edges;
    const auto move = [&](std::uint32_t cell, std::uint32_t reader) {
        if (const std::uint32_t e = entry(reader); e != Gone)
            edges.emplace_back(key(cell, false), e);
    };
    const bool sorted = !m_offsets.empty();
    if (!sorted) {
        // Not sorted yet: moved where they are and counted by their new keys, then sorted.
        m_offsets.assign(std::size_t(core::MaxCols + 1) * std::size_t(newStride) + 1, 0);
        std::size_t kept = 0;
        for (const auto& [cell, reader] : m_edges)
            if (const std::uint32_t e = entry(reader); e != Gone) {
                const std::uint32_t k = key(cell, false);
                m_edges[kept++] = {k, e};
                ++m_offsets[k];
            }
        m_edges.resize(kept);
    } else {
        // Every built and added reader of each key is re-keyed into a fresh list, which replaces
        // the finished index at the end.
        edges.reserve(m_readers.size() + m_added.size());
        for (std::uint32_t k = 0; k + 1 < m_offsets.size(); ++k) {
            for (std::uint32_t i = m_offsets[k]; i < m_offsets[k + 1]; ++i)
                move(k, m_readers[i]);
            if (k < m_addedFirst.size())
                for (std::uint32_t i = m_addedFirst[k]; i != 0; i = m_added[i - 1].next)
                    move(k, m_added[i - 1].reader);
        }
    }
    std::vector<std::uint32_t> later;
    later.reserve(m_later.size());
    // Deferred readers are re-keyed too, and those pushed out are dropped.
    for (const std::uint32_t reader : m_later)
        if (const std::uint32_t k = key(reader, true); k != Gone)
            later.push_back(k);
    for (auto& column : m_large) {
        std::size_t kept = 0;
        for (const Large& large : column) {
            const std::uint32_t e = entry(large.reader);
            if (e == Gone)
                continue;
            // A bound at or below `at` moves down by count and is clamped to the last row, like
            // cell keys.
            const int top =
                large.top < shift.at ? large.top : std::min(large.top + shift.count, shift.rows);
            const int bottom = large.bottom < shift.at
                ? large.bottom
                : std::min(large.bottom + shift.count, shift.rows);
            column[kept++] = Large{top, bottom, e};
        }
        column.resize(kept);
    }
    m_stride = newStride;
    m_later = std::move(later);
    if (!sorted) {
        const std::size_t moved = m_edges.size();
        // m_stride is already the new one, so extractLater decodes keys by it. Only the pairs it
        // appends past `moved` still need counting.
        extractLater(sheet); // from the texts of now, by the new keys
        for (std::size_t i = moved; i < m_edges.size(); ++i)
            ++m_offsets[m_edges[i].first];
        placeCounted();
        return;
    }
    m_edges = std::move(edges);
    // With m_offsets empty, the index counts as unfinished again; the next finish() sorts the
    // moved edges. Added entries are now among them, so the added count restarts at zero.
    m_offsets = {};
    m_readers = {};
    m_addedFirst = {};
    m_added = {};
    m_addedCount = 0;
}

bool Memo::insertRows(const RowShift& shift, const core::Sheet& sheet)
{
    // The memo must have been shaped for the row count from before the insert.
    if (sheetRows != shift.oldRows || stride != shift.oldRows + 1)
        return false;
    const int at = shift.at;
    const int n = shift.count;
    const int rows = shift.rows;
    const std::size_t newStride = std::size_t(rows) + 1;
    for (int c = 1; c <= core::MaxCols; ++c) {
        auto& column = settle[std::size_t(c)];
        // Formulas pushed out of the sheet.
        for (int r = std::max(at, rows - n + 1); r <= std::min(lastRow, shift.oldRows); ++r) {
            const std::int32_t s = column[std::size_t(r)];
            if (s <= 0)
                continue;
            --formulas;
            // Each formula that goes is taken off the counter of its state.
            if (IsUnsettled(s)) {
                --unsettled;
                unsettledErrors -= s == UnsettledError;
            } else if (std::size_t(s) < passCounts.size()) {
                --passCounts[std::size_t(s)];
            }
        }
        // Rows at and below `at` move down by n; the inserted ones are empty.
        column.resize(newStride, ClassEmpty);
        // Rows at..rows - n move to at + n..rows; copying backward keeps overlapping rows from
        // being overwritten before they are read.
        if (rows - n >= at)
            std::copy_backward(column.begin() + at, column.begin() + (rows - n + 1),
                               column.begin() + (rows + 1));
        // The inserted rows are cleared, clamped to the end of the column.
        std::fill(column.begin() + at, column.begin() + std::min(at + n, rows + 1), ClassEmpty);
    }
    if (lastRow >= at)
        lastRow = std::min(lastRow + n, rows);
    if (int(newStride) != stride)
        activeAt.clear(); // only -1 outside a run
    sheetRows = rows;
    stride = int(newStride);
    // The index is re-keyed with the same shift and the new stride.
    if (dependents)
        dependents->insertRows(shift, int(newStride), sheet);
    return true;
}

bool Memo::fits(const App& app) const
{
    const core::Sheet& sheet = app.sheet;
    if (sheet.SheetRows != sheetRows || app.Displays != displays)
        return false;
    for (int c = 1; c <= core::MaxCols; ++c)
        if (sheet.ColFormat[c].fmt != formats[std::size_t(c)])
            return false;
    return true;
}

void Memo::shape(const App& app)
{
    const core::Sheet& sheet = app.sheet;
    sheetRows = sheet.SheetRows;
    stride = sheetRows + 1;
    displays = app.Displays;
    for (int c = 1; c <= core::MaxCols; ++c) {
        formats[std::size_t(c)] = sheet.ColFormat[c].fmt;
        // Every settle entry is reset, and the used area below becomes empty.
        settle[std::size_t(c)].assign(std::size_t(stride), ClassEmpty);
    }
    lastCol = 0;
    lastRow = 0;
}

Memo& MemoFor(App& app)
{
    // A RecalcMemo of any other type, or none at all, is replaced by a new Memo.
    auto* memo = dynamic_cast<Memo*>(app.recalcMemo.get());
    if (!memo) {
        app.recalcMemo = std::make_unique<Memo>();
        memo = static_cast<Memo*>(app.recalcMemo.get());
    }
    // A memo that fits is still reshaped when its stride disagrees with the sheet's row count.
    if (!memo->fits(app) || memo->stride != app.sheet.SheetRows + 1)
        memo->shape(app);
    return *memo;
}

} // namespace calc::detail
