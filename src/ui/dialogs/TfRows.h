#pragma once

#include "ui/dialogs/FormDialog.h"

namespace ui {

class SpinEdit;

/// The row-count dialog: the number of rows of the sheet, 1..32000. ask() shows `rows` and,
/// closed with OK, leaves the count typed in it.
class TfRows : public StateDialog<int> {
public:
    explicit TfRows(platform::Help& help, QWidget* parent = nullptr);

    SpinEdit* txtRows = nullptr;

private:
    void load(const int& rows) override;
    void store(int& rows) override;
};

} // namespace ui
