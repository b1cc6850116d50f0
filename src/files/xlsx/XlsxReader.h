#pragma once

// Reading a workbook (.xlsx): its active sheet as a plain image of what the sheet can hold,
// applied to the sheet in a separate step (XlsxOpen.h).

#include "core/Result.h"
#include "core/Sheet.h"
#include "files/xlsx/XlsxHeaders.h"
#include "files/xlsx/XlsxZip.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace files::xlsx {

/// A workbook's active sheet as far as the program's sheet can hold it.
struct WorkbookImage {
    struct Column {
        int wid = 10;
        int shosu = 0;
        int comma = 0;
        int align = 0;
    };

    QString sheetName;
    int sheetCount = 1;
    /// The used area: the last column and row that hold a cell text.
    int lastCol = 0;
    int lastRow = 0;
    /// Rows the sheet needs besides the used area: rows named by formulas, the print area,
    /// page breaks, the heading row, the cursor.
    int rowsNamed = 0;
    /// Stored cell texts (kind marks included): cells[c][r] for columns 1..26, each column
    /// as long as its last text's row + 1.
    std::array<std::vector<QString>, core::MaxCols + 1> cells;
    /// LineCodes of planes 1..4: lines[p - 1][c][r], each column as long as its last line's
    /// row + 1.
    std::array<std::array<std::vector<std::uint8_t>, core::MaxCols + 1>, 4> lines;
    std::array<Column, core::MaxCols + 1> columns;

    int cursorCol = 1;
    int cursorRow = 1;
    int headingRow = 0; // the last frozen top row
    bool screenGrid = true;
    std::optional<std::array<int, 4>> marginsMm; // top, bottom, left, right
    std::optional<int> firstPage;
    bool printGrid = false;
    /// Header left, centre, right, then footer left, centre, right.
    std::array<HeaderBox, 6> headers;
    std::optional<core::CellBlock> printArea;
    std::vector<int> pageBreaks; // rows that begin a page

    /// Formulas that came in as their results.
    int formulasAsValues = 0;
    /// Cells with a value beyond column Z or row 32000, and how far they reach.
    int cellsRight = 0;
    int cellsBelow = 0;
    int farthestCol = 0;
    int farthestRow = 0;
};

/// Reads the workbook's active sheet. Progress (rows read) goes to `progress` when given.
/// The texts of numbers are written into `texts` when given, which must then outlive the
/// cells that hold them. A file that is not a readable workbook gives a ReadFailed error
/// whose detail is the user's message.
core::Result<WorkbookImage> ReadWorkbook(const QString& path, const ReadLimits& limits = {},
                                         const std::function<void(int row)>& progress = {},
                                         core::TextBlocks* texts = nullptr);
/// The same over the file's bytes (the fuzzer's way in).
core::Result<WorkbookImage> ReadWorkbookBytes(const QByteArray& bytes,
                                              const ReadLimits& limits = {});
/// The same over parts by name ("xl/workbook.xml"), as if unpacked from a zip: the fuzzer
/// reaches the XML without finding zips that pass their checksums.
core::Result<WorkbookImage> ReadWorkbookParts(const std::map<QString, QByteArray>& parts,
                                              const ReadLimits& limits = {});

} // namespace files::xlsx
