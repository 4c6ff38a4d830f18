// Tests of the debug log: the level from the environment and the home
// domain, the debug file with its start and end records, appending runs,
// exception reports (in child processes), the abort exception, uncaught
// exceptions, and the clean-up of old files.
#include "debuglog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "../tests/compare/solfixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and restores them afterwards.
struct EnvGuard {
    // One entry per call of Set, with the value from before; nullopt means that the variable did
    // not exist.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    void Set(const std::string& n, const std::optional<std::string>& v) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv need not survive the change.
        const char* old = std::getenv(n.c_str());
        saved.push_back({n, old ? std::optional<std::string>(old) : std::nullopt});
        if (v)
            setenv(n.c_str(), v->c_str(), 1);
        else
            unsetenv(n.c_str());
    }
    ~EnvGuard() {
        // Goes backwards so that a variable set several times ends with its oldest value.
        // Forwards, the value of the last but one Set would remain.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
};

// A file that cannot be opened gives an empty list. The empty line that closes a record counts as
// an element of its own.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> v;
    std::string l;
    while (std::getline(f, l)) v.push_back(l);
    return v;
}

// Uses local time like the code under test, so both name the same day and month.
std::string Today(const char* fmt) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[16];
    std::strftime(b, sizeof b, fmt, &tm);
    return b;
}

struct DebugLog : ::testing::Test {
    // Declared before env, so it is destroyed after it: the variables are restored first and the
    // folder goes last.
    vxtest::TempDir dir{"debuglog"};
    EnvGuard env;
    std::string folder, file;
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The debug folder is built from TEMP, so everything these tests log lands in the
        // temporary folder.
        env.Set("TEMP", dir.dir.string());
        env.Set("COMPUTERNAME", "testpc");
        // Both sources of the level are cleared, so the settings of the machine that runs the
        // tests cannot switch logging on.
        env.Set("HVDEBUGINFOLEVEL", std::nullopt);
        env.Set("USERDNSDOMAIN", std::nullopt);
        folder = (dir.dir / "HVDebugInfo" / Today("%Y-%m")).string();
        // The name holds the running program's own name, so these tests expect a binary called
        // test_compare.
        file = folder + "/DEBUG_test_compare_testpc_" + Today("%Y%m%d") + ".log";
    }
    void TearDown() override {
        // The state outlives each test. Without this step the terminate hook, the configuration
        // and the output stream of one test would reach the next.
        FreeDebugInfoConfig();
        DebugInfo().Config = TDebugInfoCofig();
        DebugInfo().Out = &std::cout;
    }
};

TEST_F(DebugLog, LevelFromTheEnvironmentAndTheHomeDomain) {
    struct Case {
        std::optional<std::string> level, domain;
        bool on;
        int32_t value;
    };
    // A number beats the domain, text that is no number falls back to it, and the domain is
    // compared without regard to case. "-2" shows that the value is kept while logging stays off.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, false, 0},      {std::nullopt, "other.example", false, 0},
        {std::nullopt, "HOLVARD.Example", true, 1},  {"0", "holvard.example", false, 0},
        {"3", std::nullopt, true, 3},                {"abc", std::nullopt, false, 0},
        {"abc", "holvard.example", true, 1},         {"-2", std::nullopt, false, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.value_or("unset") + " / " + c.domain.value_or("unset"));
        env.Set("HVDEBUGINFOLEVEL", c.level);
        env.Set("USERDNSDOMAIN", c.domain);
        InitDebugInfoConfig();
        const TDebugInfoCofig& cfg = DebugInfo().Config;
        EXPECT_EQ(cfg.UseDebugInfo, c.on);
        EXPECT_EQ(cfg.DebugInfoLevel, c.value);
        EXPECT_TRUE(cfg.EnableExceptionMessage);
        EXPECT_EQ(cfg.DebugDir, folder);
        EXPECT_EQ(cfg.DebugFile, file);
        EXPECT_EQ(cfg.RemoteDir, c.on ? folder : "");
        // A run with logging off must not leave a folder behind.
        EXPECT_EQ(fs::exists(folder), c.on);
        EXPECT_EQ(cfg.ExeName, "test_compare");
        EXPECT_EQ(cfg.ComputerName, "testpc");
        // Each case starts fresh: the hook is taken out so that the next set-up installs it again,
        // and the folder is removed so that the check for it cannot see the one of an earlier
        // case.
        FreeDebugInfoConfig();
        fs::remove_all(dir.dir / "HVDebugInfo");
    }
}

// The debug file moves aside from every file of the command line that
// reaches it, by any name form, as a link or as the same file; the numbered
// names are taken in turn.
TEST_F(DebugLog, DebugFileMovesAsideFromTheFilesOfTheCommandLine) {
    const fs::path d = dir.dir;
    const std::string log = (d / "run_day.log").string(), log2 = (d / "run_day_2.log").string();
    const std::string log3 = (d / "run_day_3.log").string();
    // Only the unnumbered log exists. run_day_2.log and run_day_3.log are never made, so the cases
    // that skip a number rest on names alone.
    std::ofstream(d / "run_day.log") << "x";
    std::ofstream(d / "other.har") << "y";
    fs::create_directory(d / "sub");
    fs::create_symlink("run_day.log", d / "soft");
    fs::create_hard_link(d / "run_day.log", d / "hard");
    // A link whose target does not exist yet. Writing to run_day_2.log would create the file the
    // link leads to, so that number must be skipped too.
    fs::create_symlink("run_day_2.log", d / "dangling2");
    struct Case {
        std::vector<std::string> names;
        std::string file;
    };
    const std::vector<Case> cases = {
        {{}, log},
        {{(d / "other.har").string(), "P", ""}, log},
        {{log}, log2},
        {{(d / "sub/../run_day.log").string()}, log2},
        {{(d / "soft").string()}, log2},
        {{(d / "hard").string()}, log2},
        {{(d / "nodir.log").string(), log}, log2},
        // a numbered name that does not exist yet is taken by its name
        {{log, log2}, log3},
        {{log, (d / "dangling2").string()}, log3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.empty() ? "none" : c.names.back());
        EXPECT_EQ(DebugFileApart(log, c.names), c.file);
    }
    // a name without a suffix gets its number at the end
    EXPECT_EQ(DebugFileApart((d / "sub").string(), {(d / "sub").string()}), (d / "sub_2").string());
}

TEST_F(DebugLog, StartAndEndRecordsAppendedPerRun) {
    // Level 1 is enough for the full start record of 15 information lines, since ProgramStart asks
    // for the full level itself.
    env.Set("HVDEBUGINFOLEVEL", "1");
    // The second run must append to the file of the first, hence twice 21 and 11 lines.
    for (int run = 0; run < 2; ++run) {
        DebugInfoStartUp();
        DebugInfoShutDown();
    }
    std::vector<std::string> l = Lines(file);
    // Per run: start record (1 + 1 + 1 + 1 + 15 + 1 + 1 lines) and end record (1 + 1 + 1 + 1 + 5 + 1 + 1).
    ASSERT_EQ(l.size(), size_t(2 * (21 + 11))) << fs::exists(file);
    // rfind with position 0 looks at the start of the line only, so a result of 0 means "begins
    // with". The time behind the date is not compared; the length check that follows covers its
    // form.
    EXPECT_EQ(l[0].rfind("DEBUG_START [" + Today("%Y-%m-%d") + " ", 0), 0u) << l[0];
    EXPECT_EQ(l[0].size(), std::string("DEBUG_START [yyyy-mm-dd hh:nn:ss.zzz]").size());
    EXPECT_EQ(l[1], "DEBUG_MSG");
    EXPECT_EQ(l[2], "Program Start.");
    EXPECT_EQ(l[3], "DEBUG_INFO");
    const std::vector<std::string> tags = {"EXEVER:", "EXDATE:", "STDATE:",   "PID:",      "HINST:",
                                           "CMDLINE:", "STRTDIR:", "CURRDIR:", "MODULE:",   "USER:",
                                           "COMPUTER:", "DEBUGDIR:", "REMOTEDIR:", "CPUCNT:", "OSVERSION:"};
    for (size_t k = 0; k < tags.size(); ++k) EXPECT_EQ(l[4 + k].rfind(tags[k], 0), 0u) << l[4 + k];
    EXPECT_EQ(l[8].size(), std::string("HINST:").size() + 16);
    EXPECT_EQ(l[14], "COMPUTER:testpc");
    EXPECT_EQ(l[15], "DEBUGDIR:" + folder);
    EXPECT_EQ(l[16], "REMOTEDIR:" + folder);
    EXPECT_EQ(l[19].rfind("DEBUG_END [", 0), 0u);
    EXPECT_EQ(l[20], "");
    EXPECT_EQ(l[23], "Program End.");
    EXPECT_EQ(l[25].rfind("EXEVER:", 0), 0u);
    EXPECT_EQ(l[29].rfind("HINST:", 0), 0u);
    EXPECT_EQ(l[30].rfind("DEBUG_END [", 0), 0u);
    EXPECT_EQ(l[32], "DEBUG_START" + l[32].substr(11));
    EXPECT_EQ(GetDebugInfo(0), "");
}

TEST_F(DebugLog, OldFilesAreCleanedUp) {
    const std::string d = dir.file("logs");
    // A folder whose name fits the pattern; the clean-up must pass over it.
    fs::create_directories(d + "/DEBUG_p_pc_sub.log");
    // Sets the last write time back by the given days. The dates in the names play no part: the
    // file named 20240101 counts as 2 days old and stays.
    auto make = [&](const std::string& n, int daysOld) {
        std::ofstream(d + "/" + n) << "x";
        fs::last_write_time(d + "/" + n, fs::file_time_type::clock::now() - std::chrono::hours(24 * daysOld));
    };
    make("DEBUG_p_pc_20200101.log", 40);
    make("DEBUG_p_pc_20240101.log", 2);
    // This file is old enough but belongs to another program, and the next one has another suffix;
    // neither may be deleted.
    make("DEBUG_q_pc_20200101.log", 40);
    make("DEBUG_p_pc_20200101.txt", 40);
    const auto limit = std::chrono::system_clock::now() - std::chrono::hours(24 * 30);
    EXPECT_EQ(ClearOldLogFiles(d, "DEBUG_p_pc", limit), 1);
    EXPECT_FALSE(fs::exists(d + "/DEBUG_p_pc_20200101.log"));
    EXPECT_TRUE(fs::exists(d + "/DEBUG_p_pc_20240101.log"));
    EXPECT_TRUE(fs::exists(d + "/DEBUG_q_pc_20200101.log"));
    EXPECT_TRUE(fs::exists(d + "/DEBUG_p_pc_20200101.txt"));
    EXPECT_TRUE(fs::is_directory(d + "/DEBUG_p_pc_sub.log"));
    DebugInfo().Config.ExeName = "p";
    DebugInfo().Config.ComputerName = "pc";
    EXPECT_EQ(GetDebugFileBaseName(), "DEBUG_p_pc");
}

// Reports end the process, so they run in child processes; the child runs
// the test again up to the report, so nothing here makes folders of its own
// before it (the folder of the logged report is handed over by name).
struct DebugReport : ::testing::Test {
    EnvGuard env;
    void SetUp() override {
        // In this style the child process starts the test program anew and runs the test from its
        // beginning up to the report, so the steps before a report run in the child as well.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // With the level and the domain unset, logging is off and reports are only printed; the
        // logged case sets its own level.
        env.Set("HVDEBUGINFOLEVEL", std::nullopt);
        env.Set("USERDNSDOMAIN", std::nullopt);
        env.Set("COMPUTERNAME", "testpc");
    }
    void TearDown() override {
        FreeDebugInfoConfig();
        DebugInfo().Config = TDebugInfoCofig();
        DebugInfo().Out = &std::cout;
    }
};

TEST_F(DebugReport, ExceptionReportsEndTheProcess) {
    ERangeError boom("boom");
    EXPECT_EQ(ExceptionText(&boom), "(ERangeError)boom");
    std::runtime_error empty("");
    // An empty message leaves just the class name, here without its std:: part.
    EXPECT_EQ(ExceptionText(&empty), "(runtime_error)");
    EXPECT_EQ(ExceptionText(nullptr), "Error message not specified");

    // EXPECT_EXIT compares the text with what the child writes to standard error, so the report is
    // sent there. The set-up runs inside the child because it switches messages on; with the
    // default setting the report would return and the child would not end with code 1.
    EXPECT_EXIT(
        {
            DebugInfo().Out = &std::cerr;
            InitDebugInfoConfig();
            DefaultAppOnException(nullptr, &boom, "");
        },
        ::testing::ExitedWithCode(1), "Unexpected exception from object \"Unknown\":\\(ERangeError\\)boom");
    // With a sender, the heading shows its name with the class name in brackets.
    TExceptionSender sender{"Form1", "TForm"};
    EXPECT_EXIT(
        {
            DebugInfo().Out = &std::cerr;
            InitDebugInfoConfig();
            DefaultAppOnException(&sender, &empty, "");
        },
        ::testing::ExitedWithCode(1), "Unexpected exception from object \"Form1\\(TForm\\)\":\\(runtime_error\\)");
    // A message handed in replaces the whole heading about the object.
    EXPECT_EXIT(
        {
            DebugInfo().Out = &std::cerr;
            InitDebugInfoConfig();
            DefaultAppOnException(nullptr, &boom, "While reading");
        },
        ::testing::ExitedWithCode(1), "While reading:\\(ERangeError\\)boom");
    // Something that is not a standard exception and that nothing catches.
    EXPECT_EXIT(
        {
            DebugInfo().Out = &std::cerr;
            InitDebugInfoConfig();
            std::thread([] { throw 42; }).join();
        },
        ::testing::ExitedWithCode(1), "Unexpected exception from object \"Unknown\":Error message not specified");

    // The abort exception is silent.
    std::ostringstream out;
    DebugInfo().Out = &out;
    // The set-up switches messages on, so the silence comes from the exception's class and not
    // from the setting. This part runs in the test's own process: a printed report would end the
    // whole test program.
    InitDebugInfoConfig();
    EAbort abort("quiet");
    DefaultAppOnException(nullptr, &abort, "");
    EXPECT_EQ(out.str(), "");
}

TEST_F(DebugReport, ReportIsLoggedWithItsTraceWhenLoggingIsOn) {
    // Only the first process makes the folder. The child inherits the variable, finds it set and
    // logs into the same folder, where the parent then reads the file; without it the child would
    // make a folder of its own.
    std::optional<vxtest::TempDir> own;
    if (!std::getenv("VX_DEBUGREPORT_DIR")) {
        own.emplace("debugreport");
        env.Set("VX_DEBUGREPORT_DIR", own->dir.string());
    }
    const std::string shared = std::getenv("VX_DEBUGREPORT_DIR");
    env.Set("TEMP", shared);
    env.Set("HVDEBUGINFOLEVEL", "1");
    ERangeError boom("boom");
    EXPECT_EXIT(
        {
            DebugInfo().Out = &std::cerr;
            DebugInfoStartUp();
            DefaultAppOnException(nullptr, &boom, "");
        },
        ::testing::ExitedWithCode(1), "\\(ERangeError\\)boom");
    const std::string file =
        shared + "/HVDebugInfo/" + Today("%Y-%m") + "/DEBUG_test_compare_testpc_" + Today("%Y%m%d") + ".log";
    // The child has ended by now, so the file is complete. Its last 11 lines are the end record,
    // and the message is the third of them, at size - 9.
    std::vector<std::string> l = Lines(file);
    auto at = std::find(l.begin(), l.end(), "DEBUG_MSG_ERROR");
    ASSERT_NE(at, l.end()) << file;
    EXPECT_EQ(at[1], "Unexpected exception from object \"Unknown\":(ERangeError)boom");
    EXPECT_EQ(at[2], "DEBUG_INFO");
    // The search begins at the error record, since the start record has no trace.
    EXPECT_NE(std::find(at, l.end(), "DEBUG_TRACE"), l.end());
    // The end record follows the report.
    EXPECT_EQ(l[l.size() - 9], "Program End.");
}

}  // namespace
}  // namespace vx
