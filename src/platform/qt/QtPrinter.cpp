/*
 * Printing goes through Qt. A lazily made QPrinter holds the print dialog's choices and measures
 * text, while each job is drawn by a QPainter into a QPdfWriter laid out like that printer. Output
 * goes either to the chosen output file through QSaveFile, or to a temporary PDF. end() hands the
 * temporary PDF, with the queue, copies and options read from the printer, to lp or to a
 * replaceable submit function. A job runs as begin, drawing and newPage calls, then end or abort;
 * metrics() and the text measures also work outside a job. The text colour and the line pen are
 * kept apart, and the painter's pen switches only when the kind of drawing changes.
 */
#include "platform/qt/QtPrinter.h"

#include "platform/qt/QtTextMeasure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryFile>

namespace platform {

namespace {

/// Where Qt's print dialog keeps the CUPS options of its printer properties (page set,
/// server-side page ranges, job options) as name and value pairs.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

/// lp finishes once the CUPS server has the file; a server that does not answer must not
/// hold the program for ever.
constexpr int LpTimeoutMs = 120000;

/// The queue, copies and options the print dialog chose, as CUPS names them.
SpoolJob queueJob(QPrinter& printer, const QString& title)
{
    SpoolJob job;
    job.printer = printer.printerName();
    job.title = title;
    // A copy count below 1 is sent as 1.
    job.copies = std::max(1, printer.copyCount());
    const QPageLayout layout = printer.pageLayout();
    // Qt's key for the page size, such as "A4", is passed as the media option. A size without a
    // key adds nothing.
    if (!layout.pageSize().key().isEmpty())
        job.options << QStringLiteral("media=") + layout.pageSize().key();
    // Collation is only sent when more than one copy is printed.
    if (job.copies > 1)
        job.options << (printer.collateCopies() ? QStringLiteral("collate=true")
                                                : QStringLiteral("collate=false"));
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: job.options << QStringLiteral("sides=one-sided"); break;
    // Automatic duplex turns on the long edge in portrait and on the short edge in landscape.
    case QPrinter::DuplexAuto:
        job.options << (portrait ? QStringLiteral("sides=two-sided-long-edge")
                                 : QStringLiteral("sides=two-sided-short-edge"));
        break;
    case QPrinter::DuplexLongSide:
        job.options << QStringLiteral("sides=two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        job.options << QStringLiteral("sides=two-sided-short-edge");
        break;
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        job.options << QStringLiteral("outputorder=reverse");
    if (printer.colorMode() == QPrinter::GrayScale)
        job.options << QStringLiteral("print-color-mode=monochrome");
    // The dialog's extra options arrive as a flat name and value list. An empty value sends the
    // bare name, and an odd last name is dropped. Example: {"page-set","odd","fit",""} adds
    // "page-set=odd" and "fit".
    const QStringList pairs = printer.printEngine()->property(CupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        job.options << (pairs[i + 1].isEmpty() ? pairs[i] : pairs[i] + u'=' + pairs[i + 1]);
    return job;
}

Qt::PenStyle qtPen(PrintPen style)
{
    switch (style) {
    case PrintPen::Solid: return Qt::SolidLine;
    case PrintPen::Dash: return Qt::DashLine;
    case PrintPen::Dot: return Qt::DotLine;
    case PrintPen::DashDot: return Qt::DashDotLine;
    case PrintPen::DashDotDot: return Qt::DashDotDotLine;
    }
    // The fallback for a value outside the enumeration.
    return Qt::SolidLine;
}

} // namespace

QFont PrintQFont(const PrintFont& font)
{
    FontSpec grid;
    grid.name = font.name;
    grid.size = font.size;
    grid.bold = font.bold;
    grid.italic = font.italic;
    // GridQFont turns the name, size, bold and italic settings into a QFont, and underline is then
    // set from the print font.
    QFont f = GridQFont(grid);
    f.setUnderline(font.underline);
    return f;
}

QtPrinter::QtPrinter() = default;

QtPrinter::~QtPrinter() = default;

QPrinter& QtPrinter::qprinter() const
{
    // Made on first use: asking the print system for its queues takes time that the
    // program's start does not have.
    if (!m_printer) {
        // HighResolution makes the printer work in its own device resolution.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Without a queue on this desktop, the printer is a PDF file.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            // The PDF fallback gets 600 dpi and A4 paper.
            m_printer->setResolution(600);
            m_printer->setPageSize(QPageSize(QPageSize::A4));
        }
    }
    return *m_printer;
}

void QtPrinter::setPdfOutput(const QString& path)
{
    // Called to create m_printer if it does not exist yet.
    qprinter();
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setResolution(600);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setOutputFileName(path);
}

void QtPrinter::proposeFileName(const QString& sheetFile)
{
    QPrinter& printer = qprinter();
    const QFileInfo sheet(sheetFile);
    printer.setDocName(sheet.fileName());
    const QString chosen = printer.outputFileName();
    // A name is proposed once per sheet, and only after an output file has been chosen. A later
    // change to the name for the same sheet is therefore kept. Example: output "/tmp/print.pdf"
    // with sheet "/data/b.xls" becomes "/tmp/b.pdf".
    if (sheetFile == m_fileNameSheet || chosen.isEmpty())
        return;
    m_fileNameSheet = sheetFile;
    // Qt's own name for a document without one.
    const QString base = sheetFile.isEmpty() ? QStringLiteral("print") : sheet.completeBaseName();
    printer.setOutputFileName(QFileInfo(chosen).dir().filePath(base + QStringLiteral(".pdf")));
}

bool QtPrinter::available() const
{
    // This can trigger the lazy creation, so the first call may wait for the print system.
    return qprinter().isValid();
}

void QtPrinter::useMinimumMargins()
{
    qprinter();
    // With full page off, page rectangles and drawing origins exclude the margins, which are set
    // to the least the printer allows.
    m_printer->setFullPage(false);
    const QPageLayout layout = m_printer->pageLayout();
    m_printer->setPageMargins(layout.minimumMargins(), layout.units());
}

PageMetrics QtPrinter::metrics()
{
    // The print dialog may have chosen another printer or resolution since.
    m_metrics.reset();
    // Everything here is in the printer's device pixels, including the printable area's offset
    // inside the paper.
    useMinimumMargins();
    const QRect page = m_printer->pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = m_printer->paperRect(QPrinter::DevicePixel).toRect();
    PageMetrics m;
    m.width = page.width();
    m.height = page.height();
    m.device = true;
    m.physWidth = paper.width();
    m.physHeight = paper.height();
    m.offsetX = page.x() - paper.x();
    m.offsetY = page.y() - paper.y();
    // The same resolution is given to the PDF writer in begin, so the pages match these metrics.
    m.dpiY = m_printer->resolution();
    return m;
}

const QFontMetrics& QtPrinter::metricsOf(const PrintFont& font)
{
    // A single cached QFontMetrics is remade when the font differs from the last one measured or
    // after metrics() cleared it. Alternating between two fonts rebuilds it every time.
    if (!m_metrics || !(font == m_measured)) {
        m_measured = font;
        // Measured against the printer device, so widths and heights come out in its pixels.
        m_metrics = std::make_unique<QFontMetrics>(PrintQFont(font), &qprinter());
    }
    return *m_metrics;
}

int QtPrinter::textWidth(const PrintFont& font, const QString& text)
{
    return HalfWidthYenAdvance(metricsOf(font), text);
}

// The height ignores the text; it is the font's line height.
int QtPrinter::textHeight(const PrintFont& font, const QString&)
{
    return metricsOf(font).height();
}

bool SubmitWithLp(const SpoolJob& job, QString* error)
{
    // Example: queue "office", 2 copies and title "Sheet1" give lp -d office -n 2 -t Sheet1, then
    // each option after -o. The "--" keeps a file name starting with '-' from being read as an
    // option.
    QStringList arguments = {QStringLiteral("-d"), job.printer, QStringLiteral("-n"),
                             QString::number(job.copies)};
    if (!job.title.isEmpty())
        arguments << QStringLiteral("-t") << job.title;
    for (const QString& option : job.options)
        arguments << QStringLiteral("-o") << option;
    arguments << QStringLiteral("--") << job.file;
    QProcess lp;
    // Merged channels, so lp's messages are read from one stream.
    lp.setProcessChannelMode(QProcess::MergedChannels);
    lp.start(QStringLiteral("lp"), arguments);
    // Blocks for up to LpTimeoutMs. On timeout, lp is killed and waited for, so no process is left
    // behind.
    const bool finished = lp.waitForFinished(LpTimeoutMs);
    if (!finished) {
        lp.kill();
        lp.waitForFinished();
    }
    // Success needs a normal exit with code 0.
    const bool ok = finished && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
    if (!ok && error) {
        *error = lp.error() == QProcess::FailedToStart ? lp.errorString()
            : finished ? QString::fromLocal8Bit(lp.readAll()).trimmed()
                       : QStringLiteral("lp: no answer from the print server");
    }
    return ok;
}

void QtPrinter::setSubmit(std::function<bool(const SpoolJob&)> submit)
{
    // An empty function makes end() submit through SubmitWithLp again.
    m_submit = std::move(submit);
}

bool QtPrinter::begin(const QString& title)
{
    // Any unfinished job is dropped first, so begin can follow a failed or abandoned job.
    discardJob();
    m_error.clear();
    // This also creates the printer when needed, so m_printer can be used directly below.
    useMinimumMargins();
    m_printer->setDocName(title);
    QIODevice* out = nullptr;
    const QString file = m_printer->outputFileName();
    // A set output file means printing to a file. Otherwise the job needs a named queue, and with
    // neither, begin fails with no error text.
    if (!file.isEmpty()) {
        // Written beside the chosen file and renamed over it when the job ends.
        m_file = std::make_unique<QSaveFile>(file);
        if (!m_file->open(QIODevice::WriteOnly)) {
            m_error = m_file->errorString();
            m_file.reset();
            return false;
        }
        out = m_file.get();
    } else {
        if (m_printer->printerName().isEmpty())
            return false;
        // QTemporaryFile replaces the XXXXXX with a unique part and removes the file when m_spool
        // is reset.
        m_spool = std::make_unique<QTemporaryFile>(QDir::tempPath()
                                                   + QStringLiteral("/mavix-XXXXXX.pdf"));
        if (!m_spool->open()) {
            m_error = m_spool->errorString();
            m_spool.reset();
            return false;
        }
        // The queue, copies and options are read at begin, from the printer's current settings.
        m_job = queueJob(*m_printer, title);
        m_job.file = m_spool->fileName();
        out = m_spool.get();
    }
    // The pages as the chosen printer lays them out: its paper, margins and resolution.
    m_writer = std::make_unique<QPdfWriter>(out);
    m_writer->setResolution(m_printer->resolution());
    m_writer->setPageLayout(m_printer->pageLayout());
    m_writer->setTitle(title);
    m_writer->setCreator(QCoreApplication::applicationName());
    // If the painter cannot start, the writer and the file are dropped again.
    if (m_painter.begin(m_writer.get()))
        return true;
    discardJob();
    return false;
}

bool QtPrinter::newPage()
{
    // False outside a job.
    return m_writer && m_writer->newPage();
}

bool QtPrinter::end()
{
    // Without an active job, end changes nothing and returns false, so a second call just fails.
    if (!m_writer || !m_painter.isActive())
        return false;
    bool done = m_painter.end();
    // The painter is ended and the writer destroyed before the file is committed or flushed.
    m_writer.reset();
    if (m_file) {
        // commit renames the finished file over the target. On failure, the partial file is
        // discarded and the target stays as it was.
        done = done && m_file->commit();
        if (!done) {
            m_error = m_file->errorString();
            m_file->cancelWriting();
        }
        m_file.reset();
    } else if (m_spool) {
        // The spool file is flushed and closed before the submit function reads it by name. A
        // failed flush skips submission through the short-circuit.
        done = done && m_spool->flush();
        if (!done)
            m_error = m_spool->errorString();
        m_spool->close();
        done = done && (m_submit ? m_submit(m_job) : SubmitWithLp(m_job, &m_error));
        // The temporary file is deleted here, only after submission has returned.
        m_spool.reset();
    }
    return done;
}

void QtPrinter::abort()
{
    discardJob();
}

void QtPrinter::discardJob()
{
    // The painter is ended before its writer is destroyed.
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    // cancelWriting leaves the target file as it was.
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
    m_spool.reset();
}

void QtPrinter::setFont(const PrintFont& font)
{
    const QFont f = PrintQFont(font);
    m_painter.setFont(f);
    // The colour is kept so drawText can restore it after lines have changed the pen.
    m_textColor = QColor::fromRgb(font.rgb);
    m_painter.setPen(m_textColor);
    m_penIsLine = false;
    // The ascent of this font as measured on the printer. drawText adds it, so its y is the top of
    // the text rather than the baseline.
    m_ascent = metricsOf(font).ascent();
}

void QtPrinter::setPen(PrintPen style, int width, std::uint32_t rgb)
{
    QPen pen(QColor::fromRgb(rgb), width, qtPen(style));
    // Flat caps end each line exactly at its end points.
    pen.setCapStyle(Qt::FlatCap);
    m_linePen = pen;
    m_painter.setPen(pen);
    m_penIsLine = true;
}

void QtPrinter::drawText(int x, int y, const QString& text)
{
    // Texts keep their font's colour, lines their pen, as separate settings.
    if (m_penIsLine) {
        m_painter.setPen(m_textColor);
        m_penIsLine = false;
    }
    // Example: y 100 with an ascent of 40 puts the baseline at 140.
    DrawHalfWidthYen(m_painter, QPointF(x, y + m_ascent), text);
}

void QtPrinter::drawLine(int x1, int y1, int x2, int y2)
{
    if (!m_penIsLine) {
        m_painter.setPen(m_linePen);
        m_penIsLine = true;
    }
    m_painter.drawLine(x1, y1, x2, y2);
}

} // namespace platform
