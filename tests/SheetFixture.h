#pragma once

// A fresh sheet with the recording platform: what most suites start from.

#include "fakes/FakePlatform.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <gtest/gtest.h>

/// A new sheet of 20 rows, as the program starts, over fake services.
struct FreshSheet {
    FreshSheet() { files::ResetSheetState(app); }
    FreshSheet(const FreshSheet&) = delete;
    FreshSheet& operator=(const FreshSheet&) = delete;

    /// The sheet gets `rows` rows, as the row count does without its dialog.
    void setRows(int rows)
    {
        sheet.SheetRows = rows;
        sheet::ResizeSheet(app);
    }

    platform::FakePlatform fakes;
    App app{fakes.services()};
    core::Sheet& sheet = app.sheet;
};

/// A test over a fresh sheet.
class SheetFixture : public ::testing::Test, protected FreshSheet {};
