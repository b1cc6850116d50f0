#pragma once

#include "core/Sheet.h"

#include <QString>

#include <array>

namespace print {

/// The page in printer pixels, from the printable area's top-left corner; made anew for
/// every print job and preview.
struct PageGeometry {
    int PhysWidth = 0;
    int PhysHeight = 0;
    int MarginLeft = 0; // the area inside the margins; MarginTop is also the header's y
    int MarginTop = 0;
    int AreaWidth = 0;
    int AreaHeight = 0;
    int RowHeight = 0;                // pitch of the printed rows
    int GridTop = 0;                  // y of the first printed row
    int FooterTop = 0;                // y of the footer line
    std::array<int, 28> ColumnEdge{}; // [c] left edge of printed column c, [c + 1] its right
};

/// The layout of a print job or a preview: geometry, range and rows per page.
struct PrintLayout {
    PageGeometry g;
    core::CellBlock range;
    int RowsPerPage = 0;
};

/// The print preview between its preparations; the scale stays from one opening to the next.
struct PreviewState {
    core::CellBlock requested; // the range asked for; the layout may print fewer columns
    PrintLayout layout;
    int pageCount = 1;
    int page = 1;           // current page, from 1
    float PreviewScale = 0; // printer pixels per preview pixel; 1 is 1:1, others fit the window
    // The header and footer of the page shown, expanded before it is painted: from the
    // boxes' texts `boxSource` for the page number `boxPage`.
    int boxPage = 0;
    std::array<QString, 6> boxSource;
    std::array<QString, 6> boxText;
};

/// Printing and its preview.
struct PrintState {
    bool CancelRequested = false; // the abort button of the progress dialog
    PreviewState preview;
};

} // namespace print
