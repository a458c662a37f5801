#include "host/tax/TaxTables.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace host {

namespace {

constexpr int64_t Yuan(int64_t yuan) {
    return yuan * CurrencyScale;
}

constexpr TMonthlyTaxTable TableTo201809{Yuan(3500),
                                         Yuan(4800),
                                         {{Yuan(1500), 3, 0},
                                          {Yuan(4500), 10, Yuan(105)},
                                          {Yuan(9000), 20, Yuan(555)},
                                          {Yuan(35000), 25, Yuan(1005)},
                                          {Yuan(55000), 30, Yuan(2755)},
                                          {Yuan(80000), 35, Yuan(5505)},
                                          {NoUpperBound, 45, Yuan(13505)}}};

constexpr TMonthlyTaxTable TableFrom201810{Yuan(5000),
                                           Yuan(5000),
                                           {{Yuan(3000), 3, 0},
                                            {Yuan(12000), 10, Yuan(210)},
                                            {Yuan(25000), 20, Yuan(1410)},
                                            {Yuan(35000), 25, Yuan(2660)},
                                            {Yuan(55000), 30, Yuan(4410)},
                                            {Yuan(80000), 35, Yuan(7160)},
                                            {NoUpperBound, 45, Yuan(15160)}}};

constexpr TTaxBracket CumulativeBrackets[] = {{Yuan(36000), 3, 0},
                                              {Yuan(144000), 10, Yuan(2520)},
                                              {Yuan(300000), 20, Yuan(16920)},
                                              {Yuan(420000), 25, Yuan(31920)},
                                              {Yuan(660000), 30, Yuan(52920)},
                                              {Yuan(960000), 35, Yuan(85920)},
                                              {NoUpperBound, 45, Yuan(181920)}};

constexpr TTaxBracket LabourBrackets[] = {
    {Yuan(20000), 20, 0}, {Yuan(50000), 30, Yuan(2000)}, {NoUpperBound, 40, Yuan(7000)}};

constexpr int64_t MaxAmount = Yuan(100000000000);

} // namespace

int PeriodNumber(std::string_view period) {
    int value = 0;
    bool valid = period.size() >= 6;
    for (size_t i = 0; valid && i < 6; ++i) {
        valid = period[i] >= '0' && period[i] <= '9';
        value = value * 10 + (period[i] - '0');
    }
    const int month = value % 100;
    if (!valid || month < 1 || month > 12)
        throw rtl::EConvertError("[" + std::string(period) + "]不是有效的所属期间。");
    return value;
}

std::string BeyondRulesMessage(std::string_view period) {
    return rtl::Format("所得期间%s超出本系统的计税规则范围。", {std::string(period)});
}

int RulesPeriod(std::string_view period) {
    const int value = PeriodNumber(period);
    if (value < FirstRulesPeriod || value > LastRulesPeriod)
        throw rtl::ERangeError(BeyondRulesMessage(period));
    return value;
}

const TMonthlyTaxTable& MonthlyTaxTable(std::string_view period) {
    return RulesPeriod(period) <= 201809 ? TableTo201809 : TableFrom201810;
}

bool CumulativeWages(std::string_view period, bool foreigner) {
    return RulesPeriod(period) >= FirstCumulativePeriod && !foreigner;
}

std::span<const TTaxBracket> CumulativeTaxTable() {
    return CumulativeBrackets;
}

int64_t FifthRoundedToFen(int64_t amount) {
    // amount / 5 in fen is amount / (5 x FenRaw); half up is floor of (2 x amount + FenRaw x 5) / (FenRaw x 10).
    return FloorDiv(2 * amount + 5 * FenRaw, 10 * FenRaw) * FenRaw;
}

std::span<const TTaxBracket> LabourTaxTable() {
    return LabourBrackets;
}

int64_t BracketUpper(std::span<const TTaxBracket> brackets, size_t i, int64_t edgeScale) {
    return brackets[i].Upper == NoUpperBound ? NoUpperBound : brackets[i].Upper * edgeScale;
}

int64_t BracketLower(std::span<const TTaxBracket> brackets, size_t i, int64_t edgeScale) {
    return i == 0 ? 0 : brackets[i - 1].Upper * edgeScale;
}

const TTaxBracket& FindBracket(std::span<const TTaxBracket> brackets, int64_t amount, int64_t edgeScale) {
    size_t i = 0;
    while (amount > BracketUpper(brackets, i, edgeScale))
        ++i;
    return brackets[i];
}

int64_t TaxRoundedToFen(int64_t taxable, int rate, int64_t minus) {
    // In millionths of a yuan the product is exact; a fen is 10000 of them.
    const int64_t exact = taxable * rate - 100 * minus;
    return exact <= 0 ? 0 : (exact + 5000) / 10000 * FenRaw;
}

std::string RateText(int rate) {
    return std::to_string(rate) + "%";
}

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

void CheckAmount(const char* field, int64_t raw) {
    if (raw > MaxAmount || raw < -MaxAmount)
        throw rtl::ERangeError(std::string("[") + field + "]金额超出计算范围。");
}

} // namespace host
