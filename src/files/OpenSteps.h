#pragma once

// Steps that opening a worksheet, a workbook and a CSV file share.

#include "platform/Dialogs.h"

#include <QString>

#include <optional>

struct App;

namespace files::detail {

void ShowFileMessage(App& app, platform::Icon icon, const QString& text);
/// After a refused or failed open the previous file is current and held again.
void RestoreCurrentFile(App& app, bool readOnly);
/// The checks before a file is read: it exists (else the message path + `missing`) and may
/// be opened. Returns the current file's read-only flag, for RestoreCurrentFile after a failed
/// read; nullopt when the file is not to be read (the user was told why).
std::optional<bool> CheckBeforeOpen(App& app, const QString& path, const QString& missing);

} // namespace files::detail
