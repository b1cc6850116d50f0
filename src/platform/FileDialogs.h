#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

/// A dialog's file types are given as "caption|patterns|caption|patterns|...", the patterns
/// separated by ";" ("*.MVX;*.CSV", "*.*" for every file).

/// What the save dialog starts with: its types (filter), the one preselected (1..; 0 none)
/// and the path that a chosen name and type would really write, which the dialog's
/// questions name (none: the chosen name).
struct SaveRequest {
    QString title;
    QString fileName; // without extension
    int filterIndex = 1;
    QString filter;
    std::function<QString(const QString& chosen, int filterIndex)> target;
};

struct SaveChoice {
    QString path; // the request's target of the chosen name and type
    int filterIndex = 1;
    bool unicode = true; // the encoding list's "Unicode" (else "ANSI(Shift-JIS)")
};

/// The open dialog OpenDlg and the save dialog SaveDlg.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    /// An existing file chosen in the open dialog; nullopt when cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QString& filter) = 0;
    virtual std::optional<SaveChoice> saveFile(const SaveRequest& request) = 0;
    /// Existing files chosen together, starting in `folder`; empty when cancelled.
    virtual QStringList openFiles(const QString& title, const QString& folder,
                                  const QString& filter) = 0;
    /// The save-picture dialog, starting with `fileName`; it asks before replacing a file.
    /// The chosen path, nullopt when cancelled.
    virtual std::optional<QString> savePicture(const QString& fileName, const QString& filter) = 0;
};

} // namespace platform
