#include "CalcFixture.h"

#include "edit/ClearRows.h"
#include "edit/Entry.h"
#include "edit/InsertDelete.h"
#include "edit/Paste.h"
#include "tools/Replace.h"

#include <bit>
#include <random>

namespace calctest {
namespace {

/// Random small sheets rich in what makes the passes matter: chains both ways, cycles,
/// errors, criteria over formulas not yet evaluated, whole-column and whole-row ranges.
class SheetGenerator {
public:
    explicit SheetGenerator(unsigned seed)
        : m_rng(seed)
    {
        rows = pick(3, 14);
        cols = pick(1, 6);
    }

    int rows;
    int cols;
    int top = 0; // the sheet's rows above the generated ones

    /// A formula of a chain that runs through a criterion range: each link counts (or sums)
    /// over a column that the links themselves fill, in either direction, sometimes closed
    /// into a cycle, with the count going into arithmetic or only pushed.
    QString chainLink(int c, int r)
    {
        const QString target = column();
        const QString next =
            r < rows ? name(c, r + 1) : (pick(0, 3) == 0 ? name(c, 1) : QStringLiteral("0"));
        const QString previous =
            r > 1 ? name(c, r - 1) : (pick(0, 3) == 0 ? name(c, rows) : QStringLiteral("0"));
        const QString over = pick(0, 3) == 0 ? target + QString::number(top + 1) + u':' + target
                + QString::number(top + pick(1, rows))
                                             : target + u':' + target;
        QString count = QStringLiteral("COUNTIF(") + over + u',' + criterion() + u')';
        switch (pick(0, 14)) {
        case 13:
            count = QStringLiteral("1/(") + count + QStringLiteral("-1)"); // 0 between the ends
            break;
        case 10:
            count = count + QStringLiteral("*1E308"); // overflows once the count reaches 2
            break;
        case 11: count = QStringLiteral("(") + count + QStringLiteral("-2)/") + count; break;
        case 12: count = QStringLiteral("2^") + count; break;
        case 0:
            count = QStringLiteral("SUMIF(") + over + u',' + criterion() + u',' + column() + u':'
                + column() + u')';
            break;
        case 1: count = count + QStringLiteral("*2"); break;
        case 2: count = QStringLiteral("1/") + count; break;
        case 3: count = QStringLiteral("-") + count; break;
        case 4: count = QStringLiteral("MOD(") + count + QStringLiteral(",3)"); break;
        case 5: count = QStringLiteral("ABS(") + count + u')'; break;
        default: break;
        }
        const bool down = (c + m_direction) % 2 == 0;
        return pick(0, 1) == 0 ? u'=' + count + u'+' + (down ? next : previous)
                               : u'=' + (down ? next : previous) + u'+' + count;
    }

    /// Cells of a sheet of chains through criterion ranges: most columns are chains, some
    /// copy a chain (B(i) = A(i)), the rest is ordinary random content.
    QString chainCell(int c, int r)
    {
        if (r == 1 && c == 1)
            m_direction = pick(0, 1);
        const int kind = pick(0, 99);
        if (kind < 8)
            return cell(c, r);
        if (c % 3 == 2 && kind < 70)
            return u'=' + name(c - 1, r);
        if (kind < 94)
            return chainLink(c, r);
        return QStringLiteral("'") + QString::number(pick(0, 5));
    }

    QString cell(int c, int r)
    {
        const int kind = pick(0, 99);
        if (kind < 45)
            return formula(c, r);
        if (kind < 70)
            return QChar(core::NumberMark) + QString::number(pick(-1, 5));
        if (kind < 80) {
            static const char* const texts[] = {"x", "X", "abc", "ABC", "b"};
            return QChar(core::TextMark) + QString::fromLatin1(texts[pick(0, 4)]);
        }
        if (kind < 85)
            return QStringLiteral("'") + QString::number(pick(0, 5));
        return QString();
    }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_rng); }

private:
    QString name(int c, int r) const { return QChar(u'A' + c - 1) + QString::number(top + r); }
    QString column() { return QChar(u'A' + pick(1, cols) - 1); }

    QString ref(int c, int r)
    {
        switch (pick(0, 9)) {
        case 0: return name(c, std::min(r + 1, rows)); // downwards
        case 1: return name(std::min(c + 1, cols), r); // to the right
        case 2: return name(c, std::max(r - 1, 1));    // upwards
        case 3: return QStringLiteral("$") + name(pick(1, cols), pick(1, rows));
        case 4: {
            // A kept row, or a row spelt as a fraction (rounded half to even).
            const QString cell = name(pick(1, cols), pick(1, rows));
            return pick(0, 1) == 0 ? cell.left(1) + u'$' + cell.mid(1)
                                   : cell + QStringLiteral(".5");
        }
        default: return name(pick(1, cols), pick(1, pick(0, 19) == 0 ? rows + 1 : rows));
        }
    }
    QString range()
    {
        switch (pick(0, 5)) {
        case 0: return column() + u':' + column();
        case 1: {
            const int a = pick(1, rows);
            const QString kept = pick(0, 3) == 0 ? QStringLiteral("$") : QString();
            return kept + QString::number(top + a) + u':' + kept
                + QString::number(top + std::min(rows, a + pick(0, 3)));
        }
        default: {
            const int c1 = pick(1, cols), c2 = pick(c1, cols);
            const int r1 = pick(1, rows), r2 = pick(r1, rows);
            return pick(0, 15) == 0 ? name(c2, r2) + u':' + name(c1, r1 > 1 ? r1 - 1 : r1)
                                    : name(c1, r1) + u':' + name(c2, r2);
        }
        }
    }
    QString criterion()
    {
        static const char* const criteria[] = {">0", "<3", "2",   "<>1",  ">=2", "x",
                                               "<b", "",   "<>x", "=ABC", "5",   "<=0"};
        return u'"' + QString::fromLatin1(criteria[pick(0, 11)]) + u'"';
    }
    QString sumIf()
    {
        if (pick(0, 2) == 0)
            return QStringLiteral("SUMIF(") + column() + u':' + column() + u',' + criterion() + u','
                + column() + u':' + column() + u')';
        const int r1 = pick(1, rows), r2 = pick(r1, rows);
        const int a = pick(1, cols), b = pick(1, cols);
        return QStringLiteral("SUMIF(") + name(a, r1) + u':' + name(a, r2) + u',' + criterion()
            + u',' + name(b, r1) + u':' + name(b, r2) + u')';
    }
    QString formula(int c, int r)
    {
        static const char* const ops[] = {"+", "-", "*", "/"};
        switch (pick(0, 13)) {
        case 0: return u'=' + ref(c, r);
        case 1: return u'=' + name(c, std::min(r + 1, rows)) + QStringLiteral("+1");
        case 2: return u'=' + ref(c, r) + QString::fromLatin1(ops[pick(0, 3)]) + ref(c, r);
        case 3: return QStringLiteral("=SUM(") + range() + u')';
        case 4: return QStringLiteral("=COUNTIF(") + range() + u',' + criterion() + u')';
        case 5:
            return QStringLiteral("=COUNTIF(") + range() + u',' + criterion() + QStringLiteral(")+")
                + ref(c, r);
        case 6: return u'=' + sumIf();
        case 7: return QStringLiteral("=1/") + ref(c, r);
        case 8: return QStringLiteral("=1/COUNTIF(") + range() + u',' + criterion() + u')';
        case 9: return QStringLiteral("=MOD(") + ref(c, r) + QStringLiteral(",2)");
        case 10: return u'=' + name(c, r);
        case 11: return u'=' + sumIf() + u'+' + ref(c, r);
        case 12: return QStringLiteral("=COUNT(") + range() + QStringLiteral(")*") + ref(c, r);
        default: return QStringLiteral("=ROUND(") + ref(c, r) + QStringLiteral("/3,1)");
        }
    }

    std::mt19937 m_rng;
    int m_direction = 0;
};

struct Recalculation {
    explicit Recalculation(const SheetGenerator& g)
    {
        files::ResetSheetState(app);
        app.sheet.SheetRows = g.top + g.rows;
        sheet::ResizeSheet(app);
    }
    platform::FakePlatform fakes;
    App app{fakes.services()};
};

/// Every value (to the bit), kind, display text and message of both runs.
void expectSameSheets(const Recalculation& fast, const Recalculation& plain)
{
    const core::Sheet& a = fast.app.sheet;
    const core::Sheet& b = plain.app.sheet;
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= a.SheetRows; ++r) {
            const QString at = core::CellName(c, r);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(a.CellValue[c][r]),
                      std::bit_cast<std::uint64_t>(b.CellValue[c][r]))
                << at.toStdString() << " " << a.CellValue[c][r] << " " << b.CellValue[c][r];
            ASSERT_EQ(a.CellKind[c][r], b.CellKind[c][r]) << at.toStdString();
            ASSERT_EQ(a.GridText[c][r], b.GridText[c][r]) << at.toStdString();
        }
    ASSERT_EQ(fast.fakes.ui.messageTexts(), plain.fakes.ui.messageTexts());
}

struct Tally {
    int waiting = 0;
    int warnings = 0;
};

/// Fills a sheet from the generator, recalculates it both ways `times` times (each time from
/// the displays and values the last one left) and compares.
void recalculateBothWays(SheetGenerator& generator, QString (SheetGenerator::*cellAt)(int, int),
                         int times, Tally& tally)
{
    Recalculation fast(generator);
    Recalculation plain(generator);
    for (int c = 1; c <= generator.cols; ++c)
        for (int r = 1; r <= generator.rows; ++r)
            fast.app.sheet.CellText[c][r] = (generator.*cellAt)(c, r);
    sheet::RescanExtent(fast.app);
    plain.app.sheet = fast.app.sheet;
    for (int k = 0; k < times; ++k) {
        calc::RecalcAll(fast.app);
        calc::RecalcAllPlain(plain.app);
        ASSERT_NO_FATAL_FAILURE(expectSameSheets(fast, plain));
    }
    for (int c = 1; c <= generator.cols; ++c)
        for (int r = 1; r <= generator.rows; ++r)
            tally.waiting += fast.app.sheet.CellKind[c][r] == core::kindPending;
    tally.warnings += int(fast.fakes.ui.messages.size());
}

TEST(RecalcCompareTest, FastRecalculationMatchesThePlainPassesOnRandomSheets)
{
    Tally tally;
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        SheetGenerator generator(seed);
        SCOPED_TRACE(seed);
        ASSERT_NO_FATAL_FAILURE(recalculateBothWays(generator, &SheetGenerator::cell, 2, tally));
    }
    // The sheets do exercise waiting formulas and the warning.
    EXPECT_GT(tally.waiting, 1000);
    EXPECT_GT(tally.warnings, 100);
}

TEST(RecalcCompareTest, ChainsThroughCriterionRangesMatchThePlainPasses)
{
    // The shape that once made every pass rescan every waiting count: A(i) =
    // COUNTIF(B:B,">0")+A(i+1) with B(i) = A(i), here in both directions, with cycles, with
    // the count used in arithmetic, and as SUMIF.
    Tally tally;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        SheetGenerator generator(500000u + seed);
        generator.rows = 4 + int(seed % 37);
        generator.cols = 2 + int(seed % 4);
        SCOPED_TRACE(seed);
        ASSERT_NO_FATAL_FAILURE(
            recalculateBothWays(generator, &SheetGenerator::chainCell, 1, tally));
    }
    EXPECT_GT(tally.waiting, 1000);
    EXPECT_GT(tally.warnings, 25);
}

TEST(RecalcCompareTest, ArbitraryFormulaTextsNeitherBreakNorDiffer)
{
    // Token soup: every scanner path, malformed ranges and criteria, huge literals.
    static const char* const pieces[] = {
        "A",    "B",      "C",          "Z",       "$",        "1",      "2",     "0",     "9",
        ".",    "E",      "E9",         "E999",    "-",        "+",      "*",     "/",     "^",
        "(",    ")",      ",",          ":",       "\"",       "<",      ">",     "=",     " ",
        "SUM(", "SUMIF(", "COUNT(",     "COUNTA(", "COUNTIF(", "ABS(",   "INT(",  "MOD(",  "ROUND(",
        "SU",   "A1",     "B2:C3",      "A:B",     "1:2",      "\">1\"", "\"x\"", "1E300", "a",
        "%",    "32000",  "4294967296", "-1"};
    std::mt19937 rng(11);
    for (int sheetNo = 0; sheetNo < 1500; ++sheetNo) {
        SheetGenerator generator(100000u + unsigned(sheetNo));
        Recalculation fast(generator);
        Recalculation plain(generator);
        for (int c = 1; c <= generator.cols; ++c)
            for (int r = 1; r <= generator.rows; ++r) {
                QString text = QStringLiteral("=");
                const int n = int(rng() % 12);
                for (int i = 0; i < n; ++i)
                    text += QString::fromLatin1(pieces[rng() % std::size(pieces)]);
                fast.app.sheet.CellText[c][r] = rng() % 3 ? text : generator.cell(c, r);
            }
        sheet::RescanExtent(fast.app);
        plain.app.sheet = fast.app.sheet;
        calc::RecalcAll(fast.app);
        calc::RecalcAllPlain(plain.app);
        SCOPED_TRACE(sheetNo);
        ASSERT_NO_FATAL_FAILURE(expectSameSheets(fast, plain));
    }
}

/// Inserts or deletes `count` rows or columns at cell (c, r) through the command, as its
/// dialog would; returns what it did, for the trace.
QString shift(App& app, int c, int r, bool insert, bool byRows, int count)
{
    app.grid.col = c;
    app.grid.row = r;
    app.grid.selection = core::CellBlock{c, c, r, r};
    edit::InsertDialogState& d = app.insertDialog;
    d.tag = insert ? d.TagInsert : d.TagDelete;
    d.setDirection(byRows ? d.Rows : d.Columns);
    d.txtNum = count;
    if (insert)
        edit::RunInsert(app);
    else if (app.sheet.SheetRows > 1)
        edit::RunDelete(app);
    return QString::fromLatin1(insert ? "insert " : "delete ") + QString::number(count)
        + QString::fromLatin1(byRows ? " rows at " : " columns at ") + core::CellName(c, r);
}

/// One random edit through its command; returns what it did, for the trace.
QString randomEdit(SheetGenerator& g, App& app, bool chains, int only = -1)
{
    core::Sheet& sheet = app.sheet;
    const int rows = sheet.SheetRows;
    const auto cellIn = [&](int& c, int& r) {
        c = g.pick(1, std::min(core::MaxCols, g.cols + 1));
        r = g.pick(std::min(g.top + 1, rows), rows);
    };
    const auto blockIn = [&]() {
        int c1, r1;
        cellIn(c1, r1);
        const int c2 = std::min(core::MaxCols, c1 + g.pick(0, 2));
        const int r2 = std::min(rows, r1 + g.pick(0, 3));
        return core::CellBlock{c1, c2, r1, r2};
    };
    const auto name = [](const core::CellBlock& b) {
        return core::CellName(b.left, b.top) + u':' + core::CellName(b.right, b.bottom);
    };
    switch (only >= 0 ? only : g.pick(0, 11)) {
    case 0:
    case 1:
    case 2:
    case 3: {
        int c, r;
        cellIn(c, r);
        QString typed = chains ? g.chainCell(c, r) : g.cell(c, r);
        if (!typed.isEmpty() && (typed[0] == core::NumberMark || typed[0] == core::TextMark))
            typed.remove(0, 1);
        app.grid.col = c;
        app.grid.row = r;
        edit::CommitEntry(app, typed);
        return QStringLiteral("enter ") + core::CellName(c, r) + u' ' + typed;
    }
    case 4: {
        app.grid.selection = blockIn();
        const QString source = name(app.grid.selection);
        edit::SetCopySource(app);
        int c, r;
        cellIn(c, r);
        app.grid.col = c;
        app.grid.row = r;
        app.grid.selection = core::CellBlock{c, c, r, r};
        edit::Paste(app);
        return QStringLiteral("copy ") + source + QStringLiteral(" paste at ")
            + core::CellName(c, r);
    }
    case 5: {
        int c, r;
        cellIn(c, r);
        app.clipboard().setText(QStringLiteral("1\t=A1+1\r\nx\t") + g.cell(c, r));
        app.grid.col = c;
        app.grid.row = r;
        app.grid.selection = core::CellBlock{c, c, r, r};
        edit::Paste(app);
        return QStringLiteral("paste text at ") + core::CellName(c, r);
    }
    case 6:
    case 7: {
        const bool insert = g.pick(0, 1) == 0;
        const bool byRows = g.pick(0, 2) != 0;
        int c, r;
        cellIn(c, r);
        const int count = std::min(g.pick(1, 2), byRows && !insert ? std::max(1, rows - r) : 2);
        return shift(app, c, r, insert, byRows, count);
    }
    case 12: {
        int c, r;
        cellIn(c, r);
        return shift(app, c, r, true, true, g.pick(1, 3));
    }
    case 8: {
        app.grid.selection = blockIn();
        edit::ClearRange(app);
        return QStringLiteral("clear ") + name(app.grid.selection);
    }
    case 9: {
        const core::CellBlock range = blockIn();
        static const char* const befores[] = {"1", "A", "x", "B", ">", "2"};
        static const char* const afters[] = {"2", "B", "", "A1", "<", "(1"};
        const QString before = QString::fromLatin1(befores[g.pick(0, 5)]);
        const QString after = QString::fromLatin1(afters[g.pick(0, 5)]);
        tools::ReplaceInRange(app, range, before, after, g.pick(0, 1) == 0);
        return QStringLiteral("replace ") + before + QStringLiteral(" by ") + after
            + QStringLiteral(" in ") + name(range);
    }
    case 10: {
        int c, r;
        cellIn(c, r);
        app.grid.col = c;
        app.grid.row = r;
        edit::DeleteCurrentRow(app);
        return QStringLiteral("delete row ") + QString::number(r);
    }
    default: {
        // Typing into the cell below the used area, or far to the right.
        const int c = g.pick(1, std::min(core::MaxCols, g.cols + 2));
        const int r = std::min(rows, std::max(1, sheet.LastRow + g.pick(0, 2)));
        app.grid.col = c;
        app.grid.row = r;
        const QString typed = QStringLiteral("=") + core::CellName(g.pick(1, 3), g.pick(1, r));
        edit::CommitEntry(app, typed);
        return QStringLiteral("enter ") + core::CellName(c, r) + u' ' + typed;
    }
    }
}

/// The cell texts of a sheet, one cell a line, for a failure's message.
QString texts(const core::Sheet& sheet)
{
    QString out;
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= sheet.SheetRows; ++r)
            if (!sheet.CellText[c][r].isEmpty())
                out += core::CellName(c, r) + u' ' + sheet.CellText[c][r] + QStringLiteral("  [")
                    + sheet.GridText[c][r] + QStringLiteral("]\n");
    return out;
}

/// Random sheets, then random edits through the commands: after every one, the values (to
/// the bit), kinds, display texts and warnings equal those of the passes as defined run from
/// the sheet as it was before the recalculation (App::VerifyRecalc).
void editSequences(unsigned firstSeed, int sheets, int edits, bool chains, Tally& tally,
                   bool atTheEnd = false)
{
    for (unsigned seed = firstSeed; seed < firstSeed + unsigned(sheets); ++seed) {
        SheetGenerator g(seed);
        if (chains) {
            g.rows = 4 + int(seed % 23);
            g.cols = 2 + int(seed % 4);
        }
        if (atTheEnd)
            g.top = core::MaxRows - g.rows;
        Recalculation run(g);
        App& app = run.app;
        app.VerifyRecalc = true;
        for (int c = 1; c <= g.cols; ++c)
            for (int r = 1; r <= g.rows; ++r)
                app.sheet.CellText[c][g.top + r] = chains ? g.chainCell(c, r) : g.cell(c, r);
        sheet::RescanExtent(app);
        calc::RecalcAll(app);
        QStringList trace;
        for (int k = 0; k < edits; ++k) {
            // At the end of a full sheet every other edit inserts rows; the comparison, which
            // copies the whole sheet, is made after those and the last edit.
            const bool insert = atTheEnd && k % 2 == 0;
            app.VerifyRecalc = !atTheEnd || insert || k == edits - 1;
            const QString before = texts(app.sheet);
            trace.append(randomEdit(g, app, chains, insert ? 12 : -1));
            ASSERT_TRUE(app.RecalcMismatch.isEmpty())
                << "seed " << seed << ": " << app.RecalcMismatch.toStdString() << "\nafter "
                << trace.join(QStringLiteral("\n      ")).toStdString() << "\nfrom\n"
                << before.toStdString();
        }
        for (int c = 1; c <= core::MaxCols; ++c)
            for (int r = 1; r <= app.sheet.SheetRows; ++r)
                tally.waiting += app.sheet.CellKind[c][r] == core::kindPending;
        tally.warnings += int(run.fakes.ui.messages.size());
    }
}

TEST(RecalcCompareTest, RowsInsertedIntoAFullSheetReachTheFormulasAboveThatReadMovedCells)
{
    // B1 reads cells that move down or fall off the end; its value must follow.
    struct Case {
        const char* formula;
        int at;
        const char* expected;
    };
    const Case cases[] = {
        {"=SUM(31990:32000)", 31995, "5"}, // whole rows, by column in the index
        {"=SUM(31990:32000)", 31999, "5"}, // the 7 falls off the end
        {"=A32000", 31990, "0"},           // one cell, pushed out
        {"=COUNT(A:A)", 31999, "1"},       {"=A31995+1", 31995, "1"}, // now the inserted row
    };
    for (const Case& c : cases) {
        SheetGenerator g(1);
        g.rows = 1;
        g.top = core::MaxRows - 1;
        Recalculation run(g);
        App& app = run.app;
        app.sheet.CellText[1][31995] = QChar(core::NumberMark) + QStringLiteral("5");
        app.sheet.CellText[1][32000] = QChar(core::NumberMark) + QStringLiteral("7");
        app.sheet.CellText[2][1] = QString::fromLatin1(c.formula);
        sheet::RescanExtent(app);
        calc::RecalcAll(app);
        app.VerifyRecalc = true;
        shift(app, 3, c.at, true, true, 1);
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(app.RecalcMismatch, QString());
        EXPECT_EQ(app.sheet.GridText[2][1].trimmed(), QString::fromLatin1(c.expected));
    }
}

TEST(RecalcCompareTest, EditSequencesAtTheEndOfAFullSheetMatchThePlainPasses)
{
    // Inserted rows push the last ones out of the sheet, and references near its end go
    // past it.
    Tally tally;
    ASSERT_NO_FATAL_FAILURE(editSequences(7000, 12, 12, false, tally, true));
    EXPECT_GT(tally.waiting, 10);
}

TEST(RecalcCompareTest, EditSequencesMatchThePlainPasses)
{
    Tally tally;
    ASSERT_NO_FATAL_FAILURE(editSequences(1, 1500, 25, false, tally));
    EXPECT_GT(tally.waiting, 1000);
    EXPECT_GT(tally.warnings, 100);
}

TEST(RecalcCompareTest, EditSequencesOnChainsThroughCriteriaMatchThePlainPasses)
{
    Tally tally;
    ASSERT_NO_FATAL_FAILURE(editSequences(700000, 600, 25, true, tally));
    EXPECT_GT(tally.waiting, 500);
    EXPECT_GT(tally.warnings, 25);
}

} // namespace
} // namespace calctest
