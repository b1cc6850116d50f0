/*
 * Turns cell entries into the strings the grid shows, and sizes the grid from the measured font.
 * Displays decides which texts live in GridText. All keeps every cell there. Formulas refreshes
 * only formula cells in bulk. None keeps only headings. DisplayTexts makes the texts that are not
 * kept when they are asked for. Text entries are padded or clipped in units of the width of a w,
 * numbers go through the column's parsed format, and column widths are measured in W characters.
 */
#include "sheet/Display.h"

#include "core/Cells.h"
#include "core/NumberFormat.h"
#include "platform/TextMeasure.h"
#include "platform/Window.h"
#include "state/App.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sheet {

using namespace core;

namespace {

/// Sets dst to the characters of src, in its own buffer when that is unshared and large
/// enough: showing a sheet again then allocates nothing.
void setText(QString& dst, QStringView src)
{
    // Writing into the existing buffer avoids a new allocation when the buffer is unshared and
    // already big enough; otherwise a fresh copy is made.
    if (dst.isDetached() && dst.capacity() >= src.size()) {
        dst.resize(src.size());
        std::copy(src.begin(), src.end(), dst.data());
    } else {
        dst = src.toString();
    }
}

/// The text entry padded or clipped by the column's align and wid.
void alignText(const App& app, int c, QStringView text, QString& shown)
{
    const column_type& format = app.sheet.ColFormat[c];
    // Left alignment shows the text as it is; measuring it would change nothing.
    if (format.align != 1 && format.align != 2) {
        setText(shown, text);
        return;
    }
    const QString whole = text.toString();
    const int w = format.wid;
    const int u = CharUnit(app, 1);
    // n is the text width in w units, rounded up. For example, 25 px with u = 8 gives (25 + 7) / 8
    // = 4. A zero unit gives n = 0, so the text is padded to the full width.
    const int n = u > 0 ? (TextPixels(app, whole) + u - 1) / u : 0;
    if (format.align == 2) {
        // Centring adds half the missing units as spaces, for example 3 spaces for w = 10 and n =
        // 4. Clipping drops the leading characters that fit in half the excess pixels.
        if (n < w)
            shown = QString((w - n) / 2, u' ') + whole;
        else if (n > w)
            shown = whole.mid(CharsThatFit(app, whole, ((n - w) * u) / 2));
        else
            shown = whole;
    } else {
        // Right alignment pads with w - n spaces. Clipping drops the leading characters that fill
        // all the excess pixels, so the end of the text stays visible.
        if (n < w)
            shown = QString(w - n, u' ') + whole;
        else if (n > w)
            shown = whole.mid(CharsThatFit(app, whole, (n - w) * u));
        else
            shown = whole;
    }
}

/// The display text of cell (c, r) with the column's number format already parsed
/// (nullopt: formatting fails).
void displayText(const App& app, int c, int r, const std::optional<NumberFormat>& format,
                 QString& shown)
{
    const Sheet& sheet = app.sheet;
    const QString& s = sheet.CellText[c][r];
    // The buffer is emptied but kept, which lets DisplayTexts reuse m_text from one cell to the
    // next.
    if (s.isEmpty()) {
        shown.resize(0);
        return;
    }
    // A leading apostrophe or TextMark marks a text entry. The mark is stripped and the rest is
    // aligned, never number-formatted.
    if (s[0] == u'\'' || s[0] == TextMark) {
        alignText(app, c, QStringView(s).mid(1), shown);
        return;
    }
    // A value that cannot be formatted (a number entry beyond the double range, 1e400)
    // shows the entry as typed.
    if (!format || !FormatNumberInto(sheet.CellValue[c][r], *format, shown))
        setText(shown, s[0] == NumberMark ? QStringView(s).mid(1) : QStringView(s));
}

/// ShowCell with the column's number format already parsed.
void showCellWith(App& app, int c, int r, const std::optional<NumberFormat>& format)
{
    QString& shown = app.sheet.GridText[c][r];
    if (app.sheet.CellText[c][r].isEmpty())
        shown.clear(); // an empty cell keeps no buffer
    else
        displayText(app, c, r, format, shown);
}

bool isFormula(const QString& text)
{
    return !text.isEmpty() && text[0] == u'=';
}

} // namespace

void ShowCell(App& app, int c, int r)
{
    // ShowCell parses the column format on every call; ShowAllCells parses it once per column.
    if (app.Displays == CellDisplays::None || !CanWriteCell(app.sheet, c, r))
        return;
    showCellWith(app, c, r, ParseNumberFormat(app.sheet.ColFormat[c].fmt));
}

void ShowAllCells(App& app)
{
    Sheet& sheet = app.sheet;
    // Displays is checked again before each column, so the loop stops at a column boundary once it
    // is None.
    for (int c = 1; c <= sheet.LastCol && app.Displays != CellDisplays::None; ++c) {
        const auto format = ParseNumberFormat(sheet.ColFormat[c].fmt);
        // With any setting other than All, only formula cells are redrawn here.
        const bool all = app.Displays == CellDisplays::All;
        for (int r = 1; r <= sheet.LastRow; ++r)
            if (all || isFormula(sheet.CellText[c][r]))
                showCellWith(app, c, r, format);
    }
    // A single Cells notification after the whole loop, not one per cell.
    app.window().gridChanged(platform::GridChange::Cells);
}

void AlignText(App& app, int c, int r, const QString& text)
{
    if (app.Displays != CellDisplays::None)
        alignText(app, c, text, app.sheet.GridText[c][r]);
}

DisplayTexts::DisplayTexts(const App& app)
    : m_app(app)
{
    // With All, at() always returns the grid strings, so the formats are never needed.
    if (app.Displays == CellDisplays::All)
        return;
    for (int c = 1; c <= MaxCols; ++c)
        m_formats[std::size_t(c)] = ParseNumberFormat(app.sheet.ColFormat[c].fmt);
}

const QString& DisplayTexts::at(int c, int r)
{
    const Sheet& sheet = m_app.sheet;
    // The grid string is returned where it is kept. Any other cell is formatted into m_text, which
    // the next call overwrites.
    if (m_app.Displays == CellDisplays::All
        || (m_app.Displays == CellDisplays::Formulas && isFormula(sheet.CellText[c][r])))
        return sheet.GridText[c][r];
    displayText(m_app, c, r, m_formats[std::size_t(c)], m_text);
    return m_text;
}

int CharsThatFit(const App& app, const QString& text, int px)
{
    // The first prefix at least px wide, by bisection: prefix widths never decrease.
    qsizetype lo = 1;
    qsizetype hi = text.size() + 1; // no prefix reaches px
    int hiWidth = 0;
    // The loop finds the shortest prefix whose width reaches px. For prefix widths 8, 16, 24: px =
    // 20 gives hi = 3 and the result 2, while px = 16 gives hi = 2 and the result 2.
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const int t = TextPixels(app, text.left(mid));
        if (t >= px) {
            hi = mid;
            hiWidth = t;
        } else {
            lo = mid + 1;
        }
    }
    // Even the whole text is narrower than px, so the result is 0.
    if (hi > text.size())
        return 0;
    // An exact match keeps that prefix; a wider prefix gives one character back.
    return hiWidth == px ? int(hi) : int(hi - 1);
}

int TextPixels(const App& app, const QString& text)
{
    return app.measure().textPixels(text);
}

int CharUnit(const App& app, int n)
{
    return n * TextPixels(app, QStringLiteral("w"));
}

void SetColumnWidth(App& app, int c)
{
    // The row-number column is 6 characters wide and the default column 10. For example, wid = 10
    // gives the width of ten W letters plus 2 px.
    const int n = c == 0 ? 6 : c < 0 ? 10 : app.sheet.ColFormat[c].wid;
    const int px = TextPixels(app, QString(n, u'W')) + 2;
    if (c < 0)
        app.grid.defaultColWidth = px;
    else
        app.grid.colWidths[std::size_t(c)] = px;
    app.window().gridChanged(platform::GridChange::Layout);
}

void BuildColumnFormat(App& app, int c)
{
    SetColumnWidth(app, c);
    column_type& format = app.sheet.ColFormat[c];
    // An unset decimal count becomes 0. Example: wid 10, shosu 2 and comma -1 give "%10.2n". Comma
    // -2 gives type m, any other value f.
    if (format.shosu == -1)
        format.shosu = 0;
    const QChar type = format.comma == -1 ? u'n' : format.comma == -2 ? u'm' : u'f';
    format.fmt = u'%' + QString::number(format.wid) + u'.' + QString::number(format.shosu) + type;
}

void RefreshColumnHeadings(App& app)
{
    Sheet& sheet = app.sheet;
    // Letters only when there is no heading row or it lies beyond the sheet; otherwise a heading
    // reads like "B." followed by that row's entry without its leading mark.
    const bool letters = sheet.HeadingRow == 0 || sheet.HeadingRow > sheet.SheetRows;
    for (int c = 1; c <= MaxCols; ++c) {
        QString heading(QChar(ColumnLetter(c)));
        if (!letters) {
            heading += u'.';
            heading += WithoutLeadingMark(sheet.CellText[c][sheet.HeadingRow]);
        }
        sheet.GridText[c][0] = heading;
    }
    app.window().gridChanged(platform::GridChange::Cells);
}

void RefreshHeaders(App& app)
{
    RefreshColumnHeadings(app);
    Sheet& sheet = app.sheet;
    // Row numbers right-justified to five places; most are right already. A run without
    // displays keeps none.
    const int rows = std::min(sheet.SheetRows, int(sheet.GridText[0].size()) - 1);
    for (int r = 1; r <= rows; ++r) {
        std::array<char16_t, 16> text;
        std::size_t start = text.size();
        // Digits are written backwards from the end of the buffer. For example, 42 becomes "42",
        // and the padding below makes it "   42". Numbers of six or more digits stay unpadded.
        for (int v = r; v > 0 || start == text.size(); v /= 10)
            text[--start] = char16_t(u'0' + v % 10);
        while (text.size() - start < 5)
            text[--start] = u' ';
        const QStringView number(text.data() + start, qsizetype(text.size() - start));
        QString& heading = sheet.GridText[0][r];
        // Comparing first avoids reallocating headings that have not changed.
        if (heading != number)
            heading = number.toString();
    }
    app.window().gridChanged(platform::GridChange::Cells);
}

void ApplyFont(App& app)
{
    platform::FontSpec font = app.settings.gridFont;
    // The sheet's font size overrides the size in the settings.
    font.size = app.sheet.FontSize;
    app.measure().setFont(font);
    app.grid.rowHeight = app.measure().textHeight(QStringLiteral("p")) + 2;
    // The loop starts at -1 so the default width and the row-number column are measured again in
    // the new font, along with every data column.
    for (int c = -1; c <= MaxCols; ++c)
        SetColumnWidth(app, c);
    app.window().gridChanged(platform::GridChange::Layout);
}

void SetBusy(App& app, bool on)
{
    app.window().setBusy(on);
}

void ShowStatus(App& app, const QString& text)
{
    app.window().showStatus(text);
}

void ShowCellName(App& app)
{
    app.window().showCellNamePanel(CellName(app.grid.col, app.grid.row));
}

} // namespace sheet
