/*
 * Shows each toolbar item as a checkable row with its icon and caption, and moves the check marks
 * between that list and a ToolbarEditorState. Rows are built in the order of ToolbarItems, and
 * load and store index state.checked by row number, so row k and checked[k] always refer to the
 * same item. Two buttons check or uncheck every selected row at once through checkSelected.
 */
#include "ui/dialogs/TfTip.h"

#include "settings/ToolbarEditor.h"
#include "ui/window/ToolIcons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int ColumnWidth = 200;
constexpr int SmallIcon = 16;

} // namespace

TfTip::TfTip(platform::Help& help, QWidget* parent)
    : StateDialog(QStringLiteral("TfTip"), QStringLiteral("ツールボタンの編集"), help,
                  QStringLiteral("ツールボタンの編集"), parent)
{
    // The item list is read once; the table gets one row per item and a single column.
    const auto items = settings::ToolbarItems();
    lvBtn = new QTableWidget(int(items.size()), 1, this);
    lvBtn->setObjectName(QStringLiteral("lvBtn"));
    lvBtn->setHorizontalHeaderLabels({QStringLiteral("ボタン")});
    lvBtn->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvBtn->horizontalHeader()->resizeSection(0, ColumnWidth);
    lvBtn->horizontalHeader()->setStretchLastSection(true);
    lvBtn->verticalHeader()->hide();
    lvBtn->setShowGrid(true);
    // Extended selection of whole rows lets Ctrl and Shift pick several items, so the two buttons
    // can act on them together.
    lvBtn->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvBtn->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Captions stay read-only; only the check boxes change.
    lvBtn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvBtn->setIconSize(QSize(SmallIcon, SmallIcon));
    lvBtn->setWordWrap(false);
    for (int k = 0; k < int(items.size()); ++k) {
        const settings::ToolbarItem& entry = items[std::size_t(k)];
        // Image 0 of the toolbar's list is the print-area button's greyed look.
        auto* item =
            new QTableWidgetItem(entry.icon == 0 ? ToolIcon(7, true) : ToolIcon(entry.icon),
                                 QString::fromUtf16(entry.caption));
        // The flags leave out ItemIsEditable, and ItemIsUserCheckable lets a click toggle the box;
        // no check state is set here, load sets it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        lvBtn->setItem(k, 0, item);
    }
    lvBtn->resizeRowsToContents();
    // Room for the column plus a 40 px margin, and twelve rows measured by row 0 after resizing:
    // rows of 20 px give a minimum height of 240 px.
    lvBtn->setMinimumSize(ColumnWidth + 40, 12 * lvBtn->rowHeight(0));

    btnAllOn = new QPushButton(QStringLiteral("選択すべてオン(&A)"), this);
    btnAllOn->setObjectName(QStringLiteral("btnAllOn"));
    btnAllOff = new QPushButton(QStringLiteral("選択すべてオフ(&N)"), this);
    btnAllOff->setObjectName(QStringLiteral("btnAllOff"));
    auto* list = new QVBoxLayout;
    list->addWidget(lvBtn);
    // The two buttons go in front of what layOut placed in the side column, followed by a 16 px
    // gap.
    QBoxLayout* buttons = layOut(list, Qt::Vertical);
    buttons->insertWidget(0, btnAllOn);
    buttons->insertWidget(1, btnAllOff);
    buttons->insertSpacing(2, 16);
    // The list grows with the window.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    takeOnlyWithOk();

    connect(btnAllOn, &QPushButton::clicked, this, [this] { checkSelected(true); });
    connect(btnAllOff, &QPushButton::clicked, this, [this] { checkSelected(false); });
}

void TfTip::load(const settings::ToolbarEditorState& state)
{
    // state.checked needs at least rowCount entries, since it is read by row index.
    for (int k = 0; k < lvBtn->rowCount(); ++k)
        lvBtn->item(k, 0)->setCheckState(state.checked[std::size_t(k)] ? Qt::Checked
                                                                       : Qt::Unchecked);
    lvBtn->setFocus();
}

void TfTip::store(settings::ToolbarEditorState& state)
{
    // Only a full check counts as on; any other check state is stored as off.
    for (int k = 0; k < lvBtn->rowCount(); ++k)
        state.checked[std::size_t(k)] = lvBtn->item(k, 0)->checkState() == Qt::Checked;
}

void TfTip::checkSelected(bool on)
{
    // With one column, each selected row yields one item; it is set to the given state whatever it
    // was before.
    for (QTableWidgetItem* item : lvBtn->selectedItems())
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace ui
