/*
 * Keeps Sheet::RecentFiles newest first and at most MaxRecentFiles long. It tells the shell about
 * each added path when a shell is present, and mirrors the list into the window after every
 * change.
 */
#include "settings/RecentFiles.h"

#include "platform/Shell.h"
#include "platform/Window.h"
#include "state/App.h"

namespace settings {

void AddRecentFile(App& app, const QString& path)
{
    QStringList& files = app.sheet.RecentFiles;
    // The match ignores case, so "C:\A.mvx" reopened as "c:\a.mvx" moves to the front instead of
    // appearing twice.
    const QString lower = path.toLower();
    for (qsizetype i = 0; i < files.size(); ++i)
        if (files[i].toLower() == lower) {
            files.removeAt(i);
            break;
        }
    if (files.size() >= MaxRecentFiles)
        files.resize(MaxRecentFiles - 1);
    files.prepend(path);
    if (app.services.shell)
        app.shell().noteRecentDocument(path);
    ShowRecentFiles(app);
}

void ShowRecentFiles(App& app)
{
    app.window().setRecentFiles(app.sheet.RecentFiles);
}

} // namespace settings
