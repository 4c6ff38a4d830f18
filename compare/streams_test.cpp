// Tests of file streams, I/O results, path helpers and substring search.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "streams.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {
// Each instance has a folder of its own, removed with its contents when the test ends, also after
// a failed ASSERT.
struct TempDir {
    fs::path dir;
    TempDir() {
        // mkdtemp replaces the six X in place, so the template has to be a writable array and not
        // a literal.
        char tmpl[] = "/tmp/vxstreamXXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(dir); }
    std::string File(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};
}  // namespace

TEST(StreamsTest, OpenMissingFileReportsAndSetsPendingResult) {
    // Drops any code an earlier test left pending on this thread.
    IOResult();
    TFileStreamPtr s;
    TSysResult r = ResetFile("/nonexistent/dir/x.har", fmShareDenyWrite, -1, s);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 102);
    EXPECT_NE(r.Msg.find("/nonexistent/dir/x.har"), std::string::npos);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(IOResult(), 102);
    EXPECT_EQ(IOResult(), 0);
}

TEST(StreamsTest, ShortReadIsNotAFailure) {
    TempDir t;
    std::string bytes(100, 'x');
    std::string name = t.File("a.bin", bytes);
    TFileStreamPtr s;
    ASSERT_TRUE(ResetFile(name, fmShareDenyWrite, -1, s).OK);
    // 60 of the 100 bytes are skipped, so a request for 100 can deliver only 40.
    s->Seek(60, TSeekOrigin::soBeginning);
    char buf[100];
    int64_t done = -1;
    TSysResult r = BlockRead(*s, buf, 100, done);
    EXPECT_TRUE(r.OK);
    EXPECT_EQ(done, 40);
    EXPECT_EQ(IOResult(), 100);
    CloseFile(s);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(IOResult(), 0);
}

TEST(StreamsTest, BufferedAndUnbufferedRoundTrip) {
    TempDir t;
    // Covers the unbuffered stream (0), a buffer smaller than the pieces moved (7) and the default
    // size (-1), where all 1000 bytes fit into the buffer.
    for (int64_t bufSize : {int64_t(0), int64_t(7), int64_t(-1)}) {
        std::string name = (t.dir / ("rt" + std::to_string(bufSize))).string();
        TFileStreamPtr w;
        ASSERT_TRUE(RewriteFile(name, fmShareDenyWrite, bufSize, w).OK);
        std::string data;
        for (int i = 0; i < 1000; ++i) data += char('a' + i % 26);
        int64_t done = 0;
        // uneven pieces cross the small buffer's boundaries
        for (size_t p = 0; p < data.size(); p += 13) {
            size_t n = std::min<size_t>(13, data.size() - p);
            ASSERT_TRUE(BlockWrite(*w, data.data() + p, int64_t(n), done).OK);
            EXPECT_EQ(done, int64_t(n));
        }
        // With the default size nothing has reached the file up to here; the full count shows that
        // Size flushes first.
        EXPECT_EQ(w->Size(), 1000);
        // The two bytes written after this seek must replace those at 5 and 6 without cutting the
        // file. In the buffered streams they are still pending when CloseFile destroys the stream,
        // so the comparison below also tests that last flush.
        w->Seek(5, TSeekOrigin::soBeginning);
        ASSERT_TRUE(BlockWrite(*w, "ZZ", 2, done).OK);
        CloseFile(w);
        data[5] = data[6] = 'Z';

        TFileStreamPtr r;
        ASSERT_TRUE(ResetFile(name, fmShareDenyWrite, bufSize, r).OK);
        // Size 0 gives the plain stream and every other size in the list the buffered one.
        EXPECT_EQ(r->Buffered(), bufSize != 0);
        std::string back(1000, '\0');
        int64_t got = 0;
        for (size_t p = 0; p < back.size(); p += 11) {
            size_t n = std::min<size_t>(11, back.size() - p);
            ASSERT_TRUE(BlockRead(*r, back.data() + p, int64_t(n), got).OK);
        }
        EXPECT_EQ(back, data) << bufSize;
        // The target is 1000 - 3 = 997, which matches the substr(997) compared below.
        r->Seek(-3, TSeekOrigin::soEnd);
        char tail[3];
        ASSERT_TRUE(BlockRead(*r, tail, 3, got).OK);
        EXPECT_EQ(std::string(tail, 3), data.substr(997));
    }
}

TEST(StreamsTest, PlatformFailuresBecomeResults) {
    // writing to a full device and reading a folder fail in the platform layer
    TFileStreamPtr w;
    // The device accepts the open and refuses every write for lack of space. Size 0 matters: a
    // buffer would take the 3 bytes and put the failure off until a flush.
    ASSERT_TRUE(RewriteFile("/dev/full", fmShareDenyWrite, 0, w).OK);
    int64_t done = -7;
    TSysResult r = BlockWrite(*w, "abc", 3, done);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 101);
    EXPECT_FALSE(r.Msg.empty());
    EXPECT_EQ(done, -7);  // not written on failure

    TFileStreamPtr d;
    // A folder passes the open for reading, so the failure shows only in the read and carries code
    // 100, not 102.
    ASSERT_TRUE(ResetFile("/tmp", fmShareDenyWrite, 0, d).OK);
    char buf[8];
    r = BlockRead(*d, buf, 8, done);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 100);

    EXPECT_EQ(RewriteFile("/tmp", 0, -1, d).Code, 102);
}

// A pipe or a socket is no file to read or write: the open fails at once
// (nothing waits for the other end), also when a writer holds the pipe
// open; a character device is opened as a file is.
TEST(StreamsTest, PipesAndSocketsAreRefusedWithoutWaiting) {
    TempDir t;
    const std::string pipe = (t.dir / "p").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string sock = (t.dir / "s").string();
    const int sfd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    ASSERT_EQ(::bind(sfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    TFileStreamPtr f;
    for (const std::string& name : {pipe, sock}) {
        const TSysResult r = ResetFile(name, fmShareDenyWrite, -1, f);
        EXPECT_FALSE(r.OK) << name;
        EXPECT_EQ(r.Code, 102) << name;
        EXPECT_NE(r.Msg.find(name), std::string::npos) << r.Msg;
        EXPECT_EQ(f, nullptr);
        // Creating opens for reading and writing, which Linux grants on a pipe even with no other
        // end. The pipe is therefore refused by the file type check, while a socket already fails
        // in open.
        EXPECT_FALSE(RewriteFile(name, fmShareDenyWrite, -1, f).OK) << name;
    }
    // Opening for both directions needs no partner, and the descriptor then holds both ends, so
    // the 3 bytes stay in the pipe during the next open.
    const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "abc", 3), 3);
    EXPECT_EQ(ResetFile(pipe, fmShareDenyWrite, -1, f).Code, 102);
    ::close(writer);
    ::close(sfd);
    const std::string tty = (t.dir / "zero").string();
    // Making a device node needs the matching privilege on Linux (CAP_MKNOD), so this test depends
    // on the user it runs as.
    ASSERT_EQ(::mknod(tty.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
    ASSERT_TRUE(ResetFile(tty, fmShareDenyWrite, -1, f).OK);
    // Filled with ones, so that the zero found at the end must come from the device.
    char buf[4] = {1, 1, 1, 1};
    int64_t done = 0;
    EXPECT_TRUE(BlockRead(*f, buf, 4, done).OK);
    EXPECT_EQ(done, 4);
    EXPECT_EQ(buf[3], 0);
}

TEST(StreamsTest, IOErrorMsgTexts) {
    // Code 0 stays empty even with the flag set.
    EXPECT_EQ(IOErrorMsg(0, true), "");
    EXPECT_EQ(IOErrorMsg(999, true), "Unknown error (999)");
    EXPECT_EQ(IOErrorMsg(102, false), "File not assigned");
    EXPECT_EQ(IOErrorMsg(100, true), "Disk read error (100)");
    EXPECT_EQ(IOErrorMsg(107, false), "Cannot change mode of open file");
}

TEST(StreamsTest, PathHelpersAndIndexInArray) {
    // Blanks alone must not become "/".
    EXPECT_EQ(IncludeTrailingPathDelimiter("   "), "");
    EXPECT_EQ(IncludeTrailingPathDelimiter("  /tmp/a \t"), "/tmp/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
    EXPECT_EQ(NoSlash("/a//"), "/a/");
    EXPECT_EQ(NoSlash("/a"), "/a");
    EXPECT_EQ(IndexInArray('a', "xAa", false, 0), 1);
    EXPECT_EQ(IndexInArray('a', "xAa", true, 0), 2);
    // A negative start counts as 0; in the next case a start equal to the length finds nothing.
    EXPECT_EQ(IndexInArray('x', "xAa", true, -4), 0);
    EXPECT_EQ(IndexInArray('x', "xAa", true, 3), -1);
    EXPECT_EQ(BytesPtr({}), nullptr);
}

// The cases vary pattern length, offset and text length, so that hits fall both in the loop of
// four probes and in the remainder after it.
TEST(StreamsTest, FastPosPositions) {
    struct Case {
        const char* pat;
        const char* text;
        int64_t offset;
        int64_t want;
    };
    const Case cases[] = {
        {"b", "abab", 3, 4},   {"b", "abab", 1, 2},     {"", "abc", 1, 0},        {"a", "", 1, 0},
        {"a", "abc", 0, 0},    {"cd", "abcd", 3, 3},    {"cd", "abcd", 4, 0},     {"abcd", "abcd", 1, 1},
        {"abcde", "abcd", 1, 0}, {"aab", "aaaaaab", 1, 5}, {"xyz", "0123456789xyz", 2, 11},
        {"xy", "xyxyxyxyxyxy", 6, 7}, {"q", "abcdefghij", 1, 0},
        // offsets past the text, up to the largest, find nothing
        {"b", "abab", 5, 0},   {"ab", "abab", std::numeric_limits<int64_t>::max(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FastPosR(c.pat, c.text, c.offset), c.want) << c.pat << " in " << c.text;
        // The texts are plain ASCII, so widening keeps one element per character and all three
        // widths must give the same position.
        std::u16string p16(c.pat, c.pat + strlen(c.pat)), t16(c.text, c.text + strlen(c.text));
        EXPECT_EQ(FastPosU(p16, t16, c.offset), c.want);
        std::wstring pw(p16.begin(), p16.end()), tw(t16.begin(), t16.end());
        EXPECT_EQ(FastPosW(pw, tw, c.offset), c.want);
    }
    // every start position of a longer text agrees with a plain search
    std::string text = "abracadabra-abracadabra";
    for (int64_t off = 1; off <= int64_t(text.size()); ++off) {
        // find counts from 0 and signals a miss with npos, FastPosR counts from 1 and uses 0,
        // hence the shift in both directions.
        size_t f = text.find("abra", size_t(off - 1));
        EXPECT_EQ(FastPosR("abra", text, off), f == std::string::npos ? 0 : int64_t(f) + 1) << off;
    }
}
