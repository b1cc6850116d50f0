/*
 * Drives the print preview through the printing engine's own layout and page drawing, so the
 * preview shows pages laid out as RunPrintJob lays them out. PreviewCommand picks the range and
 * resets to page 1. PreparePreview then builds the layout and the page count, and the paint path
 * draws the current page. Expanded header and footer texts are cached in the preview state,
 * together with the page number and the source texts they were made from.
 */
#include "print/Preview.h"

#include "core/Cells.h"
#include "platform/Dialogs.h"
#include "print/HeaderFooter.h"
#include "print/PrintArea.h"
#include "print/PrintEngine.h"
#include "sheet/Display.h"
#include "state/App.h"

namespace print {

namespace {

int previewPageNumber(const App& app)
{
    // Page numbering starts at the number typed in txtTop: with "5" there, preview page 3 prints
    // as 7. Text that is not a number counts as 0.
    return app.pageLayout.txtTop.toInt() + app.printing.preview.page - 1;
}

/// The header and footer boxes expanded for the current page, with their error boxes or
/// without them.
void expandBoxes(App& app, bool showErrors)
{
    PreviewState& p = app.printing.preview;
    const QDateTime now = QDateTime::currentDateTime();
    // boxPage and boxSource record what the cached texts were built from; PaintPreview compares
    // them to decide whether the texts are stale.
    p.boxPage = previewPageNumber(app);
    p.boxSource = app.pageLayout.txtHdr;
    for (std::size_t k = 0; k < p.boxSource.size(); ++k) {
        const QString& text = p.boxSource[k];
        QString error;
        if (text.isEmpty())
            p.boxText[k].clear();
        else if (showErrors)
            p.boxText[k] = ExpandHeaderFooter(app, text, p.boxPage, now);
        else
            p.boxText[k] = ExpandHeaderFooter(app, text, p.boxPage, now, error);
    }
}

} // namespace

void PreviewCommand(App& app)
{
    PreviewState& p = app.printing.preview;
    const core::CellBlock& area = app.sheet.PrintArea;
    if (area.left > 0)
        sheet::ShowStatus(app, PrintAreaText(area) + QStringLiteral(" を印刷"));
    core::CellBlock range;
    if (!PrintRangeOf(app, true, range))
        return;
    p.requested = range;
    p.page = 1;
    if (PreparePreview(app))
        app.dialogs().showPreview();
}

bool PreparePreview(App& app)
{
    PreviewState& p = app.printing.preview;
    if (!app.printer().available()) {
        platform::Message message;
        message.icon = platform::Icon::Error;
        message.text = QStringLiteral("デフォルト プリンタが存在しません.");
        app.dialogs().message(message);
        return false;
    }
    PrintLayout layout;
    layout.range = p.requested;
    if (!PrepareLayout(app, app.printer(), layout))
        return false;
    p.layout = layout;
    p.pageCount = CountPages(app, layout);
    // CountPages returns at least 1, so the clamp range is never empty. A page kept from an
    // earlier, longer layout is pulled back to the last page.
    p.page = std::clamp(p.page, 1, p.pageCount);
    return true;
}

QString PreviewStatus(const App& app)
{
    const PreviewState& p = app.printing.preview;
    const int top = PageTop(app, p.layout, p.page);
    const int bottom = PageBottom(app, p.layout, top);
    return QString::number(p.page) + u'/' + QString::number(p.pageCount)
        + QStringLiteral(" ページ: ") + PageCells(p.layout, top, bottom);
}

void ExpandPreviewBoxes(App& app)
{
    expandBoxes(app, true);
}

void PaintPreview(App& app, platform::OutputTarget& target)
{
    // A message box inside a paint would run an event loop under the active painter.
    if (app.printing.preview.boxPage != previewPageNumber(app)
        || app.printing.preview.boxSource != app.pageLayout.txtHdr)
        expandBoxes(app, false);
    const PreviewState& p = app.printing.preview;
    const PageGeometry& g = p.layout.g;
    target.setPen(platform::PrintPen::Dot, 1, 0);
    // Dotted guides run across the whole paper, one pixel outside the top, bottom, left and right
    // edges of the printable area.
    for (const int y : {g.MarginTop - 1, g.MarginTop + g.AreaHeight + 1})
        target.drawLine(0, y, g.PhysWidth, y);
    for (const int x : {g.MarginLeft - 1, g.MarginLeft + g.AreaWidth + 1})
        target.drawLine(x, 0, x, g.PhysHeight);
    const int top = PageTop(app, p.layout, p.page);
    const int bottom = PageBottom(app, p.layout, top);
    // With printing false, no events run and no cancel is checked, and the cached texts are used
    // instead of expanding the boxes during the paint.
    PrintPage(app, app.printer(), target, p.layout, top, p.boxPage, bottom, false, &p.boxText);
}

float FitScale(int physWidth, int physHeight, int panelWidth, int panelHeight)
{
    const float h = float(physHeight) / float(std::max(panelHeight, 1));
    const float w = float(physWidth) / float(std::max(panelWidth, 1));
    // The larger ratio wins, so the whole page fits: paper 4800 by 6800 in a 600 by 800 panel
    // gives 8 and 8.5, and 8.5 is returned.
    return std::max(h, w);
}

ZoomBars ZoomBarsFor(int physWidth, int physHeight, int panelWidth, int panelHeight)
{
    ZoomBars z;
    // Scrolling stops when a quarter of the panel is left beyond the paper's end. The panel size
    // is divided before it is multiplied, so a height of 803 gives 600.
    z.vMax = physHeight - (panelHeight / 4) * 3;
    z.hMax = physWidth - (panelWidth / 4) * 3;
    z.vPage = physHeight / 4;
    z.hPage = physWidth / 4;
    z.vStep = physHeight / 10;
    z.hStep = physWidth / 10;
    return z;
}

bool PreviewGo(App& app, int page)
{
    PreviewState& p = app.printing.preview;
    // A page outside 1..pageCount is pulled to the nearest end, so pressing next on the last page
    // returns false.
    page = std::clamp(page, 1, p.pageCount);
    if (page == p.page)
        return false;
    p.page = page;
    return true;
}

} // namespace print
