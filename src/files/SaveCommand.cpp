/*
 * Saves the whole sheet, or with saveAs a selection of more than one cell, in one of five save
 * formats. SaveCommand chooses the block and filter and opens the save dialog unless this is a
 * plain save of an existing worksheet file. It then checks write access and lets writeBlock pick
 * the writer, which writes to sheet.FileName as it stands after that check. A refused or failed
 * write goes through abandonSave, which restores the previous FileName and its hold.
 */
#include "files/Access.h"
#include "files/Csv.h"
#include "files/FileCommands.h"
#include "files/FileNames.h"
#include "files/WorksheetWriter.h"
#include "files/xlsx/XlsxWriter.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "settings/RecentFiles.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QFileInfo>

namespace files {

namespace {

// The defaults c2 = 0 and r2 = 0 make an empty block.
struct Block {
    int c1 = 1;
    int c2 = 0;
    int r1 = 1;
    int r2 = 0;
};

// Filter 1 writes a worksheet, 2 and 3 a CSV (the filter is passed on), 5 a workbook, and any
// other filter, 4 in practice, a text file.
core::Result<core::Unit> writeBlock(App& app, int filter, const Block& b)
{
    const QString& path = app.sheet.FileName;
    switch (filter) {
    case 1: return WriteWorksheet(app, path, b.c1, b.c2, b.r1, b.r2);
    case 2:
    case 3: return WriteCsv(app, path, b.c1, b.c2, filter, b.r1, b.r2);
    case 5: return xlsx::WriteWorkbook(app, path, b.c1, b.c2, b.r1, b.r2);
    default: return WriteTxt(app, path, b.c1, b.c2, b.r1, b.r2);
    }
}

// Returns false, so the caller treats the sheet as unsaved.
bool refuseReadOnly(App& app)
{
    platform::Message warning;
    warning.icon = platform::Icon::Warning;
    warning.text = QFileInfo(app.sheet.FileName).fileName()
        + QStringLiteral(" は読み取り専用です。") + QStringLiteral("\r\n")
        + QStringLiteral("別の名前で保存してください。");
    app.dialogs().message(warning);
    return false;
}

/// A refused or failed write: the previous file is current (and held) again.
bool abandonSave(App& app, const QString& previous)
{
    app.sheet.FileName = previous;
    if (!previous.isEmpty())
        HoldFile(app, previous);
    UpdateTitle(app);
    return false;
}

} // namespace

bool SaveCommand(App& app, bool saveAs)
{
    core::Sheet& sheet = app.sheet;
    // Only a plain save is refused for a read-only file; Save As may write elsewhere.
    if (!saveAs && sheet.ReadOnly)
        return refuseReadOnly(app);
    // The extent is rescanned, so the whole-sheet block ends at the current LastCol and LastRow.
    sheet::RescanExtent(app);
    const core::CellBlock& sel = app.grid.selection;
    Block block{1, sheet.LastCol, 1, sheet.LastRow};
    QString title = QStringLiteral("全範囲の保存");
    // With Save As and a selection of B2:D5, the block becomes {2, 4, 2, 5}; a single selected
    // cell still saves the whole sheet.
    if (saveAs && (sel.left != sel.right || sel.top != sel.bottom)) {
        block = Block{sel.left, sel.right, sel.top, sel.bottom};
        title = QStringLiteral("指定範囲の保存");
    }
    // FilterOfPath gives 0 for an unknown extension, so only a named .MVX file skips the dialog on
    // a plain save.
    int filter = FilterOfPath(sheet.FileName);
    QString name = sheet.FileName;
    if (saveAs || filter != 1 || sheet.FileName.isEmpty()) {
        const std::optional<platform::SaveChoice> choice = app.fileDialogs().saveFile(
            platform::SaveRequest{title, WithoutExtension(sheet.FileName), filter,
                                  QString::fromUtf16(SaveFilter), SaveTarget});
        if (!choice)
            return false;
        name = choice->path;
        filter = choice->filterIndex;
        // The dialog's encoding choice is kept for later saves.
        app.SaveUnicode = choice->unicode;
    }
    // Nothing written is reported as such, so that the close and open questions do not
    // discard the sheet.
    if (name.isEmpty() || filter < 1 || filter > 5) {
        UpdateTitle(app);
        return false;
    }
    sheet::BusyGuard busy(app);
    sheet::ShowStatus(app, QStringLiteral("ファイルへ書き込み中..."));
    const QString previous = sheet.FileName;
    // The access check uses the same target the dialog was given, for example "book" with filter 2
    // gives "book.CSV", or an existing "book.csv".
    if (!CheckWriteAccess(app, ExistingSpelling(PathWithExtension(name, SaveExtension(filter))))) {
        busy.end();
        return abandonSave(app, previous);
    }
    const core::Result<core::Unit> written = writeBlock(app, filter, block);
    if (!written) {
        // The target is read before abandonSave resets FileName.
        const QString target = sheet.FileName;
        busy.end();
        abandonSave(app, previous);
        platform::Message error;
        error.icon = platform::Icon::Error;
        error.text = target + QStringLiteral("\r\n") + written.error().detail;
        app.dialogs().message(error);
        return false;
    }
    // The saved file is writable by us now, so it is held like a file opened for writing.
    sheet.ReadOnly = false;
    sheet.Modified = false;
    // Only a successful write records the file as recent.
    settings::AddRecentFile(app, sheet.FileName);
    sheet::ShowStatus(app, QStringLiteral("ファイルへの書き込み完了."));
    busy.end();
    UpdateTitle(app);
    // Last, so that a note about the hold stays in the status bar.
    HoldFile(app, sheet.FileName);
    return true;
}

} // namespace files
