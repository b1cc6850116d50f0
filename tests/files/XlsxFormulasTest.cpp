/*
 * Checks the two formula translators. FormulaFromExcel reads a workbook formula, written without
 * '=', and returns the program's formula text with '=' together with the highest row it names.
 * FormulaToExcel turns a program formula into workbook syntax. Both return an empty optional when
 * the formula cannot be expressed or would compute differently. Their options carry a test of
 * which cells hold text, the offsets by which a shared formula moves and, for FormulaToExcel, a
 * row bound; the round-trip tests require whatever is written to read back as the same text.
 */
#include "files/xlsx/XlsxFormulas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using files::xlsx::FormulaFromExcel;
using files::xlsx::FormulaToExcel;

// One translation case, used in both directions: the input text and the expected output.
struct Case {
    const char16_t* from;
    const char16_t* to; // nullptr: refused
};

/// A1 and C3 hold texts in these tests.
bool textCell(int col, int row)
{
    return (col == 1 && row == 1) || (col == 3 && row == 3);
}

TEST(XlsxFormulasTest, WorkbookFormulasInTheProgramsLanguage)
{
    // Besides precedence, the cases show the rewrites made on reading. Names are upper-cased and a
    // range's corners ordered (b5:a1 gives A1:B5), and numbers take their shortest form (.5 gives
    // 0.5). SUM of a list becomes a sum of SUMs, with a single cell as A1:A1, and TRUNC becomes
    // INT. A numeric COUNTIF criterion is quoted, and the workbook's ~*, ~? and ~~ become plain *,
    // ? and ~, while an unescaped * is refused. A SUMIF without a sum range gets its first range,
    // and ranges of different shapes are refused.
    const Case cases[] = {
        {u"B1*2", u"=B1*2"},
        {u"$B$1+B$2-$C4", u"=$B$1+B$2-$C4"},
        // The sign binds tighter than the power there, looser here; the power groups
        // from the left there, from the right here.
        {u"-2^2", u"=(-2)^2"},
        {u"-(2^2)", u"=-2^2"},
        {u"2^3^2", u"=(2^3)^2"},
        {u"2^(3^2)", u"=2^3^2"},
        {u"2^-B1", u"=2^-B1"},
        {u"(B1+B2)*(B3-B4)/B5", u"=(B1+B2)*(B3-B4)/B5"},
        {u"B1-(B2-B3)", u"=B1-(B2-B3)"},
        {u"+B1+B2", u"=B1+B2"},
        {u" B1 +\nB2 ", u"=B1+B2"},
        {u".5*B1", u"=0.5*B1"},
        {u"1E+3+2.50", u"=1000+2.5"},
        {u"sum(b5:a1)", u"=SUM(A1:B5)"},
        {u"SUM(A:A)+SUM($1:$3)", u"=SUM(A:A)+SUM($1:$3)"},
        {u"SUM(A1,B2:B3)", u"=SUM(A1:A1)+SUM(B2:B3)"},
        {u"COUNT(B1:B9)*COUNTA(A1:C3)", u"=COUNT(B1:B9)*COUNTA(A1:C3)"},
        {u"TRUNC(B1/3)+TRUNC(B2,0)", u"=INT(B1/3)+INT(B2)"},
        {u"ROUND(B1/3,2)", u"=ROUND(B1/3,2)"},
        {u"ABS(-B1)", u"=ABS(-B1)"},
        {u"COUNTIF(A1:A5,\">=3\")", u"=COUNTIF(A1:A5,\">=3\")"},
        {u"COUNTIF(A1:A5,5)", u"=COUNTIF(A1:A5,\"5\")"},
        {u"COUNTIF(A1:A5,-5)", u"=COUNTIF(A1:A5,\"-5\")"},
        {u"COUNTIF(A1:A5,\"say \"\"hi\"\"\")", u"=COUNTIF(A1:A5,\"say \"\"hi\"\"\")"},
        {u"COUNTIF(A1:A5,\"a~*b~?~~\")", u"=COUNTIF(A1:A5,\"a*b?~\")"},
        {u"COUNTIF(A1:A5,\"東京\")", u"=COUNTIF(A1:A5,\"東京\")"},
        {u"SUMIF(A1:A5,\">2\",B1:B5)", u"=SUMIF(A1:A5,\">2\",B1:B5)"},
        {u"SUMIF(B1:B5,\">2\")", u"=SUMIF(B1:B5,\">2\",B1:B5)"},
        {u"SUMIF(A:A,\"x\",B:B)", u"=SUMIF(A:A,\"x\",B:B)"},
        // N() reads a text as 0, as a reference does here; a bare reference to a text
        // is an error there.
        {u"N(A1)+1", u"=A1+1"},
        {u"A1+1", nullptr},
        {u"SUM(A1:C3)", u"=SUM(A1:C3)"},
        // The rounding form the writer gives MOD.
        {u"ROUND(B1,0)-ROUND(3,0)*TRUNC(ROUND(B1,0)/ROUND(3,0))", u"=MOD(B1,3)"},
        {u"ROUND(B1,0)-ROUND(3,0)*TRUNC(ROUND(B2,0)/ROUND(3,0))",
         u"=ROUND(B1,0)-ROUND(3,0)*INT(ROUND(B2,0)/ROUND(3,0))"},
        // Computed differently, or not expressible.
        {u"INT(B1)", nullptr},
        {u"MOD(B1,3)", nullptr},
        {u"B1&B2", nullptr},
        {u"B1>2", nullptr},
        {u"IF(B1,1,2)", nullptr},
        {u"B1%", nullptr},
        {u"\"x\"", nullptr},
        {u"TRUE", nullptr},
        {u"#REF!", nullptr},
        {u"{1,2}", nullptr},
        {u"Total*2", nullptr},
        {u"Sheet2!B1", nullptr},
        {u"'My sheet'!B1", nullptr},
        {u"AA1", nullptr},
        {u"B32001", nullptr},
        {u"B1:B2", nullptr},
        {u"SUM(A1:A5 B1:B5)", nullptr},
        {u"SUM(A1:A5,)", nullptr},
        {u"SUM(1,2)", nullptr},
        {u"COUNTIF(A1:A5,\"a*\")", nullptr},
        {u"COUNTIF(A1:A5,B1)", nullptr},
        {u"SUMIF(A1:B5,\"x\",C1:D5)", nullptr},
        {u"SUMIF(A:A,\"x\",B1:B5)", nullptr},
        {u"SUMIF(A1:A5,\"x\",B2:B6)", nullptr},
        {u"B1+", nullptr},
        {u"(B1", nullptr},
        {u"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.from).toStdString());
        // Zero offsets read the formula in place. textCell marks A1 and C3 as texts, which decides
        // the N() cases.
        const auto got = FormulaFromExcel(QString::fromUtf16(c.from), {0, 0, textCell});
        if (!c.to) {
            // The streamed message is built only when the expectation fails, that is when got
            // holds a value, so it shows the unexpected translation.
            EXPECT_FALSE(got.has_value()) << got->text.toStdString();
            continue;
        }
        // ASSERT stops the case here, so got is dereferenced below only when it holds a value.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->text, QString::fromUtf16(c.to));
    }
}

TEST(XlsxFormulasTest, SharedFormulasMoveTheirRelativeReferences)
{
    // moved reads a formula shifted by cols columns and rows rows, as a shared formula's copy is.
    // Relative parts move and $ parts stay: with rows 2, A1 becomes A3, C$1 and $B$1 stay, and $D1
    // becomes $D3. Whole columns and rows move too, so 1:2 moved by three rows becomes 4:5. A move
    // off the sheet is refused: A1 up one row reaches row 0, and Z1 right one column passes Z.
    const auto moved = [](const char16_t* text, int cols, int rows) {
        const auto got = FormulaFromExcel(QString::fromUtf16(text), {cols, rows, {}});
        return got ? got->text : QStringLiteral("(refused)");
    };
    EXPECT_EQ(moved(u"A1*2+$B$1+C$1+$D1", 0, 2), u"=A3*2+$B$1+C$1+$D3");
    EXPECT_EQ(moved(u"SUM(A1:A5)+SUM(A:A)+SUM(1:2)", 1, 3), u"=SUM(B4:B8)+SUM(B:B)+SUM(4:5)");
    EXPECT_EQ(moved(u"B2", -1, -1), u"=A1");
    EXPECT_EQ(moved(u"A1", 0, -1), u"(refused)");
    EXPECT_EQ(moved(u"Z1", 1, 0), u"(refused)");
}

TEST(XlsxFormulasTest, HighestRowNamed)
{
    // maxRow is the largest row number in the formula: 50 from A1:A50 against 7 from B7. A whole
    // column names no row and gives 0.
    EXPECT_EQ(FormulaFromExcel(u"SUM(A1:A50)+B7")->maxRow, 50);
    EXPECT_EQ(FormulaFromExcel(u"SUM(C:C)")->maxRow, 0);
}

TEST(XlsxFormulasTest, ProgramFormulasInTheWorkbooksSyntax)
{
    // In this direction INT is written as TRUNC, and MOD as its rounding form, put in parentheses
    // where it is an operand of a tighter operator. A reference to a text cell is wrapped in N(),
    // a * in a COUNTIF criterion becomes ~*, and numbers take their shortest form. Refusals
    // include a single cell in SUM, a reversed range, a unary plus, an unknown function name and a
    // row past the bound of 20.
    const Case cases[] = {
        {u"=B1*2", u"B1*2"},
        {u"=$B$1+B$2-$C4", u"$B$1+B$2-$C4"},
        {u"=-2^2", u"-(2^2)"},
        {u"=(-2)^2", u"-2^2"},
        {u"=2^3^2", u"2^(3^2)"},
        {u"=2^-1", u"2^-1"},
        {u"=-2*3", u"-2*3"},
        {u"=10-2-3", u"10-2-3"},
        {u"=10-(2-3)", u"10-(2-3)"},
        {u"=1E3+B1", u"1000+B1"},
        {u"=0.1", u"0.1"},
        {u"=INT(B1)", u"TRUNC(B1)"},
        {u"=MOD(B1,3)", u"ROUND(B1,0)-ROUND(3,0)*TRUNC(ROUND(B1,0)/ROUND(3,0))"},
        {u"=MOD(B1+1,3)*2", u"(ROUND(B1+1,0)-ROUND(3,0)*TRUNC(ROUND(B1+1,0)/ROUND(3,0)))*2"},
        {u"=ROUND(B1,-2)+ABS(B2)", u"ROUND(B1,-2)+ABS(B2)"},
        {u"=SUM(A:A)+SUM(1:1)+SUM($A$1:B5)", u"SUM(A:A)+SUM(1:1)+SUM($A$1:B5)"},
        {u"=COUNT(A1:A3)+COUNTA(A1:A3)", u"COUNT(A1:A3)+COUNTA(A1:A3)"},
        {u"=COUNTIF(A1:A5,\"a*b\")", u"COUNTIF(A1:A5,\"a~*b\")"},
        {u"=COUNTIF(A1:A5,\">=3\")", u"COUNTIF(A1:A5,\">=3\")"},
        {u"=COUNTIF(A1:A5,\"say \"\"hi\"\"\")", u"COUNTIF(A1:A5,\"say \"\"hi\"\"\")"},
        {u"=SUMIF(A1:A5,\">2\",B1:B5)", u"SUMIF(A1:A5,\">2\",B1:B5)"},
        {u"=A1+1", u"N(A1)+1"},
        {u"=SUM(A1:A1)", u"SUM(A1:A1)"},
        // Errors of the evaluator, and what the workbook computes otherwise.
        {u"=A1&B1", nullptr},
        {u"=+5", nullptr},
        {u"=SUM(A1)", nullptr},
        {u"=SUM(B2:A1)", nullptr},
        {u"=SUM(A1:B)", nullptr},
        {u"=B21", nullptr},
        {u"=SU(A1:A2)", nullptr},
        {u"=A+1", nullptr},
        {u"=A1.5", nullptr},
        {u"=1,2", nullptr},
        {u"=ABS(1,2)", nullptr},
        {u"=(1+2", nullptr},
        {u"=", nullptr},
        {u"=SUMIF(A1:B5,\"x\",C1:D5)", nullptr},
        {u"=SUMIF(A:A,\"x\",B1:B5)", nullptr},
        {u"=COUNTIF(A1:A5,\">a*\")", nullptr},
        {u"=COUNTIF(A1:A5,\" 5\")", nullptr},
        {u"=2.5E*3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.from).toStdString());
        // The row bound 20 makes B21 one row too far; textCell marks A1 and C3 as texts.
        const auto got = FormulaToExcel(QString::fromUtf16(c.from), {20, 0, 0, textCell});
        if (!c.to) {
            EXPECT_FALSE(got.has_value()) << got->toStdString();
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, QString::fromUtf16(c.to));
    }
}

TEST(XlsxFormulasTest, WrittenFormulasReadBackUnchanged)
{
    // Each formula here must survive FormulaToExcel and then FormulaFromExcel unchanged. That
    // includes the MOD rounding form, the N() added for the text cells A1 and C3, escaped criteria
    // and a number needing seventeen significant digits.
    const char16_t* formulas[] = {
        u"=B1*2",
        u"=-2^2",
        u"=2^3^2",
        u"=(-2)^2",
        u"=2^-B2*4",
        u"=-B1*B2",
        u"=B1--B2",
        u"=INT(B1/3)",
        u"=MOD(-7,3)",
        u"=MOD(B1,B2)*2",
        u"=ROUND(B1,-2)",
        u"=SUM(A:A)",
        u"=SUM($1:$2)",
        u"=COUNT(A1:C3)",
        u"=COUNTA(A1:C3)",
        u"=A1+C3",
        u"=COUNTIF(A1:A5,\"a*b?\")",
        u"=COUNTIF(A1:A5,\"<>5\")",
        u"=SUMIF(B1:B5,\">=2\",D1:D5)",
        u"=0.30000000000000004",
    };
    for (const char16_t* f : formulas) {
        const QString formula = QString::fromUtf16(f);
        SCOPED_TRACE(formula.toStdString());
        // The row bound 32000 admits every reference used in these formulas.
        const auto excel = FormulaToExcel(formula, {32000, 0, 0, textCell});
        ASSERT_TRUE(excel.has_value());
        const auto back = FormulaFromExcel(*excel, {0, 0, textCell});
        ASSERT_TRUE(back.has_value()) << excel->toStdString();
        EXPECT_EQ(back->text, formula);
    }
}

TEST(XlsxFormulasTest, NestedModuloStaysWithinTheWorkbooksLimits)
{
    // Each MOD names its arguments twice there: nested, the text would grow fourfold a level.
    QString nested = u"B1"_s;
    // Twelve levels would repeat B1 4^12 times, that is 16,777,216 times, so the translator must
    // refuse the formula. Three levels fit and read back as the same nested MOD.
    for (int level = 0; level < 12; ++level)
        nested = u"MOD("_s + nested + u",2)"_s;
    EXPECT_FALSE(FormulaToExcel(u'=' + nested).has_value());
    const auto three = FormulaToExcel(u"=MOD(MOD(MOD(B1,2),3),4)"_s);
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(FormulaFromExcel(*three)->text, u"=MOD(MOD(MOD(B1,2),3),4)");
    // What is written must read back: a formula deeper than the reader takes is refused.
    const QString deep = u"=MOD(-A2,------------------MOD(-A2,--------------------MOD(-A2,"
                         u"---------------------6)-------------------6)-----6)"_s;
    // When the translator refuses the deep formula, nothing further is checked; both calls use the
    // default options.
    if (const auto written = FormulaToExcel(deep))
        EXPECT_TRUE(FormulaFromExcel(*written).has_value());
}

} // namespace
