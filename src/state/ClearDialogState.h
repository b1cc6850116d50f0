#pragma once

namespace edit {

/// The clear dialog's check boxes; they keep the last choice for the whole run.
struct ClearDialogState {
    bool chkData = true;
    bool chkLine = true;
};

} // namespace edit
