#pragma once

#include "state/SearchDialogState.h"

#include <QString>
#include <QStringList>

namespace tools {

/// The file search dialog's controls; they keep their values for the whole run.
struct FileSearchDialogState {
    QString txDir;       // folder of the chosen files, with a trailing separator
    QStringList lbFiles; // file names without folder
    QString cbStr;
    LetterCase optCase = LetterCase::Ignored;
};

} // namespace tools
