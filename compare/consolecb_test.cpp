// Tests of the text files, console callbacks and file-size helpers.
#include "consolecb.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <sstream>

#include "errors.h"
#include "testbytes.h"

using namespace vx;

namespace {

// Routes the console helpers to string streams for one test.
struct ConsoleCapture {
    std::istringstream in;
    std::ostringstream out;
    std::istream* oldIn;
    std::ostream* oldOut;
    explicit ConsoleCapture(const std::string& input) : in(input) {
        oldIn = ConsoleCb().In;
        oldOut = ConsoleCb().Out;
        // The helpers get pointers to this object's own members, so it must stay alive and in
        // place while they are installed.
        ConsoleCb().In = &in;
        ConsoleCb().Out = &out;
    }
    // The body runs before the members are destroyed, so the console state never points at dead
    // streams, even when a test leaves its scope early.
    ~ConsoleCapture() {
        ConsoleCb().In = oldIn;
        ConsoleCb().Out = oldOut;
    }
};

}  // namespace

TEST(TextFiles, CreateWriteClose) {
    vxtest::TempDir tmp("txt");
    TTextFile t;
    TResult r = TxtCreate(t, tmp.file("a.txt"));
    ASSERT_TRUE(r.OK) << r.Msg;
    EXPECT_EQ(TxtFileName(t), tmp.file("a.txt"));
    // The two UTF-8 bytes C3 A9 become the single byte E9 read back below.
    EXPECT_TRUE(TxtWriteLn(t, "caf\xC3\xA9"));  // written as one ANSI byte
    r = TxtClose(t);
    EXPECT_TRUE(r.OK);
    // A successful close frees the write buffer as well.
    EXPECT_FALSE(t.Buffer);
    EXPECT_EQ(vxtest::ReadAll(tmp.file("a.txt")), (vxtest::ByteVec{'c', 'a', 'f', 0xE9, '\n'}));
    // Closing again, or a file never opened, does nothing.
    r = TxtClose(t);
    EXPECT_TRUE(r.OK);
    EXPECT_EQ(r.Code, 0);
    TTextFile never;
    EXPECT_TRUE(TxtClose(never).OK);
}

TEST(TextFiles, CreateAndCloseFailures) {
    vxtest::TempDir tmp("txtbad");
    TTextFile t;
    // None of the folders exist and creating a file does not make them, so fopen fails with
    // ENOENT, which maps to code 3.
    std::string path = tmp.file("no/such/folder/a.txt");
    TResult r = TxtCreate(t, path);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 3);
    // The message function has no text of its own for code 3, hence "Unknown error" with the
    // number.
    EXPECT_EQ(r.Msg, "Cannot create file " + path + ": Unknown error (3)[TxtCreate]");
    std::string emes;
    EXPECT_FALSE(TxtCreate(t, path, emes));
    // The string form passes on the same message as the record form.
    EXPECT_EQ(emes, r.Msg);
    // A device that refuses every write (a node with the full device's
    // numbers, made here) fails on close, when the buffer is written out.
    const std::string full = tmp.file("full");
    // Making a device node needs the matching privilege and a file system that allows it; without
    // them the test stops here.
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_TRUE(TxtCreate(t, full).OK);
    // One byte fits easily in the 120002-byte buffer, so the write succeeds and the device is not
    // touched until the close.
    EXPECT_TRUE(TxtWrite(t, "x"));
    r = TxtClose(t);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 101);
    EXPECT_EQ(r.Msg, "Cannot close file " + full + ": Disk write error (101)[TxtClose]");
    EXPECT_TRUE(t.Buffer);  // kept after a failed close
}

// The text-file form of CloseFile answers with the I/O result of the close
// and leaves none pending.
TEST(TextFiles, CloseFileGivesTheResultOfTheClose) {
    vxtest::TempDir tmp("txtclose");
    const std::string full = tmp.file("full");
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    struct Case {
        const char* what;
        std::string name;  // empty: never opened
        int code;
    };
    // The three cases cover a normal close, a close whose final write is refused (101) and a
    // record that was never opened (103).
    for (const Case& c : {Case{"written", tmp.file("a.txt"), 0}, Case{"refused", full, 101},
                          Case{"not open", "", 103}}) {
        TTextFile t;
        if (!c.name.empty()) {
            ASSERT_TRUE(TxtCreate(t, c.name).OK) << c.what;
            EXPECT_TRUE(TxtWriteLn(t, "line")) << c.what;
        }
        EXPECT_EQ(CloseFile(t), c.code) << c.what;
        // The record counts as closed even when the close reported an error.
        EXPECT_FALSE(t.IsOpen()) << c.what;
        // The code is handed over as the return value alone; a pending one would surface in a
        // later, unrelated check.
        EXPECT_EQ(IOResult(), 0) << c.what;
    }
    EXPECT_EQ(vxtest::ReadAll(tmp.file("a.txt")), (vxtest::ByteVec{'l', 'i', 'n', 'e', '\n'}));
}

TEST(ConsoleCallbacks, MessagesAndQueries) {
    {
        ConsoleCapture c("ignored line\n");
        DefHVShowMsgProc("plain", 0, false);
        DefHVShowMsgProc("careful", 1, false);
        // With wait set, this call reads the one input line; the text read is not echoed.
        DefHVShowMsgProc("broken", 2, true);
        EXPECT_EQ(c.out.str(), "plain\nWarning: careful\nERROR: broken\n");
        EXPECT_TRUE(c.in.eof() || c.in.peek() == EOF);
        // Kinds run from 0 to 2, so 3 is the first value refused.
        EXPECT_THROW(DefHVShowMsgProc("x", 3, false), ERangeError);
    }
    struct Q {
        std::string caption, input, want, shown;
    };
    // An empty line and input that has already ended both give the default, while a single blank
    // is a real answer and comes back untrimmed. The caption and its colon appear only when a
    // caption is given.
    for (const Q& q : {Q{"", "\n", "dflt", "Continue?\n"}, Q{"Cap", " \n", " ", "Cap: Continue?\n"},
                       Q{"", "", "dflt", "Continue?\n"}, Q{"", "yes\n", "yes", "Continue?\n"}}) {
        ConsoleCapture c(q.input);
        EXPECT_EQ(DefHVShowQryFunc(q.caption, "Continue?", "dflt"), q.want);
        EXPECT_EQ(c.out.str(), q.shown);
    }
    // Installed procedures replace the defaults.
    std::string seen;
    THVShowMsgProc old = ConsoleCb().ShowMsg;
    // The lambda refers to the local string seen, so it must not stay installed after this test;
    // the saved procedure is put back below.
    SetHVShowMsgProc([&](const std::string& m, int k, bool) { seen = m + std::to_string(k); });
    ConsoleCb().ShowMsg("hi", 1, false);
    EXPECT_EQ(seen, "hi1");
    SetHVShowMsgProc(old);
}

TEST(ConsoleHelpers, BlanksSizesEnvironment) {
    std::string s = "   ";
    NoBlanks(s);
    EXPECT_EQ(s, "");
    s = " a\tb c ";
    NoBlanks(s);
    // Only character 32 goes; the tab stays.
    EXPECT_EQ(s, "a\tbc");

    vxtest::TempDir tmp("size");
    vxtest::HarBytes h;
    // 1023 and 1024 bytes lie on either side of the first whole KB, giving 0 and 1 after rounding
    // down.
    h.out.assign(1023, 'x');
    h.save(tmp.file("a1023.bin"));
    h.out.assign(1024, 'x');
    h.save(tmp.file("b1024.bin"));
    h.out.assign(5000, 'x');
    // Unescaped, [1] in a pattern would mean a set holding '1' and would match "c1" instead of
    // this name.
    h.save(tmp.file("c[1].bin"));
    EXPECT_EQ(GetFileSizeKB(tmp.file("a1023.bin")), 0);
    EXPECT_EQ(GetFileSizeKB(tmp.file("b1024.bin")), 1);
    EXPECT_EQ(GetFileSizeKB(tmp.file("missing.bin")), -1);
    EXPECT_EQ(GetFileSizeEx(tmp.file("a1023.bin")), 1023);
    // Only b1024.bin fits the pattern, so the result does not depend on the order of matches.
    EXPECT_EQ(GetFileSizeEx(tmp.file("b*.bin")), 1024);
    EXPECT_EQ(GetFileSizeEx(tmp.file("c[1]?bin")), 5000);
    // A pattern without a match gives -1, like a plain path that does not exist.
    EXPECT_EQ(GetFileSizeEx(tmp.file("z*")), -1);

    ::setenv("VX_TEST_ENV", "", 1);
    // A variable set to an empty value is treated like one that is not set.
    EXPECT_EQ(GetEnvironment("VX_TEST_ENV", "d"), "d");
    ::setenv("VX_TEST_ENV", "v", 1);
    EXPECT_EQ(GetEnvironment("VX_TEST_ENV", "d"), "v");
    ::unsetenv("VX_TEST_ENV");
    EXPECT_EQ(GetEnvironment("VX_TEST_ENV", "d"), "d");
    EXPECT_EQ(FileTitle("/a/b/file.har"), "file.har");
    EXPECT_EQ(WVString(), "");
}
