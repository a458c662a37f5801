// The command-line host as a user runs it: a separate program, started without a shell.

#include "platform/gdi/Images.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program that uses it. Run copies its entries for the child.
extern char** environ;

namespace {

// posix_spawn does not search PATH, so the program is named by its full place in the build folder.
const std::string ZovHostProgram = std::string(ZOV_BINARY_DIR) + "/apps/zovhost/zovhost";

// An exit code of -1 means that the program did not start or was ended by a signal. The tests
// expect 0 for a clean run, 1 when something failed while running and 2 when the command line or
// script was refused.
struct TRun {
    int ExitCode = -1;
    std::string Output;
};

// Scripts, output and snapshots go under the test's temporary folder, reached through Path, so
// tests do not meet each other's files.
class ZovHost : public rtltest::TempDirTest {
protected:
    // Runs zovhost with args, its output and errors into one file.
    TRun Run(std::vector<std::string> args, const std::string& tmpDir = "") {
        // The same file is cut to nothing and written again by each run, so a test that runs the
        // program several times must look at one result before the next run.
        const std::string outFile = Path("output.txt");
        // The first argument is the program's own name by convention. The list was taken by value,
        // so the caller's copy stays as it was.
        args.insert(args.begin(), ZovHostProgram);
        // These pointers lead into the strings of args, which must neither change nor go away
        // before the spawn. posix_spawn wants writable char pointers, hence data() on non-const
        // strings.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        // The null pointer marks the end of the list; without it the spawn would read past the
        // vector.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The order matters: descriptor 1 is opened on the file first and then copied to 2. Both
        // share one file position, so errors land between the normal lines where they happened.
        // The other way round, 2 would keep the test's own output.
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> env;
        // Without tmpDir the whole environment is passed on. With it, an inherited TMPDIR is left
        // out, so the one added below is the only one the child sees. The search from position 0
        // matches only at the start of an entry.
        for (char** e = environ; *e; ++e)
            if (tmpDir.empty() || std::string(*e).rfind("TMPDIR=", 0) != 0)
                env.push_back(*e);
        if (!tmpDir.empty())
            env.push_back("TMPDIR=" + tmpDir);
        // The pointers are taken only once env is complete, since adding a string can move the
        // ones already there.
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        TRun run;
        // posix_spawn returns 0 when it worked and an error number otherwise, in which case the
        // exit code stays at -1.
        if (posix_spawn(&pid, ZovHostProgram.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            // This waits for the program to end, with no time limit, and also clears up the
            // finished process.
            waitpid(pid, &status, 0);
            // The exit status has a meaning only if the program ended by itself.
            run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The file is read after the wait, when the program has written everything it will.
        std::ifstream in(outFile);
        std::ostringstream text;
        text << in.rdbuf();
        run.Output = text.str();
        return run;
    }
    // A second script with the same name replaces the first, so scripts needed side by side get
    // names of their own.
    std::string WriteScript(const std::string& text, const std::string& name = "script.zov") {
        const std::string file = Path(name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed out.
        std::ofstream(file) << text;
        return file;
    }
    // No test here creates this folder; the snapshots found in it show that the host does.
    std::string Out() { return Path("out"); }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The script opens two tools in turn and leaves the second open at the end, which still counts as
// a clean run.
TEST_F(ZovHost, RunsAScriptOnASampleCopyAndWritesItsSnapshot) {
    TRun run =
        Run({"--out", Out(), "--script",
             WriteScript("open ShowImportIncome\nanswer 取消\nwait 10\nsnap shots/plan.png\nclose\nopen ShowHY\n")});
    // This stops the test at once, because the picture read further down exists only if the run
    // succeeded.
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // Each text is looked for by itself, so this shows that it was printed but not in which order.
    for (const char* line :
         {"host: 北京示例科技有限公司, pay period 201806",
          "GetServiceClass(\"zovToolsView\") answers no service class, as expected", "  log enter ShowImportIncome",
          "  log leave ShowImportIncome", "the host received the tool window of 工具箱-个税速录宝-收入信息导入",
          "  shell: open https://", "  0402010004 工具箱-个税速录宝-收入信息导入", "  0402010003 工具箱-衡苑"})
        EXPECT_TRUE(Contains(run.Output, line)) << line << "\n" << run.Output;
    // The whole file is read in binary mode and decoded, so a broken or empty picture cannot pass
    // for a snapshot. The shots folder in its name comes from the script alone.
    gdi::TImage picture = gdi::DecodePng([&] {
        std::ifstream in(Out() + "/shots/plan.png", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }());
    EXPECT_EQ(picture.Width, 900);
    EXPECT_EQ(picture.Height, 560);
}

// An export named on the command line takes the place of a script, and the snapshot is named after
// it.
TEST_F(ZovHost, WithoutAScriptItOpensTheToolAndSavesOneSnapshot) {
    TRun run = Run({"--out", Out(), "ShowBHSFSQ"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(Contains(run.Output, "the host received the tool window of 工具箱-不含税反算器")) << run.Output;
    EXPECT_TRUE(std::ifstream(Out() + "/ShowBHSFSQ.png").good());
}

// Three of the four commands fail, each for its own reason: no window to click in, a picture
// outside the output folder and an unknown export. The last one still runs, and it needs no open
// tool.
TEST_F(ZovHost, CommandsThatCannotBeCarriedOutAreCountedAndTheRunGoesOn) {
    TRun run = Run({"--out", Out(), "--script",
                    WriteScript("click btnImport\nsnap ../outside.png\nopen NoSuchTool\nsnap ok.png\n")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(Contains(run.Output, "not done (line 1): no tool window is open")) << run.Output;
    EXPECT_TRUE(Contains(run.Output, "not done (line 2): a snapshot is a .png file named inside")) << run.Output;
    EXPECT_TRUE(Contains(run.Output, "the module has no toolbox export NoSuchTool; the exports are ShowPLXXXGProc"))
        << run.Output;
    EXPECT_TRUE(Contains(run.Output, "3 command(s) could not be carried out")) << run.Output;
    // From the output folder, ../outside.png would be this file, so its absence shows that the
    // refused command wrote nothing.
    EXPECT_FALSE(std::ifstream(Path("outside.png")).good());
    EXPECT_TRUE(std::ifstream(Out() + "/ok.png").good());
}

TEST_F(ZovHost, AScriptErrorNamesItsLineAndRunsNothing) {
    const struct {
        const char* Script;
        const char* Message;
    } cases[] = {
        {"open ShowSJQL\njump here\n", "script line 2: unknown command jump"},
        {"# comment\n\nkey edtName\n", "script line 3: key needs a control and a key"},
        {"wait soon\n", "script line 1: wait takes milliseconds from 0 to 60000"},
        {"answer\n", "script line 1: answer needs a button caption or number"},
        {"key edtName Hyper+A\n", "script line 1: unknown modifier Hyper"},
        {"click btnOK 10\n", "script line 1: click needs a control and may give a point x y"},
        {"grid vstList sort 1\n", "script line 1: grid does select, check, header, dblclick or edit, not sort"},
        {"open ShowSJQL\nsnap shots/SJQL.PNG\n", "script line 2: snap shots/SJQL.PNG: use lower-case .png"},
        {"check chkAll maybe\n", "script line 1: check needs a control and may say on or off"},
        {"check chkAll on now\n", "script line 1: check needs a control and may say on or off"},
        {"choose cboKind\n", "script line 1: choose needs a combo box and the text of an item"},
        {"menu\n", "script line 1: menu needs the caption of an item"},
        {"paste\n", "script line 1: paste needs a text"},
    };
    for (const auto& c : cases) {
        TRun run = Run({"--out", Out(), "--script", WriteScript(c.Script)});
        // A script that cannot be read as commands gives 2, unlike the 1 of a command that failed
        // while running.
        EXPECT_EQ(run.ExitCode, 2) << c.Script;
        EXPECT_TRUE(Contains(run.Output, c.Message)) << run.Output;
        // The whole script is checked before the module is touched, so not even the module's line
        // may be printed.
        EXPECT_FALSE(Contains(run.Output, "module:")) << run.Output;
    }
}

// Where a line of the output is, for checking that one thing was printed before another.
std::size_t At(const std::string& text, const std::string& part) {
    const std::size_t at = text.find(part);
    // This records a failure but does not stop the test. The value returned for a missing text is
    // the largest there is, so a comparison made with it may hold, yet the test has already failed
    // here.
    EXPECT_NE(at, std::string::npos) << part << "\n" << text;
    return at;
}

// The last click comes after close and must fail, which is why a run that otherwise works is
// expected to end with 1.
TEST_F(ZovHost, AScriptClicksThroughTheIdNumberGuideAndClosesIt) {
    TRun run = Run({"--out", Out(), "--script",
                    WriteScript("open ShowSFZHMZHProc\n"
                                "click btnSFZCheck\n"
                                "click frmSFZCheck.btnReturn\n"
                                "click imgSFZChange\n"
                                "click frmSFZChange.btnReturn\n"
                                "expect lblNote 温馨提示：身份证转换结果可能与实际不符，"
                                "建议将转换结果与本人确认后再保存\n"
                                "snap guide.png\n"
                                "close\n"
                                "click btnSFZCheck\n")});
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    const std::string& o = run.Output;
    // Each button opens its screen, whose back button returns to the guide.
    EXPECT_LT(At(o, "> click btnSFZCheck\n> click frmSFZCheck.btnReturn\n"),
              At(o, "> click imgSFZChange\n> click frmSFZChange.btnReturn\n"));
    // The phrase says that something is not provided yet; no button of the guide may answer with
    // it.
    EXPECT_EQ(o.find("暂未提供"), std::string::npos) << o;
    // The echo of the command and its answer are searched as one text, so nothing may be printed
    // between them.
    At(o, "> expect lblNote 温馨提示：身份证转换结果可能与实际不符，建议将转换结果与本人确认后再保存\n  as expected\n");
    // The destroy notice carries the function code of the menu entry that opened the tool.
    At(o, "> close\n  main frame: tool destroyed (0x516) \"0301080005|");
    At(o, "  closed \"身份证验证转换向导\" (TfrmSFZGuid)\n");
    At(o, "> click btnSFZCheck\n  not done (line 9): no tool window is open\n");
    EXPECT_TRUE(std::ifstream(Out() + "/guide.png").good());
}

TEST_F(ZovHost, AFailedExpectNamesItsLineAndTheActualText) {
    TRun run = Run({"--out", Out(), "--script",
                    WriteScript("open ShowSFZHMZHProc\n# the note\nexpect lblNote 温馨提示\nclick btnNope\n"
                                "click spToolPageForm\nclose\n")});
    EXPECT_EQ(run.ExitCode, 1);
    At(run.Output,
       "expect failed (line 3): lblNote shows \"温馨提示：身份证转换结果可能与实际不符，建议将转换结果与本人"
       "确认后再保存\", not \"温馨提示\"");
    At(run.Output, "not done (line 4): no control btnNope on frmSFZGuid (TfrmSFZGuid): `dump` lists the names");
    // This control exists but cannot be seen, and the message differs from that for an unknown
    // name.
    At(run.Output, "not done (line 5): spToolPageForm is hidden: a user could not reach it");
    // The failed expect is counted together with the two failed clicks; open and close went
    // through.
    At(run.Output, "3 command(s) could not be carried out");
}

TEST_F(ZovHost, DumpListsTheGuidesControls) {
    TRun run = Run({"--out", Out(), "--script", WriteScript("open ShowSFZHMZHProc\ndump\n")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // Two spaces of indent stand for one level of parents. The entries for lblNote and pnlClient
    // stop early, so only their name, class and the start of the caption are checked. The hidden
    // toolbar must be listed too.
    for (const char* line : {"  the controls of \"身份证验证转换向导\" (TfrmSFZGuid):\n",
                             "  frmSFZGuid  TfrmSFZGuid  \"身份证验证转换向导\"  enabled visible\n",
                             "    ModuleToolbar  TToolBar  \"\"  enabled hidden\n",
                             "      btnSFZCheck  TPNGImageButton  \"\"  enabled visible\n",
                             "      imgSFZChange  TPNGImageButton  \"\"  enabled visible\n",
                             "      lblNote  TLabel  \"温馨提示：", "    pnlClient  TVellPanel"})
        At(run.Output, line);
}

// The guide holds buttons only: each control verb reaches its control and says why it cannot act there.
TEST_F(ZovHost, TheControlVerbsRefuseWhatTheGuideDoesNotHold) {
    // The four commands between open and close are refused one by one, and the run goes on after
    // each. The paste fails because no control has the focus at that point.
    TRun run = Run({"--out", Out(), "--script",
                    WriteScript("open ShowSFZHMZHProc\ncheck btnSFZCheck\nchoose btnSFZCheck 甲\nmenu ＝\n"
                                "paste 110101\nclose\n")});
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    At(run.Output, "not done (line 2): btnSFZCheck is no check box or radio button but a TPNGImageButton");
    At(run.Output, "not done (line 3): btnSFZCheck is no combo box but a TPNGImageButton");
    At(run.Output, "not done (line 4): no popup menu is open");
    At(run.Output, "not done (line 5): no control of frmSFZGuid has the focus");
    At(run.Output, "4 command(s) could not be carried out");
}

// The paste page: a row copied from a sheet lists its taxpayer, whose work number the clerk then clears; a query
// for taxpayers without a work number finds her beside 胡鑫, who never had one.
TEST_F(ZovHost, TheBatchModificationPastesARowAndChangesAColumn) {
    // The pasted row is split at its tabs. #0 names a row by its place, counted from 0, while the
    // last expect finds its row by the text 李芳. Column 5 holds the work number, 0002 before the
    // change. No new text is typed before btnModify, so the number is cleared, and the query for
    // empty ones then counts two people.
    TRun run = Run({"--out", Out(), "--script",
                    WriteScript("open ShowPLXXXGProc\nclick imgExcel\nclick frmPLXGMain.vst\n"
                                "paste 2\t李芳\t110108199802047103\nexpect frmPLXGMain.vst cell #0 5 0002\n"
                                "grid frmPLXGMain.vst check #0\ngrid frmPLXGMain.vst header 工号\n"
                                "expect lbCaption 修改选中的1人的工号为：\nclick btnModify\nclick frmPLXGMain.btnBack\n"
                                "click imgCondition\ncheck frmPLXGMain.ckNullGh on\nclick frmPLXGMain.btnDoQuery\n"
                                "expect frmPLXGMain.lblCaption 共查询出2个纳税人\n"
                                "expect frmPLXGMain.vst cell 李芳 2 110108199802047103\nclose\n")});
    // Each expect in the script counts towards the exit code, so 0 means that all of them held.
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    At(run.Output, "main frame: tool destroyed (0x516) \"0301080002|");
}

// The query page: work numbers 0001 to 0003, all ticked, renumbered from RD0001 from the lowest row up, and
// queried again from the host.
TEST_F(ZovHost, TheBatchModificationQueriesAndRenumbers) {
    // The prefix RD and the suffix 0001 give RD0001 to RD0003 for the three ticked rows, with the
    // zeros kept. The second query asks for that range, and its first and last rows, #0 and #2,
    // show who got which number.
    TRun run = Run({"--out", Out(), "--script",
                    WriteScript("open ShowPLXXXGProc\nclick imgCondition\ntext frmPLXGMain.edtGhQ 0001\n"
                                "text frmPLXGMain.edtGhZ 0003\nclick frmPLXGMain.btnDoQuery\n"
                                "expect frmPLXGMain.lblCaption 共查询出3个纳税人\ncheck frmPLXGMain.ckSelAll on\n"
                                "grid frmPLXGMain.vst header 工号\ncheck rbResetGh on\ntext edtPrefix RD\n"
                                "text edtSuffix 0001\nclick btnModify\ntext frmPLXGMain.edtGhQ RD0001\n"
                                "text frmPLXGMain.edtGhZ RD0003\nclick frmPLXGMain.btnDoQuery\n"
                                "expect frmPLXGMain.vst cell #0 3 张强\nexpect frmPLXGMain.vst cell #0 5 RD0001\n"
                                "expect frmPLXGMain.vst cell #2 3 王伟\nexpect frmPLXGMain.vst cell #2 5 RD0003\n"
                                "close\n")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // The change reports its progress under the name of the column picked by the header click.
    At(run.Output, "ui: Progress [进度] 正在批量修改纳税人[工号]信息。");
}

TEST_F(ZovHost, CommandLineMistakesGetClearMessagesAndLeaveNoCopyBehind) {
    // The three files have different names because the cases below need them all at the same time.
    const std::string script = WriteScript("open ShowSFZHMZHProc\nclose\n");
    const std::string bomScript = WriteScript("\xEF\xBB\xBFopen ShowSFZHMZHProc\nclose\n", "bom.zov");
    // An ordinary file stands where a folder would be needed, so no output folder can be made
    // beneath it.
    const std::string aFile = WriteScript("", "plain.txt");
    std::filesystem::create_directories(Path("scripts"));
    // A byte-order mark is accepted and gives 0. Mistakes in the arguments give 2, while a module
    // that cannot be loaded gives 1, because the command line itself was in order.
    const struct {
        const char* Case;
        std::vector<std::string> Args;
        int ExitCode;
        std::string Message;
    } cases[] = {
        {"a script with a byte-order mark", {"--script", bomScript}, 0, "closed \"身份证验证转换向导\""},
        {"a folder as the script", {"--script", Path("scripts")}, 2, "the script " + Path("scripts") + " is a folder"},
        {"a missing script", {"--script", Path("none.zov")}, 2, "cannot read the script"},
        {"an output folder under a file",
         {"--out", aFile + "/out", "--script", script},
         2,
         "cannot write to the output folder " + aFile + "/out"},
        {"an unknown export",
         {"ShowNothing"},
         2,
         "no export ShowNothing; the exports are ShowPLXXXGProc, ShowSetIncome"},
        {"an option-like name", {"-ShowSJQL"}, 2, "unknown option -ShowSJQL"},
        {"an unknown long option", {"--verbose", "ShowSJQL"}, 2, "unknown option --verbose"},
        {"an option without its value", {"ShowSJQL", "--out"}, 2, "--out needs a value"},
        {"a module that cannot be loaded", {"--module", Path("missing.so"), "ShowSJQL"}, 1, "cannot load the module"},
    };
    // The program gets a temporary folder that nothing else uses, so whatever is found in it was
    // left by the run.
    const std::string tmp = Path("tmp");
    std::filesystem::create_directories(tmp);
    for (const auto& c : cases) {
        std::vector<std::string> args = c.Args;
        // A case that brings its own --out first keeps it. The case ending in a bare --out gets a
        // good one in front as well, so it fails only for the missing value. Each case must have
        // at least one argument for front() to work.
        if (c.Args.front() != "--out")
            args.insert(args.begin(), {"--out", Out()});
        TRun run = Run(args, tmp);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Case << "\n" << run.Output;
        EXPECT_TRUE(Contains(run.Output, c.Message)) << c.Case << "\n" << run.Output;
        // This holds for the successful run and for each kind of failure alike.
        EXPECT_TRUE(std::filesystem::is_empty(tmp)) << c.Case << ": a temporary copy is left";
    }
}

TEST_F(ZovHost, HelpListsOptionsVerbsAndTheTenExports) {
    TRun run = Run({"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    // The names of the exports are padded to 20 columns, and the spaces are part of the searched
    // text: ShowHY has 6 letters and 14 spaces, ShowPLXXXGProc 14 and 6.
    for (const char* part :
         {"--data DIR", "--out DIR", "--script FILE", "click <control> [x y]", "grid <tree> edit <row> <col> <text>",
          "expect <control> <text>", "dump", "check <control> [on|off]", "choose <combo> <item text>",
          "menu <item caption>", "paste <text>", "ShowPLXXXGProc      工具箱-数据批量修改",
          "ShowSFZHMZHProc     工具箱-身份证号验证转换", "ShowTaxChanger      换证工具",
          "ShowHY              工具箱-衡苑"})
        EXPECT_TRUE(Contains(run.Output, part)) << part << "\n" << run.Output;
}

// The first btnClear has no year chosen and only brings a hint. After CBX0 is ticked, 2016 is
// removed and 2017 moves up from CBX1 to CBX0; bringing the backup in puts both back in place. The
// file command must stand before btnRegain, since it supplies the answer to the file dialog that
// the button opens.
TEST_F(ZovHost, TheDataCleanUpBacksUpAYearAndBringsItBack) {
    TRun run = Run({"--out", Out(), "--script",
                    WriteScript("open ShowSJQL\nwait 200\nexpect CBX1 2017年\nclick btnClear\nclick CBX0\n"
                                "click btnClear\nexpect CBX0 2017年\nsnap cleaned.png\n"
                                "file backup/91110105MA01SAMPLE_2016.ZIP\nclick btnRegain\nexpect CBX0 2016年\n"
                                "expect CBX1 2017年\nclose\n")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    const std::string& o = run.Output;
    // The hint of the first click must come before the result of the second.
    EXPECT_LT(
        At(o, "> click btnClear\n  log enter TfrmSJQLMain.btnClearClick\n  ui: Info [提示] 请选择要清理并备份的年度！"),
        At(o, "  ui: TextResult [结果] 数据清理完成。"));
    // The message ends with its own line break, and then come the buttons in braces and the one
    // that was chosen. The same 24 records are counted again when they are restored.
    At(o, "2016年度：清理24条记录\r\n {关闭} -> 关闭");
    At(o, "  ui: OpenFile [选择备份文件] (*.ZIP)|*.ZIP -> backup/91110105MA01SAMPLE_2016.ZIP\n");
    At(o, "2016年度：恢复24条记录\r\n {关闭} -> 关闭");
    EXPECT_TRUE(std::ifstream(Out() + "/cleaned.png").good());
}

// Each answer is given before the click whose question it settles, once by the button's caption
// and once by its number.
TEST_F(ZovHost, TheTaxNumberChangesOnlineAndAFailedManualChangeStaysInTheHistory) {
    TRun run = Run({"--out", Out(), "--script",
                    WriteScript("open ShowTaxChanger\nwait 200\nexpect edtHZQ_NSRSBH 91110105MA01SAMPLE\n"
                                "answer 是\nclick btnHZ\nexpect edtHZH_NSRSBH 91110105MA01NEWTAX\n"
                                "click rbSGHZ\ntext edtHZH_NSRSBH 91110105MA02SAMPLE\ntext edtHZH_KJYWRMC A&B\n"
                                "answer 1\nclick btnHZ\nclose\n")});
    // The second change is refused by the tool, not by the host: the click was carried out, so the
    // run still ends with 0.
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    const std::string& o = run.Output;
    // The & typed in the name appears doubled in the text of the question.
    EXPECT_LT(At(o, "  ui: Confirm [确认] 您确定要换证吗？ {是;否} -> 是\n  ui: Info [提示] 换证成功！\n"),
              At(o, "新扣缴义务人名称:[A&&B]"));
    At(o, "  ui: Info [提示] 新税号[91110105MA02SAMPLE]已被扣缴义务人[北京示例咨询有限公司]使用，换证失败。\n");
}

// The text after the export's name is passed to the tool. Its value ABC reaches the address in
// encoded form, as QUJD, while the log gives only its length of 3 bytes.
TEST_F(ZovHost, TheFilingReminderPageShowsItsAddressAndLogsNoPersonalData) {
    TRun run = Run({"--out", Out(), "--script", WriteScript("open ShowSBDYTX dlqd=ABC;\nwait 100\ndump\nclose\n")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    const std::string& o = run.Output;
    // The companies of the account database are in the address (an empty list would be "W10%3D").
    const std::string address = "https://sbtx.example.cn/zsgzt/sstx/#!/app/index?areaId=&dlqd=QUJD&mac=&companys=W3si";
    EXPECT_LT(At(o, "  log line  dlqd: 3 bytes\n"), At(o, "  shell: open " + address));
    At(o, "BrowserPage  TMemo  \"" + address);
    At(o, "  0402010002 工具箱-申报提醒订阅\n");
    // The whole output is searched, the dump included, so a value shown by a control would be
    // found as well as one in the log.
    for (const char* secret : {"13800010001", "王小明", "91110105MA01SAMPLE", "dlqd:ABC"})
        EXPECT_FALSE(Contains(o, secret)) << secret << "\n" << o;
}

} // namespace
