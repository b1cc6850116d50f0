/*
 * Offers printing in the layout dialog only while Print is enabled. A Print answer still passes
 * through RunCommand's own checks.
 */
#include "commands/PageLayoutCommand.h"

#include "commands/Commands.h"
#include "platform/Dialogs.h"
#include "state/App.h"

namespace commands {

void PageLayoutCommand(App& app)
{
    const bool canPrint = commands::CommandEnabled(app, commands::CommandId::Print);
    if (app.dialogs().askPageLayout(app.pageLayout, canPrint) == platform::LayoutAnswer::Print)
        commands::RunCommand(app, commands::CommandId::Print);
}

} // namespace commands
