// Program-level tests of the files a Vendrix run leaves: an interruption
// while the output is written, outputs the user could not write, and runs
// started with standard streams closed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "../../compare/testbytes.h"
#include "harparse.h"
#include "vxrun.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path dir;
    Folder() {
        char tmpl[] = "/tmp/vxfilesXXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// a.har and b.har, each one real array of rows x cols values that differ
// between the files, written one column per block. The fixtures are large:
// the records go to the file as they are made.
void WriteInputs(const fs::path& dir, int rows, int cols) {
    for (int file = 0; file < 2; ++file) {
        std::ofstream out(dir / (file == 0 ? "a.har" : "b.har"), std::ios::binary | std::ios::trunc);
        auto record = [&](const void* payload, size_t size) {
            const int32_t length = int32_t(size);
            out.write(reinterpret_cast<const char*>(&length), 4);
            out.write(static_cast<const char*>(payload), std::streamsize(size));
            out.write(reinterpret_cast<const char*>(&length), 4);
        };
        auto small = [&](const vxtest::Bytes& b) { record(b.b.data(), b.b.size()); };
        small(vxtest::Bytes().str("BG", 4));
        small(vxtest::Bytes().blanks4().str("RL", 2).str("FULL", 4).str("a large array", 70).ints(
            {7, rows, cols, 1, 1, 1, 1, 1}));
        small(vxtest::Bytes().blanks4().i32(2 * cols + 1).i32(7).ints({rows, cols, 1, 1, 1, 1, 1}));
        std::vector<float> values(size_t(rows) + 2, 0.0f);  // 4 blanks, records left, the column
        std::memcpy(values.data(), "    ", 4);
        for (int c = 1; c <= cols; ++c) {
            const int32_t left = 2 * (cols - c) + 2;
            small(vxtest::Bytes().blanks4().i32(left).ints({1, rows, c, c, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
            const int32_t valuesLeft = left - 1;
            std::memcpy(&values[1], &valuesLeft, 4);
            for (int r = 0; r < rows; ++r) values[size_t(r) + 2] = float(1 + r + 0.5 * c + file);
            record(values.data(), 4 * values.size());
        }
    }
}

// A small Header Array file standing for the output of an earlier run.
std::string WriteEarlierOutput(const fs::path& name, mode_t mode) {
    vxtest::HarBytes h;
    h.name("OLD").desc("1C", "FULL", "earlier", {2, 1, 8}).strings1C({"earlier"}, 8);
    h.save(name);
    ::chmod(name.c_str(), mode);
    return Bytes(name);
}

// The fresh file beside o.har, while there is one.
std::optional<fs::path> FreshOutput(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (n.size() > 6 && n.compare(0, 6, "o.har.") == 0) return e.path();
    }
    return std::nullopt;
}

// A started run that a failed check leaves behind is ended and reaped.
struct Reaper {
    pid_t pid;
    bool reaped = false;
    ~Reaper() {
        if (reaped || pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

mode_t ModeOf(const fs::path& p) {
    struct stat sb {};
    return ::stat(p.c_str(), &sb) == 0 ? sb.st_mode & 07777 : mode_t(-1);
}

}  // namespace

// Each of INT, TERM, HUP and PIPE arriving while the output is written: the
// run ends by that signal, its fresh file (0600 while it is written) is
// gone, the earlier output is kept byte for byte with its mode, and the
// debug log keeps the records written before. The run is held stopped once
// its fresh file has been seen to grow, so the signal meets it writing. A
// run after them in the same folder ends normally and the output takes the
// earlier file's mode.
TEST(VendrixFilesTest, InterruptionsWhileTheOutputIsWritten) {
    Folder f, logs;
    WriteInputs(f.dir, 5000, 2000);
    const std::string earlier = WriteEarlierOutput(f.dir / "o.har", 0640);
    const std::vector<std::string> args = {"a.har", "b.har", "o.har", "ODAPM"};
    const std::string out = (logs.dir / "out").string(), err = (logs.dir / "err").string();
    VxLaunch launch;
    launch.env = {"TEMP=" + logs.dir.string(), "HVDEBUGINFOLEVEL=1", "COMPUTERNAME=vxpc", "USERDNSDOMAIN"};
    auto debugLog = [&] {
        std::string all;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(logs.dir / "HVDebugInfo", ec))
            if (e.is_regular_file()) all += Bytes(e.path());
        return all;
    };
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const timespec pause{0, 1000000};
    int runs = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(sig));
        ++runs;
        const pid_t pid = StartVendrixProgram(args, f.dir.string(), out, err, launch);
        ASSERT_GT(pid, 0);
        Reaper child{pid};
        uintmax_t seen = 0;
        bool stopped = false;
        int status = 0;
        for (;;) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {  // ended before it was caught writing
                child.reaped = true;
                break;
            }
            if (const auto fresh = FreshOutput(f.dir)) {
                std::error_code ec;
                const uintmax_t size = fs::file_size(*fresh, ec);
                if (!ec && seen > 0 && size > seen) {
                    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
                    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
                    stopped = WIFSTOPPED(status);
                    break;
                }
                if (!ec && size > 0) seen = size;
            }
            ::nanosleep(&pause, nullptr);
        }
        ASSERT_TRUE(stopped) << "the run ended before its output was seen growing";
        const auto fresh = FreshOutput(f.dir);
        ASSERT_TRUE(fresh.has_value());
        EXPECT_EQ(ModeOf(*fresh), 0600u);
        EXPECT_EQ(Bytes(f.dir / "o.har"), earlier);
        ASSERT_EQ(::kill(pid, sig), 0);
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        child.reaped = true;
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(Entries(f.dir), (std::vector<std::string>{"a.har", "b.har", "o.har"}));
        EXPECT_EQ(Bytes(f.dir / "o.har"), earlier);
        EXPECT_EQ(ModeOf(f.dir / "o.har"), 0640u);
        const std::string records = debugLog();
        EXPECT_EQ(count(records, "Program Start."), runs) << records;
        EXPECT_EQ(count(records, "Program End."), 0);
    }
    VxRun r = RunVendrixProgram(args, f.dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("1 headers transferred to new file o.har"), std::string::npos) << r.out;
    EXPECT_EQ(Entries(f.dir), (std::vector<std::string>{"a.har", "b.har", "o.har"}));
    std::ifstream written(f.dir / "o.har", std::ios::binary);
    std::string start(12, '\0');
    written.read(start.data(), 12);
    EXPECT_EQ(start, std::string("\4\0\0\0XXCD\4\0\0\0", 12));  // the name record of the first header
    EXPECT_EQ(ModeOf(f.dir / "o.har"), 0640u);
}

// An existing output that the user could not open for writing is refused
// before anything is made, with the writer's failure line and the system's
// reason, exit 1, and stays as it was: the user's own file of mode 0444 and
// another owner's file of mode 0644 (the folder is open to all). The runs
// are made as an unprivileged user where the test may take that identity;
// root's run replaces the file of mode 0444, which keeps its mode.
TEST(VendrixFilesTest, OutputsTheUserCouldNotWrite) {
    Folder f;
    WriteInputs(f.dir, 3, 2);
    ASSERT_EQ(::chmod(f.dir.c_str(), 0777), 0);
    const std::string mine = WriteEarlierOutput(f.dir / "mine.har", 0444);
    const std::string roots = WriteEarlierOutput(f.dir / "roots.har", 0644);
    const bool asOther = ::geteuid() == 0 && ::chown((f.dir / "mine.har").c_str(), 65534, 65534) == 0;
    if (asOther) {
        for (const char* output : {"mine.har", "roots.har"}) {
            SCOPED_TRACE(output);
            VxLaunch other;
            other.uid = other.gid = 65534;
            VxRun r = RunVendrixProgramAs({"a.har", "b.har", output, "D"}, f.dir.string(), other);
            EXPECT_EQ(r.code, 1) << r.out << r.err;
            EXPECT_NE(r.out.find("\nError: Can't create file: " + std::string(output) +
                                 " (Permission denied) [CreateLaheyFile] [WriteHarFile]\n"),
                      std::string::npos)
                << r.out;
            EXPECT_EQ(r.out.find("headers transferred"), std::string::npos) << r.out;
            EXPECT_EQ(Entries(f.dir), (std::vector<std::string>{"a.har", "b.har", "mine.har", "roots.har"}));
        }
        EXPECT_EQ(Bytes(f.dir / "mine.har"), mine);
        EXPECT_EQ(Bytes(f.dir / "roots.har"), roots);
    }
    if (::geteuid() != 0) GTEST_SKIP() << "the rest runs as root";
    VxRun r = RunVendrixProgram({"a.har", "b.har", "mine.har", "D"}, f.dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    vxparse::File o = vxparse::ParseFile(f.dir / "mine.har");
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_NE(o.Find("BG  "), nullptr);
    EXPECT_EQ(ModeOf(f.dir / "mine.har"), 0444u);
    EXPECT_EQ(Entries(f.dir), (std::vector<std::string>{"a.har", "b.har", "mine.har", "roots.har"}));
}

// Started with standard output closed, or with all three standard streams
// closed, a run writes its output whole and nothing else; a refused command
// line still ends with exit 1.
TEST(VendrixFilesTest, StandardStreamsClosed) {
    Folder f;
    WriteInputs(f.dir, 40, 30);
    for (const std::vector<int>& closed : {std::vector<int>{1}, std::vector<int>{0, 1, 2}}) {
        SCOPED_TRACE(closed.size());
        VxLaunch launch;
        launch.closed = closed;
        VxRun r = RunVendrixProgramAs({"a.har", "b.har", "o.har", "ODAPM"}, f.dir.string(), launch);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Entries(f.dir), (std::vector<std::string>{"a.har", "b.har", "o.har"}));
        vxparse::File o = vxparse::ParseFile(f.dir / "o.har");
        ASSERT_TRUE(o.ok) << o.error;
        EXPECT_EQ(o.Names(), (std::vector<std::string>{"XXCD", "XXCR", "XXCP", "XXHS", "BG  "}));
        fs::remove(f.dir / "o.har");
        r = RunVendrixProgramAs({"a.har", "b.har", "o.har"}, f.dir.string(), launch);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(Entries(f.dir), (std::vector<std::string>{"a.har", "b.har"}));
    }
}
