// Tests of the audit log: the choice of the log folder from HVKEEP, HVDIR,
// HVTEMP and TEMP, the hook that passes assertion failures on, the
// shut-down that restores the procedure, and the writing path with the
// switch on (lines, kinds, cache).
#include "auditlog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "../tests/compare/solfixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

struct Env {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    void Set(const std::string& n, const std::optional<std::string>& v) {
        const char* old = std::getenv(n.c_str());
        saved.push_back({n, old ? std::optional<std::string>(old) : std::nullopt});
        if (v)
            setenv(n.c_str(), v->c_str(), 1);
        else
            unsetenv(n.c_str());
    }
    ~Env() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
};

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct Audit : ::testing::Test {
    vxtest::TempDir dir{"audit"};
    Env env;
    std::string day;
    void SetUp() override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char b[16];
        std::strftime(b, sizeof b, "%Y%m%d", &tm);
        day = b;
        for (const char* n : {"HVKEEP", "HVDIR", "HVTEMP", "TEMP"}) env.Set(n, std::nullopt);
    }
    void TearDown() override {
        AuditLogShutDown();
        AuditLog() = AuditLogState();
    }
};

TEST_F(Audit, LogFolderChoice) {
    const std::string keep = dir.file("suite"), htemp = dir.file("hvtemp"), temp = dir.file("temp");
    fs::create_directories(keep);
    fs::create_directories(htemp);
    const std::string name = "/test_compare_" + day + "_Audit.log";
    struct Case {
        std::optional<std::string> hvkeep, hvdir, hvtemp, tempv;
        std::string folder;
    };
    const std::vector<Case> cases = {
        // HVKEEP is the suite folder (other letter case, trailing slash): its subfolder HVKEEP.
        {keep, Upper(keep) + "/", htemp, temp, keep + "/HVKEEP"},
        {keep + "/", std::nullopt, htemp, temp, keep},
        {std::nullopt, std::nullopt, htemp, temp, htemp},
        {dir.file("missing"), std::nullopt, dir.file("missing2"), temp, temp},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        env.Set("HVKEEP", c.hvkeep);
        env.Set("HVDIR", c.hvdir);
        env.Set("HVTEMP", c.hvtemp);
        env.Set("TEMP", c.tempv);
        SetAudtLogFileName();
        EXPECT_EQ(AuditLog().LogFileName, c.folder.empty() ? name.substr(1) : c.folder + name);
    }
    EXPECT_TRUE(fs::is_directory(keep + "/HVKEEP"));
    EXPECT_FALSE(fs::exists(temp));  // TEMP is taken without a test
}

TEST_F(Audit, HookPassesAssertionsOnAndWritesNothing) {
    env.Set("TEMP", dir.dir.string());
    AuditLogStartUp();
    EXPECT_TRUE(AuditLog().HavePrevious);
    try {
        HVAssert(false, "count mismatch", "unit.cpp", 42);
        ADD_FAILURE() << "no exception";
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "count mismatch (unit.cpp, line 42)");
    }
    EXPECT_NO_THROW(HVAssert(true, "fine", "unit.cpp", 1));
    EXPECT_EQ(AuditLog().AuditMsgKind, 0);
    EXPECT_FALSE(fs::exists(AuditLog().LogFileName));
    // With the switch off even a non-assertion kind writes nothing.
    AuditLog().AuditMsgKind = 3;
    AuditAssertErrorProc("m", "f", 1, nullptr);
    EXPECT_EQ(AuditLog().AuditMsgKind, 0);
    EXPECT_TRUE(fs::is_empty(dir.dir));
    AuditLogShutDown();
    EXPECT_FALSE(AuditLog().HavePrevious);
    EXPECT_EQ(AuditLog().LogFileName, "");
    EXPECT_THROW(HVAssert(false, "after", "unit.cpp", 2), EAssertionFailed);
}

TEST_F(Audit, WritingPathWithTheSwitchOn) {
    env.Set("TEMP", dir.dir.string());
    AuditLogStartUp();
    AuditLogState& S = AuditLog();
    S.AuditLogEnabled = true;
    S.AuditMsgKind = 2;
    AuditAssertErrorProc("first", "a.cpp", 7, reinterpret_cast<const void*>(uintptr_t(0xABC)));
    EXPECT_EQ(S.AuditMsgKind, 0);
    std::ifstream f(S.LogFileName);
    std::string line;
    ASSERT_TRUE(std::getline(f, line)) << S.LogFileName;
    const std::regex shape(
        R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[Info\]\[Msg\]first\[/Msg\]\[File\]a\.cpp\[/File\])"
        R"(\[Line\]7\[/Line\]\[Addr\]0000000000000ABC\[/Addr\])");
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
    // Year, day, month.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char ydm[16];
    std::strftime(ydm, sizeof ydm, "%Y-%d-%m", &tm);
    EXPECT_EQ(line.substr(1, 10), ydm);
    // With a cache of two lines the first waits for the second.
    S.AuditLogCacheSize = 2;
    WriteAuditLog("cached 1");
    EXPECT_EQ(S.Cache.size(), 1u);
    WriteAuditLog("cached 2");
    EXPECT_TRUE(S.Cache.empty());
    std::vector<std::string> lines;
    std::ifstream g(S.LogFileName);
    while (std::getline(g, line)) lines.push_back(line);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "cached 2");
    WriteAuditLog("left in the cache");
    AuditLogShutDown();  // flushes
    std::ifstream h(dir.dir / ("test_compare_" + day + "_Audit.log"));
    lines.clear();
    while (std::getline(h, line)) lines.push_back(line);
    EXPECT_EQ(lines.back(), "left in the cache");
}

}  // namespace
}  // namespace vx
