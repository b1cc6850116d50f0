/*
 * Translates formulas between the workbook's syntax and the program's own formula language through
 * one shared tree of Node values. FormulaFromExcel parses workbook text with ExcelParser, which
 * shifts relative references while reading. FromExcel then maps the tree onto the functions and
 * forms the program has, and the tree is written in the program's dialect behind a "=".
 * FormulaToExcel runs MavixParser, ToExcel and the workbook dialect in the same way, then
 * re-parses its own output to make sure it reads back. Any construct that the other side cannot
 * express with the same meaning makes the whole translation return nullopt instead of an
 * approximation.
 */
#include "files/xlsx/XlsxFormulas.h"

#include "core/Cells.h"
#include "core/Sheet.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace files::xlsx {

namespace {

// The last workbook column, three letters long (XFD).
constexpr int ExcelMaxCols = 16384;
/// The longest formula the workbook takes, in characters, and a bound on the trees written.
constexpr qsizetype MaxExcelLength = 8192;
// Limits the tree that the MOD expansion may produce.
constexpr std::size_t MaxExcelNodes = 4096;
constexpr int ExcelMaxRows = 1048576;
/// Deeper nesting is refused, so that hostile formulas cannot exhaust the stack.
constexpr int MaxDepth = 100;

struct Ref {
    // A reference with a column and a row is a single cell. The $ flags exempt a part from
    // shifting.
    int col = 0; // 0: a whole row
    int row = 0; // 0: a whole column
    bool absCol = false;
    bool absRow = false;
    bool operator==(const Ref&) const = default;
};

/// A formula as a tree; the same shape serves both languages.
struct Node {
    enum Kind { Number, Text, CellRef, Range, Func, Neg, Add, Sub, Mul, Div, Pow };
    Kind kind = Number;
    double number = 0;
    QString text; // Text: the string; Func: the upper-case name
    // CellRef uses only a; Range spans a to b. kids holds one operand for Neg, two for the binary
    // operators, and the arguments of a Func.
    Ref a;
    Ref b;
    std::vector<Node> kids;
    // The defaulted equality compares whole subtrees. modulo relies on it to check that the
    // repeated operands of the MOD expansion are identical.
    bool operator==(const Node&) const = default;
};

Node binary(Node::Kind kind, Node left, Node right)
{
    Node n;
    n.kind = kind;
    n.kids.push_back(std::move(left));
    n.kids.push_back(std::move(right));
    return n;
}

Node call(const char16_t* name, std::vector<Node> args)
{
    Node n;
    n.kind = Node::Func;
    n.text = QString::fromUtf16(name);
    n.kids = std::move(args);
    return n;
}

// The default kind of a Node is Number, so only the value is set.
Node number(double value)
{
    Node n;
    n.number = value;
    return n;
}

// Only ASCII letters count, so names with other letters are refused.
bool isLetter(QChar ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

/// Shortest text that reads back as the same double, exponent in upper case.
QString numberText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    return text.toUpper();
}

QString refText(const Ref& ref)
{
    QString text;
    if (ref.col > 0)
        text += (ref.absCol ? QStringLiteral("$") : QString()) + ColumnLetters(ref.col);
    if (ref.row > 0)
        text += (ref.absRow ? QStringLiteral("$") : QString()) + QString::number(ref.row);
    return text;
}

// ---------------------------------------------------------------------------------------
// The workbook's syntax

class ExcelParser {
public:
    // The shifts are added to the relative parts of each reference while it is read, not
    // afterwards.
    ExcelParser(QStringView text, int colShift, int rowShift)
        : m_s(text)
        , m_colShift(colShift)
        , m_rowShift(rowShift)
    {
    }

    // Expects text without a leading "=". The whole input must be consumed, and trailing blanks
    // are allowed.
    std::optional<Node> parse()
    {
        std::optional<Node> n = additive(0);
        blanks();
        if (!n || m_pos != m_s.size())
            return std::nullopt;
        return n;
    }

private:
    QChar cur() const { return m_pos < m_s.size() ? m_s[m_pos] : QChar(); }
    QChar at(qsizetype i) const { return i < m_s.size() ? m_s[i] : QChar(); }
    void blanks()
    {
        while (m_pos < m_s.size()
               && (m_s[m_pos] == u' ' || m_s[m_pos] == u'\n' || m_s[m_pos] == u'\r'
                   || m_s[m_pos] == u'\t'))
            ++m_pos;
    }
    bool take(char16_t ch)
    {
        blanks();
        if (cur() != ch)
            return false;
        ++m_pos;
        return true;
    }

    std::optional<Node> additive(int depth)
    {
        // Depth grows by one per grammar level. Each pair of parentheses costs 5 (additive,
        // multiplicative, power, unary, primary), so nesting of 20 levels passes and 21 levels
        // fails.
        if (depth > MaxDepth)
            return std::nullopt;
        std::optional<Node> left = multiplicative(depth + 1);
        while (left) {
            blanks();
            const QChar op = cur();
            // The loop makes the operators left-associative: "1-2-3" becomes Sub(Sub(1,2),3).
            if (op != u'+' && op != u'-')
                break;
            ++m_pos;
            std::optional<Node> right = multiplicative(depth + 1);
            if (!right)
                return std::nullopt;
            left = binary(op == u'+' ? Node::Add : Node::Sub, std::move(*left), std::move(*right));
        }
        return left;
    }
    std::optional<Node> multiplicative(int depth)
    {
        std::optional<Node> left = power(depth + 1);
        while (left) {
            blanks();
            const QChar op = cur();
            if (op != u'*' && op != u'/')
                break;
            ++m_pos;
            std::optional<Node> right = power(depth + 1);
            if (!right)
                return std::nullopt;
            left = binary(op == u'*' ? Node::Mul : Node::Div, std::move(*left), std::move(*right));
        }
        return left;
    }
    // Left-associative, and below the sign: -2^2 is 4 here.
    std::optional<Node> power(int depth)
    {
        std::optional<Node> left = unary(depth + 1);
        // 2^3^2 reads as (2^3)^2, which is 64.
        while (left && take(u'^')) {
            std::optional<Node> right = unary(depth + 1);
            if (!right)
                return std::nullopt;
            left = binary(Node::Pow, std::move(*left), std::move(*right));
        }
        return left;
    }
    std::optional<Node> unary(int depth)
    {
        if (depth > MaxDepth)
            return std::nullopt;
        blanks();
        // A unary plus is dropped: "+A1" yields the A1 node itself. Stacked signs recurse, so
        // "--1" becomes Neg(Neg(1)).
        if (cur() == u'-' || cur() == u'+') {
            const bool minus = cur() == u'-';
            ++m_pos;
            std::optional<Node> operand = unary(depth + 1);
            if (!operand || !minus)
                return operand;
            Node n;
            n.kind = Node::Neg;
            n.kids.push_back(std::move(*operand));
            return n;
        }
        std::optional<Node> n = primary(depth + 1);
        blanks();
        // A percent sign after an operand is refused.
        if (cur() == u'%')
            return std::nullopt;
        return n;
    }

    std::optional<Node> primary(int depth)
    {
        blanks();
        const QChar ch = cur();
        if (ch == u'(') {
            ++m_pos;
            std::optional<Node> inner = additive(depth + 1);
            if (!inner || !take(u')'))
                return std::nullopt;
            return inner;
        }
        if (ch == u'"')
            return string();
        // Tried before numbers, so "1:3" is read as a range of rows rather than the number 1.
        if (std::optional<Node> range = rowRange())
            return range;
        if (isDigit(ch) || ch == u'.')
            return numberLiteral();
        if (ch == u'$' || isLetter(ch))
            return referenceOrCall(depth);
        return std::nullopt; // errors, arrays, names of other sheets, ...
    }

    // Inside the string a doubled quote stands for one quote: "a""b" gives a"b. A string without a
    // closing quote is refused.
    std::optional<Node> string()
    {
        ++m_pos;
        Node n;
        n.kind = Node::Text;
        while (m_pos < m_s.size()) {
            if (m_s[m_pos] == u'"') {
                if (at(m_pos + 1) != u'"') {
                    ++m_pos;
                    return n;
                }
                ++m_pos;
            }
            n.text += m_s[m_pos++];
        }
        return std::nullopt;
    }

    std::optional<Node> numberLiteral()
    {
        std::string ascii;
        while (isDigit(cur()))
            ascii += char(m_s[m_pos++].unicode());
        if (cur() == u'.') {
            ascii += char(m_s[m_pos++].unicode());
            while (isDigit(cur()))
                ascii += char(m_s[m_pos++].unicode());
        }
        // An exponent is taken only when digits follow, optionally after a sign. "1E" therefore
        // leaves the E unread, and the letter check below refuses the literal.
        if ((cur() == u'E' || cur() == u'e')
            && (isDigit(at(m_pos + 1))
                || ((at(m_pos + 1) == u'+' || at(m_pos + 1) == u'-') && isDigit(at(m_pos + 2))))) {
            ascii += 'e';
            ++m_pos;
            if (cur() == u'+' || cur() == u'-')
                ascii += char(m_s[m_pos++].unicode());
            while (isDigit(cur()))
                ascii += char(m_s[m_pos++].unicode());
        }
        // A bare "." is refused, and so is a number running into a letter, as in "2A".
        if (ascii == "." || isLetter(cur()))
            return std::nullopt;
        // A leading point gets a 0 in front: ".5" becomes "0.5".
        if (ascii.front() == '.')
            ascii.insert(ascii.begin(), '0');
        double value = 0;
        const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        // Values out of range, such as 1E400, make from_chars report an error and are refused.
        if (result.ec != std::errc() || !std::isfinite(value))
            return std::nullopt;
        return number(value);
    }

    /// "$"? letters: a column number 1..16384, or 0.
    int columnAt(qsizetype& i, bool& abs) const
    {
        abs = at(i) == u'$';
        if (abs)
            ++i;
        int col = 0;
        int letters = 0;
        while (isLetter(at(i)) && letters < 4) {
            col = col * 26 + (at(i).toUpper().unicode() - u'A' + 1);
            ++i;
            ++letters;
        }
        return letters >= 1 && letters <= 3 && col <= ExcelMaxCols ? col : 0;
    }
    /// "$"? digits: a row number 1..1048576, or 0.
    int rowAt(qsizetype& i, bool& abs) const
    {
        abs = at(i) == u'$';
        if (abs)
            ++i;
        qint64 row = 0;
        int digits = 0;
        while (isDigit(at(i)) && digits < 8) {
            row = row * 10 + (at(i).unicode() - u'0');
            ++i;
            ++digits;
        }
        return digits > 0 && row >= 1 && row <= ExcelMaxRows ? int(row) : 0;
    }
    bool endsName(qsizetype i) const
    {
        // The end of a reference must not be followed by anything that would continue a name, open
        // a call, prefix a sheet or add a $ part. This makes "A1B", "A1(" and "A1!"
        // non-references.
        const QChar ch = at(i);
        return !(isLetter(ch) || isDigit(ch) || ch == u'_' || ch == u'.' || ch == u'(' || ch == u'!'
                 || ch == u'$');
    }

    // With colShift -2, the relative C (3) becomes A (1), while B would become 0 and is refused.
    // Absolute parts do not move, but every part must still be within the workbook's bounds.
    bool shift(Ref& ref) const
    {
        // A part that is given stays given: moved off the sheet it is an error there.
        if (ref.col > 0 && !ref.absCol && (ref.col += m_colShift) < 1)
            return false;
        if (ref.row > 0 && !ref.absRow && (ref.row += m_rowShift) < 1)
            return false;
        return ref.col <= ExcelMaxCols && ref.row <= ExcelMaxRows;
    }

    /// A cell "$A$1" at i; its end in i.
    std::optional<Ref> cellAt(qsizetype& i) const
    {
        Ref ref;
        ref.col = columnAt(i, ref.absCol);
        if (ref.col == 0)
            return std::nullopt;
        ref.row = rowAt(i, ref.absRow);
        if (ref.row == 0 || !endsName(i))
            return std::nullopt;
        return ref;
    }

    // Matches two row parts such as "3:$5". m_pos moves only when the whole range matched.
    std::optional<Node> rowRange()
    {
        qsizetype i = m_pos;
        Ref a;
        Ref b;
        a.row = rowAt(i, a.absRow);
        if (a.row == 0 || at(i) != u':')
            return std::nullopt;
        ++i;
        b.row = rowAt(i, b.absRow);
        if (b.row == 0 || !endsName(i))
            return std::nullopt;
        m_pos = i;
        return rangeNode(a, b);
    }

    std::optional<Node> rangeNode(Ref a, Ref b)
    {
        if (!shift(a) || !shift(b))
            return std::nullopt;
        Node n;
        n.kind = Node::Range;
        n.a = a;
        n.b = b;
        return n;
    }

    std::optional<Node> referenceOrCall(int depth)
    {
        qsizetype i = m_pos;
        // A cell followed by ":" must be followed by a second cell, so a mixed form such as "A1:B"
        // is refused instead of being read as a column range.
        if (std::optional<Ref> cell = cellAt(i)) {
            if (at(i) == u':') {
                ++i;
                std::optional<Ref> second = cellAt(i);
                if (!second)
                    return std::nullopt;
                m_pos = i;
                return rangeNode(*cell, *second);
            }
            m_pos = i;
            if (!shift(*cell))
                return std::nullopt;
            Node n;
            n.kind = Node::CellRef;
            n.a = *cell;
            return n;
        }
        i = m_pos;
        Ref a;
        a.col = columnAt(i, a.absCol);
        // A column range "A:C" has rows 0, so it spans whole columns.
        if (a.col > 0 && at(i) == u':') {
            ++i;
            Ref b;
            b.col = columnAt(i, b.absCol);
            if (b.col > 0 && endsName(i)) {
                m_pos = i;
                return rangeNode(a, b);
            }
        }
        // A function: name and "(" (names of cells, sheets and workbooks are refused).
        i = m_pos;
        if (!isLetter(at(i)) && at(i) != u'_')
            return std::nullopt;
        // After the first character a name may contain letters, digits, underscores and points (as
        // in LOG10). It is stored in upper case.
        while (isLetter(at(i)) || isDigit(at(i)) || at(i) == u'_' || at(i) == u'.')
            ++i;
        if (at(i) != u'(')
            return std::nullopt;
        Node n;
        n.kind = Node::Func;
        n.text = m_s.mid(m_pos, i - m_pos).toString().toUpper();
        m_pos = i + 1;
        // A call with no arguments, such as "NOW()", gives a Func without kids; FromExcel refuses
        // names it does not know.
        if (take(u')'))
            return n;
        for (;;) {
            std::optional<Node> arg = additive(depth + 1);
            if (!arg)
                return std::nullopt;
            n.kids.push_back(std::move(*arg));
            if (take(u')'))
                return n;
            if (!take(u','))
                return std::nullopt;
        }
    }

    QStringView m_s;
    qsizetype m_pos = 0;
    int m_colShift;
    int m_rowShift;
};

// ---------------------------------------------------------------------------------------
// The program's language

class MavixParser {
public:
    // sheetRows is the upper bound for row numbers in references.
    MavixParser(QStringView text, int sheetRows)
        : m_s(text)
        , m_sheetRows(sheetRows)
    {
    }

    std::optional<Node> parse()
    {
        // The formula must start with "=" and have something after it. This language skips no
        // blanks, so "= 1" is refused.
        if (m_s.size() < 2 || m_s[0] != u'=')
            return std::nullopt;
        m_pos = 1;
        std::optional<Node> n = expr(0);
        if (!n || m_pos != m_s.size())
            return std::nullopt;
        return n;
    }

private:
    QChar cur() const { return m_pos < m_s.size() ? m_s[m_pos] : QChar(); }
    bool isUpper(QChar ch) const { return ch >= u'A' && ch <= u'Z'; }
    bool take(char16_t ch)
    {
        if (cur() != ch)
            return false;
        ++m_pos;
        return true;
    }

    std::optional<Node> expr(int depth)
    {
        // Each pair of parentheses costs 4 here (expr, term, unary, primary), so nesting of 25
        // levels passes and 26 levels fails.
        if (depth > MaxDepth)
            return std::nullopt;
        std::optional<Node> left = term(depth + 1);
        while (left && (cur() == u'+' || cur() == u'-')) {
            const bool plus = m_s[m_pos++] == u'+';
            std::optional<Node> right = term(depth + 1);
            if (!right)
                return std::nullopt;
            left = binary(plus ? Node::Add : Node::Sub, std::move(*left), std::move(*right));
        }
        return left;
    }
    std::optional<Node> term(int depth)
    {
        std::optional<Node> left = unary(depth + 1);
        while (left && (cur() == u'*' || cur() == u'/')) {
            const bool times = m_s[m_pos++] == u'*';
            std::optional<Node> right = unary(depth + 1);
            if (!right)
                return std::nullopt;
            left = binary(times ? Node::Mul : Node::Div, std::move(*left), std::move(*right));
        }
        return left;
    }
    // The sign is below the power here (-2^2 is -4) and the power is right-associative.
    std::optional<Node> unary(int depth)
    {
        if (depth > MaxDepth)
            return std::nullopt;
        // Only "-" is a sign here. "-2^2" becomes Neg(Pow(2,2)). Because the exponent is again
        // unary, 2^3^2 is 2^(3^2), and "2^-1" is allowed.
        if (take(u'-')) {
            std::optional<Node> operand = unary(depth + 1);
            if (!operand)
                return std::nullopt;
            Node n;
            n.kind = Node::Neg;
            n.kids.push_back(std::move(*operand));
            return n;
        }
        std::optional<Node> base = primary(depth + 1);
        if (base && take(u'^')) {
            std::optional<Node> exponent = unary(depth + 1);
            if (!exponent)
                return std::nullopt;
            return binary(Node::Pow, std::move(*base), std::move(*exponent));
        }
        return base;
    }

    std::optional<Node> primary(int depth)
    {
        const QChar ch = cur();
        if (ch == u'(') {
            ++m_pos;
            std::optional<Node> inner = expr(depth + 1);
            if (!inner || !take(u')'))
                return std::nullopt;
            return inner;
        }
        if (ch >= u'0' && ch <= u'9') {
            std::optional<QStringView> literal = numberLiteral();
            if (!literal)
                return std::nullopt;
            // The value comes from core::ScanDecimal, the same scanner numberLiteral uses to find
            // the literal's end.
            const double value = core::ScanDecimal(*literal).value;
            if (!std::isfinite(value))
                return std::nullopt;
            return number(value);
        }
        const QChar next = m_pos + 1 < m_s.size() ? m_s[m_pos + 1] : QChar();
        // One upper-case letter not followed by another starts a cell, as in "A1" or "$B$2". Two
        // or more letters start a function name. Columns are single letters, so they range over
        // 1..26.
        if (ch == u'$' || (isUpper(ch) && !isUpper(next))) {
            std::optional<Ref> ref = cell();
            if (!ref)
                return std::nullopt;
            Node n;
            n.kind = Node::CellRef;
            n.a = *ref;
            return n;
        }
        if (isUpper(ch))
            return function(depth);
        return std::nullopt;
    }

    /// The literal at the position as the evaluator takes it: the longest prefix in the
    /// number notation. Refused when that prefix ends in an incomplete exponent.
    std::optional<QStringView> numberLiteral()
    {
        const QStringView rest = m_s.mid(m_pos);
        const core::DecimalScan scan = core::ScanDecimal(rest);
        // errorPos 0 means the whole rest scans as a number; otherwise the literal is the errorPos
        // - 1 characters before it. A literal ending in anything but a digit or point, such as
        // "1E", is refused.
        const qsizetype length = scan.errorPos == 0 ? rest.size() : scan.errorPos - 1;
        if (length <= 0)
            return std::nullopt;
        const QStringView literal = rest.left(length);
        const QChar last = literal.back();
        if (!(last >= u'0' && last <= u'9') && last != u'.')
            return std::nullopt;
        m_pos += length;
        return literal;
    }

    /// Row digits as the evaluator reads them; refused when the literal is not a plain row.
    int rowNumber()
    {
        // Returns 0 on refusal, and callers treat 0 as failure. "1.5" is refused for its point,
        // and 7 or more digits are refused. A row above m_sheetRows also restores m_pos.
        const qsizetype start = m_pos;
        if (!(cur() >= u'0' && cur() <= u'9'))
            return 0;
        const std::optional<QStringView> literal = numberLiteral();
        if (!literal)
            return 0;
        for (QChar ch : *literal)
            if (!(ch >= u'0' && ch <= u'9'))
                return 0;
        if (literal->size() > 6)
            return 0;
        const int row = literal->toInt();
        if (row < 1 || row > m_sheetRows) {
            m_pos = start;
            return 0;
        }
        return row;
    }

    std::optional<Ref> cell()
    {
        Ref ref;
        ref.absCol = take(u'$');
        if (!isUpper(cur()))
            return std::nullopt;
        // 'A'..'Z' map to columns 1..26.
        ref.col = cur().unicode() - u'A' + 1;
        ++m_pos;
        ref.absRow = take(u'$');
        ref.row = rowNumber();
        if (ref.row == 0)
            return std::nullopt;
        return ref;
    }

    /// One end of a range: a cell, a column or a row.
    std::optional<Ref> endpoint()
    {
        Ref ref;
        const bool dollar = take(u'$');
        if (isUpper(cur())) {
            ref.absCol = dollar;
            ref.col = cur().unicode() - u'A' + 1;
            ++m_pos;
            // A letter followed by ':', ')' or ',' is a whole column. Digits without a letter,
            // such as "$3", are a whole row with the $ on the row.
            if (cur() == u':' || cur() == u')' || cur() == u',')
                return ref;
            ref.absRow = take(u'$');
        } else {
            ref.absRow = dollar;
        }
        ref.row = rowNumber();
        if (ref.row == 0)
            return std::nullopt;
        return ref;
    }

    std::optional<Node> range()
    {
        std::optional<Ref> a = endpoint();
        if (!a || !take(u':'))
            return std::nullopt;
        std::optional<Ref> b = endpoint();
        if (!b)
            return std::nullopt;
        // Half-open and reversed ranges are errors of the evaluator.
        if ((a->col == 0) != (b->col == 0) || (a->row == 0) != (b->row == 0)
            || (a->col == 0 && a->row == 0) || a->col > b->col || a->row > b->row)
            return std::nullopt;
        Node n;
        n.kind = Node::Range;
        n.a = *a;
        n.b = *b;
        return n;
    }

    std::optional<Node> criterion()
    {
        // Criteria are quoted texts with doubled quotes for one quote, read the same way as
        // ExcelParser::string.
        if (!take(u'"'))
            return std::nullopt;
        Node n;
        n.kind = Node::Text;
        while (m_pos < m_s.size()) {
            if (m_s[m_pos] == u'"') {
                ++m_pos;
                if (cur() != u'"')
                    return n;
            }
            n.text += m_s[m_pos++];
        }
        return std::nullopt;
    }

    std::optional<Node> function(int depth)
    {
        const qsizetype start = m_pos;
        while (isUpper(cur()))
            ++m_pos;
        const QString name = m_s.mid(start, m_pos - start).toString();
        if (!take(u'('))
            return std::nullopt;
        Node n;
        n.kind = Node::Func;
        n.text = name;
        const auto add = [&n](std::optional<Node> arg) {
            if (!arg)
                return false;
            n.kids.push_back(std::move(*arg));
            return true;
        };
        bool ok = false;
        // Arity is fixed per name: ABS and INT take one expression, MOD and ROUND two. SUM, COUNT
        // and COUNTA take one range, COUNTIF a range and a criterion, and SUMIF range, criterion,
        // range. Other names are refused. range() needs a ":", so SUM(A1) is refused.
        if (name == u"ABS" || name == u"INT") {
            ok = add(expr(depth + 1));
        } else if (name == u"MOD" || name == u"ROUND") {
            ok = add(expr(depth + 1)) && take(u',') && add(expr(depth + 1));
        } else if (name == u"SUM" || name == u"COUNT" || name == u"COUNTA") {
            ok = add(range());
        } else if (name == u"COUNTIF") {
            ok = add(range()) && take(u',') && add(criterion());
        } else if (name == u"SUMIF") {
            ok = add(range()) && take(u',') && add(criterion()) && take(u',') && add(range());
        }
        if (!ok || !take(u')'))
            return std::nullopt;
        return n;
    }

    QStringView m_s;
    qsizetype m_pos = 0;
    int m_sheetRows;
};

// ---------------------------------------------------------------------------------------
// Writing a tree in either language

enum class Dialect { Mavix, Excel };

/// 1 + -, 2 * /, then sign and power by dialect, 5 primary.
int precedence(Node::Kind kind, Dialect dialect)
{
    // Neg and Pow swap ranks between the dialects, which is how written decides where the Excel
    // text needs parentheses that the program's text does not.
    switch (kind) {
    case Node::Add:
    case Node::Sub: return 1;
    case Node::Mul:
    case Node::Div: return 2;
    case Node::Neg: return dialect == Dialect::Mavix ? 3 : 4;
    case Node::Pow: return dialect == Dialect::Mavix ? 4 : 3;
    default: return 5;
    }
}

QString quoted(const QString& text)
{
    QString out = text;
    // Embedded quotes are doubled, so both parsers read the text back unchanged.
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString rangeText(const Node& n)
{
    if (n.kind == Node::CellRef)
        return refText(n.a);
    return refText(n.a) + u':' + refText(n.b);
}

QString written(const Node& n, Dialect dialect);

QString wrapped(const Node& kid, bool parens, Dialect dialect)
{
    const QString text = written(kid, dialect);
    // wrapped is the single place where parentheses are added; written passes the condition.
    return parens ? u'(' + text + u')' : text;
}

QString written(const Node& n, Dialect dialect)
{
    const int prec = precedence(n.kind, dialect);
    switch (n.kind) {
    case Node::Number: return numberText(n.number);
    case Node::Text: return quoted(n.text);
    case Node::CellRef:
    case Node::Range: return rangeText(n);
    case Node::Func: {
        QStringList args;
        for (const Node& kid : n.kids)
            args.append(written(kid, dialect));
        return n.text + u'(' + args.join(u',') + u')';
    }
    case Node::Neg: {
        const Node& kid = n.kids[0];
        // The operand is wrapped when it binds more loosely. In the program dialect Neg(Add(1,2))
        // gives "-(1+2)". In the workbook dialect Neg(Pow(2,2)) gives "-(2^2)" because Pow ranks 3
        // below Neg's 4, so the value stays -4.
        return u'-' + wrapped(kid, precedence(kid.kind, dialect) < prec, dialect);
    }
    case Node::Pow:
        if (dialect == Dialect::Mavix) {
            // base ^ signed operand, right-associative
            const Node& base = n.kids[0];
            const Node& exponent = n.kids[1];
            // The base is wrapped unless it is a primary, and the exponent only below sign level.
            // So Pow(2,Neg(1)) gives "2^-1", Pow(Pow(2,3),2) gives "(2^3)^2", and Pow(2,Pow(3,2))
            // gives "2^3^2".
            return wrapped(base, precedence(base.kind, dialect) < 5, dialect) + u'^'
                + wrapped(exponent, precedence(exponent.kind, dialect) < 3, dialect);
        }
        [[fallthrough]];
    default: {
        static constexpr char16_t ops[] = u"+-*/^";
        const char16_t op = n.kind == Node::Pow ? u'^' : ops[n.kind - Node::Add];
        const Node& left = n.kids[0];
        const Node& right = n.kids[1];
        // The right operand is also wrapped at equal rank, which preserves left association:
        // Sub(1,Sub(2,3)) gives "1-(2-3)", and in the workbook dialect Pow(2,Pow(3,2)) gives
        // "2^(3^2)".
        return wrapped(left, precedence(left.kind, dialect) < prec, dialect) + QChar(op)
            + wrapped(right, precedence(right.kind, dialect) <= prec, dialect);
    }
    }
}

// ---------------------------------------------------------------------------------------
// Criteria of COUNTIF and SUMIF

struct Criterion {
    QString op; // "", "=", "<", ">", "<>", "<=", ">="
    QString operand;
};

Criterion splitCriterion(const QString& text)
{
    // Two-character operators are tried first, so "<=5" is not split as "<" with operand "=5".
    for (const char16_t* op : {u"<>", u"<=", u">=", u"=", u"<", u">"}) {
        const QString o = QString::fromUtf16(op);
        if (text.startsWith(o))
            return Criterion{o, text.mid(o.size())};
    }
    return Criterion{QString(), text};
}

bool equalityOp(const QString& op)
{
    // Only these operators treat * ? ~ as wildcards or escapes, so wildcard characters are refused
    // with comparisons.
    return op.isEmpty() || op == u"=" || op == u"<>";
}

/// A numeric operand both sides read as the same number: no blanks, exponents or "+".
bool plainNumber(const QString& operand)
{
    // "-1.5" and "3." pass. "1e3", "+2", " 3", "-" and "." do not.
    qsizetype i = operand.startsWith(u'-') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < operand.size(); ++i) {
        if (isDigit(operand[i]))
            digits = true;
        else if (operand[i] == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

/// The program's criterion for a workbook criterion, whose * ? are wildcards and ~ escapes.
std::optional<QString> criterionFromExcel(const Node& n)
{
    // A number criterion is turned into text with numberText, and a negated number literal gets a
    // "-" in front.
    QString text;
    if (n.kind == Node::Text)
        text = n.text;
    else if (n.kind == Node::Number)
        text = numberText(n.number);
    else if (n.kind == Node::Neg && n.kids[0].kind == Node::Number)
        text = u'-' + numberText(n.kids[0].number);
    else
        return std::nullopt;
    const Criterion c = splitCriterion(text);
    QString operand;
    for (qsizetype i = 0; i < c.operand.size(); ++i) {
        const QChar ch = c.operand[i];
        // A "~" before * ? or ~ gives that character literally, and a "~" before anything else is
        // kept. Any unescaped * or ? is refused, so "a~*" gives "a*" while "a*" fails.
        if (ch == u'*' || ch == u'?' || ch == u'~') {
            if (!equalityOp(c.op) || ch != u'~')
                return std::nullopt;
            const QChar next = i + 1 < c.operand.size() ? c.operand[i + 1] : QChar();
            if (next == u'*' || next == u'?' || next == u'~')
                ++i;
            operand += c.operand[i];
            continue;
        }
        operand += ch;
    }
    // A numeric-looking operand must be a plain number, so that both sides compare against the
    // same value.
    if (core::IsNumericText(operand) && !plainNumber(operand))
        return std::nullopt;
    return c.op + operand;
}

std::optional<QString> criterionToExcel(const QString& text)
{
    const Criterion c = splitCriterion(text);
    QString operand;
    for (QChar ch : c.operand) {
        if (ch == u'*' || ch == u'?' || ch == u'~') {
            // Each * ? ~ gets a "~" in front: "a*b" becomes "a~*b". Such characters with a
            // comparison operator are refused.
            if (!equalityOp(c.op))
                return std::nullopt;
            operand += u'~';
        }
        operand += ch;
    }
    if (core::IsNumericText(c.operand) && !plainNumber(c.operand))
        return std::nullopt;
    return c.op + operand;
}

/// Single-column ranges over the same rows: where SUMIF adds the same cells on both sides
/// (here a row counts when any criteria cell of it matches, there cells pair by place).
bool pairedColumns(const Node& criteria, const Node& sum)
{
    const auto column = [](const Node& r) {
        // A CellRef counts as one column. A range whose column part is 0 (whole rows) never
        // qualifies. A1:A10 pairs with C1:C10 but not with C2:C11.
        return r.kind == Node::CellRef || (r.a.col > 0 && r.a.col == r.b.col);
    };
    const auto rows = [](const Node& r) {
        return r.kind == Node::CellRef ? std::pair{r.a.row, r.a.row} : std::pair{r.a.row, r.b.row};
    };
    return column(criteria) && column(sum) && rows(criteria) == rows(sum);
}

// ---------------------------------------------------------------------------------------
// Workbook tree -> program tree

class FromExcel {
public:
    // isText may be empty. When it is set, a bare reference to a text cell is refused, while
    // N(ref) is accepted.
    explicit FromExcel(const TextCellTest& isText)
        : m_isText(isText)
    {
    }
    // The largest row of any reference accepted so far; 0 when none had a row.
    int maxRow() const { return m_maxRow; }

    std::optional<Node> convert(const Node& n)
    {
        switch (n.kind) {
        case Node::Number: return n;
        case Node::CellRef:
            if (!inSheet(n.a) || (m_isText && m_isText(n.a.col, n.a.row)))
                return std::nullopt;
            return n;
        case Node::Text:
        // Texts and ranges are accepted only as arguments of the functions that take them, so here
        // they are refused.
        case Node::Range: return std::nullopt;
        case Node::Func: return function(n);
        case Node::Sub:
            if (std::optional<Node> mod = modulo(n))
                return mod;
            [[fallthrough]];
        default: {
            Node out = n;
            for (Node& kid : out.kids) {
                std::optional<Node> converted = convert(kid);
                if (!converted)
                    return std::nullopt;
                kid = std::move(*converted);
            }
            return out;
        }
        }
    }

private:
    bool inSheet(const Ref& r)
    {
        // A reference with neither a column nor a row is refused. The highest row is recorded only
        // on success.
        if (r.col > core::MaxCols || r.row > core::MaxRows || (r.col == 0 && r.row == 0))
            return false;
        m_maxRow = std::max(m_maxRow, r.row);
        return true;
    }

    /// A cell or range as a range argument, normalised as the workbook reads it.
    std::optional<Node> range(const Node& n)
    {
        if (n.kind == Node::CellRef) {
            if (!inSheet(n.a))
                return std::nullopt;
            Node out = n;
            out.kind = Node::Range;
            out.b = n.a;
            return out;
        }
        if (n.kind != Node::Range)
            return std::nullopt;
        Node out = n;
        // The ends are swapped part by part together with their $ flags: "$B1:A5" becomes
        // "A1:$B5".
        if (out.a.col > out.b.col) {
            std::swap(out.a.col, out.b.col);
            std::swap(out.a.absCol, out.b.absCol);
        }
        if (out.a.row > out.b.row) {
            std::swap(out.a.row, out.b.row);
            std::swap(out.a.absRow, out.b.absRow);
        }
        if (!inSheet(out.a) || !inSheet(out.b))
            return std::nullopt;
        return out;
    }

    /// The form FormulaToExcel writes for MOD: ROUND(a,0)-ROUND(b,0)*TRUNC(ROUND(a,0)/ROUND(b,0)).
    std::optional<Node> modulo(const Node& n)
    {
        // MOD(A1,3) is written as ROUND(A1,0)-ROUND(3,0)*TRUNC(ROUND(A1,0)/ROUND(3,0)), and this
        // matcher reads that form back as MOD(A1,3). Any difference between the repeated operands
        // leaves it an ordinary subtraction.
        const auto rounded = [](const Node& r) -> const Node* {
            if (r.kind == Node::Func && r.text == u"ROUND" && r.kids.size() == 2
                && r.kids[1].kind == Node::Number && r.kids[1].number == 0)
                return &r.kids[0];
            return nullptr;
        };
        const Node* a = rounded(n.kids[0]);
        const Node& product = n.kids[1];
        if (!a || product.kind != Node::Mul)
            return std::nullopt;
        const Node* b = rounded(product.kids[0]);
        const Node& trunc = product.kids[1];
        if (!b || trunc.kind != Node::Func || trunc.text != u"TRUNC" || trunc.kids.size() != 1
            || trunc.kids[0].kind != Node::Div)
            return std::nullopt;
        const Node* a2 = rounded(trunc.kids[0].kids[0]);
        const Node* b2 = rounded(trunc.kids[0].kids[1]);
        if (!a2 || !b2 || !(*a2 == *a) || !(*b2 == *b))
            return std::nullopt;
        std::optional<Node> x = convert(*a);
        std::optional<Node> y = convert(*b);
        if (!x || !y)
            return std::nullopt;
        return call(u"MOD", {std::move(*x), std::move(*y)});
    }

    std::optional<Node> function(const Node& n)
    {
        const QString& name = n.text;
        const std::size_t count = n.kids.size();
        // The referenced cell is kept but not tested with isText, unlike a bare reference.
        if (name == u"N" && count == 1 && n.kids[0].kind == Node::CellRef) {
            // N() reads a text as 0, as a bare reference does here.
            if (!inSheet(n.kids[0].a))
                return std::nullopt;
            return n.kids[0];
        }
        if ((name == u"ABS" && count == 1)
            || (name == u"TRUNC"
                && (count == 1
                    || (count == 2 && n.kids[1].kind == Node::Number && n.kids[1].number == 0)))
            || (name == u"ROUND" && count == 2)) {
            std::vector<Node> args;
            // TRUNC(x) and TRUNC(x,0) become INT(x), with the zero dropped. ABS and ROUND keep
            // their names and all their arguments.
            for (std::size_t i = 0; i < (name == u"TRUNC" ? 1 : count); ++i) {
                std::optional<Node> arg = convert(n.kids[i]);
                if (!arg)
                    return std::nullopt;
                args.push_back(std::move(*arg));
            }
            Node out = call(u"INT", std::move(args));
            if (name != u"TRUNC")
                out.text = name;
            return out;
        }
        if ((name == u"SUM" || name == u"COUNT" || name == u"COUNTA") && count >= 1) {
            std::optional<Node> total;
            // Each argument must be a cell or a range and gets its own call, joined with "+":
            // COUNT(A1:A3,B1) becomes COUNT(A1:A3)+COUNT(B1:B1).
            for (const Node& kid : n.kids) {
                std::optional<Node> r = range(kid);
                if (!r)
                    return std::nullopt;
                Node one = call(u"SUM", {std::move(*r)});
                one.text = name;
                total = total ? binary(Node::Add, std::move(*total), std::move(one)) : one;
            }
            return total;
        }
        if (name == u"COUNTIF" && count == 2) {
            std::optional<Node> r = range(n.kids[0]);
            std::optional<QString> c = criterionFromExcel(n.kids[1]);
            if (!r || !c)
                return std::nullopt;
            Node text;
            text.kind = Node::Text;
            text.text = *c;
            return call(u"COUNTIF", {std::move(*r), std::move(text)});
        }
        if (name == u"SUMIF" && (count == 2 || count == 3)) {
            // Without a sum range the criteria range is added.
            std::optional<Node> r = range(n.kids[0]);
            // With two arguments the criteria range also serves as the sum range.
            std::optional<Node> s = range(count == 3 ? n.kids[2] : n.kids[0]);
            std::optional<QString> c = criterionFromExcel(n.kids[1]);
            if (!r || !s || !c || !pairedColumns(*r, *s))
                return std::nullopt;
            Node text;
            text.kind = Node::Text;
            text.text = *c;
            return call(u"SUMIF", {std::move(*r), std::move(text), std::move(*s)});
        }
        return std::nullopt;
    }

    const TextCellTest& m_isText;
    int m_maxRow = 0;
};

// ---------------------------------------------------------------------------------------
// Program tree -> workbook tree

/// Nodes of a tree.
std::size_t size(const Node& n)
{
    std::size_t count = 1;
    for (const Node& kid : n.kids)
        count += size(kid);
    return count;
}

// Shifts relative references by the option offsets and rewrites INT, MOD and the criteria into
// workbook forms. Functions not listed in function are copied with converted arguments.
class ToExcel {
public:
    explicit ToExcel(const ToExcelOptions& options)
        : m_isText(options.isText)
        , m_colShift(options.colShift)
        , m_rowShift(options.rowShift)
    {
    }

    std::optional<Node> convert(const Node& n)
    {
        switch (n.kind) {
        case Node::CellRef: {
            Node moved = n;
            if (!shift(moved.a))
                return std::nullopt;
            // A reference to a text cell is wrapped as N(...), the form FromExcel turns back into
            // a bare reference.
            if (m_isText && m_isText(n.a.col, n.a.row))
                return call(u"N", {moved});
            return moved;
        }
        case Node::Range: {
            Node moved = n;
            if (!shift(moved.a) || !shift(moved.b))
                return std::nullopt;
            return moved;
        }
        case Node::Func: return function(n);
        default: {
            Node out = n;
            for (Node& kid : out.kids) {
                std::optional<Node> converted = convert(kid);
                if (!converted)
                    return std::nullopt;
                kid = std::move(*converted);
            }
            return out;
        }
        }
    }

private:
    bool shift(Ref& ref) const
    {
        // Only relative parts move, and they must stay within 1..core::MaxCols and
        // 1..core::MaxRows.
        if (ref.col > 0 && !ref.absCol && ((ref.col += m_colShift) < 1 || ref.col > core::MaxCols))
            return false;
        if (ref.row > 0 && !ref.absRow && ((ref.row += m_rowShift) < 1 || ref.row > core::MaxRows))
            return false;
        return true;
    }

    std::optional<Node> function(const Node& n)
    {
        const QString& name = n.text;
        // The pairing is checked on the ranges before they are shifted.
        if (name == u"SUMIF" && !pairedColumns(n.kids[0], n.kids[2]))
            return std::nullopt;
        std::vector<Node> args;
        for (const Node& kid : n.kids) {
            std::optional<Node> arg = convert(kid);
            if (!arg)
                return std::nullopt;
            args.push_back(std::move(*arg));
        }
        if (name == u"COUNTIF" || name == u"SUMIF") {
            // The criterion text is replaced after its Text node was copied unchanged by convert.
            std::optional<QString> c = criterionToExcel(n.kids[1].text);
            if (!c)
                return std::nullopt;
            args[1].text = *c;
        }
        if (name == u"INT")
            return call(u"TRUNC", std::move(args));
        if (name == u"MOD") {
            // Each argument appears twice: nested MODs would grow fourfold a level.
            if (size(args[0]) + size(args[1]) > MaxExcelNodes / 4)
                return std::nullopt;
            // Both arguments rounded half away from zero, the remainder signed as the dividend.
            const Node a = call(u"ROUND", {args[0], number(0)});
            const Node b = call(u"ROUND", {args[1], number(0)});
            return binary(Node::Sub, a,
                          binary(Node::Mul, b, call(u"TRUNC", {binary(Node::Div, a, b)})));
        }
        Node out = n;
        out.kids = std::move(args);
        return out;
    }

    const TextCellTest& m_isText;
    int m_colShift;
    int m_rowShift;
};

} // namespace

QString ColumnLetters(int col)
{
    // Bijective base 26: 1 gives "A", 26 gives "Z", 27 gives "AA", 16384 gives "XFD". 0 or less
    // gives an empty string.
    QString letters;
    while (col > 0) {
        letters.prepend(QChar(u'A' + (col - 1) % 26));
        col = (col - 1) / 26;
    }
    return letters;
}

std::optional<TranslatedFormula> FormulaFromExcel(QStringView excel,
                                                  const FromExcelOptions& options)
{
    ExcelParser parser(excel, options.colShift, options.rowShift);
    const std::optional<Node> tree = parser.parse();
    if (!tree)
        return std::nullopt;
    FromExcel converter(options.isText);
    const std::optional<Node> converted = converter.convert(*tree);
    if (!converted)
        return std::nullopt;
    // The result also carries the highest row referenced, for the caller's use.
    return TranslatedFormula{u'=' + written(*converted, Dialect::Mavix), converter.maxRow()};
}

std::optional<QString> FormulaToExcel(QStringView formula, const ToExcelOptions& options)
{
    MavixParser parser(formula, options.sheetRows);
    const std::optional<Node> tree = parser.parse();
    if (!tree)
        return std::nullopt;
    const std::optional<Node> converted = ToExcel(options).convert(*tree);
    if (!converted)
        return std::nullopt;
    // The workbook text is written without a leading "=".
    QString text = written(*converted, Dialect::Excel);
    // What is written must read back: longer or deeper than the reader takes is refused.
    if (text.size() > MaxExcelLength || !ExcelParser(text, 0, 0).parse())
        return std::nullopt;
    return text;
}

} // namespace files::xlsx
