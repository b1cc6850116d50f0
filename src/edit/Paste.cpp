/*
 * Copies and pastes cells by two routes. A copy records the selection as CopySource and puts its
 * display text on the clipboard with this instance's marker. A paste that finds the same marker
 * copies cells straight from CopySource, with formulas re-referenced and values and edges
 * included; any other clipboard text is split into lines and TAB fields and entered cell by cell
 * as typed input. Paste checks its preconditions, saves undo for the current cell, picks one of
 * four fills by route and target size, then recalculates only the changed block and redraws.
 */
#include "edit/Paste.h"

#include "calc/Recalc.h"
#include "core/Cells.h"
#include "edit/AdjustFormula.h"
#include "edit/Entry.h"
#include "edit/Undo.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

namespace edit {

namespace {

/// Cells counted beyond the first along both sides: 0 for a single cell.
int extraCells(const core::CellBlock& b)
{
    // Example: B2:D3 gives 4 + 3 - 2 - 2 = 3; the result is 0 only for a single cell, because each
    // side adds a span of zero or more.
    return b.right + b.bottom - b.left - b.top;
}

void warn(App& app, const QString& text)
{
    platform::Message message;
    message.icon = platform::Icon::Warning;
    message.text = text;
    app.dialogs().message(message);
}

/// Moves the current cell as a paste does, the selection collapsing onto it.
void setCurrentCell(App& app, int c, int r)
{
    core::GridState& grid = app.grid;
    grid.col = c;
    grid.row = r;
    grid.selection = core::CellBlock{c, c, r, r};
}

/// Cell (c, r) becomes what source cell (sc, sr) holds, its formula re-referenced to the
/// new place, with its value and its four cell edges.
void copyCell(App& app, int sc, int sr, int c, int r)
{
    core::Sheet& sheet = app.sheet;
    // Targets that CanWriteCell refuses, and sources outside the sheet, are skipped without a
    // message.
    if (!core::CanWriteCell(sheet, c, r) || !sheet.contains(sc, sr))
        return;
    // AdjustFormula gets the offset from source to target: copying B2 to D5 passes 2 columns and 3
    // rows.
    sheet.CellText[c][r] = AdjustFormula(app, sc, sr, c - sc, r - sr);
    sheet.CellValue[c][r] = sheet.CellValue[sc][sr];
    sheet::ShowCell(app, c, r);
    // The four edge planes are indexed 1 to 4.
    for (int p = 1; p <= 4; ++p)
        sheet.CellLines[p][c][r] = sheet.CellLines[p][sc][sr];
}

/// A line ends at CR LF, or at LF alone as this desktop's programs end their lines.
qsizetype lineEnd(QStringView text, qsizetype from, qsizetype& next)
{
    const qsizetype lf = text.indexOf(u'\n', from);
    if (lf < 0) {
        next = text.size();
        return text.size();
    }
    next = lf + 1;
    // next always points past the LF, while the returned end also drops a CR just before it.
    // Example: "a\r\nb" from 0 returns 1 and sets next to 3; when there is no LF, both are the
    // text's size.
    return lf > from && text[lf - 1] == u'\r' ? lf - 1 : lf;
}

/// The text without the line end that ends it, when that is its only line end.
QString singleValue(const QString& text)
{
    qsizetype next = 0;
    const qsizetype end = lineEnd(text, 0, next);
    // Example: "12\r\n" becomes "12", while "1\r\n2" and "1\r\n\r\n" keep their line ends.
    return next == text.size() && end < text.size() ? text.left(end) : text;
}

} // namespace

QString CopyText(const App& app, const core::CellBlock& block)
{
    const core::Sheet& sheet = app.sheet;
    QString text;
    for (int r = block.top; r <= block.bottom; ++r) {
        for (int c = block.left; c <= block.right; ++c) {
            // Cells of a row are joined by TAB, and every row, the last one too, ends in CR LF.
            if (c > block.left)
                text += u'\t';
            text += core::WithoutLeadingMark(sheet.GridText[c][r]);
        }
        text += u"\r\n";
    }
    return text;
}

void SetCopySource(App& app)
{
    const core::CellBlock block = app.grid.selection;
    app.sheet.CopySource = block;
    app.clipboard().setTextWithMarker(CopyText(app, block), app.InstanceId);
    sheet::ShowStatus(app,
                      QStringLiteral("コピー元を ") + core::CellName(block.left, block.top)
                          + QStringLiteral("～") + core::CellName(block.right, block.bottom)
                          + QStringLiteral(" に設定しました"));
}

void Paste(App& app)
{
    core::Sheet& sheet = app.sheet;
    const core::CellBlock target = app.grid.selection;
    const int d = extraCells(target);
    core::CellBlock& source = sheet.CopySource;
    platform::Clipboard& clipboard = app.clipboard();
    // The marker decides the route: a clipboard last written by this instance means an internal
    // paste, even though its text is present as well.
    const bool internal = clipboard.marker() == app.InstanceId;
    QString text;
    QString value;
    if (internal) {
        // A zero on any side means no copy source is set.
        if (source.left == 0 || source.right == 0 || source.top == 0 || source.bottom == 0) {
            warn(app, QStringLiteral("コピー元が指定されていません"));
            return;
        }
        // The rows it named are gone (the sheet has fewer rows now).
        if (source.top > sheet.SheetRows || source.bottom > sheet.SheetRows) {
            warn(app, QStringLiteral("コピー元が指定されていません"));
            // Clearing top and bottom makes the check above catch every later paste as well.
            source.top = 0;
            source.bottom = 0;
            return;
        }
        // Many-to-many is refused: one source cell fills a whole block, and many source cells are
        // placed from a single target cell.
        if (extraCells(source) > 0 && d > 0) {
            warn(app,
                 QStringLiteral("コピー元、貼り付け先とも複数セルが\r\n"
                                "指定されているので貼り付けを行いません。"));
            return;
        }
    } else {
        if (!clipboard.hasText())
            return;
        text = clipboard.text();
        value = singleValue(text);
        // The text counts as one value when, after singleValue drops a single trailing line end,
        // it holds no TAB and no LF.
        const bool single = !value.contains(u'\t') && !value.contains(u'\n');
        if (!single && d > 0) {
            warn(app,
                 QStringLiteral("コピー元、貼り付け先とも複数セルが\r\n"
                                "指定されているので貼り付けを行いません."));
            return;
        }
    }
    sheet::BusyGuard busy(app);
    // Undo keeps only the current cell's previous text, even when the paste writes many cells.
    SaveUndo(app, app.grid.col, app.grid.row);
    core::CellBlock changed = target;
    // For the two block fills, changed stays the target; the block pastes return the area they
    // actually wrote.
    if (internal && d > 0)
        FillFromSource(app, target);
    else if (internal)
        changed = PasteSourceBlock(app);
    else if (d > 0)
        FillWithText(app, target, value);
    else
        changed = PasteTextBlock(app, text);
    sheet.Modified = true;
    calc::RecalcCells(app, changed);
    app.window().gridChanged(platform::GridChange::Cells);
    app.window().gridChanged(platform::GridChange::CurrentCell);
    sheet::RefreshColumnHeadings(app);
    sheet::ShowCellName(app);
    sheet::ShowStatus(app, QStringLiteral("貼り付け処理終了."));
}

void FillFromSource(App& app, const core::CellBlock& block)
{
    const int sc = app.sheet.CopySource.left;
    const int sr = app.sheet.CopySource.top;
    for (int r = block.top; r <= block.bottom; ++r)
        for (int c = block.left; c <= block.right; ++c)
            copyCell(app, sc, sr, c, r);
    sheet::RescanExtent(app);
}

core::CellBlock PasteSourceBlock(App& app)
{
    const core::Sheet& sheet = app.sheet;
    const int x = app.grid.col;
    const int y = app.grid.row;
    const core::CellBlock s = sheet.CopySource;
    const int dx = x - s.left;
    const int dy = y - s.top;
    // The copy is clipped so its far edges stay within MaxCols and SheetRows. Example with 26
    // columns: source A1:C1 pasted at Y1 gives dx = 24 and right = min(3, 2) = 2, so only A and B
    // land, in Y and Z.
    const int right = std::min(s.right, core::MaxCols - dx);
    const int bottom = std::min(s.bottom, sheet.SheetRows - dy);
    // An overlapping source is read before its cells are overwritten.
    const bool leftward = s.left < x && x <= right;
    const bool upward = s.top < y && y <= bottom;
    for (int i = 0; i <= right - s.left; ++i) {
        const int c = leftward ? right - i : s.left + i;
        for (int j = 0; j <= bottom - s.top; ++j) {
            const int r = upward ? bottom - j : s.top + j;
            copyCell(app, c, r, c + dx, r + dy);
        }
    }
    sheet::RescanExtent(app);
    return core::CellBlock{x, right + dx, y, bottom + dy};
}

void FillWithText(App& app, const core::CellBlock& block, const QString& value)
{
    for (int r = block.top; r <= block.bottom; ++r)
        for (int c = block.left; c <= block.right; ++c) {
            // StoreEntry works on the current cell, so each target is made current first; the
            // bottom-right cell is left current.
            setCurrentCell(app, c, r);
            StoreEntry(app, value);
        }
}

core::CellBlock PasteTextBlock(App& app, const QString& text)
{
    const int x = app.grid.col;
    const int y = app.grid.row;
    core::CellBlock written{x, x, y, y};
    const QStringView all(text);
    qsizetype at = 0;
    int r = y;
    do {
        qsizetype next = 0;
        // A trailing line end leaves at equal to the size and ends the loop, so no empty last row
        // is entered; an empty text still enters one empty value at the current cell.
        const QStringView line = all.mid(at, lineEnd(all, at, next) - at);
        at = next;
        qsizetype field = 0;
        int c = x;
        do {
            // A trailing TAB ends the field loop without entering an empty last field, while empty
            // fields between TABs are entered as empty.
            const qsizetype tab = line.indexOf(u'\t', field);
            const qsizetype end = tab < 0 ? line.size() : tab;
            setCurrentCell(app, c, r);
            StoreEntry(app, line.mid(field, end - field).toString());
            written.right = std::max(written.right, c);
            written.bottom = std::max(written.bottom, r);
            field = tab < 0 ? line.size() : tab + 1;
            if (c == core::MaxCols)
                break;
            ++c;
        } while (field < line.size());
        if (r == app.sheet.SheetRows)
            break;
        ++r;
    } while (at < all.size());
    // The current cell goes back to where the paste started.
    setCurrentCell(app, x, y);
    return written;
}

} // namespace edit
