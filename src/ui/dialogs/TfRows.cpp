/*
 * Row-count dialog over a plain int: one spin edit bounded from 1 to core::MaxRows, filled by load
 * and read back by store.
 */
#include "ui/dialogs/TfRows.h"

#include "core/Sheet.h"
#include "ui/widgets/SpinEdit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ui {

TfRows::TfRows(platform::Help& help, QWidget* parent)
    : StateDialog(QStringLiteral("TfRows"), QStringLiteral("行数の設定"), help,
                  QStringLiteral("全体行数"), parent)
{
    // The bounds match the label's stated range only as long as core::MaxRows stays at that value.
    txtRows = new SpinEdit(1, core::MaxRows, this);
    txtRows->setObjectName(QStringLiteral("txtRows"));
    // The field is made ten digit-widths wide, measured with the widget's own font.
    txtRows->setMinimumWidth(txtRows->fontMetrics().horizontalAdvance(u'0') * 10);
    auto* label = new QLabel(QStringLiteral("行数 (1～32000):"), this);
    label->setBuddy(txtRows);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(txtRows);
    row->addStretch(1);
    layOut(row, Qt::Horizontal);
    enterMovesOn(txtRows, OKBtn, false);
    takeOnlyWithOk();
}

void TfRows::load(const int& rows)
{
    txtRows->setValue(rows);
    txtRows->setFocus();
    txtRows->selectAll();
}

void TfRows::store(int& rows)
{
    // A count typed and not yet left counts as well.
    txtRows->interpretText();
    // value() already lies within 1..core::MaxRows, because the spin edit enforces its bounds.
    rows = txtRows->value();
}

} // namespace ui
