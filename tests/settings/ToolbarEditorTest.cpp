// The toolbar editor through its command: the list it opens with, OK and Cancel.
#include "commands/Commands.h"
#include "fakes/FakePlatform.h"
#include "settings/ToolbarEditor.h"
#include "state/App.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh fake platform and an App built on its services, so no settings carry over
// between tests.
class ToolbarEditorTest : public ::testing::Test {
protected:
    /// Opens the editor; `edit` works the list by button number and says OK or Cancel.
    /// Returns the buttons whose items were unchecked when it opened.
    std::vector<int> open(std::function<bool(std::map<int, bool>&)> edit)
    {
        // Filled by the fake dialog while RunCommand runs. The handler refers to this vector and
        // to edit by reference, so it relies on being called before open returns.
        std::vector<int> unchecked;
        fakes.ui.toolbarEditor = [&](settings::ToolbarEditorState& state) {
            // state.checked is indexed by item position, not by button number. The map converts
            // both ways, so item 14 appears under key 16 because button 15 has no item.
            const auto items = settings::ToolbarItems();
            std::map<int, bool> byButton;
            for (std::size_t k = 0; k < items.size(); ++k) {
                byButton[items[k].button] = state.checked[k];
                if (!state.checked[k])
                    unchecked.push_back(items[k].button);
            }
            const bool ok = edit(byButton);
            // Only buttons in the item list are copied back, so any keys that edit adds for other
            // buttons are ignored.
            for (std::size_t k = 0; k < items.size(); ++k)
                state.checked[k] = byButton[items[k].button];
            return ok;
        };
        commands::RunCommand(app, commands::CommandId::ToolbarEditor);
        return unchecked;
    }
    static QByteArray buttonBytes(std::initializer_list<int> hidden)
    {
        // Builds the expected stored value: byte i-1 is 1 for each shown button from 1 to 31, the
        // byte of button 15 is always 0, and bytes 31 to 39 stay 0. With {3} hidden, bytes 0 and 1
        // are 1 and byte 2 is 0.
        QByteArray bytes(40, '\0');
        for (int i = 1; i <= 31; ++i)
            bytes[i - 1] = i == 15 || std::count(hidden.begin(), hidden.end(), i) ? 0 : 1;
        return bytes;
    }

    platform::FakePlatform fakes;
    App app{fakes.services()};
};

TEST_F(ToolbarEditorTest, ListsThirtyButtonsWithoutButton15)
{
    const auto items = settings::ToolbarItems();
    ASSERT_EQ(items.size(), 30u);
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Items 0 to 13 are buttons 1 to 14, then the numbering skips one: item 14 is button 16
        // and item 29 is button 31.
        EXPECT_EQ(items[k].button, k < 14 ? int(k) + 1 : int(k) + 2) << k;
        // Every item shows its own button's image, but the print area its greyed look.
        EXPECT_EQ(items[k].icon, items[k].button == 7 ? 0 : items[k].button) << k;
    }
    EXPECT_EQ(QString::fromUtf16(items[2].caption), u"追加読みこみ");
    EXPECT_EQ(QString::fromUtf16(items[14].caption), u"消去");
    EXPECT_EQ(QString::fromUtf16(items[23].caption), u"全体行数");
}

TEST_F(ToolbarEditorTest, CancelKeepsTheToolbarAndTheNextOpeningShowsItAgain)
{
    const std::vector<int> unchecked = open([](std::map<int, bool>& items) {
        items[2] = false;
        items[1] = true;
        return false;
    });
    // These are the buttons hidden by default. The edits to buttons 1 and 2 are dropped because
    // the dialog was cancelled.
    EXPECT_EQ(unchecked, (std::vector<int>{1, 3, 5, 6, 26, 28, 30}));
    EXPECT_EQ(app.settings.ButtonVisible, settings::DefaultButtonVisible);
    EXPECT_EQ(fakes.ui.toolbarApplied, 0);
    EXPECT_TRUE(fakes.settings.values.isEmpty());
    // The second opening again starts from the defaults, not from the cancelled edits.
    EXPECT_EQ(open([](std::map<int, bool>&) { return false; }),
              (std::vector<int>{1, 3, 5, 6, 26, 28, 30}));
}

TEST_F(ToolbarEditorTest, OkShowsTheCheckedButtonsAndWritesTheChoiceAtOnce)
{
    open([](std::map<int, bool>& items) {
        items[1] = true;
        items[17] = false;
        items[31] = false;
        return true;
    });
    EXPECT_EQ(fakes.ui.toolbarApplied, 1);
    // The defaults {1,3,5,6,26,28,30}, with button 1 shown and 17 and 31 hidden, give
    // {3,5,6,17,26,28,30,31}, which the next opening also reports as unchecked.
    EXPECT_EQ(fakes.settings.values.value(u"Buttons"_s).toByteArray(),
              buttonBytes({3, 5, 6, 17, 26, 28, 30, 31}));
    EXPECT_EQ(fakes.settings.values.value(u"Version"_s).toString(), u"4.00");
    EXPECT_EQ(open([](std::map<int, bool>&) { return false; }),
              (std::vector<int>{3, 5, 6, 17, 26, 28, 30, 31}));

    // After the uninstall the choice still applies but is not written.
    fakes.settings.values.clear();
    // With settings not writable, OK still updates ButtonVisible in memory and applies the
    // toolbar, but nothing is stored.
    app.settings.SettingsWritable = false;
    open([](std::map<int, bool>& items) {
        items[17] = true;
        return true;
    });
    EXPECT_EQ(app.settings.ButtonVisible[17], 1);
    EXPECT_EQ(fakes.ui.toolbarApplied, 2);
    EXPECT_TRUE(fakes.settings.values.isEmpty());
}

} // namespace
