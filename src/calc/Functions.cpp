/*
 * Evaluates the nine built-in functions inside a formula scan and parses the ranges and quoted
 * criteria they take. ParseFunctionCall finds the function by its name. For ABS, INT, MOD or ROUND
 * it pushes an operator code, and ApplyFunction later pops the argument values and pushes the
 * result. For the five range functions it parses a range and hands it to rangeFunction. In
 * dependency extraction, rangeFunction only records blocks and pushes 0; otherwise it may list
 * what it reads and then evaluates. SUM and SUMIF sums wait on the first pending cell they read,
 * while criterion scans skip pending cells and note them, so the count they push carries bounds.
 * COUNTIF and SUMIF look in the CriteriaCache first, keyed by the range and the call's own text.
 */
#include "calc/Evaluator.h"

#include "calc/CriteriaCache.h"

#include "core/AsciiChars.h"
#include "core/Sheet.h"

#include <QCollator>
#include <cmath>

// The nine functions: ABS, INT, MOD and ROUND act as pending operators on the operator
// stack; SUM, SUMIF, COUNT, COUNTA and COUNTIF are parsed through their ")" here.

namespace calc {

namespace {

// Maps an order (-1, 0, 1) to a criterion's verdict; code % 10 lets text codes 1..6 and number
// codes 11..16 share one table, so 15 (<=) accepts orders -1 and 0.
bool matches(int code, int order)
{
    switch (code % 10) {
    case 1: return order == 0;
    case 2: return order < 0;
    case 3: return order > 0;
    case 4: return order != 0;
    case 5: return order <= 0;
    case 6: return order >= 0;
    default: return false;
    }
}

// Three-way order; a NaN on either side gives 0, i.e. counts as equal.
int numberOrder(double x, double v)
{
    return x < v ? -1 : (x > v ? 1 : 0);
}

/// Whether FoldText leaves the text as it is: ASCII without capitals, kana and the common
/// ideographs have no case and neither compose nor decompose.
bool foldsToItself(QStringView text)
{
    // An empty text passes; any other non-ASCII character outside the listed blocks takes the slow
    // path even when folding would leave it unchanged.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                return false;
        } else if (!((u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC
                     || (u >= 0x4E00 && u <= 0x9FFF))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool NumberMatches(int code, double x, double v)
{
    return matches(code, numberOrder(x, v));
}

QString FoldText(QStringView text)
{
    // Fast path: a plain copy, with no normalisation or folding.
    if (foldsToItself(text))
        return text.toString();
    return text.toString().normalized(QString::NormalizationForm_C).toCaseFolded();
}

std::optional<std::int64_t> RoundHalfAway(double x)
{
    // Half away from zero before truncating: 2.5 gives 3.0 and then 3, -2.5 gives -3.0 and then
    // -3, and 2.49 gives 2.99 and then 2.
    const double y = x >= 0 ? x + 0.5 : x - 0.5;
    // The upper bound is exclusive because 2^63 does not fit in int64 while -2^63 does; a NaN
    // fails both tests.
    if (!(y < 0x1p63 && y >= -0x1p63))
        return std::nullopt;
    return static_cast<std::int64_t>(y);
}

int Evaluator::ParseFunctionCall(char16_t firstLetter)
{
    // ScanPos is 1-based and sits on the first letter, so ScanPos - 1 is its 0-based index. The
    // name runs up to the next "(" anywhere after it.
    const qsizetype open = FormulaText.indexOf(u'(', ScanPos - 1);
    if (open < 0) {
        setError(errSyntax);
        return 0;
    }
    const QStringView name = FormulaText.mid(ScanPos - 1, open - (ScanPos - 1));
    // Moves past "(" to the first character of the argument.
    ScanPos = int(open) + 2;
    const std::u16string_view key(reinterpret_cast<const char16_t*>(name.utf16()),
                                  std::size_t(name.size()));
    // The search matches any substring of the table, not only whole slots, so partial names are
    // found too.
    const std::size_t found = FunctionNames.find(key);
    if (found == std::u16string_view::npos) {
        setError(errSyntax);
        return 0;
    }
    // COUNTIF starts at index 56: (56 + 1) / 7 + 1 = 9; ROUND at 21 gives 22 / 7 + 1 = 4. The + 1
    // makes a match that starts at a slot's seventh character count toward the next slot.
    const int number = int(found + 1) / 7 + 1;
    // ABS, INT, MOD and ROUND: the argument is left to the main scan. The code is the letter's
    // 1-based position in OperatorTable, so 'A' at index 1 pushes 2.
    if (number <= 4) {
        // An abbreviation not starting with A, I, M or R pushes code 0: its ")" passes the
        // argument through unchanged.
        const std::size_t code = OperatorTable.substr(0, 5).find(firstLetter);
        pushOperator(code == 0 || code == std::u16string_view::npos ? 0 : int(code) + 1);
        return number;
    }
    Range range;
    if (!parseRange(range))
        return 0;
    // SUMIF and COUNTIF go on to a criterion after ","; the others close right after the range.
    if (!expect(number == 6 || number == 9 ? u',' : u')'))
        return 0;
    if (!checkRange(range))
        return 0;
    rangeFunction(number, range);
    // Returns 0 when the range function failed, even though its tokens were consumed.
    return FormulaError == errNone ? number : 0;
}

void Evaluator::rangeFunction(int number, Range range)
{
    // Whole columns or rows are filled in here except for SUMIF; prepareSumIf fills them itself
    // because its row span may come from the sum range.
    if (number != 6) {
        if (range.left == 0) {
            range.left = 1;
            range.right = core::MaxCols;
        }
        if (range.top == 0) {
            range.top = 1;
            range.bottom = m_sheet.SheetRows;
        }
    }
    // Extraction parses the rest of the call exactly as evaluation would, so ScanPos ends in the
    // same place. It reads no cells and pushes a fixed 0, so no value can fail.
    if (m_extract) {
        switch (number) {
        case 6: {
            Range sum;
            Criterion criterion;
            if (!prepareSumIf(range, sum, criterion))
                return;
            record(range, false);
            record(sum, false);
            break;
        }
        case 9: {
            Criterion criterion;
            if (!parseCriterion(criterion) || !expect(u')'))
                return;
            record(range, false);
            break;
        }
        // SUM reads values; COUNT (7) and COUNTA (8) only see texts.
        default: record(range, number != 5); break;
        }
        pushValue(0);
        return;
    }
    if (m_record) {
        if (number == 6)
            m_recordPartial = true; // its sum range may be taken from the cache unread
        else
            m_record->push_back(Dependency{range, number == 7 || number == 8});
    }
    double value = 0;
    // Cleared so that m_skipped and m_skippedCells describe only this call's scan.
    m_skipped.reset();
    m_skippedCells = 0;
    switch (number) {
    case 5: value = sumRange(range); break;
    case 6: value = sumIf(range); break;
    case 7: value = countRange(range, false); break;
    case 8: value = countRange(range, true); break;
    case 9: value = countIf(range); break;
    default: break;
    }
    if (m_skipped) {
        m_pendingAreas.push_back(*m_skipped);
        // Which rows a SUMIF adds, and so whether it waits or overflows, can change.
        if (number == 6)
            m_usesSkipped = true;
    }
    // On an error or a wait nothing is pushed; the scan is stopping anyway.
    if (FormulaError == errNone && ValueReady) {
        std::optional<Bounds> bounds;
        if (m_skipped) // a SUMIF's sum has no bounds; it counts as used already
            bounds = Bounds{value, number == 9 ? value + m_skippedCells : value};
        pushValue(value, bounds);
    }
}

void Evaluator::ApplyFunction(char16_t code)
{
    const std::optional<Bounds> provisional = provisionalAt(0);
    // MOD and ROUND can fail depending on the values, so any provisional operand makes the outcome
    // depend on the skipped cells.
    if ((code == u'M' || code == u'R') && (provisional || provisionalAt(1)))
        m_usesSkipped = true; // both can fail depending on the values
    switch (code) {
    case u'A': {
        std::optional<Bounds> bounds = provisional;
        if (bounds) {
            const double low = bounds->low;
            const double high = bounds->high;
            // |x| over [-2, 5] spans [0, 5]; over [-5, -2] it spans [2, 5].
            bounds = low >= 0 ? Bounds{low, high}
                : high <= 0   ? Bounds{-high, -low}
                              : Bounds{0, std::max(-low, high)};
        }
        pushValue(std::fabs(popValue()), bounds);
        break;
    }
    case u'I': {
        std::optional<Bounds> bounds = provisional;
        if (bounds)
            bounds = Bounds{std::trunc(bounds->low), std::trunc(bounds->high)};
        pushValue(std::trunc(popValue()), bounds);
        break;
    }
    case u'M': {
        const double b = popValue();
        const double a = popValue();
        if (b == 0) {
            setError(errDivision);
            pushValue(0);
            break;
        }
        // Both operands are rounded to integers first: MOD(7.6, 2.4) becomes 8 % 2 = 0. The C++
        // remainder takes the sign of the dividend, so MOD(-7, 2) gives -1.
        const auto divisor = RoundHalfAway(b);
        const auto dividend = RoundHalfAway(a);
        // An operand outside the int64 range sets errNumber without pushing anything.
        if (!divisor || !dividend) {
            setError(errNumber);
        } else if (*divisor == 0) {
            setError(errDivision);
            pushValue(0);
        } else {
            // % of the smallest 64-bit value by -1 overflows; the remainder is 0 anyway.
            pushValue(*divisor == -1 ? 0.0 : double(*dividend % *divisor));
        }
        break;
    }
    case u'R': {
        const double digits = std::trunc(popValue());
        if (ValueCount == 0) {
            popValue(); // the first argument is missing: error 4, nothing pushed
            break;
        }
        const double a = popValue();
        double scale = 1;
        // ROUND(1.25, 1): scale 10, 12.5 rounds to 13, giving 1.3. ROUND(1234, -2): scale 0.01,
        // 12.34 rounds to 12, giving 1200.
        if (digits != 0)
            scale = std::pow(10.0, digits);
        const auto rounded = RoundHalfAway(a * scale);
        // A power of ten that overflows or underflows to 0, or a scaled value outside int64, sets
        // errNumber and pushes nothing.
        if (!std::isfinite(scale) || scale == 0 || !rounded)
            setError(errNumber);
        else
            pushValue(double(*rounded) / scale);
        break;
    }
    default: break;
    }
}

bool Evaluator::expect(char16_t ch)
{
    // Consumes the character only when it matches; otherwise ScanPos stays put.
    if (current() != ch) {
        setError(errSyntax);
        return false;
    }
    ++ScanPos;
    return true;
}

bool Evaluator::parseEndpoint(int& col, int& row)
{
    // 0 marks a missing part: col 0 is a row-only endpoint, row 0 a column-only one.
    col = 0;
    row = 0;
    if (current() == u'$')
        ++ScanPos;
    if (core::IsAsciiUpper(current())) {
        col = core::ColumnOfLetter(current());
        ++ScanPos;
        // A bare column letter followed by "," ends a whole-column range, as in SUMIF(A:A,...);
        // the row stays 0.
        if (current() == u',')
            return true;
        if (current() == u'$')
            ++ScanPos;
    } else if (!core::IsAsciiDigit(current())) {
        setError(errSyntax);
        return false;
    }
    const double r = scanRow();
    // A row-only endpoint needs a row of at least 1; the negated test also catches NaN.
    if (col == 0 && !(r >= 1)) {
        setError(errSyntax);
        return false;
    }
    if (!(r >= 0 && r <= m_sheet.SheetRows)) {
        setError(errRange);
        return false;
    }
    row = int(r);
    return true;
}

bool Evaluator::parseRange(Range& range)
{
    if (!parseEndpoint(range.left, range.top))
        return false;
    if (!expect(u':'))
        return false;
    if (!parseEndpoint(range.right, range.bottom))
        return false;
    // An endpoint with no column at the start and no row at the end, as in 1:A, names no block.
    if (range.left == 0 && range.bottom == 0) {
        setError(errSyntax);
        return false;
    }
    return true;
}

bool Evaluator::checkRange(const Range& range)
{
    // A1:B gives left 1, right 2, top 1, bottom 0, which is half-open and a range error. So is a
    // reversed range such as B1:A1.
    if (range.left > range.right || range.top > range.bottom
        || (range.left == 0) != (range.right == 0) || (range.top == 0) != (range.bottom == 0)) {
        setError(errRange);
        return false;
    }
    return true;
}

bool Evaluator::parseCriterion(Criterion& criterion)
{
    if (!expect(u'"'))
        return false;
    const char16_t first = current();
    const char16_t second = charAt(ScanPos + 1);
    criterion.code = 1;
    // The two-character operators are tested first so that "<=" is not read as "<" followed by
    // text.
    if (first == u'<' && second == u'>')
        criterion.code = 4;
    else if (first == u'<' && second == u'=')
        criterion.code = 5;
    else if (first == u'>' && second == u'=')
        criterion.code = 6;
    else if (first == u'=')
        criterion.code = 1;
    else if (first == u'<')
        criterion.code = 2;
    else if (first == u'>')
        criterion.code = 3;
    if (criterion.code >= 4)
        ScanPos += 2;
    else if (first == u'=' || first == u'<' || first == u'>')
        ScanPos += 1;
    criterion.text.clear();
    // Reaching the end of the formula before a closing quote is a syntax error.
    for (;;) {
        if (ScanPos > FormulaText.size()) {
            setError(errSyntax);
            return false;
        }
        const char16_t ch = current();
        ++ScanPos;
        if (ch == u'"') {
            if (current() != u'"')
                break;
            ++ScanPos; // a doubled quote stands for one
        }
        criterion.text.append(QChar(ch));
    }
    criterion.folded = FoldText(criterion.text);
    criterion.emptyOrder = 2;
    // A criterion whose text is numeric compares numbers: ">=5" becomes code 16 with value 5.
    if (core::IsNumericText(criterion.text)) {
        criterion.code += 10;
        criterion.value = core::ParseNumber(criterion.text);
    }
    return true;
}

bool Evaluator::textMatches(int code, QStringView cellText, Criterion& criterion) const
{
    if (cellText.isEmpty()) {
        // Ranges are often mostly empty: compare the empty text once per criterion.
        if (criterion.emptyOrder == 2)
            criterion.emptyOrder = orderFolded(QStringView(), criterion.folded);
        return matches(code, criterion.emptyOrder);
    }
    QString folded;
    QStringView cell = cellText;
    // Folding is skipped when it cannot change the text.
    if (!foldsToItself(cellText)) {
        folded = FoldText(cellText);
        cell = folded;
    }
    // "=" and "<>" need no order, only equality.
    if (code == 1 || code == 4)
        return (cell == criterion.folded) == (code == 1);
    return matches(code, orderFolded(cell, criterion.folded));
}

/// A total order of folded texts, 0 only for equal ones: the collator's order, and where
/// it sees no difference (kana type, width) the order of the code units.
int Evaluator::orderFolded(QStringView a, QStringView b) const
{
    if (a == b)
        return 0;
    if (const int order = m_collator.compare(a, b); order != 0)
        return order < 0 ? -1 : 1;
    return a.compare(b) < 0 ? -1 : 1;
}

int Evaluator::MatchCount(int firstColumn, int lastColumn, int row, Criterion& criterion)
{
    // A local copy, so a switch to text comparison lasts for the rest of this row only.
    int code = criterion.code;
    int count = 0;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const QString& t = m_sheet.CellText[c][row];
        const char16_t m = t.isEmpty() ? u'\0' : t.front().unicode();
        const QStringView r = t.isEmpty() ? QStringView() : QStringView(t).mid(1);
        // Cells whose text starts with "'" or TextMark hold text; r is the text after that mark.
        const bool isText = m == u'\'' || m == core::TextMark;
        // A number typed as text ('5) turns an "equals number" criterion into a text one.
        if (m == u'\'' && code == 11 && core::IsNumericText(r))
            code = 1;
        // Text criteria match only empty or text cells; numbers and formulas never match and are
        // never waited on.
        if (code < 10) {
            if ((t.isEmpty() || isText) && textMatches(code, r, criterion))
                ++count;
            continue;
        }
        // Numeric criteria skip pending cells instead of waiting, and note them so the count gets
        // bounds.
        if (pendingAt(c, row)) {
            notePendingSkipped(c, row);
            continue;
        }
        // Empty and text cells never meet a numeric criterion; all others compare their computed
        // value.
        if (!t.isEmpty() && !isText
            && matches(code, numberOrder(m_sheet.CellValue[c][row], criterion.value)))
            ++count;
    }
    return count;
}

double Evaluator::sumRange(const Range& range)
{
    double total = 0;
    // Columns are read left to right and each one top to bottom; the first pending cell stops the
    // whole sum with 0 and records the wait.
    if (m_settle) {
        for (int c = range.left; c <= range.right; ++c)
            for (int r = range.top; r <= range.bottom; ++r) {
                if (pendingAt(c, r)) {
                    waitFor(c, r);
                    return 0;
                }
                total += m_sheet.CellValue[c][r];
            }
        return total;
    }
    for (int c = range.left; c <= range.right; ++c) {
        const auto& kinds = m_sheet.CellKind[c];
        const auto& values = m_sheet.CellValue[c];
        for (int r = range.top; r <= range.bottom; ++r) {
            if (kinds[r] == core::kindPending) {
                waitFor(c, r);
                return 0;
            }
            total += values[r];
        }
    }
    return total;
}

double Evaluator::countRange(const Range& range, bool all) const
{
    int count = 0;
    if (m_settle) {
        // The settle view holds each cell's class: a formula's pass (positive), or what
        // COUNT and COUNTA see of a constant's text.
        for (int c = range.left; c <= range.right; ++c) {
            const auto& settle = (*m_settle)[std::size_t(c)];
            for (int r = range.top; r <= range.bottom; ++r) {
                const std::int32_t s = settle[std::size_t(r)];
                // Every formula counts, whatever its state: any positive settle, including
                // Unsettled, counts for both COUNT and COUNTA.
                count += s > 0 || s == detail::ClassCounted || (all && s == detail::ClassText);
            }
        }
        return count;
    }
    for (int c = range.left; c <= range.right; ++c)
        for (int r = range.top; r <= range.bottom; ++r) {
            const QString& t = m_sheet.CellText[c][r];
            // Without a settle view, COUNT counts texts starting with "=" or NumberMark and COUNTA
            // any non-empty text; neither waits on pending formulas.
            if (!t.isEmpty() && (all || t.front() == u'=' || t.front() == core::NumberMark))
                ++count;
        }
    return count;
}

bool Evaluator::ComparesNumber(int firstColumn, int col, int row, const Criterion& criterion) const
{
    if (criterion.code < 10)
        return false;
    if (criterion.code != 11)
        return true;
    // Mirrors MatchCount's switch to text comparison: any "'" number before col in the row turns
    // code 11 into a text comparison.
    for (int c = firstColumn; c < col; ++c) {
        const QString& t = m_sheet.CellText[c][row];
        if (!t.isEmpty() && t.front() == u'\'' && core::IsNumericText(QStringView(t).mid(1)))
            return false;
    }
    return true;
}

int Evaluator::criterionEnd() const
{
    // ScanPos is at the opening quote; a doubled quote inside stands for one.
    int pos = ScanPos + 1;
    // Returns the 1-based position just after the closing quote, or 0 when the text ends first.
    for (;;) {
        if (pos > FormulaText.size())
            return 0;
        if (charAt(pos) == u'"') {
            if (charAt(pos + 1) != u'"')
                return pos + 1;
            ++pos;
        }
        ++pos;
    }
}

double Evaluator::countIf(const Range& range)
{
    // The criterion's text, quotes included, names the count with the range.
    const int start = ScanPos;
    // A key exists only with a cache and a quoted criterion, so m_cache is never null where the
    // key is used.
    const int end = m_cache && current() == u'"' ? criterionEnd() : 0;
    const QStringView key = end > 0 ? FormulaText.mid(start - 1, end - start) : QStringView();
    if (CriteriaCache::Entry* entry = key.isEmpty() ? nullptr : m_cache->find(range, key)) {
        // A cache hit skips parsing the criterion: the scan jumps past its closing quote.
        ScanPos = end;
        if (!expect(u')'))
            return 0;
        const int count = m_cache->count(*entry, *this);
        if (entry->skipped > 0) {
            // The skipped state comes from the cache, so bounds and pending areas match a real
            // scan.
            m_skipped = m_cache->pendingBlock(range);
            m_skippedCells = entry->skipped;
        }
        return count;
    }
    Criterion criterion;
    if (!parseCriterion(criterion) || !expect(u')'))
        return 0;
    int count = 0;
    for (int r = range.top; r <= range.bottom; ++r)
        count += MatchCount(range.left, range.right, r, criterion);
    // Records the result together with how many pending cells this scan skipped.
    if (!key.isEmpty())
        m_cache->add(range, key, std::move(criterion), count, m_skippedCells);
    return count;
}

double Evaluator::sumIf(Range criteria)
{
    // The call's text from the criterion through ")" names the sum, with the criteria range.
    const int start = ScanPos;
    QStringView key;
    int end = 0;
    if (int p = m_cache && current() == u'"' ? criterionEnd() : 0; p > 0) {
        // The key runs from the opening quote through the first ")" after the criterion, covering
        // the sum range.
        while (p <= FormulaText.size() && charAt(p) != u')')
            ++p;
        if (p <= FormulaText.size()) {
            key = FormulaText.mid(start - 1, p - start + 1);
            end = p + 1;
        }
    }
    if (const auto* entry = key.isEmpty() ? nullptr : m_cache->findSum(criteria, key)) {
        ScanPos = entry->end;
        m_skipped = entry->skipped;
        m_skippedCells = entry->skippedCells;
        if (entry->waitingOn) {
            waitFor(entry->waitingOn->col, entry->waitingOn->row);
            return 0;
        }
        return entry->total;
    }
    Range rows;
    Range sum;
    const double total = scanSumIf(criteria, rows, sum);
    // Stored only when the call really ended at that ")", so a cached ScanPos jump lands where a
    // scan would. A wait is stored as well, to be replayed on a hit.
    if (!key.isEmpty() && FormulaError == errNone && ScanPos == end) {
        CriteriaCache::SumEntry entry;
        entry.criteria = criteria;
        entry.rows = rows;
        entry.firstSumCol = sum.left;
        entry.lastSumCol = sum.right;
        entry.end = end;
        entry.total = total;
        if (!ValueReady)
            entry.waitingOn = m_waitingOn;
        entry.skipped = m_skipped;
        entry.skippedCells = m_skippedCells;
        m_cache->storeSum(key, std::move(entry));
    }
    return total;
}

double Evaluator::scanSumIf(Range criteria, Range& rows, Range& sum)
{
    Criterion criterion;
    if (!prepareSumIf(criteria, sum, criterion))
        return 0;
    // rows takes the criteria range as prepareSumIf completed it.
    rows = criteria;
    double total = 0;
    for (int r = sum.top; r <= sum.bottom; ++r) {
        // A row adds its sum cells once if any criteria cell in it matches, however many do.
        if (MatchCount(criteria.left, criteria.right, r, criterion) == 0)
            continue;
        for (int c = sum.left; c <= sum.right; ++c) {
            // Pending sum cells make the formula wait; pending criteria cells were only skipped.
            if (pendingAt(c, r)) {
                waitFor(c, r);
                return 0;
            }
            total += m_sheet.CellValue[c][r];
        }
    }
    return total;
}

bool Evaluator::prepareSumIf(Range& criteria, Range& sum, Criterion& criterion)
{
    if (!parseCriterion(criterion) || !expect(u',') || !parseRange(sum) || !expect(u')'))
        return false;
    // A half-open sum range is refused like a half-open criteria range.
    if (!checkRange(sum))
        return false;
    // A range without rows takes its row span from the other one; if neither has rows, both span
    // the whole sheet.
    const bool criteriaRows = criteria.top != 0;
    const bool sumRows = sum.top != 0;
    if (!criteriaRows && !sumRows) {
        criteria.top = sum.top = 1;
        criteria.bottom = sum.bottom = m_sheet.SheetRows;
    }
    if (criteria.left == 0) {
        criteria.left = 1;
        criteria.right = core::MaxCols;
    }
    if (sum.left == 0) {
        sum.left = 1;
        sum.right = core::MaxCols;
    }
    if (criteriaRows && !sumRows) {
        sum.top = criteria.top;
        sum.bottom = criteria.bottom;
    } else if (sumRows && !criteriaRows) {
        criteria.top = sum.top;
        criteria.bottom = sum.bottom;
    }
    // SUMIF(A1:A3,"x",B2:B4) differs in rows and is a range error; SUMIF(A:A,"x",B2:B5) compares
    // rows 2..5.
    if (criteria.top != sum.top || criteria.bottom != sum.bottom) {
        setError(errRange);
        return false;
    }
    return true;
}

} // namespace calc
