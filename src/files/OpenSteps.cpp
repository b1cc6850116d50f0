/*
 * Checks shared by the openers. CheckBeforeOpen tests existence and access and returns the
 * previous read-only flag. RestoreCurrentFile puts that flag back and holds the previous file
 * again after a refused or failed read.
 */
#include "files/OpenSteps.h"

#include "files/Access.h"
#include "state/App.h"

#include <QFileInfo>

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

std::optional<bool> CheckBeforeOpen(App& app, const QString& path, const QString& missing)
{
    // A missing path, or one naming a directory, fails here with the message path + missing.
    if (!QFileInfo(path).isFile()) {
        ShowFileMessage(app, platform::Icon::Error, path + missing);
        return std::nullopt;
    }
    // The flag is saved before the access check, so a refusal can be undone.
    const bool wasReadOnly = app.sheet.ReadOnly;
    if (!CheckOpenAccess(app, path)) {
        RestoreCurrentFile(app, wasReadOnly);
        return std::nullopt;
    }
    return wasReadOnly;
}

} // namespace files::detail
