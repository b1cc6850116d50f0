#pragma once

#include "state/SearchDialogState.h"

#include <QString>

namespace tools {

/// The sort dialog TfSort: its choices stay from one use to the next.
struct SortDialogState {
    QString lblArea;
    CompareWay optWay = CompareWay::Text;
    bool optSeq = false; // the order's choice: false ascending, true descending
};

} // namespace tools
