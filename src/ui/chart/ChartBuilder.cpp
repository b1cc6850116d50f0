/*
 * Builds a Qt Charts chart from a graph::ChartModel and draws it into a painter or an image.
 * GraphChart's constructor sets up the title, the foot text and the legend, then picks one builder
 * by the model's kind. Line, scatter and area series go on a point axis and a value axis, bars
 * take one of four layouts, and a pie becomes a PieItem that draws itself. Each builder makes both
 * axes before its series, so every series can attach to them. The foot is placed again whenever
 * the chart's geometry changes, and the pie follows each change of the plot area; RenderChart lays
 * a fresh chart out in an offscreen scene and renders it, and ChartImage wraps that in a white
 * image.
 */
#include "ui/chart/ChartBuilder.h"

#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtTextMeasure.h"
#include "print/PrintEngine.h"
#include "ui/chart/PieItem.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHash>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPercentBarSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace ui {

using graph::BarLayout;
using graph::ChartKind;
using graph::ChartModel;

namespace {

/// Labels along the point axis: at most this many, every k-th point's.
constexpr int MaxLabelsAcross = 12;
// The same limit for a point axis that runs down the side, as the one of horizontal bars does.
constexpr int MaxLabelsDown = 25;

/// Qt Charts reads its texts as HTML; the sheet's texts are plain.
QString plain(const QString& text)
{
    // Escaping keeps characters such as < and & from being taken as markup, so a title like "a<b"
    // shows as typed.
    return text.toHtmlEscaped();
}

// The top byte is ignored and the lowest byte is red; for example 0x0000FF gives pure red,
// 0xFF0000 pure blue.
QColor boxColor(qint32 color)
{
    // 0x00BBGGRR
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QFont boxFont(const print::HeaderFont& f)
{
    // Starts from the printing font of the header font setting, then clears the fixed-pitch flag
    // and the style hint it may carry.
    QFont q = platform::PrintQFont(print::PrintFontOf(f));
    // A header box's font may be proportional.
    q.setFixedPitch(false);
    q.setStyleHint(QFont::AnyStyle);
    return q;
}

/// Colours of the series (and of the pie's slices), in order; then again from the first.
constexpr QRgb Palette[] = {0x209FDF, 0x99CA53, 0xF6A625, 0x6D5FD5, 0xBF593E, 0x2BB3A6,
                            0xE0C02C, 0x8E44AD, 0xD35454, 0x5D9C3B, 0x3B5BA9, 0xF08A4B,
                            0x7F8C8D, 0xC2185B, 0x00838F, 0xA1887F};

/// A bar set's fill: plain, or shaded across its bars.
void paintSet(QBarSet* set, const QColor& color, bool view3D, bool horizontal)
{
    // The border is always a darker shade of the fill. In the 3D view the fill becomes a gradient
    // across the bar's thickness: left to right for vertical bars, top to bottom for horizontal
    // ones.
    set->setColor(color);
    set->setBorderColor(color.darker(125));
    if (view3D)
        set->setBrush(ShadedBrush(color, horizontal ? Qt::Vertical : Qt::Horizontal));
}

/// A step of 1, 2 or 5 times a power of ten that puts at most `most` labels on `count`.
int labelStep(int count, int most)
{
    // Example: 40 points with at most 12 labels give raw 4, power 1, and the first factor reaching
    // 4 is 5, so every 5th point is labelled (8 labels). 300 points with at most 25 give raw 12,
    // power 10, step 20. No points at all still give a step of 1.
    const double raw = std::max(1.0, std::ceil(double(count) / most));
    double power = 1;
    // The largest power of ten not above raw, so that ten times it always reaches raw and the loop
    // below returns.
    while (power * 10 <= raw)
        power *= 10;
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw)
            return int(factor * power);
    return int(raw);
}

bool isBars(ChartKind kind)
{
    return kind == ChartKind::Bar || kind == ChartKind::HorizontalBar;
}

/// The values the automatic value axis must show: every point, or the stacks' ends of
/// stacked bars; bars also stand on 0.
std::pair<double, double> dataRange(const ChartModel& model)
{
    // low and high start from the first value taken rather than from 0, so lines of only positive
    // values need not reach down to 0; with no values at all both stay 0.
    double low = 0;
    double high = 0;
    bool any = false;
    const auto take = [&](double v) {
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    };
    // Per index, positive values add to one stack and negative ones to another, as stacked bars
    // draw them; values 3, -2 and 4 at one index give the ends 7 and -2. A series shorter than the
    // longest adds nothing at the later indexes.
    if (isBars(model.kind) && model.bars == BarLayout::Stacked) {
        std::size_t count = 0;
        for (const graph::ChartSeries& s : model.series)
            count = std::max(count, s.points.size());
        for (std::size_t i = 0; i < count; ++i) {
            double up = 0;
            double down = 0;
            for (const graph::ChartSeries& s : model.series)
                if (i < s.points.size())
                    (s.points[i].value >= 0 ? up : down) += s.points[i].value;
            take(up);
            take(down);
        }
    } else {
        for (const graph::ChartSeries& s : model.series)
            for (const graph::ChartPoint& p : s.points)
                take(p.value);
    }
    // Bars grow from 0, so 0 is inside their range even when every value is positive.
    if (isBars(model.kind))
        take(0);
    return {low, high};
}

} // namespace

QColor SeriesColor(std::size_t i)
{
    // Wraps by the palette's length, so index 16 gets the same colour as index 0.
    return QColor::fromRgb(Palette[i % std::size(Palette)]);
}

QBrush ShadedBrush(const QColor& color, Qt::Orientation across)
{
    // The light end at 0 is on the left or top, the colour itself at 0.45, and the dark end at 1
    // on the right or bottom.
    QLinearGradient gradient(0, 0, across == Qt::Horizontal ? 1 : 0,
                             across == Qt::Horizontal ? 0 : 1);
    // Object bounding mode makes the 0 to 1 coordinates span each filled shape's own box, so a
    // single brush shades every bar, area or slice alike whatever its size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, color.lighter(135));
    gradient.setColorAt(0.45, color);
    gradient.setColorAt(1, color.darker(140));
    return gradient;
}

QFont ChartFont()
{
    // Substitutions are installed on every call before the family is named, so they are in place
    // whichever caller asks first.
    platform::InstallFontSubstitutions();
    QFont font(QStringLiteral("ＭＳ Ｐ明朝"));
    font.setPointSize(9);
    return font;
}

GraphChart::GraphChart(const ChartModel& model)
    : m_model(model)
{
    // With animations off, a render right after construction shows the final layout rather than a
    // frame of a transition.
    setAnimationOptions(QChart::NoAnimation);
    setBackgroundBrush(Qt::white);
    setBackgroundPen(QPen(QColor(0xA0, 0xA0, 0xA0)));
    setBackgroundRoundness(0);
    setPlotAreaBackgroundVisible(false);
    // The drop shadow stands in for the 3D view's depth under the background.
    setDropShadowEnabled(model.view3D);

    if (!model.title.text.isEmpty()) {
        setTitle(plain(model.title.text));
        setTitleFont(boxFont(model.title.font));
        setTitleBrush(boxColor(model.title.font.color));
    }
    // The foot is a plain text item, so its text is set unescaped. It is always created so that
    // placeFoot can test its visibility.
    m_foot = new QGraphicsSimpleTextItem(this);
    m_foot->setText(model.foot.text);
    m_foot->setFont(boxFont(model.foot.font));
    m_foot->setBrush(boxColor(model.foot.font.color));
    m_foot->setVisible(!model.foot.text.isEmpty());
    if (m_foot->isVisible()) {
        // When the foot is shown, the bottom margin grows by its text height plus 4 pixels, so the
        // plot leaves room for it.
        m_footHeight = int(std::ceil(m_foot->boundingRect().height())) + 4;
        QMargins m = margins();
        m.setBottom(m.bottom() + m_footHeight);
        setMargins(m);
    }

    // The chart's own legend is hidden for pies; PieItem draws theirs in the right margin.
    legend()->setVisible(model.legend && model.kind != ChartKind::Pie);
    legend()->setAlignment(Qt::AlignRight);
    legend()->setFont(ChartFont());

    switch (model.kind) {
    case ChartKind::Line:
    case ChartKind::Scatter:
    case ChartKind::Area:
        addXySeries();
        break;
    case ChartKind::Bar:
    case ChartKind::HorizontalBar:
        addBarSeries();
        break;
    case ChartKind::Pie:
        addPieSeries();
        break;
    }
    // The foot's position depends on the chart's size, so it is placed again on each geometry
    // change.
    connect(this, &QGraphicsWidget::geometryChanged, this, &GraphChart::placeFoot);
}

void GraphChart::placeFoot()
{
    if (!m_foot->isVisible())
        return;
    const QRectF text = m_foot->boundingRect();
    // Centred across the chart, centred within the extra bottom margin measured from its top edge,
    // then lowered by 6 pixels. Example: chart height 300, bottom margin 40, m_footHeight 20 and
    // text 16 high give y = 300 - 40 + 2 + 6 = 268.
    m_foot->setPos((size().width() - text.width()) / 2,
                   size().height() - margins().bottom() + (m_footHeight - text.height()) / 2 + 6);
}

QAbstractAxis* GraphChart::makeValueAxis()
{
    auto* axis = new QValueAxis(this);
    axis->setLabelsFont(ChartFont());
    // Up to ten significant digits, without trailing zeros.
    axis->setLabelFormat(QStringLiteral("%.10g"));
    double low = 0;
    double high = 0;
    if (!m_model.autoAxis) {
        // Given the wrong way round they still mean the range between them.
        low = std::min(m_model.axisMin, m_model.axisMax);
        high = std::max(m_model.axisMin, m_model.axisMax);
    } else if (m_model.bars == BarLayout::Stacked100 && isBars(m_model.kind)) {
        low = 0;
        high = 100;
    } else {
        const auto [dataLow, dataHigh] = dataRange(m_model);
        low = dataLow;
        high = dataHigh;
    }
    // A range of one value gets one unit around it.
    if (low == high) {
        low -= 1;
        high += 1;
    }
    axis->setRange(low, high);
    // Only the automatic range is rounded to nice numbers; a fixed range stays exactly as given,
    // which addXySeries relies on when it hides marks beyond it.
    if (m_model.autoAxis)
        axis->applyNiceNumbers();
    return axis;
}

QAbstractAxis* GraphChart::makePointAxis(int count, bool padded, bool across)
{
    // Labels come only from the first series' points; the other series share its positions.
    const std::vector<graph::ChartPoint>* points =
        m_model.series.empty() ? nullptr : &m_model.series.front().points;
    const bool labelled = points
        && std::any_of(points->begin(), points->end(),
                       [](const graph::ChartPoint& p) { return !p.label.isEmpty(); });
    // Bars stand on their index with half a step on either side.
    double low = padded ? -0.5 : 0;
    // Example: 5 points padded give -0.5 to 4.5, unpadded 0 to 4. One unpadded point, or no
    // points, would give an empty or inverted range, so they fall back to -0.5 to 0.5.
    double high = padded ? count - 0.5 : count - 1;
    if (high <= low) {
        low = -0.5;
        high = 0.5;
    }
    const int step = labelStep(count, across ? MaxLabelsAcross : MaxLabelsDown);
    // Without labels the axis shows indexes, with ticks anchored at 0 and every step apart, so
    // labels fall on 0, step, 2 × step and so on.
    if (!labelled) {
        auto* axis = new QValueAxis(this);
        axis->setLabelsFont(ChartFont());
        axis->setLabelFormat(QStringLiteral("%d"));
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(step);
        axis->setRange(low, high);
        return axis;
    }
    // With labels, only every step-th point gets a category, placed on its index; the loop also
    // stops at the end of the first series, which may be shorter than count.
    auto* axis = new QCategoryAxis(this);
    axis->setLabelsFont(ChartFont());
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(low);
    // The axis keeps one label per text: a repeated text is told apart invisibly.
    QHash<QString, int> seen;
    for (int i = 0; i < count && i < int(points->size()); i += step) {
        const QString label = plain((*points)[std::size_t(i)].label);
        const int repeat = seen[label]++;
        // One zero-width space is added for each earlier use of the text, so the third "Q1" gets
        // two and stays distinct while looking the same.
        axis->append(label + QString(repeat, QChar(0x200B)), i);
    }
    axis->setRange(low, high);
    return axis;
}

void GraphChart::addXySeries()
{
    int count = 0;
    for (const graph::ChartSeries& s : m_model.series)
        count = std::max(count, int(s.points.size()));
    // Points stand clear of the plot's edges; a line runs from edge to edge.
    QAbstractAxis* pointAxis = makePointAxis(count, m_model.kind == ChartKind::Scatter, true);
    QAbstractAxis* valueAxis = makeValueAxis();
    addAxis(pointAxis, Qt::AlignBottom);
    addAxis(valueAxis, Qt::AlignLeft);
    // Set only when the value axis has a fixed range; it decides below which point marks are
    // hidden.
    auto* fixed = m_model.autoAxis ? nullptr : qobject_cast<QValueAxis*>(valueAxis);
    for (const graph::ChartSeries& s : m_model.series) {
        QList<QPointF> points;
        points.reserve(qsizetype(s.points.size()));
        for (std::size_t i = 0; i < s.points.size(); ++i)
            points.append(QPointF(qreal(i), s.points[i].value));
        QXYSeries* xy = nullptr;
        if (m_model.kind == ChartKind::Scatter) {
            auto* scatter = new QScatterSeries(this);
            scatter->setMarkerSize(8);
            xy = scatter;
        } else {
            xy = new QLineSeries(this);
        }
        xy->replace(points);
        QAbstractSeries* series = xy;
        // The line that carries the marks; an area's own marks ignore the settings of their
        // points.
        QXYSeries* marked = xy;
        if (m_model.kind == ChartKind::Area) {
            // The area takes the line as its upper boundary, with no lower series; the parents are
            // rearranged so the chart owns the area and the area owns the line.
            auto* area = new QAreaSeries(static_cast<QLineSeries*>(xy));
            area->setParent(this);
            xy->setParent(area);
            series = area;
            marked = nullptr;
            // With marks on a fixed axis, an extra line with no pen carries the labels, because
            // per-point label visibility is set on it below; otherwise the area shows its own
            // labels.
            if (m_model.marks && fixed) {
                marked = new QLineSeries(this);
                marked->replace(points);
                marked->setPen(Qt::NoPen);
            } else {
                area->setPointLabelsFormat(QStringLiteral("@yPoint"));
                area->setPointLabelsFont(ChartFont());
                area->setPointLabelsVisible(m_model.marks);
                area->setPointLabelsClipping(false);
            }
        }
        // Every marked series labels its points with their y values, unclipped, shown only when
        // the model asks for marks.
        if (marked) {
            marked->setPointLabelsFormat(QStringLiteral("@yPoint"));
            marked->setPointLabelsFont(ChartFont());
            marked->setPointLabelsVisible(m_model.marks);
            marked->setPointLabelsClipping(false);
            // A fixed value axis leaves points beyond the plot; their marks would stand
            // outside the chart, on a printed page in its margins.
            if (fixed)
                for (qsizetype i = 0; i < points.size(); ++i)
                    if (points[i].y() < fixed->min() || points[i].y() > fixed->max())
                        marked->setPointConfiguration(
                            int(i), QXYSeries::PointConfiguration::LabelVisibility, false);
        }
        // Series names are escaped like every other text Qt Charts shows.
        series->setName(plain(s.title));
        addSeries(series);
        series->attachAxis(pointAxis);
        series->attachAxis(valueAxis);
        // The helper line goes onto the same axes as its area, and its legend markers are hidden
        // so that the legend lists each series once.
        if (marked && marked != xy) {
            addSeries(marked);
            marked->attachAxis(pointAxis);
            marked->attachAxis(valueAxis);
            for (QLegendMarker* marker : legend()->markers(marked))
                marker->setVisible(false);
        }
        // The series' index is taken from its address in the model's vector, since the loop runs
        // by reference.
        const QColor color = SeriesColor(std::size_t(&s - m_model.series.data()));
        // Areas get fill, border and, in the 3D view, a vertical shading; lines and scatters are
        // coloured through the xy series, and scatters also get a darker marker border.
        if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            area->setColor(color);
            area->setBorderColor(color.darker(125));
            if (m_model.view3D)
                area->setBrush(ShadedBrush(color, Qt::Vertical));
        } else {
            xy->setColor(color);
            if (auto* scatter = qobject_cast<QScatterSeries*>(xy))
                scatter->setBorderColor(color.darker(125));
        }
    }
}

void GraphChart::addBarSeries()
{
    const bool horizontal = m_model.kind == ChartKind::HorizontalBar;
    int count = 0;
    for (const graph::ChartSeries& s : m_model.series)
        count = std::max(count, int(s.points.size()));
    // Bars are always padded. For horizontal bars the point axis runs down the left, so its label
    // limit is MaxLabelsDown.
    QAbstractAxis* pointAxis = makePointAxis(count, true, !horizontal);
    QAbstractAxis* valueAxis = makeValueAxis();
    addAxis(pointAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);

    // Behind and Side both make the plain grouped series; Behind differs only in being split into
    // one series per model series below.
    const auto makeSeries = [this, horizontal]() -> QAbstractBarSeries* {
        switch (m_model.bars) {
        case BarLayout::Behind:
        case BarLayout::Side:
            return horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries(this))
                              : new QBarSeries(this);
        case BarLayout::Stacked:
            return horizontal
                ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries(this))
                : new QStackedBarSeries(this);
        case BarLayout::Stacked100:
            return horizontal
                ? static_cast<QAbstractBarSeries*>(new QHorizontalPercentBarSeries(this))
                : new QPercentBarSeries(this);
        }
        return nullptr;
    };
    // One bar set per model series, named by its escaped title; append hands each set to its
    // series.
    const auto makeSet = [](const graph::ChartSeries& s) {
        auto* set = new QBarSet(plain(s.title));
        QList<qreal> values;
        values.reserve(qsizetype(s.points.size()));
        for (const graph::ChartPoint& p : s.points)
            values.append(p.value);
        set->append(values);
        set->setLabelFont(ChartFont());
        set->setLabelColor(Qt::black);
        return set;
    };
    const bool stacked =
        m_model.bars == BarLayout::Stacked || m_model.bars == BarLayout::Stacked100;
    // Labels sit in the middle of stacked segments and beyond the end of single bars. Colours
    // follow the sets' order, which is the model's order.
    const auto addBars = [&](QAbstractBarSeries* bars) {
        bars->setLabelsVisible(m_model.marks);
        bars->setLabelsFormat(QStringLiteral("@value"));
        bars->setLabelsPosition(stacked ? QAbstractBarSeries::LabelsCenter
                                        : QAbstractBarSeries::LabelsOutsideEnd);
        addSeries(bars);
        bars->attachAxis(pointAxis);
        bars->attachAxis(valueAxis);
        const QList<QBarSet*> sets = bars->barSets();
        for (qsizetype i = 0; i < sets.size(); ++i)
            paintSet(sets[i], SeriesColor(std::size_t(i)), m_model.view3D, horizontal);
    };

    const std::size_t n = m_model.series.size();
    // n > 1 also keeps n - 1 in the width formula from being zero; a single Behind series takes
    // the ordinary path below.
    if (m_model.bars == BarLayout::Behind && n > 1) {
        // Behind one another: every series on the same place, each following one in front
        // of the one before and narrower, so that all of them stay in sight. Qt moves the
        // i-th of n bar series aside by (i + 1/2) / n - 1/2 and narrows it to 1/n; each
        // series stands on an unseen axis of its own, shifted back by as much.
        const auto* shown = static_cast<QValueAxis*>(pointAxis);
        for (std::size_t i = 0; i < n; ++i) {
            QAbstractBarSeries* bars = makeSeries();
            bars->append(makeSet(m_model.series[i]));
            // Example with 3 series: widths 0.85, 0.6 and 0.35 of a step, set as 2.55, 1.8 and
            // 1.05 so Qt's narrowing to a third gives them back. The shifts are -1/3, 0 and 1/3.
            const double width = 0.85 - 0.5 * double(i) / double(n - 1);
            bars->setBarWidth(width * double(n));
            const double shift = (double(i) + 0.5) / double(n) - 0.5;
            auto* own = new QValueAxis(this);
            // The hidden axis copies the shown axis's range shifted by Qt's own offset, so that
            // every series centres on its index.
            own->setRange(shown->min() + shift, shown->max() + shift);
            own->setVisible(false);
            addAxis(own, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
            bars->setLabelsVisible(m_model.marks);
            bars->setLabelsFormat(QStringLiteral("@value"));
            bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
            addSeries(bars);
            bars->attachAxis(own);
            bars->attachAxis(valueAxis);
            // Each series holds one set, coloured by the series index i, so colours still follow
            // the model's order.
            paintSet(bars->barSets().front(), SeriesColor(i), m_model.view3D, horizontal);
        }
    } else if (n > 0) {
        QAbstractBarSeries* bars = makeSeries();
        for (const graph::ChartSeries& s : m_model.series)
            bars->append(makeSet(s));
        // Every set shares the single series, so together they take 0.7 of each step.
        bars->setBarWidth(0.7);
        addBars(bars);
    }
}

void GraphChart::addPieSeries()
{
    // Only the first series becomes the pie; with no series no item is made and m_pie stays null.
    if (m_model.series.empty())
        return;
    m_pie = new PieItem(m_model.series.front(), m_model, this);
    // The pie's legend stands in the chart's right margin.
    if (m_model.legend) {
        QMargins m = margins();
        // The right margin grows by the legend width PieItem measured, so the plot area shrinks
        // and the legend drawn to the right of the plot falls in that margin.
        m.setRight(m.right() + m_pie->legendWidth());
        setMargins(m);
    }
    // The pie learns its plot and the chart's rectangle on each plot-area change; until then both
    // are empty and it paints nothing.
    connect(this, &QChart::plotAreaChanged, this,
            [this](const QRectF& plot) { m_pie->setPlot(plot, rect()); });
}

void RenderChart(const ChartModel& model, QPainter& painter, const QRectF& target, qreal scale)
{
    // The scene takes the chart once it is added and both go when the function returns, so each
    // call builds a fresh chart.
    QGraphicsScene scene;
    auto* chart = new GraphChart(model);
    scene.addItem(chart);
    // Example: a 3000 × 2000 target at scale 5 lays the chart out at 600 × 400 and renders it five
    // times enlarged, so texts and lines keep their screen proportions.
    const QSizeF size = target.size() / scale;
    chart->resize(size);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    // The chart lays itself out when asked; a drawing without a window asks now.
    if (QGraphicsLayout* layout = chart->layout())
        layout->activate();
    // Posted events are delivered so that deferred layout work is done before rendering.
    QCoreApplication::sendPostedEvents();
    // The scene rectangle is stretched onto the target; their aspect ratios already match, since
    // size is target divided by scale.
    scene.render(&painter, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
}

QImage ChartImage(const ChartModel& model, QSize size)
{
    // The white fill is the background; scale 1 lays the chart out at the image's own pixel size,
    // and the painter is ended before the image is returned.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    RenderChart(model, painter, QRectF(QPointF(0, 0), QSizeF(size)), 1.0);
    painter.end();
    return image;
}

} // namespace ui
