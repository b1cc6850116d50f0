/*
 * Opens a workbook into the one sheet the program has. OpenWorkbook checks the file and reads it
 * whole into a WorkbookImage through ReadWorkbook. Only after a successful read does it clear the
 * sheet and call ApplyWorkbook, which copies cells, lines, column formats, page layout, print area
 * and page breaks across. applyLayout maps the image's margins, grid flag and six header boxes
 * onto the page layout, and warnLeftOut reports cells that lay beyond the sheet. WorkbookNotes
 * builds the status note, and holding the file comes last.
 */
#include "files/xlsx/XlsxOpen.h"

#include "core/Cells.h"
#include "files/Access.h"
#include "files/FileCommands.h"
#include "files/OpenSteps.h"
#include "files/xlsx/XlsxFormulas.h"
#include "files/xlsx/XlsxReader.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "print/PrintArea.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"


#include <algorithm>

namespace files::xlsx {

namespace {

void applyLayout(App& app, const WorkbookImage& im)
{
    print::PageLayout& layout = app.pageLayout;
    // The reader fills the margins as top, bottom, left, right in millimetres, so txtOfs1 to
    // txtOfs4 take them in that order.
    if (im.marginsMm) {
        layout.txtOfs1 = QString::number((*im.marginsMm)[0]);
        layout.txtOfs2 = QString::number((*im.marginsMm)[1]);
        layout.txtOfs3 = QString::number((*im.marginsMm)[2]);
        layout.txtOfs4 = QString::number((*im.marginsMm)[3]);
    }
    // A sheet that gives no first page number starts its pages at 1.
    layout.txtTop = QString::number(im.firstPage.value_or(1));
    layout.chkGrid = im.printGrid;
    // Boxes 0 to 2 are the header's left, centre and right sections, and boxes 3 to 5 the
    // footer's, as the reader stores them.
    for (std::size_t k = 0; k < 6; ++k) {
        const HeaderBox& box = im.headers[k];
        layout.txtHdr[k] = box.text;
        // The box keeps the grid font for what the codes do not say.
        print::HeaderFont& font = layout.hdrFont[k];
        if (!box.fontName.isEmpty())
            font.font.name = box.fontName;
        if (box.fontSize > 0)
            font.font.size = std::clamp(box.fontSize, 1, 409);
        font.font.bold = box.bold;
        font.font.italic = box.italic;
        font.underline = box.underline;
        if (box.color) {
            const std::uint32_t rgb = *box.color;
            // Swaps the outer bytes of 0xRRGGBB, so that red ends up lowest: 0x112233 becomes
            // 0x332211.
            font.color = qint32(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        }
    }
}

void warnLeftOut(App& app, const QString& path, const WorkbookImage& im)
{
    // Nothing lay outside the sheet, so no message is shown.
    if (im.cellsRight == 0 && im.cellsBelow == 0)
        return;
    QString text = path + QStringLiteral(" には，シートに入らないデータがあります．");
    if (im.cellsRight > 0)
        text += QStringLiteral("\r\n") + QStringLiteral("Z列より右（")
            + ColumnLetters(im.farthestCol) + QStringLiteral("列まで）の ")
            + QString::number(im.cellsRight) + QStringLiteral(" 個のセル");
    if (im.cellsBelow > 0)
        text += QStringLiteral("\r\n") + QString::number(core::MaxRows)
            + QStringLiteral("行目より下（") + QString::number(im.farthestRow)
            + QStringLiteral("行目まで）の ") + QString::number(im.cellsBelow)
            + QStringLiteral(" 個のセル");
    text += QStringLiteral("\r\n") + QStringLiteral("は読み込みませんでした．");
    detail::ShowFileMessage(app, platform::Icon::Warning, text);
}

} // namespace

void ApplyWorkbook(App& app, WorkbookImage& im)
{
    core::Sheet& sheet = app.sheet;
    // Two rows past the last used one, or the highest row that a formula, print area, page break,
    // line, heading row or cursor names, whichever is larger, kept within 1..MaxRows. For example,
    // lastRow 10 and rowsNamed 5 give 12.
    sheet.SheetRows = std::clamp(std::max(im.lastRow + 2, im.rowsNamed), 1, core::MaxRows);
    // The sheet is resized before any cell is written, so CellText has SheetRows rows to take
    // them.
    sheet::ResizeSheet(app);
    for (int c = 1; c <= core::MaxCols; ++c) {
        std::vector<QString>& column = im.cells[std::size_t(c)];
        // Index 0 of each image column is unused, so a vector of size n holds rows 1..n-1, cut at
        // SheetRows.
        const int rows = std::min(int(column.size()) - 1, sheet.SheetRows);
        for (int r = 1; r <= rows; ++r)
            sheet.CellText[c][r] = std::move(column[std::size_t(r)]);
        for (std::size_t p = 0; p < 4; ++p) {
            const std::vector<std::uint8_t>& lines = im.lines[p][std::size_t(c)];
            const int lineRows = std::min(int(lines.size()) - 1, sheet.SheetRows);
            for (int r = 1; r <= lineRows; ++r)
                sheet.CellLines[p + 1][c][r] = lines[std::size_t(r)];
        }
        const WorkbookImage::Column& format = im.columns[std::size_t(c)];
        core::column_type& col = sheet.ColFormat[c];
        col.wid = format.wid;
        col.shosu = format.shosu;
        col.comma = format.comma;
        col.align = format.align;
    }
    sheet.LastCol = im.lastCol;
    sheet.LastRow = std::min(im.lastRow, sheet.SheetRows);
    // A heading row beyond the resized sheet is dropped instead of being cut.
    sheet.HeadingRow = im.headingRow <= sheet.SheetRows ? im.headingRow : 0;
    app.lineDialog.chkGrid = im.screenGrid;
    applyLayout(app, im);
    // A print area is taken only when its bottom lies inside the sheet, and it is then shown.
    if (im.printArea && im.printArea->bottom <= sheet.SheetRows) {
        sheet.PrintArea = *im.printArea;
        print::ShowPrintArea(app, true);
    }
    for (int row : im.pageBreaks) {
        // PageBreaks holds row numbers as text, so a row given twice is marked only once.
        if (row > sheet.SheetRows || sheet.PageBreaks.contains(QString::number(row)))
            continue;
        sheet.PageBreaks.append(QString::number(row));
        for (int c = 1; c <= core::MaxCols; ++c)
            sheet.CellLines[5][c][row] = core::PageBreakMark;
    }
    // The marks of cells are today's: nothing of an older worksheet is converted.
    app.FileVersion = 4.0;
}

QString WorkbookNotes(const WorkbookImage& im)
{
    QString notes;
    // The sheet's name is told only when the workbook has more than one sheet.
    if (im.sheetCount > 1)
        notes += QStringLiteral("シート「") + im.sheetName + QStringLiteral("」を読み込みました（")
            + QString::number(im.sheetCount) + QStringLiteral("シート中）．");
    if (im.formulasAsValues > 0)
        notes += QStringLiteral("計算式 ") + QString::number(im.formulasAsValues)
            + QStringLiteral(" 個は計算結果の値で読み込みました．");
    return notes;
}

bool OpenWorkbook(App& app, const QString& path, QString* notes)
{
    core::Sheet& sheet = app.sheet;
    // nullopt means the check failed and the file stays unopened. The value is the read-only state
    // to restore if reading fails.
    const std::optional<bool> wasReadOnly =
        detail::CheckBeforeOpen(app, path, QStringLiteral(" が存在しません."));
    if (!wasReadOnly)
        return false;
    sheet::BusyGuard busy(app);
    sheet::ShowStatus(app, QStringLiteral("Excelブック読み込み開始..."));
    // Read whole before the sheet is touched: a bad file leaves it as it was.
    // A batch run keeps its sheet to the end: the texts of numbers lie in its blocks.
    core::TextBlocks* texts =
        app.Displays == core::CellDisplays::All ? nullptr : &sheet.ImportedTexts;
    // The progress callback runs every hundred rows and processes window events, so the window
    // keeps answering during a long read.
    core::Result<WorkbookImage> read = ReadWorkbook(
        path, ReadLimits{},
        [&app](int row) {
            sheet::ShowStatus(app, QString::number(row) + QStringLiteral("行目 読み込み中"));
            app.window().processEvents();
        },
        texts);
    // On failure the sheet has not been touched yet. Only the current file's state is restored
    // before the error shows.
    if (!read) {
        busy.end();
        detail::RestoreCurrentFile(app, *wasReadOnly);
        detail::ShowFileMessage(app, platform::Icon::Error,
                                QStringLiteral("データの読み込みに失敗しました")
                                    + QStringLiteral("\r\n") + path + QStringLiteral("\r\n")
                                    + read.error().detail);
        return false;
    }
    WorkbookImage& im = read.value();
    // Header boxes, print area, heading row and cells are reset first, because ApplyWorkbook
    // expects a cleared sheet and writes only what the image has.
    print::ResetHeaderBoxes(app);
    print::ShowPrintArea(app, false);
    sheet.HeadingRow = 0;
    sheet::ClearCells(app, false);
    ApplyWorkbook(app, im);

    // The cursor goes to the workbook's active cell, which the reader has already capped to the
    // sheet.
    FinishOpen(app, path, im.cursorCol, im.cursorRow, false);
    sheet::ShowCellName(app);
    const QString note = WorkbookNotes(im);
    sheet::ShowStatus(app,
                      QStringLiteral("Excelブック読み込み終了.")
                          + (note.isEmpty() ? QString() : u' ' + note));
    UpdateTitle(app);
    // The busy state ends before the left-out warning, so that dialog is not shown while the sheet
    // is still busy.
    busy.end();
    warnLeftOut(app, path, im);
    if (notes)
        *notes = note;
    // Last, so that a note about the hold stays in the status bar.
    HoldFile(app, path);
    return true;
}

} // namespace files::xlsx
