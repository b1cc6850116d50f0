#include "edit/AdjustFormula.h"
#include "core/Cells.h"

#include "core/AsciiChars.h"
#include "state/App.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstdint>

namespace edit {

namespace {

/// Decimal digits of the largest row number.
int rowDigits(int sheetRows)
{
    int k = 1;
    for (int v = std::max(1, sheetRows); v >= 10; v /= 10)
        ++k;
    return k;
}

/// The value of a row number's digits (large ones saturate).
long long rowValue(const char16_t* from, const char16_t* to)
{
    long long value = 0;
    for (const char16_t* p = from; p < to; ++p)
        value = std::min(value * 10 + (*p - u'0'), 1000000000LL);
    return value;
}

/// Writes one formula into a buffer that is large enough for any growth: a row number takes
/// at least one character of the input and writes at most rowDigits characters.
class Writer {
public:
    Writer(qsizetype inputSize, int sheetRows)
        : m_buf(inputSize * rowDigits(sheetRows) + 1)
    {
    }
    void put(char16_t ch) { m_buf[m_len++] = ch; }
    void put(const char16_t* from, const char16_t* to)
    {
        std::copy(from, to, m_buf.data() + m_len);
        m_len += to - from;
    }
    void putRow(const char16_t* from, const char16_t* to, int dr, int sheetRows)
    {
        long long value =
            std::clamp(rowValue(from, to) + dr, 1LL, std::max(1LL, (long long)sheetRows));
        char16_t digits[12];
        int k = 0;
        do {
            digits[k++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (k > 0)
            put(digits[--k]);
    }
    /// A row number after "$": kept.
    void putFixedRow(const char16_t* from, const char16_t* to) { put(from, to); }
    /// A column letter without a row.
    void columnOnly() {}
    QString text() const { return QString(reinterpret_cast<const QChar*>(m_buf.data()), m_len); }
    /// Replaces t by the result, in t's own buffer when it fits there.
    void storeInto(QString& t) const
    {
        if (m_len > t.capacity()) {
            t = text();
            return;
        }
        t.resize(m_len);
        std::copy(m_buf.data(), m_buf.data() + m_len, reinterpret_cast<char16_t*>(t.data()));
    }

private:
    QVarLengthArray<char16_t, 512> m_buf;
    qsizetype m_len = 0;
};

/// End of a number literal with an exponent that starts at p (digits, optional fraction,
/// "E", optional sign, digits), or nullptr when there is no exponent. Its letter is not a
/// column, so the literal is copied whole.
const char16_t* exponentLiteralEnd(const char16_t* p, const char16_t* end)
{
    while (p < end && core::IsAsciiDigit(*p))
        ++p;
    if (p < end && *p == u'.')
        for (++p; p < end && core::IsAsciiDigit(*p); ++p) {
        }
    if (p >= end || *p != u'E')
        return nullptr;
    ++p;
    if (p < end && (*p == u'+' || *p == u'-'))
        ++p;
    if (p >= end || !core::IsAsciiDigit(*p))
        return nullptr;
    while (p < end && core::IsAsciiDigit(*p))
        ++p;
    return p;
}

} // namespace

QString AdjustRowNumber(QStringView digits, int dr, int sheetRows)
{
    Writer w(1, sheetRows);
    const auto* p = reinterpret_cast<const char16_t*>(digits.data());
    w.putRow(p, p + digits.size(), dr, sheetRows);
    return w.text();
}

namespace {

/// Checks, beside writing or instead of it, whether every row a formula names still holds
/// what it held before rows were inserted: for a formula that moved down with them, the
/// shifted rows must have moved too and the kept ones not; for one above them, no row may
/// lie at or after them. A column without a row, or a row number going on as a fraction or
/// an exponent (which the evaluator rounds), counts as a change.
class ShiftCheck {
public:
    ShiftCheck(const calc::RowShift& shift, bool moved, const char16_t* end)
        : m_shift(shift)
        , m_moved(moved)
        , m_end(end)
    {
    }
    bool same() const { return m_same; }
    void put(char16_t) {}
    void put(const char16_t*, const char16_t*) {}
    void putRow(const char16_t* from, const char16_t* to, int, int)
    {
        shiftedRow(rowValue(from, to), to);
    }
    /// A shifted row number of that value, ending at `to`.
    void shiftedRow(long long row, const char16_t* to)
    {
        if (m_moved)
            note(to,
                 row >= m_shift.at && row <= m_shift.oldRows
                     && row + m_shift.count <= m_shift.rows);
        else
            note(to, row < m_shift.at);
    }
    void putFixedRow(const char16_t* from, const char16_t* to)
    {
        note(to, rowValue(from, to) < m_shift.at);
    }
    void columnOnly() { m_same = false; }

private:
    void note(const char16_t* to, bool same)
    {
        if (!same || (to < m_end && (*to == u'.' || *to == u'E')))
            m_same = false;
    }

    const calc::RowShift& m_shift;
    bool m_moved;
    const char16_t* m_end;
    bool m_same = true;
};

/// Checks as ShiftCheck does and notes where the shifted row numbers are, so that a formula
/// whose numbers keep their lengths is adjusted in its own characters.
class RowSpots {
public:
    RowSpots(ShiftCheck& check, const char16_t* text)
        : m_check(check)
        , m_text(text)
    {
    }
    void put(char16_t) {}
    void put(const char16_t*, const char16_t*) {}
    void putRow(const char16_t* from, const char16_t* to, int, int)
    {
        const long long row = rowValue(from, to);
        m_check.shiftedRow(row, to);
        if (m_count < MaxSpots)
            m_spots[m_count] = Spot{int(from - m_text), int(to - from), row};
        ++m_count;
    }
    void putFixedRow(const char16_t* from, const char16_t* to) { m_check.putFixedRow(from, to); }
    void columnOnly() { m_check.columnOnly(); }

    /// Writes the shifted numbers into the text; false (nothing written) when one of them
    /// changes its length or there are too many.
    bool rewrite(QString& text, int dr, int sheetRows) const
    {
        if (m_count > MaxSpots)
            return false;
        // Rows are clamped to the sheet, so they fit 32 bits.
        std::array<std::uint32_t, MaxSpots> values;
        for (int i = 0; i < m_count; ++i) {
            const Spot& spot = m_spots[std::size_t(i)];
            const auto value = std::uint32_t(
                std::clamp(spot.value + dr, 1LL, std::max(1LL, (long long)sheetRows)));
            if (digits(value) != spot.length)
                return false;
            values[std::size_t(i)] = value;
        }
        if (m_count == 0)
            return true;
        auto* out = reinterpret_cast<char16_t*>(text.data());
        for (int i = 0; i < m_count; ++i) {
            // The digits from the last one up to where the old and new numbers agree.
            std::uint32_t value = values[std::size_t(i)];
            const Spot& spot = m_spots[std::size_t(i)];
            auto old = std::uint32_t(spot.value);
            for (int k = spot.at + spot.length - 1; value != old; --k) {
                out[k] = char16_t(u'0' + value % 10);
                value /= 10;
                old /= 10;
            }
        }
        return true;
    }

private:
    static constexpr int MaxSpots = 16;
    struct Spot {
        int at;
        int length;
        long long value;
    };
    static int digits(std::uint32_t value)
    {
        int n = 1;
        for (std::uint32_t bound = 10; value >= bound && n < 10; bound *= 10)
            ++n;
        return n;
    }

    ShiftCheck& m_check;
    const char16_t* m_text;
    std::array<Spot, MaxSpots> m_spots;
    int m_count = 0;
};

/// Whether a kept row ("$" and digits) starts at p.
bool keptRowAt(const char16_t* p, const char16_t* end)
{
    return end - p >= 2 && p[0] == u'$' && core::IsAsciiDigit(p[1]);
}

/// The one pass over a formula (text begins with "=").
template <typename W> void adjustInto(W& w, const QString& text, int dc, int dr, int sheetRows)
{
    const auto* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    const auto digitsEnd = [end](const char16_t* q) {
        while (q < end && core::IsAsciiDigit(*q))
            ++q;
        return q;
    };
    while (p < end) {
        const char16_t ch = *p;
        if (ch == u'"') {
            const char16_t* q = std::find(p + 1, end, u'"');
            q = q < end ? q + 1 : end;
            w.put(p, q);
            p = q;
        } else if (ch == u'$') {
            w.put(ch);
            ++p;
            if (p < end && core::IsAsciiDigit(*p)) {
                const char16_t* q = digitsEnd(p);
                w.putFixedRow(p, q);
                p = q;
            } else if (p < end && core::IsAsciiUpper(*p)) {
                w.put(*p++);
                const char16_t* q = digitsEnd(p);
                if (q > p)
                    w.putRow(p, q, dr, sheetRows);
                else if (!keptRowAt(q, end))
                    w.columnOnly();
                p = q;
            }
        } else if (core::IsAsciiDigit(ch) || ch == u':') {
            const bool colon = ch == u':';
            if (colon)
                w.put(*p++);
            const char16_t* q = digitsEnd(p);
            if (q > p && (colon || (q < end && *q == u':'))) {
                w.putRow(p, q, dr, sheetRows);
            } else if (const char16_t* e = colon ? nullptr : exponentLiteralEnd(p, end)) {
                q = e;
                w.put(p, q);
            } else {
                w.put(p, q);
            }
            p = q;
        } else if (core::IsAsciiUpper(ch) && p + 1 < end && core::IsAsciiUpper(p[1])) {
            // A function name runs to its "("; without one the rest is kept as it is.
            const char16_t* q = std::find(p, end, u'(');
            q = q < end ? q + 1 : end;
            w.put(p, q);
            p = q;
        } else if (core::IsAsciiUpper(ch)) {
            w.put(core::ColumnLetter(std::clamp(core::ColumnOfLetter(ch) + dc, 1, core::MaxCols)));
            ++p;
            const char16_t* q = digitsEnd(p);
            if (q > p)
                w.putRow(p, q, dr, sheetRows);
            else if (!keptRowAt(q, end))
                w.columnOnly();
            p = q;
        } else {
            w.put(ch);
            ++p;
        }
    }
}

} // namespace

QString AdjustFormula(const QString& text, int dc, int dr, int sheetRows)
{
    if (text.isEmpty() || text[0] != u'=')
        return text;
    Writer w(text.size(), sheetRows);
    adjustInto(w, text, dc, dr, sheetRows);
    return w.text();
}

void AdjustFormulaInPlace(QString& text, int dc, int dr, int sheetRows)
{
    if (text.isEmpty() || text[0] != u'=')
        return;
    Writer w(text.size(), sheetRows);
    adjustInto(w, text, dc, dr, sheetRows);
    w.storeInto(text);
}

bool AdjustMovedFormula(QString& text, const calc::RowShift& shift)
{
    if (text.isEmpty() || text[0] != u'=')
        return true;
    const auto* data = reinterpret_cast<const char16_t*>(text.constData());
    ShiftCheck check(shift, true, data + text.size());
    RowSpots spots(check, data);
    adjustInto(spots, text, 0, shift.count, shift.rows);
    if (!spots.rewrite(text, shift.count, shift.rows)) {
        Writer w(text.size(), shift.rows);
        adjustInto(w, text, 0, shift.count, shift.rows);
        w.storeInto(text);
    }
    return check.same();
}

bool ReadsTheSameAboveInsert(const QString& text, const calc::RowShift& shift)
{
    if (text.isEmpty() || text[0] != u'=')
        return true;
    const auto* data = reinterpret_cast<const char16_t*>(text.constData());
    ShiftCheck check(shift, false, data + text.size());
    adjustInto(check, text, 0, 0, shift.rows);
    return check.same();
}

QString AdjustFormula(const App& app, int c, int r, int dc, int dr)
{
    return AdjustFormula(app.sheet.CellText[c][r], dc, dr, app.sheet.SheetRows);
}

} // namespace edit
