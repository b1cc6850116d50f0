/*
 * Runs the system settings dialog and the desktop tasks it leads to: file association, start-menu
 * entries and removal of all settings. While the dialog is open, the design handlers preview a
 * grid design on the window, and only SysSetDesignOk makes it the setting. Association happens
 * from within the dialog. The association status text, the start-menu entries and uninstalling run
 * in SystemSettingsCommand after the dialog closes. Messages go through ask, and desktop work goes
 * through platform::Desktop.
 */
#include "settings/SystemSettings.h"

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"
#include "sheet/Display.h"
#include "state/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace settings {

namespace {

// Shows one message with the given icon and buttons (OK unless told otherwise) and returns the
// button chosen.
platform::Answer ask(App& app, platform::Icon icon, const QString& text,
                     platform::Buttons buttons = platform::Buttons::Ok)
{
    platform::Message message;
    message.icon = icon;
    message.text = text;
    message.buttons = buttons;
    return app.dialogs().message(message);
}

/// The radio item that stands for a GridStyle value: any value but 0 and 1 is themed.
int designOf(int gridStyle)
{
    return gridStyle == 0 || gridStyle == 1 ? gridStyle : 2;
}

// The folder holding the program. It is the working folder of both menu entries and the place
// where the sample files are looked for.
QString programFolder(const App& app)
{
    return QFileInfo(app.desktop().programPath()).absolutePath();
}

// These names are shared with RemoveMenuEntries, so removal looks for exactly the entries that
// AddToStartMenu made.
constexpr char16_t MainEntry[] = u"Mavix";
constexpr char16_t HelpEntry[] = u"Mavixのヘルプ";

/// Removes the entries AddToStartMenu makes, and their folder when nothing else is in it;
/// what others put there stays. An entry that stays is reported.
void RemoveMenuEntries(App& app)
{
    platform::Desktop& desktop = app.desktop();
    const QString folder = desktop.menuFolder();
    bool removed = true;
    for (const char16_t* name : {MainEntry, HelpEntry})
        removed = desktop.removeMenuEntry(folder, QString::fromUtf16(name)) && removed;
    const QDir dir(folder);
    // The folder is removed only when both entries went and it holds nothing else, hidden and
    // system files included. A folder that does not exist is not reported.
    if (removed && dir.exists()
        && dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        removed = QDir().rmdir(folder);
    if (!removed)
        ask(app, platform::Icon::Error,
            u'<' + QDir::toNativeSeparators(folder)
                + QStringLiteral("> フォルダが削除できません."));
}

} // namespace

void SystemSettingsCommand(App& app)
{
    SystemSettingsState& d = app.systemSettings;
    // Wheel and design start from the saved settings each time, so a preview left by an earlier
    // dialog does not carry over.
    d.NewShellMode = app.desktop().newShellMode();
    d.chkWheel = app.settings.Wheel;
    d.optDesign = designOf(app.settings.GridStyle);
    // What follows a closing button runs once the dialog is gone, so that its messages and
    // the status text are the window's.
    switch (app.dialogs().showSystemSettings(d)) {
    case SysSetClose::Associated:
        sheet::ShowStatus(app, QStringLiteral("拡張子の関連付けを実行しました."));
        break;
    case SysSetClose::StartMenuOk: AddToStartMenu(app); break;
    case SysSetClose::UninstallOk: UninstallSettings(app); break;
    case SysSetClose::Cancel:
    case SysSetClose::DesignOk: break;
    }
}

void AboutCommand(App& app)
{
    app.dialogs().showAbout();
}

void SysSetDesignClick(App& app, SystemSettingsState& d, int design)
{
    d.optDesign = design;
    // This is only a preview: GridStyle stays unchanged until SysSetDesignOk.
    app.window().ApplyGridDesign(design);
}

void SysSetPageChange(App& app, SystemSettingsState& d, SysSetPage page)
{
    // Moving between two pages other than the design page leaves the grid alone; the preview shows
    // only while the design page is open.
    if (page == d.page)
        return;
    if (page == SysSetPage::Design)
        app.window().ApplyGridDesign(d.optDesign);
    else if (d.page == SysSetPage::Design)
        app.window().ApplyGridDesign(app.settings.GridStyle);
    d.page = page;
}

void SysSetDesignOk(App& app, const SystemSettingsState& d)
{
    // Makes the previewed design and the wheel choice the settings that SaveSettings writes.
    app.settings.GridStyle = d.optDesign;
    app.window().ApplyGridDesign(app.settings.GridStyle);
    app.settings.Wheel = d.chkWheel;
}

void SysSetCancel(App& app)
{
    // Shows the saved GridStyle again, dropping any preview.
    app.window().ApplyGridDesign(app.settings.GridStyle);
}

bool SysSetAssociate(App& app, const SystemSettingsState& d)
{
    // In shell mode the result is false, so the dialog stays open and no status text follows.
    if (d.NewShellMode) {
        AssociateViaShell(app, d);
        return false;
    }
    return AssociateInRegistry(app, d);
}

QString SysSetHelpTopic(const SystemSettingsState& d, SysSetPage page)
{
    switch (page) {
    case SysSetPage::Design: return QStringLiteral("デザイン");
    case SysSetPage::Association:
        return d.NewShellMode ? QStringLiteral("拡張子関連付け")
                              : QStringLiteral("拡張子関連付け-XP");
    case SysSetPage::StartMenu: return QStringLiteral("スタートメニューへの登録");
    case SysSetPage::Uninstall: break;
    }
    // The uninstall page, and any page value not listed above, ends here.
    return QStringLiteral("アンインストール");
}

bool AssociateInRegistry(App& app, const SystemSettingsState& d)
{
    // At least one extension is required, and the user is asked before anything is written.
    if (!d.chkMvx && !d.chkCsv) {
        ask(app, platform::Icon::Warning, QStringLiteral("関連付けする拡張子を指定してください."));
        return false;
    }
    if (ask(app, platform::Icon::Question, QStringLiteral("指定の拡張子をMavixに関連付けます."),
            platform::Buttons::OkCancel)
        != platform::Answer::Ok)
        return false;
    platform::Association association;
    association.mvx = d.chkMvx;
    association.csv = d.chkCsv;
    association.program = app.desktop().programPath();
    association.description = QStringLiteral("Mavix のワークシート");
    if (!app.desktop().associate(association)) {
        ask(app, platform::Icon::Error,
            QStringLiteral("拡張子の関連付けに失敗しました.\r\n管理者モードで実行してください．"));
        return false;
    }
    return true;
}

void AssociateViaShell(App& app, const SystemSettingsState& d)
{
    const QString folder = programFolder(app);
    // optExt 0 opens sample1.mvx and any other value opens software.csv, both from the program
    // folder.
    const QString sample = QDir(folder).filePath(d.optExt == 0 ? QStringLiteral("sample1.mvx")
                                                               : QStringLiteral("software.csv"));
    if (!QFileInfo::exists(sample)) {
        ask(app, platform::Icon::Warning,
            u'"' + QDir::toNativeSeparators(sample)
                + QStringLiteral("\" ファイルがありません．\r\n")
                + QStringLiteral("ヘルプに従って関連付けを設定してください．"));
        return;
    }
    // A returned text is the desktop's reason for failing and is shown with the failure message;
    // no text means the file was opened.
    if (const std::optional<QString> failure = app.desktop().openWithDefault(sample, folder))
        ask(app, platform::Icon::Error, *failure + QStringLiteral("\r\n関連付けに失敗しました．"));
}

ShortcutResult CreateMenuShortcut(App& app, const QString& name, const QString& program,
                                  const QStringList& arguments, const QString& workingFolder)
{
    const QString folder = app.desktop().menuFolder();
    std::error_code error;
    // create_directories with an error_code does not throw, and a folder that already exists is
    // not an error.
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        // The error is shown here, so callers only need to stop on FolderFailed.
        ask(app, platform::Icon::Error, QString::fromLocal8Bit(error.message()));
        return ShortcutResult::FolderFailed;
    }
    return app.desktop().createMenuEntry(folder, name, program, arguments, workingFolder)
        ? ShortcutResult::Created
        : ShortcutResult::Failed;
}

void AddToStartMenu(App& app)
{
    const QString program = app.desktop().programPath();
    const QString folder = programFolder(app);
    const ShortcutResult main =
        CreateMenuShortcut(app, QString::fromUtf16(MainEntry), program, {}, folder);
    if (main == ShortcutResult::FolderFailed)
        return;
    // The help entry is tried only after the main entry was made. The status text reports success
    // only when both were created.
    ShortcutResult help = ShortcutResult::Failed;
    if (main == ShortcutResult::Created) {
        help = CreateMenuShortcut(app, QString::fromUtf16(HelpEntry), program,
                                  {QString::fromUtf16(ShowHelpOption)}, folder);
        // CreateMenuShortcut has already reported this, so no status text is shown.
        if (help == ShortcutResult::FolderFailed)
            return;
    }
    sheet::ShowStatus(app,
                      help == ShortcutResult::Created
                          ? QStringLiteral("スタートメニューに登録しました．")
                          : QStringLiteral("スタートメニューへの登録に失敗しました．"));
}

void UninstallSettings(App& app)
{
    if (ask(app, platform::Icon::Warning,
            QStringLiteral("Mavixをアンインストールする準備をします．\r\n"
                           "Mavixのすべての設定情報を削除します．\r\n"
                           "よろしいですか？"),
            platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    // Cleared before anything is removed, so SaveSettings and SaveToolbarSettings write nothing
    // afterwards and the key is not recreated.
    app.settings.SettingsWritable = false;
    platform::SettingsStore& store = app.settingsStore();
    store.removeKey();
    store.removeMakerIfEmpty();
    platform::Desktop& desktop = app.desktop();
    // The association is removed only outside NewShellMode, the only mode in which SysSetAssociate
    // calls AssociateInRegistry to write it.
    if (!desktop.newShellMode())
        desktop.removeAssociation();
    // Only the current user's entries: the program writes nothing for all users.
    RemoveMenuEntries(app);
    desktop.removeMenu();
    ask(app, platform::Icon::Information,
        QStringLiteral("すべての設定情報を削除しました.\r\n"
                       "全ユーザーアカウントの情報を削除し終えたら、\r\n"
                       "Mavixを終了して、Mavixのファイルを削除してください．"));
}

} // namespace settings
