#pragma once

struct App;

namespace commands {

/// The New command: asks first; every answer but Cancel clears the sheet.
void NewCommand(App& app);

} // namespace commands
