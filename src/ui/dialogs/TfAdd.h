#pragma once

#include "state/InsertDialogState.h"
#include "ui/widgets/SpinEdit.h"

#include "ui/dialogs/FormDialog.h"

#include <array>

struct App;
class QGroupBox;
class QRadioButton;

namespace ui {

/// The insert/delete dialog over its state: the direction (columns or rows) of the use its
/// tag names, and the count. The state takes the controls' values however it closes: the
/// radio choices persist between uses.
class TfAdd : public StateDialog<edit::InsertDialogState> {
public:
    explicit TfAdd(App& app, QWidget* parent = nullptr);

    /// OK: checks the count against the sheet; a refused count keeps the dialog open.
    void OKBtnClick();

    // Components, named as the dialog's state names them.
    QGroupBox* optAdd = nullptr;
    QGroupBox* optDel = nullptr;
    std::array<QRadioButton*, 2> addChoices{}; // columns, rows
    std::array<QRadioButton*, 2> delChoices{};
    SpinEdit* txtNum = nullptr;

private:
    void load(const edit::InsertDialogState& state) override;
    void store(edit::InsertDialogState& state) override;
    void readControls();

    App& m_app;
    /// The state being edited while the dialog is shown.
    edit::InsertDialogState m_state;
};

} // namespace ui
