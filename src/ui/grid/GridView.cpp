/*
 * A table view for the grid that hands its events to the main window. It never takes focus or
 * edits, header sections are fixed, and scrolling moves by whole items so scrollbar values count
 * rows and columns. Presses and releases call GClick and GMouseUp; a left drag is turned into a
 * selection here, scrolling at the viewport edges; a left double-click on a cell runs Link; the
 * wheel goes to the window; and each scroll or resize reports GTopLeftChanged.
 */
#include "ui/grid/GridView.h"

#include "sheet/Busy.h"
#include "ui/window/TF.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace ui {

GridView::GridView(TF& window, QWidget* parent)
    : QTableView(parent)
    , m_window(window)
{
    // Keys never reach the table's own navigation, because the view never holds keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // The delegate draws the cell separator lines itself, under the ruled lines.
    setShowGrid(false);
    setCornerButtonEnabled(false);
    // Per-item scrolling makes each scrollbar value a row or column index, which topRow and
    // leftCol depend on: value 0 puts row 1 at the top.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setContextMenuPolicy(Qt::CustomContextMenu);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // Sections cannot be resized by dragging, and the minimum of 1 lets code make them very
        // narrow.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setTracking(true);
}

int GridView::topRow() const
{
    return verticalScrollBar()->value() + 1;
}

int GridView::leftCol() const
{
    return horizontalScrollBar()->value() + 1;
}

int GridView::fullyVisibleRows() const
{
    const int height = viewport()->height();
    int rows = 0;
    int y = 0;
    // Row heights from the top row are summed until they pass the viewport; a row cut off at the
    // bottom is not counted. Height 100 with 30 px rows gives 30, 60, 90, then 120 stops the count
    // at 3.
    for (int r = topRow() - 1; r < model()->rowCount(); ++r) {
        y += rowHeight(r);
        if (y > height)
            break;
        ++rows;
    }
    return rows;
}

int GridView::fullyVisibleCols() const
{
    const int width = viewport()->width();
    int cols = 0;
    int x = 0;
    for (int c = leftCol() - 1; c < model()->columnCount(); ++c) {
        x += columnWidth(c);
        if (x > width)
            break;
        ++cols;
    }
    return cols;
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    // The window hears of every press, even a right-button press or one while busy.
    m_window.GClick();
    // The right button opens the popup menu and leaves the current cell alone; while a long
    // loop changes the sheet no button moves the current cell.
    if (event->button() == Qt::RightButton || sheet::IsBusy(m_window.app())) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // Taken after the base press has moved the current cell, so only a left press stores the
    // pressed cell as the drag anchor.
    m_dragStart = event->button() == Qt::LeftButton ? currentIndex() : QModelIndex();
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    if (sheet::IsBusy(m_window.app())) {
        event->accept();
        return;
    }
    // Without the left button or an anchor, the view behaves as usual.
    if (!(event->buttons() & Qt::LeftButton) || !m_dragStart.isValid()) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Dragging spans the range from the pressed cell; the current cell stays there.
    QPoint pos = event->position().toPoint();
    const QRect area = viewport()->rect();
    // Each move event at or past an edge scrolls one row or column, so holding the pointer outside
    // keeps scrolling as it moves.
    if (pos.y() >= area.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    else if (pos.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    if (pos.x() >= area.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);
    else if (pos.x() < 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 1);
    // Clamping the point into the viewport lets indexAt find the edge cell even when the pointer
    // is outside, and the new range replaces the old selection.
    pos.setX(std::clamp(pos.x(), 0, area.right() - 1));
    pos.setY(std::clamp(pos.y(), 0, area.bottom() - 1));
    const QModelIndex over = indexAt(pos);
    if (over.isValid())
        selectionModel()->select(QItemSelection(m_dragStart, over),
                                 QItemSelectionModel::ClearAndSelect);
    // The base handler is skipped so the current cell stays on the anchor.
    event->accept();
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    // The anchor is cleared before the base release and before GMouseUp.
    m_dragStart = QModelIndex();
    QTableView::mouseReleaseEvent(event);
    m_window.GMouseUp();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // The base runs first; only a left double-click that lands on a cell runs Link.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        m_window.runCommand(CommandId::Link);
}

void GridView::wheelEvent(QWheelEvent* event)
{
    // The base handler is not called, so all wheel scrolling is the window's.
    m_window.scrollByWheel(event);
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Called after the base has scrolled, so the scrollbars already show the new top-left.
    m_window.GTopLeftChanged();
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    m_window.GTopLeftChanged();
}

} // namespace ui
