// The child-process read: what the child read comes back whole, and every way the child can fail is an exception
// with a reason here, never a failure of this process.

#include "host/excel/IsolatedRead.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

using host::excel::TCellKind;
using host::excel::TNumberShow;
using host::excel::TWorkbookData;

// Shared by the three cases in which the child ends without giving a result: it aborts, it
// crashes, or it exits early.
const std::string Damaged = "读取工作簿时出错，文件已损坏。";

// Two sheets with a text, a number with a date style, a boolean and a coloured empty cell, a merge, a width and
// template rows; the second sheet is active.
void FillBook(TWorkbookData& book) {
    book.AddSheet("工资表");
    host::excel::TSheetData& second = book.AddSheet("说明");
    // Taken after both sheets exist, because adding a sheet may move the ones already there.
    host::excel::TSheetData& first = book.Sheets[0];
    // The values are the number, the text as AddText returned it, the kind and the style.
    first.At(0, 0) = {0, book.AddText("姓名"), TCellKind::Text, 0};
    first.At(2, 1) = {45000, 0, TCellKind::Number, book.AddStyle({TNumberShow::Date, host::excel::NoFill})};
    first.At(1, 1) = {1, 0, TCellKind::Bool, 0};
    // Only the style is set, so the cell stays of kind Empty. It has to be sent back for its
    // colour although it adds nothing to the sheet's size.
    first.At(3, 2).Style = book.AddStyle({TNumberShow::Plain, 255});
    first.Merges.push_back({0, 0, 0, 3});
    first.ColumnWidths.emplace_back(2, 12.5);
    first.TemplateFirstRow = 1;
    first.TemplateLastRow = 2;
    second.At(0, 0) = {0, book.AddText("本表由人事部门填写"), TCellKind::Text, 0};
    book.ActiveSheet = 1;
}

// FillBook runs in the child, whose memory is not shared with this process, so whatever is found
// in book below has been sent across.
TEST(IsolatedRead, TheWorkbookReadInTheChildComesBackWhole) {
    TWorkbookData book;
    const uint32_t note = host::excel::ReadIsolated(
        [](TWorkbookData& into) {
            FillBook(into);
            return 7u;
        },
        book);
    // The reader's return value is handed on unchanged beside the workbook.
    EXPECT_EQ(note, 7u);
    ASSERT_EQ(book.Sheets.size(), 2u);
    EXPECT_EQ(book.ActiveSheet, 1);
    const host::excel::TSheetData& first = book.Sheets[0];
    EXPECT_EQ(first.Name, "工资表");
    EXPECT_EQ(book.CellText(*first.Find(0, 0)), "姓名");
    // The cell holds 45000 and a date style, so this text comes out right only if number and style
    // still belong together after the transfer.
    EXPECT_EQ(book.CellText(*first.Find(2, 1)), "2023-03-15");
    EXPECT_EQ(book.CellText(*first.Find(1, 1)), "TRUE");
    EXPECT_EQ(first.Find(3, 2)->Kind, TCellKind::Empty);
    EXPECT_EQ(book.Style(first.Find(3, 2)->Style).FillColor, 255);
    // The coloured cell at column 3, row 2 does not count. The last cell with content is at column
    // 2, row 1, which gives 2 rows and 3 columns.
    EXPECT_EQ(first.RowCount(), 2);
    EXPECT_EQ(first.ColCount(), 3);
    ASSERT_EQ(first.Merges.size(), 1u);
    EXPECT_EQ(first.Merges[0].LastCol, 3);
    EXPECT_EQ(first.ColumnWidths, (std::vector<std::pair<int32_t, double>>{{2, 12.5}}));
    EXPECT_EQ(first.TemplateFirstRow, 1);
    EXPECT_EQ(first.TemplateLastRow, 2);
    EXPECT_EQ(book.Sheets[1].Name, "说明");
    EXPECT_EQ(book.CellText(*book.Sheets[1].Find(0, 0)), "本表由人事部门填写");
}

TEST(IsolatedRead, CellsOfABookThatHoldsTextsAlreadyKeepTheirOwnTexts) {
    TWorkbookData book;
    // A cell holds what AddText returned and not the text itself. With a text already in the book,
    // cells from the child would show the wrong one if their references were not matched to the
    // texts that came with them.
    book.AddText("之前的文字");
    host::excel::ReadIsolated(
        [](TWorkbookData& into) {
            FillBook(into);
            return 0u;
        },
        book);
    EXPECT_EQ(book.CellText(*book.Sheets.at(0).Find(0, 0)), "姓名");
    EXPECT_EQ(book.CellText(*book.Sheets.at(1).Find(0, 0)), "本表由人事部门填写");
}

// The byte FF occurs nowhere in valid UTF-8. It is replaced by U+FFFD and the characters around it
// are kept, in sheet names as well as in cell texts.
TEST(IsolatedRead, BrokenTextsComeBackAsUtf8) {
    TWorkbookData book;
    host::excel::ReadIsolated(
        [](TWorkbookData& into) {
            into.AddSheet("表\xFF").At(0, 0) = {0, into.AddText("王\xFF伟"), TCellKind::Text, 0};
            return 0u;
        },
        book);
    EXPECT_EQ(book.Sheets.at(0).Name, "表\uFFFD");
    EXPECT_EQ(book.CellText(*book.Sheets.at(0).Find(0, 0)), "王\uFFFD伟");
}

struct FailureCase {
    const char* Name;
    // Runs in the child, so it may abort or exit there without ending the test program.
    std::function<uint32_t(TWorkbookData&)> Read;
    std::string Reason;
};

// GoogleTest finds this function by the type of its argument and uses it in messages; without it
// the parameter would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class IsolatedReadFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(IsolatedReadFailure, IsAnExceptionWithItsReason) {
    TWorkbookData book;
    try {
        // The limit of 1.5 seconds applies to each case, but only the sleeping one is meant to
        // reach it.
        host::excel::ReadIsolated(GetParam().Read, book, std::chrono::milliseconds(1500));
        // Reached only when the call returns normally, which would mean that the failure in the
        // child went unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), GetParam().Reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, IsolatedReadFailure,
    ::testing::Values(FailureCase{"RaisesItsOwnReason",
                                  [](TWorkbookData&) -> uint32_t {
                                      // The exception object cannot leave the child, so its
                                      // message is carried over and raised again in this process,
                                      // word for word.
                                      throw rtl::Exception("工作簿的文字太多，无法读取。");
                                  },
                                  "工作簿的文字太多，无法读取。"},
                      FailureCase{"RunsOutOfMemory", [](TWorkbookData&) -> uint32_t { throw std::bad_alloc(); },
                                  "工作簿太大，无法读取。"},
                      FailureCase{"Aborts", [](TWorkbookData&) -> uint32_t { std::abort(); }, Damaged},
                      FailureCase{"Crashes",
                                  [](TWorkbookData&) -> uint32_t {
                                      std::raise(SIGSEGV);
                                      // Not reached once the signal has ended the child.
                                      return 0;
                                  },
                                  Damaged},
                      FailureCase{"EndsWithoutAnAnswer", [](TWorkbookData&) -> uint32_t { _exit(0); }, Damaged},
                      FailureCase{"TakesTooLong",
                                  [](TWorkbookData&) -> uint32_t {
                                      // Far longer than the 1.5 seconds allowed, so the parent has
                                      // to give up on a child that is still running.
                                      std::this_thread::sleep_for(std::chrono::seconds(30));
                                      return 0;
                                  },
                                  "读取工作簿超时。"}),
    [](const auto& info) { return std::string(info.param.Name); });

#if !defined(__SANITIZE_ADDRESS__)
// Left out under AddressSanitizer, which reserves far more address space for itself than a limit
// of this kind leaves.
TEST(IsolatedRead, MemoryBeyondTheLimitIsAWorkbookTooLarge) {
    TWorkbookData book;
    try {
        host::excel::ReadIsolated(
            [](TWorkbookData&) -> uint32_t {
                // reserved, not touched: the address-space limit refuses it; kept where the compiler cannot drop it
                static char* volatile block = nullptr;
                // One gigabyte more than the whole limit, so the request cannot fit however little
                // the child uses already. The refusal arrives as bad_alloc and gives the same
                // reason as the RunsOutOfMemory case.
                block = new char[size_t(host::excel::IsolatedReadMemoryLimit) + (size_t(1) << 30)];
                return block ? 0 : 1;
            },
            book);
        ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "工作簿太大，无法读取。");
    }
}
#endif

} // namespace
