#pragma once

#include "platform/Desktop.h"

namespace platform {

/// Associations and the applications menu by the freedesktop.org conventions, in the
/// current user's own folders (no administrator rights needed):
/// - the worksheet file type application/x-mavix with the glob *.mvx: mime/packages/
///   x-mavix.xml in the user's MIME database, rebuilt by update-mime-database;
/// - the program's entry that opens documents: applications/mavix.desktop, kept out of
///   the menus, listing the types the program is the default for; a program whose path
///   needs quoting is named there by the link mavix/bin/mavix, since xdg-utils outside a
///   desktop session take the first word of the command for the program;
/// - the defaults: [Default Applications] of the user's mimeapps.list;
/// - the menu folder applications/Mavix with one .desktop file per entry, shown as the
///   submenu "Mavix" by menus/applications-merged/Mavix.menu (and a copy in the merge
///   folder named after XDG_MENU_PREFIX's menu file, where that is set) and
///   desktop-directories/Mavix.directory;
/// - the program's icon, which every entry names, in the hicolor theme under icons/: there
///   while the entry that opens documents or the menu is.
/// The desktop does not make associations itself here: newShellMode() is false.
class XdgDesktop : public Desktop {
public:
    struct Folders {
        QString dataHome;     // XDG_DATA_HOME
        QString configHome;   // XDG_CONFIG_HOME
        QStringList dataDirs; // XDG_DATA_DIRS
        QString menuPrefix;   // XDG_MENU_PREFIX
    };
    /// The folders the environment names, with the freedesktop.org defaults.
    static Folders EnvironmentFolders();

    /// The environment's folders and the running program.
    XdgDesktop();
    XdgDesktop(Folders folders, QString program);

    QString programPath() const override { return m_program; }
    bool newShellMode() const override { return false; }
    bool associate(const Association& association) override;
    void removeAssociation() override;
    std::optional<QString> openWithDefault(const QString& path,
                                           const QString& workingFolder) override;
    QString menuFolder() const override;
    bool createMenuEntry(const QString& folder, const QString& name, const QString& program,
                         const QStringList& arguments, const QString& workingFolder) override;
    bool removeMenuEntry(const QString& folder, const QString& name) override;
    void removeMenu() override;

    /// The Exec value of a desktop entry: each argument quoted where the entry format
    /// needs it, written as a key-file string.
    static QString ExecValue(const QString& program, const QStringList& arguments);
    /// The desktop entry the program's windows name (without ".desktop"): the entry
    /// `installedId` that an installation put into one of the data folders, else the
    /// entry that the association writes.
    static QString WindowEntryName(const Folders& folders, const QString& installedId);
    /// The text of a mimeapps.list with `desktopId` put first in the default of `type`
    /// (add) or taken out of it (remove); everything else stays as it was.
    static QString EditDefault(const QString& text, const QString& type, const QString& desktopId,
                               bool add);

    static constexpr char16_t WorksheetType[] = u"application/x-mavix";
    static constexpr char16_t CsvType[] = u"text/csv";
    /// Workbooks: the entry names their type, so that the desktop offers the program for
    /// them ("open with"), without making it their default.
    static constexpr char16_t WorkbookType[] =
        u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    static constexpr char16_t EntryId[] = u"mavix.desktop";

private:
    QString applicationsFolder() const;
    QString mimeFolder() const;
    QString mimeappsPath() const;
    QString entryPath() const;
    QString launcherPath() const;
    QStringList menuFilePaths() const;
    QString directoryFilePath() const;
    bool registerWorksheetType(const QString& description);
    bool setDefault(const QString& type, bool add);
    bool writeEntry(const QString& program);
    /// The program as the entry names it: itself, or the link made to it when its path
    /// needs quoting and the link's does not.
    QString launcher(const QString& program) const;
    void removeLauncher() const;
    /// The types whose default names the program's entry now.
    QStringList defaultTypes() const;
    bool updateMimeDatabase() const;
    bool writeMenuFile(const QString& folder) const;
    /// The icon file of a size in the theme; 0 gives the scalable one.
    QString iconPath(int size) const;
    bool installIcon() const;
    void removeIconWhenUnused() const;

    Folders m_folders;
    QString m_program;
};

} // namespace platform
