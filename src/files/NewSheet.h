#pragma once

struct App;

namespace files {

/// Turns the sheet into an empty new sheet, keeping SheetRows and FontSize.
void NewSheet(App& app);
/// Sets the sheet-wide state to its new-sheet values.
void ResetSheetState(App& app);

} // namespace files
