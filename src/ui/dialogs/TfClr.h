#pragma once

#include "state/ClearDialogState.h"
#include "ui/dialogs/FormDialog.h"

class QCheckBox;

namespace ui {

/// The clear dialog: data, ruled lines, or both; the choice is taken only with OK.
class TfClr : public StateDialog<edit::ClearDialogState> {
public:
    explicit TfClr(platform::Help& help, QWidget* parent = nullptr);

    QCheckBox* chkData = nullptr;
    QCheckBox* chkLine = nullptr;

private:
    void load(const edit::ClearDialogState& state) override;
    void store(edit::ClearDialogState& state) override;
};

} // namespace ui
