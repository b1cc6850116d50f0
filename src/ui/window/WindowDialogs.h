/*
 * Declares the Qt implementation of platform::Dialogs that the main window owns. Each override
 * takes the state the core passes by reference, shows one box or form over the window and reports
 * the choice back through that state or its return value. A private factory and one pointer per
 * form hold the forms between calls.
 */
#pragma once

#include "platform/Dialogs.h"
#include "state/App.h"

namespace ui {

class TF;
class TfAbout;
class TfAdd;
class TfCName;
class TfClr;
class TfColSet;
class TfGset;
class TfLay;
class TfLine;
class TfRep;
class TfRows;
class TfSort;
class TfSrch;
class TfSrchFl;
class TfSysSet;
class TfTip;

/// The commands' dialogs as the main window shows them: message boxes over the window and
/// the program's forms over their states. Each form is made on first use and kept for the
/// whole run; when one closes, the window counts as activated again.
class WindowDialogs : public platform::Dialogs {
public:
    WindowDialogs(App& app, TF& window);

    platform::Answer message(const platform::Message& message) override;
    bool askInsertDialog(edit::InsertDialogState& state) override;
    std::optional<platform::FontSpec> askGridFont(const platform::FontSpec& current) override;
    bool askSearchDialog(tools::SearchDialogState& state, QStringList& history) override;
    void showReplaceDialog(tools::ReplaceDialogState& state) override;
    bool askSortDialog(tools::SortDialogState& state) override;
    bool askHeadingDialog(tools::HeadingDialogState& state) override;
    bool askColumnFormatDialog(tools::ColumnFormatDialogState& state) override;
    bool askLineDialog(print::LineDialogState& state) override;
    platform::LayoutAnswer askPageLayout(print::PageLayout& layout, bool canPrint) override;
    bool askClearDialog(edit::ClearDialogState& state) override;
    bool askRowCount(int& rows) override;
    bool askFileSearch(tools::FileSearchDialogState& state, QStringList& history) override;
    bool askToolbarEditor(settings::ToolbarEditorState& state) override;
    settings::SysSetClose showSystemSettings(settings::SystemSettingsState& state) override;
    void showAbout() override;
    void showGraphSettings(graph::GraphSettings& settings) override;
    std::optional<bool> askPrint(bool selection) override;
    void showPreview() override;

private:
    // Returns dialog, first storing a new D built from args plus the window as parent when it is
    // still null; the pointer is taken by reference so that first call fills the member.
    template <typename D, typename... Args> D* made(D*& dialog, Args&&... args);

    // Source of the help service for message Help buttons and of what each form is built from.
    App& m_app;
    // Parent of every box and form; its modalReturned is called after each one closes.
    TF& m_window;
    // Each pointer stays null until its form is first needed; the forms are parented to the window
    // and never deleted here.
    TfAdd* m_tfAdd = nullptr;
    TfSrch* m_tfSrch = nullptr;
    TfRep* m_tfRep = nullptr;
    TfSort* m_tfSort = nullptr;
    TfCName* m_tfCName = nullptr;
    TfColSet* m_tfColSet = nullptr;
    TfLine* m_tfLine = nullptr;
    TfLay* m_tfLay = nullptr;
    TfGset* m_tfGset = nullptr;
    TfClr* m_tfClr = nullptr;
    TfRows* m_tfRows = nullptr;
    TfSrchFl* m_tfSrchFl = nullptr;
    TfTip* m_tfTip = nullptr;
    TfSysSet* m_tfSysSet = nullptr;
    TfAbout* m_tfAbout = nullptr;
};

} // namespace ui
