/*
 * Asks before clearing. Any answer except Cancel clears the sheet, so a batch run that answers Ok
 * goes ahead.
 */
#include "commands/NewCommand.h"

#include "files/NewSheet.h"
#include "platform/Dialogs.h"
#include "state/App.h"

namespace commands {

void NewCommand(App& app)
{
    platform::Message question;
    question.icon = platform::Icon::Warning;
    question.text = QStringLiteral("全データを消去してもよろしいですか");
    question.buttons = platform::Buttons::OkCancel;
    if (app.dialogs().message(question) != platform::Answer::Cancel)
        files::NewSheet(app);
}

} // namespace commands
