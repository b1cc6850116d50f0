// Menus, popup menu and toolbar of the main window, built from the one command table.
#include "ui/window/TF.h"

#include "ui/window/ToolIcons.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace ui {

namespace {

// Each toolbar button widget gets this fixed pixel size in addButton, after its action has been
// added.
constexpr int ButtonWidth = 31;
constexpr int ButtonHeight = 30;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Builds the five menus in menu-bar order, then walks the command table once. Each entry may go
// into its menu, the popup menu and the toolbar, and keeps table order in each. The closing calls
// look up the print-area and recent-file menu actions and mnuFilesSep, so they must come after the
// loop.
void TF::createCommands()
{
    menuBar()->setObjectName(QStringLiteral("Menu"));
    for (MenuId id : {MenuId::File, MenuId::Edit, MenuId::Data, MenuId::Set, MenuId::Help}) {
        QMenu* menu = menuBar()->addMenu(text(commands::MenuCaption(id)));
        menu->setObjectName(text(commands::MenuName(id)));
        // The command states are refreshed each time this menu or the popup opens, not only once
        // at the end of building.
        connect(menu, &QMenu::aboutToShow, this, &TF::refreshCommands);
        m_menus[std::size_t(id)] = menu;
    }
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(24, 24));
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar->toggleViewAction()->setVisible(false);

    connect(PopupMenu1, &QMenu::aboutToShow, this, &TF::refreshCommands);
    for (const CommandEntry& entry : commands::CommandTable()) {
        if (entry.menu != MenuId::None)
            addCommand(entry, m_menus[std::size_t(entry.menu)]);
        // An entry with a popup name goes into the popup. It uses its popup caption when one is
        // set and its menu caption otherwise.
        if (entry.popupName) {
            if (entry.separators & commands::PopupSeparator)
                PopupMenu1->addSeparator();
            QAction* action = PopupMenu1->addAction(
                text(entry.popupCaption ? entry.popupCaption : entry.caption));
            action->setObjectName(text(entry.popupName));
            connect(action, &QAction::triggered, this, [this, id = entry.id] { runCommand(id); });
            m_popupActions[std::size_t(entry.id)] = action;
        }
        if (entry.button)
            addButton(entry);
    }
    setPrintAreaIndicator(false);
    setRecentFiles({});
    refreshCommands();
}

void TF::addCommand(const CommandEntry& entry, QMenu* menu)
{
    // The separator placed before Exit is kept as mnuFilesSep; setRecentFiles shows it only while
    // the list of recent files is not empty.
    if (entry.separators & commands::MenuSeparator) {
        QAction* separator = menu->addSeparator();
        if (entry.id == CommandId::Exit) {
            separator->setObjectName(QStringLiteral("mnuFilesSep"));
            mnuFilesSep = separator;
        }
    }
    QAction* action = menu->addAction(text(entry.caption));
    action->setObjectName(text(entry.name));
    // A shortcut is Latin-1 key-sequence text, parsed by QKeySequence.
    if (entry.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    if (entry.id == CommandId::PrintArea)
        action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, id = entry.id] { runCommand(id); });
    m_menuActions[std::size_t(entry.id)] = action;
}

void TF::addButton(const CommandEntry& entry)
{
    if (entry.separators & commands::ToolSeparator)
        ToolBar->addSeparator();
    auto* action = new QAction(ToolIcon(entry.button), text(entry.toolTip), this);
    action->setObjectName(QStringLiteral("btP") + QString::number(entry.button));
    action->setToolTip(text(entry.toolTip));
    // The paste-from-clipboard button is added but hidden, and it is never connected, so
    // triggering it runs nothing.
    if (entry.id == CommandId::PasteClipboard)
        action->setVisible(false);
    else
        connect(action, &QAction::triggered, this, [this, id = entry.id] { runCommand(id); });
    ToolBar->addAction(action);
    // The toolbar makes a button widget for the action. That widget takes the action's object name
    // and the fixed size.
    if (QWidget* widget = ToolBar->widgetForAction(action)) {
        widget->setObjectName(action->objectName());
        widget->setFixedSize(ButtonWidth, ButtonHeight);
    }
    // Stored by command id; buttonAction finds it again by button number.
    m_buttonActions[std::size_t(entry.id)] = action;
}

// Searches the command table in order for the first entry whose button number is n; returns null
// when no entry has it.
QAction* TF::buttonAction(int n) const
{
    for (const CommandEntry& entry : commands::CommandTable())
        if (entry.button == n)
            return m_buttonActions[std::size_t(entry.id)];
    return nullptr;
}

QToolButton* TF::toolButton(int n) const
{
    QAction* action = buttonAction(n);
    return action ? qobject_cast<QToolButton*>(ToolBar->widgetForAction(action)) : nullptr;
}

void TF::ApplyToolbarButtons()
{
    const auto& visible = m_app.settings.ButtonVisible;
    // Button n is shown only when its setting is exactly 1. Number 15 is never touched here, and
    // numbers without a table entry are skipped.
    for (int n = 1; n <= settings::ToolButtons; ++n)
        if (n != 15)
            if (QAction* action = buttonAction(n))
                action->setVisible(visible[std::size_t(n)] == 1);
}

void TF::setPrintAreaIndicator(bool on)
{
    // The button icon switches variant with the state. The menu item is checked and shows the
    // plain icon only while `on` is true.
    if (QAction* button = buttonAction(7))
        button->setIcon(ToolIcon(7, !on));
    QAction* item = menuAction(CommandId::PrintArea);
    item->setChecked(on);
    item->setIcon(on ? ToolIcon(7) : QIcon());
}

void TF::setUndoCaption(const QString& caption)
{
    menuAction(CommandId::Undo)->setText(caption);
}

void TF::setRecentFiles(const QStringList& paths)
{
    // Ten slots use the consecutive ids Recent0 to Recent0+9. For example, paths {"/a&b.csv"}
    // gives slot 0 the text "&0 /a&&b.csv", displayed as "0 /a&b.csv" with 0 as its mnemonic, and
    // hides slots 1 to 9.
    for (int n = 0; n < 10; ++n) {
        QAction* item = menuAction(CommandId(int(CommandId::Recent0) + n));
        if (n < paths.size()) {
            QString path = paths[n];
            // An ampersand in a path is part of the name, not a mnemonic.
            path.replace(u'&', QStringLiteral("&&"));
            item->setText(u'&' + QString::number(n) + u' ' + path);
            item->setVisible(true);
        } else {
            item->setText(u'&' + QString::number(n));
            item->setVisible(false);
        }
    }
    mnuFilesSep->setVisible(!paths.isEmpty());
    refreshCommands();
}

} // namespace ui
