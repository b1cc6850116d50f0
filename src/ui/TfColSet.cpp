/*
 * Runs the column format dialog over a member copy of its state. ask copies the state into
 * m_state, load fills the caption and controls from it, and exec runs the dialog modally. store
 * then reads the controls back, and the copy returns to the caller however the dialog closed.
 * Clicking the Yen box stores the controls first, so the state's yenClicked rule sees current
 * values; it then shows any message the rule returns and sets the comma box from the state. Enter
 * walks the focus through width, decimals, comma, Yen, the checked alignment and OK. Escape
 * cancels.
 */
#include "ui/TfColSet.h"

#include "state/App.h"
#include "platform/Help.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "platform/qt/DialogFlags.h"
#include "ui/DialogButtons.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

using tools::ColumnFormatDialogState;

TfColSet::TfColSet(App& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("TfColSet"));
    platform::SetDialogFlags(*this);

    auto* gbWidth = new QGroupBox(QStringLiteral("桁数(列の幅) (&W)"), this);
    // Width runs 1..255 and decimals 0..16, the ranges shown in the labels beside them.
    txtWidth = new SpinEdit(1, 255, gbWidth);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtPoint = new SpinEdit(0, 16, gbWidth);
    txtPoint->setObjectName(QStringLiteral("txtPoint"));
    auto* widths = new QGridLayout(gbWidth);
    widths->addWidget(new QLabel(QStringLiteral("全体の桁数(1-255):"), gbWidth), 0, 0);
    widths->addWidget(txtWidth, 0, 1);
    widths->addWidget(new QLabel(QStringLiteral("小数部桁数(0-16):"), gbWidth), 1, 0);
    widths->addWidget(txtPoint, 1, 1);

    auto* gbNumber = new QGroupBox(QStringLiteral("数値の表示"), this);
    chkComma = new QCheckBox(QStringLiteral("３桁毎にカンマ(&,)"), gbNumber);
    chkComma->setObjectName(QStringLiteral("chkComma"));
    chkYen = new QCheckBox(QStringLiteral("\"\\\" を付ける(&\\)"), gbNumber);
    chkYen->setObjectName(QStringLiteral("chkYen"));
    auto* numbers = new QVBoxLayout(gbNumber);
    numbers->addWidget(chkComma);
    numbers->addWidget(chkYen);

    auto* groups = new QHBoxLayout;
    groups->addWidget(gbWidth);
    groups->addWidget(gbNumber, 1);

    optAlign = new RadioGroup(
        QStringLiteral("文字列の表示位置"), 3,
        {QStringLiteral("左詰(&L)"), QStringLiteral("中央(&C)"), QStringLiteral("右詰(&R)")}, this);
    optAlign->setObjectName(QStringLiteral("optAlign"));

    const DialogButtons buttons = MakeDialogButtons(
        *this, Qt::Vertical, [this] { m_app.help().showKeyword(QStringLiteral("列の表示形式")); });
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    HelpBtn = buttons.help;

    auto* controls = new QVBoxLayout;
    controls->addLayout(groups);
    controls->addWidget(optAlign);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(controls, 1);
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(chkYen, &QCheckBox::clicked, this, &TfColSet::chkYenClick);
    // Every input control and every alignment button gets the filter, so Enter moves on from any
    // of them.
    for (QWidget* w : {static_cast<QWidget*>(txtWidth), static_cast<QWidget*>(txtPoint),
                       static_cast<QWidget*>(chkComma), static_cast<QWidget*>(chkYen)})
        w->installEventFilter(this);
    for (int i = 0; i < optAlign->count(); ++i)
        optAlign->button(i)->installEventFilter(this);
}

bool TfColSet::ask(ColumnFormatDialogState& state)
{
    // A member copy lets chkYenClick run the state's rule while the dialog is still open.
    m_state = state;
    load();
    const bool ok = exec() == QDialog::Accepted;
    // Stored even on Cancel, so the caller's state gets whatever the controls hold and only the
    // returned flag tells OK from Cancel.
    store();
    state = m_state;
    return ok;
}

void TfColSet::load()
{
    const ColumnFormatDialogState& d = m_state;
    // The caption comes from the state, so the same dialog serves whichever columns the state
    // names.
    setWindowTitle(d.caption);
    txtWidth->setValue(d.txtWidth);
    txtPoint->setValue(d.txtPoint);
    chkComma->setChecked(d.chkComma);
    chkYen->setChecked(d.chkYen);
    optAlign->setIndex(d.optAlign);
    // Width takes the focus with its text selected, ready to be typed over.
    txtWidth->setFocus();
    txtWidth->selectAll();
}

void TfColSet::store()
{
    ColumnFormatDialogState& d = m_state;
    // A number typed and not yet left counts as well.
    txtWidth->interpretText();
    txtPoint->interpretText();
    d.txtWidth = txtWidth->value();
    d.txtPoint = txtPoint->value();
    d.chkComma = chkComma->isChecked();
    d.chkYen = chkYen->isChecked();
    d.optAlign = optAlign->index();
}

void TfColSet::chkYenClick()
{
    store();
    // yenClicked sees the values just stored. It may change m_state.chkComma, and it returns a
    // message only when it has one to show.
    if (const std::optional<QString> information = m_state.yenClicked()) {
        platform::Message message;
        message.icon = platform::Icon::Information;
        message.text = *information;
        m_app.dialogs().message(message);
    }
    // The comma box follows whatever the rule left in the state, whether changed or not.
    chkComma->setChecked(m_state.chkComma);
}

QWidget* TfColSet::nextControl(QObject* from) const
{
    if (from == txtWidth)
        return txtPoint;
    if (from == txtPoint)
        return chkComma;
    if (from == chkComma)
        return chkYen;
    // The checked alignment button takes the focus. When none is checked, the index is below 0,
    // max turns it into 0, and the first button takes it.
    if (from == chkYen)
        return optAlign->button(std::max(optAlign->index(), 0));
    // Any other watched object is an alignment button, and Enter from it goes to OK.
    return OKBtn; // from the alignment
}

bool TfColSet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed on every watched control, check boxes included, so it never reaches
        // the default button from them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = nextControl(watched);
            next->setFocus(Qt::TabFocusReason);
            // Selecting the decimals text lets Enter from width lead straight into typing over it.
            if (next == txtPoint)
                txtPoint->selectAll();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ui
