#pragma once

#include "state/SystemSettingsState.h"

#include "ui/dialogs/FormDialog.h"

class QPushButton;
class QTableWidget;

namespace ui {

/// The toolbar editor "ツールボタンの編集": a check list of the 30 toolbar buttons the user
/// may show or hide, several selectable at once.
/// OK puts the list's check marks into the state.
class TfTip : public StateDialog<settings::ToolbarEditorState> {
public:
    explicit TfTip(platform::Help& help, QWidget* parent = nullptr);

    /// Checks (or unchecks) every selected item.
    void checkSelected(bool on);

    QTableWidget* lvBtn = nullptr;
    QPushButton* btnAllOn = nullptr;
    QPushButton* btnAllOff = nullptr;

private:
    void load(const settings::ToolbarEditorState& state) override;
    void store(settings::ToolbarEditorState& state) override;
};

} // namespace ui
