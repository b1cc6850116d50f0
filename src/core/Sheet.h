#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

constexpr int MaxCols = 26;
constexpr int MaxRows = 32000;
constexpr int NewSheetRows = 20;

/// Kind marks that lead a stored cell text; never shown.
constexpr char16_t TextMark = u'\u0008';
constexpr char16_t NumberMark = u'\u0009';

/// Recalculation state of a cell (scratch of the formula engine).
enum : std::uint8_t { kindPending = 0, kindDone = 1, kindConst = 2 };

/// Plane 5 value on every cell of a row before which a page break is set (dashed, black).
constexpr std::uint8_t PageBreakMark = 64;
constexpr int LinePlanes = 5;

/// Per-column display settings.
struct column_type {
    int wid = 10;
    int shosu = 0;
    int comma = -1;
    int align = 0;
    QString fmt = QStringLiteral("%10.0n");
    QString yen;
    QString uleft;
    QString uright;
};

/// One-level undo record; col 0 = nothing to undo.
struct undodata {
    int col = 0;
    int row = 0;
    QString str;
};

/// A block of cells: columns left..right, rows top..bottom, 1-based; all 0: none. The one
/// rectangle of the program (selection, print area, copy source, ranges of formulas).
struct CellBlock {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool isEmpty() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    bool operator==(const CellBlock&) const = default;
};

/// Which cells get display texts in the grid strings. A batch run that writes no displays
/// makes none; one that writes them makes those of formulas only (the recalculation decides
/// them) and leaves the others to be made as they are written.
enum class CellDisplays : std::uint8_t { All, Formulas, None };

/// Characters of cell texts kept in large blocks instead of one allocation per text: a text
/// made here refers to them (QString::fromRawData) and is copied out only when it is changed.
/// A copy of the store shares the blocks, which live as long as the last store holding them;
/// a text made here must not outlive them.
class TextBlocks {
public:
    TextBlocks() = default;
    TextBlocks(const TextBlocks& other)
        : m_blocks(other.m_blocks)
    {
    }
    TextBlocks& operator=(const TextBlocks& other)
    {
        // The copy writes into blocks of its own: the rest of a shared block is not its.
        m_blocks = other.m_blocks;
        m_next = nullptr;
        m_left = 0;
        return *this;
    }

    /// Room for a text of n characters; commit() makes the text once they are written.
    QChar* reserve(qsizetype n)
    {
        if (n > m_left) {
            const qsizetype size = std::max(BlockChars, n);
            m_blocks.push_back(std::make_shared_for_overwrite<char16_t[]>(std::size_t(size)));
            m_next = m_blocks.back().get();
            m_left = size;
        }
        return reinterpret_cast<QChar*>(m_next);
    }
    QString commit(qsizetype n)
    {
        const QString text = QString::fromRawData(reinterpret_cast<const QChar*>(m_next), n);
        m_next += n;
        m_left -= n;
        return text;
    }

private:
    static constexpr qsizetype BlockChars = 64 * 1024;
    std::vector<std::shared_ptr<char16_t[]>> m_blocks;
    char16_t* m_next = nullptr;
    qsizetype m_left = 0;
};

/// Allocates zeroed memory for plain elements and leaves value-initialised ones as that
/// memory has them: a large column of zeros costs no pages until it is written. An element
/// given up is zeroed again for the next one there.
template <typename T> struct ZeroedAllocator {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (void* memory = std::calloc(n, sizeof(T)))
            return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <typename U> void construct(U*) noexcept {}
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U> void destroy(U* p) noexcept { *p = U(); }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

/// A column of one cell array: index 0 is unused, rows are 1..SheetRows.
template <typename T> using Column = std::vector<T>;
/// One cell array: columns 1..26 (index 0 unused), each a Column.
template <typename T> using CellArray = std::array<Column<T>, MaxCols + 1>;
/// The cells' ruled lines: mostly none, so their columns take pages only where written.
using LineColumn = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

/// The one in-memory worksheet: four cell arrays, the grid's display strings and the
/// sheet-wide state. Indices are 1-based as the user sees them: CellText[c][r] is cell
/// (column c, row r).
struct Sheet {
    CellArray<QString> CellText;
    CellArray<double> CellValue;
    CellArray<std::uint8_t> CellKind;
    /// CellLines[plane][c][r], planes 1..5 (index 0 unused).
    std::array<std::array<LineColumn, MaxCols + 1>, LinePlanes + 1> CellLines;
    /// The grid's own strings: GridText[c][r] for c 0..26, r 0..SheetRows. Row 0 holds the
    /// column headings, column 0 the row numbers, the rest the display texts.
    std::array<Column<QString>, MaxCols + 1> GridText;
    /// Where the cell texts of a batch run's file import lie (see CsvReader).
    TextBlocks ImportedTexts;

    int SheetCols = MaxCols;
    int SheetRows = NewSheetRows;
    int LastCol = 0;
    int LastRow = 0;
    bool Modified = false;
    QString FileName;
    bool ReadOnly = false;
    CellBlock PrintArea;
    int FontSize = 0;
    int HeadingRow = 0;
    std::array<column_type, MaxCols + 1> ColFormat; // 1..26
    QStringList PageBreaks;
    undodata UndoData;
    QStringList RecentFiles;
    QStringList SearchHistory;
    QStringList ReplaceHistory;
    CellBlock CopySource;

    Sheet();

    /// Cell (c, r) exists: column 1..26, row 1..SheetRows.
    bool contains(int c, int r) const
    {
        return c >= 1 && c <= MaxCols && r >= 1 && r <= SheetRows
            && std::size_t(r) < CellText[c].size();
    }

    bool hasLines(int c, int r) const
    {
        return CellLines[1][c][r] | CellLines[2][c][r] | CellLines[3][c][r] | CellLines[4][c][r];
    }
};

/// Whether a write into cell (c, r) may go ahead: outside the sheet it is refused (and
/// asserted in debug builds), since the cell arrays end at SheetRows.
inline bool CanWriteCell(const Sheet& sheet, int c, int r)
{
    const bool inside = sheet.contains(c, r);
    Q_ASSERT_X(inside, "CanWriteCell", "a cell write outside the sheet");
    return inside;
}

} // namespace core
