// The evaluator checked against exact rationals: generated arithmetic is evaluated by both, and each answer is
// compared as text with the rational value formatted from the rules of the general format (written here, apart from
// the evaluator's own formatter). TExprNumber is also checked operation by operation around the 128-bit edge.
//
// Runs are seeded: the seed is printed with every failure, and ZOV_EXPR_SEED=<n> repeats or varies a run.
#include "income_import/f_Expression.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zov {
namespace {

namespace mp = boost::multiprecision;
using Rational = mp::cpp_rational;

constexpr std::uint64_t kDefaultSeed = 20240229;

std::uint64_t Seed() {
    const char* text = std::getenv("ZOV_EXPR_SEED");
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FEngine(seed) {}
    // 0 .. n-1; the modulo bias is negligible for the small n used here.
    int Below(int n) { return static_cast<int>(FEngine() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    std::string Digits(int count, bool zeroFirstAllowed = true) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s.push_back(static_cast<char>('0' + (i == 0 && !zeroFirstAllowed ? 1 + Below(9) : Below(10))));
        return s;
    }

private:
    std::mt19937_64 FEngine;
};

mp::cpp_int Pow10(int n) {
    return mp::pow(mp::cpp_int(10), static_cast<unsigned>(n));
}

// An optional '-', digits with at most one '.': the value the text means.
Rational LiteralValue(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    mp::cpp_int digits = 0;
    int scale = 0;
    bool point = false;
    for (char c : text.substr(negative ? 1 : 0)) {
        if (c == '.') {
            point = true;
            continue;
        }
        digits = digits * 10 + (c - '0');
        if (point)
            ++scale;
    }
    return Rational(negative ? mp::cpp_int(-digits) : digits, Pow10(scale));
}

// What the evaluator takes for a plain number and hands back as written.
bool IsNumberLiteral(std::string_view text) {
    std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    int points = 0, digits = 0;
    for (char c : text.substr(first)) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

int DecimalLength(const mp::cpp_int& v) {
    return static_cast<int>(v.str().size());
}

// The general format with 15 significant digits: the value is rounded half away from zero to 15 significant
// digits; it is written plainly when the rounded value is at least 0.00001 and has at most 15 digits before the
// point, otherwise as a mantissa and a power of ten ("1E15", "-1.5E-6"); never trailing zeros.
std::string FormatGeneral(const Rational& value) {
    if (value == 0)
        return "0";
    mp::cpp_int num = abs(mp::numerator(value)), den = mp::denominator(value);
    // e is where the leading digit stands: 10^(e-1) <= num/den < 10^e.
    int e = DecimalLength(num) - DecimalLength(den);
    if (e >= 0 ? num >= den * Pow10(e) : num * Pow10(-e) >= den)
        ++e;
    int shift = 15 - e; // num/den * 10^shift has 15 digits before its point
    mp::cpp_int scaledNum = shift >= 0 ? num * Pow10(shift) : num;
    mp::cpp_int scaledDen = shift >= 0 ? den : den * Pow10(-shift);
    mp::cpp_int mantissa = scaledNum / scaledDen;
    if ((scaledNum % scaledDen) * 2 >= scaledDen)
        ++mantissa;
    if (mantissa == Pow10(15)) {
        mantissa = Pow10(14);
        ++e;
    }
    std::string digits = mantissa.str();
    while (digits.back() == '0')
        digits.pop_back();
    int count = static_cast<int>(digits.size());
    std::string out = value < 0 ? "-" : "";
    if (e < -4 || e > 15)
        return out + digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + "E" + std::to_string(e - 1);
    if (e <= 0)
        return out + "0." + std::string(-e, '0') + digits;
    if (count <= e)
        return out + digits + std::string(e - count, '0');
    return out + digits.substr(0, e) + "." + digits.substr(e);
}

Rational Apply(char op, const Rational& left, const Rational& right) {
    switch (op) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    default:
        return left / right;
    }
}

// The exact value of a well-formed text of the evaluator's arithmetic, by recursive descent:
// expression = term {(+|-) term}, term = factor {(*|/) factor}, factor = {sign} (number | "(" expression ")").
// A sign binds to the factor it stands before. nullopt: a division by zero somewhere in the text.
class TRationalEvaluator {
public:
    explicit TRationalEvaluator(std::string_view text) : FText(text) {}

    std::optional<Rational> Evaluate() {
        std::optional<Rational> value = Expression();
        EXPECT_EQ(FPos, FText.size()) << "the generator wrote a text outside the grammar: " << FText;
        return value;
    }

private:
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }

    template <class Operand>
    std::optional<Rational> Chain(Operand operand, char op1, char op2) {
        std::optional<Rational> value = operand();
        while (Peek() == op1 || Peek() == op2) {
            char op = FText[FPos++];
            std::optional<Rational> right = operand();
            if (value && right && (op != '/' || *right != 0))
                value = Apply(op, *value, *right);
            else
                value.reset();
        }
        return value;
    }

    std::optional<Rational> Expression() {
        return Chain([this] { return Term(); }, '+', '-');
    }

    std::optional<Rational> Term() {
        return Chain([this] { return Factor(); }, '*', '/');
    }

    std::optional<Rational> Factor() {
        char c = Peek();
        if (c == '+' || c == '-') {
            ++FPos;
            std::optional<Rational> value = Factor();
            if (value && c == '-')
                value = -*value;
            return value;
        }
        if (c == '(') {
            ++FPos;
            std::optional<Rational> value = Expression();
            EXPECT_EQ(Peek(), ')') << FText;
            ++FPos;
            return value;
        }
        std::size_t first = FPos;
        while ((Peek() >= '0' && Peek() <= '9') || Peek() == '.')
            ++FPos;
        EXPECT_LT(first, FPos) << FText;
        return LiteralValue(FText.substr(first, FPos - first));
    }

    std::string_view FText;
    std::size_t FPos = 0;
};

// What ExecExpression must answer for a well-formed text.
struct TExpected {
    bool ok;
    std::string msg;
    std::string result;
};

TExpected Expect(const std::string& text) {
    std::optional<Rational> value = TRationalEvaluator(text).Evaluate();
    if (!value)
        return {false, ExprMsgFailed, "0"};
    return {true, ExprMsgSucceeded, IsNumberLiteral(text) ? text : FormatGeneral(*value)};
}

// ---- generated expressions ----------------------------------------------------------------------------------

// What kind of formula to make: wage-like amounts, deep brackets and signs, long literals and products past 128
// bits, chains of divisions whose denominators grow past 128 bits, or values at the edge of the rounding.
enum class TShape { Amounts, Nested, Big, Fractions, Rounding };

// Writes random texts of the grammar above. Once the text has reached its length budget no further terms,
// factors or brackets are begun, so nearly every text stays within the evaluator's length limit.
class TExprGenerator {
public:
    TExprGenerator(TRandom& random, TShape shape) : FRandom(random), FShape(shape) {}

    std::string Generate() {
        FText.clear();
        FBudget = 120 + FRandom.Below(MaxExpressionLength - 130);
        Expression(0);
        return FText;
    }

private:
    bool Room() const { return static_cast<int>(FText.size()) < FBudget; }

    void Expression(int depth) {
        Term(depth);
        int terms = FShape == TShape::Fractions ? FRandom.Below(12) : FRandom.Below(depth == 0 ? 6 : 3);
        for (int i = 0; i < terms && Room(); ++i) {
            FText.push_back(FRandom.Chance(50) ? '+' : '-');
            Term(depth);
        }
    }

    void Term(int depth) {
        Factor(depth, false, false);
        int factors = FShape == TShape::Big || FShape == TShape::Fractions ? FRandom.Below(6) : FRandom.Below(3);
        for (int i = 0; i < factors && Room(); ++i) {
            bool divide = FRandom.Chance(FShape == TShape::Fractions ? 70 : 50);
            FText.push_back(divide ? '/' : '*');
            Factor(depth, true, divide);
        }
    }

    // A later factor multiplies or divides the term so far; a divisor may be zero.
    void Factor(int depth, bool later, bool divisor) {
        for (int n = FRandom.Chance(FShape == TShape::Nested ? 35 : 10) ? 1 + FRandom.Below(2) : 0; n > 0; --n)
            FText.push_back(FRandom.Chance(70) ? '-' : '+');
        if (divisor && FRandom.Chance(2)) {
            // a divisor that is zero only once evaluated
            std::string amount = NumberText(later);
            FText += "(" + amount + "-" + amount + ")";
        } else if (Room() && depth < (FShape == TShape::Nested ? 5 : 2) &&
                   FRandom.Chance(FShape == TShape::Nested ? 40 : 15)) {
            FText.push_back('(');
            Expression(depth + 1);
            FText.push_back(')');
        } else {
            FText += NumberText(later);
        }
    }

    std::string NumberText(bool laterFactor) {
        int kind = FRandom.Below(100);
        switch (FShape) {
        case TShape::Amounts:
            break;
        case TShape::Nested:
            kind = kind < 70 ? kind : 5; // short numbers keep deep nesting under the length limit
            break;
        case TShape::Big:
            kind = kind < 60 ? 90 + kind % 10 : kind;
            break;
        case TShape::Fractions:
            if (kind < 60)
                return FRandom.Digits(2 + FRandom.Below(4), false); // divisors of a few digits grow denominators
            break;
        case TShape::Rounding:
            return RoundingNumberText(kind, laterFactor);
        }
        if (kind < 25)
            return FRandom.Digits(1 + FRandom.Below(5), false); // 1200
        if (kind < 45)
            return FRandom.Digits(1 + FRandom.Below(6), false) + "." + FRandom.Digits(2); // 8000.00, 350.25
        if (kind < 58)
            return FRandom.Digits(1 + FRandom.Below(4)) + "." + FRandom.Digits(1 + FRandom.Below(8)); // 0.03125
        if (kind < 63)
            return "0.0000" + FRandom.Digits(1 + FRandom.Below(6)); // tiny
        if (kind < 68)
            return "00" + FRandom.Digits(1 + FRandom.Below(3)) + "." + FRandom.Digits(2); // 007.50
        if (kind < 72)
            return "." + FRandom.Digits(1 + FRandom.Below(3)); // .5
        if (kind < 76)
            return FRandom.Digits(1 + FRandom.Below(3), false) + "."; // 5.
        if (kind < 77) {
            const char* zeros[] = {"0", "0.00", ".0", "0.", "000"};
            return zeros[FRandom.Below(5)];
        }
        if (kind < 90)
            return FRandom.Digits(1 + FRandom.Below(9), false);
        // long literals: past 64 bits, around 128 bits and beyond
        std::string digits = FRandom.Digits(17 + FRandom.Below(30), false);
        if (FRandom.Chance(40))
            digits.insert(1 + FRandom.Below(static_cast<int>(digits.size()) - 1), ".");
        return digits;
    }

    // Values of 15 to 17 significant digits, runs of nines, and factors that halve or shift them: results whose 16th
    // digit is a 5 followed by nothing, and roundings that carry into a new leading digit.
    std::string RoundingNumberText(int kind, bool factor) {
        if (factor) {
            const char* factors[] = {"2", "4", "8", "0.5", "0.25", "0.05", "5", "10", "1000"};
            return factors[FRandom.Below(9)];
        }
        if (kind < 60)
            return FRandom.Digits(10 + FRandom.Below(6), false) + "." + FRandom.Digits(1 + FRandom.Below(3));
        const char* tails[] = {"", ".5", ".49", ".95", ".9999"};
        return std::string(12 + FRandom.Below(5), '9') + tails[FRandom.Below(5)];
    }

    TRandom& FRandom;
    TShape FShape;
    std::string FText;
    int FBudget = 0;
};

TEST(ExecExpression, AgreesWithExactRationalsOnGeneratedArithmetic) {
    const std::uint64_t seed = Seed();
    TRandom random(seed);
    const TShape shapes[] = {TShape::Amounts, TShape::Nested, TShape::Big, TShape::Fractions, TShape::Rounding};
    for (int i = 0; i < 4000; ++i) {
        TExprGenerator generator(random, shapes[i % 5]);
        std::string text = generator.Generate();
        while (text.size() > static_cast<std::size_t>(MaxExpressionLength))
            text = generator.Generate();
        TExpected expected = Expect(text);
        std::string msg, result;
        bool ok = ExecExpression(text, msg, result);
        if (ok != expected.ok || msg != expected.msg || result != expected.result) {
            ADD_FAILURE() << "seed " << seed << ", expression " << i << ": " << text << "\n  answered " << ok << " "
                          << msg << " " << result << "\n  expected " << expected.ok << " " << expected.msg << " "
                          << expected.result;
            return;
        }
    }
}

// ---- TExprNumber around the 128-bit edge ----------------------------------------------------------------

// A number with its exact value and how it was made, in the evaluator's own syntax.
struct TOperand {
    TExprNumber number;
    Rational exact;
    std::string recipe;
};

TOperand Parsed(const std::string& text) {
    TOperand r{TExprNumber(), LiteralValue(text), text};
    EXPECT_TRUE(TExprNumber::TryParse(text, r.number)) << text;
    return r;
}

TOperand Combine(const TOperand& a, char op, const TOperand& b) {
    TOperand r{TExprNumber(), Apply(op, a.exact, b.exact), "(" + a.recipe + ")" + op + "(" + b.recipe + ")"};
    switch (op) {
    case '+':
        r.number = a.number + b.number;
        break;
    case '-':
        r.number = a.number - b.number;
        break;
    case '*':
        r.number = a.number * b.number;
        break;
    default:
        r.number = a.number / b.number;
        break;
    }
    return r;
}

class TEdgeOperands {
public:
    explicit TEdgeOperands(TRandom& random) : FRandom(random) {}

    // An integer near a power of two that matters to the representation: 64 bits, the bound below which parsed
    // values stay 128-bit fractions (2^125), and the 128-bit range itself; or a random one of up to 140 bits.
    mp::cpp_int EdgeInteger() {
        const int edges[] = {62, 63, 64, 65, 124, 125, 126, 127, 128};
        int bits = FRandom.Chance(70) ? edges[FRandom.Below(9)] : 1 + FRandom.Below(140);
        mp::cpp_int v = mp::cpp_int(1) << bits;
        if (FRandom.Chance(50))
            v -= FRandom.Below(4);
        else
            v = v / 2 + RandomBits(bits - 1);
        return FRandom.Chance(50) ? mp::cpp_int(-v) : v;
    }

    // An integer as a parsed text, or, below 2^127, as the sum of four parsed quarters: a sum of 128-bit values
    // stays a 128-bit value, so this reaches the range from 2^125 to 2^127 that parsing alone never keeps small.
    TOperand Integer(const mp::cpp_int& v) {
        if (abs(v) >= mp::cpp_int(1) << 127 || FRandom.Chance(40))
            return Parsed(v.str());
        mp::cpp_int quarter = v / 4;
        TOperand q = Parsed(quarter.str());
        return Combine(Combine(Combine(q, '+', q), '+', q), '+', Parsed(mp::cpp_int(v - 3 * quarter).str()));
    }

    TOperand Any() {
        int kind = FRandom.Below(100);
        if (kind < 3)
            return Parsed("0");
        if (kind < 45)
            return Integer(EdgeInteger());
        if (kind < 60) {
            std::string digits = FRandom.Digits(19 + FRandom.Below(28), false);
            digits.insert(1 + FRandom.Below(static_cast<int>(digits.size()) - 1), ".");
            return Parsed(FRandom.Chance(50) ? "-" + digits : digits);
        }
        mp::cpp_int den = FRandom.Chance(60) ? mp::cpp_int(2 + FRandom.Below(60)) : abs(EdgeInteger()) + 1;
        return Combine(Integer(EdgeInteger()), '/', Integer(den));
    }

    // a and b with a + b or a - b exactly n/d where n is at or next to a 128-bit limit: a whole number and a
    // fraction land on the limit when no intermediate product crosses it. False when n and d give no such pair.
    bool SumAtLimit(TOperand& a, TOperand& b) {
        mp::cpp_int limit = mp::cpp_int(1) << 127;
        mp::cpp_int n = (FRandom.Chance(50) ? mp::cpp_int(-limit) : mp::cpp_int(limit - 1)) + (FRandom.Below(5) - 2);
        int d = 2 + FRandom.Below(11);
        mp::cpp_int p = n % d; // n = a*d + p, with |p| < d and p of n's sign
        if (p == 0 || mp::gcd(abs(p), mp::cpp_int(d)) != 1)
            return false;
        a = Integer((n - p) / d);
        b = Combine(Parsed((FRandom.Chance(50) ? p : mp::cpp_int(-p)).str()), '/', Parsed(std::to_string(d)));
        return true;
    }

private:
    mp::cpp_int RandomBits(int bits) {
        mp::cpp_int v = 0;
        for (int i = 0; i < bits; i += 16)
            v = (v << 16) | FRandom.Below(1 << 16);
        return v % (mp::cpp_int(1) << std::max(bits, 0));
    }

    TRandom& FRandom;
};

// Checks number against its exact value: the formatted text, the sign tests, and equality with the exact
// fraction multiplied out, so that a value right to 15 digits but wrong beyond them is caught too.
::testing::AssertionResult SameValue(const TExprNumber& number, const Rational& exact) {
    std::string text = number.ToString(), expected = FormatGeneral(exact);
    if (text != expected)
        return ::testing::AssertionFailure() << "formats as " << text << ", exactly " << expected;
    if (number.IsZero() != (exact == 0) || number.IsNegative() != (exact < 0))
        return ::testing::AssertionFailure() << "wrong sign tests for " << expected;
    TExprNumber num, den;
    if (!TExprNumber::TryParse(mp::numerator(exact).str(), num) ||
        !TExprNumber::TryParse(mp::denominator(exact).str(), den) || !(number * den == num))
        return ::testing::AssertionFailure()
               << "differs from " << mp::numerator(exact) << "/" << mp::denominator(exact);
    return ::testing::AssertionSuccess();
}

std::strong_ordering Order(const Rational& a, const Rational& b) {
    return a < b ? std::strong_ordering::less : a == b ? std::strong_ordering::equal : std::strong_ordering::greater;
}

TEST(TExprNumber, AgreesWithExactRationalsAroundThe128BitEdge) {
    const std::uint64_t seed = Seed();
    TRandom random(seed);
    TEdgeOperands operands(random);
    auto made = [seed](TOperand op) {
        EXPECT_TRUE(SameValue(op.number, op.exact)) << "seed " << seed << ", made as " << op.recipe;
        return op;
    };
    std::vector<TOperand> pool;
    for (int i = 0; i < 16; ++i)
        pool.push_back(made(operands.Any()));
    for (int i = 0; i < 2000; ++i) {
        TOperand a = pool[random.Below(16)], b = pool[random.Below(16)];
        if (random.Chance(15) && operands.SumAtLimit(a, b)) {
            a = made(a);
            b = made(b);
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(i) + ": a = " + a.recipe +
                     ", b = " + b.recipe);
        ASSERT_TRUE(SameValue(-a.number, -a.exact)) << "-a";
        ASSERT_EQ(a.number <=> b.number, Order(a.exact, b.exact));
        ASSERT_EQ(a.number == b.number, a.exact == b.exact);
        std::vector<TOperand> results;
        for (char op : std::string("+-*/")) {
            if (op == '/' && b.exact == 0) {
                ASSERT_THROW(a.number / b.number, rtl::EZeroDivide);
                continue;
            }
            results.push_back(Combine(a, op, b));
            ASSERT_TRUE(SameValue(results.back().number, results.back().exact)) << "a" << op << "b";
        }
        // Results feed later steps while their recipe, and with it their size, stays short enough to read.
        const TOperand& next = results[random.Below(static_cast<int>(results.size()))];
        pool[random.Below(16)] = random.Chance(50) && next.recipe.size() < 300 ? next : made(operands.Any());
    }
}

} // namespace
} // namespace zov
