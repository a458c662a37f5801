#include "platform/rtl/Streams.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"

#include "tests/rtl/RtlTesting.h"

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadAll(rtl::TStream& stream) {
    std::string bytes(static_cast<std::size_t>(stream.Size() - stream.Position()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

TEST(TMemoryStream, ReadWriteSeek) {
    rtl::TMemoryStream stream;
    stream.WriteBuffer("hello", 5);
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(stream.Size(), 5);
    EXPECT_EQ(stream.Seek(0, rtl::soFromBeginning), 0);
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "hel");
    EXPECT_EQ(stream.Seek(-2, rtl::soFromEnd), 3);
    EXPECT_EQ(stream.Read(buffer, 10), 2);
    EXPECT_EQ(std::string(buffer, 2), "lo");
    EXPECT_EQ(stream.Read(buffer, 10), 0);
    EXPECT_EQ(stream.Seek(-1, rtl::soFromCurrent), 4);
    try {
        stream.ReadBuffer(buffer, 2);
        FAIL();
    } catch (const rtl::EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }

    stream.SetPosition(7);
    stream.WriteBuffer("x", 1);
    EXPECT_EQ(stream.Size(), 8);
    EXPECT_EQ(std::string(stream.Memory(), 8), std::string("hello\0\0x", 8));
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(TStream, CopyFrom) {
    rtl::TStringStream source("0123456789");
    rtl::TMemoryStream target;
    source.SetPosition(5);
    EXPECT_EQ(target.CopyFrom(source, 0), 10) << "0 copies all from the start";
    EXPECT_EQ(std::string(target.Memory(), 10), "0123456789");
    source.SetPosition(2);
    target.Clear();
    EXPECT_EQ(target.CopyFrom(source, 3), 3);
    EXPECT_EQ(std::string(target.Memory(), 3), "234");
    EXPECT_THROW(target.CopyFrom(source, 50), rtl::EReadError);

    rtl::TMemoryStream big;
    std::string bytes(200000, 'z');
    bytes[150000] = 'q';
    rtl::TStringStream from(bytes);
    EXPECT_EQ(big.CopyFrom(from, 0), 200000);
    EXPECT_EQ(std::string(big.Memory(), 200000), bytes);
}

TEST(TStringStream, StringsInAndOut) {
    rtl::TStringStream stream("abc");
    EXPECT_EQ(stream.ReadString(2), "ab");
    EXPECT_EQ(stream.ReadString(5), "c");
    stream.WriteString("张三");
    EXPECT_EQ(stream.DataString(), "abc张三");
    stream.SetPosition(0);
    stream.WriteString("X");
    EXPECT_EQ(stream.DataString(), "Xbc张三");
}

using FileStreams = rtltest::TempDirTest;

TEST_F(FileStreams, CreateWriteReopenRead) {
    {
        rtl::TFileStream out(Path("data.bin"), rtl::fmCreate);
        out.WriteBuffer("abc\0def", 7);
        EXPECT_EQ(out.Size(), 7);
        out.SetSize(4);
        EXPECT_EQ(out.Position(), 4);
        out.SetPosition(0);
        EXPECT_EQ(ReadAll(out), std::string("abc\0", 4));
    }
    {
        rtl::TFileStream in(Path("data.bin"), rtl::fmOpenRead | rtl::fmShareDenyWrite);
        EXPECT_EQ(in.FileName(), Path("data.bin"));
        EXPECT_EQ(ReadAll(in), std::string("abc\0", 4));
        EXPECT_EQ(in.Write("x", 1), 0) << "a read-only stream writes nothing";
        EXPECT_THROW(in.WriteBuffer("x", 1), rtl::EWriteError);
    }
    {
        rtl::TFileStream out(Path("data.bin"), rtl::fmOpenWrite | rtl::fmShareDenyNone);
        char c;
        EXPECT_EQ(out.Read(&c, 1), 0) << "a write-only stream reads nothing";
        out.Seek(0, rtl::soFromEnd);
        out.WriteBuffer("Z", 1);
    }
    EXPECT_EQ(Slurp(Path("data.bin")), std::string("abc\0Z", 5));
    {
        rtl::TFileStream again(Path("data.bin"), rtl::fmCreate);
        EXPECT_EQ(again.Size(), 0) << "fmCreate replaces the contents";
    }
}

TEST_F(FileStreams, OpenAndCreateErrors) {
    try {
        rtl::TFileStream in(Path("none.bin"), rtl::fmOpenRead);
        FAIL();
    } catch (const rtl::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + Path("none.bin") + "\". No such file or directory");
    }
    try {
        rtl::TFileStream out(Path("none/x.bin"), rtl::fmCreate);
        FAIL();
    } catch (const rtl::EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + Path("none/x.bin") + "\". No such file or directory");
    }
    EXPECT_THROW(rtl::TFileStream(Dir(), rtl::fmOpenRead | rtl::fmShareDenyNone), rtl::EFOpenError);
}

// Windows share modes between two opens of one file.
TEST_F(FileStreams, ShareModes) {
    using rtl::fmCreate, rtl::fmOpenRead, rtl::fmOpenWrite, rtl::fmOpenReadWrite, rtl::fmShareDenyNone,
        rtl::fmShareDenyRead, rtl::fmShareDenyWrite, rtl::fmShareExclusive;
    struct Case {
        std::uint16_t first;
        std::uint16_t second;
        bool secondOpens;
    } cases[] = {
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyWrite, false},
        {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},
        {fmOpenWrite | fmShareDenyNone, fmOpenWrite | fmShareDenyNone, true},
        {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareExclusive, false},
        {fmOpenRead | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyRead, fmOpenWrite | fmShareDenyNone, true},
        {fmOpenRead, fmOpenRead | fmShareDenyNone, false}, // fmShareCompat shares nothing
        {fmOpenRead | fmShareDenyWrite, fmCreate, false},
        {fmOpenRead | fmShareDenyNone, fmCreate | fmShareDenyNone, true},
    };
    for (const Case& c : cases) {
        Spit(Path("shared.txt"), "contents");
        auto first = std::make_unique<rtl::TFileStream>(Path("shared.txt"), c.first);
        bool opened = false;
        try {
            rtl::TFileStream second(Path("shared.txt"), c.second);
            opened = true;
        } catch (const rtl::EFileStreamError& e) {
            EXPECT_NE(e.Message().find("being used by another process"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(opened, c.secondOpens) << std::hex << c.first << " then " << c.second;
        if (!opened) {
            EXPECT_EQ(Slurp(Path("shared.txt")), "contents") << "a refused create truncates nothing";
        }
        first.reset();
        EXPECT_NO_THROW(rtl::TFileStream(Path("shared.txt"), c.second)) << "free again once the first is closed";
    }
}

TEST_F(FileStreams, ReaderDenyingWriteHoldsOffAtomicWritesAndOtherProcesses) {
    Spit(Path("rules.ini"), "old");
    {
        rtl::TFileStream reader(Path("rules.ini"), rtl::fmOpenRead | rtl::fmShareDenyWrite);
        EXPECT_THROW(rtl::AtomicWriteFile(Path("rules.ini"), "new"), rtl::EFCreateError);
        rtl::TStringList lines;
        lines.Add("new");
        EXPECT_THROW(lines.SaveToFile(Path("rules.ini")), rtl::EFCreateError);
        EXPECT_EQ(Slurp(Path("rules.ini")), "old");
        EXPECT_EQ(EntryCount(), 1u);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                rtl::TFileStream writer(Path("rules.ini"), rtl::fmOpenWrite | rtl::fmShareDenyWrite);
                _exit(0);
            } catch (const rtl::EFOpenError&) {
                _exit(3);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << "another process is refused too";
    }
    rtl::AtomicWriteFile(Path("rules.ini"), "new");
    EXPECT_EQ(Slurp(Path("rules.ini")), "new");
}

TEST_F(FileStreams, MemoryStreamFiles) {
    rtl::TMemoryStream stream;
    std::string bytes("\0\1\2binary\xFF", 10);
    stream.WriteBuffer(bytes.data(), 10);
    stream.SaveToFile(Path("m.bin"));
    EXPECT_EQ(Slurp(Path("m.bin")), bytes);
    rtl::TMemoryStream loaded;
    loaded.LoadFromFile(Path("m.bin"));
    EXPECT_EQ(std::string(loaded.Memory(), 10), bytes);
    EXPECT_THROW(loaded.LoadFromFile(Path("none.bin")), rtl::EFOpenError);
    EXPECT_THROW(stream.SaveToFile(Path("none/m.bin")), rtl::EFCreateError);

    rtl::TStringList list;
    rtl::TStringStream text("a\r\n张三\r\n");
    list.LoadFromStream(text);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], "张三");
    rtl::TMemoryStream saved;
    list.SaveToStream(saved);
    EXPECT_EQ(std::string(saved.Memory(), static_cast<std::size_t>(saved.Size())), "a\r\n张三\r\n");
}

} // namespace
