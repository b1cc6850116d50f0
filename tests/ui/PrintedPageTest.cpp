// Print jobs of the real printer: pages printed into a PDF file, looked at through poppler's
// pdftoppm and pdftotext (what lies inside each column), and where a finished or stopped
// job goes, into a PDF file or to a print queue.
#include "fakes/FakePlatform.h"
#include "files/NewSheet.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtTextMeasure.h"
#include "print/PrintEngine.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintEngine>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class PrintedPageTest : public ::testing::Test {
protected:
    PrintedPageTest()
    {
        services = fakes.services();
        services.measure = &measure;
        services.printer = &printer;
        app = std::make_unique<App>(services);
        files::ResetSheetState(*app);
        app->sheet.SheetRows = 400;
        sheet::ResizeSheet(*app);
        app->sheet.FontSize = 10;
        sheet::ApplyFont(*app);
        printer.setPdfOutput(pdf);
    }
    void put(int c, int r, const QString& stored)
    {
        app->sheet.CellText[c][r] = stored;
        sheet::ShowCell(*app, c, r);
        app->sheet.LastCol = std::max(app->sheet.LastCol, c);
        app->sheet.LastRow = std::max(app->sheet.LastRow, r);
    }
    static QString text(const QString& s) { return QChar(core::TextMark) + s; }
    /// Prints the used cells into the PDF; the layout the job used comes back.
    print::PrintLayout printCells()
    {
        print::PrintLayout layout;
        EXPECT_TRUE(print::PrintRangeOf(*app, false, layout.range));
        app->printing.CancelRequested = false;
        EXPECT_EQ(print::RunPrintJob(*app, printer, layout.range), print::JobEnd::Printed);
        EXPECT_TRUE(print::PrepareLayout(*app, printer, layout));
        return layout;
    }
    /// Part of the first page at 600 dpi, black and white without smoothing; the rectangle
    /// in printer pixels from the printable area's corner.
    QImage pagePart(const QRect& part)
    {
        const platform::PageMetrics m = printer.metrics();
        const QString out = dir.filePath(u"part"_s);
        QProcess process;
        process.start(u"pdftoppm"_s,
                      {u"-r"_s,
                       u"600"_s,
                       u"-gray"_s,
                       u"-aa"_s,
                       u"no"_s,
                       u"-aaVector"_s,
                       u"no"_s,
                       u"-f"_s,
                       u"1"_s,
                       u"-l"_s,
                       u"1"_s,
                       u"-x"_s,
                       QString::number(part.x() + m.offsetX),
                       u"-y"_s,
                       QString::number(part.y() + m.offsetY),
                       u"-W"_s,
                       QString::number(part.width()),
                       u"-H"_s,
                       QString::number(part.height()),
                       u"-singlefile"_s,
                       pdf,
                       out});
        EXPECT_TRUE(process.waitForFinished(60000));
        return QImage(out + u".pgm"_s);
    }
    /// Columns of the image that hold a dark pixel.
    static QList<int> inkColumns(const QImage& image)
    {
        QList<int> found;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    found.append(x);
                    break;
                }
        return found;
    }
    QString pdfText(const QString& file = {})
    {
        QProcess process;
        process.start(u"pdftotext"_s, {u"-layout"_s, file.isEmpty() ? pdf : file, u"-"_s});
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    /// Column A holds rows 1..n, four pages of them for 300.
    void fillRows(int n)
    {
        for (int r = 1; r <= n; ++r)
            put(1, r, text(QString::number(r)));
    }
    /// Prints the used cells; the progress dialog's abort button is pressed when the job
    /// has printed `stopAtRow` rows (0: never). True when every page went out.
    bool printJob(int stopAtRow = 0)
    {
        core::CellBlock range;
        EXPECT_TRUE(print::PrintRangeOf(*app, false, range));
        app->printing.CancelRequested = false;
        int rows = 0;
        fakes.ui.duringProcessEvents = [&] {
            if (++rows == stopAtRow)
                app->printing.CancelRequested = true;
        };
        const bool done = print::RunPrintJob(*app, printer, range) == print::JobEnd::Printed;
        fakes.ui.duringProcessEvents = nullptr;
        return done;
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QByteArray bytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath(u"page.pdf"_s);
    platform::FakePlatform fakes;
    platform::QtTextMeasure measure;
    platform::QtPrinter printer;
    platform::Services services;
    std::unique_ptr<App> app;
};

TEST_F(PrintedPageTest, CellTextsEndInsideTheirColumn)
{
    // Column A is 10 wide, B empty, C marks the end of the range.
    const QStringList wide = {QString(15, u'w'), QString(15, u'W'), QString(8, u'あ'),
                              QString(9, u'w') + u"あ"_s, u"ｱｲｳｴｵｶｷｸｹｺｻｼ"_s};
    for (int r = 1; r <= wide.size(); ++r)
        put(1, r, text(wide[r - 1]));
    put(3, 1, text(u"c"_s));
    const print::PrintLayout layout = printCells();
    const auto& edge = layout.g.ColumnEdge;
    const int rows = int(wide.size()) * layout.g.RowHeight;
    // The whole of column B, from its left edge, the grid line's place.
    const QImage b = pagePart(QRect(edge[2], layout.g.GridTop, edge[3] - edge[2], rows));
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(inkColumns(b), QList<int>()) << "drawn into column B";
    // Each text reaches into the last character's width of column A: cut, not dropped.
    const int cw = (edge[2] - edge[1] - 1) / 10;
    for (int r = 0; r < wide.size(); ++r) {
        const QImage end =
            pagePart(QRect(edge[2] - 2 * cw, layout.g.GridTop + r * layout.g.RowHeight, 2 * cw,
                           layout.g.RowHeight));
        EXPECT_FALSE(inkColumns(end).isEmpty()) << wide[r].toStdString();
    }
}

TEST_F(PrintedPageTest, YenAmountsEndWhereOtherNumbersEnd)
{
    // Column A shows Yen amounts, column C the same numbers with separators only; B is
    // empty.
    app->sheet.ColFormat[1].comma = -2;
    sheet::BuildColumnFormat(*app, 1);
    const QList<double> values = {12, -1234, 1234567};
    for (int r = 1; r <= values.size(); ++r)
        for (const int c : {1, 3}) {
            app->sheet.CellValue[c][r] = values[r - 1];
            put(c, r, QChar(core::NumberMark) + QString::number(values[r - 1]));
        }
    ASSERT_EQ(app->sheet.GridText[1][3], u"¥1,234,567");
    const print::PrintLayout layout = printCells();
    const auto& edge = layout.g.ColumnEdge;
    const int top = layout.g.GridTop;
    const int rows = int(values.size()) * layout.g.RowHeight;
    EXPECT_EQ(inkColumns(pagePart(QRect(edge[2], top, edge[3] - edge[2], rows))), QList<int>())
        << "drawn into column B";
    for (int r = 0; r < values.size(); ++r) {
        const int y = top + r * layout.g.RowHeight;
        const QList<int> a =
            inkColumns(pagePart(QRect(edge[1], y, edge[2] - edge[1], layout.g.RowHeight)));
        const QList<int> c =
            inkColumns(pagePart(QRect(edge[3], y, edge[4] - edge[3], layout.g.RowHeight)));
        ASSERT_FALSE(a.isEmpty());
        ASSERT_FALSE(c.isEmpty());
        EXPECT_EQ(a.last(), c.last()) << values[r];
    }
    EXPECT_TRUE(pdfText().contains(u"1,234,567"));
}

TEST_F(PrintedPageTest, AStoppedJobLeavesThePdfFileAsItWasAndAFinishedOneReplacesIt)
{
    fillRows(300);
    // No file of that name yet: a stopped job leaves none.
    EXPECT_FALSE(printJob(100));
    EXPECT_EQ(fakes.ui.messageTexts(), QStringList{u"印刷を中断しました."_s});
    EXPECT_EQ(files(), QStringList());

    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier file");
    earlier.close();
    EXPECT_FALSE(printJob(100));
    EXPECT_EQ(bytes(pdf), QByteArray("the earlier file"));
    EXPECT_EQ(files(), QStringList{u"page.pdf"_s});

    EXPECT_TRUE(printJob());
    EXPECT_TRUE(bytes(pdf).startsWith("%PDF"));
    const QString printed = pdfText();
    EXPECT_EQ(printed.count(u'\f'), 4) << "four pages";
    EXPECT_TRUE(printed.contains(u"300"));
    EXPECT_EQ(files(), QStringList{u"page.pdf"_s});
}

TEST_F(PrintedPageTest, APrintQueueGetsTheFinishedJobWithTheDialogsChoicesAndAStoppedOneNothing)
{
    // The print dialog's choice: a queue of this desktop, two copies in grey, the last
    // page first.
    // Set on the PDF printer as the dialog sets it on a queue's, whatever queues this
    // machine has.
    QPrinter& chosen = printer.qprinter();
    chosen.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, QString());
    chosen.printEngine()->setProperty(QPrintEngine::PPK_PrinterName, u"Office"_s);
    ASSERT_EQ(chosen.outputFormat(), QPrinter::PdfFormat);
    chosen.setCopyCount(2);
    chosen.setCollateCopies(true);
    chosen.setColorMode(QPrinter::GrayScale);
    chosen.setPageOrder(QPrinter::LastPageFirst);
    // The spool file is made in the temporary folder.
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    std::vector<platform::SpoolJob> handed;
    QString spooled; // the file's text while the queue had it
    printer.setSubmit([&](const platform::SpoolJob& job) {
        handed.push_back(job);
        spooled = pdfText(job.file);
        return true;
    });
    app->sheet.FileName = u"/data/売上.mvx"_s;
    fillRows(300);
    EXPECT_FALSE(printJob(100));
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(files(), QStringList());

    EXPECT_TRUE(printJob());
    qputenv("TMPDIR", tmp);
    ASSERT_EQ(handed.size(), 1u);
    const platform::SpoolJob& job = handed.front();
    EXPECT_EQ(job.printer, u"Office");
    EXPECT_EQ(job.title, u"売上.mvx");
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.options,
              QStringList({u"media=A4"_s, u"collate=true"_s, u"sides=one-sided"_s,
                           u"outputorder=reverse"_s, u"print-color-mode=monochrome"_s}));
    EXPECT_EQ(spooled.count(u'\f'), 4);
    EXPECT_TRUE(spooled.contains(u"300"));
    EXPECT_EQ(files(), QStringList()) << "the spool file is removed once the queue has it";
}

} // namespace
