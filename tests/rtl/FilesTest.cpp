#include "platform/rtl/Files.h"

#include "tests/rtl/RtlTesting.h"
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using FilesTest = rtltest::TempDirTest;

TEST(FileNames, PartsOfAName) {
    struct Case {
        const char* name;
        const char* path;
        const char* dir;
        const char* file;
        const char* ext;
    } cases[] = {
        {"/data/SLB/ZCGZXJ.dat", "/data/SLB/", "/data/SLB", "ZCGZXJ.dat", ".dat"},
        {"Data\\SLB\\0001\\ZCGZXJ.dat", "Data\\SLB\\0001\\", "Data\\SLB\\0001", "ZCGZXJ.dat", ".dat"},
        {"ZCGZXJ.dat", "", "", "ZCGZXJ.dat", ".dat"},
        {"/root.txt", "/", "/", "root.txt", ".txt"},
        {"/a.b/file", "/a.b/", "/a.b", "file", ""},
        {"/a/archive.tar.gz", "/a/", "/a", "archive.tar.gz", ".gz"},
        {"/a/.profile", "/a/", "/a", ".profile", ".profile"},
        {"/a/name.", "/a/", "/a", "name.", "."},
        {"/a/folder/", "/a/folder/", "/a/folder", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(rtl::ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(rtl::ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(rtl::ExtractFileExt(c.name), c.ext) << c.name;
    }
}

TEST(FileNames, ChangeExtAndTrailingDelimiters) {
    EXPECT_EQ(rtl::ChangeFileExt("/a/b.xls", ".xlsx"), "/a/b.xlsx");
    EXPECT_EQ(rtl::ChangeFileExt("/a.d/b", ".txt"), "/a.d/b.txt");
    EXPECT_EQ(rtl::ChangeFileExt("/a/b.tar.gz", ""), "/a/b.tar");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("/base"), "/base/");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("/base/"), "/base/");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("Rules\\SLB\\"), "Rules\\SLB\\");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter("/base/"), "/base");
    EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter("/base"), "/base");
    EXPECT_EQ(rtl::ToNativePath("/x/Rules\\SLB\\0001\\rule.ini"), "/x/Rules/SLB/0001/rule.ini");
}

TEST(FileNames, ExpandResolvesDots) {
    EXPECT_EQ(rtl::ExpandFileName("/a/b/../c/./d.txt"), "/a/c/d.txt");
    EXPECT_EQ(rtl::ExpandFileName("x.txt"), rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()) + "x.txt");
    EXPECT_EQ(rtl::ExpandFileName("Rules\\SLB\\..\\x.ini"),
              rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()) + "Rules/x.ini");
    EXPECT_EQ(rtl::ExpandFileName(""), "");
}

TEST_F(FilesTest, ExistenceAndFolders) {
    EXPECT_FALSE(rtl::FileExists(Path("none.txt")));
    EXPECT_FALSE(rtl::FileExists(Dir()));
    EXPECT_TRUE(rtl::DirectoryExists(Dir()));
    EXPECT_EQ(rtl::FileSize(Path("none.txt")), -1);

    EXPECT_TRUE(rtl::ForceDirectories(Dir() + "Data\\SLB\\0001\\"));
    EXPECT_TRUE(rtl::DirectoryExists(Path("Data/SLB/0001")));
    EXPECT_TRUE(rtl::ForceDirectories(Path("Data/SLB/0001")));
    Spit(Path("file"), "x");
    EXPECT_FALSE(rtl::ForceDirectories(Path("file/sub")));
    EXPECT_THROW(rtl::ForceDirectories(""), rtl::Exception);
}

TEST_F(FilesTest, DeleteRenameCopy) {
    Spit(Path("a.txt"), "alpha");
    Spit(Path("b.txt"), "beta");
    EXPECT_EQ(rtl::FileSize(Path("a.txt")), 5);
    EXPECT_FALSE(rtl::RenameFile(Path("a.txt"), Path("b.txt"))) << "an existing target is kept";
    EXPECT_EQ(Slurp(Path("b.txt")), "beta");
    EXPECT_TRUE(rtl::RenameFile(Path("a.txt"), Path("c.txt")));
    EXPECT_FALSE(rtl::FileExists(Path("a.txt")));

    EXPECT_FALSE(rtl::CopyFile(Path("c.txt"), Path("b.txt"), true));
    EXPECT_EQ(Slurp(Path("b.txt")), "beta");
    EXPECT_TRUE(rtl::CopyFile(Path("c.txt"), Path("b.txt"), false));
    EXPECT_EQ(Slurp(Path("b.txt")), "alpha");
    EXPECT_FALSE(rtl::CopyFile(Path("none.txt"), Path("d.txt"), false));

    EXPECT_TRUE(rtl::DeleteFile(Path("c.txt")));
    EXPECT_FALSE(rtl::DeleteFile(Path("c.txt")));
    EXPECT_FALSE(rtl::DeleteFile(Dir()));
}

TEST_F(FilesTest, ReadFileBytesKeepsEveryByte) {
    std::string bytes("a\0b\r\n\xFF", 6);
    Spit(Path("bin"), bytes);
    EXPECT_EQ(rtl::ReadFileBytes(Path("bin")), bytes);
    try {
        rtl::ReadFileBytes(Path("none.txt"));
        FAIL();
    } catch (const rtl::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + Path("none.txt") + "\". No such file or directory");
    }
}

TEST_F(FilesTest, AtomicWriteReplacesAndKeepsPermissions) {
    rtl::AtomicWriteFile(Path("out.txt"), "first");
    EXPECT_EQ(Slurp(Path("out.txt")), "first");
    chmod(Path("out.txt").c_str(), 0640);
    rtl::AtomicWriteFile(Dir() + "out.txt", "second, longer");
    EXPECT_EQ(Slurp(Path("out.txt")), "second, longer");
    struct stat st {};
    ASSERT_EQ(stat(Path("out.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    rtl::AtomicWriteFile(Path("out.txt"), "");
    EXPECT_EQ(rtl::FileSize(Path("out.txt")), 0);
    EXPECT_EQ(EntryCount(), 1u);

    // The module's Windows-style names reach the same folders.
    ASSERT_TRUE(rtl::ForceDirectories(Dir() + "Data\\SLB"));
    rtl::AtomicWriteFile(Dir() + "Data\\SLB\\ZCGZXJ.dat", "rows");
    EXPECT_EQ(Slurp(Path("Data/SLB/ZCGZXJ.dat")), "rows");
    EXPECT_TRUE(rtl::FileExists(Dir() + "Data\\SLB\\ZCGZXJ.dat"));

    std::string longName;
    for (int i = 0; i < 80; ++i)
        longName += "工"; // 240 bytes, near the file system's limit of 255
    rtl::AtomicWriteFile(Path(longName), "long");
    EXPECT_EQ(Slurp(Path(longName)), "long");
}

TEST_F(FilesTest, AtomicWriteFailuresLeaveNothingBehind) {
    struct Case {
        std::string target;
        const char* reason;
    } cases[] = {
        {Path("missing/out.txt"), "No such file or directory"},
        {Dir(), "Is a directory"},
        {"/proc/zov-no-such-dir/out.txt", "No such file or directory"},
    };
    for (const Case& c : cases) {
        try {
            rtl::AtomicWriteFile(c.target, "data");
            ADD_FAILURE() << c.target;
        } catch (const rtl::EFCreateError& e) {
            EXPECT_NE(e.Message().find("Cannot create file \""), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
        }
    }
    std::filesystem::create_directory(Path("sub"));
    EXPECT_THROW(rtl::AtomicWriteFile(Path("sub"), "data"), rtl::EFCreateError);
    EXPECT_EQ(EntryCount(), 1u);
}

// A disk that fills up in the middle of the write: the old file stays whole and the temporary file goes.
TEST_F(FilesTest, AtomicWriteFailingMidwayKeepsTheOldFile) {
    rtl::AtomicWriteFile(Path("out.txt"), "old content");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        rtl::AtomicWriteFile(Path("out.txt"), std::string(100000, 'x'));
    } catch (const rtl::EFCreateError&) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(Slurp(Path("out.txt")), "old content");
    EXPECT_EQ(EntryCount(), 1u);
}

// What a user without write permission gets, whoever runs the tests: a privileged run does it as "nobody".
constexpr int NotWritten = 0, Written = 1, NoOtherUser = 2;

zovtest::TChildAnswer WriteAsUnprivilegedUser(const std::string& path) {
    return zovtest::RunInChild([&](std::string& said) {
        const uid_t nobody = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            return NoOtherUser;
        try {
            rtl::AtomicWriteFile(path, "new");
            return Written;
        } catch (const rtl::EFCreateError& e) {
            said = e.Message();
            return NotWritten;
        }
    });
}

TEST_F(FilesTest, AtomicWriteRefusesAFileTheUserMayNotWrite) {
    Spit(Path("ro.txt"), "kept");
    ASSERT_EQ(chmod(Path("ro.txt").c_str(), 0444), 0);
    // The folder lets anybody make files: only the file's own permission stands in the way.
    ASSERT_EQ(chmod(Dir().c_str(), 0777), 0);
    const zovtest::TChildAnswer answer = WriteAsUnprivilegedUser(Path("ro.txt"));
    if (answer.Code == NoOtherUser)
        GTEST_SKIP() << "no unprivileged user to write as";
    EXPECT_EQ(answer.Code, NotWritten);
    EXPECT_EQ(answer.Said, "Cannot create file \"" + Path("ro.txt") + "\". Permission denied");
    EXPECT_EQ(Slurp(Path("ro.txt")), "kept");
    struct stat st {};
    ASSERT_EQ(stat(Path("ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, AtomicWriteOfAPrivilegedUserReplacesAReadOnlyFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a privileged user, who may write a read-only file";
    Spit(Path("ro.txt"), "old");
    ASSERT_EQ(chmod(Path("ro.txt").c_str(), 0444), 0);
    rtl::AtomicWriteFile(Path("ro.txt"), "new");
    EXPECT_EQ(Slurp(Path("ro.txt")), "new");
    struct stat st {};
    ASSERT_EQ(stat(Path("ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(FilesTest, AtomicWriteGoesThroughSymbolicLinks) {
    namespace fs = std::filesystem;
    fs::create_directory(Path("real"));
    Spit(Path("real/data.txt"), "old");
    ASSERT_EQ(chmod(Path("real/data.txt").c_str(), 0600), 0);
    fs::create_directory(Path("links"));
    struct Case {
        const char* link;
        const char* pointsTo;
        const char* target;
    } cases[] = {
        {"links/relative", "../real/data.txt", "real/data.txt"},
        {"links/absolute", "", "real/data.txt"},
        {"links/chain", "relative", "real/data.txt"},
        {"links/dangling", "../real/new.txt", "real/new.txt"},
    };
    for (const Case& c : cases)
        fs::create_symlink(*c.pointsTo ? fs::path(c.pointsTo) : fs::path(Path("real/data.txt")), Path(c.link));
    for (const Case& c : cases) {
        const std::string bytes = std::string("through ") + c.link;
        rtl::AtomicWriteFile(Path(c.link), bytes);
        EXPECT_TRUE(fs::is_symlink(Path(c.link))) << c.link;
        EXPECT_EQ(Slurp(Path(c.target)), bytes) << c.link;
    }
    struct stat st {};
    ASSERT_EQ(stat(Path("real/data.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("real")), {}), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("links")), {}), 4);

    fs::create_symlink("loop2", Path("links/loop1"));
    fs::create_symlink("loop1", Path("links/loop2"));
    try {
        rtl::AtomicWriteFile(Path("links/loop1"), "x");
        ADD_FAILURE() << "a loop of links was written";
    } catch (const rtl::EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + Path("links/loop1") + "\". Too many levels of symbolic links");
    }
    fs::create_symlink("../missing/x.txt", Path("links/nofolder"));
    EXPECT_THROW(rtl::AtomicWriteFile(Path("links/nofolder"), "x"), rtl::EFCreateError);
    EXPECT_TRUE(fs::is_symlink(Path("links/nofolder")));
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("links")), {}), 7);
}

// A crash between the write and the rename: the old file is whole, the temporary file lies beside the file it was
// to replace (the link's target, not the link), and the next write succeeds.
TEST_F(FilesTest, AtomicWriteInterruptedBeforeTheRenameKeepsTheOldFile) {
    namespace fs = std::filesystem;
    fs::create_directory(Path("real"));
    Spit(Path("real/data.txt"), "old content");
    fs::create_symlink("real/data.txt", Path("link"));
    const zovtest::TChildAnswer answer = zovtest::RunInChild([&](std::string&) {
        rtl::detail::BeforeAtomicRename = [](const std::string&, const std::string&) { zovtest::CrashHere(); };
        rtl::AtomicWriteFile(Path("link"), "new content");
        return 0;
    });
    ASSERT_EQ(answer.Code, zovtest::ChildCrashed);
    EXPECT_EQ(Slurp(Path("real/data.txt")), "old content");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Path("real")))
        left.push_back(entry.path().filename().string());
    ASSERT_EQ(left.size(), 2u);
    const std::string temp = left[0] == "data.txt" ? left[1] : left[0];
    EXPECT_EQ(temp.rfind(".data.txt.", 0), 0u) << temp;
    EXPECT_EQ(Slurp(Path("real/" + temp)), "new content");

    rtl::AtomicWriteFile(Path("link"), "newer content");
    EXPECT_EQ(Slurp(Path("real/data.txt")), "newer content");
    EXPECT_TRUE(fs::is_symlink(Path("link")));
}

} // namespace
