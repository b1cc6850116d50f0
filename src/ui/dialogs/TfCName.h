#pragma once

#include "state/ColumnDialogState.h"
#include "ui/dialogs/FormDialog.h"

namespace ui {

class SpinEdit;

/// The column heading dialog over its state: the number of the heading row, 0 for none.
/// The state takes the row typed however the dialog closes.
class TfCName : public StateDialog<tools::HeadingDialogState> {
public:
    explicit TfCName(platform::Help& help, QWidget* parent = nullptr);

    SpinEdit* txtCname = nullptr;

private:
    void load(const tools::HeadingDialogState& state) override;
    void store(tools::HeadingDialogState& state) override;
};

} // namespace ui
