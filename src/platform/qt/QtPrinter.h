#pragma once

#include "platform/Printer.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <functional>
#include <memory>

class QPdfWriter;
class QSaveFile;
class QTemporaryFile;

namespace platform {

/// The printer font: the grid's family substitutions, fixed pitch, the size in points.
QFont PrintQFont(const PrintFont& font);

/// A finished job for a print queue: its pages spooled into a PDF file, and what the print
/// dialog chose.
struct SpoolJob {
    QString printer; // the queue
    QString title;
    QString file; // the spooled pages; removed once handed over
    int copies = 1;
    QStringList options; // CUPS options, "name=value" or a bare name
};

/// Hands the job to CUPS with lp; false when lp is missing or refuses it, with what lp said
/// in `error`.
bool SubmitWithLp(const SpoolJob& job, QString* error = nullptr);

/// The current printer over QPrinter: a CUPS queue or a PDF file. Its printable area is the
/// page inside the printer's own minimum margins. A job's pages go into a PDF of their own
/// first, handed over only when the job ends: to the queue, or renamed over the chosen
/// file. A stopped job leaves nothing behind.
class QtPrinter : public Printer, public OutputTarget {
public:
    QtPrinter();
    ~QtPrinter() override;

    /// The QPrinter the print dialog configures.
    QPrinter& qprinter() const;
    /// Prints into a PDF file on A4 at 600 dpi instead of a queue.
    void setPdfOutput(const QString& path);
    /// Before the print dialog: the job is named after the sheet's file, and a PDF file
    /// chosen for another sheet gives way to one named after this sheet, in the same folder.
    void proposeFileName(const QString& sheetFile);
    /// Who takes a finished job for a queue (SubmitWithLp unless replaced).
    void setSubmit(std::function<bool(const SpoolJob&)> submit);

    bool available() const override;
    PageMetrics metrics() override;
    int textWidth(const PrintFont& font, const QString& text) override;
    int textHeight(const PrintFont& font, const QString& text) override;
    bool begin(const QString& title) override;
    bool newPage() override;
    bool end() override;
    void abort() override;
    QString errorText() const override { return m_error; }
    /// The painter of the running job, drawing in printer pixels from the printable area's
    /// top-left corner (for pages the engine does not lay out: the chart).
    QPainter& painter() { return m_painter; }
    OutputTarget& target() override { return *this; }

    void setFont(const PrintFont& font) override;
    void setPen(PrintPen style, int width, std::uint32_t rgb) override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;

private:
    void useMinimumMargins();
    const QFontMetrics& metricsOf(const PrintFont& font);
    /// Ends the painting and drops what the job wrote.
    void discardJob();

    mutable std::unique_ptr<QPrinter> m_printer;
    QString m_error;
    QString m_fileNameSheet; // the sheet whose print dialog the PDF file name was proposed to
    std::function<bool(const SpoolJob&)> m_submit; // none: SubmitWithLp
    // The running job: the chosen PDF file written under a temporary name, or the spool
    // file of a queue job; the pages go into m_writer.
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QTemporaryFile> m_spool;
    SpoolJob m_job;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    PrintFont m_measured;
    std::unique_ptr<QFontMetrics> m_metrics;
    int m_ascent = 0;
    QColor m_textColor = Qt::black;
    QPen m_linePen;
    bool m_penIsLine = false;
};

} // namespace platform
