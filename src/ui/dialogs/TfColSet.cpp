/*
 * Builds the column format dialog and keeps a private copy of its state while it is shown. load
 * copies the given state into m_state and into the controls, taking the window title from the
 * state's caption. store reads the controls into m_state through readControls and hands the whole
 * copy back, so fields with no control return as they came. Clicking the Yen box reads the
 * controls first, lets the state's yenClicked rule decide, shows any message it returns, and then
 * sets the comma box to whatever the state holds.
 */
#include "ui/dialogs/TfColSet.h"

#include "state/App.h"
#include "platform/Dialogs.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/SpinEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

using tools::ColumnFormatDialogState;

TfColSet::TfColSet(App& app, QWidget* parent)
    : StateDialog(QStringLiteral("TfColSet"), QString(), app.help(),
                  QStringLiteral("列の表示形式"), parent)
    , m_app(app)
{
    auto* gbWidth = new QGroupBox(QStringLiteral("桁数(列の幅) (&W)"), this);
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

    auto* controls = new QVBoxLayout;
    controls->addLayout(groups);
    controls->addWidget(optAlign);
    layOut(controls, Qt::Vertical);
    connect(chkYen, &QCheckBox::clicked, this, &TfColSet::chkYenClick);
    // Enter walks the controls down to the alignment, then to OK.
    enterMovesOn(txtWidth, txtPoint, true);
    enterMovesOn(txtPoint, chkComma, true);
    enterMovesOn(chkComma, chkYen, true);
    // The target is looked up when Enter is pressed, not now: it is the checked alignment button,
    // or the first one when none is checked, because an index below 0 is raised to 0.
    enterMovesOn(chkYen, [this] { return optAlign->button(std::max(optAlign->index(), 0)); },
                 true);
    for (int i = 0; i < optAlign->count(); ++i)
        enterMovesOn(optAlign->button(i), OKBtn, true);
}

void TfColSet::load(const ColumnFormatDialogState& state)
{
    // The copy is taken before the controls are filled, because store and chkYenClick write back
    // into m_state and rely on it still holding the fields that have no control, such as the
    // caption.
    m_state = state;
    const ColumnFormatDialogState& d = m_state;
    setWindowTitle(d.caption);
    txtWidth->setValue(d.txtWidth);
    txtPoint->setValue(d.txtPoint);
    chkComma->setChecked(d.chkComma);
    chkYen->setChecked(d.chkYen);
    optAlign->setChoice(d.optAlign);
    txtWidth->setFocus();
    txtWidth->selectAll();
}

void TfColSet::store(ColumnFormatDialogState& state)
{
    readControls();
    state = m_state;
}

void TfColSet::readControls()
{
    ColumnFormatDialogState& d = m_state;
    // A number typed and not yet left counts as well.
    txtWidth->interpretText();
    txtPoint->interpretText();
    d.txtWidth = txtWidth->value();
    d.txtPoint = txtPoint->value();
    d.chkComma = chkComma->isChecked();
    d.chkYen = chkYen->isChecked();
    d.optAlign = optAlign->choice<ColumnFormatDialogState::Align>();
}

void TfColSet::chkYenClick()
{
    readControls();
    // readControls ran first, so the rule sees the Yen box as it was just clicked, together with
    // the current comma setting.
    if (const std::optional<QString> information = m_state.yenClicked()) {
        platform::Message message;
        message.icon = platform::Icon::Information;
        message.text = *information;
        m_app.dialogs().message(message);
    }
    // This is set even when no message came, so the comma box always shows the state as the rule
    // left it.
    chkComma->setChecked(m_state.chkComma);
}

} // namespace ui
