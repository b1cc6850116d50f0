#include "files/OpenSteps.h"

#include "files/Access.h"
#include "state/App.h"

namespace files::detail {

void ShowFileMessage(App& app, platform::Icon icon, const QString& text)
{
    platform::Message message;
    message.icon = icon;
    message.text = text;
    app.dialogs().message(message);
}

void RestoreCurrentFile(App& app, bool readOnly)
{
    app.sheet.ReadOnly = readOnly;
    if (!app.sheet.FileName.isEmpty())
        HoldFile(app, app.sheet.FileName);
}

} // namespace files::detail
