/*
 * Builds the clear dialog from two check boxes, data and ruled lines, stacked over a stretch. load
 * copies the state's two flags in and puts the focus on the data box, and store copies both flags
 * back.
 */
#include "ui/dialogs/TfClr.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ui {

TfClr::TfClr(platform::Help& help, QWidget* parent)
    : StateDialog(QStringLiteral("TfClr"), QStringLiteral("データ／罫線の消去"), help,
                  QStringLiteral("セルの消去"), parent)
{
    chkData = new QCheckBox(QStringLiteral("データの消去(&D)"), this);
    chkData->setObjectName(QStringLiteral("chkData"));
    chkLine = new QCheckBox(QStringLiteral("罫線の消去(&L)"), this);
    chkLine->setObjectName(QStringLiteral("chkLine"));
    auto* checks = new QVBoxLayout;
    checks->addWidget(chkData);
    checks->addWidget(chkLine);
    checks->addStretch(1);
    layOut(checks, Qt::Vertical);
    takeOnlyWithOk();
}

void TfClr::load(const edit::ClearDialogState& state)
{
    chkData->setChecked(state.chkData);
    chkLine->setChecked(state.chkLine);
    chkData->setFocus();
}

void TfClr::store(edit::ClearDialogState& state)
{
    // Both flags may come back false; nothing here refuses the case where both are cleared.
    state.chkData = chkData->isChecked();
    state.chkLine = chkLine->isChecked();
}

} // namespace ui
