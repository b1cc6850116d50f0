#pragma once

#include "core/Sheet.h"
#include "platform/Services.h"
#include "state/ClearDialogState.h"
#include "state/ColumnDialogState.h"
#include "state/FileSearchDialogState.h"
#include "state/GraphSettings.h"
#include "state/GridState.h"
#include "state/InsertDialogState.h"
#include "state/LineDialogState.h"
#include "state/PageLayout.h"
#include "state/PrintState.h"
#include "state/RecalcMemo.h"
#include "state/ReplaceDialogState.h"
#include "state/SearchDialogState.h"
#include "state/SortDialogState.h"
#include "state/SystemSettingsState.h"
#include "state/UserSettings.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

/// The whole application state that commands work on; one instance per running program.
/// Platform services are borrowed: the program or the test owns them.
struct App {
    explicit App(const platform::Services& services);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    core::Sheet sheet;
    core::GridState grid;
    settings::UserSettings settings;
    print::PageLayout pageLayout;
    print::LineDialogState lineDialog;
    print::PrintState printing;
    graph::GraphSettings graph;
    edit::InsertDialogState insertDialog;
    edit::ClearDialogState clearDialog;
    tools::FileSearchDialogState fileSearchDialog;
    tools::SearchDialogState searchDialog;
    tools::ReplaceDialogState replaceDialog;
    tools::SortDialogState sortDialog;
    tools::HeadingDialogState headingDialog;
    tools::ColumnFormatDialogState columnFormatDialog;
    settings::SystemSettingsState systemSettings;

    /// Editor mode: 0 idle, 1 typing, 2 pick list.
    std::uint8_t InputMode = 0;
    bool FirstActivationDone = false;
    bool SaveUnicode = true;
    /// File version of the last worksheet read; an appended file without a version line
    /// keeps it.
    double FileVersion = 2.0;
    /// Long loops running now, one inside the other (sheet::BusyGuard).
    int BusyDepth = 0;
    /// An extraction is running; the search command then sets ExtractStop to end it.
    bool ExtractBusy = false;
    bool ExtractStop = false;
    /// The display texts that ShowCell, ShowAllCells and AlignText make; a batch run makes
    /// fewer than the window. Set before a file is opened: with None the grid strings hold
    /// only the headings. A batch run (anything but All) keeps the App to the end of the
    /// process, and a CSV import's texts lie in the sheet's ImportedTexts.
    core::CellDisplays Displays = core::CellDisplays::All;
    /// Tells this running program from every other: the private clipboard marker of a copy.
    const QByteArray InstanceId;
    /// Left by the last recalculation for the next (calc::RecalcCells); null: none.
    std::unique_ptr<RecalcMemo> recalcMemo;
    /// Checking runs (tests, the command fuzzer): every recalculation is compared with the
    /// passes as defined (calc::RecalcAllPlain) run from the same sheet, and the first
    /// difference is described here.
    bool VerifyRecalc = false;
    QString RecalcMismatch;

    platform::Services services;

    platform::Dialogs& dialogs() const { return *services.dialogs; }
    platform::Window& window() const { return *services.window; }
    platform::TextMeasure& measure() const { return *services.measure; }
    platform::Clipboard& clipboard() const { return *services.clipboard; }
    platform::FileHold& fileHold() const { return *services.fileHold; }
    platform::SettingsStore& settingsStore() const { return *services.settings; }
    platform::Help& help() const { return *services.help; }
    platform::Shell& shell() const { return *services.shell; }
    platform::FileDialogs& fileDialogs() const { return *services.fileDialogs; }
    platform::Printer& printer() const { return *services.printer; }
    platform::Desktop& desktop() const { return *services.desktop; }
};
