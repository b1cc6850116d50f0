/*
 * Builds the replace dialog and runs it over the App's replace state, which showModal binds
 * through m_state only while the dialog is shown. showModal loads the controls from the state,
 * runs the dialog, and stores the texts and the case choice back however it closed. Each of the
 * three action buttons goes through step, which follows a fixed order: store the controls into the
 * state, run one core function on the App, then refresh the labels, lists and btnRep1 from the
 * state. The dialog accepts only when that function says so, and ReplaceAll always closes it.
 */
#include "ui/dialogs/TfRep.h"

#include "state/App.h"
#include "platform/Help.h"
#include "platform/qt/DialogFlags.h"
#include "tools/Replace.h"
#include "state/ReplaceDialogState.h"
#include "ui/widgets/HistoryCombo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

/// A titled box around one label.
QGroupBox* labelGroup(const QString& title, QLabel*& label, const char* name, QWidget* parent)
{
    // The new label goes back through the reference, so the caller's member pointer is set as a
    // side effect of building the box.
    auto* group = new QGroupBox(title, parent);
    label = new QLabel(group);
    label->setObjectName(QString::fromLatin1(name));
    (new QVBoxLayout(group))->addWidget(label);
    return group;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TfRep::TfRep(App& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("TfRep"));
    setWindowTitle(QStringLiteral("置換"));
    platform::SetDialogFlags(*this);

    auto* labels = new QHBoxLayout;
    // Stretch factors 3 and 1 give the range box three quarters of the row's spare width and the
    // found-cell box one quarter.
    labels->addWidget(labelGroup(QStringLiteral("範囲"), lblArea, "lblArea", this), 3);
    labels->addWidget(labelGroup(QStringLiteral("該当セル"), lblCell, "lblCell", this), 1);

    cbBefore = new HistoryCombo(this);
    cbBefore->setObjectName(QStringLiteral("cbBefore"));
    // Both combos are kept at least 24 characters wide, so long texts are not cut off in an empty
    // dialog.
    cbBefore->setMinimumContentsLength(24);
    cbAfter = new HistoryCombo(this);
    cbAfter->setObjectName(QStringLiteral("cbAfter"));
    cbAfter->setMinimumContentsLength(24);
    auto* beforeLabel = new QLabel(QStringLiteral("置換前(&N):"), this);
    beforeLabel->setBuddy(cbBefore);
    auto* afterLabel = new QLabel(QStringLiteral("置換後(&P):"), this);
    afterLabel->setBuddy(cbAfter);
    auto* texts = new QGridLayout;
    texts->addWidget(beforeLabel, 0, 0);
    texts->addWidget(cbBefore, 0, 1);
    texts->addWidget(afterLabel, 1, 0);
    texts->addWidget(cbAfter, 1, 1);
    // Only the combo column stretches, so the labels keep their natural width.
    texts->setColumnStretch(1, 1);

    chkCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
    chkCase->setObjectName(QStringLiteral("chkCase"));

    auto* controls = new QVBoxLayout;
    controls->addLayout(labels);
    controls->addLayout(texts);
    controls->addWidget(chkCase);
    controls->addStretch(1);

    btnSkip = button(QStringLiteral("次を検索(&F)      "), "btnSkip", this);
    // As the default button, find-next runs when Enter is pressed in either combo.
    btnSkip->setDefault(true);
    btnRep1 = button(QStringLiteral("置換して次に(&R)"), "btnRep1", this);
    btnAll = button(QStringLiteral("すべて置換(&A)  "), "btnAll", this);
    btnCancel = button(QStringLiteral("キャンセル"), "btnCancel", this);
    btnHelp = button(QStringLiteral("ヘルプ"), "btnHelp", this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnSkip, btnRep1, btnAll, btnCancel, btnHelp})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(controls, 1);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnSkip, &QPushButton::clicked, this, &TfRep::btnSkipClick);
    connect(btnRep1, &QPushButton::clicked, this, &TfRep::btnRep1Click);
    connect(btnAll, &QPushButton::clicked, this, &TfRep::btnAllClick);
    // Cancel goes straight to reject; showModal still stores the controls after exec returns.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { m_app.help().showKeyword(QStringLiteral("置換")); });
}

void TfRep::showModal(tools::ReplaceDialogState& state)
{
    // The core's steps work on the App's replace state.
    Q_ASSERT(&state == &m_app.replaceDialog);
    // The pointer must be set before load, because load, showState, store and every step
    // dereference it.
    m_state = &state;
    load();
    // The exec result is ignored: store runs the same way after OK or Cancel.
    exec();
    store();
    m_state = nullptr;
}

void TfRep::load()
{
    const tools::ReplaceDialogState& d = *m_state;
    cbBefore->setEditText(d.cbBefore);
    cbAfter->setEditText(d.cbAfter);
    chkCase->setChecked(d.chkCase);
    showState();
    // The before-text is focused and fully selected, so typing replaces the previous search text
    // at once.
    cbBefore->setFocus();
    cbBefore->lineEdit()->selectAll();
}

void TfRep::showState()
{
    const tools::ReplaceDialogState& d = *m_state;
    lblArea->setText(d.lblArea);
    lblCell->setText(d.lblCell);
    // The history lists are reloaded on each refresh because a core step may add entries to them.
    cbBefore->setHistory(d.beforeItems);
    cbAfter->setHistory(d.afterItems);
    btnRep1->setEnabled(d.btnRep1Enabled);
}

void TfRep::store()
{
    tools::ReplaceDialogState& d = *m_state;
    d.cbBefore = cbBefore->currentText();
    d.cbAfter = cbAfter->currentText();
    d.chkCase = chkCase->isChecked();
}

// Storing first lets the core step see the texts and case as they are now. showState runs even
// when the step closes, so the state and controls agree before accept. After accept, showModal
// stores again, which leaves the same values.
void TfRep::step(const std::function<bool()>& run)
{
    store();
    const bool closes = run();
    showState();
    if (closes)
        accept();
}

void TfRep::btnSkipClick()
{
    // ReplaceSkip's result decides whether the dialog closes.
    step([this] { return tools::ReplaceSkip(m_app); });
}

void TfRep::btnRep1Click()
{
    step([this] { return tools::ReplaceAndNext(m_app); });
}

void TfRep::btnAllClick()
{
    // ReplaceAll returns nothing, so the lambda returns true and replace-all always closes the
    // dialog.
    step([this] {
        tools::ReplaceAll(m_app);
        return true;
    });
}

} // namespace ui
