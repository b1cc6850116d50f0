/*
 * Opens worksheet, workbook and CSV files into the shared App sheet, appends worksheet rows, and
 * asks about unsaved changes before opening. OpenFile picks a reader by the upper-cased extension.
 * The worksheet path checks the file, loads a whole image, and only then clears the sheet, applies
 * the image and runs FinishWorksheetOpen, which builds on FinishOpen. FinishOpen and
 * FinishWorksheetAppend keep one order: extent and headers, then conversion of older cells, then
 * number values and display, then the full recalculation, then headings. The hold on the file is
 * taken last, so that its status note is not overwritten.
 */
#include "files/FileCommands.h"

#include "calc/Recalc.h"
#include "core/Cells.h"
#include "edit/Undo.h"
#include "files/Access.h"
#include "files/Csv.h"
#include "files/FileNames.h"
#include "files/OpenSteps.h"
#include "files/WorksheetReader.h"
#include "files/xlsx/XlsxOpen.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Window.h"
#include "print/PrintArea.h"
#include "settings/RecentFiles.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QFileInfo>

namespace files {

namespace {

/// The saved cursor cell, scrolled to the middle of the view when it lies beyond it.
void moveToSavedCell(App& app, int col, int row)
{
    core::GridState& grid = app.grid;
    // Clamping puts a stored cursor that lies outside the grid on its nearest edge: the column
    // within 1..MaxCols, the row within 1..SheetRows.
    col = std::clamp(col, 1, core::MaxCols);
    row = std::clamp(row, 1, app.sheet.SheetRows);
    // With visibleCols 10, column 25 gives leftCol 20, so the cursor sits mid-view; column 8 fits
    // the first screen and gives leftCol 1.
    grid.leftCol = col > grid.visibleCols ? col - grid.visibleCols / 2 : 1;
    grid.topRow = row > grid.visibleRows ? row - grid.visibleRows / 2 : 1;
    // Cursor and anchor are set together, so the selection is the single cell and no extended
    // range survives from the previous sheet.
    grid.col = grid.anchorCol = col;
    grid.row = grid.anchorRow = row;
    grid.selection = core::CellBlock{col, col, row, row};
    app.window().gridChanged(platform::GridChange::CurrentCell);
}

/// Shows texts and numbers before the recalculation, so that the error marks it writes for
/// failing formulas stay visible. Number cells from row `fromRow` on get their value first,
/// which the readers leave to the recalculation.
void showBeforeRecalc(App& app, int fromRow)
{
    core::Sheet& sheet = app.sheet;
    // Only cells whose text begins with NumberMark get a value, and only from fromRow on, so an
    // append leaves the values of earlier rows as they were.
    for (int c = 1; c <= sheet.LastCol; ++c)
        for (int r = std::max(fromRow, 1); r <= sheet.LastRow; ++r)
            if (sheet.CellText[c][r].startsWith(core::NumberMark))
                sheet.CellValue[c][r] = core::NumericValue(sheet.CellText[c][r]);
    sheet::ShowAllCells(app);
}

} // namespace

void FinishOpen(App& app, const QString& path, int cursorCol, int cursorRow, bool convertOldCells)
{
    core::Sheet& sheet = app.sheet;
    // The row count comes from LastRow as the reader left it; processEvents lets the status bar
    // paint before the long steps that follow.
    sheet::ShowStatus(app,
                      QString::number(sheet.LastRow) + QStringLiteral("行読み込み完了．計算中..."));
    app.window().processEvents();
    // FileName is set first, since the later steps and the title use it.
    sheet.FileName = path;
    // Every column up to MaxCols gets its format, not only the used ones, since the reader
    // replaced all column settings.
    for (int c = 1; c <= core::MaxCols; ++c)
        sheet::BuildColumnFormat(app, c);
    // LastCol and LastRow are recomputed from the cells here, and the loops of showBeforeRecalc
    // rely on them.
    sheet::RescanExtent(app);
    sheet::ApplyFont(app);
    app.grid.gridLines = app.lineDialog.chkGrid;
    app.window().gridChanged(platform::GridChange::Layout);
    moveToSavedCell(app, cursorCol, cursorRow);
    // A freshly opened sheet counts as unchanged, so closing it at once asks nothing.
    sheet.Modified = false;
    app.SaveUnicode = true;
    settings::AddRecentFile(app, path);
    sheet::RefreshHeaders(app);
    // Worksheets pass true; conversion runs over the whole sheet from row 1 and before any value
    // is shown.
    if (convertOldCells)
        ConvertOldCells(app, 1);
    showBeforeRecalc(app, 1);
    calc::RecalcAll(app);
    sheet::RefreshColumnHeadings(app);
    // The undo history starts from the opened sheet, so the first undo cannot bring back the
    // previous file's cells.
    edit::SaveUndo(app, 0, 0);
}

void FinishWorksheetOpen(App& app, const QString& path, const WorksheetImage& image)
{
    // The cursor saved in the worksheet image is restored, and older worksheet cells are always
    // converted.
    FinishOpen(app, path, image.cursorCol, image.cursorRow, true);
    CheckMixedOperators(app);
    sheet::ShowCellName(app);
    sheet::ShowStatus(app, QStringLiteral("データ読み込み終了."));
    // The title is set last, once FileName and the read-only flag are final.
    UpdateTitle(app);
}

void OpenFile(App& app, const QString& path)
{
    // The extension is compared upper-cased, so ".mvx" and ".Mvx" open as worksheets; a path
    // without an extension gives an empty string and is read as CSV.
    const QString ext = UpperExtension(path);
    if (ext == u".MVX")
        OpenWorksheet(app, path);
    else if (ext == u".XLSX")
        xlsx::OpenWorkbook(app, path);
    else
        OpenCsv(app, path);
}

bool AskSaveChanges(App& app, const QString& caption, const QString& text)
{
    platform::Message question;
    question.icon = platform::Icon::Question;
    question.caption = caption;
    question.text = text;
    question.buttons = platform::Buttons::YesNoCancel;
    // The three texts stand on the Yes, No and Cancel buttons: save, discard, cancel.
    question.buttonTexts = QStringList{QStringLiteral("保存(&S)"), QStringLiteral("破棄(&D)"),
                                       QStringLiteral("キャンセル")};
    switch (app.dialogs().message(question)) {
    case platform::Answer::Yes:
    // Saving is a plain save, and its result is passed on, so a cancelled or failed save stops the
    // caller just like Cancel.
    case platform::Answer::Ok: return SaveCommand(app, false);
    // Discarding lets the caller go on without saving.
    case platform::Answer::No: return true;
    case platform::Answer::Cancel: break;
    }
    return false;
}

namespace {

bool askBeforeOpen(App& app)
{
    // An unmodified sheet is given up without a question.
    if (!app.sheet.Modified)
        return true;
    return AskSaveChanges(app, QStringLiteral("開く"),
                          QStringLiteral("データが変更されていますが\r\n保存しますか？"));
}

} // namespace

void OpenCommand(App& app)
{
    if (!askBeforeOpen(app))
        return;
    const std::optional<QString> path =
        app.fileDialogs().openFile(QStringLiteral("開く"), QString::fromUtf16(OpenFilter));
    // A cancelled dialog gives no path or an empty one, and nothing is opened.
    if (path && !path->isEmpty())
        OpenFile(app, *path);
}

void OpenRecent(App& app, int index)
{
    // An index outside the list is ignored before any question is asked.
    if (index < 0 || index >= app.sheet.RecentFiles.size())
        return;
    // The path is copied before the question, whose save may record a recent file.
    const QString path = app.sheet.RecentFiles[index];
    if (!askBeforeOpen(app))
        return;
    OpenFile(app, path);
}

bool OpenWorksheet(App& app, const QString& path)
{
    core::Sheet& sheet = app.sheet;
    // Nullopt means the file is missing or access was refused and the user was already told;
    // otherwise the value is the previous read-only flag.
    const std::optional<bool> wasReadOnly =
        detail::CheckBeforeOpen(app, path, QStringLiteral(" が存在しません."));
    if (!wasReadOnly)
        return false;
    sheet::BusyGuard busy(app);
    sheet::ShowStatus(app, QStringLiteral("Mavix データ読み込み開始..."));
    // The whole file is read and checked before the sheet is touched, so that a bad file
    // leaves the current sheet as it was.
    core::Result<WorksheetImage> image = LoadWorksheet(app, path, false);
    if (!image) {
        // Busy state ends before the message box appears.
        busy.end();
        // This sets ReadOnly back to its value from before the access check and holds the previous
        // file again.
        detail::RestoreCurrentFile(app, *wasReadOnly);
        detail::ShowFileMessage(app, platform::Icon::Error,
                                QStringLiteral("データの読み込みに失敗しました"));
        return false;
    }
    // Print headers, print area and heading row are reset only after a successful load, just
    // before the cells are cleared.
    print::ResetHeaderBoxes(app);
    print::ShowPrintArea(app, false);
    sheet.HeadingRow = 0;
    sheet::ClearCells(app, false);
    ApplyWorksheet(app, image.value());
    FinishWorksheetOpen(app, path, image.value());
    // Last, so that a note about the hold stays in the status bar.
    HoldFile(app, path);
    return true;
}

void AppendCommand(App& app)
{
    core::Sheet& sheet = app.sheet;
    const std::optional<QString> chosen =
        app.fileDialogs().openFile(QStringLiteral("追加読み込み"), QString::fromUtf16(OpenFilter));
    if (!chosen || chosen->isEmpty())
        return;
    const QString& path = *chosen;
    // Only worksheet files can be appended; the extension check ignores letter case.
    if (UpperExtension(path) != u".MVX") {
        detail::ShowFileMessage(app, platform::Icon::Error,
                                path + QStringLiteral(" は") + QStringLiteral("\r\n")
                                    + QStringLiteral("Mavixのファイルではありません."));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        detail::ShowFileMessage(app, platform::Icon::Error,
                                path + QStringLiteral(" が読み込めません."));
        return;
    }
    sheet::BusyGuard busy(app);
    sheet::ShowStatus(app, QStringLiteral("Mavix データ 追加読み込み開始..."));
    // The appended rows start after the current SheetRows: with SheetRows 1000, the first appended
    // row is 1001.
    const int offset = sheet.SheetRows;
    core::Result<WorksheetImage> image = LoadWorksheet(app, path, true);
    if (!image) {
        busy.end();
        detail::ShowFileMessage(app, platform::Icon::Error,
                                QStringLiteral("データの読み込みに失敗しました"));
        return;
    }
    print::ShowPrintArea(app, false);
    // Unsaved edits made before the append stay protected by the close question.
    const bool wasModified = sheet.Modified;
    ApplyWorksheetAppend(app, image.value());
    FinishWorksheetAppend(app, offset + 1, wasModified);
}

void FinishWorksheetAppend(App& app, int firstRow, bool wasModified)
{
    core::Sheet& sheet = app.sheet;
    // The extent is rescanned first, so the status text counts the appended rows.
    sheet::RescanExtent(app);
    sheet::ShowStatus(app,
                      QString::number(sheet.LastRow) + QStringLiteral("行まで追加完了．計算中..."));
    app.window().processEvents();
    // Modified goes back to its value from before the append.
    sheet.Modified = wasModified;
    sheet::RefreshHeaders(app);
    // Conversion and number values start at firstRow, so existing rows are not converted twice;
    // the recalculation still covers the whole sheet.
    ConvertOldCells(app, firstRow);
    showBeforeRecalc(app, firstRow);
    calc::RecalcAll(app);
    sheet::RefreshColumnHeadings(app);
    CheckMixedOperators(app);
    sheet::ShowCellName(app);
    sheet::ShowStatus(app, QStringLiteral("データ追加読み込み終了."));
}

void UpdateTitle(App& app)
{
    const core::Sheet& sheet = app.sheet;
    // A sheet without a file name is titled as a new sheet.
    if (sheet.FileName.isEmpty()) {
        app.window().setWindowTitle(QStringLiteral("Mavix - [新規]"));
        return;
    }
    QString title = QStringLiteral("Mavix - ") + sheet.FileName;
    if (sheet.ReadOnly)
        title += QStringLiteral(" [読み取り専用]");
    app.window().setWindowTitle(title);
}

void OpenStartupFile(App& app, const QString& path, const QString& cellName)
{
    // The name may be relative to the directory the program started in; the title and the
    // recent files keep it whole, so that it still opens from anywhere.
    OpenFile(app, QFileInfo(path).absoluteFilePath());
    // An empty cell name keeps the cursor where the opened file left it.
    if (cellName.isEmpty())
        return;
    const core::CellPos pos = core::ParseCellName(cellName);
    // A name that parses to a cell outside the columns 1..MaxCols or the rows 1..SheetRows is
    // ignored.
    if (pos.col < 1 || pos.col > core::MaxCols || pos.row < 1 || pos.row > app.sheet.SheetRows)
        return;
    core::GridState& grid = app.grid;
    // The cursor moves without scrolling: leftCol and topRow stay as the open set them.
    grid.col = grid.anchorCol = pos.col;
    grid.row = grid.anchorRow = pos.row;
    grid.selection = core::CellBlock{pos.col, pos.col, pos.row, pos.row};
    app.window().gridChanged(platform::GridChange::CurrentCell);
    sheet::ShowCellName(app);
}

} // namespace files
