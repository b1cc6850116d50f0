/*
 * Tests the grid-font command twice: directly through commands::ChangeGridFont with a real Qt text
 * measure, and through the main window, where a timer drives the font dialog. The fixture resets
 * the sheet, takes the current grid font at size 11 as the starting font, and clears the recorded
 * statuses so each test sees only its own messages. ChangeGridFont reports whether anything
 * changed. A change re-measures the column widths and row height, sets the sheet's font size and
 * names the font in the status panel.
 */
#include "state/App.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"
#include "platform/qt/QtTextMeasure.h"
#include "commands/FontCommand.h"

#include <gtest/gtest.h>

namespace {

class FontCommandTest : public ::testing::Test {
protected:
    FontCommandTest()
    {
        services = fakes.services();
        // Only the measure is swapped for a real Qt one, so widths follow the actual font. The App
        // must be built after this swap, which is why it is held by pointer.
        services.measure = &measure;
        app = std::make_unique<App>(services);
        files::ResetSheetState(*app);
        before = app->settings.gridFont;
        before.size = 11;
        fakes.ui.statuses.clear();
    }
    platform::FakePlatform fakes;
    platform::QtTextMeasure measure;
    platform::Services services;
    std::unique_ptr<App> app;
    platform::FontSpec before;
};

TEST_F(FontCommandTest, TheSameFontChangesNothingAndWritesNoMessage)
{
    const auto widths = app->grid.colWidths;
    EXPECT_FALSE(commands::ChangeGridFont(*app, before, before));
    // Even an unchanged font writes one status, and that status is empty. FontSize stays 0 and the
    // widths are untouched.
    EXPECT_EQ(fakes.ui.statuses, QStringList{QString()});
    EXPECT_EQ(app->sheet.FontSize, 0);
    EXPECT_EQ(app->grid.colWidths, widths);
}

TEST_F(FontCommandTest, ANewSizeReLaysTheColumnsAndNamesTheFont)
{
    app->sheet.Modified = false;
    const int oldWidth = app->grid.colWidths[1];
    const int oldHeight = app->grid.rowHeight;
    platform::FontSpec chosen = before;
    chosen.size = 20;
    EXPECT_TRUE(commands::ChangeGridFont(*app, before, chosen));
    EXPECT_EQ(app->sheet.FontSize, 20);
    EXPECT_EQ(measure.font().pointSize(), 20);
    EXPECT_GT(app->grid.colWidths[1], oldWidth);
    EXPECT_GT(app->grid.rowHeight, oldHeight);
    // Column B's width is ten 'W' glyphs in the new font plus 2 pixels.
    EXPECT_EQ(app->grid.colWidths[1], measure.textPixels(QString(10, u'W')) + 2);
    EXPECT_EQ(fakes.ui.lastStatus(), u"フォントを ＭＳ ゴシック 20ポイントに変更しました.");
    // Changing the font does not mark the sheet as modified.
    EXPECT_FALSE(app->sheet.Modified);
}

TEST_F(FontCommandTest, AStyleChangeAloneCountsAsAChange)
{
    platform::FontSpec chosen = before;
    chosen.bold = true;
    EXPECT_TRUE(commands::ChangeGridFont(*app, before, chosen));
    EXPECT_TRUE(app->settings.gridFont.bold);
    EXPECT_TRUE(measure.font().bold());
    EXPECT_EQ(fakes.ui.lastStatus(), u"フォントを ＭＳ ゴシック 11ポイントに変更しました.");
}

} // namespace

#include "ui/dialogs/GridFontDialog.h"
#include "ui/window/TF.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

namespace {

// Only fixed-pitch families are offered. Where IPAGothic is installed it must be in the list and
// its proportional sibling IPAPGothic must not.
TEST(GridFontDialogTest, OffersFixedPitchFamiliesIncludingJapaneseGothic)
{
    const QStringList families = ui::GridFontDialog::fixedPitchFamilies();
    EXPECT_FALSE(families.isEmpty());
    if (QFontDatabase::families().contains(QStringLiteral("IPAGothic"))) {
        EXPECT_TRUE(families.contains(QStringLiteral("IPAGothic")));
        EXPECT_FALSE(families.contains(QStringLiteral("IPAPGothic")));
    }
}

/// Runs the font command, choosing a size in its dialog (0: cancel).
void chooseSize(ui::TF& window, int size)
{
    // runCommand blocks while the modal dialog is open, so this queued call runs inside the
    // dialog's event loop and finds the dialog as the active modal widget.
    QTimer::singleShot(0, [size] {
        auto* dialog = qobject_cast<ui::GridFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (size == 0) {
            dialog->reject();
            return;
        }
        dialog->findChild<QSpinBox*>()->setValue(size);
        dialog->accept();
    });
    // Returns only after the timer step has accepted or rejected the dialog.
    window.runCommand(ui::CommandId::Font);
}

TEST(FontCommandWindowTest, TheDialogsChoiceReachesTheGridAndTheMessagePanel)
{
    platform::FakePlatform fakes;
    App app{fakes.services()};
    ui::TF window(app);
    window.show();
    const int before = window.grid()->font().pointSize();
    // Cancelling keeps the grid's point size and leaves the startup text in the message panel.
    chooseSize(window, 0);
    EXPECT_EQ(window.grid()->font().pointSize(), before);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Info.Panel1"))->text(),
              u"Mavix  Version 4.00");

    chooseSize(window, 16);
    EXPECT_EQ(window.app().sheet.FontSize, 16);
    EXPECT_EQ(window.grid()->font().pointSize(), 16);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Info.Panel1"))->text(),
              u"フォントを ＭＳ ゴシック 16ポイントに変更しました.");
}

} // namespace
