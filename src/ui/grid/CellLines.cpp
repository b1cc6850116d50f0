/*
 * Turns the sheet's per-cell line codes into Qt drawing. LinePen builds a pen from a style index
 * and a colour index through the print tables, DrawLineSide draws one edge of a cell with it, and
 * DrawCellLines walks every plane of a cell and draws the edges whose codes say so.
 */
#include "ui/grid/CellLines.h"

#include "core/Sheet.h"
#include "print/Lines.h"

#include <QPainter>
#include <QRect>

namespace ui {

namespace {

// A style outside the listed cases falls back to a solid line.
Qt::PenStyle qtPenStyle(print::PenStyle style)
{
    switch (style) {
    case print::PenStyle::Solid: return Qt::SolidLine;
    case print::PenStyle::Dash: return Qt::DashLine;
    case print::PenStyle::Dot: return Qt::DotLine;
    case print::PenStyle::DashDot: return Qt::DashDotLine;
    case print::PenStyle::DashDotDot: return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

} // namespace

QPen LinePen(int style, int color)
{
    const print::LineStyle& lineStyle = print::LineStyles[std::size_t(style)];
    // The colour is masked to 0..15, so 18 gives palette entry 2; the style is not checked here,
    // and DrawLineSide only passes 1..LineStyleCount.
    QPen pen(QColor::fromRgb(print::LinePalette[std::size_t(color & 15)]));
    pen.setStyle(qtPenStyle(lineStyle.pen));
    pen.setWidth(lineStyle.width);
    // Flat caps keep wide lines from reaching past their end points.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void DrawLineSide(QPainter& painter, const QRect& rect, int plane, int style, int color)
{
    // Out-of-range input returns before the painter's pen is touched.
    if (plane < 1 || plane > core::LinePlanes || style < 1 || style > print::LineStyleCount)
        return;
    const int left = rect.left();
    const int top = rect.top();
    // One pixel past rect.right(): left 10 and width 50 give 60, while rect.right() is 59.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    painter.setPen(LinePen(style, color));
    switch (plane) {
    case 1: painter.drawLine(left, top, left, bottom); break;
    case 2: painter.drawLine(right, top, right, bottom); break;
    case 4: painter.drawLine(left, bottom, right, bottom); break;
    default: painter.drawLine(left, top, right, top); break; // 3, and 5 the page break
    }
}

void DrawCellLines(QPainter& painter, const core::Sheet& sheet, int c, int r, const QRect& rect,
                   const QColor& frameColor)
{
    for (int plane = 1; plane <= core::LinePlanes; ++plane) {
        // Each plane holds its own code for the cell; only codes that LineCodeDraws accepts are
        // split into style and colour.
        const std::uint8_t code = sheet.CellLines[plane][c][r];
        if (print::LineCodeDraws(code))
            DrawLineSide(painter, rect, plane, print::LineCodeStyle(code),
                         print::LineCodeColor(code));
    }
    painter.setPen(QPen(frameColor, 1, Qt::SolidLine));
}

} // namespace ui
