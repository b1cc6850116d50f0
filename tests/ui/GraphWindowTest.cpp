// The graph settings dialog and the graph window as the user meets them through the graph
// command: what the dialog is filled with and refuses, the chart shown, the retry loop,
// saving the bitmap and printing.
#include "DialogWindowFixture.h"
#include "PrintFile.h"
#include "calc/Recalc.h"
#include "platform/qt/QtPrinter.h"
#include "ui/chart/ChartBuilder.h"
#include "ui/chart/PieItem.h"
#include "ui/widgets/SpinEdit.h"
#include "ui/chart/TfGp.h"
#include "ui/dialogs/TfGset.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QValueAxis>

namespace {

using namespace Qt::StringLiterals;
using commands::CommandId;

/// A step that clicks a button whose click opens a modal box or window: the click runs
/// once the step has returned, so the next step can answer what it opens.
void clickLater(QAbstractButton* button)
{
    // Because the button is the context object, the queued click is dropped if the button is
    // destroyed first.
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

/// Records whether a widget was shown at some moment.
class ShowSpy : public QObject {
public:
    bool shown = false;

protected:
    // Only notes Show events. Passing on the base result leaves every event to be handled as
    // usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown = true;
        return QObject::eventFilter(watched, event);
    }
};

// Bar series carry their names on their bar sets, so those labels are read instead. Other series
// give their own name, so a three-shop chart yields the three shop names either way.
QStringList seriesNames(QChart* chart)
{
    QStringList names;
    for (QAbstractSeries* s : chart->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                names << set->label();
        else
            names << s->name();
    return names;
}

// Returns the first visible value axis in that orientation, or null when there is none.
QValueAxis* valueAxis(QChart* chart, Qt::Orientation orientation)
{
    for (QAbstractAxis* axis : chart->axes(orientation))
        if (axis->isVisible() && axis->type() == QAbstractAxis::AxisTypeValue)
            return static_cast<QValueAxis*>(axis);
    return nullptr;
}

class GraphWindowTest : public DialogWindowTest {
protected:
    /// Months in A, sales of three shops in B..D, their names in row 1.
    void fillSales()
    {
        const QStringList rows[] = {
            {u"月"_s, u"東京"_s, u"大阪"_s, u"名古屋"_s},
            {u"1月"_s, u"120"_s, u"80"_s, u"45"_s},
            {u"2月"_s, u"135"_s, u"95"_s, u"60"_s},
            {u"3月"_s, u"150"_s, u"70"_s, u"75"_s},
        };
        // Column A and row 1 get the text mark and every other cell the number mark, so B2 becomes
        // the number mark followed by "120". The sheet is recalculated, the grid is told its cells
        // changed, and row 1 is made the heading row.
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c)
                put(c, r,
                    (c == 1 || r == 1 ? QChar(core::TextMark) : QChar(core::NumberMark))
                        + rows[r - 1][c - 1]);
        calc::RecalcAll(app());
        window->gridChanged(platform::GridChange::Cells);
        sheet().HeadingRow = 1;
    }
};

TEST_F(GraphWindowTest, TheDialogIsFilledFromTheSelectionAndRefusesWhatCannotBeDrawn)
{
    go(2, 2);
    extendSelection(2, 8); // B2:D10
    QString caption;
    QStringList filled;
    bool barsEnabled = true;
    bool barsEnabledForBars = false;
    bool axisEnabled = true;
    bool axisEnabledByClick = false;
    QStringList errors;
    QStringList columnsAfterError;
    // One shared step accepts every error box and records its text.
    const auto answerError = in<QMessageBox>([&](QMessageBox* box) {
        errors << box->text();
        box->accept();
    });
    // Each retry first records what the column field held when the dialog came back, then types
    // the new columns and rows and presses Graph later so that the next step can answer the error
    // box.
    const auto tryGraph = [&](const QString& columns, int row1, int row2) {
        return in<ui::TfGset>([&, columns, row1, row2](ui::TfGset* d) {
            columnsAfterError << d->edClms->text();
            d->edClms->setText(columns);
            d->edRow1->setValue(row1);
            d->edRow2->setValue(row2);
            clickLater(d->btGraph);
        });
    };
    // The script runs in order: the first dialog, five refused attempts each followed by its error
    // box, then a dialog that is cancelled. The five are empty columns, "b1", a full-width letter,
    // rows 21 to 21 and rows 5 to 4.
    run(CommandId::Graph,
        {in<ui::TfGset>([&](ui::TfGset* d) {
             caption = d->windowTitle();
             filled << d->edClms->text() << d->edRow1->text() << d->edRow2->text()
                    << d->cbXclm->currentText();
             // The bar arrangement is enabled only for kind 2. ckMax starts checked with the axis
             // limit fields disabled, and clicking it twice restores that state.
             barsEnabled = d->rbBar->isEnabled();
             axisEnabled = d->edMax->isEnabled();
             d->rbGkind->button(2)->click(); // 縦棒
             barsEnabledForBars = d->rbBar->isEnabled();
             d->ckMax->click();
             axisEnabledByClick = d->edMax->isEnabled() && d->edMin->isEnabled();
             d->ckMax->click();
             // With the columns cleared, the first Graph press fails with the column-missing
             // error.
             d->edClms->clear();
             clickLater(d->btGraph);
         }),
         answerError, tryGraph(u"b1"_s, 2, 10), answerError, tryGraph(u"ｂ"_s, 2, 10), answerError,
         tryGraph(u"bc"_s, 21, 21), answerError, tryGraph(u"bc"_s, 5, 4), answerError,
         in<ui::TfGset>([&](ui::TfGset* d) {
             columnsAfterError << d->edClms->text();
             d->btCan->click();
         })});
    EXPECT_EQ(caption, u"グラフ設定");
    // The B2:D10 selection fills columns BCD, rows 2 and 10, and A as the label column.
    EXPECT_EQ(filled, (QStringList{u"BCD"_s, u"2"_s, u"10"_s, u"A"_s}));
    EXPECT_FALSE(barsEnabled);
    EXPECT_TRUE(barsEnabledForBars);
    EXPECT_FALSE(axisEnabled);
    EXPECT_TRUE(axisEnabledByClick);
    EXPECT_EQ(errors,
              (QStringList{u"\"列\"を指定してください."_s,
                           u"\"列\"の指定に使えない文字\"1\"が使われています."_s,
                           u"\"列\"の指定に使えない文字\"ｂ\"が使われています."_s,
                           u"行範囲の値が大きすぎます."_s, u"行範囲の値が逆転しています."_s}));
    // A refused text keeps its letters as typed; letters alone come back upper-cased.
    EXPECT_EQ(columnsAfterError, (QStringList{u""_s, u"b1"_s, u"ｂ"_s, u"BC"_s, u"BC"_s}));
    // Cancel keeps what the controls hold.
    EXPECT_EQ(app().graph.rbGkind, 2);
    EXPECT_EQ(app().graph.edClms, u"BC");
    EXPECT_EQ(app().graph.edRow1, u"5");
    EXPECT_EQ(app().graph.edRow2, u"4");
}

TEST_F(GraphWindowTest, TheWindowShowsTheChartAndGoesBackToTheSettingsUntilClosed)
{
    fillSales();
    go(2, 2);
    extendSelection(2, 2); // B2:D4, labels from A
    QString title;
    QRect placed;
    bool lineChartShown = false;
    QStringList lineSeries;
    QStringList axisLabels;
    bool settingsOpenAgain = false;
    bool pieShown = false;
    QStringList slices;
    QPoint movedTo;
    run(CommandId::Graph,
        {in<ui::TfGset>([&](ui::TfGset* d) { clickLater(d->btGraph); }),
         in<ui::TfGp>([&](ui::TfGp* w) {
             title = w->windowTitle();
             placed = QRect(w->pos(), w->size());
             lineChartShown = w->G1->isVisible() && !w->G2->isVisible();
             lineSeries = seriesNames(w->G1->chart());
             for (QAbstractAxis* axis : w->G1->chart()->axes(Qt::Horizontal))
                 if (auto* labels = qobject_cast<QCategoryAxis*>(axis))
                     axisLabels = labels->categoriesLabels();
             w->btnGset->click();
         }),
         in<ui::TfGset>([&](ui::TfGset* d) {
             settingsOpenAgain = d->isVisible();
             d->rbGkind->button(3)->click(); // 円
             clickLater(d->btGraph);
         }),
         in<ui::TfGp>([&](ui::TfGp* w) {
             auto* chart = dynamic_cast<ui::GraphChart*>(w->G2->chart());
             pieShown = w->G2->isVisible() && !w->G1->isVisible() && chart && chart->pie();
             // The pie's points come out in reverse row order, so March is first.
             for (const graph::ChartPoint& p : w->model().series.front().points)
                 slices << p.label + u'=' + QString::number(p.value);
             w->move(w->pos() + QPoint(40, 30));
             movedTo = w->pos();
             w->btnClose->click();
         })});
    EXPECT_EQ(title, u"グラフ");
    // The first window opens 10 pixels right of and below the main window, at the same size.
    EXPECT_EQ(placed.topLeft(), window->pos() + QPoint(10, 10));
    EXPECT_EQ(placed.size(), window->size());
    EXPECT_TRUE(lineChartShown);
    EXPECT_EQ(lineSeries, (QStringList{u"東京"_s, u"大阪"_s, u"名古屋"_s}));
    EXPECT_EQ(axisLabels, (QStringList{u"1月"_s, u"2月"_s, u"3月"_s}));
    EXPECT_TRUE(settingsOpenAgain);
    EXPECT_TRUE(pieShown);
    EXPECT_EQ(slices, (QStringList{u"3月=150"_s, u"2月=135"_s, u"1月=120"_s}));
    EXPECT_EQ(app().graph.rbGkind, 3);

    // The window keeps the place the user gave it; Escape closes it and the settings too.
    QPoint shownAt;
    go(1, 1);
    run(CommandId::Graph,
        {in<ui::TfGset>([&](ui::TfGset* d) { clickLater(d->btGraph); }),
         in<ui::TfGp>([&](ui::TfGp* w) {
             shownAt = w->pos();
             QTest::keyClick(w, Qt::Key_Escape);
         })});
    // The second window opens where the user moved the first one, not at the main window's offset.
    EXPECT_EQ(shownAt, movedTo);
}

TEST_F(GraphWindowTest, AFixedValueAxisAndHorizontalBarsFromTheFirstRowDown)
{
    fillSales();
    graph::GraphSettings& g = app().graph;
    // The settings are written into the App before the command runs, so the dialog opens with
    // them: kind 5, bar arrangement 1, columns B and C, rows 2 to 4.
    g.rbGkind = 5;
    g.rbBar = 1;
    g.edClms = u"BC"_s;
    g.edRow1 = u"2"_s;
    g.edRow2 = u"4"_s;
    g.cbXclm = 1;
    double low = 0;
    double high = 0;
    QStringList labelsUpwards;
    QList<qreal> tokyo;
    bool legendShown = true;
    run(CommandId::Graph,
        {in<ui::TfGset>([&](ui::TfGset* d) {
             // One click unchecks ckMax and enables the limit fields. After the chart is drawn,
             // the settings keep it unchecked along with the limits typed here.
             d->ckMax->click();
             d->edMax->setValue(100);
             d->edMin->setValue(-50);
             // This click turns the legend off, which the chart must reflect.
             d->ckLegend->click();
             clickLater(d->btGraph);
         }),
         in<ui::TfGp>([&](ui::TfGp* w) {
             QChart* chart = w->G1->chart();
             // With horizontal bars, the value axis that carries the fixed limits is the
             // horizontal one.
             if (QValueAxis* axis = valueAxis(chart, Qt::Horizontal)) {
                 low = axis->min();
                 high = axis->max();
             }
             for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
                 if (auto* labels = qobject_cast<QCategoryAxis*>(axis))
                     labelsUpwards = labels->categoriesLabels();
             // The first bar set holds Tokyo's values, read in the same reversed row order as the
             // axis labels.
             for (QAbstractSeries* s : chart->series())
                 if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
                     for (int i = 0; i < bars->barSets().front()->count(); ++i)
                         tokyo << bars->barSets().front()->at(i);
             legendShown = chart->legend()->isVisible();
             w->btnClose->click();
         })});
    EXPECT_EQ(low, -50);
    EXPECT_EQ(high, 100);
    // The axis counts upwards: the first row is at the top.
    EXPECT_EQ(labelsUpwards, (QStringList{u"3月"_s, u"2月"_s, u"1月"_s}));
    EXPECT_EQ(tokyo, (QList<qreal>{150, 135, 120}));
    EXPECT_FALSE(legendShown);
    EXPECT_FALSE(g.ckMax);
    // The limit is kept as text, exactly as the spin box showed it.
    EXPECT_EQ(g.edMin, u"-50");
}

TEST_F(GraphWindowTest, EveryKindAndBarArrangementDrawsWithAndWithoutLegendAndMarks)
{
    fillSales();
    graph::GraphSettings& g = app().graph;
    g.edClms = u"BCD"_s;
    g.edRow1 = u"2"_s;
    g.edRow2 = u"4"_s;
    g.cbXclm = 1;
    // Bar arrangements 0 to 3 are tried only for kinds 2 and 5; other kinds use 0 alone. Each
    // combination is drawn with the flags on and off, 24 charts in all. The trace packs the case
    // as kind*100 + bars*10 + on, so 521 means kind 5, arrangement 2, flags on.
    for (int kind = 0; kind <= 5; ++kind)
        for (int bars = 0; bars <= (kind == 2 || kind == 5 ? 3 : 0); ++bars)
            for (const bool on : {true, false}) {
                SCOPED_TRACE(kind * 100 + bars * 10 + on);
                g.rbGkind = kind;
                g.rbBar = bars;
                g.ckLegend = on;
                g.ckMarker = on;
                g.ck3D = on;
                const graph::ChartModel model = graph::BuildChartModel(app());
                ui::GraphChart chart(model);
                // Kind 3 is the pie, which draws its own legend. Its width is the measure there,
                // since the chart's legend is not used.
                if (kind == 3) {
                    ASSERT_NE(chart.pie(), nullptr);
                    EXPECT_EQ(chart.pie()->legendWidth() > 0, on);
                } else {
                    EXPECT_EQ(chart.legend()->isVisible(), on);
                    EXPECT_EQ(seriesNames(&chart).size(), 3);
                }
                int coloured = 0;
                // A 300×200 image is sampled on every second pixel both ways, 15000 samples. More
                // than 40 of them must be strongly saturated, so the picture cannot be blank.
                const QImage image = ui::ChartImage(model, QSize(300, 200));
                for (int y = 0; y < image.height(); y += 2)
                    for (int x = 0; x < image.width(); x += 2)
                        coloured += image.pixelColor(x, y).saturation() > 120;
                EXPECT_GT(coloured, 40);
            }
}

// Point values run up to 260 and down to -120 against a fixed 0 to 100 axis. Any non-white pixel
// outside the chart rectangle on the white page counts as a failure, for each non-pie kind.
TEST(GraphRenderTest, AFixedAxisKeepsTheMarksOfPointsBeyondItInsideTheChart)
{
    // Values far above and below the axis 0..100, with their marks shown.
    graph::ChartModel model;
    model.autoAxis = false;
    model.axisMin = 0;
    model.axisMax = 100;
    model.marks = true;
    model.legend = false;
    model.view3D = false;
    graph::ChartSeries series;
    series.title = u"A"_s;
    for (const double v : {50.0, 180.0, 260.0, -120.0, 70.0})
        series.points.push_back({v, QString()});
    model.series.push_back(series);
    // The chart in the middle of a page: nothing may be drawn around it.
    const QRect chart(150, 400, 500, 300);
    for (const graph::ChartKind kind :
         {graph::ChartKind::Line, graph::ChartKind::Scatter, graph::ChartKind::Area,
          graph::ChartKind::Bar, graph::ChartKind::HorizontalBar}) {
        model.kind = kind;
        QImage page(800, 1100, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        ui::RenderChart(model, painter, chart, 1.0);
        painter.end();
        int outside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                outside += !chart.contains(x, y) && page.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(outside, 0) << "kind " << int(kind);
    }
}

TEST_F(GraphWindowTest, ThePieStartsAtTwelveOClockWithTheFirstRow)
{
    fillSales();
    graph::GraphSettings& g = app().graph;
    g.rbGkind = 3;
    g.edClms = u"B"_s;
    g.edRow1 = u"2"_s;
    g.edRow2 = u"4"_s;
    g.ck3D = false;
    g.ckLegend = false;
    const graph::ChartModel model = graph::BuildChartModel(app());
    // The image and the probe below are both laid out at 400×400. The test relies on this to use
    // the probe's pie rectangle as coordinates in the image.
    const QImage image = ui::ChartImage(model, QSize(400, 400));
    // Slices are coloured in the order added: 3月, 2月, 1月. Just right of the top of the
    // pie is the first row's, just left of it the last row's.
    QGraphicsScene scene;
    // addItem hands the probe to the scene, which deletes it when the scene goes. Sending posted
    // events lets it handle what the resize queued before its pie is read.
    auto* probe = new ui::GraphChart(model);
    scene.addItem(probe);
    probe->resize(400, 400);
    QCoreApplication::sendPostedEvents();
    ASSERT_NE(probe->pie(), nullptr);
    const QRectF pie = probe->pie()->pieRect();
    const QPointF centre = pie.center();
    const qreal radius = pie.width() / 2;
    // The samples are 70% of the radius above the centre and 15% of the radius either side of the
    // vertical, so each lands in the slice next to twelve o'clock.
    const QColor right =
        image.pixelColor((centre + QPointF(radius * 0.15, -radius * 0.7)).toPoint());
    const QColor left =
        image.pixelColor((centre + QPointF(-radius * 0.15, -radius * 0.7)).toPoint());
    // Slices are coloured in the order added, so the third colour belongs to the third slice,
    // January.
    const QColor first = ui::SeriesColor(2); // 1月
    const QColor last = ui::SeriesColor(0);  // 3月
    EXPECT_EQ(right, first);
    EXPECT_EQ(left, last);
}

TEST_F(GraphWindowTest, SavingWritesTheChartAsShownIntoABitmap)
{
    fillSales();
    go(2, 2);
    extendSelection(1, 2);
    QTemporaryDir dir;
    const QString bmp = dir.filePath(u"chart.bmp"_s);
    // The first save receives the path and the second is cancelled. With no sheet file name, the
    // dialog is offered just ".BMP". With the file name set, it is offered that name with a .BMP
    // extension.
    fakes.fileDialogs.pictureAnswers = {bmp, std::nullopt};
    QSize shownSize;
    run(CommandId::Graph,
        {in<ui::TfGset>([&](ui::TfGset* d) { clickLater(d->btGraph); }),
         in<ui::TfGp>([&](ui::TfGp* w) {
             shownSize = w->G1->size();
             w->btSave->click();
             sheet().FileName = dir.filePath(u"売上.mvx"_s);
             w->btSave->click(); // cancelled
             w->btnClose->click();
         })});
    EXPECT_EQ(fakes.fileDialogs.pictureNames,
              (QStringList{u".BMP"_s, dir.filePath(u"売上.BMP"_s)}));
    QFile file(bmp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A BMP file starts with "BM", and the saved image matches the size of the chart view that was
    // shown.
    EXPECT_TRUE(file.read(2) == "BM");
    const QImage image(bmp);
    EXPECT_EQ(image.size(), shownSize);
    // The chart is on it: the first series' colour somewhere, not a blank picture.
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            coloured += image.pixelColor(x, y).saturation() > 120;
    EXPECT_GT(coloured, 100);
    EXPECT_TRUE(fakes.ui.messages.empty());
}

// A real printer that writes a PDF file replaces the fake one. The destructor puts the fake back
// before this member is destroyed, so the App's services never point at a printer that is gone.
class GraphPrintTest : public GraphWindowTest {
protected:
    GraphPrintTest()
    {
        printer.setPdfOutput(pdf);
        app().services.printer = &printer;
    }
    ~GraphPrintTest() override { app().services.printer = &fakes.printer; }

    /// Runs the print button through the print dialog into the PDF file.
    void printChart(std::deque<ModalScript::Step> after = {})
    {
        // Steps: draw the chart, watch the print panel, mark when the print handler has returned,
        // and press Print later. Then choose the PDF file in the print dialog. Any extra steps
        // follow, and a final step closes the window.
        std::deque<ModalScript::Step> steps{
            in<ui::TfGset>([&](ui::TfGset* d) { clickLater(d->btGraph); }),
            in<ui::TfGp>([&](ui::TfGp* w) {
                w->plPrt->installEventFilter(&spy);
                // Connected after the window's own handler: runs once that has returned.
                QObject::connect(w->btPrt, &QAbstractButton::clicked, w,
                                 [&] { printReturned = true; });
                clickLater(w->btPrt);
            }),
            in<QPrintDialog>([&](QPrintDialog* d) {
                ChoosePrintFile(d, pdf);
                d->accept();
            })};
        for (auto& step : after)
            steps.push_back(std::move(step));
        // The window is the modal one again while the chart is still being printed.
        steps.push_back([&](QWidget* modal) {
            auto* w = dynamic_cast<ui::TfGp*>(modal);
            if (!w || !printReturned)
                return false;
            panelAfter = w->plPrt->isVisible();
            w->btnClose->click();
            return true;
        });
        run(CommandId::Graph, std::move(steps));
    }
    QString pdfText()
    {
        // pdftotext writes the text to standard output when given "-". The process gets up to 30
        // seconds, and the text is empty if nothing could be read.
        QProcess process;
        process.start(u"pdftotext"_s, {pdf, u"-"_s});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir dir;
    // dir is declared just before this member, so it already exists when the path is built.
    QString pdf = dir.filePath(u"graph.pdf"_s);
    platform::QtPrinter printer;
    ShowSpy spy;
    bool printReturned = false;
    bool panelAfter = true;
};

TEST_F(GraphPrintTest, PrintsTheChartWithItsTitleWhileThePanelSaysSo)
{
    fillSales();
    // "&P" in the header becomes the page number, so the text must read "売上 1". The text from slot
    // 4 must appear as well.
    app().pageLayout.txtHdr[1] = u"売上 &P"_s;
    app().pageLayout.txtHdr[4] = u"foot"_s;
    go(2, 2);
    extendSelection(2, 2);
    printChart();
    // The panel was shown while printing and was hidden again once the print handler returned.
    EXPECT_TRUE(spy.shown);
    EXPECT_FALSE(panelAfter);
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(u"売上 1")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"foot"));
    EXPECT_TRUE(text.contains(u"名古屋"));
    EXPECT_TRUE(text.contains(u"2月"));
}

TEST_F(GraphPrintTest, MarginsLeavingNoRoomAreRefused)
{
    fillSales();
    app().pageLayout.txtOfs3 = u"150"_s; // left
    app().pageLayout.txtOfs4 = u"100"_s; // right: wider than A4 together
    go(2, 2);
    extendSelection(2, 2);
    QString warning;
    // The warning box is answered by an extra step before the final close. The panel never appears
    // and no PDF is written.
    printChart({in<QMessageBox>([&](QMessageBox* box) {
        warning = box->text();
        box->accept();
    })});
    EXPECT_EQ(warning, u"余白の設定値が大きすぎます.");
    EXPECT_FALSE(spy.shown);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
