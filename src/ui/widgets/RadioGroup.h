#pragma once

#include <algorithm>

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace ui {

/// A titled group of radio buttons in a number of columns, filled column by column; its
/// choice is the index of the checked item.
class RadioGroup : public QGroupBox {
public:
    RadioGroup(const QString& title, int columns, const QStringList& items, QWidget* parent);

    /// Replaces the items; no item is checked afterwards.
    void setItems(const QStringList& items);
    QStringList items() const;
    int count() const { return int(m_buttons.size()); }
    QRadioButton* button(int i) const { return m_buttons[i]; }
    /// -1 when no item is checked.
    int index() const;
    /// The checked item as the state's choice of enum E (items in the enum's order).
    template <typename E> E choice() const { return E(std::max(index(), 0)); }
    template <typename E> void setChoice(E e) { setIndex(int(e)); }
    void setIndex(int i);
    /// The group whose idClicked tells the index the user chose.
    QButtonGroup* buttons() const { return m_group; }

private:
    int m_columns;
    QGridLayout* m_grid;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
};

} // namespace ui
