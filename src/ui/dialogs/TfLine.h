#pragma once

#include "state/LineDialogState.h"

#include "ui/dialogs/FormDialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ui {

class SpinEdit;

/// The sample beside the style buttons: the seven styles as lines in the chosen colour,
/// on the grid's background.
class LineSample : public QWidget {
public:
    explicit LineSample(QWidget* parent = nullptr);
    void setColor(int color);
    void setBackground(const QColor& background);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_color = 0;
    QColor m_background = Qt::white;
};

/// The ruled-line dialog over its state: the sides, the grid-line display, the style and
/// the colour of the lines to set on the selected cells.
/// The state keeps the controls' values however it closes.
class TfLine : public StateDialog<print::LineDialogState> {
public:
    explicit TfLine(platform::Help& help, QWidget* parent = nullptr);

    /// Colour index 0..15 chosen in the grid; sets ColorNo and repaints the sample.
    void selectColor(int color);
    int color() const;

    // Components, named as the dialog's state names them.
    QCheckBox* chkSide[5] = {};
    QCheckBox* chkGrid = nullptr;
    QGroupBox* boxSel = nullptr;
    QButtonGroup* optStyle = nullptr;
    LineSample* pStyle = nullptr;
    QButtonGroup* optColor = nullptr;
    SpinEdit* ColorNo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLayout* makeSides();
    QWidget* makeStyles();
    QWidget* makeColors();
    void load(const print::LineDialogState& state) override;
    void store(print::LineDialogState& state) override;
};

} // namespace ui
