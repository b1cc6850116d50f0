/*
 * Searches a list of text files for a string and lists every field that contains it in a fresh
 * sheet. Row 1 holds the title, and each hit takes a row from row 3 on: column A holds the quoted
 * path with the field's cell name, and column B holds the field's text. RunFileSearch asks the
 * dialog, and PrepareResultSheet saves or discards the current sheet and empties it. SearchFiles
 * then reads the files in turn through searchOneFile; a Run carries the next free row and the hit
 * count from one file to the next.
 */
#include "tools/FileSearch.h"

#include "state/App.h"
#include "sheet/Busy.h"
#include "core/Cells.h"
#include "sheet/Display.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "edit/Entry.h"
#include "files/FileCommands.h"
#include "files/Fields.h"
#include "files/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "state/SearchDialogState.h"

namespace tools {

namespace {

// The state that one search carries across its files; nextRow starts at 3, which leaves row 2
// empty under the title.
struct Run {
    QString text; // upper-cased when the case is ignored
    bool ignoreCase = false;
    int nextRow = 3;
    int hits = 0;
};

void storeResultCell(App& app, const QString& text, int c, int r)
{
    core::Sheet& sheet = app.sheet;
    // A cell that may not be written is skipped without a message.
    if (!core::CanWriteCell(sheet, c, r))
        return;
    sheet.Modified = true;
    const QString stored = edit::ClassifyEntry(app, text, false);
    sheet.CellText[c][r] = stored;
    sheet.CellValue[c][r] = core::NumericValue(stored);
    sheet::ShowCell(app, c, r);
}

/// Grows the sheet in steps of 100 rows until the row lies inside it; false beyond the
/// largest sheet.
bool ensureRow(App& app, int row)
{
    if (row > core::MaxRows)
        return false;
    if (row <= app.sheet.SheetRows)
        return true;
    // Example: with 103 rows and row 250 asked for, the sheet grows to 203 and then to 303 rows;
    // the last step is cut to MaxRows.
    while (app.sheet.SheetRows < row)
        app.sheet.SheetRows = std::min(app.sheet.SheetRows + 100, core::MaxRows);
    sheet::ResizeSheet(app);
    return true;
}

/// False when the file could not be read.
bool searchOneFile(App& app, const QString& path, Run& run)
{
    const core::Result<QStringList> read = files::ReadTextLines(path);
    if (!read) {
        platform::Message message;
        message.icon = platform::Icon::Error;
        // The platform's reason on a line of its own, as after a failed save.
        message.text = path + QStringLiteral(" が読み込めません.") + QStringLiteral("\r\n")
            + read.error().detail;
        app.dialogs().message(message);
        return false;
    }
    const QStringList& lines = read.value();
    // In a worksheet, only the lines after a Data line and before a Lines line are searched;
    // without a Data line, the search starts at the first line.
    const bool worksheet = path.endsWith(u".mvx", Qt::CaseInsensitive);
    qsizetype first = 0;
    if (worksheet) {
        const qsizetype data = lines.indexOf(QStringLiteral("Data"));
        first = data >= 0 ? data + 1 : 0;
    }
    const QString quotedPath = u'"' + path + QStringLiteral("\" ");
    int n = 0;
    for (qsizetype i = first; i < lines.size(); ++i) {
        if (worksheet && lines[i] == u"Lines")
            break;
        QString line = lines[i];
        line.replace(QChar(0x0007), QStringLiteral("\"\""));
        const QStringList fields = files::SplitFields(line);
        // n numbers the lines from the first line searched, so the first field of the third data
        // line is named A3.
        ++n;
        for (qsizetype j = 0; j < fields.size(); ++j) {
            const QString& v = fields[j];
            if (v.isEmpty())
                continue;
            // f is used only for the comparison; the listed text comes from the unchanged field.
            const QString f = run.ignoreCase ? v.toUpper() : v;
            if (!f.contains(run.text))
                continue;
            // Returning true keeps SearchFiles from treating a full sheet as a read failure.
            if (!ensureRow(app, run.nextRow))
                return true; // the sheet is full: later hits cannot be listed
            const int c = int(j) + 1;
            // A field beyond the sheet's last column gets only the path, with no cell name.
            storeResultCell(app, quotedPath + (c <= core::MaxCols ? core::CellName(c, n) : QString()),
                            1, run.nextRow);
            // A worksheet field starts with its kind mark; the result shows the text.
            QString shown = v;
            if (worksheet && !shown.isEmpty()
                && (shown[0] == QChar(core::TextMark) || shown[0] == QChar(core::NumberMark)))
                shown.remove(0, 1);
            // The test is on the field as read, before any mark is removed; the leading quote
            // keeps the stored hit as forced text.
            if (f.startsWith(u'='))
                shown.prepend(u'\'');
            storeResultCell(app, shown, 2, run.nextRow);
            ++run.nextRow;
            ++run.hits;
        }
    }
    return true;
}

} // namespace

void AcceptFileSearch(FileSearchDialogState& state, QStringList& history)
{
    if (!state.cbStr.isEmpty())
        AddToHistory(history, state.cbStr);
}

void RunFileSearch(App& app)
{
    FileSearchDialogState& d = app.fileSearchDialog;
    if (!app.dialogs().askFileSearch(d, app.sheet.SearchHistory))
        return;
    // An empty text or an empty file list ends the command before the current sheet is touched.
    if (d.cbStr.isEmpty() || d.lbFiles.isEmpty() || !PrepareResultSheet(app))
        return;
    SearchFiles(app);
}

bool PrepareResultSheet(App& app)
{
    core::Sheet& sheet = app.sheet;
    if (sheet.Modified) {
        platform::Message question;
        question.icon = platform::Icon::Question;
        question.text = QStringLiteral("ファイル検索の結果は新しいワークシートに表示されます．\r\n"
                                       "現データを保存しますか？\r\n"
                                       "(「いいえ」=データを破棄して検索．)");
        question.buttons = platform::Buttons::YesNoCancel;
        const platform::Answer answer = app.dialogs().message(question);
        // Yes saves first and goes on only if the save happened; No goes on without saving.
        if (answer == platform::Answer::Cancel)
            return false;
        if (answer == platform::Answer::Yes && !files::SaveCommand(app, false))
            return false;
    }
    if (sheet.SheetRows < 103) {
        sheet.SheetRows = 103;
        sheet::ResizeSheet(app);
    }
    files::NewSheet(app);
    sheet::RefreshHeaders(app);
    // Columns A and B, which take the path and the text, get width 50.
    for (int c = 1; c <= 2; ++c) {
        sheet.ColFormat[c].wid = 50;
        sheet::BuildColumnFormat(app, c);
    }
    return true;
}

bool SearchFiles(App& app)
{
    const FileSearchDialogState& d = app.fileSearchDialog;
    sheet::BusyGuard busy(app);
    Run run;
    run.ignoreCase = d.optCase == LetterCase::Ignored;
    // The title shows the text as typed, before any upper-casing.
    storeResultCell(app, QStringLiteral("「") + d.cbStr + QStringLiteral("」検索結果"), 1, 1);
    run.text = run.ignoreCase ? d.cbStr.toUpper() : d.cbStr;
    bool ok = true;
    for (const QString& name : d.lbFiles) {
        sheet::ShowStatus(app, name + QStringLiteral(" 検索中..."));
        app.window().processEvents();
        const int before = run.nextRow;
        if (!searchOneFile(app, d.txDir + name, run)) {
            ok = false;
            break;
        }
        // A file without hits adds no empty row.
        if (run.nextRow > before)
            ++run.nextRow; // one empty row after the hits of a file
    }
    // The result cells were written directly, so the extent and the headers are taken anew
    // afterwards.
    sheet::RescanExtent(app);
    sheet::RefreshHeaders(app);
    app.window().gridChanged(platform::GridChange::Cells);
    // After a read failure, the status line still names the file that failed.
    if (ok)
        sheet::ShowStatus(app, QStringLiteral("ファイル検索完了．") + QString::number(run.hits)
                                  + QStringLiteral("件見つかりました．"));
    return ok;
}

} // namespace tools
