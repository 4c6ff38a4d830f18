// Program-level tests of the Vendrix command line: parameter, file, option
// and suffix checks with their texts, usage and exit codes.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "../../compare/testbytes.h"
#include "../../compare/usagetext_test_support.h"
#include "vxrun.h"

namespace fs = std::filesystem;
using vxtest::kUsage;

namespace {

struct Folder {
    fs::path dir;
    Folder() {
        char tmpl[] = "/tmp/vxcliXXXXXX";
        dir = mkdtemp(tmpl);
        for (const char* n : {"old1.har", "old2.har", "base.upd", "a.sl4", "b.SL4"}) std::ofstream(dir / n) << "x";
    }
    ~Folder() { fs::remove_all(dir); }
};

// Two readable inputs in `dir`, old1.har and old2.har, holding one real
// array each.
void WriteTwoInputs(const fs::path& dir) {
    for (const char* n : {"old1.har", "old2.har"}) {
        vxtest::HarBytes h;
        h.name("AA").desc("RL", "FULL", "an array", {7, 2, 1, 1, 1, 1, 1, 1});
        h.realFirst(1, {2, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2});
        h.save(dir / n);
    }
}

}  // namespace

TEST(VendrixCliTest, RefusedCommandLines) {
    Folder f;
    struct Case {
        std::vector<std::string> args;
        std::string msg;
    };
    const std::vector<Case> cases = {
        {{}, "Too few parameters - 4 are needed"},
        {{"old1.har", "old2.har", "diffs.har"}, "Too few parameters - 4 are needed"},
        // five parameters are refused before any file is looked at
        {{"none1.har", "none2.har", "diffs.har", "P", "X"}, "Too many parameters - 4 only are needed"},
        {{"none1.har", "old2.har", "diffs.har", "P"}, "Cannot locate file: none1.har"},
        {{"old1.har", "none2.har", "diffs.har", "P"}, "Cannot locate file: none2.har"},
        {{"old1.har", "old2.har", "diffs.har", "pq"},
         "4th Options parameter \"PQ\" should only contain characters \"O\", \"D\", \"A\", \"P\" or \"M\""},
        {{"old1.har", "old2.har", "diffs.har", "P D"},
         "4th Options parameter \"P D\" should only contain characters \"O\", \"D\", \"A\", \"P\" or \"M\""},
        {{"old1.har", "base.upd", "diffs.har", "P"}, "Both input files must have the same suffix."},
    };
    for (const Case& c : cases) {
        VxRun r = RunVendrixProgram(c.args, f.dir.string());
        EXPECT_EQ(r.code, 1) << c.msg;
        EXPECT_EQ(r.out, "\nError: " + c.msg + "\n\n" + kUsage) << c.msg;
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(fs::exists(f.dir / "diffs.har"));
    }
}

TEST(VendrixCliTest, AcceptedCommandLinesReachTheComparison) {
    Folder f;
    WriteTwoInputs(f.dir);
    // lower-case letters select P and D: the comparison runs and writes its output
    VxRun r = RunVendrixProgram({"old1.har", "old2.har", "diffs.har", "pdd"}, f.dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.rfind("Calculating ordinary change differences (file1 - file2)\n"
                          "Calculating percentage differences\n SAME at header AA  \n",
                          0),
              0u)
        << r.out;
    EXPECT_TRUE(fs::exists(f.dir / "diffs.har"));
    fs::remove(f.dir / "diffs.har");

    // an empty option word passes the letter check; both inputs are read,
    // then the run stops as nothing is selected
    r = RunVendrixProgram({"old1.har", "old2.har", "diffs.har", ""}, f.dir.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, std::string("\nError: No output selected for file compare [GetHARSL4Diffs]\n\n") + kUsage);
    EXPECT_FALSE(fs::exists(f.dir / "diffs.har"));

    // .sl4 and .SL4 are the same suffix: solution mode, whose reader refuses
    // these files
    r = RunVendrixProgram({"a.sl4", "b.SL4", "diffs.har", "M"}, f.dir.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.rfind("Calculating difference metrics\n\nError: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("[GetHARSL4Diffs]\n\n"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(f.dir / "diffs.har"));
}

// An output that reaches input 1, input 2 or the program by any name
// (relative forms, a link, a linked folder, a hard link) is refused as a
// parameter error before anything is written; every file stays as it was.
TEST(VendrixCliTest, OutputThatIsAnInputOrTheProgram) {
    Folder f;
    WriteTwoInputs(f.dir);
    fs::create_directories(f.dir / "sub" / "inner");
    fs::create_directory_symlink(f.dir, f.dir / "lk");
    // `..` after a link means the link target's parent: deep/../../old1.har
    // is old1.har here, where dropping `..` by text would give ../old1.har
    fs::create_directory_symlink(f.dir / "sub" / "inner", f.dir / "deep");
    fs::create_symlink("old1.har", f.dir / "sl.har");
    fs::create_hard_link(f.dir / "old2.har", f.dir / "hl.har");
    // a copy of the program in the scratch folder, run from there
    const fs::path prog = f.dir / "vx";
    fs::copy_file(fs::path(HV_BINARY_DIR) / "Vendrix", prog);
    fs::create_hard_link(prog, f.dir / "vxhard");
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string one = bytes(f.dir / "old1.har"), two = bytes(f.dir / "old2.har"), exe = bytes(prog);
    const std::string input = "Output file would replace an input file: ";
    const std::string program = "Output file would replace the program file: ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"old1.har", input},
        {"./old1.har", input},
        {(f.dir / "old1.har").string(), input},
        {"sub/../old1.har", input},
        {"deep/../../old1.har", input},
        {"lk/old1.har", input},
        {"sl.har", input},
        {"old2.har", input},
        {"hl.har", input},
        {"vx", program},
        {"lk/vxhard", program},
    };
    for (const auto& [output, msg] : cases) {
        VxRun r = RunVendrixProgram({"old1.har", "old2.har", output, "D"}, f.dir.string(), {}, prog.string());
        EXPECT_EQ(r.code, 1) << output;
        EXPECT_EQ(r.out, "\nError: " + msg + output + "\n\n" + kUsage) << output;
        EXPECT_EQ(bytes(f.dir / "old1.har"), one) << output;
        EXPECT_EQ(bytes(f.dir / "old2.har"), two) << output;
        EXPECT_EQ(bytes(prog), exe) << output;
        EXPECT_TRUE(fs::is_symlink(f.dir / "sl.har")) << output;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(f.dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.sl4", "b.SL4", "base.upd", "deep", "hl.har", "lk", "old1.har",
                                              "old2.har", "sl.har", "sub", "vx", "vxhard"}));
    // a name that reaches no input is written as usual
    VxRun r = RunVendrixProgram({"old1.har", "lk/old2.har", "sub/diffs.har", "D"}, f.dir.string(), {}, prog.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(f.dir / "sub" / "diffs.har"));
}

// The output named as a device is written through and stays a device (the
// nodes are made here, with the numbers of the null and full devices); a
// full device's failed write stops the run; a folder is refused by name.
TEST(VendrixCliTest, OutputDevicesAndFolders) {
    Folder f;
    WriteTwoInputs(f.dir);
    ASSERT_EQ(::mknod((f.dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod((f.dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    fs::create_directory(f.dir / "adir");
    auto device = [&](const char* name, unsigned minor_number) {
        struct stat sb {};
        return ::lstat((f.dir / name).c_str(), &sb) == 0 && S_ISCHR(sb.st_mode) && minor(sb.st_rdev) == minor_number;
    };
    auto entries = [&] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(f.dir)) ++n;
        return n;
    };
    const std::size_t before = entries();

    VxRun r = RunVendrixProgram({"old1.har", "old2.har", "null", "P"}, f.dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(device("null", 3));

    r = RunVendrixProgram({"old1.har", "old2.har", "full", "P"}, f.dir.string());
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("No space left on device"), std::string::npos) << r.out;
    EXPECT_TRUE(device("full", 7));

    r = RunVendrixProgram({"old1.har", "old2.har", "adir", "P"}, f.dir.string());
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Can't create file: adir (it is a folder)"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_directory(f.dir / "adir"));
    EXPECT_TRUE(fs::is_empty(f.dir / "adir"));
    // No temporary file is left beside the devices.
    EXPECT_EQ(entries(), before);
}

// An input that is a pipe, a socket or a block device is refused as a
// folder is, at once: the run never waits for a writer. A character device
// is read.
TEST(VendrixCliTest, InputsThatAreNoRegularFiles) {
    Folder f;
    WriteTwoInputs(f.dir);
    ASSERT_EQ(::mkfifo((f.dir / "pipe.har").c_str(), 0644), 0);
    fs::create_directory(f.dir / "adir.har");
    ASSERT_EQ(::mknod((f.dir / "zero.har").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", (f.dir / "sock.har").c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::vector<const char*> refused = {"pipe.har", "adir.har", "sock.har"};
    // a block device node (the loop device's numbers), where one can be made
    if (::mknod((f.dir / "blk.har").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0) refused.push_back("blk.har");
    for (const char* other : refused) {
        for (bool first : {true, false}) {
            const std::vector<std::string> args = {first ? other : "old1.har", first ? "old2.har" : other,
                                                   "diffs.har", "P"};
            VxRun r = RunVendrixProgram(args, f.dir.string());
            EXPECT_EQ(r.code, 1) << other;
            EXPECT_EQ(r.out, "\nError: Cannot locate file: " + std::string(other) + "\n\n" + kUsage) << other;
            EXPECT_FALSE(fs::exists(f.dir / "diffs.har"));
        }
    }
    ::close(sock);
    // a device of zeros is read as a file: its first record is empty
    VxRun r = RunVendrixProgram({"zero.har", "old2.har", "diffs.har", "P"}, f.dir.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("Error reading file: zero.har"), std::string::npos) << r.out;
}

// The debug log never writes into a file of the run: named as input 1 the
// file is read as it was, named as the output the differences file holds
// no record of the log; the log's records go to the next numbered name.
TEST(VendrixCliTest, DebugLogAsideFromTheFilesOfTheRun) {
    Folder f;
    WriteTwoInputs(f.dir);
    auto today = [](const char* fmt) {
        std::time_t t = std::time(nullptr);
        std::tm tm {};
        localtime_r(&t, &tm);
        char b[16];
        std::strftime(b, sizeof b, fmt, &tm);
        return std::string(b);
    };
    const fs::path folder = f.dir / "tmp" / "HVDebugInfo" / today("%Y-%m");
    const fs::path log = folder / ("DEBUG_Vendrix_vxpc_" + today("%Y%m%d") + ".log");
    const fs::path aside = folder / ("DEBUG_Vendrix_vxpc_" + today("%Y%m%d") + "_2.log");
    const std::vector<std::string> env = {"TEMP=" + (f.dir / "tmp").string(), "COMPUTERNAME=vxpc",
                                          "HVDEBUGINFOLEVEL=1", "USERDNSDOMAIN"};
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    fs::create_directories(folder);
    fs::copy_file(f.dir / "old2.har", f.dir / "old2.log");
    struct Case {
        const char* what;
        bool asInput;
    };
    for (const Case c : {Case{"input 1", true}, Case{"output", false}}) {
        SCOPED_TRACE(c.what);
        fs::remove(aside);
        fs::copy_file(f.dir / "old1.har", log, fs::copy_options::overwrite_existing);
        const std::string held = bytes(log);
        const std::vector<std::string> args = c.asInput
                                                  ? std::vector<std::string>{log.string(), "old2.log", "d.har", "D"}
                                                  : std::vector<std::string>{"old1.har", "old2.har", log.string(), "D"};
        VxRun r = RunVendrixProgram(args, f.dir.string(), env);
        EXPECT_EQ(r.code, 0) << r.out;
        const std::string now = bytes(log);
        if (c.asInput) {
            EXPECT_EQ(now, held);
        }
        EXPECT_EQ(now.find("DEBUG_START"), std::string::npos);
        // the history of the differences file
        EXPECT_NE(bytes(c.asInput ? f.dir / "d.har" : log).find("This file was created by the command:"),
                  std::string::npos);
        const std::string records = bytes(aside);
        EXPECT_NE(records.find("Program Start."), std::string::npos) << records;
        EXPECT_NE(records.find("Program End."), std::string::npos) << records;
    }
}

// The differences file is written under a fresh name beside it: an output
// name of up to the system's limit (255 bytes) works and leaves nothing
// else behind; one byte more is refused by the system, naming the file,
// and the fresh file is removed.
TEST(VendrixCliTest, LongOutputNames) {
    Folder f;
    WriteTwoInputs(f.dir);
    auto entries = [&] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(f.dir)) ++n;
        return n;
    };
    const std::size_t before = entries();
    for (std::size_t length : {248u, 249u, 250u, 254u, 255u}) {
        const std::string name = std::string(length - 4, 'd') + ".har";
        VxRun r = RunVendrixProgram({"old1.har", "old2.har", name, "P"}, f.dir.string());
        EXPECT_EQ(r.code, 0) << length << r.out;
        EXPECT_TRUE(fs::is_regular_file(f.dir / name)) << length;
        EXPECT_NE(r.out.find("headers transferred to new file " + name), std::string::npos) << length;
        // a second run replaces the file written first
        r = RunVendrixProgram({"old1.har", "old2.har", name, "D"}, f.dir.string());
        EXPECT_EQ(r.code, 0) << length << r.out;
        fs::remove(f.dir / name);
        EXPECT_EQ(entries(), before) << length;
    }
    const std::string name = std::string(252, 'd') + ".har";
    VxRun r = RunVendrixProgram({"old1.har", "old2.har", name, "P"}, f.dir.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("Error: Cannot replace " + name + " (File name too long)"), std::string::npos) << r.out;
    EXPECT_EQ(entries(), before);
}

// A text file, or any file whose first record is not a header's name
// record, named as an input is refused with the check of the record layer
// that failed and the routines that met it; nothing is written.
TEST(VendrixCliTest, InputThatIsNotAHeaderArrayFile) {
    Folder f;
    {
        vxtest::HarBytes h;
        h.name("AA").desc("RL", "FULL", "an array", {7, 2, 1, 1, 1, 1, 1, 1});
        h.realFirst(1, {2, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2});
        h.save(f.dir / "good.har");
    }
    std::ofstream(f.dir / "text.har") << "! a Command file, not data\nfile INFILE = in.har ;\n";
    std::ofstream(f.dir / "short.har") << "xy";
    struct Case {
        const char* first;
        const char* second;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"text.har", "good.har",
         "Error reading file: text.har\nFile record too long [IsWhichLaheyFile]"},
        {"good.har", "text.har",
         "Error reading file: text.har\nFile record too long [IsWhichLaheyFile]"},
        {"short.har", "good.har",
         "Error reading file: short.har\nUnexpected end-of-file [FileRead] [FujiGetRecLen] "
         "[IsWhichLaheyFile]"},
    };
    for (const Case& c : cases) {
        VxRun r = RunVendrixProgram({c.first, c.second, "diffs.har", "P"}, f.dir.string());
        EXPECT_EQ(r.code, 1) << c.error;
        EXPECT_NE(r.out.find("\nError: " + c.error + " [OpenLaheyFile]"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("[GetHARSL4Diffs]\n\n" + std::string(kUsage)), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(f.dir / "diffs.har"));
    }
}

// An "03" information block with more than 15 dimensions or a size beyond
// 32 bits is the run-time range error: the run ends through the top-level
// handler with one line naming the header and the value, exit 1, no usage
// text and no output, whether the header comes first or after good ones.
TEST(VendrixCliTest, VersionThreeSizesOutOfRangeEndTheRun) {
    Folder f;
    WriteTwoInputs(f.dir);
    struct Case {
        std::vector<int64_t> sizes;
        std::string error;
    };
    const std::string at = " at header \"OLD\" of file v3.har [ReadHAV3Info]";
    const std::vector<Case> cases = {
        {std::vector<int64_t>(16, 1), "Range check error: number of dimensions 16" + at},
        {{2, int64_t(1) << 32}, "Range check error: size 4294967296 of dimension 2" + at},
        {{-1}, "Range check error: size -1 of dimension 1" + at},
    };
    for (const Case& c : cases) {
        for (bool first : {true, false}) {
            vxtest::HarBytes h;
            if (!first) {
                h.name("AA").desc("RL", "FULL", "an array", {7, 2, 1, 1, 1, 1, 1, 1});
                h.realFirst(1, {2, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2});
            }
            h.name("OLD").v3Head("OLD", "rl", "FULL", "old form", c.sizes);
            h.save(f.dir / "v3.har");
            VxRun r = RunVendrixProgram({"old1.har", "v3.har", "diffs.har", "D"}, f.dir.string());
            EXPECT_EQ(r.code, 1) << c.error;
            EXPECT_EQ(r.err, "ERROR: " + c.error + "\n") << r.out;
            EXPECT_EQ(r.out, "Calculating ordinary change differences (file1 - file2)\n") << c.error;
            EXPECT_FALSE(fs::exists(f.dir / "diffs.har"));
        }
    }
}
