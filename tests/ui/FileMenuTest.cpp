// The file menu's commands in the main window: open, recent files, the read-only question,
// save and save as, seen in the caption, the menu items, the grid and the message boxes.
#include "ModalBoxes.h"
#include "TestFiles.h"
#include "state/App.h"
#include "core/Cells.h"
#include "sheet/SheetOps.h"
#include "files/WorksheetWriter.h"
#include "fakes/FakePlatform.h"
#include "ui/window/TF.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own temporary directory, fake platform services, an App built on those
// services and a shown, activated main window. The members are built in the order they are
// declared, so the window is built after the App it is given, and destruction runs in reverse,
// which removes the directory last.
class FileMenuTest : public ::testing::Test {
protected:
    FileMenuTest()
    {
        window.show();
        window.FormActivate();
    }

    /// A worksheet file with the texts in row 1 from column A, written by our writer.
    QString worksheet(const QString& name, const QStringList& row1)
    {
        // The file is written inside the fixture's temporary directory, so it goes away with the
        // fixture and never collides with another test's files.
        return testfiles::WriteRowWorksheet(dir.filePath(name), row1);
    }
    QString csv(const QString& name, const QByteArray& bytes)
    {
        return testfiles::WriteFile(dir.filePath(name), bytes);
    }

    void trigger(ui::CommandId id) { window.menuAction(id)->trigger(); }
    // Recent item n is the command at Recent0 + n, so recent(1) is the second slot. recentItems
    // below scans only slots 0 to 9.
    QAction* recent(int n) { return window.menuAction(ui::CommandId(int(ui::CommandId::Recent0) + n)); }
    /// The captions of the visible recent-file items, and whether the separator shows.
    QStringList recentItems()
    {
        QStringList items;
        // Hidden slots are skipped, so an empty history gives an empty list. The order is by slot
        // number, which these tests treat as most recent first.
        for (int n = 0; n < 10; ++n)
            if (recent(n)->isVisible())
                items.append(recent(n)->text());
        return items;
    }
    bool separatorShown()
    {
        return window.findChild<QAction*>(u"mnuFilesSep"_s)->isVisible();
    }
    QString cell(int c, int r)
    {
        QAbstractItemModel* model = window.grid()->model();
        // The model is zero-based but the helper takes a one-based column and row, so cell(2, 1)
        // reads model row 0, column 1, which is B1. Trimming drops any padding in the shown text.
        return model->index(r - 1, c - 1).data().toString().trimmed();
    }
    QString status() { return window.findChild<QLabel*>(u"Info.Panel1"_s)->text(); }
    // Queues a path for the fake open dialog. When nothing is queued, the first test expects Open
    // to open nothing.
    void answerOpen(const QString& path) { fakes.fileDialogs.openAnswers.push_back(path); }

    QTemporaryDir dir;
    platform::FakePlatform fakes;
    App app{fakes.services()};
    ui::TF window{app};
};

TEST_F(FileMenuTest, OpenedFilesShowInTheCaptionTheGridAndTheRecentItems)
{
    EXPECT_TRUE(recentItems().isEmpty());
    EXPECT_FALSE(separatorShown());

    // A1 holds 5 and B1 a formula doubling it, so once the file is opened B1 must show 10.
    const QString a = worksheet(u"a.mvx"_s, {u"\t5"_s, u"=A1*2"_s});
    answerOpen(a);
    trigger(ui::CommandId::Open);
    EXPECT_EQ(fakes.fileDialogs.openTitles, QStringList{u"開く"_s});
    EXPECT_EQ(window.windowTitle(), u"Mavix - "_s + a);
    EXPECT_EQ(cell(1, 1), u"5");
    EXPECT_EQ(cell(2, 1), u"10");
    EXPECT_EQ(status(), u"データ読み込み終了.");
    // Each caption is "&", the slot digit, a space and the full path, so the digit becomes the
    // menu accelerator.
    EXPECT_EQ(recentItems(), QStringList{u"&0 "_s + a});
    EXPECT_TRUE(separatorShown());

    // A one-line CSV file with a CRLF ending, whose second field is a formula, so B1 reads 3 after
    // opening.
    const QString b = csv(u"b.csv"_s, "x,=1+2\r\n");
    answerOpen(b);
    trigger(ui::CommandId::Open);
    EXPECT_EQ(window.windowTitle(), u"Mavix - "_s + b);
    EXPECT_EQ(cell(1, 1), u"x");
    EXPECT_EQ(cell(2, 1), u"3");
    EXPECT_EQ(recentItems(), (QStringList{u"&0 "_s + b, u"&1 "_s + a}));

    // An edited sheet asks first; discarding opens the older entry, which moves to the top.
    window.app().sheet.Modified = true;
    // The returned record is filled in when the next box appears: whether it was seen, plus its
    // caption, text and buttons.
    auto box = answerNextBox(u"破棄(&D)"_s);
    // At this point slot 1 holds a, so discarding the edits reopens a and moves it back above b.
    recent(1)->trigger();
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->caption, u"開く");
    EXPECT_EQ(box->text, u"データが変更されていますが\n保存しますか？");
    EXPECT_EQ(window.windowTitle(), u"Mavix - "_s + a);
    EXPECT_EQ(cell(2, 1), u"10");
    EXPECT_EQ(recentItems(), (QStringList{u"&0 "_s + a, u"&1 "_s + b}));

    // Cancel keeps everything, and a cancelled open dialog opens nothing.
    window.app().sheet.Modified = true;
    // With Cancel, the caption, the grid and the recent order must all stay as they were.
    box = answerNextBox(u"キャンセル"_s);
    recent(1)->trigger();
    EXPECT_TRUE(box->seen);
    EXPECT_EQ(window.windowTitle(), u"Mavix - "_s + a);
    window.app().sheet.Modified = false;
    // Nothing is queued, so the dialog opens nothing. Two earlier Opens plus this one make three
    // dialog titles, which shows that opening from the recent list does not show the dialog.
    trigger(ui::CommandId::Open);
    EXPECT_EQ(window.windowTitle(), u"Mavix - "_s + a);
    EXPECT_EQ(fakes.fileDialogs.openTitles.size(), 3);
}

TEST_F(FileMenuTest, AFileThatCannotBeWrittenOpensReadOnlyAndRefusesPlainSave)
{
    const QString a = worksheet(u"locked.mvx"_s, {u"\bkeep"_s});
    // The file's bytes are kept here so the last check can prove that the refused save left the
    // file untouched.
    const QByteArray before = [&] {
        QFile file(a);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // The fake file hold refuses this path, so opening it must ask whether to open the file
    // read-only.
    fakes.fileHold.denied = QStringList{a};

    // Cancel: nothing is opened.
    answerOpen(a);
    auto box = answerNextBox(u"Cancel"_s);
    trigger(ui::CommandId::Open);
    ASSERT_TRUE(box->seen);
    const QString question = a + u" は書き込めません。\n（アクセス権、読み取り専用、使用中 など）\n"
                                 u"読み取り専用で開きますか？"_s;
    EXPECT_EQ(box->text, question);
    // The failure message lists every button label, which shows what the box offered instead of
    // Help.
    EXPECT_TRUE(box->buttons.contains(u"Help"_s)) << box->buttons.join(u',').toStdString();
    EXPECT_TRUE(window.app().sheet.FileName.isEmpty());
    EXPECT_EQ(cell(1, 1), u"");

    answerOpen(a);
    box = answerNextBox(u"&Yes"_s);
    trigger(ui::CommandId::Open);
    EXPECT_EQ(box->text, question);
    EXPECT_EQ(window.windowTitle(), u"Mavix - "_s + a + u" [読み取り専用]"_s);
    EXPECT_EQ(cell(1, 1), u"keep");

    // The edit goes straight into the sheet's cell store, and the sheet is marked modified so that
    // Save has something to write.
    window.app().sheet.CellText[1][2] = u"\bnew"_s;
    window.app().sheet.Modified = true;
    box = answerNextBox(u"OK"_s);
    trigger(ui::CommandId::Save);
    ASSERT_TRUE(box->seen);
    // The refusal names only the file name, not its full path, and Save must not fall back to the
    // save-as dialog, so no save request is recorded.
    EXPECT_EQ(box->text, u"locked.mvx は読み取り専用です。\n別の名前で保存してください。");
    EXPECT_TRUE(fakes.fileDialogs.saveRequests.empty());
    QFile file(a);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(window.windowTitle(), u"Mavix - "_s + a + u" [読み取り専用]"_s);
}

TEST_F(FileMenuTest, SaveAsNamesTheFileThenPlainSaveWritesItWithoutTheDialog)
{
    App& app = window.app();
    app.sheet.CellText[1][1] = u"\babc"_s;
    app.sheet.Modified = true;
    const QString target = dir.filePath(u"book.MVX"_s);
    // The fake save dialog answers with a path whose extension is upper case. The window's caption
    // and the recent item must show the path exactly as given.
    fakes.fileDialogs.saveAnswers.push_back(platform::SaveChoice{target, 1, true});
    trigger(ui::CommandId::SaveAs);
    ASSERT_EQ(fakes.fileDialogs.saveRequests.size(), 1u);
    EXPECT_EQ(fakes.fileDialogs.saveRequests[0].title, u"全範囲の保存");
    // The sheet has no file name yet, so the save-as dialog is offered an empty one.
    EXPECT_EQ(fakes.fileDialogs.saveRequests[0].fileName, u"");
    EXPECT_EQ(window.windowTitle(), u"Mavix - "_s + target);
    EXPECT_EQ(status(), u"ファイルへの書き込み完了.");
    EXPECT_EQ(recentItems(), QStringList{u"&0 "_s + target});
    EXPECT_TRUE(QFile::exists(target));

    app.sheet.CellText[1][1] = u"\bchanged"_s;
    app.sheet.Modified = true;
    // Now that a file name is set, plain Save writes the file without asking, so the request count
    // stays at one.
    trigger(ui::CommandId::Save);
    EXPECT_EQ(fakes.fileDialogs.saveRequests.size(), 1u);
    EXPECT_FALSE(app.sheet.Modified);

    // The file reads back with the later text.
    fakes.fileDialogs.openAnswers.push_back(target);
    // The cell is cleared before reopening, so the final check can only pass if the text came back
    // from the file.
    app.sheet.CellText[1][1].clear();
    trigger(ui::CommandId::Open);
    EXPECT_EQ(cell(1, 1), u"changed");
}

} // namespace
