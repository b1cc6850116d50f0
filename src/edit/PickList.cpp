/*
 * Builds and places the drop-down list that offers the earlier text entries of a column.
 * PickListItems collects the distinct marked texts from a window of rows around the given row and
 * sorts them in Japanese collation. OpenPickList turns pick-list mode on and returns those items;
 * lsWordKeyDown or lsWordExit turns it off again, and Enter commits the chosen item.
 * PickListGeometry places the list under the cell, or above it when it would pass the grid's
 * bottom.
 */
#include "edit/PickList.h"

#include "edit/Entry.h"
#include "state/App.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <algorithm>

namespace edit {

QStringList PickListItems(const core::Sheet& sheet, int c, int r)
{
    QStringList items;
    if (c < 1 || c > core::MaxCols)
        return items;
    // The window starts PickListSpan rows above r and spans PickListSpan + 1 rows, clipped at row
    // 1 and at SheetRows. Example with a span of 5: r = 3 gives rows 1..6, and r = 10 gives rows
    // 5..10.
    const int from = r > PickListSpan ? std::max(1, r - PickListSpan) : 1;
    const int to = std::min(sheet.SheetRows, from + PickListSpan);
    QSet<QString> seen;
    for (int row = from; row <= to; ++row) {
        const QString& t = sheet.CellText[c][row];
        // Only texts starting with an apostrophe or TextMark are offered, with that first
        // character removed.
        if (t.isEmpty() || (t.front() != u'\'' && t.front() != core::TextMark))
            continue;
        QString item = t.mid(1);
        // Duplicates are matched case-insensitively, and the first spelling met, from the top row
        // down, is kept.
        const QString key = item.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        items.append(std::move(item));
    }
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(items.begin(), items.end(), [&collator](const QString& x, const QString& y) {
        const int k = collator.compare(x, y);
        // Texts the collator calls equal fall back to code-unit order, so the result does not
        // depend on the order rows were read.
        return k != 0 ? k < 0 : x < y;
    });
    return items;
}

QStringList OpenPickList(App& app)
{
    SetPickListMode(app, true);
    return PickListItems(app.sheet, app.grid.col, app.grid.row);
}

bool lsWordKeyDown(App& app, Key key, const QString* selected)
{
    if (key != Key::Enter && key != Key::Escape)
        return false;
    SetPickListMode(app, false);
    if (key == Key::Enter && selected)
        CommitEntry(app, *selected);
    return true;
}

void lsWordExit(App& app)
{
    if (app.InputMode == 2)
        SetPickListMode(app, false);
}

PickListPlace PickListGeometry(const PickListFrame& f, int count)
{
    PickListPlace place;
    Rect& r = place.rect;
    r.left = f.gridLeft + f.cell.left;
    r.width = f.cell.width + 2;
    // With a scroll bar, the list widens by 12 on each side.
    if (count > PickListVisibleItems) {
        place.scrollBar = true;
        r.left -= 12;
        r.width += 24;
    }
    // The height fits between 1 and PickListVisibleItems items plus 4, so an empty list still gets
    // one row.
    r.height = f.itemHeight * std::clamp(count, 1, PickListVisibleItems) + 4;
    r.top = f.gridTop + f.cell.top + f.cell.height + 2;
    // The list moves above the cell only if it then starts at 0 or lower down; otherwise it stays
    // below and runs past gridBottom.
    if (r.top + r.height > f.gridBottom) {
        const int above = f.gridTop + f.cell.top - r.height;
        if (above >= 0)
            r.top = above;
    }
    return place;
}

} // namespace edit
