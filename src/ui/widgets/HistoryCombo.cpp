/*
 * An editable combo box whose list changes only through setHistory and is read back in order by
 * history. Typed text is never inserted, and Up or Down opens the list instead of stepping through
 * it.
 */
#include "ui/widgets/HistoryCombo.h"

#include <QKeyEvent>

namespace ui {

HistoryCombo::HistoryCombo(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Texts are compared exactly; the completer would finish a text with another's case.
    setCompleter(nullptr);
    setMaxVisibleItems(20);
}

void HistoryCombo::setHistory(const QStringList& items)
{
    const QString text = currentText();
    clear();
    addItems(items);
    // clear() also empties the edit text, so the text saved beforehand is put back.
    setEditText(text);
}

QStringList HistoryCombo::history() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void HistoryCombo::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace ui
