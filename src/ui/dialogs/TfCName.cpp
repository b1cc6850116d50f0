/*
 * Builds the column heading dialog: one spin box for the heading row, 0 to 32000, beside a note
 * that 0 hides the heading. load fills the box, gives it the focus and selects its text so typing
 * replaces it, and store reads the number back into the state.
 */
#include "ui/dialogs/TfCName.h"

#include "ui/widgets/SpinEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

TfCName::TfCName(platform::Help& help, QWidget* parent)
    : StateDialog(QStringLiteral("TfCName"), QStringLiteral("列見出しの設定"), help,
                  QStringLiteral("列見出し"), parent)
{
    auto* about = new QLabel(QStringLiteral("列の見出しの行を指定します．"), this);
    txtCname = new SpinEdit(0, 32000, this);
    txtCname->setObjectName(QStringLiteral("txtCname"));
    // Wide enough for ten digits in the box's own font, so the largest row, 32000, shows whole.
    txtCname->setMinimumWidth(txtCname->fontMetrics().horizontalAdvance(u'0') * 10);
    auto* rowLine = new QHBoxLayout;
    rowLine->addWidget(txtCname);
    rowLine->addWidget(new QLabel(QStringLiteral("(0 = 非表示)"), this));
    rowLine->addStretch(1);
    auto* controls = new QVBoxLayout;
    controls->addWidget(about);
    controls->addLayout(rowLine);
    layOut(controls, Qt::Horizontal);
    enterMovesOn(txtCname, OKBtn, true);
}

void TfCName::load(const tools::HeadingDialogState& state)
{
    txtCname->setValue(state.txtCname);
    txtCname->setFocus();
    txtCname->selectAll();
}

void TfCName::store(tools::HeadingDialogState& state)
{
    // A row typed and not yet left counts as well.
    txtCname->interpretText();
    state.txtCname = txtCname->value();
}

} // namespace ui
