#include "tests/host_services/HostServicesTesting.h"

#include "host/ui/FileDialogs.h"
#include "platform/vcl/Dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vcl::TOpenOptions;

class FileDialogs : public hosttest::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        host::InstallFileDialogs();
        Spit(Path("old.xls"), "x");
    }
    void TearDown() override {
        host::RemoveFileDialogs();
        ScratchTest::TearDown();
    }
    // The transcript's kinds and answers, one line each: "SaveFile -> path".
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const host::TUILine& l : host::UIScript().Transcript())
            out.push_back(l.Kind + " -> " + l.AnswerText);
        return out;
    }
};

struct TDialogCase {
    const char* Name;
    bool Save;
    TOpenOptions Options;
    std::vector<std::string> Queue; // "@" stands for the scratch folder
    bool Executed;
    std::vector<std::string> Files;
    std::vector<std::string> Kinds; // the transcript's kinds in order
};

void PrintTo(const TDialogCase& c, std::ostream* os) {
    *os << c.Name;
}

class FileDialogCases : public FileDialogs, public ::testing::WithParamInterface<TDialogCase> {
protected:
    std::string Expand(const std::string& s) const {
        std::string out;
        for (char c : s)
            out += c == '@' ? Dir() : std::string(1, c);
        return out;
    }
};

TEST_P(FileDialogCases, AnswerFromTheQueue) {
    const TDialogCase& k = GetParam();
    for (const std::string& a : k.Queue)
        host::UIScript().PushAnswer(Expand(a));
    std::unique_ptr<vcl::TOpenDialog> dlg =
        k.Save ? std::make_unique<vcl::TSaveDialog>(nullptr) : std::make_unique<vcl::TOpenDialog>(nullptr);
    dlg->SetFilter("Excel文件(*.xls)|*.xls");
    dlg->SetDefaultExt(".xls");
    dlg->SetOptions(k.Options);
    dlg->SetFileName("proposed");
    EXPECT_EQ(dlg->Execute(), k.Executed);
    std::vector<std::string> files;
    for (int i = 0; i < dlg->Files()->Count(); ++i)
        files.push_back(dlg->Files()->Get(i));
    std::vector<std::string> expected;
    for (const std::string& f : k.Files)
        expected.push_back(Expand(f));
    EXPECT_EQ(files, expected);
    EXPECT_EQ(dlg->FileName(), k.Executed ? expected.front() : "proposed");
    std::vector<std::string> kinds;
    for (const host::TUILine& l : host::UIScript().Transcript())
        kinds.push_back(l.Kind);
    EXPECT_EQ(kinds, k.Kinds);
    EXPECT_EQ(host::UIScript().PendingAnswers(), 0u);
}

const TOpenOptions Plain{vcl::ofHideReadOnly};
const TOpenOptions Overwrite{vcl::ofOverwritePrompt};
const TOpenOptions Multi{vcl::ofAllowMultiSelect};
const TOpenOptions MustExist{vcl::ofFileMustExist};

INSTANTIATE_TEST_SUITE_P(
    Table, FileDialogCases,
    ::testing::Values(
        TDialogCase{"OpenAnswered", false, Plain, {"@a.xls"}, true, {"@a.xls"}, {"OpenFile"}},
        TDialogCase{"EmptyAnswerCancels", false, Plain, {""}, false, {}, {"OpenFile"}},
        TDialogCase{"EmptyQueueCancels", true, Plain, {}, false, {}, {"SaveFile"}},
        TDialogCase{"DefaultExtensionAdded", true, Plain, {"@report"}, true, {"@report.xls"}, {"SaveFile"}},
        TDialogCase{"OwnExtensionKept", true, Plain, {"@report.txt"}, true, {"@report.txt"}, {"SaveFile"}},
        TDialogCase{
            "SeveralFilesWhenAllowed", false, Multi, {"@a.xls|@b.xls"}, true, {"@a.xls", "@b.xls"}, {"OpenFile"}},
        TDialogCase{"OneFileWithoutMultiSelect", false, Plain, {"@a.xls"}, true, {"@a.xls"}, {"OpenFile"}},
        TDialogCase{"MissingFileToldAndAskedAgain",
                    false,
                    MustExist,
                    {"@none.xls", "@old.xls"},
                    true,
                    {"@old.xls"},
                    {"OpenFile", "Warning", "OpenFile"}},
        TDialogCase{"MissingFolderTold",
                    false,
                    TOpenOptions{vcl::ofPathMustExist},
                    {"@no/dir/a.xls", ""},
                    false,
                    {},
                    {"OpenFile", "Warning", "OpenFile"}},
        TDialogCase{
            "OverwriteConfirmed", true, Overwrite, {"@old.xls", "是"}, true, {"@old.xls"}, {"SaveFile", "Confirm"}},
        TDialogCase{"OverwriteRefusedAsksForAnotherName",
                    true,
                    Overwrite,
                    {"@old", "否", "@new"},
                    true,
                    {"@new.xls"},
                    {"SaveFile", "Confirm", "SaveFile"}},
        TDialogCase{"OverwriteRefusedThenCancelled",
                    true,
                    Overwrite,
                    {"@old.xls", "否"},
                    false,
                    {},
                    {"SaveFile", "Confirm", "SaveFile"}},
        TDialogCase{"NoPromptWithoutTheOption", true, Plain, {"@old.xls"}, true, {"@old.xls"}, {"SaveFile"}},
        TDialogCase{"OpenNeverAsksToOverwrite", false, Overwrite, {"@old.xls"}, true, {"@old.xls"}, {"OpenFile"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileDialogs, TheLineShowsTitleProposalAndFilterAndTheQuestionNamesTheFile) {
    host::UIScript().PushAnswer(Path("old.xls"));
    host::UIScript().PushAnswer("否");
    vcl::TSaveDialog save(nullptr);
    save.SetFilter("Excel文件(*.xls)|*.xls");
    save.SetFileName("15位身份证号转换情况");
    save.SetOptions({vcl::ofOverwritePrompt});
    save.SetTitle("导出");
    EXPECT_FALSE(save.Execute());
    vcl::TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    auto lines = host::UIScript().Transcript();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Caption, "导出");
    EXPECT_EQ(lines[0].Text, "15位身份证号转换情况 [Excel文件(*.xls)|*.xls]");
    EXPECT_EQ(lines[1].Text, "old.xls 已存在。\n要替换它吗？");
    EXPECT_EQ(lines[1].Buttons, "是;否");
    // Without a title the system's own.
    EXPECT_EQ(lines[3].Caption, "打开");
    EXPECT_EQ(lines[3].Kind, "OpenFile");
}

TEST_F(FileDialogs, ARelativeAnswerIsTakenInTheInitialFolder) {
    host::UIScript().PushAnswer("a.xls");
    vcl::TOpenDialog open(nullptr);
    open.SetInitialDir(Dir());
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), Path("a.xls"));
}

TEST_F(FileDialogs, WithoutTheHostsHandlerEveryDialogIsCancelled) {
    host::RemoveFileDialogs();
    host::UIScript().PushAnswer(Path("a.xls"));
    vcl::TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(host::UIScript().PendingAnswers(), 1u);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
