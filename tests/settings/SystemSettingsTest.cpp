// The system settings dialog's rules through its command, with the dialog's controls worked
// by a script: the design preview, the association, the menu entries and the uninstall.
#include "commands/Commands.h"
#include "fakes/FakePlatform.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/XdgDesktop.h"
#include "settings/SystemSettings.h"
#include "state/App.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::Answer;
using settings::SysSetClose;
using settings::SysSetPage;
using settings::SystemSettingsState;

namespace {

// Each test gets a fresh temporary folder, fake platform and App; app is declared after fakes
// because members are built in declaration order and the App takes the fakes' services.
class SystemSettingsTest : public ::testing::Test {
protected:
    /// Opens the dialog; the script works it and says how it closed.
    void open(std::function<SysSetClose(SystemSettingsState&)> script)
    {
        // The next RunCommand shows the dialog through this fake, so the script's clicks and
        // checks run while the command is open and its return value says which button closed the
        // dialog.
        fakes.ui.systemSettingsDialog = std::move(script);
        commands::RunCommand(app, commands::CommandId::SystemSettings);
    }
    /// The association page's 実行 button: the dialog closes when the core says so.
    SysSetClose run(SystemSettingsState& d)
    {
        // Maps the core's answer onto how the dialog closes: true closes it as Associated, false
        // keeps it open, reported as Cancel.
        return settings::SysSetAssociate(app, d) ? SysSetClose::Associated : SysSetClose::Cancel;
    }
    // Paths live under the fixture's temporary folder, which QTemporaryDir removes with the
    // fixture.
    QString path(const QString& relative) const { return dir.filePath(relative); }
    void makeFile(const QString& relative) const
    {
        // QFile does not create missing folders, so the parent path is made first.
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        // ASSERT_TRUE here only leaves this helper, not the calling test, so a failed open still
        // lets the test go on and fail later.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte is enough; the tests only look at whether the file exists.
        file.write("x");
    }

    QTemporaryDir dir;
    platform::FakePlatform fakes;
    App app{fakes.services()};
};

TEST_F(SystemSettingsTest, StyleCThenCancelLeavesThePreviousDesign)
{
    app.settings.Wheel = true;
    open([&](SystemSettingsState& d) {
        // The dialog opens showing the current GridStyle, which the test later expects to still be
        // 1.
        EXPECT_EQ(d.optDesign, 1);
        EXPECT_TRUE(d.chkWheel);
        settings::SysSetDesignClick(app, d, 2);
        d.chkWheel = false;
        settings::SysSetCancel(app);
        return SysSetClose::Cancel;
    });
    // The fake records every design drawn: the preview of style 2, then style 1 again when Cancel
    // restores it.
    EXPECT_EQ(fakes.ui.gridDesigns, (QList<int>{2, 1}));
    EXPECT_EQ(app.settings.GridStyle, 1);
    EXPECT_TRUE(app.settings.Wheel);
}

TEST_F(SystemSettingsTest, PagesShowTheSavedDesignAwayFromTheDesignPageAndOkKeepsTheChoice)
{
    // GridStyle 7 opens as option 2; only styles 0 and 1 have options of their own.
    app.settings.GridStyle = 7; // any style but A and B is C
    open([&](SystemSettingsState& d) {
        EXPECT_EQ(d.optDesign, 2);
        settings::SysSetDesignClick(app, d, 0);
        settings::SysSetPageChange(app, d, SysSetPage::Association);
        settings::SysSetPageChange(app, d, SysSetPage::Uninstall);
        settings::SysSetPageChange(app, d, SysSetPage::Design);
        d.chkWheel = false;
        settings::SysSetDesignOk(app, d);
        return SysSetClose::DesignOk;
    });
    // Traced: clicking 0 shows 0; leaving for Association shows the saved 7; moving on to
    // Uninstall draws nothing; back on Design shows the choice 0; OK applies 0.
    EXPECT_EQ(fakes.ui.gridDesigns, (QList<int>{0, 7, 0, 0}));
    EXPECT_EQ(app.settings.GridStyle, 0);
    EXPECT_FALSE(app.settings.Wheel);
    // The dialog opens again on the page it showed last.
    open([&](SystemSettingsState& d) {
        // The page is kept across openings in the App, not in the dialog state.
        EXPECT_EQ(d.page, SysSetPage::Design);
        EXPECT_EQ(d.optDesign, 0);
        EXPECT_FALSE(d.chkWheel);
        return SysSetClose::Cancel;
    });
}

TEST_F(SystemSettingsTest, AssociationWritesTheChosenExtensionsAfterTheQuestion)
{
    const QString question = u"指定の拡張子をMavixに関連付けます."_s;
    struct Case {
        const char* name;
        bool mvx, csv;
        std::optional<Answer> answer;
        bool fails;
        QStringList messages;
        // Each desktop call is joined with '|'; the program path and the document name follow the
        // extensions.
        QString call;   // what the desktop was asked, empty: nothing
        QString status; // empty: the dialog stayed open
    };
    // Traced: with nothing chosen the core warns and never asks; with a choice it asks first, and
    // only Ok reaches the desktop; a failing desktop adds an error message and no status.
    const Case cases[] = {
        {"nothing chosen",
         false,
         false,
         {},
         false,
         {u"関連付けする拡張子を指定してください."_s},
         {},
         {}},
        {"only .csv",
         false,
         true,
         Answer::Ok,
         false,
         {question},
         u"associate .csv /opt/Mavix/mavix Mavix のワークシート"_s,
         u"拡張子の関連付けを実行しました."_s},
        {"both, cancelled", true, true, Answer::Cancel, false, {question}, {}, {}},
        {"both, failing",
         true,
         true,
         Answer::Ok,
         true,
         {question, u"拡張子の関連付けに失敗しました.\r\n管理者モードで実行してください．"_s},
         u"associate .mvx .csv /opt/Mavix/mavix Mavix のワークシート"_s,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own FakePlatform and App, shadowing the fixture's, so queued
        // answers, desktop calls and messages never carry over between cases.
        platform::FakePlatform fakes;
        App app{fakes.services()};
        // The "nothing chosen" case stops before the question, so no answer is queued for it.
        if (c.answer)
            fakes.ui.answers.push_back(*c.answer);
        fakes.desktop.failAssociate = c.fails;
        SysSetClose closedBy = SysSetClose::Cancel;
        fakes.ui.systemSettingsDialog = [&](SystemSettingsState& d) {
            // The fake desktop does not associate by itself unless shellMode is set, so the dialog
            // starts out of the new shell mode.
            EXPECT_FALSE(d.NewShellMode);
            d.page = SysSetPage::Association;
            d.chkMvx = c.mvx;
            d.chkCsv = c.csv;
            closedBy =
                settings::SysSetAssociate(app, d) ? SysSetClose::Associated : SysSetClose::Cancel;
            // Out of the shell mode the association page's help topic has the -XP suffix; the
            // shell-mode test expects the plain topic.
            EXPECT_EQ(settings::SysSetHelpTopic(d, d.page), u"拡張子関連付け-XP");
            return closedBy;
        };
        commands::RunCommand(app, commands::CommandId::SystemSettings);
        EXPECT_EQ(fakes.ui.messageTexts(), c.messages);
        EXPECT_EQ(fakes.desktop.calls.join(u'|'), c.call);
        // The dialog closes as Associated exactly in the cases that also set a status line.
        EXPECT_EQ(closedBy == SysSetClose::Associated, !c.status.isEmpty());
        EXPECT_EQ(fakes.ui.lastStatus(), c.status);
        // The failure text is the second message, after the question.
        if (c.messages.size() > 1)
            EXPECT_EQ(fakes.ui.messages[1].icon, platform::Icon::Error);
    }
}

TEST_F(SystemSettingsTest, WhereTheDesktopAssociatesTheSampleFileIsOpenedAndTheDialogStays)
{
    // With shellMode the desktop owns the association, so the core opens a sample file next to the
    // program instead of writing one.
    fakes.desktop.shellMode = true;
    fakes.desktop.program = path(u"bin/mavix"_s);
    QStringList topics;
    const auto runOnce = [&](int item) {
        open([&, item](SystemSettingsState& d) {
            EXPECT_TRUE(d.NewShellMode);
            // Item 0 looks for sample1.mvx and item 1 for software.csv, both in the program's
            // folder.
            d.optExt = item;
            topics.append(settings::SysSetHelpTopic(d, SysSetPage::Association));
            // In this mode the button never closes the dialog, whether the open succeeds or not.
            EXPECT_EQ(run(d), SysSetClose::Cancel);
            return SysSetClose::Cancel;
        });
    };
    // No sample file exists yet: a warning names the missing path and the desktop is not called.
    runOnce(0);
    EXPECT_EQ(fakes.ui.messageTexts(),
              QStringList{
                  u"\""_s + path(u"bin/sample1.mvx"_s)
                  + u"\" ファイルがありません．\r\nヘルプに従って関連付けを設定してください．"_s});
    EXPECT_TRUE(fakes.desktop.calls.isEmpty());

    makeFile(u"bin/software.csv"_s);
    runOnce(1);
    // The open call passes the file and then its folder.
    EXPECT_EQ(fakes.desktop.calls,
              QStringList{u"open "_s + path(u"bin/software.csv"_s) + u' ' + path(u"bin"_s)});
    // A successful open adds no message; the count is still the one warning from the first round.
    EXPECT_EQ(fakes.ui.messages.size(), 1u);

    // The desktop's reason comes first in the message, then the failure line.
    fakes.desktop.openFailure = u"0:No such file or directory"_s;
    runOnce(1);
    EXPECT_EQ(fakes.ui.messageTexts().last(),
              u"0:No such file or directory\r\n関連付けに失敗しました．");
    EXPECT_EQ(topics, QStringList(3, u"拡張子関連付け"_s));
    // In the shell mode no status line is ever set.
    EXPECT_TRUE(fakes.ui.statuses.isEmpty());
}

TEST_F(SystemSettingsTest, StartMenuMakesTheFolderAndBothEntries)
{
    // The space in the path checks that it reaches the entries unsplit; the program entry has
    // empty arguments, hence the two spaces in the expected calls.
    fakes.desktop.program = u"/opt/Mavix Tools/mavix"_s;
    fakes.desktop.userFolder = path(u"applications/Mavix"_s);
    const QString entry = u"entry "_s + fakes.desktop.userFolder;
    struct Case {
        const char* name;
        QString failing;
        QStringList calls;
        QString status;
    };
    // A failing help entry still comes after the program entry; a failing program entry stops
    // before the help entry is made.
    const Case cases[] = {
        {"both made",
         {},
         {entry + u" Mavix /opt/Mavix Tools/mavix  /opt/Mavix Tools"_s,
          entry + u" Mavixのヘルプ /opt/Mavix Tools/mavix --show-help /opt/Mavix Tools"_s},
         u"スタートメニューに登録しました．"_s},
        {"help failing",
         u"Mavixのヘルプ"_s,
         {entry + u" Mavix /opt/Mavix Tools/mavix  /opt/Mavix Tools"_s,
          entry + u" Mavixのヘルプ /opt/Mavix Tools/mavix --show-help /opt/Mavix Tools"_s},
         u"スタートメニューへの登録に失敗しました．"_s},
        {"program failing",
         u"Mavix"_s,
         {entry + u" Mavix /opt/Mavix Tools/mavix  /opt/Mavix Tools"_s},
         u"スタートメニューへの登録に失敗しました．"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.desktop.calls.clear();
        fakes.desktop.failEntry = c.failing;
        open([&](SystemSettingsState& d) {
            EXPECT_EQ(settings::SysSetHelpTopic(d, SysSetPage::StartMenu),
                      u"スタートメニューへの登録");
            return SysSetClose::StartMenuOk;
        });
        // The menu folder is made in every case, before any entry is written.
        EXPECT_TRUE(QFileInfo(fakes.desktop.userFolder).isDir());
        EXPECT_EQ(fakes.desktop.calls, c.calls);
        EXPECT_EQ(fakes.ui.lastStatus(), c.status);
    }
    // Entry failures are reported only on the status line, never in a message box.
    EXPECT_TRUE(fakes.ui.messages.empty());

    // A folder that cannot be made ends the command with the system's reason.
    makeFile(u"blocked"_s);
    fakes.desktop.userFolder = path(u"blocked/Mavix"_s);
    fakes.desktop.calls.clear();
    fakes.ui.statuses.clear();
    open([](SystemSettingsState&) { return SysSetClose::StartMenuOk; });
    ASSERT_EQ(fakes.ui.messages.size(), 1u);
    EXPECT_EQ(fakes.ui.messages[0].icon, platform::Icon::Error);
    // The reason comes from the system, so only its presence is checked.
    EXPECT_FALSE(fakes.ui.messages[0].text.isEmpty());
    EXPECT_TRUE(fakes.desktop.calls.isEmpty());
    EXPECT_TRUE(fakes.ui.statuses.isEmpty());
}

TEST_F(SystemSettingsTest, UninstallRemovesEverythingAfterYesAndClosingWritesNothing)
{
    const QString question = u"Mavixをアンインストールする準備をします．\r\n"
                             u"Mavixのすべての設定情報を削除します．\r\nよろしいですか？"_s;
    const QString done =
        u"すべての設定情報を削除しました.\r\n全ユーザーアカウントの情報を削除し終えたら、\r\n"
        u"Mavixを終了して、Mavixのファイルを削除してください．"_s;
    struct Case {
        const char* name;
        Answer answer;
        bool shellMode;
        QStringList otherProducts;
        bool removed, makerKept;
        // Calls holding %1 get the menu folder filled in before comparing.
        QStringList calls; // %1: the menu folder
    };
    const QStringList menuCalls{u"removeEntry %1 Mavix"_s, u"removeEntry %1 Mavixのヘルプ"_s,
                                u"removeMenu"_s};
    const Case cases[] = {
        {"no", Answer::No, false, {}, false, true, {}},
        {"yes",
         Answer::Yes,
         false,
         {},
         true,
         false,
         QStringList{u"removeAssociation"_s} + menuCalls},
        {"another product of the maker",
         Answer::Yes,
         false,
         {u"Other"_s},
         true,
         true,
         QStringList{u"removeAssociation"_s} + menuCalls},
        {"the desktop associates", Answer::Yes, true, {}, true, false, menuCalls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        platform::FakePlatform fakes;
        App app{fakes.services()};
        // One stored value lets isEmpty tell whether the settings were removed.
        fakes.settings.values[u"Wheel"_s] = 0;
        // Another product of the maker keeps the maker's entry after the uninstall.
        fakes.settings.otherProducts = c.otherProducts;
        // When the desktop associates, no association is removed, so only the menu calls remain.
        fakes.desktop.shellMode = c.shellMode;
        const QString folder = dir.filePath(u"user/Mavix"_s);
        fakes.desktop.userFolder = folder;
        ASSERT_TRUE(QDir().mkpath(folder));
        // The two entry files make the menu folder's removal observable.
        for (const QString& name : {u"Mavix.desktop"_s, u"Mavixのヘルプ.desktop"_s}) {
            QFile entry(folder + u'/' + name);
            ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        }
        fakes.ui.answers.push_back(c.answer);
        fakes.ui.systemSettingsDialog = [](SystemSettingsState& d) {
            EXPECT_EQ(settings::SysSetHelpTopic(d, SysSetPage::Uninstall), u"アンインストール");
            return SysSetClose::UninstallOk;
        };
        commands::RunCommand(app, commands::CommandId::SystemSettings);
        const QStringList shown = c.removed ? QStringList{question, done} : QStringList{question};
        EXPECT_EQ(fakes.ui.messageTexts(), shown);
        EXPECT_EQ(fakes.ui.messages[0].icon, platform::Icon::Warning);
        EXPECT_EQ(fakes.ui.messages[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(fakes.settings.values.isEmpty(), c.removed);
        EXPECT_EQ(fakes.settings.makerPresent, c.makerKept);
        QStringList calls;
        for (const QString& call : c.calls)
            calls.append(call.contains(u"%1") ? call.arg(folder) : call);
        EXPECT_EQ(fakes.desktop.calls, calls);
        EXPECT_EQ(QFileInfo::exists(folder), !c.removed);

        // Changing a setting and closing afterwards must not write the settings back: after an
        // uninstall the store stays empty; after No it keeps its value.
        app.settings.Wheel = true;
        EXPECT_TRUE(commands::CloseQuery(app));
        EXPECT_EQ(fakes.settings.values.isEmpty(), c.removed);
    }
}

TEST_F(SystemSettingsTest, UninstallReportsAMenuEntryThatStays)
{
    fakes.desktop.userFolder = path(u"Mavix"_s);
    // Mavix.desktop is made a folder holding a file, so removing it as an entry fails and the menu
    // folder stays.
    makeFile(u"Mavix/Mavix.desktop/inside"_s); // a folder cannot be removed as an entry
    fakes.ui.answers.push_back(Answer::Yes);
    open([](SystemSettingsState&) { return SysSetClose::UninstallOk; });
    // The question, the error naming the folder, then the usual report.
    ASSERT_EQ(fakes.ui.messageTexts().size(), 3);
    EXPECT_EQ(fakes.ui.messageTexts()[1],
              u"<"_s + path(u"Mavix"_s) + u"> フォルダが削除できません."_s);
    EXPECT_EQ(fakes.ui.messages[1].icon, platform::Icon::Error);
    EXPECT_TRUE(fakes.ui.messageTexts()[2].startsWith(u"すべての設定情報を削除しました."));
}

TEST_F(SystemSettingsTest, UninstallTakesOnlyWhatTheProgramWrote)
{
    // The real desktop folders: another Mavix installed for all users, and a file of the
    // user's own in the program's menu folder.
    for (const bool userFile : {false, true}) {
        SCOPED_TRACE(userFile);
        QTemporaryDir home;
        const auto at = [&](const char16_t* relative) {
            return home.filePath(QString::fromUtf16(relative));
        };
        // A real desktop rooted in the temporary home: data, config and one system folder, and the
        // program's path.
        platform::XdgDesktop desktop({at(u"data"), at(u"config"), {at(u"system")}, {}},
                                     at(u"Mavix Tools/mavix"));
        platform::Services services = fakes.services();
        services.desktop = &desktop;
        App real{services};
        fakes.ui.messages.clear();
        // The first answer goes to the association question, the second to the uninstall question.
        fakes.ui.answers = {Answer::Ok, Answer::Yes}; // associate, uninstall
        SystemSettingsState d;
        d.chkMvx = d.chkCsv = true;
        // Associating and adding the menu entries directly, without the dialog, so the uninstall
        // has something to remove.
        ASSERT_TRUE(settings::AssociateInRegistry(real, d));
        settings::AddToStartMenu(real);
        ASSERT_TRUE(QFileInfo::exists(at(u"data/applications/Mavix/Mavix.desktop")));
        const QString systemEntry = at(u"system/applications/Mavix/Mavix.desktop");
        const QString userEntry = at(u"data/applications/Mavix/mine.desktop");
        // The system entry stands for a Mavix installed for all users; the user's file is one the
        // program never wrote.
        for (const QString& file :
             userFile ? QStringList{systemEntry, userEntry} : QStringList{systemEntry}) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile entry(file);
            ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        }

        settings::UninstallSettings(real);
        EXPECT_EQ(fakes.ui.messageTexts().size(), 3); // the two questions and the report
        // Only the user's own folders are touched; the system entry survives.
        EXPECT_TRUE(QFileInfo::exists(systemEntry));
        EXPECT_EQ(QDir(at(u"data/applications/Mavix"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  userFile ? QStringList{u"mine.desktop"_s} : QStringList());
        // The menu folder goes only when nothing of the user's is left in it.
        EXPECT_EQ(QFileInfo::exists(at(u"data/applications/Mavix")), userFile);
        EXPECT_FALSE(QFileInfo::exists(at(u"data/applications/mavix.desktop")));
        EXPECT_FALSE(QFileInfo::exists(at(u"config/menus/applications-merged/Mavix.menu")));
        EXPECT_FALSE(QFileInfo::exists(at(u"data/icons/hicolor/16x16/apps/mavix.png")));
    }
}

TEST_F(SystemSettingsTest, UninstallRemovesTheSettingsFileAndTheMakersFolderWhenNothingElseIsThere)
{
    for (const bool otherProduct : {false, true}) {
        SCOPED_TRACE(otherProduct);
        QTemporaryDir config;
        const QString maker = config.filePath(u"Tarn"_s);
        platform::QtSettingsStore store(maker + u"/Mavix.conf"_s);
        if (otherProduct) {
            QDir().mkpath(maker);
            QFile other(maker + u"/Other.conf"_s);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        }
        platform::FakePlatform fakes;
        platform::Services services = fakes.services();
        services.settings = &store;
        App app{services};
        // Closing writes the settings file, standing in for one left by an earlier run.
        ASSERT_TRUE(commands::CloseQuery(app)); // an earlier run's settings
        ASSERT_TRUE(QFileInfo::exists(maker + u"/Mavix.conf"_s));

        fakes.ui.systemSettingsDialog = [](SystemSettingsState&) {
            return SysSetClose::UninstallOk;
        };
        commands::RunCommand(app, commands::CommandId::SystemSettings);
        // Closing after the uninstall must not write Mavix.conf again.
        EXPECT_TRUE(commands::CloseQuery(app));
        EXPECT_FALSE(QFileInfo::exists(maker + u"/Mavix.conf"_s));
        EXPECT_EQ(QFileInfo::exists(maker + u"/Other.conf"_s), otherProduct);
        // The maker's folder is removed only when no other product's file is left in it.
        EXPECT_EQ(QFileInfo::exists(maker), otherProduct);
    }
}

} // namespace
