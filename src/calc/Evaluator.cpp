/*
 * Evaluates a formula text left to right with a value stack and an operator stack. scanToken reads
 * one token, binary operators reduce the stacks by precedence, and parentheses and function calls
 * close through markers left on the operator stack. A reference to a pending cell stops the run.
 * Provisional values carry low and high bounds through arithmetic, and m_usesSkipped is set where
 * bounds are lost. ExtractDependencies reruns the same scan, recording references instead of
 * reading them.
 */
#include "calc/Evaluator.h"

#include "core/AsciiChars.h"
#include "core/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace calc {

namespace {

// The tens digit is the precedence that pushBinary compares: 1 for + and -, 2 for * and /, 3 for
// ^.
int operatorCode(char16_t ch)
{
    switch (ch) {
    case u'+': return 11;
    case u'-': return 12;
    case u'*': return 21;
    case u'/': return 22;
    case u'^': return 31;
    default: return 0;
    }
}

/// left ^ right: integral exponents by repeated squaring, the rest through exp and ln.
double power(double left, double right)
{
    // Example 2^5: e is 5 (binary 101), so result takes base 2 and then base 16, giving 32. A
    // negative exponent returns the reciprocal. The magnitude test keeps the cast within 32 bits.
    if (right == std::trunc(right) && std::fabs(right) <= 2147483647.0) {
        auto e = static_cast<std::uint32_t>(std::fabs(right));
        double result = 1;
        double base = left;
        while (e != 0) {
            if (e & 1u)
                result *= base;
            e >>= 1;
            if (e != 0)
                base *= base;
        }
        return right < 0 ? 1 / result : result;
    }
    if (left == 0)
        return 0;
    return std::exp(right * std::log(left));
}

/// Row numbers round to the nearest integer, halves to even.
double roundHalfEven(double x)
{
    // nearbyint follows the current rounding mode. Under the default mode, 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyint(x);
}

} // namespace

bool IsErrorMark(QStringView shown)
{
    return std::any_of(ErrorMarks.begin() + 1, ErrorMarks.end(), [shown](std::u16string_view mark) {
        return shown == QStringView(mark.data(), qsizetype(mark.size()));
    });
}

Evaluator::Evaluator(const core::Sheet& sheet, const QCollator& collator)
    : m_sheet(sheet)
    , m_collator(collator)
{
}

void Evaluator::setError(int code)
{
    // Only the failures that every evaluation meets at the same place stop an extraction.
    if (m_extract && (code == errDivision || code == errNumber))
        return;
    // The first error of an evaluation is kept; later ones do not replace it.
    if (FormulaError == errNone)
        FormulaError = code;
}

void Evaluator::pushValue(double v, std::optional<Bounds> provisional)
{
    if (!std::isfinite(v)) {
        setError(errNumber);
        v = 0;
    }
    if (ValueCount >= StackLimit) {
        setError(errComplex);
        return;
    }
    // Bit n of ProvisionalSlots says whether slot n has bounds. Clearing it on a plain push stops
    // a flag left by an earlier value in that slot from applying.
    if (provisional) {
        ProvisionalSlots |= 1u << ValueCount;
        ValueBounds[std::size_t(ValueCount)] = *provisional;
    } else {
        ProvisionalSlots &= ~(1u << ValueCount);
    }
    ValueStack[ValueCount++] = v;
}

double Evaluator::popValue()
{
    if (ValueCount == 0) {
        setError(errComplex);
        return 0;
    }
    return ValueStack[--ValueCount];
}

void Evaluator::pushOperator(int code)
{
    if (OperatorCount >= StackLimit) {
        setError(errComplex);
        return;
    }
    OperatorStack[OperatorCount++] = code;
}

char16_t Evaluator::popOperator()
{
    if (OperatorCount == 0) {
        setError(errComplex);
        return u' ';
    }
    const int code = OperatorStack[--OperatorCount];
    // Operator codes index OperatorTable from 1. A code outside it gives a space, which applyTop
    // treats as nothing to apply.
    return code >= 1 && code <= int(OperatorTable.size()) ? OperatorTable[code - 1] : u' ';
}

int Evaluator::topOperator() const
{
    return OperatorCount > 0 ? OperatorStack[OperatorCount - 1] : 0;
}

void Evaluator::applyTop()
{
    const char16_t op = popOperator();
    const bool negation = op == u'=';
    // The bounds are read while both operands are still on the stack, before they are popped.
    const std::optional<Bounds> rightBounds = provisionalAt(0);
    const std::optional<Bounds> leftBounds = negation ? std::nullopt : provisionalAt(1);
    const double right = popValue();
    const double left = op == u'=' ? 0 : popValue();
    double result = 0;
    switch (op) {
    case u'+': result = left + right; break;
    case u'-': result = left - right; break;
    case u'*': result = left * right; break;
    case u'/':
        if (right == 0)
            setError(errDivision);
        else
            result = left / right;
        break;
    case u'^': result = power(left, right); break;
    case u'=': result = -right; break;
    default:
        pushValue(0); // "(", a pending function or nothing: the operands are dropped
        return;
    }
    std::optional<Bounds> bounds;
    // An operand without bounds counts as exact, [v, v]. When bounds cannot be carried through, as
    // for / across 0, the result is flagged as using skipped cells instead.
    if (rightBounds || leftBounds) {
        bounds = applyBounds(op, leftBounds.value_or(Bounds{left, left}),
                             rightBounds.value_or(Bounds{right, right}));
        if (!bounds)
            m_usesSkipped = true;
    }
    pushValue(result, bounds);
}

std::optional<Evaluator::Bounds> Evaluator::applyBounds(char16_t op, Bounds left, Bounds right)
{
    // +, - and * are monotone in each operand, and so is / away from 0: the extremes lie at
    // the corners, and when those are finite so is everything between them.
    double corners[4];
    switch (op) {
    case u'=': return Bounds{-right.high, -right.low};
    case u'+':
        corners[0] = corners[1] = left.low + right.low;
        corners[2] = corners[3] = left.high + right.high;
        break;
    case u'-':
        corners[0] = corners[1] = left.low - right.high;
        corners[2] = corners[3] = left.high - right.low;
        break;
    case u'*':
        // Example: [1, 2] * [-3, 4] has corners -3, 4, -6 and 8, giving [-6, 8].
        corners[0] = left.low * right.low;
        corners[1] = left.low * right.high;
        corners[2] = left.high * right.low;
        corners[3] = left.high * right.high;
        break;
    case u'/':
        if (right.low <= 0 && right.high >= 0)
            return std::nullopt;
        corners[0] = left.low / right.low;
        corners[1] = left.low / right.high;
        corners[2] = left.high / right.low;
        corners[3] = left.high / right.high;
        break;
    default: return std::nullopt;
    }
    if (!std::all_of(std::begin(corners), std::end(corners),
                     [](double x) { return std::isfinite(x); }))
        return std::nullopt;
    return Bounds{*std::min_element(std::begin(corners), std::end(corners)),
                  *std::max_element(std::begin(corners), std::end(corners))};
}

void Evaluator::pushBinary(int code)
{
    // "^" reduces nothing before it: it binds to the right, and above a pending unary minus.
    if (code <= 30) {
        // Reduces while the top binds at least as tightly, which makes + - * / left-associative.
        // At + in 2*3+1, the * is applied first; in 1+2*3, the * goes above the +. Markers such as
        // "(" (code 1) have tens digit 0 and stop the loop.
        while (OperatorCount > 0 && topOperator() / 10 >= code / 10)
            applyTop();
    }
    pushOperator(code);
}

void Evaluator::closeParenthesis()
{
    // Applies the operators down to the nearest "(" or function marker, both coded 10 or below.
    while (OperatorCount > 0 && topOperator() > 10)
        applyTop();
    const bool empty = OperatorCount == 0;
    const char16_t op = popOperator();
    // An unbalanced ")" finds no marker: popOperator records errComplex, and the top value is put
    // back with its bounds.
    if (empty) {
        const std::optional<Bounds> provisional = provisionalAt(0);
        pushValue(popValue(), provisional);
        return;
    }
    // A function marker is handed to ApplyFunction; a plain "(" is just dropped.
    if (op == u'A' || op == u'I' || op == u'M' || op == u'R')
        ApplyFunction(op);
}

double Evaluator::scanLiteral()
{
    const QStringView rest = FormulaText.mid(ScanPos - 1);
    double value = 0;
    if (const qsizetype n = core::ScanShortDecimal(rest, value); n > 0) {
        ScanPos += int(n);
        return value;
    }
    // The longest prefix of the rest that ScanDecimal stops at; an incomplete prefix
    // (=2.5E*3) reads as 0.
    const core::DecimalScan whole = core::ScanDecimal(rest);
    // errorPos counts from 1: a parse that fails at character k keeps the k - 1 characters before
    // it and reads them again.
    if (whole.errorPos == 0) {
        ScanPos += int(rest.size());
        return whole.value;
    }
    const int keep = whole.errorPos - 1;
    ScanPos += keep;
    const core::DecimalScan prefix = core::ScanDecimal(rest.left(keep));
    return prefix.errorPos == 0 ? prefix.value : 0.0;
}

double Evaluator::scanRow()
{
    return roundHalfEven(scanLiteral());
}

void Evaluator::waitFor(int c, int r)
{
    ValueReady = false;
    m_waitingOn = core::CellPos{c, r};
    if (m_settle)
        m_waitChange = visiblePass(c, r);
}

void Evaluator::record(const Range& block, bool textOnly)
{
    m_extract->push_back(Dependency{block, textOnly});
}

void Evaluator::notePendingSkipped(int c, int r)
{
    if (m_settle)
        m_skipChange = std::min(m_skipChange, visiblePass(c, r));
    ++m_skippedCells;
    if (!m_skipped) {
        m_skipped = core::CellBlock{c, c, r, r};
        return;
    }
    m_skipped->left = std::min(m_skipped->left, c);
    m_skipped->right = std::max(m_skipped->right, c);
    m_skipped->top = std::min(m_skipped->top, r);
    m_skipped->bottom = std::max(m_skipped->bottom, r);
}

void Evaluator::pushReference()
{
    if (current() == u'$')
        ++ScanPos;
    // A reference is an optional $, one uppercase column letter, another optional $ and a row
    // number, which may be fractional and is rounded.
    if (!core::IsAsciiUpper(current())) {
        setError(errSyntax);
        return;
    }
    const int col = core::ColumnOfLetter(current());
    ++ScanPos;
    if (current() == u'$')
        ++ScanPos;
    const double row = scanRow();
    if (!(row >= 1 && row <= m_sheet.SheetRows)) {
        setError(errRange);
        return;
    }
    const int r = int(row);
    // Extraction records the cell and pushes 0, never reading the sheet or waiting on pending
    // cells.
    if (m_extract) {
        record(Range{col, col, r, r}, false);
        pushValue(0);
        return;
    }
    if (m_recordCells)
        m_recordCells->emplace_back(std::uint32_t(col * m_recordStride + r), m_recordEntry);
    if (pendingAt(col, r)) {
        waitFor(col, r);
        return;
    }
    pushValue(m_sheet.CellValue[col][r]);
}

double Evaluator::finalReductions()
{
    while (OperatorCount > 0)
        applyTop();
    const bool provisional = provisionalAt(0).has_value();
    const double result = popValue();
    if (ValueCount > 0)
        setError(errSyntax);
    // A formula failing here keeps the value it popped, which a count can still change.
    if (FormulaError != errNone && provisional)
        m_usesSkipped = true;
    return result;
}

void Evaluator::scanToken(bool& expectOperand)
{
    const char16_t c = current();
    // An uppercase letter followed by another starts a function name; one followed by anything
    // else, or a $, starts a reference. Neither can end the text.
    if (c == u'$' || core::IsAsciiUpper(c)) {
        if (ScanPos == FormulaText.size()) {
            setError(errSyntax);
        } else if (c == u'$' || !core::IsAsciiUpper(charAt(ScanPos + 1))) {
            pushReference();
            expectOperand = false;
        } else {
            const int number = ParseFunctionCall(c);
            expectOperand = number >= 1 && number <= 4;
        }
    } else if (core::IsAsciiDigit(c)) {
        pushValue(scanLiteral());
        expectOperand = false;
    } else if (c == u'(') {
        ++ScanPos;
        pushOperator(1);
        expectOperand = true;
    } else if (c == u')') {
        closeParenthesis();
        ++ScanPos;
        expectOperand = false;
    } else if (c == u',') {
        while (OperatorCount > 0 && topOperator() > 10)
            applyTop();
        ++ScanPos;
        // A comma is accepted only directly above a marker coded 4 or 5.
        if (topOperator() != 4 && topOperator() != 5)
            setError(errSyntax);
        expectOperand = true;
    } else if (c == u'-' && expectOperand) {
        // A minus where an operand is expected is negation, code 41. Its tens digit 4 makes + - *
        // / apply it first, but ^ is pushed above it, so -2^2 gives -4.
        pushOperator(41);
        ++ScanPos;
    } else if (const int code = operatorCode(c); code != 0) {
        pushBinary(code);
        ++ScanPos;
        expectOperand = true;
    } else {
        setError(errSyntax);
    }
}

FormulaResult Evaluator::EvaluateFormula(QStringView formulaText)
{
    FormulaText = formulaText;
    FormulaError = errNone;
    ValueReady = true;
    ValueCount = 0;
    OperatorCount = 0;
    m_waitingOn.reset();
    m_pendingAreas.clear();
    m_usesSkipped = false;
    m_waitChange = INT_MAX;
    m_skipChange = INT_MAX;
    if (m_record) {
        m_record->clear();
        m_recordPartial = false;
    }
    // ScanPos 2 skips the formula's first character. The loop returns the final value once ScanPos
    // passes the last character.
    ScanPos = 2;
    if (FormulaText.size() < 2)
        setError(errSyntax);
    bool expectOperand = true;
    while (FormulaError == errNone && ValueReady) {
        if (ScanPos > FormulaText.size())
            return {finalReductions(), FormulaError, ValueReady};
        scanToken(expectOperand);
    }
    // Stopped early by an error or by a pending cell.
    return {0, FormulaError, ValueReady};
}

void Evaluator::ExtractDependencies(QStringView formulaText, std::vector<Dependency>& out)
{
    // The cache and recording pointers are cleared for the extraction run and restored afterwards,
    // so it neither reuses cached counts nor logs cells.
    CriteriaCache* const cache = m_cache;
    std::vector<Dependency>* const record = m_record;
    auto* const recordCells = m_recordCells;
    m_cache = nullptr;
    m_record = nullptr;
    m_recordCells = nullptr;
    m_extract = &out;
    EvaluateFormula(formulaText);
    m_extract = nullptr;
    m_recordCells = recordCells;
    m_record = record;
    m_cache = cache;
}

} // namespace calc
