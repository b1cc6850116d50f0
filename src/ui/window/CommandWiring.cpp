// The window's side of the commands: the core decides what runs and when.
#include "ui/window/TF.h"

#include "commands/Commands.h"

#include <QMenu>
#include <QToolBar>

namespace ui {

void TF::runCommand(CommandId id)
{
    // Paging and scrolling use the rows the view shows now.
    updateVisibleCounts();
    commands::RunCommand(m_app, id);
    refreshCommands();
}

void TF::refreshCommands()
{
    if (!ToolBar)
        return;
    // A click toggles a checkable item by itself; the print area decides its check.
    if (QAction* item = m_menuActions[std::size_t(CommandId::PrintArea)])
        item->setChecked(!m_app.sheet.PrintArea.isEmpty());
    for (const CommandEntry& entry : commands::CommandTable()) {
        const bool enabled = commands::CommandEnabled(m_app, entry.id);
        const auto i = std::size_t(entry.id);
        for (QAction* action : {m_menuActions[i], m_popupActions[i], m_buttonActions[i]})
            if (action)
                action->setEnabled(enabled);
    }
}

} // namespace ui
