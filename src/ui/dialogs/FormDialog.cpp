/*
 * Base for the program's modal forms. The constructor makes OK, キャンセル and ヘルプ, with Cancel
 * rejecting and Help opening the current topic. Each subclass must call layOut to place its
 * controls with the buttons; OK accepts on its own only with OkCloses::AtOnce. enterMovesOn
 * records fields in m_fields and makes the dialog their event filter, and eventFilter turns Enter
 * and Escape in those fields into moving on or cancelling.
 */
#include "ui/dialogs/FormDialog.h"

#include "platform/Help.h"
#include "platform/qt/DialogFlags.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

FormDialog::FormDialog(const QString& name, const QString& caption, platform::Help& help,
                       QString helpTopic, QWidget* parent)
    : QDialog(parent)
    , m_help(help)
    , m_helpTopic(std::move(helpTopic))
{
    setObjectName(name);
    setWindowTitle(caption);
    platform::SetDialogFlags(*this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK receives Enter in controls that are not registered with
    // enterMovesOn.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &FormDialog::showHelp);
}

void FormDialog::showHelp()
{
    m_help.showKeyword(m_helpTopic);
}

QBoxLayout* FormDialog::layOut(QLayout* controls, Qt::Orientation buttons, OkCloses ok)
{
    const bool column = buttons == Qt::Vertical;
    // With Qt::Vertical the buttons form a column to the right of the controls, pushed to the top
    // by the stretch after them; with Qt::Horizontal they form a row below the controls, pushed
    // right by the stretch before them.
    QBoxLayout* buttonLine = column ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                    : static_cast<QBoxLayout*>(new QHBoxLayout);
    if (!column)
        buttonLine->addStretch(1);
    for (QPushButton* button : {OKBtn, CancelBtn, HelpBtn})
        buttonLine->addWidget(button);
    if (column)
        buttonLine->addStretch(1);
    QBoxLayout* layout = column ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->addLayout(controls, 1);
    if (!column)
        layout->addSpacing(8);
    layout->addLayout(buttonLine);
    // Fixes the form at its size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (ok == OkCloses::AtOnce)
        connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    return buttonLine;
}

void FormDialog::enterMovesOn(QWidget* field, std::function<QWidget*()> next, bool escapeCancels)
{
    // Registering a field again replaces its Enter target and Escape rule.
    m_fields[field] = FieldKeys{std::move(next), escapeCancels};
    field->installEventFilter(this);
}

void FormDialog::enterMovesOn(QWidget* field, QWidget* next, bool escapeCancels)
{
    // Wraps a fixed widget; the function form chooses the target each time Enter is pressed.
    enterMovesOn(field, [next] { return next; }, escapeCancels);
}

bool FormDialog::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = m_fields.find(watched);
    if (found != m_fields.end() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The target is looked up at each key press and must not be null.
            QWidget* next = found->second.next();
            next->setFocus(Qt::TabFocusReason);
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(next))
                spin->selectAll();
            else if (auto* edit = qobject_cast<QLineEdit*>(next))
                edit->selectAll();
            // Consuming the key keeps Enter from also reaching the default OK button.
            return true;
        }
        if (key == Qt::Key_Escape && found->second.escapeCancels) {
            reject();
            return true;
        }
    }
    // Other events, and keys in fields that are not registered, pass on unchanged.
    return QDialog::eventFilter(watched, event);
}

} // namespace ui
