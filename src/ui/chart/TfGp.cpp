/*
 * Shows a chart built from the app's state in a modal window with two stacked chart views: G2 for
 * pie charts and G1 for every other kind. showChart runs the cycle: FormActivate places the window
 * and builds the chart, exec shows it, and FormClose puts empty charts in both views so the built
 * one is freed. The model is kept in m_model, so printing draws from the model while saving
 * captures the active view's pixels.
 */
#include "ui/chart/TfGp.h"

#include "state/App.h"
#include "platform/FileDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "platform/qt/DialogFlags.h"
#include "platform/qt/QtPrinter.h"
#include "print/PrintEngine.h"
#include "ui/chart/ChartBuilder.h"

#include <QChartView>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace ui {

namespace {

QChartView* makeView(const QString& name, QWidget* parent)
{
    // Each view starts with an empty chart, so replaceChart always has an old chart to delete,
    // including on the first build.
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setBackgroundBrush(Qt::white);
    return view;
}

/// Gives the view an empty chart and frees the one it showed.
void replaceChart(QChartView* view, QChart* chart)
{
    QChart* old = view->chart();
    view->setChart(chart);
    // setChart releases ownership of the previous chart without freeing it, so it is deleted here,
    // after the view has stopped pointing at it.
    delete old;
}

} // namespace

TfGp::TfGp(App& app, QWidget* mainWindow, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TfGp"));
    setWindowTitle(QStringLiteral("グラフ"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    G1 = makeView(QStringLiteral("G1"), this);
    G2 = makeView(QStringLiteral("G2"), this);
    ActiveChart = G1;
    m_charts = new QStackedLayout;
    m_charts->addWidget(G1);
    m_charts->addWidget(G2);

    btPrt = new QPushButton(QStringLiteral("印刷(&P)"), this);
    btPrt->setObjectName(QStringLiteral("btPrt"));
    btSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btSave->setObjectName(QStringLiteral("btSave"));
    btnGset = new QPushButton(QStringLiteral("再試行(&R)"), this);
    btnGset->setObjectName(QStringLiteral("btnGset"));
    btnClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    plPrt = new QLabel(QStringLiteral("印刷中"), this);
    plPrt->setObjectName(QStringLiteral("plPrt"));
    plPrt->setAlignment(Qt::AlignCenter);
    plPrt->setAutoFillBackground(true);
    plPrt->setStyleSheet(QStringLiteral("QLabel { background: yellow; color: black; "
                                        "padding: 2px 12px; }"));
    plPrt->hide();
    // With auto-default off, none of these buttons becomes the default when it takes the focus, so
    // Enter does not close the window through them.
    for (QPushButton* button : {btPrt, btSave, btnGset, btnClose})
        button->setAutoDefault(false);

    auto* panel = new QHBoxLayout;
    panel->addWidget(btPrt);
    panel->addWidget(btSave);
    panel->addWidget(plPrt);
    panel->addStretch(1);
    panel->addWidget(btnGset);
    panel->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addLayout(m_charts, 1);
    auto* panelMargins = new QHBoxLayout;
    panelMargins->setContentsMargins(6, 0, 6, 0);
    panelMargins->addLayout(panel);
    layout->addLayout(panelMargins);

    connect(btPrt, &QPushButton::clicked, this, &TfGp::btPrtClick);
    connect(btSave, &QPushButton::clicked, this, &TfGp::btSaveClick);
    // done(Retry) ends exec with 2; Escape, the close box and btnClose all reject with 0.
    connect(btnGset, &QPushButton::clicked, this, [this] { done(Retry); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfGp::Result TfGp::showChart()
{
    FormActivate();
    const int result = exec();
    FormClose();
    // Only 2 maps to Retry; any other code, for example 0 from reject, maps to Closed.
    return result == Retry ? Retry : Closed;
}

void TfGp::FormActivate()
{
    // GraphPlaced never resets, so later showings keep the place the user left the window; without
    // a main window, Qt's default placement is used.
    if (!GraphPlaced && m_mainWindow) {
        move(m_mainWindow->pos() + QPoint(10, 10));
        resize(m_mainWindow->size());
        GraphPlaced = true;
    }
    BuildChart();
}

void TfGp::BuildChart()
{
    m_model = graph::BuildChartModel(m_app);
    GraphKind = int(m_model.kind);
    // The view must be current before the new chart is set, so the stack always shows the view
    // that holds the latest chart.
    ActiveChart = m_model.kind == graph::ChartKind::Pie ? G2 : G1;
    m_charts->setCurrentWidget(ActiveChart);
    replaceChart(ActiveChart, new GraphChart(m_model));
}

void TfGp::FormClose()
{
    // Both views are reset, although only the active one held a built chart.
    for (QChartView* view : {G1, G2})
        replaceChart(view, new QChart);
}

void TfGp::btPrtClick()
{
    // Only the Qt printer can be printed to; with any other printer the button does nothing.
    auto* printer = dynamic_cast<platform::QtPrinter*>(&m_app.printer());
    if (!printer)
        return;
    printer->proposeFileName(m_app.sheet.FileName);
    QPrintDialog dialog(&printer->qprinter(), this);
    platform::SetDialogFlags(dialog);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printable area and its resolution; the chart goes inside the page's margins.
    const platform::PageMetrics page = printer->metrics();
    const graph::PixelRect r =
        graph::GraphPrintRect(m_app.pageLayout, page.dpiY, page.width, page.height);
    // If the margins leave no area, the user is warned before anything is shown or started.
    if (r.right < r.left || r.bottom < r.top) {
        print::WarnMargins(m_app);
        return;
    }
    plPrt->show();
    // Lets the 印刷中 label paint before rendering blocks the event loop.
    QCoreApplication::processEvents();
    // A job as the sheet's: handed to the queue or the file only once it is complete.
    bool printed = printer->begin(QFileInfo(m_app.sheet.FileName).fileName());
    if (printed) {
        QPainter& painter = printer->painter();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The rectangle's edges are inclusive pixels: left 100 and right 199 give a width of 100.
        const QRectF target(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
        // Laid out as on a screen of 96 pixels per inch, then drawn at the printer's.
        RenderChart(m_model, painter, target, page.dpiY / 96.0);
        // printed turns false if either begin or end fails, so one failure report covers both
        // cases.
        printed = printer->end();
    }
    plPrt->hide();
    if (!printed)
        print::ReportPrintFailure(m_app, *printer);
}

void TfGp::btSaveClick()
{
    const std::optional<QString> path =
        m_app.fileDialogs().savePicture(graph::BitmapFileName(m_app.sheet.FileName),
                                        QString::fromUtf16(graph::PictureFilter));
    // Brings the graph window back to the front after the file dialog closes, even when it was
    // cancelled.
    activateWindow();
    if (!path)
        return;
    // The grab has the view's on-screen size and is always written as BMP, whatever the extension
    // of the chosen path.
    if (!ActiveChart->grab().toImage().save(*path, "BMP")) {
        platform::Message message;
        message.icon = platform::Icon::Error;
        message.text = *path + QStringLiteral(" は書き込めません。");
        m_app.dialogs().message(message);
    }
}

} // namespace ui
