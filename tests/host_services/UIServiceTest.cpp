// The UI service answers from the script's queue, in order, and records every call.

#include "host/ui/UIService.h"
#include "host/ui/ProgressView.h"
#include "platform/rtl/Encoding.h"

#include "HostServicesTesting.h"

#include <thread>

namespace {

// The service is created directly, while the script is reached through host::UIScript(). The tests
// count transcript lines and pending answers from zero, so each needs an empty script at its
// start.
class UIService : public hosttest::ScratchTest {
protected:
    host::TUIScript& Script() { return host::UIScript(); }
    rtl::IPtr<host::IUIService> FUI = rtl::MakeIntf<host::TUIService>();
};

TEST_F(UIService, AnswersAreTakenInOrder) {
    // An answer may be a button's number, counted from 1, or its text. "1" confirms, "2" picks the
    // second of three buttons, and "继续" is found as button 1 of "继续;取消".
    Script().PushAnswer("1");
    Script().PushAnswer("2");
    Script().PushAnswer("继续");
    EXPECT_TRUE(FUI->Confirm("您确定要退出导入规则设置吗？"));
    EXPECT_EQ(FUI->AskYesNoCancel("是否保存？"), 2);
    EXPECT_EQ(FUI->AskText("报告", "继续;取消", "结果"), 1);
    EXPECT_EQ(Script().PendingAnswers(), 0u);

    auto lines = Script().Transcript();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Kind, "Confirm");
    EXPECT_EQ(lines[0].Text, "您确定要退出导入规则设置吗？");
    // The transcript holds the text of the chosen button, not what was queued: "1" became 是 and,
    // below, "2" became 否.
    EXPECT_EQ(lines[0].AnswerText, "是");
    EXPECT_EQ(lines[1].Buttons, "是;否;取消");
    EXPECT_EQ(lines[1].AnswerText, "否");
    EXPECT_EQ(lines[2].Caption, "结果");
    EXPECT_EQ(lines[2].Answer, 1);
    for (const auto& line : lines)
        EXPECT_EQ(line.Source, host::TUIAnswerSource::Queue);
}

TEST_F(UIService, AnEmptyQueueTakesTheLastButtonAndMarksTheLine) {
    // The last button is the cautious one: 否 for Confirm, button 3 of three, 2 of two, and 1 when
    // there is only one. A question about deleting data is therefore never agreed to by default.
    EXPECT_FALSE(FUI->Confirm("确定要删除整月数据吗？"));
    EXPECT_EQ(FUI->AskYesNoCancel("追加数据？"), 3);
    EXPECT_EQ(FUI->AskText("报告", "继续;退出", "结果"), 2);
    EXPECT_EQ(FUI->AskText("报告", "关闭", "结果"), 1);
    EXPECT_EQ(FUI->ShowTextResult("清理结果", "关闭", "结果"), 1);
    std::string file = "kept";
    // A cancelled dialog must leave the caller's variable as it was, so both variables start with
    // a value that would reveal a change.
    EXPECT_FALSE(FUI->SelectOpenFile("打开", "导入文件（*.xls）|*.xls", "", file));
    EXPECT_EQ(file, "kept");
    std::string dir = "/start/";
    EXPECT_FALSE(FUI->SelectDirectory("选择目录", dir));
    EXPECT_EQ(dir, "/start/");
    for (const auto& line : Script().Transcript())
        EXPECT_EQ(line.Source, host::TUIAnswerSource::Default) << line.Kind;
    EXPECT_NE(Script().TranscriptText().find("AskText [结果] 报告 {继续;退出} -> 退出 (no answer queued)"),
              std::string::npos)
        << Script().TranscriptText();
}

TEST_F(UIService, AnAnswerThatNamesNoButtonIsMarkedAndCautious) {
    // "3" lies outside the two buttons, and "保存" is no button of Confirm. Both are used up and
    // lead to the last button, as an empty queue would, but the source says Invalid so that a
    // mistake in a script can be told from a missing answer.
    Script().PushAnswer("3");
    Script().PushAnswer("保存");
    EXPECT_EQ(FUI->AskText("报告", "继续;取消", "结果"), 2);
    EXPECT_FALSE(FUI->Confirm("确定？"));
    auto lines = Script().Transcript();
    EXPECT_EQ(lines[0].Source, host::TUIAnswerSource::Invalid);
    EXPECT_EQ(lines[1].Source, host::TUIAnswerSource::Invalid);
}

TEST_F(UIService, BoxesTakeNoAnswer) {
    // This answer must still be waiting after the three boxes. If a box took it, the answers to
    // later questions would all shift by one.
    Script().PushAnswer("1");
    FUI->ShowInfo("数据保存成功！");
    FUI->ShowWarning("请检查");
    FUI->ShowError("获取失败！");
    EXPECT_EQ(Script().PendingAnswers(), 1u);
    auto lines = Script().Transcript();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Kind, "Info");
    EXPECT_EQ(lines[0].Text, "数据保存成功！");
    EXPECT_EQ(lines[1].Kind, "Warning");
    EXPECT_EQ(lines[2].Kind, "Error");
    // rfind with position 0 tests for a prefix: the text form must begin with this line, including
    // the caption 提示 that the caller did not pass.
    EXPECT_EQ(Script().TranscriptText().rfind("Info [提示] 数据保存成功！\n", 0), 0u) << Script().TranscriptText();
}

TEST_F(UIService, FileAndFolderDialogs) {
    // The first path has no extension, so the dialog adds the default one and returns 备份.ZIP. The
    // empty answer means cancel, recorded as answer 0.
    Script().PushAnswer(Path("备份"));
    Script().PushAnswer("");
    Script().PushAnswer(Path("folder/"));
    std::string file;
    EXPECT_TRUE(FUI->SelectOpenFile("选择备份文件", "(*.ZIP)|*.ZIP", ".ZIP", file));
    EXPECT_EQ(file, Path("备份.ZIP"));
    EXPECT_FALSE(FUI->SelectOpenFile("打开", "", "", file));
    std::string dir = "/start/";
    EXPECT_TRUE(FUI->SelectDirectory("选择目录", dir));
    EXPECT_EQ(dir, Path("folder/"));
    auto lines = Script().Transcript();
    EXPECT_EQ(lines[0].Caption, "选择备份文件");
    EXPECT_EQ(lines[1].Answer, 0);
    // The line keeps the folder the dialog started from, although dir has been overwritten with
    // the chosen one.
    EXPECT_EQ(lines[2].Text, "/start/");
}

TEST_F(UIService, ReportViewerReadsTheFileAndSavesItOnRequest) {
    std::string report = Path("r.~tmp");
    // The file is GBK on disk while the transcript is compared as UTF-8, so the viewer has to
    // convert. The saved copy must equal the report's bytes, not the converted text.
    Spit(report, rtl::Utf8ToGbk("导入结果\r\n第1行数据校验未通过。"));
    // Choosing 保存 opens a save dialog, which takes the next answer as its path. The two answers
    // must be queued in this order.
    Script().PushAnswer("保存");
    Script().PushAnswer(Path("saved.txt"));
    auto dialog = FUI->GetResultDialog();
    EXPECT_EQ(dialog->ShowText(report, "保存;关闭", "结果"), 1);
    auto lines = Script().Transcript();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Kind, "ResultText");
    EXPECT_EQ(lines[0].Text, "导入结果\r\n第1行数据校验未通过。");
    EXPECT_EQ(lines[1].Kind, "SaveFile");
    EXPECT_EQ(Slurp(Path("saved.txt")), Slurp(report));

    // The queue is empty by now, so the last button answers. A missing report does not throw: the
    // recorded text names the file instead.
    EXPECT_EQ(dialog->ShowText(Path("missing.~tmp"), "保存;关闭", "结果"), 2);
    EXPECT_NE(Script().Transcript().back().Text.find("missing.~tmp"), std::string::npos);
    EXPECT_EQ(dialog->AskText("直接显示", "确定", "结果"), 1);
}

TEST_F(UIService, ProgressViewRecordsWhatTheUserWouldSee) {
    auto view = FUI->GetProgressView();
    view->Start("正在批量保存纳税人信息...", 100, "进度");
    // Steps are scaled into the range: step 2 of 4 in 0 to 20 gives 0 + 20 x 2 / 4 = 10. Ending
    // the range moves to its upper end, 20, whatever step was reached.
    view->SetSubRange(0, 20);
    view->SetStepCount(4);
    view->SetStep(2);
    EXPECT_EQ(view->GetPercent(), 10);
    view->EndSubRange();
    EXPECT_EQ(view->GetPercent(), 20);
    view->SetSubRange(21, 100);
    // A step count of zero must not lead to a division. The percentage stays at the start of the
    // range, 21.
    view->SetStepCount(0);
    EXPECT_EQ(view->GetPercent(), 21);
    view->Finish();
    EXPECT_EQ(view->IsShowing(), 0);
    auto* recording = dynamic_cast<host::TRecordingProgressView*>(view.get());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->FinishCount(), 1);
    EXPECT_EQ(recording->MaxStep(), 2);
    auto lines = Script().Transcript();
    // Only the start and the end enter the transcript, so a long run with many steps does not
    // flood it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Kind, "Progress");
    EXPECT_EQ(lines[0].Caption, "进度");
    EXPECT_EQ(lines[0].Text, "正在批量保存纳税人信息...");
    EXPECT_EQ(lines[1].Kind, "ProgressEnd");
}

TEST_F(UIService, WaitHintShowsAndHidesOnce) {
    auto hint = FUI->GetWaitHint();
    hint->Show("正在查询纳税人信息...");
    hint->Hide();
    // The second Hide must add no line, so callers may hide again during clean-up.
    hint->Hide();
    auto lines = Script().Transcript();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, "正在查询纳税人信息...");
    EXPECT_EQ(lines[1].Kind, "WaitHintEnd");
}

} // namespace

namespace {

// A desk that records what it was shown and answers a fixed button.
class UIServiceAtADesk : public UIService {
protected:
    void SetUp() override {
        UIService::SetUp();
        // The function captures this fixture, so TearDown has to remove it. Left in place, it
        // would be called on a destroyed object by the next question.
        Script().SetDesk([this](const std::string& kind, const std::string&, const std::string& text,
                                const std::vector<std::string>& buttons) {
            shown.push_back(kind + " " + text + " " + std::to_string(buttons.size()));
            return answer;
        });
    }
    void TearDown() override {
        Script().SetDesk({});
        UIService::TearDown();
    }
    std::vector<std::string> shown;
    int32_t answer = 2;
};

TEST_F(UIServiceAtADesk, TheDeskAnswersWhatTheQueueDoesNotAndSeesTheBoxes) {
    // The queue comes before the desk: this answer settles the first question, which is why shown
    // starts with the second. The number at the end of each entry counts the buttons, 3 for the
    // question and 1 for the box.
    Script().PushAnswer("是");
    EXPECT_TRUE(FUI->Confirm("先问队列"));
    EXPECT_EQ(FUI->AskYesNoCancel("再问桌前的人"), 2);
    FUI->ShowInfo("已保存");
    // Progress and wait hints are no boxes: nobody is asked to close them.
    FUI->GetWaitHint()->Show("请稍候");
    EXPECT_EQ(shown, (std::vector<std::string>{"YesNoCancel 再问桌前的人 3", "Info 已保存 1"}));
    auto lines = Script().Transcript();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].Source, host::TUIAnswerSource::Queue);
    EXPECT_EQ(lines[1].Source, host::TUIAnswerSource::Desk);
    EXPECT_EQ(lines[1].AnswerText, "否");
}

TEST_F(UIServiceAtADesk, AnAnswerOutsideTheButtonsIsTheCautiousOne) {
    // 0 is no button number, since these count from 1. It leads to the last button, so the
    // question is answered 否.
    answer = 0;
    EXPECT_FALSE(FUI->Confirm("关掉对话框"));
    EXPECT_EQ(Script().Transcript().back().AnswerText, "否");
}

TEST_F(UIServiceAtADesk, OtherThreadsAreNotAskedAtTheDesk) {
    bool confirmed = true;
    // Joining at once makes it safe to read confirmed and shown afterwards. confirmed starts as
    // true, so the false below must come from the call.
    std::thread([&] { confirmed = FUI->Confirm("后台线程"); }).join();
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Script().Transcript().back().Source, host::TUIAnswerSource::Default);
}

} // namespace
