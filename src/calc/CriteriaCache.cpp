/*
 * Keeps COUNTIF and SUMIF results for one recalculation, looked up by range and call text through
 * two hash indexes into two vectors. A count stored with skipped pending cells turns tracking on.
 * From then on, cellDone logs each finished formula row per column, and count reads only the rows
 * logged after the entry's per-column seen marks. findSum returns a stored sum only while none of
 * its rows was logged since storeSum marked it.
 */
#include "calc/CriteriaCache.h"

#include "core/Sheet.h"

#include <QHashFunctions>
#include <algorithm>

namespace calc {

// Hashes exactly the five fields that Key's operator== compares, so equal keys always share a
// bucket.
std::size_t CriteriaCache::KeyHash::operator()(const Key& key) const noexcept
{
    std::size_t seed = qHash(key.text);
    seed = qHashMulti(seed, key.range.left, key.range.right, key.range.top, key.range.bottom);
    return seed;
}

CriteriaCache::CriteriaCache(const core::Sheet& sheet)
    : m_sheet(sheet)
{
}

CriteriaCache::Entry* CriteriaCache::find(const core::CellBlock& range, QStringView criterionText)
{
    const auto it = m_index.find(Key{range, criterionText});
    // The pointer points into m_entries and stays valid only until the next add, whose push_back
    // may reallocate.
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

void CriteriaCache::add(const core::CellBlock& range, QStringView criterionText,
                        Criterion criterion, int count, int skipped)
{
    Entry entry{range, std::move(criterion), count, skipped, {}};
    // Only an entry that skipped cells needs later rows. It marks how many rows each of its
    // columns had logged, so count starts after them.
    if (skipped > 0) {
        m_tracking = true;
        for (int c = range.left; c <= range.right; ++c)
            entry.seen[std::size_t(c)] = int(m_done[std::size_t(c)].size());
    }
    m_index.emplace(Key{range, criterionText}, m_entries.size());
    m_entries.push_back(std::move(entry));
}

int CriteriaCache::count(Entry& entry, const Evaluator& evaluator)
{
    const core::CellBlock& range = entry.range;
    for (int c = range.left; c <= range.right && entry.skipped > 0; ++c) {
        const std::vector<int>& done = m_done[std::size_t(c)];
        int& seen = entry.seen[std::size_t(c)];
        for (; seen < int(done.size()); ++seen) {
            const int r = done[std::size_t(seen)];
            // Rows outside the range, and cells the evaluator does not compare as numbers, still
            // advance seen but leave skipped and count alone. Example: skipped 2, and row 5 of
            // column B is logged, in range and compared. skipped becomes 1, and count rises by one
            // if the value matches.
            if (r < range.top || r > range.bottom
                || !evaluator.ComparesNumber(range.left, c, r, entry.criterion))
                continue;
            --entry.skipped;
            if (NumberMatches(entry.criterion.code, m_sheet.CellValue[c][r], entry.criterion.value))
                ++entry.count;
        }
    }
    return entry.count;
}

const CriteriaCache::SumEntry* CriteriaCache::findSum(const core::CellBlock& criteria,
                                                      QStringView callText)
{
    const auto it = m_sumIndex.find(Key{criteria, callText});
    if (it == m_sumIndex.end())
        return nullptr;
    SumEntry& entry = m_sums[it->second];
    if (!entry.waitingOn && entry.skippedCells == 0)
        return &entry; // nothing it read can change
    // Any cell of its rows done since, in a criteria or a sum column, may change it.
    const auto stillHolds = [&](int c) {
        const std::vector<int>& done = m_done[std::size_t(c)];
        int& seen = entry.seen[std::size_t(c)];
        // seen stops on the first row found inside the entry's rows, so the next call finds that
        // row again and rejects the sum again.
        for (; seen < int(done.size()); ++seen) {
            const int r = done[std::size_t(seen)];
            if (r >= entry.rows.top && r <= entry.rows.bottom)
                return false;
        }
        return true;
    };
    for (int c = entry.rows.left; c <= entry.rows.right; ++c)
        if (!stillHolds(c))
            return nullptr;
    for (int c = entry.firstSumCol; c <= entry.lastSumCol; ++c)
        if (!stillHolds(c))
            return nullptr;
    return &entry;
}

void CriteriaCache::storeSum(QStringView callText, SumEntry entry)
{
    if (entry.waitingOn || entry.skippedCells > 0) {
        m_tracking = true;
        // Marks every column, which covers both the criteria columns and the sum columns that
        // findSum checks.
        for (int c = 1; c <= core::MaxCols; ++c)
            entry.seen[std::size_t(c)] = int(m_done[std::size_t(c)].size());
    }
    const Key key{entry.criteria, callText};
    if (const auto it = m_sumIndex.find(key); it != m_sumIndex.end()) {
        m_sums[it->second] = std::move(entry);
        return;
    }
    m_sumIndex.emplace(key, m_sums.size());
    m_sums.push_back(std::move(entry));
}

core::CellBlock CriteriaCache::pendingBlock(const core::CellBlock& range) const
{
    // Only formulas of the used area are ever pending.
    core::CellBlock block = range;
    // Example: range A1:Z1000 with LastCol 3 and LastRow 50 gives A1:C50. The max with left and
    // top keeps a range lying past the used area from ending before it starts.
    block.right = std::min(block.right, std::max(m_sheet.LastCol, block.left));
    block.bottom = std::min(block.bottom, std::max(m_sheet.LastRow, block.top));
    return block;
}

} // namespace calc
