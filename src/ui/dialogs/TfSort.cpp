/*
 * Sort dialog over tools::SortDialogState: a read-only label shows the range, and two radio groups
 * hold the compare method and the order. load copies the state into the controls and focuses the
 * checked method; store reads them back, with the order kept as a bool.
 */
#include "ui/dialogs/TfSort.h"

#include "ui/widgets/RadioGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

using tools::SortDialogState;

TfSort::TfSort(platform::Help& help, QWidget* parent)
    : StateDialog(QStringLiteral("TfSort"), QStringLiteral("並べ替え"), help,
                  QStringLiteral("ソート"), parent)
{
    auto* gbArea = new QGroupBox(QStringLiteral("範囲"), this);
    lblArea = new QLabel(gbArea);
    lblArea->setObjectName(QStringLiteral("lblArea"));
    (new QVBoxLayout(gbArea))->addWidget(lblArea);

    optWay = new RadioGroup(QStringLiteral("方法"), 1,
                            {QStringLiteral("文字(&S)"), QStringLiteral("数値(&N)")}, this);
    optWay->setObjectName(QStringLiteral("optWay"));
    optSeq = new RadioGroup(QStringLiteral("順序"), 1,
                            {QStringLiteral("昇順(&A)"), QStringLiteral("降順(&D)")}, this);
    optSeq->setObjectName(QStringLiteral("optSeq"));
    auto* choices = new QHBoxLayout;
    choices->addWidget(optWay, 1);
    choices->addWidget(optSeq, 1);

    auto* controls = new QVBoxLayout;
    controls->addWidget(gbArea);
    controls->addLayout(choices);
    layOut(controls, Qt::Vertical);
}

void TfSort::load(const SortDialogState& state)
{
    lblArea->setText(state.lblArea);
    optWay->setChoice(state.optWay);
    optSeq->setIndex(state.optSeq ? 1 : 0);
    // The checked method takes the focus, as a radio group does on opening.
    if (QRadioButton* way = optWay->button(std::max(optWay->index(), 0)))
        way->setFocus();
}

void TfSort::store(SortDialogState& state)
{
    // The method is read back as a tools::CompareWay through the group's typed choice.
    state.optWay = optWay->choice<tools::CompareWay>();
    state.optSeq = optSeq->index() == 1;
}

} // namespace ui
