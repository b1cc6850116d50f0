#pragma once

#include "calc/Evaluator.h"
#include "calc/Recalc.h"
#include "state/RecalcMemo.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct App;

namespace calc::detail {

/// The settle value of a cell text that is not a live formula.
std::int32_t TextClass(const QString& text);

/// Which formulas read which cells: every cell any evaluation of a formula could read (see
/// Evaluator::ExtractDependencies). Small blocks are listed cell by cell; large ones by
/// column. Formulas entered since it was built are added; the entries of formulas that
/// changed stay, so a cell may list a formula that no longer reads it (which only costs a
/// needless evaluation).
class DependentsIndex {
public:
    using Edges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    /// An index that collect() fills and finish() completes.
    explicit DependentsIndex(int stride);
    /// Empties the index to be filled again, keeping its memory.
    void recycle(int stride);
    /// Indexes every formula of the memo's used area.
    DependentsIndex(const App& app, int stride, int lastCol, int lastRow,
                    const SettleArray& settle);

    /// Before finish(): the formula of cell `reader` reads `dependencies`.
    void collect(std::uint32_t reader, const std::vector<Dependency>& dependencies);
    /// Before finish(): (cell key, reader entry) pairs that may be appended to directly.
    Edges& collected() { return m_edges; }
    /// Before finish(): what the formula of cell `reader` reads is to be taken from its text
    /// when the index is finished.
    void collectLater(std::uint32_t reader) { m_later.push_back(reader); }
    void reserve(std::size_t formulas) { m_edges.reserve(formulas * 4); }
    /// Completes the index from what was collected, with the sheet's texts of now for what
    /// was left for later; needed before any other use. Once is enough.
    void finish(const core::Sheet& sheet);

    /// The formula of cell `reader` reads `dependencies` (readers it lists already are kept
    /// once).
    void add(std::uint32_t reader, const std::vector<Dependency>& dependencies);

    /// Calls f(reader) for every formula listed as reading cell (c, r); those that read only
    /// its text class (COUNT, COUNTA) when `classChanged`.
    template <typename F> void forEachReader(int c, int r, bool classChanged, F&& f) const;

    /// Moves the entries with the rows inserted (keys c * newStride + r from now); entries of
    /// formulas pushed out of the sheet go. An index not finished yet is finished, with the
    /// sheet's texts of now.
    void insertRows(const RowShift& shift, int newStride, const core::Sheet& sheet);

    /// Calls f(reader) for every formula above row `at` listed as reading a cell at or
    /// below it (possibly more than once). The index must be finished.
    template <typename F> void forEachReaderAbove(int at, int rows, F&& f) const;

    /// Entries added since it was built.
    std::size_t added() const { return m_addedCount; }
    std::size_t built() const { return m_readers.size(); }

private:
    static constexpr int ExpandCells = 64; // blocks up to this many cells are listed per cell
    struct Large {
        int top;
        int bottom;
        std::uint32_t reader; // key << 1 | textOnly
    };
    void addTo(std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges, std::uint32_t reader,
               const Dependency& dependency);

    int m_stride;
    Edges m_edges;                      // until finish()
    std::vector<std::uint32_t> m_later; // until finish()
    struct Added {
        std::uint32_t reader; // key << 1 | textOnly
        std::uint32_t next;   // the cell's next one, + 1; 0: none
    };
    bool listed(std::uint32_t key, std::uint32_t entry) const;
    void extractLater(const core::Sheet& sheet);
    /// Sorts m_edges into the index, m_offsets holding how many each key has.
    void placeCounted();

    std::vector<std::uint32_t> m_offsets; // by cell key: where its readers start
    std::vector<std::uint32_t> m_readers; // key << 1 | textOnly
    std::vector<std::uint32_t> m_addedFirst; // by cell key: its first added reader, + 1
    std::vector<Added> m_added;
    std::array<std::vector<Large>, core::MaxCols + 1> m_large;
    std::size_t m_addedCount = 0;
};

template <typename F>
void DependentsIndex::forEachReader(int c, int r, bool classChanged, F&& f) const
{
    const std::uint32_t key = std::uint32_t(c * m_stride + r);
    const auto take = [&](std::uint32_t entry) {
        if (classChanged || !(entry & 1u))
            f(entry >> 1);
    };
    if (key + 1 < m_offsets.size())
        for (std::uint32_t i = m_offsets[key]; i < m_offsets[key + 1]; ++i)
            take(m_readers[i]);
    if (key < m_addedFirst.size())
        for (std::uint32_t i = m_addedFirst[key]; i != 0; i = m_added[i - 1].next)
            take(m_added[i - 1].reader);
    for (const Large& large : m_large[std::size_t(c)])
        if (r >= large.top && r <= large.bottom)
            take(large.reader);
}

template <typename F> void DependentsIndex::forEachReaderAbove(int at, int rows, F&& f) const
{
    const auto stride = std::uint32_t(m_stride);
    const auto above = [&](std::uint32_t entry) {
        const std::uint32_t reader = entry >> 1;
        if (reader % stride < std::uint32_t(at))
            f(reader);
    };
    for (std::uint32_t c = 1; c <= std::uint32_t(core::MaxCols); ++c) {
        const std::uint32_t first = c * stride + std::uint32_t(at);
        const std::uint32_t last = c * stride + std::uint32_t(rows);
        for (std::uint32_t i = m_offsets[first]; i < m_offsets[last + 1]; ++i)
            above(m_readers[i]);
        if (!m_addedFirst.empty())
            for (std::uint32_t key = first; key <= last; ++key)
                for (std::uint32_t i = m_addedFirst[key]; i != 0; i = m_added[i - 1].next)
                    above(m_added[i - 1].reader);
        for (const Large& large : m_large[c])
            if (large.bottom >= at)
                above(large.reader);
    }
}

/// The state of the sheet's formulas after a recalculation: the pass each got done in (or
/// that it did not), and per pass how many got done in it. With the texts of the sheet this
/// tells everything the pass algorithm would do again, so that an edit can re-run only the
/// formulas it affects (RecalcCells).
struct Memo final : RecalcMemo {
    /// Whether the memo was made for this sheet's rows, column formats and displays.
    bool fits(const App& app) const;
    /// Remembers the rows, formats and displays it is made for; sizes the settle arrays.
    void shape(const App& app);
    /// Moves everything with rows inserted into the sheet it was made for: formulas pushed
    /// out of the sheet are taken off. False when it was made for another row count.
    bool insertRows(const RowShift& shift, const core::Sheet& sheet);
    std::uint32_t key(int c, int r) const { return std::uint32_t(c * stride + r); }

    int sheetRows = 0;
    int stride = 1;
    int lastCol = 0;
    int lastRow = 0;
    core::CellDisplays displays = core::CellDisplays::All;
    std::array<QString, core::MaxCols + 1> formats;
    /// Formulas of the used area: the pass each got done in, or Unsettled(Error); other
    /// cells of the used area: their TextClass.
    SettleArray settle;
    std::vector<int> passCounts; // formulas done in each pass (index 0 unused)
    int formulas = 0;
    int unsettled = 0;
    int unsettledErrors = 0;
    std::unique_ptr<DependentsIndex> dependents; // built on first use
    /// By cell key: the formula's place in an incremental run, -1 outside one.
    std::vector<int> activeAt;
    /// The moments of an incremental run's current pass, as bits (clear outside a run).
    std::vector<std::uint64_t> momentBits;
    std::vector<std::uint64_t> momentWords;
};

/// The memo of an app, made anew when it has none or one for another shape.
Memo& MemoFor(App& app);

} // namespace calc::detail
