/*
 * Lays a titled group's radio buttons out column by column in a grid. One exclusive QButtonGroup
 * gives each button its index as id, so the checked id is the chosen index.
 */
#include "ui/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(const QString& title, int columns, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent)
    , m_columns(columns)
    , m_grid(new QGridLayout(this))
    , m_group(new QButtonGroup(this))
{
    m_grid->setHorizontalSpacing(16);
    setItems(items);
}

void RadioGroup::setItems(const QStringList& items)
{
    // Deleting a button also removes it from the group and the grid.
    for (QRadioButton* button : std::as_const(m_buttons))
        delete button;
    m_buttons.clear();
    // Rows per column, rounded up: 7 items in 3 columns give 3 rows, filled as 0 to 2, 3 to 5 and
    // 6. With no items the loop never divides.
    const int perColumn = (int(items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        m_grid->addWidget(button, i % perColumn, i / perColumn);
        m_buttons.append(button);
    }
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton* button : m_buttons)
        texts.append(button->text());
    return texts;
}

int RadioGroup::index() const
{
    return m_group->checkedId();
}

void RadioGroup::setIndex(int i)
{
    // An index out of range leaves the check as it was.
    if (i >= 0 && i < count())
        m_buttons[i]->setChecked(true);
}

} // namespace ui
