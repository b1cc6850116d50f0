/*
 * Sets, clears and shows the print area kept in the sheet, and resets the six header and footer
 * boxes.
 */
#include "print/PrintArea.h"

#include "core/Cells.h"
#include "platform/Window.h"
#include "sheet/Display.h"
#include "state/App.h"

namespace print {

QString PrintAreaText(const core::CellBlock& area)
{
    // The area is written as two cell names joined by "～", with the top-left cell first.
    return core::CellName(area.left, area.top) + u'～' + core::CellName(area.right, area.bottom);
}

void ShowPrintArea(App& app, bool on)
{
    if (on) {
        app.pageLayout.printAreaLabel =
            QStringLiteral("印刷範囲: ") + PrintAreaText(app.sheet.PrintArea);
    } else {
        // Turning the area off also resets the stored area, not only its label.
        app.sheet.PrintArea = core::CellBlock{};
        app.pageLayout.printAreaLabel.clear();
    }
    app.window().setPrintAreaIndicator(on);
}

void PrintAreaCommand(App& app)
{
    const core::CellBlock& s = app.grid.selection;
    const bool wasSet = !app.sheet.PrintArea.isEmpty();
    app.sheet.PrintArea = s;
    // A single-cell selection clears the print area when one is already set; with no area set,
    // even a single cell becomes the area.
    if (s.left == s.right && s.top == s.bottom && wasSet) {
        ShowPrintArea(app, false);
        sheet::ShowStatus(app, QStringLiteral("印刷範囲の設定を解除しました"));
        return;
    }
    ShowPrintArea(app, true);
    sheet::ShowStatus(
        app, QStringLiteral("印刷範囲を ") + PrintAreaText(s) + QStringLiteral(" に設定しました"));
}

void ResetHeaderBoxes(App& app)
{
    // Boxes 0 to 2 are the header and boxes 3 to 5 the footer. Each gets the grid font at the
    // sheet's font size.
    for (std::size_t k = 0; k < 6; ++k) {
        app.pageLayout.txtHdr[k].clear();
        HeaderFont& font = app.pageLayout.hdrFont[k];
        font = HeaderFont{};
        font.font = app.settings.gridFont;
        font.font.size = app.sheet.FontSize;
    }
}

} // namespace print
