#pragma once

/// What one recalculation leaves for the next, so that an edit recalculates only what it
/// touches. The formula engine owns its content; the sheet routines drop it when they
/// change the sheet wholesale.
struct RecalcMemo {
    virtual ~RecalcMemo() = default;
};
