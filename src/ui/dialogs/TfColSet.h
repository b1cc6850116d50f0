#pragma once

#include "state/ColumnDialogState.h"

#include "ui/dialogs/FormDialog.h"

struct App;
class QCheckBox;

namespace ui {

class RadioGroup;
class SpinEdit;

/// The column format dialog over its state: the width, the decimals, the number style and
/// the alignment of texts, for the columns its caption names. The state takes the controls'
/// values however it closes.
class TfColSet : public StateDialog<tools::ColumnFormatDialogState> {
public:
    explicit TfColSet(App& app, QWidget* parent = nullptr);

    /// The Yen check box clicked: the state's rule may check chkComma and has a word to say.
    void chkYenClick();

    // Components, named as the dialog's state names them.
    SpinEdit* txtWidth = nullptr;
    SpinEdit* txtPoint = nullptr;
    QCheckBox* chkComma = nullptr;
    QCheckBox* chkYen = nullptr;
    RadioGroup* optAlign = nullptr;

private:
    void load(const tools::ColumnFormatDialogState& state) override;
    void store(tools::ColumnFormatDialogState& state) override;
    void readControls();

    App& m_app;
    /// The state being edited while the dialog is shown.
    tools::ColumnFormatDialogState m_state;
};

} // namespace ui
