#include "calc/Recalc.h"

#include "calc/Evaluator.h"
#include "calc/RecalcMemo.h"
#include "calc/RecalcSteps.h"
#include "state/App.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <queue>
#include <unordered_map>

// An edit re-runs only the formulas whose course through the passes it can change. The memo
// says, for every formula, the pass it got done in (or that it did not): with that, whether a
// cell is done at any moment of the passes is known without running them. A formula's course
// depends only on what it reads, so it can differ only when a cell it reads changed, or a
// formula it reads got done at another moment or with another value ("diverged"). The run
// goes through the moments of the passes in order, evaluating only the formulas taken in:
// those reading a changed cell from the start, and a reader of a diverged formula from the
// moment of the divergence, after its evaluations before that moment are made again from the
// settle passes (they read only what had not diverged yet). A formula not taken in does in
// every pass what it did the last time, and so do the pass counts it adds to: they tell when
// the passes end, which formula the circular-reference warning names, and whether it shows.

namespace calc {

namespace {

using detail::Memo;

/// A moment of the passes: the evaluation of the formula of cell `key` in `pass` (step 0),
/// or just after it (step 1).
struct Moment {
    int pass = 0;
    std::uint32_t key = 0;
    int step = 0;
    bool operator<(const Moment& o) const
    {
        return pass != o.pass ? pass < o.pass : key != o.key ? key < o.key : step < o.step;
    }
    bool operator>(const Moment& o) const { return o < *this; }
};

/// The moments the run is to look at, the earliest first. Those of one pass, where nearly all
/// of them fall, are bits by cell key and step; the others wait in a heap until their pass
/// comes. The same moment put twice is taken once.
class Moments {
public:
    /// The bit arrays are kept by the memo from run to run: all clear between runs.
    Moments(std::size_t keys, std::vector<std::uint64_t>& bits, std::vector<std::uint64_t>& words)
        : m_bits(bits)
        , m_words(words)
    {
        if (m_bits.size() != (keys * 2 + 63) / 64) {
            m_bits.assign((keys * 2 + 63) / 64, 0);
            m_words.assign((m_bits.size() + 63) / 64, 0);
        }
    }
    ~Moments()
    {
        if (m_count > 0) { // a run given up
            std::fill(m_bits.begin(), m_bits.end(), 0);
            std::fill(m_words.begin(), m_words.end(), 0);
        }
    }
    Moments(const Moments&) = delete;
    Moments& operator=(const Moments&) = delete;

    void push(const Moment& at)
    {
        if (m_count == 0 && (m_later.empty() || at.pass <= m_later.top().pass))
            m_pass = at.pass;
        if (at.pass == m_pass)
            set(std::size_t(at.key) * 2 + std::size_t(at.step));
        else
            m_later.push(at);
    }

    /// Takes the earliest moment when it lies in pass `lastPass` or before.
    bool take(int lastPass, Moment& at)
    {
        if (m_count == 0) {
            if (m_later.empty())
                return false;
            m_pass = m_later.top().pass;
            while (!m_later.empty() && m_later.top().pass == m_pass) {
                const Moment& later = m_later.top();
                set(std::size_t(later.key) * 2 + std::size_t(later.step));
                m_later.pop();
            }
        }
        const std::size_t bit = first();
        const Moment here{m_pass, std::uint32_t(bit / 2), int(bit % 2)};
        if (!m_later.empty() && m_later.top() < here) {
            if (m_later.top().pass > lastPass)
                return false;
            at = m_later.top();
            m_later.pop();
            return true;
        }
        if (m_pass > lastPass)
            return false;
        at = here;
        clear(bit);
        return true;
    }

private:
    void set(std::size_t bit)
    {
        std::uint64_t& word = m_bits[bit / 64];
        const std::uint64_t mask = std::uint64_t(1) << (bit % 64);
        if (word & mask)
            return;
        word |= mask;
        m_words[bit / 4096] |= std::uint64_t(1) << (bit / 64 % 64);
        ++m_count;
        m_from = std::min(m_from, bit);
    }
    void clear(std::size_t bit)
    {
        std::uint64_t& word = m_bits[bit / 64];
        word &= ~(std::uint64_t(1) << (bit % 64));
        if (word == 0)
            m_words[bit / 4096] &= ~(std::uint64_t(1) << (bit / 64 % 64));
        --m_count;
        m_from = bit;
    }
    /// The first bit set; there is one at m_from or after.
    std::size_t first() const
    {
        std::size_t w = m_from / 64;
        if (const std::uint64_t rest = m_bits[w] & (~std::uint64_t(0) << (m_from % 64)))
            return w * 64 + std::size_t(std::countr_zero(rest));
        ++w;
        std::size_t i = w / 64;
        std::uint64_t words = i < m_words.size() ? m_words[i] & (~std::uint64_t(0) << (w % 64)) : 0;
        while (words == 0)
            words = m_words[++i];
        w = i * 64 + std::size_t(std::countr_zero(words));
        return w * 64 + std::size_t(std::countr_zero(m_bits[w]));
    }

    std::vector<std::uint64_t>& m_bits;  // of the current pass: by key * 2 + step
    std::vector<std::uint64_t>& m_words; // which words of m_bits hold a bit
    std::size_t m_count = 0;
    std::size_t m_from = 0; // no bit is set before it
    int m_pass = 0;
    std::priority_queue<Moment, std::vector<Moment>, std::greater<>> m_later;
};

/// A formula taken into the run.
struct Active {
    std::uint32_t key;
    int col;
    int row;
    std::int32_t oldSettle; // the memo's settle pass; 0: no formula before the edit
    double oldValue;
    bool reportsDivergence;
    bool settled = false;
    bool lastError = false;
    int generation = 0;
    int lastPass = 0; // the pass of its latest evaluation
};

class IncrementalRun {
public:
    IncrementalRun(App& app, Memo& memo)
        : m_app(app)
        , m_sheet(app.sheet)
        , m_memo(memo)
        , m_settle(memo.settle)
        , m_collator(detail::CriteriaCollator())
        , m_evaluator(m_sheet, m_collator)
        , m_formats(detail::ParseColumnFormats(app))
        , m_slots(memo.activeAt)
        , m_events(std::size_t(core::MaxCols + 1) * std::size_t(memo.stride), memo.momentBits,
                   memo.momentWords)
    {
        m_evaluator.setSettleView(&m_settle);
        m_limit = std::max(4096, memo.formulas / 2);
        m_slots.resize(std::size_t(core::MaxCols + 1) * std::size_t(memo.stride), -1);
    }
    ~IncrementalRun()
    {
        for (const Active& a : m_active)
            m_slots[a.key] = -1;
    }

    /// Applies the changed cells and runs the passes; false when it gave up, leaving the
    /// formulas it took in for the whole passes to compute again.
    bool run(const std::vector<core::CellPos>& changed);

private:
    struct CellWatch {
        int slot;
        int generation;
    };
    struct AreaWatch {
        int slot;
        int generation;
        int top;
        int bottom;
    };

    void applyChange(const core::CellPos& cell);
    int activate(int c, int r, std::int32_t oldSettle, bool reportsDivergence);
    void join(std::uint32_t key, const Moment& at);
    void replay(int slot, const Moment& until);
    void evaluate(int slot, int pass);
    void diverge(int slot, const Moment& at);
    void wakeWatchers(int slot, int pass);
    void schedule(int slot, int pass, int step = 0);
    void countSettled(std::int32_t settle, int delta);
    void finish();
    void drain(int lastPass);
    const QString& text(const Active& a) const { return m_sheet.CellText[a.col][a.row]; }

    App& m_app;
    core::Sheet& m_sheet;
    Memo& m_memo;
    SettleArray& m_settle;
    const QCollator m_collator;
    Evaluator m_evaluator;
    const detail::ColumnFormats m_formats;
    std::vector<Active> m_active;
    std::vector<int>& m_slots;              // by key: the formula's place in m_active, or -1
    std::vector<std::uint32_t> m_zeroJoins; // readers of changed cells
    Moments m_events;
    std::unordered_multimap<std::uint32_t, CellWatch> m_cellWatches; // by the cell waited on
    std::array<std::vector<AreaWatch>, core::MaxCols + 1> m_areaWatches;
    std::vector<Dependency> m_dependencies;
    int m_limit = 0;
    bool m_failed = false;
    std::optional<Moment> m_end; // set once the passes have ended
};

bool IncrementalRun::run(const std::vector<core::CellPos>& changed)
{
    for (const core::CellPos& cell : changed)
        applyChange(cell);
    for (const std::uint32_t key : m_zeroJoins)
        join(key, Moment{});
    if (m_failed)
        return false;
    if (m_memo.formulas > 0) {
        long long settledThrough = 0;
        for (int pass = 1;; ++pass) {
            for (Moment at; m_events.take(pass, at);) {
                const int slot = m_slots[at.key];
                Active& a = m_active[std::size_t(slot)];
                if (at.step == 0) {
                    if (!a.settled && a.lastPass != pass)
                        evaluate(slot, pass);
                } else if (!a.settled) {
                    diverge(slot, at); // it got done in this pass before
                }
                if (m_failed)
                    return false;
            }
            const int settledNow = std::size_t(pass) < m_memo.passCounts.size()
                ? m_memo.passCounts[std::size_t(pass)]
                : 0;
            settledThrough += settledNow;
            // A pass that got nothing done ends the passes, and so does one after which
            // nothing is pending.
            if (settledNow == 0 || settledThrough == m_memo.formulas) {
                drain(pass);
                break;
            }
        }
    }
    if (m_failed)
        return false;
    finish();
    return true;
}

void IncrementalRun::drain(int lastPass)
{
    // The passes ended before some formulas taken in reached the pass they got done in
    // before: they diverge at the end, and so do the formulas reading them that were to be
    // done later still. Their evaluations through the last pass are made again.
    m_end = Moment{lastPass + 1, 0, 0};
    for (Moment at; !m_failed && m_events.take(INT_MAX, at);) {
        const int slot = m_slots[at.key];
        if (at.step == 1 && !m_active[std::size_t(slot)].settled)
            diverge(slot, *m_end);
    }
}

void IncrementalRun::applyChange(const core::CellPos& cell)
{
    const int c = cell.col;
    const int r = cell.row;
    const std::uint32_t key = m_memo.key(c, r);
    if (m_slots[key] >= 0)
        return; // listed twice
    std::int32_t& settle = m_settle[std::size_t(c)][std::size_t(r)];
    const std::int32_t old = settle;
    const QString& t = m_sheet.CellText[c][r];
    const bool inArea = c <= m_memo.lastCol && r <= m_memo.lastRow;
    const bool formula = inArea && !t.isEmpty() && t.front() == u'=';
    const std::int32_t oldClass = old > 0 ? detail::ClassCounted : old;
    const std::int32_t newClass = formula ? detail::ClassCounted : detail::TextClass(t);
    if (old > 0 && !formula) {
        countSettled(old, -1);
        --m_memo.formulas;
    }
    if (formula) {
        if (old <= 0)
            ++m_memo.formulas;
        const int slot = activate(c, r, old > 0 ? old : 0, false);
        schedule(slot, 1);
        if (m_memo.dependents) {
            m_dependencies.clear();
            m_evaluator.ExtractDependencies(t, m_dependencies);
            m_memo.dependents->add(key, m_dependencies);
        }
    } else {
        settle = newClass;
        m_sheet.CellKind[c][r] = core::kindConst;
        m_sheet.CellValue[c][r] = detail::ConstValue(t);
    }
    m_memo.dependents->forEachReader(c, r, oldClass != newClass,
                                     [&](std::uint32_t reader) { m_zeroJoins.push_back(reader); });
}

void IncrementalRun::countSettled(std::int32_t settle, int delta)
{
    if (IsUnsettled(settle)) {
        m_memo.unsettled += delta;
        if (settle == UnsettledError)
            m_memo.unsettledErrors += delta;
    } else if (settle > 0) {
        if (std::size_t(settle) >= m_memo.passCounts.size())
            m_memo.passCounts.resize(std::size_t(settle) + 1, 0);
        m_memo.passCounts[std::size_t(settle)] += delta;
    }
}

int IncrementalRun::activate(int c, int r, std::int32_t oldSettle, bool reportsDivergence)
{
    const std::uint32_t key = m_memo.key(c, r);
    const int slot = int(m_active.size());
    m_active.push_back(Active{key, c, r, oldSettle, m_sheet.CellValue[c][r], reportsDivergence});
    m_slots[key] = slot;
    countSettled(oldSettle, -1);
    // Pending from the start of the passes until the run gets it done.
    m_settle[std::size_t(c)][std::size_t(r)] = Unsettled;
    m_sheet.CellKind[c][r] = core::kindPending;
    if (int(m_active.size()) > m_limit)
        m_failed = true; // cheaper to run the passes whole
    return slot;
}

void IncrementalRun::join(std::uint32_t key, const Moment& at)
{
    if (m_failed || m_slots[key] >= 0)
        return;
    const int c = int(key / std::uint32_t(m_memo.stride));
    const int r = int(key % std::uint32_t(m_memo.stride));
    if (c > m_memo.lastCol || r > m_memo.lastRow)
        return;
    const std::int32_t old = m_settle[std::size_t(c)][std::size_t(r)];
    if (old <= 0)
        return; // no formula (any more)
    // Done before the moment: nothing it read had diverged yet.
    if (!IsUnsettled(old) && Moment{old, key, 0} < at)
        return;
    const int slot = activate(c, r, old, true);
    if (at.pass > 0)
        replay(slot, at);
    if (!m_end)
        schedule(slot, at.pass == 0 ? 1 : key > at.key ? at.pass : at.pass + 1);
    if (!IsUnsettled(old))
        schedule(slot, old, 1);
}

void IncrementalRun::replay(int slot, const Moment& until)
{
    // The evaluations it made before the moment, as the passes made them: what it read had
    // not diverged yet, so the settle passes tell its states.
    Active& a = m_active[std::size_t(slot)];
    int pass = 1;
    while (!m_failed && Moment{pass, a.key, 0} < until) {
        m_evaluator.setMoment(pass, core::CellPos{a.col, a.row});
        const FormulaResult result = m_evaluator.EvaluateFormula(text(a));
        const detail::Outcome outcome =
            detail::StoreFormulaResult(m_app, a.col, a.row, result, m_formats);
        if (outcome == detail::Outcome::Done) {
            m_failed = true; // it was pending at the moment; the memo does not fit the sheet
            return;
        }
        a.lastError = outcome == detail::Outcome::Error;
        a.lastPass = pass;
        const int next = m_evaluator.nextChangePass();
        if (next == INT_MAX)
            return;
        pass = next;
    }
}

void IncrementalRun::evaluate(int slot, int pass)
{
    Active& a = m_active[std::size_t(slot)];
    a.lastPass = pass;
    ++a.generation;
    m_evaluator.setMoment(pass, core::CellPos{a.col, a.row});
    const FormulaResult result = m_evaluator.EvaluateFormula(text(a));
    const detail::Outcome outcome =
        detail::StoreFormulaResult(m_app, a.col, a.row, result, m_formats);
    if (outcome == detail::Outcome::Done) {
        a.settled = true;
        m_settle[std::size_t(a.col)][std::size_t(a.row)] = pass;
        countSettled(pass, +1);
        wakeWatchers(slot, pass);
        if (a.reportsDivergence) {
            const bool later = IsUnsettled(a.oldSettle) || a.oldSettle > pass;
            const bool otherValue = a.oldSettle == pass
                && std::bit_cast<std::uint64_t>(result.value)
                    != std::bit_cast<std::uint64_t>(a.oldValue);
            if (later || otherValue)
                diverge(slot, Moment{pass, a.key, 1});
        }
        return;
    }
    a.lastError = outcome == detail::Outcome::Error;
    const int generation = a.generation;
    if (const auto& cell = m_evaluator.waitingOn())
        m_cellWatches.emplace(m_memo.key(cell->col, cell->row), CellWatch{slot, generation});
    if (m_evaluator.outcomeUsesSkipped())
        for (const core::CellBlock& area : m_evaluator.pendingAreas())
            for (int c = area.left; c <= area.right; ++c)
                m_areaWatches[std::size_t(c)].push_back(
                    AreaWatch{slot, generation, area.top, area.bottom});
    // A cell it looked at that the memo has done in a later pass.
    if (const int next = m_evaluator.nextChangePass(); next != INT_MAX)
        schedule(slot, next);
}

void IncrementalRun::diverge(int slot, const Moment& at)
{
    const Active& a = m_active[std::size_t(slot)];
    const int c = a.col;
    const int r = a.row;
    m_memo.dependents->forEachReader(c, r, false, [&](std::uint32_t reader) { join(reader, at); });
}

void IncrementalRun::wakeWatchers(int slot, int pass)
{
    const Active& done = m_active[std::size_t(slot)];
    const auto wake = [&](int watcher) {
        const Active& w = m_active[std::size_t(watcher)];
        schedule(watcher, w.key > done.key ? pass : pass + 1);
    };
    const auto [first, last] = m_cellWatches.equal_range(done.key);
    for (auto it = first; it != last; ++it)
        if (it->second.generation == m_active[std::size_t(it->second.slot)].generation)
            wake(it->second.slot);
    m_cellWatches.erase(first, last);
    auto& areas = m_areaWatches[std::size_t(done.col)];
    for (std::size_t k = 0; k < areas.size();) {
        const AreaWatch& watch = areas[k];
        if (watch.generation != m_active[std::size_t(watch.slot)].generation) {
            areas[k] = areas.back(); // superseded by a later evaluation
            areas.pop_back();
            continue;
        }
        if (done.row >= watch.top && done.row <= watch.bottom)
            wake(watch.slot);
        ++k;
    }
}

void IncrementalRun::schedule(int slot, int pass, int step)
{
    m_events.push(Moment{pass, m_active[std::size_t(slot)].key, step});
}

void IncrementalRun::finish()
{
    for (const Active& a : m_active) {
        if (a.settled)
            continue;
        const std::int32_t settle = a.lastError ? UnsettledError : Unsettled;
        m_settle[std::size_t(a.col)][std::size_t(a.row)] = settle;
        countSettled(settle, +1);
    }
    if (m_memo.unsettled == 0 || m_memo.unsettledErrors > 0)
        return;
    // The passes ended with formulas pending and none of them failing: the warning names
    // the last of them in pass order.
    for (int c = m_memo.lastCol; c >= 1; --c) {
        const auto& kinds = m_sheet.CellKind[c];
        for (int r = m_memo.lastRow; r >= 1; --r)
            if (kinds[std::size_t(r)] == core::kindPending) {
                detail::WarnCircular(m_app, c, r);
                return;
            }
    }
}

/// Cells that entered or left the used area since the memo was made: the changes of an
/// edit when they hold nothing; false when one of them holds a text (then the memo is not
/// trusted).
bool noteExtent(App& app, Memo& memo, std::vector<core::CellPos>& changed)
{
    const core::Sheet& sheet = app.sheet;
    const int lastCol = std::clamp(sheet.LastCol, 0, core::MaxCols);
    const int lastRow = std::clamp(sheet.LastRow, 0, sheet.SheetRows);
    if (lastCol == memo.lastCol && lastRow == memo.lastRow)
        return true;
    const int cols = std::max(lastCol, memo.lastCol);
    const int rows = std::max(lastRow, memo.lastRow);
    for (int c = 1; c <= cols; ++c) {
        const bool wasIn = c <= memo.lastCol;
        const bool isIn = c <= lastCol;
        for (int r = 1; r <= rows; ++r) {
            const bool before = wasIn && r <= memo.lastRow;
            const bool now = isIn && r <= lastRow;
            if (before == now)
                continue;
            std::int32_t& settle = memo.settle[std::size_t(c)][std::size_t(r)];
            if (now) {
                settle = detail::ClassEmpty;
                if (!sheet.CellText[c][r].isEmpty())
                    changed.push_back(core::CellPos{c, r});
            } else if (!sheet.CellText[c][r].isEmpty()) {
                return false;
            } else if (settle != detail::ClassEmpty) {
                changed.push_back(core::CellPos{c, r});
            }
        }
    }
    // The changes are applied against the larger area; the smaller one is set after.
    memo.lastCol = cols;
    memo.lastRow = rows;
    return true;
}

void recalcCellsOnce(App& app, const std::vector<core::CellPos>& changed)
{
    auto* memo = dynamic_cast<detail::Memo*>(app.recalcMemo.get());
    // It keeps the grid strings of what it re-runs, which a run without displays has not.
    if (!memo || !memo->fits(app) || memo->stride != app.sheet.SheetRows + 1
        || app.Displays == core::CellDisplays::None) {
        detail::RecalcAllOnce(app);
        return;
    }
    std::vector<core::CellPos> cells = changed;
    if (!noteExtent(app, *memo, cells)) {
        detail::RecalcAllOnce(app);
        return;
    }
    const long long area = (long long)std::max(1, memo->lastCol) * std::max(1, memo->lastRow);
    if ((long long)cells.size() * 4 > area + 4096) {
        detail::RecalcAllOnce(app);
        return;
    }
    if (!memo->dependents)
        memo->dependents = std::make_unique<detail::DependentsIndex>(
            app, memo->stride, memo->lastCol, memo->lastRow, memo->settle);
    memo->dependents->finish(app.sheet);
    IncrementalRun run(app, *memo);
    if (!run.run(cells)) {
        detail::RecalcAllOnce(app);
        return;
    }
    memo->lastCol = std::clamp(app.sheet.LastCol, 0, core::MaxCols);
    memo->lastRow = std::clamp(app.sheet.LastRow, 0, app.sheet.SheetRows);
    // An index grown much beyond what it was built with is built anew next time.
    if (memo->dependents->added() > memo->dependents->built() / 2 + 65536)
        memo->dependents.reset();
}

} // namespace

void RecalcCells(App& app, const std::vector<core::CellPos>& changed)
{
    detail::Verified(app, [&] { recalcCellsOnce(app, changed); });
}

void RecalcAfterInsert(App& app, RowsInserted inserted)
{
    detail::Verified(app, [&] {
        auto* memo = dynamic_cast<detail::Memo*>(inserted.memo.get());
        if (!memo || !memo->insertRows(inserted.shift, app.sheet)) {
            detail::RecalcAllOnce(app);
            return;
        }
        // Rows the sheet gained hold constants, as a recalculation leaves them.
        core::Sheet& sheet = app.sheet;
        for (int c = 1; c <= core::MaxCols; ++c)
            for (int r = inserted.shift.oldRows + 1; r <= inserted.shift.rows; ++r)
                if (sheet.CellText[c][r].isEmpty()) {
                    sheet.CellKind[c][r] = core::kindConst;
                    sheet.CellValue[c][r] = 0;
                }
        if (inserted.aboveLeftOut) {
            if (!memo->dependents || app.Displays == core::CellDisplays::None) {
                detail::RecalcAllOnce(app);
                return;
            }
            memo->dependents->finish(sheet);
            memo->dependents->forEachReaderAbove(
                inserted.shift.at, inserted.shift.rows, [&](std::uint32_t key) {
                    inserted.reread.push_back(
                        core::CellPos{int(key) / memo->stride, int(key) % memo->stride});
                });
        }
        app.recalcMemo = std::move(inserted.memo);
        recalcCellsOnce(app, inserted.reread);
    });
}

void RecalcCells(App& app, const core::CellBlock& changed)
{
    std::vector<core::CellPos> cells;
    const core::Sheet& sheet = app.sheet;
    const int right = std::min(changed.right, core::MaxCols);
    const int bottom = std::min(changed.bottom, sheet.SheetRows);
    if (changed.left >= 1 && changed.top >= 1 && right >= changed.left && bottom >= changed.top)
        cells.reserve(std::size_t(right - changed.left + 1)
                      * std::size_t(bottom - changed.top + 1));
    for (int c = std::max(changed.left, 1); c <= right; ++c)
        for (int r = std::max(changed.top, 1); r <= bottom; ++r)
            cells.push_back(core::CellPos{c, r});
    RecalcCells(app, cells);
}

} // namespace calc
