#include "frame/f_Units.h"
#include "host/ServiceLibrary.h"
#include "host/balloontip/BalloonTipStandIn.h"
#include "host/sysinfo/Installation.h"
#include "platform/win/Messages.h"
#include "platform/win/Processes.h"
#include "platform/win/Window.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempDir.h"
#include "ui/f_BalloonCmdSponsor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zov;

// The value comes in raw and is escaped on the way in. A missing key is appended without a closing
// semicolon, while a replacement rebuilds the text with one after every pair: a=1;b=2 becomes
// a=1;b=x&eq%y; here. Only the first match is replaced, empty pieces vanish in the rebuild, keys
// are case-sensitive, and a bare b without an equals sign is no match.
TEST(BalloonParams, SetCmdParamValue) {
    struct {
        const char* Params;
        const char* Key;
        const char* Value;
        const char* Want;
    } cases[] = {
        {"a=1", "b", "x=y", "a=1;b=x&eq%y"},
        {"a=1;", "b", "x=y", "a=1;b=x&eq%y"},
        {"a=1;b=2", "b", "x=y", "a=1;b=x&eq%y;"},
        {"", "b", "p;q", "b=p&lim%q"},
        {"b=1;;b=2", "b", "3", "b=3;b=2;"},
        {"B=1", "b", "2", "B=1;b=2"},
        {"b", "b", "2", "b;b=2"},
        {"a=1&x", "c", "&", "a=1&x;c=&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetCmdParamValue(c.Params, c.Key, c.Value), c.Want) << c.Params << " / " << c.Key;
}

// The key must match a whole name in its exact case, and the value is unescaped on return. A pair
// with an empty value does not end the search, so a=;a=5 gives 5. Only the first equals sign
// divides a pair, so a=2=3 gives 2=3.
TEST(BalloonParams, GetCmdParamValue) {
    struct {
        const char* Params;
        const char* Key;
        const char* Want;
    } cases[] = {
        {"A=1;a=2", "a", "2"},     {"a=1;b=x&eq%y&lim%z", "b", "x=y;z"},
        {"a=;a=5", "a", "5"},      {"ab=1", "a", ""},
        {"a=1", "A", ""},          {"", "a", ""},
        {"x=1;a=2=3", "a", "2=3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCmdParamValue(c.Params, c.Key), c.Want) << c.Params << " / " << c.Key;
    EXPECT_EQ(GetPairValue("a=b=c", "a"), "b=c");
    // A pair without an equals sign has no value, even when its whole text equals the key.
    EXPECT_EQ(GetPairValue("ab", "ab"), "");
}

// Only the equals sign and the semicolon are escaped, since they structure the parameter text; a
// plain ampersand passes through. Decoding is case-sensitive, so &EQ% stays as it is.
TEST(BalloonParams, EscapesAndSeparatedFields) {
    EXPECT_EQ(EncodeParamValue("a=b;c&d"), "a&eq%b&lim%c&d");
    EXPECT_EQ(DecodeParamValue("a&eq%b&lim%c&d&EQ%"), "a=b;c&d&EQ%");
    std::vector<std::string> list{"kept"};
    // SplitAt appends to the list instead of replacing it and keeps empty pieces, including the
    // one after a closing separator: a;;b; gives four pieces.
    SplitAt("a;;b;", list, ';');
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "a", "", "b", ""}));
    list.clear();
    // Even an empty text yields one piece, an empty one, so a caller cannot take the piece count
    // as a sign of content.
    SplitAt("", list, ';');
    EXPECT_EQ(list, (std::vector<std::string>{""}));
    // Field numbers start at 0, and a number outside the range on either side gives an empty text
    // instead of an error.
    EXPECT_EQ(GetSepField("a,b,c", 1, ','), "b");
    EXPECT_EQ(GetSepField("a,b,c", 3, ','), "");
    EXPECT_EQ(GetSepField("a,b,c", -1, ','), "");
    EXPECT_EQ(CountChar("a;b;;", ';'), 3);
    EXPECT_EQ(CountChar("", ';'), 0);
}

// The platform id is needed besides the numbers: 4.0 gives 6 on NT but 1 on the other platform.
// There the service pack letter, with its blanks trimmed, separates 1 from 2 and 3 from 4.
// Combinations not in the mapping, such as 6.0 or 10.0, give 0.
TEST(BalloonVersion, GetWinVersion) {
    struct {
        win::OSVERSIONINFO Info;
        int Want;
    } cases[] = {
        {{3, 51, 0, win::VER_PLATFORM_WIN32_NT, ""}, 5},
        {{4, 0, 0, win::VER_PLATFORM_WIN32_NT, ""}, 6},
        {{5, 0, 0, win::VER_PLATFORM_WIN32_NT, ""}, 7},
        {{5, 1, 0, win::VER_PLATFORM_WIN32_NT, ""}, 9},
        {{5, 2, 0, win::VER_PLATFORM_WIN32_NT, ""}, 10},
        {{6, 1, 7601, win::VER_PLATFORM_WIN32_NT, "Service Pack 1"}, 12},
        {{6, 0, 0, win::VER_PLATFORM_WIN32_NT, ""}, 0},
        {{10, 0, 0, win::VER_PLATFORM_WIN32_NT, ""}, 0},
        {{4, 0, 0, win::VER_PLATFORM_WIN32_WINDOWS, ""}, 1},
        {{4, 0, 0, win::VER_PLATFORM_WIN32_WINDOWS, " B "}, 2},
        {{4, 10, 0, win::VER_PLATFORM_WIN32_WINDOWS, "C"}, 3},
        {{4, 10, 0, win::VER_PLATFORM_WIN32_WINDOWS, "A "}, 4},
        {{4, 90, 0, win::VER_PLATFORM_WIN32_WINDOWS, ""}, 8},
        {{4, 20, 0, win::VER_PLATFORM_WIN32_WINDOWS, ""}, 0},
    };
    for (const auto& c : cases) {
        win::SetVersionInfo(c.Info);
        EXPECT_EQ(GetWinVersion(), c.Want) << c.Info.dwMajorVersion << "." << c.Info.dwMinorVersion;
    }
    // The version set for the cases is shared by the whole process, so it is put back or later
    // tests would see the last row's 4.20.
    win::SetVersionInfo(win::DefaultVersionInfo());
}

// Handles travel in the messages as decimal numbers, so expected texts are built in the same form.
std::string HandleText(win::HWND wnd) {
    return std::to_string(reinterpret_cast<intptr_t>(wnd));
}

// A host installation's tools folder holding the program and its picture, with the program played by the stand-in
// host.
class BalloonSponsor : public rtltest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(Path("tools"));
        // The closing slash is needed because the program name is simply appended.
        Tools = Path("tools/");
        Exe = Tools + BalloonTipProgramName;
        Png = Path("tip.png");
        Spit(Exe, "MZ");
        Spit(Png, "PNG");
        Program = std::make_unique<host::TBalloonTipStandIn>(Exe);
        win::ClearCreateProcessCalls();
    }
    void TearDown() override {
        Program.reset();
        win::ClearCreateProcessCalls();
        TempDirTest::TearDown();
    }
    std::unique_ptr<TBalloonCmdSponsor> NewSponsor() { return std::make_unique<TBalloonCmdSponsor>(Exe, Png, Tools); }
    // The program it started has told it its command window: the client's thread took the announcement.
    std::unique_ptr<TBalloonCmdSponsor> AnnouncedSponsor() {
        auto sponsor = NewSponsor();
        TakeAnnouncements();
        EXPECT_EQ(sponsor->ServerWnd(), Program->CommandWindow());
        return sponsor;
    }
    // Announcements wait in the queue until this thread handles messages. Without the pumping,
    // ServerWnd stays null and later commands have no target.
    void TakeAnnouncements() {
        wintest::PumpUntil([&] { return Program->AnnouncementsPending() == 0; });
    }
    std::vector<win::UINT_PTR> Codes() const {
        std::vector<win::UINT_PTR> codes;
        for (const auto& m : Program->Messages())
            codes.push_back(m.Code);
        return codes;
    }

    std::string Tools, Exe, Png;
    std::unique_ptr<host::TBalloonTipStandIn> Program;
};

TEST_F(BalloonSponsor, StartsTheProgramWhichAnnouncesItsCommandWindow) {
    auto sponsor = NewSponsor();
    auto calls = win::CreateProcessCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ApplicationName, Exe);
    // The client's window handle on the command line is what lets the new program know its client,
    // so no registration message follows.
    EXPECT_EQ(calls[0].Arguments, (std::vector<std::string>{"SponsorHandle=" + HandleText(sponsor->OwnWnd()) + ";"}));
    ASSERT_TRUE(Program->Running());
    // Connected is already true once the program has been started, before the command window is
    // known, so it does not by itself mean that a command can be delivered.
    EXPECT_TRUE(sponsor->Connected());
    EXPECT_EQ(sponsor->ServerWnd(), nullptr) << "the program announces itself once the client takes messages";
    TakeAnnouncements();
    EXPECT_TRUE(sponsor->Connected());
    EXPECT_EQ(sponsor->ServerWnd(), Program->CommandWindow());
    EXPECT_TRUE(Program->Messages().empty()) << "a program started for the client knows it from its arguments";

    sponsor->ShowTip("应补税额=12.50;请核对", 10, -20);
    sponsor->HideTip();
    auto messages = Program->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Code, BTM_SHOWTIP);
    // The tip text holds both separator characters, and they arrive escaped: 应补税额=12.50;请核对 would
    // otherwise break into two pairs.
    EXPECT_EQ(messages[0].Text, "SponsorHandle=" + HandleText(sponsor->OwnWnd()) +
                                    ";TipText=应补税额&eq%12.50&lim%请核对;Left=10;Top=-20");
    EXPECT_EQ(messages[1].Code, BTM_HIDETIP);
    EXPECT_EQ(messages[1].Text, HandleText(sponsor->OwnWnd()));
}

TEST_F(BalloonSponsor, FindsTheRunningProgramPingsItsUtilityWindowsAndRegisters) {
    Program->Start();
    // The process is matched by file name without regard to case.
    EXPECT_EQ(TBalloonCmdSponsor::FindProcessWindow("pngballoontip.EXE"), Program->MainWindow());
    EXPECT_EQ(TBalloonCmdSponsor::FindProcessWindow("Other.exe"), nullptr);
    const std::string list = TBalloonCmdSponsor::ListUtilWindows(Program->MainWindow());
    // Every handle in the list is followed by a semicolon, so counting semicolons counts windows.
    EXPECT_EQ(std::count(list.begin(), list.end(), ';'), 2) << "the helper window and the command window: " << list;
    EXPECT_TRUE(list.ends_with(HandleText(Program->CommandWindow()) + ";"));

    auto sponsor = NewSponsor();
    EXPECT_TRUE(win::CreateProcessCalls().empty());
    EXPECT_TRUE(sponsor->Connected());
    // No pumping is needed on this path: the constructor has the command window as soon as it
    // returns, because it asks the running program itself.
    EXPECT_EQ(sponsor->ServerWnd(), Program->CommandWindow());
    EXPECT_EQ(Program->Pings(), 1);
    // A program that was already running knows nothing of this client from its arguments, so the
    // client must register itself.
    ASSERT_EQ(Codes(), (std::vector<win::UINT_PTR>{BTM_REGISTER}));
    EXPECT_EQ(Program->Messages()[0].Text, HandleText(sponsor->OwnWnd()));
}

// SendCommand completes the caller's string in place. PNGFile is added only when the caller gave
// none, whereas SponsorHandle is set to the client's own window whatever stood there.
TEST_F(BalloonSponsor, SendCommandCompletesTheCallersText) {
    auto sponsor = AnnouncedSponsor();
    const std::string own = HandleText(sponsor->OwnWnd());
    std::string cmd = "PNGFile=/pics/other.png;Interval=3000";
    sponsor->SendCommand(cmd);
    EXPECT_EQ(cmd, "PNGFile=/pics/other.png;Interval=3000;SponsorHandle=" + own);
    std::string plain = "TipText=a;Left=1;";
    sponsor->SendCommand(plain);
    EXPECT_EQ(plain, "TipText=a;Left=1;PNGFile=" + Png + ";SponsorHandle=" + own);
    // PNGFile is appended first, then the handle is replaced where it stands. That replacement
    // rebuilds the text, which is why this result ends in a semicolon and the two before it do
    // not.
    std::string named = "SponsorHandle=1;Top=2";
    sponsor->SendCommand(named);
    EXPECT_EQ(named, "SponsorHandle=" + own + ";Top=2;PNGFile=" + Png + ";");
    auto messages = Program->Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Code, BTM_COMMAND);
    EXPECT_EQ(messages[0].Text, "PNGFile=/pics/other.png;Interval=3000;SponsorHandle=" + own);
    EXPECT_EQ(messages[2].Text, named);
}

TEST_F(BalloonSponsor, TheLastClientToLeaveEndsTheProgram) {
    Program->Start();
    auto first = NewSponsor();
    auto second = NewSponsor();
    EXPECT_EQ(Program->Clients().size(), 2u);
    // Destroying a sponsor sends the unregistration, and the program's answer decides whether it
    // is to be ended.
    first.reset();
    EXPECT_TRUE(Program->Running()) << "the program answered 1: another client remains";
    second.reset();
    EXPECT_FALSE(Program->Running());
    EXPECT_EQ(Program->ExitCode(), 0u);
    EXPECT_EQ(Codes(), (std::vector<win::UINT_PTR>{BTM_REGISTER, BTM_REGISTER, BTM_UNREGISTER, BTM_UNREGISTER}));
}

TEST_F(BalloonSponsor, AProgramRestartedSinceIsNotEnded) {
    auto sponsor = AnnouncedSponsor();
    // The program is ended behind the sponsor's back, so the sponsor keeps the handle of a command
    // window that no longer exists.
    win::HANDLE h = win::OpenProcess(win::PROCESS_TERMINATE, false, Program->ProcessId());
    ASSERT_TRUE(win::TerminateProcess(h, 3));
    win::CloseHandle(h);
    Program->Start();
    // Only a real answer may lead to ending the program; a failed delivery must not be taken for
    // the news that no client is left.
    sponsor.reset();
    EXPECT_TRUE(Program->Running()) << "the old command window is gone, which is no answer";
}

TEST_F(BalloonSponsor, WithoutProgramOrPictureOrOutsideTheToolsFolderNothingHappens) {
    // The file really exists outside the tools folder, so only the folder rule can refuse it. The
    // case with ../ names this same file through the tools folder and must be refused as well.
    const std::string outside = Path("PNGBalloonTip.exe");
    Spit(outside, "MZ");
    host::TBalloonTipStandIn outsideProgram(outside);
    struct {
        std::string Exe, Png, Tools;
    } cases[] = {
        {Exe, Path("missing.png"), Tools},
        {Tools + "Missing.exe", Png, Tools},
        {outside, Png, Tools},
        {Tools + "../PNGBalloonTip.exe", Png, Tools},
        {"PNGBalloonTip.exe", Png, ""},
    };
    for (const auto& c : cases) {
        auto sponsor = std::make_unique<TBalloonCmdSponsor>(c.Exe, c.Png, c.Tools);
        EXPECT_FALSE(sponsor->Connected()) << c.Exe;
        std::string cmd = "TipText=x";
        sponsor->SendCommand(cmd);
        // The string is completed only when it can be sent, so an unconnected sponsor leaves the
        // caller's text as it was.
        EXPECT_EQ(cmd, "TipText=x") << "nothing is completed either";
        sponsor->ShowTip("x", 1, 2);
        sponsor->HideTip();
    }
    EXPECT_TRUE(win::CreateProcessCalls().empty());
    EXPECT_FALSE(Program->Running());
    EXPECT_FALSE(outsideProgram.Running());
}

TEST_F(BalloonSponsor, ConnectedWithoutACommandWindowSendsNothing) {
    // The program starts but keeps silent, which holds the sponsor in the state between launch and
    // announcement.
    Program->SetAnnounces(false);
    auto sponsor = NewSponsor();
    EXPECT_TRUE(sponsor->Connected());
    EXPECT_EQ(sponsor->ServerWnd(), nullptr);
    // With a null window nothing is sent, and the special result keeps this apart from an answer
    // given by the program.
    EXPECT_EQ(TBalloonCmdSponsor::SendCopyData(nullptr, BTM_COMMAND, "x"), BTM_NO_TARGET);
    std::string cmd;
    sponsor->SendCommand(cmd);
    sponsor->ShowTip("x", 1, 2);
    sponsor.reset();
    EXPECT_TRUE(Program->Messages().empty());
    EXPECT_TRUE(Program->Running()) << "the unregistration went nowhere and answered 99";
}

TEST_F(BalloonSponsor, AnnouncementsTheClientCannotReadLeaveItDisconnected) {
    for (const char* text : {"", "abc", "12x"}) {
        // A program not running yet each time: a running one would be found and pinged instead.
        Program.reset();
        Program = std::make_unique<host::TBalloonTipStandIn>(Exe);
        Program->SetAnnouncedText(std::string(text));
        auto sponsor = NewSponsor();
        // Connected is true right after the start, so the announcement has to be taken before the
        // loss of the connection can show.
        TakeAnnouncements();
        ASSERT_TRUE(Program->Running());
        // The text must be a number as a whole: 12x is refused although it begins with digits.
        EXPECT_FALSE(sponsor->Connected()) << '"' << text << '"';
        sponsor->ShowTip("x", 1, 2);
        EXPECT_TRUE(Program->Messages().empty());
    }
}

TEST_F(BalloonSponsor, OtherCopyDataCodesAreIgnored) {
    // With the program's own announcement switched off, ServerWnd can come only from the messages
    // made by hand below.
    Program->SetAnnounces(false);
    auto sponsor = NewSponsor();
    const std::string text = HandleText(Program->CommandWindow());
    // The size counts the terminating zero as well. The text is a valid window handle, so the
    // first message can be ignored only for its code; the second differs from it in nothing else.
    win::COPYDATASTRUCT cds{BTM_COMMAND, static_cast<win::DWORD>(text.size() + 1), text.c_str()};
    win::SendMessageFromProcess(Program->ProcessId(), sponsor->OwnWnd(), win::WM_COPYDATA, 0,
                                reinterpret_cast<win::LPARAM>(&cds));
    EXPECT_EQ(sponsor->ServerWnd(), nullptr);
    cds.dwData = BTM_SERVERWND;
    win::SendMessageFromProcess(Program->ProcessId(), sponsor->OwnWnd(), win::WM_COPYDATA, 0,
                                reinterpret_cast<win::LPARAM>(&cds));
    EXPECT_EQ(sponsor->ServerWnd(), Program->CommandWindow());
    EXPECT_TRUE(sponsor->Connected());
}

TEST_F(BalloonSponsor, KillProcessEndsOnlyTheProgramAtThatPath) {
    // Both programs have the same file name, so matching by name alone would end the wrong one.
    const std::string elsewhere = Path("other/PNGBalloonTip.exe");
    host::TBalloonTipStandIn other(elsewhere);
    other.Start();
    Program->Start();
    EXPECT_FALSE(TBalloonCmdSponsor::KillProcess("PNGBalloonTip.exe")) << "a bare name could be anyone's program";
    EXPECT_FALSE(TBalloonCmdSponsor::KillProcess("  "));
    EXPECT_TRUE(Program->Running());
    // Blanks around the path are trimmed and the case of the file name does not matter, but the
    // folder has to match.
    EXPECT_TRUE(TBalloonCmdSponsor::KillProcess("  " + Tools + "pngballoontip.exe "));
    EXPECT_FALSE(Program->Running());
    EXPECT_TRUE(other.Running());
    EXPECT_FALSE(TBalloonCmdSponsor::KillProcess(Exe)) << "nothing left to end";
}

} // namespace

// The client made for the host's own tools folder, through the module's services.
class HostedBalloonSponsor : public rtltest::TempDirTest {
protected:
    // The order matters: the services need an open installation and the module units need the
    // services. TearDown goes the opposite way.
    void SetUp() override {
        TempDirTest::SetUp();
        host::OpenInstallation(Dir(), ":memory:");
        host::StartServiceLibrary();
        zov::InitializeModuleUnits();
        win::ClearCreateProcessCalls();
    }
    void TearDown() override {
        zov::FinalizeModuleUnits();
        host::StopServiceLibrary();
        host::CloseInstallation();
        win::ClearCreateProcessCalls();
        TempDirTest::TearDown();
    }
};

TEST_F(HostedBalloonSponsor, StartsTheProgramInTheHostsToolsFolder) {
    const std::string exe = Dir() + "tools/PNGBalloonTip.exe";
    Spit(exe, "MZ");
    Spit(Path("tip.png"), "PNG");
    host::TBalloonTipStandIn program(exe);
    // Only the picture is passed in. The program path and the tools folder come from the host's
    // installation, which the recorded launch path confirms.
    auto sponsor = NewHostBalloonCmdSponsor(Path("tip.png"));
    auto calls = win::CreateProcessCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ApplicationName, exe);
    wintest::PumpUntil([&] { return program.AnnouncementsPending() == 0; });
    EXPECT_EQ(sponsor->ServerWnd(), program.CommandWindow());
    sponsor.reset();
    EXPECT_FALSE(program.Running()) << "its only client left";
}
