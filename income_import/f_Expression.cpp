#include "income_import/f_Expression.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zov {

namespace {

constexpr std::string_view kSignMinus = "u-";
constexpr std::string_view kSignPlus = "u+";
constexpr int kCodeOpen = 5, kCodeClose = 6, kCodeEnd = 7, kCodeComma = 16, kCodeMax = 17;
constexpr int kCodeSignPlus = 18, kCodeSignMinus = 19;

// Rows: the stacked operator, columns: the incoming one, both in code order 1..17.
constexpr std::array<std::string_view, 17> kRelations = {
    "RRPPPRRRRRRRRRRRP", // +
    "RRPPPRRRRRRRRRRRP", // -
    "RRRRPRRRRRRRRRRRP", // *
    "RRRRPRRRRRRRRRRRP", // /
    "PPPPPERPPPPPPPPPP", // (
    "RRRREERRRRRRRRRRE", // )
    "PPPPPPPPPPPPPPPPP", // #
    "PPPPPRRRRRRRRRRRP", // >
    "PPPPPRRRRRRRRRRRP", // <
    "PPPPPRRRRRRRRRRRP", // >=
    "PPPPPRRRRRRRRRRRP", // <=
    "PPPPPRRRRRRRRRRRP", // =
    "PPPPPRRRRRRRRRRRP", // <>
    "PPPPPRRPPPPPPRRRP", // &
    "PPPPPRRPPPPPPPRRP", // :
    "PPPPPERPPPPPPPPPP", // ,
    "PPPPPERPPPPPPPPPP", // max(
};

[[noreturn]] void Malformed() {
    throw rtl::EConvertError("Invalid expression");
}

TExprNumber ToNumber(std::string_view text) {
    TExprNumber value;
    if (!TExprNumber::TryParse(text, value))
        throw rtl::EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

TExprNumber Truth(bool value) {
    return TExprNumber(value ? 1 : 0);
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

bool IsSign(int code) {
    return code == kCodeSignPlus || code == kCodeSignMinus;
}

} // namespace

const std::string& TJStack::Top() const {
    static const std::string empty;
    return FItems.empty() ? empty : FItems.back();
}

std::string TJStack::Pop() {
    if (FItems.empty())
        return std::string();
    std::string top = std::move(FItems.back());
    FItems.pop_back();
    return top;
}

TJExpr::TJExpr(std::string_view text) : FText(text), FLen(static_cast<int>(text.size()) + 1) {}

char TJExpr::CharAt(int pos) const {
    if (pos == FLen)
        return '#';
    char c = FText[pos - 1];
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string TJExpr::NextToken() {
    if (FPos > FLen) {
        FEnd = true;
        return std::string();
    }
    // A blank stands for an empty character.
    auto trimmed = [](const char& c) {
        return static_cast<unsigned char>(c) <= ' ' ? std::string_view() : std::string_view(&c, 1);
    };
    char c = CharAt(FPos);
    std::string token;
    // A number followed by digits and points takes them all (what CanJoinChar answers for them), read in one go
    // because amounts make up most of a filled formula.
    if (IsNumberChar(c)) {
        int end = FPos;
        while (end < FLen - 1 && IsNumberChar(FText[end]))
            ++end;
        token.assign(FText.substr(FPos - 1, end - FPos + 1));
        FPos = end;
    } else if (!trimmed(c).empty()) {
        token.push_back(c);
    }
    while (FPos < FLen) {
        char next = CharAt(FPos + 1);
        std::string_view joined = trimmed(next);
        if (!CanJoinChar(token, joined))
            break;
        if (!joined.empty())
            token.push_back(next);
        ++FPos;
    }
    ++FPos;
    return token;
}

bool CanJoinChar(std::string_view s, std::string_view c) {
    if (s.empty() || c.empty())
        return true;
    // c is one character, so s + c holds "-" past its first place when s does or c is "-".
    if (c[0] == '-')
        return false;
    bool maxCall = c[0] == '(' && s.ends_with("max");
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '-' && i > 0)
            return false;
        if (s[i] == 'm' && s.substr(i, 4) == "max(")
            maxCall = true;
    }
    if (maxCall)
        return true;
    if ((s == ">" && c[0] == '=') || (s == "<" && (c[0] == '=' || c[0] == '>')))
        return true;
    return IsNumberChar(s.back()) && IsNumberChar(c[0]);
}

bool IsMaxFunction(std::string_view token) {
    return token == "max(";
}

int OperatorCode(std::string_view token) {
    if (token.size() == 1) {
        static constexpr auto singles = [] {
            std::array<signed char, 128> codes{};
            codes.fill(-1);
            const std::string_view chars = "+-*/()#><=&:,";
            const int values[] = {1, 2, 3, 4, kCodeOpen, kCodeClose, kCodeEnd, 8, 9, 12, 14, 15, kCodeComma};
            for (std::size_t i = 0; i < chars.size(); ++i)
                codes[static_cast<unsigned char>(chars[i])] = static_cast<signed char>(values[i]);
            return codes;
        }();
        auto c = static_cast<unsigned char>(token[0]);
        return c < singles.size() ? singles[c] : -1;
    }
    if (token == ">=")
        return 10;
    if (token == "<=")
        return 11;
    if (token == "<>")
        return 13;
    if (token == "max(")
        return kCodeMax;
    if (token == kSignPlus)
        return kCodeSignPlus;
    if (token == kSignMinus)
        return kCodeSignMinus;
    return -1;
}

namespace {

int RelationOfCodes(int row, int col) {
    if (row < 1 || col < 1)
        return RelReduce;
    // A sign binds tighter than every operator; only an operand in brackets or another sign may follow it.
    if (IsSign(row))
        return col == kCodeOpen || col == kCodeMax || IsSign(col) ? RelPush : RelReduce;
    if (IsSign(col))
        return RelPush;
    switch (kRelations[row - 1][col - 1]) {
    case 'P':
        return RelPush;
    case 'E':
        return RelPair;
    default:
        return RelReduce;
    }
}

} // namespace

int OperatorRelation(std::string_view stacked, std::string_view incoming) {
    return RelationOfCodes(OperatorCode(stacked), OperatorCode(incoming));
}

TExprNumber ApplyOperator(std::string_view op, const TExprNumber& left, const TExprNumber& right) {
    switch (OperatorCode(op)) {
    case 1:
        return left + right;
    case 2:
        return left - right;
    case 3:
        return left * right;
    case 4:
        return left / right;
    case 8:
        return Truth(left > right);
    case 9:
        return Truth(left < right);
    case 10:
        return Truth(left >= right);
    case 11:
        return Truth(left <= right);
    case 12:
        return Truth(left == right);
    case 13:
        return Truth(left != right);
    case 14:
        return Truth(!left.IsZero() && !right.IsZero());
    case 15:
        return left.IsZero() ? TExprNumber() : right;
    case kCodeSignPlus:
        return right;
    case kCodeSignMinus:
        return -right;
    default:
        Malformed();
    }
}

TExprNumber CallExprFunction(std::string_view name, std::span<const TExprNumber> arguments, int count) {
    if (!IsMaxFunction(name) || count < 1 || count > static_cast<int>(arguments.size()))
        Malformed();
    auto first = arguments.end() - count;
    TExprNumber best = *first;
    for (auto it = first + 1; it != arguments.end(); ++it)
        if (*it > best)
            best = *it;
    return best;
}

bool HasOnlyExprChars(std::string_view text) {
    // '(' to '9' in ASCII, less ','.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '(' && c <= '9' && c != ','; });
}

bool IsPlainNumber(std::string_view text) {
    TExprNumber value;
    return TExprNumber::TryParse(text, value);
}

std::string CalcExpression(std::string_view text) {
    if (IsPlainNumber(text))
        return std::string(text);
    TJExpr expr(text);
    TJStack ops;
    ops.Push("#");
    boost::container::small_vector<TExprNumber, 8> values;
    auto popValue = [&values]() {
        if (values.empty())
            Malformed();
        TExprNumber v = std::move(values.back());
        values.pop_back();
        return v;
    };
    // Whether the next token must begin an operand: at the start, after "(", "," or any operator. There "+" and
    // "-" are signs, and a closing bracket, the end or a binary operator mean an operand is missing.
    bool wantOperand = true;
    std::string token = expr.NextToken();
    for (;;) {
        int code = OperatorCode(token);
        if (code == kCodeEnd && ops.Top() == "#")
            break;
        if (expr.Eof())
            Malformed();
        if (token.empty()) {
            token = expr.NextToken();
            continue;
        }
        if (code < 0) {
            if (!wantOperand)
                Malformed();
            values.push_back(ToNumber(token));
            wantOperand = false;
            token = expr.NextToken();
            continue;
        }
        bool opensOperand = code == kCodeOpen || code == kCodeMax;
        if (wantOperand && (code == 1 || code == 2)) {
            ops.Push(code == 2 ? kSignMinus : kSignPlus);
            token = expr.NextToken();
            continue;
        }
        if (wantOperand != opensOperand)
            Malformed();
        switch (RelationOfCodes(OperatorCode(ops.Top()), code)) {
        case RelPush:
            if (code == kCodeClose || code == kCodeEnd)
                Malformed(); // a closing bracket without its opening one
            ops.Push(token);
            wantOperand = true;
            token = expr.NextToken();
            break;
        case RelPair: {
            std::string popped = ops.Pop();
            if (popped != "(") {
                int count = 1;
                while (OperatorCode(popped) == kCodeComma) {
                    ++count;
                    popped = ops.Pop();
                }
                TExprNumber value = CallExprFunction(popped, std::span(values.data(), values.size()), count);
                values.resize(values.size() - count);
                values.push_back(std::move(value));
            }
            token = expr.NextToken();
            break;
        }
        default: {
            std::string op = ops.Pop();
            int opCode = OperatorCode(op);
            if (IsSign(opCode)) {
                TExprNumber right = popValue();
                values.push_back(ApplyOperator(op, TExprNumber(), right));
            } else if (opCode == kCodeOpen || opCode == kCodeClose || opCode == kCodeComma || opCode == kCodeMax ||
                       opCode == kCodeEnd) {
                Malformed(); // unbalanced brackets or arguments outside a function
            } else {
                TExprNumber right = popValue();
                TExprNumber left = popValue();
                values.push_back(ApplyOperator(op, left, right));
            }
            break;
        }
        }
    }
    if (values.empty())
        return std::string();
    if (values.size() != 1)
        Malformed();
    return values.back().ToString();
}

bool ExecExpression(std::string_view expr, std::string& msg, std::string& result) {
    const char* refusal = nullptr;
    if (!HasOnlyExprChars(expr))
        refusal = ExprMsgIllegalChars;
    else if (expr.size() > static_cast<std::size_t>(MaxExpressionLength))
        refusal = ExprMsgTooLong;
    else
        try {
            result = CalcExpression(expr);
            msg = ExprMsgSucceeded;
            return true;
        } catch (const rtl::Exception&) {
            refusal = ExprMsgFailed;
        }
    msg = refusal;
    result = "0";
    return false;
}

} // namespace zov
