// A window started with --hidden comes back: through its tray icon, and through a second
// start of the program, which asks the hidden one over its local server.
#include "ModalBoxes.h"
#include "fakes/FakePlatform.h"
#include "ui/window/HiddenStart.h"
#include "ui/window/TF.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class HiddenStartTest : public ::testing::Test {
protected:
    HiddenStartTest()
    {
        window->show();
        // The activation that showing brings is over before the window hides; a later one
        // would bring the window back by itself.
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 10000));
        window->tmrHideTimer();
    }
    static ui::StartupOptions hiddenStart()
    {
        ui::StartupOptions options;
        options.show = ui::ShowCommand::Hidden;
        return options;
    }
    /// A second start's question, asked from another thread as another process would while
    /// this one goes on answering.
    static bool askToShow(const QString& name)
    {
        auto answer = std::async(std::launch::async,
                                 [name] { return ui::HiddenStart::AskToShow(name, 30000); });
        while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return answer.get();
    }
    QAction* trayItem(const char* name) const
    {
        return hidden.trayMenu()->findChild<QAction*>(QString::fromUtf8(name));
    }

    QTemporaryDir dir;
    QString name = dir.filePath(u"mavix-hidden"_s);
    platform::FakePlatform fakes;
    App app{fakes.services()};
    std::unique_ptr<ui::TF> window = std::make_unique<ui::TF>(app, hiddenStart());
    ui::HiddenStart hidden{*window};
};

TEST_F(HiddenStartTest, ASecondStartShowsTheHiddenWindowAndOnlyThat)
{
    ASSERT_FALSE(window->isVisible());
    EXPECT_FALSE(askToShow(name)); // nobody answers yet: the start opens its own window
    ASSERT_TRUE(hidden.listen(name));

    EXPECT_TRUE(askToShow(name));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    // A window in sight is left alone; the second start opens a window of its own.
    EXPECT_FALSE(askToShow(name));
    EXPECT_TRUE(window->isVisible());

    // Minimizing hides it again, and the next start brings it back again.
    window->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->isVisible());
    EXPECT_TRUE(askToShow(name));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(HiddenStartTest, TheNameStaysWithTheFirstProgramAndOneLeftBehindIsTakenOver)
{
    ASSERT_TRUE(hidden.listen(name));
    platform::FakePlatform otherFakes;
    App otherApp{otherFakes.services()};
    ui::TF otherWindow(otherApp);
    otherWindow.show();
    ui::HiddenStart other(otherWindow);
    EXPECT_FALSE(other.listen(name));
    EXPECT_TRUE(askToShow(name));
    EXPECT_TRUE(window->isVisible());

    // A program that ended without closing its server leaves its socket file behind.
    const QString leftBehind = dir.filePath(u"left-behind"_s);
    QFile file(leftBehind);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(other.listen(leftBehind));
    EXPECT_FALSE(askToShow(leftBehind)); // its window is not hidden: refused, but answered
}

TEST_F(HiddenStartTest, TheTrayIconShowsTheWindowAndItsMenuEndsTheProgram)
{
    QSystemTrayIcon* tray = hidden.trayIcon();
    EXPECT_EQ(tray->toolTip(), u"Mavix");
    EXPECT_FALSE(tray->icon().isNull());
    QStringList items;
    for (const QAction* action : hidden.trayMenu()->actions())
        items.append(action->text());
    EXPECT_EQ(items, (QStringList{u"表示(&S)"_s, u"終了(&X)"_s}));

    emit tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window->isVisible());
    window->tmrHideTimer();
    ASSERT_FALSE(window->isVisible());
    trayItem("trayShow")->trigger();
    EXPECT_TRUE(window->isVisible());

    // Ending with unsaved changes shows the window with the save question.
    window->tmrHideTimer();
    app.sheet.Modified = true;
    QString asked;
    bool shownWhileAsked = false;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->windowTitle();
        shownWhileAsked = window->isVisible();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == u"キャンセル")
                button->click();
    });
    trayItem("trayExit")->trigger();
    EXPECT_EQ(asked, u"Mavixの終了");
    EXPECT_TRUE(shownWhileAsked);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(app.sheet.Modified);

    app.sheet.Modified = false;
    window->tmrHideTimer();
    trayItem("trayExit")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fakes.help.calls.contains(u"close"_s)); // the close query ran
}

TEST(HiddenStartOptionsTest, OnlyAPlainStartHandsOver)
{
    struct Case {
        QStringList arguments;
        bool handsOver;
    };
    const Case cases[] = {
        {{}, true},
        {{u"--normal"_s}, true},
        {{u"Book.mvx"_s}, false},
        {{u"Book.mvx"_s, u"B12"_s}, false},
        {{u"--hidden"_s}, false},
        {{u"--minimized"_s}, false},
        {{u"--maximized"_s}, false},
        {{u"--show-help"_s}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(ui::HiddenStart::HandsOver(ui::ParseStartupArguments(c.arguments)), c.handsOver);
    }
}

} // namespace
