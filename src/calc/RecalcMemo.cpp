#include "calc/RecalcMemo.h"

#include "calc/RecalcSteps.h"
#include "state/App.h"

#include <algorithm>

namespace calc::detail {

std::int32_t TextClass(const QString& text)
{
    if (text.isEmpty())
        return ClassEmpty;
    const char16_t m = text.front().unicode();
    return m == u'=' || m == core::NumberMark ? ClassCounted : ClassText;
}

DependentsIndex::DependentsIndex(int stride)
    : m_stride(stride)
{
}

DependentsIndex::DependentsIndex(const App& app, int stride, int lastCol, int lastRow,
                                 const SettleArray& settle)
    : m_stride(stride)
{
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
    if (!m_offsets.empty())
        return;
    if (!m_later.empty()) {
        const QCollator collator = CriteriaCollator();
        Evaluator evaluator(sheet, collator);
        std::vector<Dependency> dependencies;
        for (const std::uint32_t reader : m_later) {
            const QString& text = sheet.CellText[int(reader) / m_stride][int(reader) % m_stride];
            if (text.isEmpty() || text.front() != u'=')
                continue;
            dependencies.clear();
            evaluator.ExtractDependencies(text, dependencies);
            collect(reader, dependencies);
        }
        m_later = {};
    }
    // Counting sort by cell key.
    m_offsets.assign(std::size_t(core::MaxCols + 1) * std::size_t(m_stride) + 1, 0);
    for (const auto& edge : m_edges)
        ++m_offsets[edge.first + 1];
    for (std::size_t k = 1; k < m_offsets.size(); ++k)
        m_offsets[k] += m_offsets[k - 1];
    m_readers.resize(m_edges.size());
    std::vector<std::uint32_t> next(m_offsets.begin(), m_offsets.end() - 1);
    for (const auto& edge : m_edges)
        m_readers[next[edge.first]++] = edge.second;
    m_edges = {};
}

void DependentsIndex::addTo(std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                            std::uint32_t reader, const Dependency& dependency)
{
    const core::CellBlock& b = dependency.block;
    const std::uint32_t entry = reader << 1 | (dependency.textOnly ? 1u : 0u);
    const long long cells = (long long)(b.right - b.left + 1) * (b.bottom - b.top + 1);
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
    if (m_addedFirst.empty())
        m_addedFirst.assign(m_offsets.size(), 0);
    for (const auto& [key, entry] : edges) {
        if (key >= m_addedFirst.size() || listed(key, entry))
            continue;
        m_added.push_back(Added{entry, m_addedFirst[key]});
        m_addedFirst[key] = std::uint32_t(m_added.size());
        ++m_addedCount;
    }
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
        settle[std::size_t(c)].assign(std::size_t(stride), ClassEmpty);
    }
    lastCol = 0;
    lastRow = 0;
}

Memo& MemoFor(App& app)
{
    auto* memo = dynamic_cast<Memo*>(app.recalcMemo.get());
    if (!memo) {
        app.recalcMemo = std::make_unique<Memo>();
        memo = static_cast<Memo*>(app.recalcMemo.get());
    }
    if (!memo->fits(app) || memo->stride != app.sheet.SheetRows + 1)
        memo->shape(app);
    return *memo;
}

} // namespace calc::detail
