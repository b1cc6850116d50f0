/*
 * Lays out a range of cells and prints it page by page. PrepareLayout measures the page in three
 * ordered steps. SetupPage turns the margins into printer pixels and a row height. MeasureBands
 * places the header and footer bands and counts the whole rows that fit. LayoutColumns fixes the
 * column edges and trims the range to the columns that fit the width. Pages then follow from the
 * range's top through PageBottom, which ends each page at its row count, at the range's end or at
 * a page break. PrintPage draws one page, and RunPrintJob repeats it while pumping events, so
 * CancelRequested can stop the job.
 */
#include "print/PrintEngine.h"

#include "core/Cells.h"
#include "platform/Dialogs.h"
#include "platform/TextMeasure.h"
#include "platform/Window.h"
#include "print/HeaderFooter.h"
#include "print/Lines.h"
#include "print/PrintArea.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QFileInfo>
#include <cmath>

namespace print {

namespace {

const QString MarginsTooLarge = QStringLiteral("余白の設定値が大きすぎます.");

/// 0x00BBGGRR as the worksheet keeps colours, to 0xRRGGBB.
std::uint32_t rgbOf(qint32 bgr)
{
    const auto v = std::uint32_t(bgr);
    // Swaps the first and third bytes: 0x00332211 becomes 0x112233.
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

platform::PrintPen penOf(PenStyle style)
{
    switch (style) {
    case PenStyle::Solid: return platform::PrintPen::Solid;
    case PenStyle::Dash: return platform::PrintPen::Dash;
    case PenStyle::Dot: return platform::PrintPen::Dot;
    case PenStyle::DashDot: return platform::PrintPen::DashDot;
    case PenStyle::DashDotDot: return platform::PrintPen::DashDotDot;
    }
    // Reached only by a value outside the enumerators, which falls back to the solid pen.
    return platform::PrintPen::Solid;
}

/// The non-empty box of the largest font among boxes first..first+2; -1 when all are empty.
int bandBox(const App& app, int first)
{
    int best = -1;
    for (int k = first; k < first + 3; ++k) {
        if (app.pageLayout.txtHdr[std::size_t(k)].isEmpty())
            continue;
        // The test is strictly larger, so among equal sizes the leftmost non-empty box is kept;
        // the band is sized for its tallest text.
        if (best < 0
            || app.pageLayout.hdrFont[std::size_t(k)].font.size
                > app.pageLayout.hdrFont[std::size_t(best)].font.size)
            best = k;
    }
    return best;
}

void printCellLines(const App& app, platform::OutputTarget& target, const PageGeometry& g, int x,
                    int y, int c, int r)
{
    // The right and bottom lines sit one pixel left of the next column's edge and one pixel above
    // the next row, so they stay inside the cell.
    const int right = g.ColumnEdge[std::size_t(c + 1)] - 1;
    const int bottom = y + g.RowHeight - 1;
    // Plane 1 is the left edge, 2 the right, 3 the top and 4 the bottom. Codes whose style is 0 or
    // 8..15 draw nothing.
    for (int plane = 1; plane <= 4; ++plane) {
        const std::uint8_t code = app.sheet.CellLines[plane][c][r];
        if (!LineCodeDraws(code))
            continue;
        const LineStyle& style = LineStyles[std::size_t(LineCodeStyle(code))];
        target.setPen(penOf(style.pen), style.width, LinePalette[std::size_t(LineCodeColor(code))]);
        switch (plane) {
        case 1: target.drawLine(x, y, x, bottom); break;
        case 2: target.drawLine(right, y, right, bottom); break;
        case 3: target.drawLine(x, y, right, y); break;
        default: target.drawLine(x, bottom, right, bottom); break;
        }
    }
}

/// False when a cancel stopped the drawing.
bool printGridLines(App& app, platform::OutputTarget& target, const PrintLayout& layout, int top,
                    int bottom, bool printing)
{
    if (!app.pageLayout.chkGrid)
        return true;
    const PageGeometry& g = layout.g;
    const core::CellBlock& range = layout.range;
    // Only a real print job gives the event loop a turn and checks for a cancel; the preview draws
    // straight through.
    const auto step = [&] {
        if (!printing)
            return true;
        app.window().processEvents();
        return !app.printing.CancelRequested;
    };
    target.setPen(platform::PrintPen::Solid, 1, 0);
    // This is the bottom of the last row on the page: 3 rows of 60 pixels below a GridTop of 200
    // end at 380.
    const int yb = g.GridTop + g.RowHeight * (bottom - top + 1);
    target.drawLine(g.MarginLeft, g.GridTop, g.MarginLeft, yb);
    if (!step())
        return false;
    for (int c = range.left; c <= range.right; ++c) {
        const int x = g.ColumnEdge[std::size_t(c + 1)];
        target.drawLine(x, g.GridTop, x, yb);
        if (!step())
            return false;
    }
    const int right = g.ColumnEdge[std::size_t(range.right + 1)];
    // One line is drawn more than there are rows, for the top of each row and the bottom of the
    // last: rows 10 to 12 draw four lines.
    for (int k = 0; k <= bottom - top + 1; ++k) {
        const int y = g.GridTop + k * g.RowHeight;
        target.drawLine(g.MarginLeft, y, right, y);
        if (!step())
            return false;
    }
    return true;
}

void printHeaderFooter(App& app, platform::Printer& printer, platform::OutputTarget& target,
                       const PageGeometry& g, int k, int pageNumber,
                       const std::array<QString, 6>* boxTexts)
{
    const QString& box = app.pageLayout.txtHdr[std::size_t(k)];
    if (box.isEmpty())
        return;
    const int y = k < 3 ? g.MarginTop : g.FooterTop;
    // With pre-expanded texts nothing is expanded here, so no error box can open. Without them, a
    // wrong placeholder shows its box in the middle of printing.
    const QString text =
        boxTexts ? (*boxTexts)[std::size_t(k)] : ExpandHeaderFooter(app, box, pageNumber);
    const platform::PrintFont font = BoxFont(app, k);
    target.setFont(font);
    const int tw = printer.textWidth(font, text);
    int x = g.MarginLeft;
    // Boxes 0 and 3 keep the left margin, boxes 1 and 4 are centred on the area, and boxes 2 and 5
    // end at its right edge. Boxes 0 to 2 sit at the top margin and boxes 3 to 5 at FooterTop.
    if (k == 1 || k == 4)
        x = g.AreaWidth / 2 + g.MarginLeft - tw / 2;
    else if (k == 2 || k == 5)
        x = g.MarginLeft + g.AreaWidth - tw;
    target.drawText(x, y, text);
}

} // namespace

void WarnMargins(App& app)
{
    platform::Message message;
    message.icon = platform::Icon::Warning;
    message.text = MarginsTooLarge;
    app.dialogs().message(message);
}

int MarginPixels(const QString& mm, double pixelsPerMm)
{
    // Halves go to the even neighbour, as the default rounding mode does.
    return int(std::nearbyint(std::clamp(mm.toInt(), 0, 1000) * pixelsPerMm));
}

platform::PrintFont CellFont(const App& app)
{
    platform::PrintFont font;
    font.name = app.settings.gridFont.name;
    // A sheet font size of 0 or less falls back to the default size.
    font.size = app.sheet.FontSize > 0 ? app.sheet.FontSize : platform::DefaultFontPoints;
    font.bold = app.settings.gridFont.bold;
    font.italic = app.settings.gridFont.italic;
    return font;
}

platform::PrintFont BoxFont(const App& app, int k)
{
    return PrintFontOf(app.pageLayout.hdrFont[std::size_t(k)]);
}

platform::PrintFont PrintFontOf(const HeaderFont& hf)
{
    platform::PrintFont font;
    font.name = hf.font.name;
    font.size = hf.font.size > 0 ? hf.font.size : platform::DefaultFontPoints;
    font.bold = hf.font.bold;
    font.italic = hf.font.italic;
    font.underline = hf.underline;
    font.rgb = rgbOf(hf.color);
    return font;
}

bool SetupPage(App& app, platform::Printer& printer, PageGeometry& g)
{
    // The geometry is reset first, so no value from an earlier layout survives a refusal.
    g = PageGeometry{};
    const platform::PageMetrics m = printer.metrics();
    const int w = m.width;
    const int h = m.height;
    // Without device metrics, the page is assumed to have 40 unprintable pixels at the left and
    // right and 100 at the top and bottom, around the printable w by h.
    int x0 = 40;
    int y0 = 100;
    g.PhysWidth = w + 80;
    g.PhysHeight = h + 200;
    if (m.device) {
        x0 = m.offsetX;
        y0 = m.offsetY;
        g.PhysWidth = m.physWidth;
        g.PhysHeight = m.physHeight;
    }
    // xr and yb are the unprintable strips at the right and bottom edges.
    const int xr = g.PhysWidth - x0 - w;
    const int yb = g.PhysHeight - y0 - h;
    // All four margins are converted with the vertical resolution.
    const double perMm = m.dpiY / 25.4;
    const PageLayout& layout = app.pageLayout;
    const int top = MarginPixels(layout.txtOfs1, perMm);
    const int bottom = MarginPixels(layout.txtOfs2, perMm);
    const int left = MarginPixels(layout.txtOfs3, perMm);
    const int right = MarginPixels(layout.txtOfs4, perMm);
    // Margins are measured from the paper's edge, so a margin is refused only once it passes both
    // the printable size and its own unprintable strip.
    if (left > w + x0 || right > w + xr || top > h + y0 || bottom > h + yb) {
        WarnMargins(app);
        return false;
    }
    // The inset inside the printable area is the margin less the unprintable strip, and never
    // negative: a 236-pixel top margin with y0 at 100 gives 136.
    g.MarginTop = std::max(0, top - y0);
    const int bottomInset = std::max(0, bottom - yb);
    g.MarginLeft = std::max(0, left - x0);
    const int rightInset = std::max(0, right - xr);
    g.AreaWidth = w - g.MarginLeft - rightInset;
    g.AreaHeight = h - g.MarginTop - bottomInset;
    // A row is the height of a "W" in the cell font plus 2 pixels.
    g.RowHeight = printer.textHeight(CellFont(app), QStringLiteral("W")) + 2;
    if (g.AreaWidth < 1 || g.AreaHeight < 1 || g.RowHeight < 1) {
        WarnMargins(app);
        return false;
    }
    return true;
}

int MeasureBands(const App& app, platform::Printer& printer, PageGeometry& g)
{
    const int header = bandBox(app, 0);
    const int footer = bandBox(app, 3);
    g.GridTop = g.MarginTop;
    // The grid starts below the tallest header text plus one row's height as a gap.
    if (header >= 0)
        g.GridTop = g.MarginTop + printer.textHeight(BoxFont(app, header), QStringLiteral("W"))
            + g.RowHeight;
    int body = g.MarginTop + g.AreaHeight - g.GridTop;
    g.FooterTop = g.MarginTop + g.AreaHeight;
    if (footer >= 0) {
        const int f = printer.textHeight(BoxFont(app, footer), QStringLiteral("W"));
        g.FooterTop = g.MarginTop + g.AreaHeight - f;
        // The footer takes its text height plus one row's gap out of the body.
        body -= f + g.RowHeight;
    }
    // Only whole rows count. With AreaHeight 6000, RowHeight 60 and header and footer texts 50
    // high, the body is 6000 - 110 - 110 = 5780, which gives 96 rows.
    return body / g.RowHeight;
}

void LayoutColumns(const App& app, platform::Printer& printer, PageGeometry& g,
                   core::CellBlock& range)
{
    // Column widths are counted in widths of a "W", plus one pixel per column for the separator
    // line.
    const int cw = printer.textWidth(CellFont(app), QStringLiteral("W"));
    g.ColumnEdge[std::size_t(range.left)] = g.MarginLeft;
    for (int c = range.left; c <= range.right; ++c) {
        const int next = g.ColumnEdge[std::size_t(c)] + app.sheet.ColFormat[c].wid * cw + 1;
        g.ColumnEdge[std::size_t(c + 1)] = next;
        // The first column past the right edge, and every column after it, is dropped from
        // range.right. ColumnEdge[range.right + 1] still holds the last kept column's right edge.
        if (next > g.MarginLeft + g.AreaWidth) {
            range.right = c - 1;
            break;
        }
    }
}

bool PrepareLayout(App& app, platform::Printer& printer, PrintLayout& layout)
{
    // The order matters: MeasureBands needs the margins and row height from SetupPage, and
    // LayoutColumns needs MarginLeft and AreaWidth.
    if (!SetupPage(app, printer, layout.g))
        return false;
    layout.RowsPerPage = MeasureBands(app, printer, layout.g);
    if (layout.RowsPerPage < 1) {
        // No room for a single row: pages could never advance.
        WarnMargins(app);
        return false;
    }
    LayoutColumns(app, printer, layout.g, layout.range);
    return true;
}

int PageBottom(const App& app, const PrintLayout& layout, int top)
{
    int bottom = std::min(top + layout.RowsPerPage - 1, layout.range.bottom);
    // Each entry is a row that starts a new page, and only breaks after top can end the page. The
    // loop keeps lowering bottom, so the nearest break wins whatever the list order: with top 10,
    // bottom 50 and breaks 20 and 15, the page ends at 14.
    for (const QString& entry : app.sheet.PageBreaks) {
        const int e = entry.toInt();
        if (top < e && e <= bottom)
            bottom = e - 1;
    }
    return bottom;
}

int CountPages(const App& app, const PrintLayout& layout)
{
    int pages = 0;
    int top = layout.range.top;
    // Every page has at least one row, since RowsPerPage is at least 1 and a break must lie after
    // top. So top always advances and the loop ends.
    for (;;) {
        const int bottom = PageBottom(app, layout, top);
        ++pages;
        if (bottom >= layout.range.bottom)
            return pages;
        top = bottom + 1;
    }
}

int PageTop(const App& app, const PrintLayout& layout, int n)
{
    int top = layout.range.top;
    // Walks the same page ends as CountPages; a page number past the last page gives the last
    // page's top.
    for (int page = 1; page < n; ++page) {
        const int bottom = PageBottom(app, layout, top);
        if (bottom >= layout.range.bottom)
            break;
        top = bottom + 1;
    }
    return top;
}

QString PageCells(const PrintLayout& layout, int top, int bottom)
{
    return core::CellName(layout.range.left, top) + u'～'
        + core::CellName(layout.range.right, bottom);
}

QString PrintedCellText(const App& app, platform::Printer& printer, int width, const QString& text)
{
    const platform::PrintFont font = CellFont(app);
    if (printer.textWidth(font, text) <= width)
        return text;
    // Widths grow with the length: the longest beginning that still fits.
    qsizetype lo = 0;
    // The search covers lengths 0 to size - 1, since the full text is already known not to fit. lo
    // is the longest length measured to fit.
    qsizetype hi = text.size() - 1;
    while (lo < hi) {
        // Rounding up keeps mid above lo, so the search range shrinks on every step.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (printer.textWidth(font, text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // A character outside the basic plane stays whole.
    if (lo > 0 && text[lo - 1].isHighSurrogate())
        --lo;
    return text.left(lo);
}

void PrintPage(App& app, platform::Printer& printer, platform::OutputTarget& target,
               const PrintLayout& layout, int top, int pageNumber, int bottom, bool printing,
               const std::array<QString, 6>* boxTexts)
{
    const PageGeometry& g = layout.g;
    const core::CellBlock& range = layout.range;
    target.setFont(CellFont(app));
    for (int r = top; r <= bottom; ++r) {
        const int y = (r - top) * g.RowHeight + g.GridTop;
        for (int c = range.left; c <= range.right; ++c) {
            const int x = g.ColumnEdge[std::size_t(c)];
            // The width handed to PrintedCellText is one pixel less than the gap to the next edge,
            // so the text stops short of the column line.
            const QString& shown = app.sheet.GridText[c][r];
            // The column's pixels from its left edge up to the next column's edge.
            if (!shown.isEmpty())
                target.drawText(
                    x, y,
                    PrintedCellText(app, printer, g.ColumnEdge[std::size_t(c + 1)] - x - 1, shown));
            if (app.sheet.hasLines(c, r))
                printCellLines(app, target, g, x, y, c, r);
        }
        // During a print job, events are handled after each row, so a cancel takes effect within a
        // row and leaves the page partly drawn.
        if (printing) {
            app.window().processEvents();
            if (app.printing.CancelRequested)
                return;
        }
    }
    // Grid lines go over the cell texts and the cell lines, and the header and footer are drawn
    // last.
    if (!printGridLines(app, target, layout, top, bottom, printing))
        return;
    for (int k = 0; k < 6; ++k) {
        printHeaderFooter(app, printer, target, g, k, pageNumber, boxTexts);
        if (printing) {
            app.window().processEvents();
            if (app.printing.CancelRequested)
                return;
        }
    }
}

JobEnd RunPrintJob(App& app, platform::Printer& printer, core::CellBlock range)
{
    const QString title = QFileInfo(app.sheet.FileName).fileName();
    // The job is begun before the layout is measured. A refused layout has already shown its
    // warning, so it ends as Refused rather than Failed.
    if (!printer.begin(title))
        return JobEnd::Failed;
    PrintLayout layout;
    layout.range = range;
    if (!PrepareLayout(app, printer, layout)) {
        printer.abort();
        return JobEnd::Refused;
    }
    // Printed page numbers start at txtTop's number, as in the preview.
    int n = app.pageLayout.txtTop.toInt();
    int top = layout.range.top;
    for (;;) {
        const int bottom = PageBottom(app, layout, top);
        app.window().setPrintProgress(QStringLiteral("ページ ") + QString::number(n)
                                      + QStringLiteral(" : ") + PageCells(layout, top, bottom)
                                      + QStringLiteral(" を印刷中"));
        // Cancel is checked after each page; the page's own checks only stop its drawing early.
        PrintPage(app, printer, printer.target(), layout, top, n, bottom, true);
        if (app.printing.CancelRequested) {
            printer.abort();
            app.window().showPrintProgress(false);
            platform::Message message;
            message.icon = platform::Icon::Information;
            message.text = QStringLiteral("印刷を中断しました.");
            app.dialogs().message(message);
            return JobEnd::Stopped;
        }
        if (bottom >= layout.range.bottom)
            break;
        // A new page is started only between pages, never after the last one.
        if (!printer.newPage()) {
            printer.abort();
            return JobEnd::Failed;
        }
        ++n;
        top = bottom + 1;
    }
    // A job that cannot be finished is aborted and counts as Failed.
    if (printer.end())
        return JobEnd::Printed;
    printer.abort();
    return JobEnd::Failed;
}

void ReportPrintFailure(App& app, const platform::Printer& printer)
{
    platform::Message error;
    error.icon = platform::Icon::Error;
    error.text = QStringLiteral("印刷できませんでした.");
    // The printer's own reason, when it gives one, goes on a second line.
    if (const QString reason = printer.errorText(); !reason.isEmpty())
        error.text += QStringLiteral("\r\n") + reason;
    app.dialogs().message(error);
}

bool PrintRangeOf(App& app, bool useArea, core::CellBlock& range)
{
    const core::CellBlock& area = app.sheet.PrintArea;
    // A print area counts as set when its left column is above 0. It is used as stored, even when
    // the sheet has data outside it.
    if (useArea && area.left > 0) {
        range = {area.left, area.right, area.top, area.bottom};
        return true;
    }
    // The extent is recounted before use, so the range covers the data now in the sheet, from
    // column 1 and row 1 to the last used column and row.
    sheet::RescanExtent(app);
    if (app.sheet.LastCol == 0) {
        sheet::ShowStatus(app, QStringLiteral("印字データがありません"));
        return false;
    }
    // The fields go in the order left, right, top, bottom, as in the area copy above.
    range = {1, app.sheet.LastCol, 1, app.sheet.LastRow};
    return true;
}

void PrintCommand(App& app)
{
    const core::CellBlock& area = app.sheet.PrintArea;
    const bool hasArea = area.left > 0;
    if (hasArea)
        sheet::ShowStatus(app, PrintAreaText(area) + QStringLiteral(" を印刷"));
    // No answer means the dialog was cancelled; otherwise the answer says whether the print area
    // is used.
    const std::optional<bool> selection = app.dialogs().askPrint(hasArea);
    if (!selection)
        return;
    core::CellBlock range;
    if (!PrintRangeOf(app, *selection, range))
        return;
    {
        sheet::BusyGuard busy(app);
        app.window().showPrintProgress(true);
        // Cleared before the job, so a cancel left over from an earlier job cannot stop this one
        // at its first row.
        app.printing.CancelRequested = false;
        // Stopped and Refused end like Printed, with the finished status; their messages were
        // already shown, by RunPrintJob and PrepareLayout.
        const JobEnd end = RunPrintJob(app, app.printer(), range);
        app.window().showPrintProgress(false);
        sheet::ShowCellName(app);
        // A failed job is not reported as finished.
        if (end == JobEnd::Failed) {
            sheet::ShowStatus(app, QStringLiteral("印刷できませんでした."));
            ReportPrintFailure(app, app.printer());
        } else {
            sheet::ShowStatus(app, QStringLiteral("印刷終了."));
        }
    }
}

} // namespace print
