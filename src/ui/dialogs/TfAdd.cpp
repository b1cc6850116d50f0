/*
 * Dialog for inserting or deleting columns or rows, working on a copy of edit::InsertDialogState.
 * load copies the state, shows the insert or the delete radio group according to its tag, and sets
 * the caption and help topic from it. OK runs OKBtnClick, which reads the controls and accepts
 * only when CheckInsertDialog returns no warning. store reads the controls back; because this form
 * never calls takeOnlyWithOk, ask stores them even after a cancel.
 */
#include "ui/dialogs/TfAdd.h"

#include "state/App.h"
#include "state/InsertDialogState.h"
#include "platform/Dialogs.h"
#include "ui/widgets/SpinEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ui {

namespace {

using edit::InsertDialogState;

/// A radio group whose two choices stand side by side.
QGroupBox* radioGroup(const QString& title, const QString& columns, const QString& rows,
                      std::array<QRadioButton*, 2>& choices, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    // The two-element choices array is indexed by the state's Columns and Rows values, while load
    // indexes it by 0 and 1, so Columns must be 0 and Rows 1.
    choices[InsertDialogState::Columns] = new QRadioButton(columns, group);
    choices[InsertDialogState::Rows] = new QRadioButton(rows, group);
    for (QRadioButton* choice : choices)
        layout->addWidget(choice);
    return group;
}

} // namespace

TfAdd::TfAdd(App& app, QWidget* parent)
    : StateDialog(QStringLiteral("TfAdd"), QString(), app.help(), QString(), parent)
    , m_app(app)
{    optAdd = radioGroup(QStringLiteral("挿入方向"), QStringLiteral("列の挿入(&C)"),
                        QStringLiteral("行の挿入(&R)"), addChoices, this);
    optAdd->setObjectName(QStringLiteral("optAdd"));
    optDel = radioGroup(QStringLiteral("削除方向"), QStringLiteral("列の削除(&C)"),
                        QStringLiteral("行の削除(&R)"), delChoices, this);
    optDel->setObjectName(QStringLiteral("optDel"));

    // The count accepts 0 to 32000 and starts at 1 until load sets it.
    txtNum = new SpinEdit(0, 32000, this);
    txtNum->setObjectName(QStringLiteral("txtNum"));
    txtNum->setValue(1);
    auto* label = new QLabel(QStringLiteral("行／列数:(&N) :"), this);
    label->setBuddy(txtNum);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(label);
    countRow->addWidget(txtNum, 1);

    auto* controls = new QVBoxLayout;
    controls->addWidget(optAdd);
    controls->addWidget(optDel);
    controls->addLayout(countRow);
    // ByTheForm leaves OK to OKBtnClick, so an invalid count never closes the form.
    layOut(controls, Qt::Horizontal, OkCloses::ByTheForm);
    connect(OKBtn, &QPushButton::clicked, this, &TfAdd::OKBtnClick);
    // Enter in the radio groups goes on to the count, in the count to OK.
    enterMovesOn(txtNum, OKBtn, true);
    for (QRadioButton* choice : {addChoices[0], addChoices[1], delChoices[0], delChoices[1]})
        enterMovesOn(choice, txtNum, false);
}

void TfAdd::load(const InsertDialogState& state)
{
    m_state = state;
    const InsertDialogState& d = m_state;
    setWindowTitle(d.caption());
    setHelpTopic(d.helpTopic());
    const bool deleting = d.tag == InsertDialogState::TagDelete;
    optAdd->setVisible(!deleting);
    optDel->setVisible(deleting);
    addChoices[d.optAdd == InsertDialogState::Columns ? 0 : 1]->setChecked(true);
    // Both groups are set, although one is hidden, so the hidden choice is kept and written back
    // by store.
    delChoices[d.optDel == InsertDialogState::Columns ? 0 : 1]->setChecked(true);
    txtNum->setValue(d.txtNum);
    // Opening passes the focus from the radio group on to the count.
    txtNum->setFocus();
    txtNum->selectAll();
}

void TfAdd::store(InsertDialogState& state)
{
    // The controls are read first, so even a cancelled form stores what was edited.
    readControls();
    state = m_state;
}

void TfAdd::readControls()
{
    InsertDialogState& d = m_state;
    d.optAdd = addChoices[InsertDialogState::Rows]->isChecked() ? InsertDialogState::Rows
                                                                : InsertDialogState::Columns;
    d.optDel = delChoices[InsertDialogState::Rows]->isChecked() ? InsertDialogState::Rows
                                                                : InsertDialogState::Columns;
    // Commits text typed but not yet parsed, so the value read next matches what is shown.
    txtNum->interpretText();
    d.txtNum = txtNum->value();
}

void TfAdd::OKBtnClick()
{
    readControls();
    const std::optional<QString> warning =
        edit::CheckInsertDialog(m_state, m_app.sheet.SheetRows, m_app.grid.row);
    if (!warning) {
        accept();
        return;
    }
    platform::Message message;
    message.icon = platform::Icon::Warning;
    message.text = *warning;
    m_app.dialogs().message(message);
    // After the warning the count is selected, ready to be retyped.
    txtNum->setFocus();
    txtNum->selectAll();
}

} // namespace ui
