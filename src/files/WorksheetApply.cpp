/*
 * Puts a parsed WorksheetImage into the app's sheet and settings. ApplyWorksheet first resizes the
 * sheet when the image names a row count. It then sets the used extent, copies the fonts, print
 * area, column formats, page layout, headers, graph and grid settings, and then writes old ruled
 * lines, cells, new ruled lines and page-break marks, in that order. ApplyWorksheetAppend places
 * only the image's cells and ruled lines below the rows the sheet had before, then rewrites their
 * texts through edit::AdjustFormula. ReadWorksheet and ReadWorksheetAppend load the file first and
 * leave the sheet untouched when loading fails.
 */
#include "core/Cells.h"
#include "edit/AdjustFormula.h"
#include "files/WorksheetReader.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "print/PrintArea.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <algorithm>

namespace files {

namespace {

void applySettings(App& app, const WorksheetImage& im)
{
    core::Sheet& sheet = app.sheet;
    if (im.font) {
        platform::FontSpec& font = app.settings.gridFont;
        font.name = im.font->name;
        // A font record whose size fell outside 1..99 carries no size, so the sheet keeps its size
        // while the name and style still change.
        if (im.font->size) {
            sheet.FontSize = *im.font->size;
            font.size = *im.font->size;
        }
        font.bold = im.font->bold;
        font.italic = im.font->italic;
    }
    if (im.printArea) {
        const core::CellBlock& a = *im.printArea;
        // Only an area inside the sheet is taken; the print code relies on it.
        if (a.left >= 1 && a.left <= a.right && a.right <= core::MaxCols && a.top >= 1
            && a.top <= a.bottom && a.bottom <= sheet.SheetRows) {
            sheet.PrintArea = a;
            print::ShowPrintArea(app, true);
        }
    }
    // Column numbers were kept to 1..MaxCols by the parser, so the index is in range.
    for (const WorksheetImage::Column& column : im.columns) {
        core::column_type& format = sheet.ColFormat[column.col];
        format.wid = column.wid;
        format.shosu = column.shosu;
        format.comma = column.comma;
        if (column.align)
            format.align = *column.align;
    }
    if (im.headingRow)
        sheet.HeadingRow = *im.headingRow;
    if (im.offset) {
        print::PageLayout& layout = app.pageLayout;
        layout.txtOfs1 = im.offset->margins[0];
        layout.txtOfs2 = im.offset->margins[1];
        layout.txtOfs3 = im.offset->margins[2];
        layout.txtOfs4 = im.offset->margins[3];
        layout.txtTop = im.offset->firstPage;
        layout.chkGrid = im.offset->chkGrid;
    }
    // Header indexes were kept to 0..5 by the parser.
    for (const WorksheetImage::Header& header : im.headers) {
        app.pageLayout.txtHdr[header.index] = header.text;
        app.pageLayout.hdrFont[header.index] = header.font;
    }
    if (im.gridLines)
        app.lineDialog.chkGrid = *im.gridLines;
    if (im.graph)
        app.graph = *im.graph;
    // Files of version 1.0 or lower carry no alignment, so each column's alignment is derived from
    // its decimals: for example, shosu -1 gives 0 and shosu 2 gives 1.
    if (im.version <= 1.0)
        for (int c = 1; c <= core::MaxCols; ++c)
            sheet.ColFormat[c].align = sheet.ColFormat[c].shosu < 0 ? 0 : 1;
}

void applyOldLines(App& app, const WorksheetImage& im)
{
    core::Sheet& sheet = app.sheet;
    for (const WorksheetImage::OldLine& line : im.oldLines) {
        auto& plane = sheet.CellLines[line.plane];
        // Planes 1 and 2 hold a column in `position` and run down rows first..last. Planes 3 and 4
        // hold a row and run across columns. Ends beyond the sheet are cut off, and a position
        // outside it drops the line.
        if (line.plane <= 2) {
            if (line.position < 1 || line.position > core::MaxCols)
                continue;
            const int last = std::min(line.last, sheet.SheetRows);
            for (int r = std::max(line.first, 1); r <= last; ++r)
                plane[line.position][r] = line.code;
        } else {
            if (line.position < 1 || line.position > sheet.SheetRows)
                continue;
            const int last = std::min(line.last, core::MaxCols);
            for (int c = std::max(line.first, 1); c <= last; ++c)
                plane[c][line.position] = line.code;
        }
    }
}

/// Cells and ruled lines of the image into rows offset+1 onwards.
void applyCells(App& app, WorksheetImage& im, int offset)
{
    core::Sheet& sheet = app.sheet;
    for (std::size_t i = 0; i < im.cells.size(); ++i) {
        // Image row i (from 0) lands on sheet row offset+i+1; the texts are moved out of the
        // image, which is why it is not const.
        const int r = offset + int(i) + 1;
        QStringList& fields = im.cells[i];
        for (int c = 1; c <= im.cols; ++c)
            sheet.CellText[c][r] = std::move(fields[c - 1]);
    }
    for (const WorksheetImage::LineRow& row : im.lines) {
        // Line rows are numbered from 1 within the image, so the offset shifts them below the old
        // rows when appending.
        const int r = offset + row.row;
        for (const auto& [c, planes] : row.cells)
            for (int p = 0; p < 4; ++p)
                sheet.CellLines[p + 1][c][r] = planes[p];
    }
}

void markPageBreaks(App& app)
{
    core::Sheet& sheet = app.sheet;
    for (const QString& entry : sheet.PageBreaks) {
        // A non-numeric entry converts to 0 and, like any row outside the sheet, is skipped.
        const int row = entry.toInt();
        if (row < 1 || row > sheet.SheetRows)
            continue;
        // Plane 5 of every column in the row gets the mark, which is why this runs after the cells
        // and lines have been written.
        for (int c = 1; c <= core::MaxCols; ++c)
            sheet.CellLines[5][c][row] = core::PageBreakMark;
    }
}

} // namespace

void ApplyWorksheet(App& app, WorksheetImage& im)
{
    core::Sheet& sheet = app.sheet;
    if (im.sheetRows && *im.sheetRows != sheet.SheetRows) {
        sheet.SheetRows = *im.sheetRows;
        sheet::ResizeSheet(app);
    }
    sheet.LastCol = im.cols;
    sheet.LastRow = im.rows;
    applySettings(app, im);
    // Breaks beyond the possibly resized sheet are dropped. They are added to any already in the
    // list, and markPageBreaks marks all of them.
    for (int row : im.pageBreaks)
        if (row <= sheet.SheetRows)
            sheet.PageBreaks.append(QString::number(row));
    applyOldLines(app, im);
    applyCells(app, im, 0);
    markPageBreaks(app);
    app.FileVersion = im.version;
}

void ApplyWorksheetAppend(App& app, WorksheetImage& im)
{
    core::Sheet& sheet = app.sheet;
    // The old row count is taken before any resize, because it is where the appended rows begin.
    const int offset = sheet.SheetRows;
    if (im.sheetRows && *im.sheetRows != sheet.SheetRows) {
        sheet.SheetRows = *im.sheetRows;
        sheet::ResizeSheet(app);
    }
    applyCells(app, im, offset);
    // Only the number of image rows is used here; the texts were already moved into the sheet, and
    // each is replaced by AdjustFormula's result for its cell with 0 and the offset.
    for (std::size_t i = 0; i < im.cells.size(); ++i) {
        const int r = offset + int(i) + 1;
        for (int c = 1; c <= im.cols; ++c)
            sheet.CellText[c][r] = edit::AdjustFormula(app, c, r, 0, offset);
    }
    app.FileVersion = im.version;
}

bool ReadWorksheet(App& app, const QString& path)
{
    core::Result<WorksheetImage> image = LoadWorksheet(app, path, false);
    if (!image)
        return false;
    ApplyWorksheet(app, image.value());
    return true;
}

bool ReadWorksheetAppend(App& app, const QString& path)
{
    core::Result<WorksheetImage> image = LoadWorksheet(app, path, true);
    if (!image)
        return false;
    ApplyWorksheetAppend(app, image.value());
    return true;
}

} // namespace files
