#pragma once

#include "state/SortDialogState.h"
#include "ui/dialogs/FormDialog.h"

class QLabel;

namespace ui {

class RadioGroup;

/// The sort dialog over its state: the key column and rows, the method and the order. The
/// choices stay between uses, also when the dialog is cancelled.
class TfSort : public StateDialog<tools::SortDialogState> {
public:
    explicit TfSort(platform::Help& help, QWidget* parent = nullptr);

    // Components, named as the dialog's state names them.
    QLabel* lblArea = nullptr;
    RadioGroup* optWay = nullptr;
    RadioGroup* optSeq = nullptr;

private:
    void load(const tools::SortDialogState& state) override;
    void store(tools::SortDialogState& state) override;
};

} // namespace ui
