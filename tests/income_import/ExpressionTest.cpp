#include "income_import/f_Expression.h"

#include <gtest/gtest.h>

#include <string>

namespace zov {
namespace {

constexpr const char* kOk = "执行表达式成功";
constexpr const char* kFailed = "执行表达式出错";
constexpr const char* kIllegalChars = "表达式含有非法字符";
constexpr const char* kTooLong = "表达式长度超过255个字符";

struct ExecCase {
    std::string expr;
    bool ok;
    const char* msg;
    std::string result;
};

// n copies of s, then tail.
std::string Repeat(const char* s, int n, const char* tail = "") {
    std::string out;
    for (int i = 0; i < n; ++i)
        out.append(s);
    out.append(tail);
    return out;
}

TEST(ExecExpression, AnswersValueOrReason) {
    const ExecCase cases[] = {
        // precedence, associativity and brackets
        {"1+2*3", true, kOk, "7"},
        {"(1+2)*3", true, kOk, "9"},
        {"10-2-3", true, kOk, "5"},
        {"8/2/2", true, kOk, "2"},
        {"2*(3+4)", true, kOk, "14"},
        {"((2))", true, kOk, "2"},
        // a plain number is handed back as it stands
        {"12.50", true, kOk, "12.50"},
        {"007.50", true, kOk, "007.50"},
        {"-5", true, kOk, "-5"},
        {"12.50+0", true, kOk, "12.5"},
        {"", true, kOk, ""},
        // failures inside the evaluation
        {"5/0", false, kFailed, "0"},
        {"0/0", false, kFailed, "0"},
        {"1/(2-2)", false, kFailed, "0"},
        {"*2", false, kFailed, "0"},
        {"1.2.3+1", false, kFailed, "0"},
        {"1.2.3", false, kFailed, "0"},
        {"+1.2.3", false, kFailed, "0"},
        {".", false, kFailed, "0"},
        {"()", false, kFailed, "0"},
        {"(1", false, kFailed, "0"},
        {"1)", false, kFailed, "0"},
        {"2(3)", false, kFailed, "0"},
        {"(1)(2)", false, kFailed, "0"},
        {"-", false, kFailed, "0"},
        // a binary operator needs both operands
        {"1+", false, kFailed, "0"},
        {"5000-", false, kFailed, "0"},
        {"5000+", false, kFailed, "0"},
        {"2*/3", false, kFailed, "0"},
        // signs at the start, after "(" and after another operator
        {"+1", true, kOk, "1"},
        {"-5+3", true, kOk, "-2"},
        {"(-3)*2", true, kOk, "-6"},
        {"-(2+3)", true, kOk, "-5"},
        {"--3", true, kOk, "3"},
        {"5000--300", true, kOk, "5300"},
        {"5000-+300", true, kOk, "4700"},
        {"2-(-3)", true, kOk, "5"},
        {"2*-3", true, kOk, "-6"},
        {"-2*3", true, kOk, "-6"},
        {"6/-4", true, kOk, "-1.5"},
        // characters outside plain arithmetic
        {"1 + 2", false, kIllegalChars, "0"},
        {"a+1", false, kIllegalChars, "0"},
        {"1,2", false, kIllegalChars, "0"},
        {"1>0", false, kIllegalChars, "0"},
        {"1,000.00+1", false, kIllegalChars, "0"},
        {"1+$f1col3$", false, kIllegalChars, "0"},
        {"１+1", false, kIllegalChars, "0"},
        // exact decimal arithmetic
        {"0.1+0.2-0.3", true, kOk, "0"},
        {"1.1*3", true, kOk, "3.3"},
        {"0.1*3-0.3", true, kOk, "0"},
        {"1/3*3", true, kOk, "1"},
        {"5000+1200.5-300", true, kOk, "5900.5"},
        {"8000.00+1200.50-350.25-120.00-60.50-0.00", true, kOk, "8669.75"},
        {"1234567.89*0.03", true, kOk, "37037.0367"},
        {"12345678901234567890123456789012345678901234567890-12345678901234567890123456789012345678901234567889", true,
         kOk, "1"},
        // the general format: 15 significant digits, plain from 0.00001 to 15 digits before the point
        {"10/4", true, kOk, "2.5"},
        {"1/3", true, kOk, "0.333333333333333"},
        {"2/3", true, kOk, "0.666666666666667"},
        {"1/7", true, kOk, "0.142857142857143"},
        {"0-1/3", true, kOk, "-0.333333333333333"},
        {"999999999999999+1", true, kOk, "1E15"},
        {"999999999999999*1", true, kOk, "999999999999999"},
        {"9999999999999999*1", true, kOk, "1E16"},
        {"123456789012345678*1", true, kOk, "1.23456789012346E17"},
        {"0.00001*0.1", true, kOk, "1E-6"},
        {"0-0.000001", true, kOk, "-1E-6"},
        {"0.00001*1", true, kOk, "0.00001"},
        {"0.000015*1", true, kOk, "0.000015"},
        {"0.0000015*1", true, kOk, "1.5E-6"},
        {"0.0000099999999999999999*1", true, kOk, "0.00001"},
        {"100000000000000000000000000000000000000000*100000000000000000000000000000000000000000", true, kOk, "1E82"},
        {"1/300000000000000000000000000000000000000000", true, kOk, "3.33333333333333E-42"},
        {"99999999999999999999*99999999999999999999", true, kOk, "1E40"},
        {"1/3-0.333333333333333333333333333333333333333", true, kOk, "3.33333333333333E-40"},
        {"9223372036854775807+1", true, kOk, "9.22337203685478E18"},
        {"4611686018427387904*4611686018427387904/4611686018427387904", true, kOk, "4.61168601842739E18"},
        // a whole number and a fraction whose sum has the 128-bit minimum as numerator: -2^127/7, then negated
        {"0-24305883351495604533098186245126300818-2/7", true, kOk, "-2.43058833514956E37"},
        {"-(0-24305883351495604533098186245126300818-2/7)", true, kOk, "2.43058833514956E37"},
        {"1/(0-24305883351495604533098186245126300818-2/7)", true, kOk, "-4.11423022787801E-38"},
        // the length limit
        {Repeat("1+", 127, "1"), true, kOk, "128"},
        {Repeat("1+", 127, "10"), false, kTooLong, "0"},
        {Repeat("1+", 150, "x"), false, kIllegalChars, "0"},
    };
    for (const auto& c : cases) {
        std::string msg = "stale", result = "stale";
        bool ok = ExecExpression(c.expr, msg, result);
        EXPECT_EQ(ok, c.ok) << c.expr;
        EXPECT_EQ(msg, c.msg) << c.expr;
        EXPECT_EQ(result, c.result) << c.expr;
    }
}

// The core behind ExecExpression also knows comparisons, "&" and ":", which its character check never lets through.
TEST(CalcExpression, ComparisonsAndConditionsBindBelowArithmetic) {
    const struct {
        const char* expr;
        const char* result;
    } cases[] = {
        {"2*3>5", "1"}, {"2>=3", "0"}, {"3<=3", "1"},  {"1<>1", "0"},      {"2=2", "1"},   {"1<2&3>2", "1"},
        {"1&0", "0"},   {"0:5", "0"},  {"1:5+1", "6"}, {"1>0&2>1:7", "7"}, {"MAX(1", "?"}, {"(1,2)", "?"},
    };
    for (const auto& c : cases) {
        if (std::string(c.result) == "?")
            EXPECT_THROW(CalcExpression(c.expr), rtl::EConvertError) << c.expr;
        else
            EXPECT_EQ(CalcExpression(c.expr), c.result) << c.expr;
    }
}

TEST(TJStack, EmptyStackAnswersEmptyText) {
    TJStack stack;
    EXPECT_EQ(stack.Top(), "");
    EXPECT_EQ(stack.Pop(), "");
    stack.Push("a");
    stack.Push("b");
    EXPECT_EQ(stack.Top(), "b");
    EXPECT_EQ(stack.Pop(), "b");
    EXPECT_EQ(stack.Pop(), "a");
    EXPECT_EQ(stack.Count(), 0);
}

TEST(TJExpr, NumbersAreRunsOfDigitsAndPointsAndMinusStandsAlone) {
    TJExpr expr("12.5.1-3>=2");
    std::vector<std::string> tokens;
    for (std::string t = expr.NextToken(); !expr.Eof(); t = expr.NextToken())
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"12.5.1", "-", "3", ">=", "2", "#"}));
}

} // namespace
} // namespace zov
