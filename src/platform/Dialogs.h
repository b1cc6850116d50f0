#pragma once

#include "platform/TextMeasure.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace edit {
struct InsertDialogState;
struct ClearDialogState;
} // namespace edit
namespace graph {
struct GraphSettings;
}
namespace print {
struct LineDialogState;
struct PageLayout;
} // namespace print
namespace settings {
enum class SysSetClose;
struct SystemSettingsState;
struct ToolbarEditorState;
} // namespace settings
namespace tools {
struct SearchDialogState;
struct ReplaceDialogState;
struct SortDialogState;
struct HeadingDialogState;
struct ColumnFormatDialogState;
struct FileSearchDialogState;
} // namespace tools

namespace platform {

enum class Icon { None, Information, Warning, Error, Question };

/// Button sets of the program's message boxes.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesCancel };

enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    Icon icon = Icon::Information;
    QString text;
    Buttons buttons = Buttons::Ok;
    QString caption;     // empty: the application title
    int helpContext = 0; // non-zero: the box offers Help for that context number
    /// Own captions for the buttons, in the order of `buttons` (e.g. "保存(&S)", "破棄(&D)",
    /// "キャンセル"); empty: the standard captions. The first button is the default.
    QStringList buttonTexts;
};

/// How the page layout dialog closed.
enum class LayoutAnswer { Cancel, Ok, Print };

/// What a command may ask the user: message boxes and the dialogs over their states. Each
/// dialog edits its state and says how it closed.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const Message& message) = 0;
    /// The insert/delete dialog over its state (the use its tag names); true when closed
    /// with OK. Its OK button refuses counts that edit::CheckInsertDialog warns about.
    virtual bool askInsertDialog(edit::InsertDialogState& state) = 0;
    /// The font dialog, starting with the grid font `current` (size 0: the platform's
    /// default size). The chosen font, `current` itself when the choice was left as it
    /// started, nullopt when cancelled.
    virtual std::optional<FontSpec> askGridFont(const FontSpec& current) = 0;
    /// The search dialog over its state; its OK checks with tools::AcceptSearchDialog,
    /// which also puts the text into the history. True when closed with OK.
    virtual bool askSearchDialog(tools::SearchDialogState& state, QStringList& history) = 0;
    /// The replace dialog, opened over its state (tools::OpenReplaceDialog has readied it);
    /// its buttons run tools::ReplaceSkip, ReplaceAndNext and ReplaceAll until one of them
    /// or Cancel closes it.
    virtual void showReplaceDialog(tools::ReplaceDialogState& state) = 0;
    /// The sort, column heading and column format dialogs over their states; true when
    /// closed with OK. The column format dialog's 円 check box runs the state's yenClicked
    /// and shows its information.
    virtual bool askSortDialog(tools::SortDialogState& state) = 0;
    virtual bool askHeadingDialog(tools::HeadingDialogState& state) = 0;
    virtual bool askColumnFormatDialog(tools::ColumnFormatDialogState& state) = 0;
    /// The ruled-line dialog over its state; true when closed with OK.
    virtual bool askLineDialog(print::LineDialogState& state) = 0;
    /// The page layout dialog over the page settings: its edits stay however it closes;
    /// its 印刷 button is offered when canPrint.
    virtual LayoutAnswer askPageLayout(print::PageLayout& layout, bool canPrint) = 0;
    /// The clear dialog over its check boxes; true when closed with OK.
    virtual bool askClearDialog(edit::ClearDialogState& state) = 0;
    /// The row-count dialog showing `rows` (1..32000); true when closed with OK, `rows`
    /// then holding the count chosen.
    virtual bool askRowCount(int& rows) = 0;
    /// The file search dialog over its state; its OK runs tools::AcceptFileSearch. True when
    /// closed with OK.
    virtual bool askFileSearch(tools::FileSearchDialogState& state, QStringList& history) = 0;
    /// The toolbar editor over its check list; true when closed with OK.
    virtual bool askToolbarEditor(settings::ToolbarEditorState& state) = 0;
    /// The system settings dialog over its state: its controls run the settings::SysSet
    /// functions; it says which button closed it.
    virtual settings::SysSetClose showSystemSettings(settings::SystemSettingsState& state) = 0;
    /// The about box.
    virtual void showAbout() = 0;
    /// The graph settings dialog over the graph settings, kept however it closes. Its グラフ
    /// button checks them with graph::CheckGraphSettings and shows the graph window, which
    /// returns to the dialog through its retry button and closes both otherwise.
    virtual void showGraphSettings(graph::GraphSettings& settings) = 0;
    /// The system print dialog with the ranges all and selection (preset to selection when
    /// `selection`), and the printer choice. nullopt when cancelled, otherwise whether the
    /// selection was chosen.
    virtual std::optional<bool> askPrint(bool selection) = 0;
    /// The print preview window over App::printing.preview, prepared; modal.
    virtual void showPreview() = 0;
};

/// Dialogs where nobody answers: every dialog is cancelled, every message box takes its
/// Cancel or No button (OK when it has only that). Batch runs and tests extend it.
class CancelledDialogs : public Dialogs {
public:
    Answer message(const Message& message) override
    {
        switch (message.buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
        case Buttons::YesCancel: return Answer::Cancel;
        }
        return Answer::Cancel;
    }
    bool askInsertDialog(edit::InsertDialogState&) override { return false; }
    std::optional<FontSpec> askGridFont(const FontSpec&) override { return std::nullopt; }
    bool askSearchDialog(tools::SearchDialogState&, QStringList&) override { return false; }
    void showReplaceDialog(tools::ReplaceDialogState&) override {}
    bool askSortDialog(tools::SortDialogState&) override { return false; }
    bool askHeadingDialog(tools::HeadingDialogState&) override { return false; }
    bool askColumnFormatDialog(tools::ColumnFormatDialogState&) override { return false; }
    bool askLineDialog(print::LineDialogState&) override { return false; }
    LayoutAnswer askPageLayout(print::PageLayout&, bool) override { return LayoutAnswer::Cancel; }
    bool askClearDialog(edit::ClearDialogState&) override { return false; }
    bool askRowCount(int&) override { return false; }
    bool askFileSearch(tools::FileSearchDialogState&, QStringList&) override { return false; }
    bool askToolbarEditor(settings::ToolbarEditorState&) override { return false; }
    settings::SysSetClose showSystemSettings(settings::SystemSettingsState&) override
    {
        return settings::SysSetClose{}; // the first value: Cancel
    }
    void showAbout() override {}
    void showGraphSettings(graph::GraphSettings&) override {}
    std::optional<bool> askPrint(bool) override { return std::nullopt; }
    void showPreview() override {}
};

} // namespace platform
