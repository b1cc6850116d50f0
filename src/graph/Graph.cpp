/*
 * Turns the graph settings and the sheet into a chart model, and checks and fills those settings.
 * GraphCommand first seeds the settings from the grid selection with FillFromSelection, then opens
 * the dialog, whose グラフ button runs CheckGraphSettings. BuildChartModel then reads the settings,
 * the centre header and footer boxes and the sheet's cells into one series per column letter. The
 * mark texts, the bitmap name and the print rectangle serve drawing, saving and printing that
 * chart.
 */
#include "graph/Graph.h"

#include "core/Cells.h"
#include "core/NumberFormat.h"
#include "platform/Dialogs.h"
#include "print/HeaderFooter.h"
#include "print/PrintEngine.h"
#include "state/App.h"

#include <algorithm>
#include <charconv>

namespace graph {

namespace {

/// A spin edit's value: its text as an integer, or `fallback` when it is none.
int spinValue(const QString& text, int fallback)
{
    bool ok = false;
    // NFKC folds full-width digits to ASCII, so "１２" reads as 12; empty or non-numeric text makes
    // toInt fail and yields the fallback.
    const int value = text.normalized(QString::NormalizationForm_KC).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

/// Only a..z change: a full-width or other letter stays as typed and is refused.
QString asciiUpper(const QString& text)
{
    QString upper = text;
    for (QChar& ch : upper)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
    return upper;
}

QString seriesTitle(const App& app, int c)
{
    const core::Sheet& sheet = app.sheet;
    // A HeadingRow of 0 or beyond SheetRows titles the series by its column letter; an empty
    // heading cell gives a single space rather than an empty title.
    if (sheet.HeadingRow <= 0 || sheet.HeadingRow > sheet.SheetRows)
        return QString(QChar(core::ColumnLetter(c)));
    const QString& text = sheet.CellText[c][sheet.HeadingRow];
    if (text.isEmpty())
        return QStringLiteral(" ");
    return core::WithoutLeadingMark(text).toString();
}

/// Rows first..last (or last..first when `backwards`) of column c, labelled from column x.
ChartSeries columnSeries(const App& app, int c, int x, int first, int last, bool backwards)
{
    const core::Sheet& sheet = app.sheet;
    ChartSeries series;
    series.title = seriesTitle(app, c);
    // Gives a titled series with no points; BuildChartModel can cause this when it clamps last to
    // SheetRows.
    if (first > last)
        return series;
    series.points.reserve(std::size_t(last - first + 1));
    for (int i = 0; i <= last - first; ++i) {
        // With first 2 and last 4, forwards reads rows 2, 3, 4 and backwards reads rows 4, 3, 2.
        const int r = backwards ? last - i : first + i;
        ChartPoint point;
        // Labels come from the displayed GridText of column x, while values come from CellValue.
        point.value = ChartValue(sheet.CellValue[c][r]);
        if (x > 0)
            point.label = sheet.GridText[x][r];
        series.points.push_back(std::move(point));
    }
    return series;
}

/// "#,##0.###"-style: grouped, up to `decimals` decimals without trailing zeros.
QString groupedText(double value, int decimals)
{
    QString text = core::FormatNumber(value, core::NumberFormat{0, decimals, u'n'});
    if (text.isNull())
        return QString::number(value);
    // Zeros are trimmed only after a decimal point, so "1,200" keeps them, "1,234.500" becomes
    // "1,234.5" and "3.000" becomes "3".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

} // namespace

int RowValue(const QString& text)
{
    // "0" and "abc" both give 1, and anything above MaxRows is cut to MaxRows.
    return std::clamp(spinValue(text, 1), 1, core::MaxRows);
}

int AxisValue(const QString& text)
{
    return spinValue(text, 0);
}

void FillFromSelection(GraphSettings& g, const core::CellBlock& selection)
{
    const core::CellBlock& s = selection;
    // A single cell, or a block starting left of column 1, leaves the settings untouched.
    if (s.left < 1 || (s.left == s.right && s.top == s.bottom))
        return;
    g.edClms.clear();
    for (int c = s.left; c <= s.right; ++c)
        g.edClms += QChar(core::ColumnLetter(c));
    // Only an unchosen label column is replaced; a selection starting at column 1 gives 0, which
    // means no labels.
    if (g.cbXclm <= 0)
        g.cbXclm = s.left - 1;
    g.edRow1 = QString::number(s.top);
    g.edRow2 = QString::number(s.bottom);
}

std::optional<QString> CheckGraphSettings(GraphSettings& g, int sheetRows)
{
    const QString columns = asciiUpper(g.edClms);
    if (columns.isEmpty())
        return QStringLiteral("\"列\"を指定してください.");
    // Reports the first character that is not A..Z, e.g. "1" for "A1", and leaves edClms as it
    // was.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QChar ch = columns[i];
        if (ch >= u'A' && ch <= u'Z')
            continue;
        // A character beyond the BMP is named whole, not by half of its pair.
        const qsizetype length =
            ch.isHighSurrogate() && i + 1 < columns.size() && columns[i + 1].isLowSurrogate() ? 2
                                                                                              : 1;
        return QStringLiteral("\"列\"の指定に使えない文字\"") + columns.mid(i, length)
            + QStringLiteral("\"が使われています.");
    }
    // Written back only once every character has passed, so the dialog then shows the upper-case
    // text.
    g.edClms = columns;
    const int r1 = RowValue(g.edRow1);
    const int r2 = RowValue(g.edRow2);
    // Rows are compared after RowValue's clamping, so a row text of "0" counts as row 1.
    if (r1 > sheetRows || r2 > sheetRows)
        return QStringLiteral("行範囲の値が大きすぎます.");
    if (r2 < r1)
        return QStringLiteral("行範囲の値が逆転しています.");
    return std::nullopt;
}

double ChartValue(double cellValue)
{
    char digits[32];
    // Rounding to 15 significant digits drops binary noise: 0.1+0.2, stored as
    // 0.30000000000000004, becomes "0.3". The digits are widened to UTF-16 because ParseNumber
    // reads a QStringView.
    const auto end =
        std::to_chars(digits, digits + sizeof digits, cellValue, std::chars_format::general, 15)
            .ptr;
    char16_t text[32];
    const auto length = end - digits;
    std::copy(digits, end, text);
    return core::ParseNumber(QStringView(text, length));
}

ChartModel BuildChartModel(App& app)
{
    const GraphSettings& g = app.graph;
    const print::PageLayout& layout = app.pageLayout;
    ChartModel m;
    // A stored kind outside 0..5 is moved to the nearest valid kind instead of falling outside the
    // switch.
    m.kind = ChartKind(std::clamp(g.rbGkind, 0, 5));
    m.title = {print::ExpandHeaderFooter(app, layout.txtHdr[1], 1), layout.hdrFont[1]};
    m.foot = {print::ExpandHeaderFooter(app, layout.txtHdr[4], 1), layout.hdrFont[4]};
    m.view3D = g.ck3D;
    m.legend = g.ckLegend;
    m.autoAxis = g.ckMax;
    m.axisMax = AxisValue(g.edMax);
    m.axisMin = AxisValue(g.edMin);
    m.bars = BarLayout(std::clamp(g.rbBar, 0, 3));
    m.marks = g.ckMarker;

    const int first = RowValue(g.edRow1);
    // The checks keep the rows inside the sheet; a file's settings drawn unchecked too.
    const int last = std::min(RowValue(g.edRow2), app.sheet.SheetRows);
    // A label column outside 1..MaxCols means the points get no labels.
    const int x = g.cbXclm >= 1 && g.cbXclm <= core::MaxCols ? g.cbXclm : 0;
    std::vector<int> columns;
    for (const QChar ch : g.edClms)
        if (const int c = core::ColumnOfLetter(ch.unicode()))
            columns.push_back(c);

    switch (m.kind) {
    case ChartKind::Pie:
        m.markStyle = MarkStyle::LabelPercent;
        // 90 degrees counter-clockwise from 3 o'clock puts the first slice's start at 12 o'clock.
        m.rotation = 90;
        if (!columns.empty())
            m.series.push_back(columnSeries(app, columns.front(), x, first, last, true));
        break;
    case ChartKind::HorizontalBar:
        // Added from the last row: the first row ends up at the top.
        for (int c : columns)
            m.series.push_back(columnSeries(app, c, x, first, last, true));
        break;
    case ChartKind::Line:
    case ChartKind::Scatter:
    case ChartKind::Bar:
    case ChartKind::Area:
        for (int c : columns)
            m.series.push_back(columnSeries(app, c, x, first, last, false));
        break;
    }
    return m;
}

QString ValueMarkText(double value)
{
    return groupedText(value, 3);
}

QString PercentMarkText(double percent)
{
    return groupedText(percent, 2) + QStringLiteral(" %");
}

QString BitmapFileName(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Only a dot in the last path segment counts as an extension: "/a.b/c" gives "/a.b/c.BMP", and
    // an empty name gives ".BMP".
    const QString stem = dot > slash ? fileName.left(dot) : fileName;
    return stem + QStringLiteral(".BMP");
}

PixelRect GraphPrintRect(const print::PageLayout& layout, int dpi, int pageWidth, int pageHeight)
{
    // 25.4 mm per inch; at 600 dpi a millimetre is about 23.6 pixels.
    const double perMm = dpi / 25.4;
    PixelRect r;
    r.left = print::MarginPixels(layout.txtOfs3, perMm);
    r.top = print::MarginPixels(layout.txtOfs1, perMm);
    // The -1 makes right and bottom the last pixels inside the margins, as PixelRect requires.
    r.right = pageWidth - print::MarginPixels(layout.txtOfs4, perMm) - 1;
    r.bottom = pageHeight - print::MarginPixels(layout.txtOfs2, perMm) - 1;
    return r;
}

void GraphCommand(App& app)
{
    // Filling has to come first so that the dialog opens already showing the current selection.
    FillFromSelection(app.graph, app.grid.selection);
    app.dialogs().showGraphSettings(app.graph);
}

} // namespace graph
