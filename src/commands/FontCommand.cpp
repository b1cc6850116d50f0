/*
 * Opens the font dialog on the stored grid font at the sheet's size, since the size lives on the
 * sheet. ChangeGridFont applies bold and italic and clears the status line in every case. Only a
 * font that differs from the starting one changes name and size, lays the grid out again and
 * reports it; a change of style alone also counts as different.
 */
#include "commands/FontCommand.h"

#include "platform/Dialogs.h"
#include "sheet/Display.h"
#include "state/App.h"

namespace commands {

void FontCommand(App& app)
{
    platform::FontSpec before = app.settings.gridFont;
    before.size = app.sheet.FontSize;
    const std::optional<platform::FontSpec> chosen = app.dialogs().askGridFont(before);
    if (chosen)
        ChangeGridFont(app, before, *chosen);
}

bool ChangeGridFont(App& app, const platform::FontSpec& before, const platform::FontSpec& chosen)
{
    platform::FontSpec& font = app.settings.gridFont;
    font.bold = chosen.bold;
    font.italic = chosen.italic;
    sheet::ShowStatus(app, QString());
    if (chosen == before)
        return false;
    font.name = chosen.name;
    app.sheet.FontSize = chosen.size;
    sheet::ApplyFont(app);
    sheet::ShowStatus(app,
                      QStringLiteral("フォントを ") + chosen.name + u' '
                          + QString::number(chosen.size)
                          + QStringLiteral("ポイントに変更しました."));
    return true;
}

} // namespace commands
