// zovhost --window on a desktop: an X server of its own (Xvfb), the mouse and keys given through the X server
// (xdotool), and the window's pixels read back from it (xwd) against the snapshot a script saves of the same state.

#include "platform/gdi/Images.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string ZovHostProgram = std::string(ZOV_BINARY_DIR) + "/apps/zovhost/zovhost";

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(std::vector<std::string> args, const std::string& outFile, int passFd = -1) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (passFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// A command's standard output.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

uint32_t Big(const std::string& data, std::size_t at) {
    return (uint32_t(uint8_t(data[at])) << 24) | (uint32_t(uint8_t(data[at + 1])) << 16) |
           (uint32_t(uint8_t(data[at + 2])) << 8) | uint8_t(data[at + 3]);
}

// An X window dump (xwd's format: a big-endian header, the colour map, then the rows) as 0xRRGGBB pixels of a
// 24-bit true-colour screen, 32 bits a pixel.
gdi::TImage ReadWindowDump(const std::string& data) {
    gdi::TImage image;
    if (data.size() < 100 || Big(data, 44) != 32)
        return image;
    const uint32_t headerSize = Big(data, 0), width = Big(data, 16), height = Big(data, 20);
    const uint32_t bytesPerLine = Big(data, 48), lsbFirst = Big(data, 28) == 0, colours = Big(data, 76);
    const std::size_t pixels = headerSize + colours * 12;
    if (data.size() < pixels + std::size_t(bytesPerLine) * height)
        return image;
    image.Width = int32_t(width);
    image.Height = int32_t(height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const std::size_t at = pixels + std::size_t(y) * bytesPerLine + x * 4;
            const auto b = [&](int i) { return uint32_t(uint8_t(data[at + std::size_t(i)])); };
            const uint32_t v = lsbFirst ? b(0) | b(1) << 8 | b(2) << 16 : b(3) | b(2) << 8 | b(1) << 16;
            image.Pixels.push_back(v & 0xFFFFFF);
        }
    return image;
}

std::size_t DifferentPixels(const gdi::TImage& a, const gdi::TImage& b) {
    if (a.Width != b.Width || a.Height != b.Height)
        return std::size_t(-1);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        differ += (a.Pixels[i] & 0xFFFFFF) != (b.Pixels[i] & 0xFFFFFF);
    return differ;
}

class DeskWindow : public rtltest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        if (const char* options = getenv("LSAN_OPTIONS"))
            FLeakOptions = options;
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed (scripts/setup installs xvfb, xdotool, x11-apps): "
                             << "the desk window is not tested";
        // The server picks a free display and writes its number to the descriptor it is given.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        FServer = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                        Path("xvfb.txt"), fds[1]);
        close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (FServer && poll(&wait, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            GTEST_SKIP() << "Xvfb did not start: " << Slurp(Path("xvfb.txt"));
        FDisplay = ":" + number;
        setenv("DISPLAY", FDisplay.c_str(), 1);
    }

    void TearDown() override {
        if (FHost) {
            kill(FHost, SIGTERM);
            Wait(FHost);
        }
        if (FServer) {
            kill(FServer, SIGTERM);
            Wait(FServer);
        }
        unsetenv("DISPLAY");
        // The leak checker's options (suppressions among them) go back to what the later tests' hosts expect.
        if (FLeakOptions)
            setenv("LSAN_OPTIONS", FLeakOptions->c_str(), 1);
        else
            unsetenv("LSAN_OPTIONS");
        TempDirTest::TearDown();
    }

    // The shown window named zovhost, once the X server answers for it: a window a toolkit makes and replaces while
    // it sets up (as SDL may under load) is not taken.
    static std::string FindWindow() {
        std::string id = Output("xdotool search --onlyvisible --name '^zovhost$' 2>/dev/null");
        id = id.substr(0, id.find('\n'));
        if (id.empty() || std::system(("xdotool getwindowgeometry " + id + " >/dev/null 2>&1").c_str()) != 0)
            return {};
        return id;
    }

    // Starts zovhost --window and answers its X window once it shows.
    std::string OpenWindow(std::vector<std::string> args = {}) {
        args.insert(args.begin(), {ZovHostProgram, "--window", "--out", Path("window-out")});
        // The desktop's libraries that SDL opens and closes again leave blocks that the leak checker cannot name
        // (their module is gone by then); the headless runs and the input tests stay under it.
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        FHost = Spawn(args, Path("window.txt"));
        for (int i = 0; i < 200; ++i) {
            if (std::string id = FindWindow(); !id.empty())
                return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no window showed:\n" << Slurp(Path("window.txt"));
        return {};
    }

    // The window to act on: the one given while the server knows it, else the one showing now.
    static std::string Current(const std::string& window) {
        if (std::system(("xdotool getwindowgeometry " + window + " >/dev/null 2>&1").c_str()) == 0)
            return window;
        const std::string now = FindWindow();
        return now.empty() ? window : now;
    }

    void Click(const std::string& window, int x, int y) {
        ASSERT_EQ(std::system(("xdotool mousemove --window " + Current(window) + " " + std::to_string(x) + " " +
                               std::to_string(y) + " click 1")
                                  .c_str()),
                  0);
    }

    gdi::TImage Screenshot(const std::string& window) {
        const std::string file = Path("window.xwd");
        if (std::system(("xwd -silent -id " + Current(window) + " -out " + file).c_str()) != 0)
            return {};
        return ReadWindowDump(Slurp(file));
    }

    // The snapshot that a script saves in the headless host.
    gdi::TImage Snapshot(const std::string& script) {
        Spit(Path("script.zov"), script + "snap state.png\n");
        const pid_t pid =
            Spawn({ZovHostProgram, "--out", Path("out"), "--script", Path("script.zov")}, Path("headless.txt"));
        EXPECT_EQ(Wait(pid), 0) << Slurp(Path("headless.txt"));
        const std::string png = Slurp(Path("out/state.png"));
        return gdi::DecodePng(std::vector<uint8_t>(png.begin(), png.end()));
    }

    // The window's pixels once they equal expected (the window repaints within a moment of the input).
    void ExpectShows(const std::string& window, const gdi::TImage& expected, const std::string& what) {
        std::size_t differ = 0;
        for (int i = 0; i < 50; ++i) {
            differ = DifferentPixels(Screenshot(window), expected);
            if (differ == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << what << ": " << differ << " pixels differ from the headless snapshot\n"
                      << Slurp(Path("window.txt"));
    }

    pid_t FServer = 0, FHost = 0;
    std::string FDisplay;
    std::optional<std::string> FLeakOptions;
};

// The toolbox button lies at the right of the title bar; its menu hangs below it, one item every 22 pixels.
constexpr int ToolboxX = 853, ToolboxY = 17;
constexpr int MenuX = 800;
int MenuItemY(int index) {
    return 43 + 22 * index;
}

TEST_F(DeskWindow, OpensTwoToolsFromTheToolboxAndAnswersTheHostsBoxAsTheSnapshotShows) {
    const std::string window = OpenWindow();
    ASSERT_FALSE(window.empty());
    ExpectShows(window, Snapshot(""), "the frame as it opens");

    Click(window, ToolboxX, ToolboxY);
    Click(window, MenuX, MenuItemY(0));
    ExpectShows(window, Snapshot("open ShowPLXXXGProc\n"), "the batch modification guide opened from the menu");

    Click(window, ToolboxX, ToolboxY);
    Click(window, MenuX, MenuItemY(4));
    const std::string twoTools = "open ShowPLXXXGProc\nopen ShowSFZHMZHProc\n";
    ExpectShows(window, Snapshot(twoTools), "the id-number guide over the first");

    // The guide's button embeds the check screen; its button asks the host to tell that no number was typed: at
    // the desk that is a dialog, which Enter closes, and the picture is the one the script saves after the clicks.
    Click(window, 240, 168);
    const gdi::TImage checkScreen = Snapshot(twoTools + "click btnSFZCheck\n");
    ExpectShows(window, checkScreen, "the check screen in the guide");
    Click(window, 484, 100);
    std::size_t differ = 0;
    for (int i = 0; i < 50 && differ == 0; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        differ = DifferentPixels(Screenshot(window), checkScreen);
    EXPECT_GT(differ, 0u) << "no dialog showed";
    ASSERT_EQ(std::system("xdotool key Return"), 0);
    ExpectShows(window, Snapshot(twoTools + "click btnSFZCheck\nclick btnCheck\n"),
                "the check screen once the dialog is closed");

    kill(FHost, SIGTERM);
    EXPECT_EQ(Wait(FHost), 130);
    FHost = 0;
    const std::string out = Slurp(Path("window.txt"));
    for (const char* line : {"> open ShowPLXXXGProc (toolbox menu)", "> open ShowSFZHMZHProc (toolbox menu)",
                             "ui: Info [提示] 请输入身份证号码...", "  0301080005 工具箱-身份证号验证转换"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

} // namespace
