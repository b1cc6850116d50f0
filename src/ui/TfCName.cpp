/*
 * Builds the column heading dialog, a spin box for the heading row limited to 0..32000 and OK,
 * Cancel and Help buttons, and runs it modally from ask. ask loads the row, selects it, runs exec,
 * then reads the spin box back. The row is written back to the state whether OK or Cancel closed
 * the dialog; only the returned flag tells the two apart. Enter in the spin box moves the focus to
 * OK instead of closing, so a second Enter accepts. Escape rejects.
 */
#include "ui/TfCName.h"

#include "state/App.h"
#include "platform/Help.h"
#include "platform/qt/DialogFlags.h"
#include "ui/DialogButtons.h"
#include "ui/SpinEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

TfCName::TfCName(App& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("TfCName"));
    setWindowTitle(QStringLiteral("列見出しの設定"));
    platform::SetDialogFlags(*this);

    auto* about = new QLabel(QStringLiteral("列の見出しの行を指定します．"), this);
    txtCname = new SpinEdit(0, 32000, this);
    txtCname->setObjectName(QStringLiteral("txtCname"));
    // Ten advances of the digit 0 give the box room for five-digit rows such as 32000 in whatever
    // font is in use.
    txtCname->setMinimumWidth(txtCname->fontMetrics().horizontalAdvance(u'0') * 10);
    auto* rowLine = new QHBoxLayout;
    rowLine->addWidget(txtCname);
    rowLine->addWidget(new QLabel(QStringLiteral("(0 = 非表示)"), this));
    rowLine->addStretch(1);

    const DialogButtons buttons = MakeDialogButtons(
        *this, Qt::Horizontal, [this] { m_app.help().showKeyword(QStringLiteral("列見出し")); });
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    HelpBtn = buttons.help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addLayout(rowLine);
    layout->addSpacing(8);
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK accepts, so exec in ask returns QDialog::Accepted.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The filter below sees the spin box's keys before the spin box does.
    txtCname->installEventFilter(this);
}

bool TfCName::ask(tools::HeadingDialogState& state)
{
    txtCname->setValue(state.txtCname);
    txtCname->setFocus();
    // With the old row selected, a typed number replaces it.
    txtCname->selectAll();
    const bool ok = exec() == QDialog::Accepted;
    // A row typed and not yet left counts as well.
    txtCname->interpretText();
    // Taken even on Cancel, so a caller must check the return value before using the row.
    state.txtCname = txtCname->value();
    return ok;
}

bool TfCName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCname && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter only moves the focus to OK, so accepting takes a second Enter. Returning true
        // stops the key here.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKBtn->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Escape in the spin box closes the dialog as Cancel.
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ui
