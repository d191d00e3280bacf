/*
 * Checks the evaluator that turns a text expression into an array of numbers, characters or cells.
 * Success gives an array the caller must free and an empty error text; failure gives null and a
 * message. Most tests are tables of texts with the expected shape and column-major contents, or
 * with a fragment of the expected message. The last test feeds in texts of about ten megabytes to
 * show that neither nesting nor length exhausts the stack.
 */
#include <korrin/block/kn_eval.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ArrayDeleter {
    void operator()(zxArray* a) const { zxDestroyArray(a); }
};
using Array = std::unique_ptr<zxArray, ArrayDeleter>;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN never equals itself, so two NaNs are matched explicitly. Infinities match by sign, and 0
// matches -0.
bool SameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Records a failure when the text does not evaluate but still returns the null array, so callers
// must check it before reading.
Array Eval(const std::string& text)
{
    std::string error;
    Array a(knEvalText(text, error));
    EXPECT_TRUE(a) << "'" << text << "': " << error;
    // An array and an error message must not come together.
    EXPECT_TRUE(!a || error.empty());
    return a;
}

struct NumberCase {
    const char* text;
    zxSize rows, cols;
    // For "[1 2;3 4]" this is {1, 3, 2, 4}, going down the first column and then the second.
    std::vector<double> re;   // column-major
    std::vector<double> im;   // empty: real
};

TEST(KnEvalNumbers, EvaluateToDoubleArraysOfTheirShape)
{
    // Inside brackets a space before a sign but not after it starts a new element: "[1 -2]" has
    // two, "[1 - 2]" has one, and "[1 -2 + 3]" gives 1 and 1. Parentheses turn this off, so "[(1
    // -2)]" is -1. An empty array joined into a row adds nothing, so "4 [] 5 6" has three
    // elements. A quote transposes and negates imaginary parts, while a dot and quote only
    // transpose. A real number scales the parts of a complex one separately; a full product would
    // turn 0 times infinity into NaN in "2*(1e999i)".
    const NumberCase cases[] = {
        {"3", 1, 1, {3}, {}},
        {"  -2.5e3 ", 1, 1, {-2500}, {}},
        {".5", 1, 1, {0.5}, {}},
        {"1e999", 1, 1, {kInf}, {}},
        {"-1e999", 1, 1, {-kInf}, {}},
        {"1e-999", 1, 1, {0}, {}},
        {"Inf", 1, 1, {kInf}, {}},
        {"-Inf", 1, 1, {-kInf}, {}},
        {"NaN", 1, 1, {kNaN}, {}},
        {"pi", 1, 1, {3.141592653589793}, {}},
        {"3+4i", 1, 1, {3}, {4}},
        {"2j", 1, 1, {0}, {2}},
        {"-(1-2i)", 1, 1, {-1}, {2}},
        {"(1+2i)*(3-1i)", 1, 1, {5}, {5}},
        {"(1+2i)/(1+2i)", 1, 1, {1}, {}},
        {"2*(1e999i)", 1, 1, {0}, {kInf}},
        {"(1e999i)*2", 1, 1, {0}, {kInf}},
        {"3+4i-4i", 1, 1, {3}, {}},
        {"1+2*3", 1, 1, {7}, {}},
        {"(1+2)*3", 1, 1, {9}, {}},
        {"8/2/2", 1, 1, {2}, {}},
        {"1-2-3", 1, 1, {-4}, {}},
        {"--+-1", 1, 1, {-1}, {}},
        {"1/0", 1, 1, {kInf}, {}},
        {"[]", 0, 0, {}, {}},
        {"[ ]", 0, 0, {}, {}},
        {"[1 2 3]", 1, 3, {1, 2, 3}, {}},
        {"[1,2,3]", 1, 3, {1, 2, 3}, {}},
        {"[1, 2 ,3]", 1, 3, {1, 2, 3}, {}},
        {"[1 2;3 4]", 2, 2, {1, 3, 2, 4}, {}},
        {"[1 2\n3 4]", 2, 2, {1, 3, 2, 4}, {}},
        {"[1;2;]", 2, 1, {1, 2}, {}},
        {"[1 -2]", 1, 2, {1, -2}, {}},
        {"[1 - 2]", 1, 1, {-1}, {}},
        {"[1 -2 + 3]", 1, 2, {1, 1}, {}},
        {"[(1 -2)]", 1, 1, {-1}, {}},
        {"[1 2i]", 1, 2, {1, 0}, {0, 2}},
        {"[[1 2] 3; 4 [] 5 6]", 2, 3, {1, 4, 2, 5, 3, 6}, {}},
        {"[[1;2] [3;4]]", 2, 2, {1, 2, 3, 4}, {}},
        {"[1 2]*2", 1, 2, {2, 4}, {}},
        {"2-[1 2]", 1, 2, {1, 0}, {}},
        {"[3 1 4 2 1 7 5 2].'", 8, 1, {3, 1, 4, 2, 1, 7, 5, 2}, {}},
        {"[1 2;3 4]'", 2, 2, {1, 2, 3, 4}, {}},
        {"[1 2;3 4;5 6].'", 2, 3, {1, 2, 3, 4, 5, 6}, {}},
        {"[1+2i 3]'", 2, 1, {1, 3}, {-2, 0}},
        {"[1+2i 3].'", 2, 1, {1, 3}, {2, 0}},
        {"(1+2i)'", 1, 1, {1}, {-2}},
        {"2'", 1, 1, {2}, {}},
        {"2.5.'", 1, 1, {2.5}, {}},
        {"2.'", 1, 1, {2}, {}},
        {"pi.'", 1, 1, {3.141592653589793}, {}},
        {"-[1 2]'", 2, 1, {-1, -2}, {}},
        {"[1 2]''", 1, 2, {1, 2}, {}},
        {"[1 2]'*2", 2, 1, {2, 4}, {}},
        {"[[1 2]' [3;4]]", 2, 2, {1, 2, 3, 4}, {}},
        {"[]'", 0, 0, {}, {}},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        Array a = Eval(c.text);
        ASSERT_TRUE(a);
        ASSERT_EQ(zxGetClassID(a.get()), zxDOUBLE_CLASS);
        EXPECT_EQ(zxGetM(a.get()), c.rows);
        EXPECT_EQ(zxGetN(a.get()), c.cols);
        // Stops here on a wrong count, because the loop below reads as many elements as the table
        // lists.
        ASSERT_EQ(zxGetNumberOfElements(a.get()), c.re.size());
        // A result whose imaginary parts are all zero must come back as real: "3+4i-4i" is plain
        // 3.
        ASSERT_EQ(zxIsComplex(a.get()), !c.im.empty());
        for (std::size_t k = 0; k < c.re.size(); ++k) {
            EXPECT_TRUE(SameDouble(zxGetPr(a.get())[k], c.re[k])) << k << ": " << zxGetPr(a.get())[k];
            if (!c.im.empty()) {
                EXPECT_TRUE(SameDouble(zxGetPi(a.get())[k], c.im[k])) << k;
            }
        }
    }
}

TEST(KnEvalNumbers, ElementwiseOnSameShapes)
{
    // The star works element by element, not as a matrix product. In column-major order: 1*2-0.5 =
    // 1.5, 3*4-0.5 = 11.5, 2*3-0.5 = 5.5 and 4*5-0.5 = 19.5.
    Array a = Eval("[1 2;3 4]*[2 3;4 5] - [1 1;1 1]/2");
    ASSERT_TRUE(a);
    const double expected[] = {1.5, 11.5, 5.5, 19.5};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(zxGetPr(a.get())[k], expected[k]);
}

TEST(KnEvalNumbers, ReadTheSameUnderADecimalCommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because later setlocale calls may overwrite the text the returned pointer refers to.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    Array a = Eval("3.5");
    // Restored before any check that could leave the test early, since the locale belongs to the
    // whole process.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(a);
    EXPECT_EQ(zxGetScalar(a.get()), 3.5);
}

// Copies the text and frees the buffer it came in. The "<null>" marker keeps a failed conversion
// apart from an empty text.
std::string Chars(const zxArray* a)
{
    char* text = zxArrayToString(a);
    std::string s = text ? text : "<null>";
    zxFree(text);
    return s;
}

TEST(KnEvalText, QuotedTextGivesCharArrays)
{
    struct Case {
        const char* text;
        zxSize rows, cols;
        const char* chars;   // column-major
    } cases[] = {
        {"'abc'", 1, 3, "abc"},
        {"''", 0, 0, ""},
        {"'it''s'", 1, 4, "it's"},
        {"' a b '", 1, 5, " a b "},
        {"['ab' 'cd']", 1, 4, "abcd"},
        {"['ab';'cd']", 2, 2, "acbd"},
        {"['' '']", 0, 0, ""},
        {"'[1 2'", 1, 4, "[1 2"},
        {"'ab'.'", 2, 1, "ab"},
        {"['ab';'cd']'", 2, 2, "abcd"},
    };
    // The characters are compared in column-major order, so "['ab';'cd']" reads "acbd" and its
    // transpose "abcd". A doubled quote inside the text stands for one quote, and brackets inside
    // quotes are plain characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Array a = Eval(c.text);
        ASSERT_TRUE(a);
        ASSERT_EQ(zxGetClassID(a.get()), zxCHAR_CLASS);
        EXPECT_EQ(zxGetM(a.get()), c.rows);
        EXPECT_EQ(zxGetN(a.get()), c.cols);
        EXPECT_EQ(Chars(a.get()), c.chars);
    }
}

TEST(KnEvalCells, EachElementBecomesACell)
{
    // In braces an empty array keeps a cell of its own, unlike in brackets, where it vanishes. The
    // inner {7} stays a cell within a cell, and the space before -1 starts a new element.
    Array a = Eval("{[1 2], [], 5; 'x' {7} -1}");
    ASSERT_TRUE(a);
    ASSERT_TRUE(zxIsCell(a.get()));
    EXPECT_EQ(zxGetM(a.get()), 2u);
    EXPECT_EQ(zxGetN(a.get()), 3u);
    // Column-major: {[1 2], 'x', [], {7}, 5, -1}
    EXPECT_EQ(zxGetN(zxGetCell(a.get(), 0)), 2u);
    EXPECT_EQ(Chars(zxGetCell(a.get(), 1)), "x");
    EXPECT_TRUE(zxIsDouble(zxGetCell(a.get(), 2)));
    EXPECT_TRUE(zxIsEmpty(zxGetCell(a.get(), 2)));
    ASSERT_TRUE(zxIsCell(zxGetCell(a.get(), 3)));
    EXPECT_EQ(zxGetScalar(zxGetCell(zxGetCell(a.get(), 3), 0)), 7.0);
    EXPECT_EQ(zxGetScalar(zxGetCell(a.get(), 4)), 5.0);
    EXPECT_EQ(zxGetScalar(zxGetCell(a.get(), 5)), -1.0);

    // Transposing 3x2 gives 2x3 with the pairs as columns: {1, 'x', 2, 'y', 3, 'z'}, so index 2
    // holds 2 and index 3 holds 'y'.
    Array column = Eval("{1, 'x'; 2, 'y'; 3, 'z'}'");
    ASSERT_TRUE(column);
    EXPECT_EQ(zxGetM(column.get()), 2u);
    EXPECT_EQ(zxGetN(column.get()), 3u);
    EXPECT_EQ(zxGetScalar(zxGetCell(column.get(), 2)), 2.0);
    EXPECT_EQ(Chars(zxGetCell(column.get(), 3)), "y");

    Array empty = Eval("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(zxIsCell(empty.get()));
    EXPECT_TRUE(zxIsEmpty(empty.get()));
}

struct BadCase {
    // A std::string, not a C string, because one case is a single zero character, which would
    // otherwise read as empty text.
    std::string text;
    const char* messagePart;
};

TEST(KnEvalBad, FailCleanlyWithAMessage)
{
    // Positions in messages count from 1: in "[1 2]+[1 2 3]" the plus is character 6. In "1.2.'3"
    // the number ends at 1.2 and is transposed, which leaves the 3 as the unexpected part. A quote
    // after a space, as in "[1 2] '", is not taken as a transpose.
    const BadCase cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"[1 2", "not closed"},
        {"1+", "missing"},
        {"[1 2;3]", "different lengths"},
        {"{1 2;3}", "different lengths"},
        {"{", "not closed"},
        {"'abc", "closing quote"},
        {"1 2", "unexpected '2'"},
        {"3)", "unexpected ')'"},
        {"(1", "not closed"},
        {"[1 2)", "expected ']'"},
        {"[1,,2]", "missing before ','"},
        {"[,1]", "missing before ','"},
        {"[1(2)]", "expected ','"},
        {"2x", "after a number"},
        {"1.2.3", "after a number"},
        {"1.2.'3", "unexpected '3'"},
        {"[1 2] '", "unexpected"},
        {"'", "closing quote"},
        {"1e", "exponent"},
        {"0x10", "after a number"},
        {"foo", "unknown name 'foo'"},
        {"1 +* 2", "missing before '*'"},
        {"[1 2]+[1 2 3]", "1x2 and 1x3 do not agree (at character 6)"},
        {"'a'+1", "numbers"},
        {"-'a'", "sign"},
        {"{1}*2", "numbers"},
        {"[1 'a']", "cannot join"},
        {"[{1} 2]", "cannot join"},
        {"[[1;2] 3]", "rows"},
        {std::string(1, '\0'), "missing"},
        {std::string(5000, '(') + "1" + std::string(5000, ')'), "nest deeper"},
    };
    for (const BadCase& c : cases) {
        // Cut to 40 characters so that the deeply nested case does not flood the output.
        SCOPED_TRACE(c.text.substr(0, 40));
        // Starts with old text so that the check below also proves it was replaced by the new
        // message.
        std::string error = "stale";
        Array a(knEvalText(c.text, error));
        EXPECT_FALSE(a);
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

TEST(KnEvalBad, GoodTextClearsAStaleError)
{
    std::string error = "stale";
    Array a(knEvalText("1", error));
    EXPECT_TRUE(a);
    EXPECT_TRUE(error.empty());
}

// Ten megabytes of each shape that could recurse or blow up: refused or evaluated, never a crash.
TEST(KnEvalLarge, TenMegabyteTextsAreHandledWithoutDeepRecursion)
{
    // This is 10485760 characters. Runs of open brackets or braces must be refused, while a run of
    // as many minus signs must evaluate, so signs cannot cost a level of nesting each.
    const std::size_t size = 10 << 20;
    struct Case {
        std::string text;
        bool evaluates;
    } cases[] = {
        {std::string(size, '['), false},
        {std::string(size, '{'), false},
        {std::string(size, '-') + "1", true},
        {"'" + std::string(size, 'a') + "'", true},
    };
    std::string sum = "1";
    // Each round adds two characters to the first "1", so the length is odd and (length + 1) / 2
    // counts the ones: 10485761 characters add up to 5242881.
    while (sum.size() < size)
        sum += "+1";
    std::string row = "[";
    // The row ends as a bracket, pairs of "1 " and a bracket. With 5242880 pairs the length is
    // 10485762, and (length - 1) / 2 rounds down to the number of pairs.
    while (row.size() < size)
        row += "1 ";
    row += "]";
    for (Case& c : cases) {
        std::string error;
        Array a(knEvalText(c.text, error));
        EXPECT_EQ(static_cast<bool>(a), c.evaluates) << error;
    }
    std::string error;
    Array total(knEvalText(sum, error));
    ASSERT_TRUE(total);
    EXPECT_EQ(zxGetScalar(total.get()), static_cast<double>((sum.size() + 1) / 2));
    Array ones(knEvalText(row, error));
    ASSERT_TRUE(ones);
    EXPECT_EQ(zxGetN(ones.get()), (row.size() - 1) / 2);
}

}  // namespace
