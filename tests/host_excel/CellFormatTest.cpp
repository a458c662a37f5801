#include "host/excel/CellFormat.h"

#include <gtest/gtest.h>

namespace {

using host::excel::TNumberShow;

TEST(CellFormat, NumbersShowInPlainFormWithoutExponentOrTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {5000, "5000"},
        {12345.60, "12345.6"},
        {-0.5, "-0.5"},
        {0.1 + 0.2, "0.3"}, // 15 significant digits, as the spreadsheet shows it
        {1e20, "100000000000000000000"},
        {0.000001, "0.000001"},
        {2.5e-10, "0.00000000025"},
        {123456789012345678.0, "123456789012346000"},
        {110101199003071234.0, "110101199003071000"},
        {1234567.891, "1234567.891"},
        {99999999999999.99, "100000000000000"}, // rounds up at the 15th digit
        {1234567890.12345, "1234567890.12345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::excel::FormatPlainNumber(c.value), c.text) << c.value;
}

TEST(CellFormat, SerialsShowAsDatesAndTimes) {
    struct Case {
        double serial;
        TNumberShow show;
        const char* text;
    };
    const Case cases[] = {
        {43905, TNumberShow::Date, "2020-03-15"},
        {1, TNumberShow::Date, "1900-01-01"},
        {59, TNumberShow::Date, "1900-02-28"},
        {60, TNumberShow::Date, "1900-02-29"}, // the file format's own leap day
        {61, TNumberShow::Date, "1900-03-01"},
        {36585, TNumberShow::Date, "2000-02-29"},
        {46024.57326388889, TNumberShow::DateTime, "2026-01-02 13:45:30"},
        {0.5, TNumberShow::Time, "12:00:00"},
        {43905.999999999, TNumberShow::Date, "2020-03-16"}, // less than half a second before midnight
        {43905.25, TNumberShow::Plain, "43905.25"},
        {2958465, TNumberShow::Date, "9999-12-31"},
        // outside the calendar, and beyond what a 64-bit count of days holds (a fuzzed workbook's 1e+20)
        {2958466, TNumberShow::Date, "2958466"},
        {-1, TNumberShow::DateTime, "-1"},
        {1e20, TNumberShow::Date, "100000000000000000000"},
        {1e20, TNumberShow::Plain, "100000000000000000000"},
        {-1e5, TNumberShow::Time, "-100000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::excel::FormatSerial(c.serial, c.show), c.text) << c.serial;
}

TEST(CellFormat, DateTextsParseBackToTheirSerials) {
    TNumberShow show = TNumberShow::Plain;
    EXPECT_EQ(host::excel::ParseSerial("2020-03-15", show), 43905);
    EXPECT_EQ(show, TNumberShow::Date);
    EXPECT_EQ(host::excel::ParseSerial("1900-01-01", show), 1);
    EXPECT_EQ(host::excel::ParseSerial("1900-03-01", show), 61);
    EXPECT_EQ(host::excel::ParseSerial("12:00:00", show), 0.5);
    EXPECT_EQ(show, TNumberShow::Time);
    EXPECT_NEAR(*host::excel::ParseSerial("2026-01-02 13:45:30", show), 46024.57326388889, 1e-9);
    EXPECT_EQ(show, TNumberShow::DateTime);
    for (const char* bad : {"2000-02-30", "2020-3-15", "2020-03-15x", "25:00:00", "", "abc"})
        EXPECT_FALSE(host::excel::ParseSerial(bad, show)) << bad;
}

TEST(CellFormat, FormatCodesTellDatesAndTimes) {
    struct Case {
        const char* code;
        TNumberShow show;
    };
    const Case cases[] = {
        {"yyyy-mm-dd", TNumberShow::Date},
        {"yyyy\"年\"m\"月\"d\"日\"", TNumberShow::Date},
        {"[$-804]yyyy年m月d日", TNumberShow::Date},
        {"mmm-yy", TNumberShow::Date},
        {"yyyy/m/d h:mm:ss", TNumberShow::DateTime},
        {"h:mm", TNumberShow::Time},
        {"mm:ss", TNumberShow::Time},
        {"[h]:mm:ss", TNumberShow::Time},
        {"h:mm AM/PM", TNumberShow::Time},
        {"General", TNumberShow::Plain},
        {"0.00", TNumberShow::Plain},
        {"#,##0.00;[Red]-#,##0.00", TNumberShow::Plain},
        {"0\"天\"", TNumberShow::Plain}, // quoted text is not a placeholder
        {"0.00\\d", TNumberShow::Plain},
        {"[Red]0", TNumberShow::Plain},
        {"@", TNumberShow::Plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::excel::ShowOfFormatCode(c.code), c.show) << c.code;
}

TEST(CellFormat, BuiltInFormatsTellDatesAndTimes) {
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(0), TNumberShow::Plain);
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(2), TNumberShow::Plain);
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(49), TNumberShow::Plain);
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(14), TNumberShow::Date);
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(31), TNumberShow::Date);
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(57), TNumberShow::Date);
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(20), TNumberShow::Time);
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(32), TNumberShow::Time);
    EXPECT_EQ(host::excel::ShowOfBuiltInFormat(22), TNumberShow::DateTime);
}

} // namespace
