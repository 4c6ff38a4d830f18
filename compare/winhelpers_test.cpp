// Tests of drive letters, file and folder tests, deletion and the suite's
// settings in the environment.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "winhelpers.h"

using namespace vx;
namespace fs = std::filesystem;

TEST(WinHelpersTest, DriveLetters) {
    EXPECT_EQ(SysDriveCharNo('c'), 3);
    EXPECT_EQ(SysDriveCharNo('C'), 3);
    EXPECT_EQ(SysDriveCharNo('1'), -1);
    EXPECT_EQ(SysDriveCharNo('\\'), -1);
    EXPECT_EQ(SysGetDriveLetter(""), '\0');
    EXPECT_EQ(SysGetDriveLetter("C:"), '\0');
    EXPECT_EQ(SysGetDriveLetter("C:x"), 'C');
    EXPECT_EQ(SysGetDriveLetter("\\\\?\\d:\\x"), 'd');
    EXPECT_EQ(SysGetDriveLetter("\\??\\E:"), 'E');
    EXPECT_EQ(SysGetDriveLetter("/tmp/a"), '\0');
    EXPECT_TRUE(SysDriveNotUnAvailable('\0'));  // relative and absolute paths name no drive
    EXPECT_TRUE(SysDriveNotUnAvailable('c'));
    EXPECT_EQ(SysNetworkDriveStatus('\0'), -1);
    EXPECT_EQ(SysNetworkDriveStatus('C', 6), -1);
    EXPECT_NE(SysNetworkDriveStatus('C'), 0);  // never a network drive here
}

TEST(WinHelpersTest, FilesFoldersAndWildcards) {
    char tmpl[] = "/tmp/vxwinXXXXXX";
    fs::path dir = mkdtemp(tmpl);
    fs::create_directory(dir / "sub1");
    fs::create_directory(dir / "sub2");
    std::ofstream(dir / "data.har") << "x";
    fs::create_symlink(dir / "data.har", dir / "link.har");
    fs::create_symlink(dir / "missing", dir / "dangling.har");
    const std::string d = dir.string();

    EXPECT_TRUE(FileExists(d + "/data.har"));
    EXPECT_FALSE(FileExists(d + "/sub1"));  // a folder is not a file
    EXPECT_FALSE(FileExists(d + "/none.har"));
    EXPECT_TRUE(FileExists(d + "/link.har", true));
    EXPECT_FALSE(FileExists(d + "/dangling.har", true));
    EXPECT_TRUE(FileExists(d + "/dangling.har", false));
    EXPECT_FALSE(SysFileExistsWC(d + "/sub*"));  // wildcards matching folders only
    EXPECT_TRUE(SysDirectoryExistsWC(d + "/sub*"));
    EXPECT_TRUE(SysFileExistsWC(d + "/d?ta.*"));
    EXPECT_TRUE(DirectoryExists(d + "/sub1/"));
    EXPECT_FALSE(DirectoryExists(d + "/data.har"));
    EXPECT_TRUE(DirectoryWriteable(d));
    EXPECT_FALSE(DirectoryWriteable(d + "/nothere"));
    std::string title;
    EXPECT_EQ(SysGetFileTitle(d + "/data.har", title), 0);
    EXPECT_EQ(title, "data.har");
    EXPECT_EQ(SysGetWinDir(), "");

    chmod((dir / "data.har").c_str(), 0444);
    EXPECT_TRUE(ForceDeleteFile(d + "/data.har"));
    EXPECT_FALSE(fs::exists(dir / "data.har"));
    EXPECT_TRUE(ForceDeleteFile(d + "/data.har"));  // missing: true
    EXPECT_FALSE(UnprotectFile(d + "/data.har"));
    fs::remove_all(dir);
}

// One answer to "do these names reach one file", for the output check and
// the debug log alike: existing files by identity (links and hard links),
// names still to be made by where the system's resolution leads them.
TEST(WinHelpersTest, SameFileByIdentityOrPlace) {
    char tmpl[] = "/tmp/vxsameXXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    fs::create_directories(dir / "sub" / "inner");
    std::ofstream(dir / "a.har") << "a";
    std::ofstream(dir / "b.har") << "b";
    fs::create_hard_link(dir / "a.har", dir / "hard.har");
    fs::create_symlink("a.har", dir / "soft.har");
    fs::create_symlink("new.har", dir / "ahead.har");  // its target is still to be made
    fs::create_directory_symlink(dir / "sub" / "inner", dir / "deep");
    const std::string d = dir.string() + "/";
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {d + "a.har", d + "a.har", true},
        {d + "a.har", d + "hard.har", true},
        {d + "soft.har", d + "a.har", true},
        {d + "deep/../../a.har", d + "a.har", true},  // `..` after a link, as the system reads it
        {d + "sub/../a.har", d + "a.har", true},
        {d + "a.har", d + "b.har", false},
        {d + "ahead.har", d + "new.har", true},
        {d + "deep/../../new.har", d + "new.har", true},
        {d + "deep/../new.har", d + "new.har", false},
        {d + "new.har", d + "other.har", false},
        {"", d + "a.har", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
    fs::remove_all(dir);
}

TEST(WinHelpersTest, SuiteSettingsFromEnvironment) {
    bool exists = true;
    unsetenv("USESPARSE");
    EXPECT_TRUE(IsHVRegKeySetA("UseSparse", exists, true));
    EXPECT_FALSE(exists);
    EXPECT_FALSE(IsHVRegKeySet("UseSparse", false));
    setenv("USESPARSE", "0", 1);
    EXPECT_FALSE(IsHVRegKeySetA("UseSparse", exists, true));
    EXPECT_TRUE(exists);
    setenv("USESPARSE", "1", 1);
    EXPECT_TRUE(IsHVRegKeySet("UseSparse", false));
    setenv("USESPARSE", "yes", 1);  // a text value: false whatever the default
    EXPECT_FALSE(IsHVRegKeySetA("UseSparse", exists, true));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(GetRegBoolVal(THKey::HKEY_CURRENT_USER, "\\Software\\HOLVARD", "UseSparse", true, 1, 0));
    setenv("USESPARSE", "99999999999", 1);  // not a 32-bit value
    EXPECT_FALSE(IsHVRegKeySet("UseSparse", true));
    // other keys and roots hold nothing
    EXPECT_FALSE(SysRegValueExists(THKey::HKEY_LOCAL_MACHINE, "\\Software\\HOLVARD", "UseSparse", 1, 0));
    EXPECT_FALSE(SysRegKeyExists(THKey::HKEY_CURRENT_USER, "\\Software\\Other", 0, 0));
    EXPECT_TRUE(SysRegKeyExists(THKey::HKEY_CURRENT_USER, "Software\\HOLVARD", 0, 0));
    EXPECT_FALSE(SysRegValueExists(THKey::HKEY_CURRENT_USER, "\\Software\\HOLVARD", "Use=Sparse", 1, 0));
    EXPECT_EQ(SysGetReg3264Hive(1), 0x100u);
    EXPECT_EQ(SysGetReg3264Hive(3), 0u);
    unsetenv("USESPARSE");
}
