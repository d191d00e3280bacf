/*
 * Fixes the text form of parameter values: what WriteParamText produces for each type, what
 * ReadParamText accepts, and that real numbers, integers, flags and strings come back as they were
 * written. Doubles are compared bit for bit, since a lost last digit or sign of zero would
 * otherwise go unnoticed. A failed read must raise the extractor error and leave its target as it
 * was. The injector and the extractor, which bind these texts to a variable through a pointer, are
 * checked last.
 */
#include "framework/BParamToBlkExtractor.h"
#include "framework/BlkToBParamInjector.h"
#include "framework/ParamTextForm.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

DesData Row(const std::vector<double>& xs)
{
    return DesData(PointeeRef<DesDataInfo>(new DesDataInfo(static_cast<int>(xs.size()))), xs);
}

std::vector<double> Elements(const DesData& value)
{
    const double* data = value.GetData(0);
    if (!data)
        return {};
    return std::vector<double>(data, data + value.GetInfo()->GetNumDoubles());
}

// The same doubles bit for bit (NaN equals NaN, -0 differs from 0).
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // The empty case is settled first, because data() of an empty vector may be null and memcmp
    // must not be given a null pointer.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// A decimal comma and grouped thousands, as some hosts set process-wide.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The characters of this string are group sizes by their code, so "\3" means groups of three:
    // 1234567 would print as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

// Sets the process-wide locale for one scope. The destructor puts the old one back even when the
// test leaves early, so later tests do not run with decimal commas.
class GlobalLocale {
public:
    explicit GlobalLocale(const std::locale& locale) : previous_(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(previous_); }

private:
    std::locale previous_;
};

// The second argument is both the starting value and the value expected after the failed read.
template <class T>
void ExpectExtractorError(const std::string& text, T unchanged)
{
    T value = unchanged;
    try {
        ReadParamText(text, value);
        ADD_FAILURE() << "read \"" << text << "\"";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:BlockParamExtractorError") << text;
        EXPECT_EQ(e.message(), "Internal error during block param extraction") << text;
    }
    EXPECT_EQ(value, unchanged) << text;
}

TEST(ParamTextForm, WritesEachType)
{
    EXPECT_EQ(WriteParamText(42), "42");
    EXPECT_EQ(WriteParamText(-7), "-7");
    EXPECT_EQ(WriteParamText(true), "1");
    EXPECT_EQ(WriteParamText(false), "0");
    EXPECT_EQ(WriteParamText(std::string("  Queue length, len  ")), "  Queue length, len  ");
    // One digit before the point and sixteen after it make 17 significant digits, enough to read a
    // finite double back exactly.
    EXPECT_EQ(WriteParamText(DesData(3.0)), "3.0000000000000000e+00");
    // Braces and commas come with several elements; the single 3.0 above is written bare.
    EXPECT_EQ(WriteParamText(Row({1, kInf, -kInf, kNaN})),
              "{ 1.0000000000000000e+00, INF, -INF, NAN }");
    EXPECT_EQ(WriteParamText(Row({})), "");
    EXPECT_EQ(WriteParamText(DesData(PointeeRef<DesDataInfo>(new DesDataInfo(-1)), 0.0)), "");
    EXPECT_EQ(WriteParamText(std::vector<DesData>{DesData(1.0), DesData(2.0)}), "0");
}

TEST(ParamTextForm, ComplexValueWritesItsRealParts)
{
    const int dims[] = {1, 2};
    const double re[] = {1.5, -2.0}, im[] = {7.0, 8.0};
    DesData value(DesDataInfo(2, 0, 1, 0, 2, dims), re, im);
    // The imaginary parts 7 and 8 are missing from the text, so reading it back cannot restore the
    // complex value.
    EXPECT_EQ(WriteParamText(value), "{ 1.5000000000000000e+00, -2.0000000000000000e+00 }");
}

TEST(ParamTextForm, NumbersReadBackBitForBit)
{
    // The third row holds the hard cases: 0.1 and 1/3 have no exact binary form, -0.0 must keep
    // its sign, 5e-324 is the smallest subnormal, and DBL_MAX would overflow if its digits were
    // rounded up.
    const std::vector<std::vector<double>> values = {
        {3.0},
        {1, kInf, -kInf, kNaN},
        {0.1, 1.0 / 3.0, -0.0, 5e-324, DBL_MAX, -DBL_MIN, 123456789.0123456789},
        {},
    };
    for (const auto& xs : values) {
        const std::string text = WriteParamText(Row(xs));
        DesData read(99.0);
        ReadParamText(text, read);
        EXPECT_TRUE(SameBits(Elements(read), Elements(Row(xs)))) << text;
        EXPECT_EQ(read.GetInfo()->GetWidth(), static_cast<int>(xs.size())) << text;
        // The text carries no shape, so what is read becomes a real, one-dimensional value with as
        // many elements as the text held.
        if (!xs.empty()) {
            EXPECT_EQ(read.GetInfo()->GetNumDims(), 1);
            EXPECT_EQ(read.GetInfo()->GetDims()[0], static_cast<int>(xs.size()));
            EXPECT_EQ(read.GetInfo()->GetComplexity(), 0);
            EXPECT_EQ(read.GetInfo()->GetFrameness(), 0);
        }
    }
}

TEST(ParamTextForm, OtherTypesReadBack)
{
    for (int x : {0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        int read = 5;
        ReadParamText(WriteParamText(x), read);
        EXPECT_EQ(read, x);
    }
    for (bool x : {false, true}) {
        // Starts as the opposite value, so a read that assigned nothing would fail.
        bool read = !x;
        ReadParamText(WriteParamText(x), read);
        EXPECT_EQ(read, x);
    }
    // Titles, labels and figure positions keep their blanks; blank and empty texts stay so.
    for (std::string x : {"Queue length", "  two  blanks  ", "[10 20 300 400]", "   ", ""}) {
        std::string read = "before";
        ReadParamText(WriteParamText(x), read);
        EXPECT_EQ(read, x);
    }
}

TEST(ParamTextForm, ElementSeparators)
{
    // Blanks, commas and braces all merely separate, and braces need not match: ",, 1 ,,{2}} "
    // holds just 1 and 2. In "2.5x 3" the x is dropped and reading goes on after the next blank.
    const struct {
        const char* text;
        std::vector<double> elements;
    } cases[] = {
        {"1,2", {1, 2}},
        {"1 2", {1, 2}},
        {"{ 1, 2 }", {1, 2}},
        {"{1,2}", {1, 2}},
        {",, 1 ,,{2}} ", {1, 2}},
        {"", {}},
        {"   ", {}},
        {"{ }", {}},
        {"-INF", {-kInf}},
        // Tabs and line ends are no separators: the number read ends the token.
        {"1\t2", {1}},
        {"2.5x 3", {2.5, 3}},
    };
    for (const auto& c : cases) {
        DesData read;
        ReadParamText(c.text, read);
        EXPECT_TRUE(SameBits(Elements(read), c.elements)) << '"' << c.text << '"';
    }
}

TEST(ParamTextForm, IntReadsTheLongestPrefix)
{
    // Leading white space is skipped and reading stops at the first character that cannot continue
    // the integer, so 7.9 gives 7.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"  42abc", 42}, {"-3", -3}, {"+5", 5}, {"7.9", 7}, {"\t 8", 8}};
    for (const auto& c : cases) {
        int read = 0;
        ReadParamText(c.text, read);
        EXPECT_EQ(read, c.value) << c.text;
    }
}

TEST(ParamTextForm, FailuresNameTheExtractorAndAssignNothing)
{
    // The last text is well formed but too large for a 32-bit int; it is refused, not cut to the
    // limit.
    for (const char* text : {"", "   ", "abc", "99999999999"})
        ExpectExtractorError<int>(text, 5);
    // A flag is not read as "any number but zero": 2 and -1 fail just as words do.
    for (const char* text : {"", "  ", "2", "-1", "true", "x"})
        ExpectExtractorError<bool>(text, true);
    // The writer's INF and NAN can be read, but these other spellings cannot. One bad token fails
    // the whole text, so the 1 before abc is not kept.
    for (const char* text : {"inf", "nan", "Inf", "NaN", "1 abc", "{ 1, - }", "1e999"}) {
        DesData value(4.0);
        try {
            ReadParamText(text, value);
            ADD_FAILURE() << text;
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), "Halvex:BlockParamExtractorError") << text;
            EXPECT_EQ(e.message(), "Internal error during block param extraction") << text;
        }
        EXPECT_TRUE(SameBits(Elements(value), {4.0})) << text;
    }
}

TEST(ParamTextForm, DecimalCommaLocaleChangesNothing)
{
    // The locale takes ownership of the new facet, so nothing here deletes it.
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaNumbers));
    EXPECT_EQ(WriteParamText(DesData(3.5)), "3.5000000000000000e+00");
    EXPECT_EQ(WriteParamText(1234567), "1234567");
    DesData read;
    // The comma still separates elements under this locale, which gives two numbers and not three
    // or four.
    ReadParamText("3.5, 1234.25", read);
    EXPECT_TRUE(SameBits(Elements(read), {3.5, 1234.25}));
    int count = 0;
    ReadParamText("1234567", count);
    EXPECT_EQ(count, 1234567);
}

TEST(ParamTextForm, InjectorAndExtractorGoThroughTheirParameter)
{
    const std::string name = "Capacity";
    DesData value = Row({1, 2});
    BlkToBParamInjector<DesData> injector(&name, &value);
    EXPECT_EQ(injector.GetName(), "Capacity");
    value = DesData(kInf);  // an injector reads the value when asked, not when made
    EXPECT_EQ(injector.GetValueText(), "INF");

    std::string title;
    BParamToBlkExtractor<std::string>(&title).Extract("Average wait, w");
    EXPECT_EQ(title, "Average wait, w");
}

}  // namespace
