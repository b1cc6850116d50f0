/*
 * Checks and holds access to a sheet's file through the platform file hold. Each check first
 * releases any held file and then tries the path. An open of a file that cannot be written can
 * fall back to read-only if the user answers Yes, and only a passed write check records the path
 * as the sheet's file name. HoldFile keeps the file held afterwards unless the sheet is read-only.
 */
#include "files/Access.h"

#include "platform/Dialogs.h"
#include "platform/FileHold.h"
#include "sheet/Display.h"
#include "state/App.h"

namespace files {

bool TryAccess(App& app, const QString& path, bool forWrite)
{
    // Any earlier hold is dropped before each attempt, even when the new attempt then fails.
    app.fileHold().release();
    return app.fileHold().tryAccess(path, forWrite);
}

bool CheckOpenAccess(App& app, const QString& path)
{
    // ReadOnly is reset on every open, so it ends true only when the user accepts read-only.
    app.sheet.ReadOnly = false;
    if (TryAccess(app, path, false))
        return true;
    platform::Message question;
    question.icon = platform::Icon::Warning;
    question.text = path + QStringLiteral(" は書き込めません。") + QStringLiteral("\r\n")
        + QStringLiteral("（アクセス権、読み取り専用、使用中 など）") + QStringLiteral("\r\n")
        + QStringLiteral("読み取り専用で開きますか？");
    question.buttons = platform::Buttons::YesCancel;
    question.helpContext = 18;
    // Cancel, or closing the box, abandons the open.
    if (app.dialogs().message(question) != platform::Answer::Yes)
        return false;
    app.sheet.ReadOnly = true;
    return true;
}

bool CheckWriteAccess(App& app, const QString& path)
{
    if (!TryAccess(app, path, true)) {
        platform::Message warning;
        warning.icon = platform::Icon::Warning;
        warning.text = path + QStringLiteral(" はアクセス権が無いので書き込めません。");
        warning.buttons = platform::Buttons::Ok;
        warning.helpContext = 18;
        app.dialogs().message(warning);
        return false;
    }
    // FileName changes only after the write check has passed.
    app.sheet.FileName = path;
    return true;
}

void HoldFile(App& app, const QString& path)
{
    if (app.sheet.ReadOnly)
        return;
    // Without locks another instance would open the file for writing without being told.
    if (app.fileHold().hold(path) == platform::HoldResult::NoLocks)
        sheet::ShowStatus(app, QStringLiteral("このファイルシステムではファイルを保護できません."));
}

void ReleaseFile(App& app)
{
    app.fileHold().release();
}

} // namespace files
