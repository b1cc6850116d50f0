// Printing from the window into a PDF file: the system print dialog, the progress window
// and its abort button.
#include "DialogWindowFixture.h"
#include "PrintFile.h"
#include "platform/qt/QtPrinter.h"
#include "sheet/Busy.h"
#include "ui/print/TfPrint.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using namespace Qt::StringLiterals;
using commands::CommandId;

// Runs the print command against a real Qt printer that writes a PDF into a temporary folder, in
// place of the fake printer the app otherwise uses.
class PrintWindowTest : public DialogWindowTest {
protected:
    PrintWindowTest()
        : DialogWindowTest(400)
    {
        // The output file is set before the app receives the printer, so every job in these tests
        // goes into pdf.
        printer.setPdfOutput(pdf);
        app().services.printer = &printer;
    }
    // The derived destructor runs before the printer member is destroyed and before the base class
    // tears down, so the app never points at a destroyed printer.
    ~PrintWindowTest() override { app().services.printer = &fakes.printer; }

    // Declaration order matters: pdf is initialised from dir, so dir must be constructed first.
    QTemporaryDir dir;
    QString pdf = dir.filePath(u"out.pdf"_s);
    platform::QtPrinter printer;
};

TEST_F(PrintWindowTest, ThePrintDialogPrintsIntoTheFileAndSaysSo)
{
    for (int r = 1; r <= 3; ++r)
        put(1, r, entry(u"row"_s + QString::number(r)));
    // With a print area set, the dialog should open with Selection preset. The test then picks all
    // pages, so the progress label names A1～A3, all three used rows, not the print area.
    sheet().PrintArea = core::CellBlock{1, 1, 2, 2};
    bool presetSelection = false;
    run(CommandId::Print, {in<QPrintDialog>([&](QPrintDialog* d) {
            presetSelection = d->printRange() == QAbstractPrintDialog::Selection;
            // All pages, as the user's click on its button in the options.
            if (auto* all = d->findChild<QRadioButton*>(u"printAll"_s))
                all->setChecked(true);
            ChoosePrintFile(d, pdf);
            d->accept();
        })});
    EXPECT_TRUE(presetSelection);
    EXPECT_EQ(window->findChild<QLabel*>(u"Info.Panel1"_s)->text(), u"印刷終了.");
    // The main window comes back to the front after the progress window; the message stays.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Lets the events from the activation be handled, so any status change they cause shows before
    // the label is read again.
    QApplication::processEvents();
    EXPECT_EQ(window->findChild<QLabel*>(u"Info.Panel1"_s)->text(), u"印刷終了.");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    // The progress window is only hidden after the job, not deleted, so its last page label can
    // still be read.
    auto* progress = window->findChild<ui::TfPrint*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(progress->lblPrt->text(), u"ページ 1 : A1～A3 を印刷中");
}

TEST_F(PrintWindowTest, ThePrintDialogProposesThePdfNameOfTheSheetOpenNow)
{
    put(1, 1, entry(u"a"_s));
    QStringList proposed;
    // Reads the proposed file name; prints into `chosen`, or cancels when it is empty.
    const auto print = [&](const QString& chosen) {
        run(CommandId::Print, {in<QPrintDialog>([&](QPrintDialog* d) {
                auto* name = d->findChild<QLineEdit*>(u"filename"_s);
                proposed.append(name ? name->text() : QString());
                if (chosen.isEmpty())
                    return d->reject();
                ChoosePrintFile(d, chosen);
                name->setText(chosen);
                d->accept();
            })});
    };
    sheet().FileName = dir.filePath(u"first.mvx"_s);
    print(dir.filePath(u"first.pdf"_s));
    // Another file is opened; its printout is named by the user.
    sheet().FileName = dir.filePath(u"second.mvx"_s);
    // second.mvx first proposes second.pdf. Once the user has printed to report.pdf, the next
    // proposal for the same sheet is report.pdf.
    print(dir.filePath(u"report.pdf"_s));
    // An empty choice cancels the dialog: only the proposal is recorded and no file is written.
    print(QString());
    EXPECT_EQ(proposed,
              QStringList({dir.filePath(u"first.pdf"_s), dir.filePath(u"second.pdf"_s),
                           dir.filePath(u"report.pdf"_s)}));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"first.pdf"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"report.pdf"_s)));
}

TEST_F(PrintWindowTest, TheAbortButtonStopsTheJob)
{
    // Enough rows to make the job run over several pages, which gives the polling timer time to
    // press abort mid-job.
    for (int r = 1; r <= 400; ++r)
        put(1, r, entry(QString::number(r)));
    QString shown;
    QString aborting;
    // The progress window is up once the job runs: its button is pressed then.
    QTimer user;
    // Polled every millisecond. It waits until the progress window is visible and shows a page
    // text, then stops itself so abort is clicked only once.
    user.setInterval(1);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* progress = window->findChild<ui::TfPrint*>();
        if (!progress || !progress->isVisible() || progress->lblPrt->text().isEmpty())
            return;
        user.stop();
        shown = progress->lblPrt->text();
        progress->btnAbort->click();
        // Read right after the click: the label has already changed to the aborting text.
        aborting = progress->lblPrt->text();
    });
    run(CommandId::Print,
        {in<QPrintDialog>([&](QPrintDialog* d) {
             // Started inside the dialog step, so polling begins just before accept starts the
             // job.
             user.start();
             ChoosePrintFile(d, pdf);
             d->accept();
         }),
         in<QMessageBox>([&](QMessageBox* box) {
             EXPECT_EQ(box->text(), u"印刷を中断しました.");
             box->accept();
         })});
    EXPECT_TRUE(shown.startsWith(u"ページ 1 : A1～A"));
    EXPECT_EQ(aborting, u"      印字中断処理中...");
    EXPECT_FALSE(window->findChild<ui::TfPrint*>()->isVisible());
    // After an abort the busy state is cleared and the usual end message still shows.
    EXPECT_FALSE(sheet::IsBusy(app()));
    EXPECT_EQ(window->findChild<QLabel*>(u"Info.Panel1"_s)->text(), u"印刷終了.");
    EXPECT_FALSE(QFile::exists(pdf)) << "a stopped job leaves no file";
}

} // namespace
