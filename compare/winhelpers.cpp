// Drive, file and folder tests, deletion helpers and the suite's settings
// read from the environment in place of the registry.
#include "winhelpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "ownfiles.h"
#include "streams.h"
#include "strutil.h"

namespace vx {

// Answers questions about paths and settings with POSIX calls and the environment. The existence
// tests parse a drive letter from the text first, then use a direct stat or WalkMatches, which
// expands wildcards in the last path component. The registry functions accept one key of the
// current user and look its values up as environment variables. Deletion and the folder write
// probe build on the existence tests. The shared state is the replaceable access call held by
// WinHelpers.
int SysDriveCharNo(char c) {
    char u = UpCase(c);
    if (u >= 'A' && u <= 'Z') return u - 'A' + 1;
    return -1;
}

char SysGetDriveLetter(const std::string& p) {
    if (p.empty()) return '\0';
    // The two long prefixes are four characters, so the letter sits at index 4 and its colon at
    // index 5: "\\?\d:\x" gives 'd'.
    if (p.size() >= 6 && (p.compare(0, 4, "\\\\?\\") == 0 || p.compare(0, 4, "\\??\\") == 0) && p[5] == ':')
        return p[4];
    // A bare "C:" is too short to count and gives '\0'; "C:x" gives 'C'.
    if (p.size() < 3) return '\0';
    if (p[1] == ':') return p[0];
    return '\0';
}

bool SysDiskInDrive(char letter) { return SysDriveCharNo(letter) > 0; }

int SysNetworkDriveStatus(char letter, int depth) {
    if (depth > 5 || letter == '\0') return -1;
    return 2250;  // a local drive: not a network connection
}

bool SysDriveAvailable(char letter) { return SysDriveCharNo(letter) > 0; }

bool SysDriveNotUnAvailable(char letter) {
    // A character that is no drive letter passes, which lets paths without a drive, whose letter
    // is '\0', go on to the real file test.
    if (SysDriveCharNo(letter) < 0) return true;
    return SysDriveAvailable(letter);
}

namespace {

bool HasWild(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Walks the entries matching path; stop(isDir) returns true to end with true.
template <class F>
bool WalkMatches(const std::string& path, F accept) {
    if (path.empty()) return false;
    size_t slash = path.rfind('/');
    // "x" is looked up in ".", "/x" in "/", and "a/x" in "a".
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string pat = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!HasWild(pat) || HasWild(dir)) {
        if (HasWild(dir)) return false;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return false;
        return accept(S_ISDIR(st.st_mode));
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    bool found = false;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // With flags 0 a '*' also matches a leading dot, so hidden entries take part.
        if (::fnmatch(pat.c_str(), name.c_str(), 0) != 0) continue;
        struct stat st {};
        // The root is special-cased so that the name becomes "/x" and not "//x".
        std::string full = (dir == "/" ? "" : dir) + "/" + name;
        // stat follows links, so a link whose target is missing is skipped and the walk goes on.
        if (::stat(full.c_str(), &st) != 0) continue;
        if (accept(S_ISDIR(st.st_mode))) {
            found = true;
            // Leaves the loop instead of returning, so that the directory handle is closed.
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

bool SysFileExistsWC(const std::string& path) {
    if (!SysDriveNotUnAvailable(SysGetDriveLetter(path))) return false;
    return WalkMatches(path, [](bool isDir) { return !isDir; });
}

bool SysDirectoryExistsWC(const std::string& path) {
    std::string p = NoSlash(path);
    // If stripping the slash leaves nothing of a path that was not empty, the root folder is
    // meant.
    if (p.empty() && !path.empty()) p = "/";
    if (!SysDriveNotUnAvailable(SysGetDriveLetter(p))) return false;
    return WalkMatches(p, [](bool isDir) { return isDir; });
}

bool SysDirectoryWriteable(const std::string& folder) {
    if (!SysDirectoryExistsWC(folder)) return false;
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock value varies the name, and O_EXCL below makes the open fail rather than touch a
    // file that already has it.
    std::string probe = IncludeTrailingPathDelimiter(folder) + "dw." + std::to_string(ticks) + ".dw";
    TInterruptsHeld held;  // the probe is the run's own file while it exists
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const int slot = OwnFile(probe);
    ::close(fd);
    ::unlink(probe.c_str());
    // Given up only after the unlink and while interrupts are still held, so the probe stays
    // registered for as long as it exists.
    DisownFile(slot);
    return true;
}

int SysGetFileTitle(const std::string& path, std::string& title) {
    title.clear();
    // The slash is stripped first, so "a/b/" has the title "b" and not an empty one.
    std::string p = NoSlash(path);
    if (p.empty()) return -1;
    size_t slash = p.rfind('/');
    title = slash == std::string::npos ? p : p.substr(slash + 1);
    return 0;
}

std::string SysGetWinDir() { return ""; }

// ---- registry in the environment --------------------------------------------------------

namespace {

// One leading backslash and all trailing ones are ignored, so "\Software\HOLVARD" and
// "Software\HOLVARD" name the same key.
bool IsSuiteKey(THKey root, const std::string& keyPath) {
    if (root != THKey::HKEY_CURRENT_USER) return false;
    std::string k = keyPath;
    if (!k.empty() && k[0] == '\\') k.erase(0, 1);
    while (!k.empty() && k.back() == '\\') k.pop_back();
    return TextSame(k, "Software\\HOLVARD");
}

// Names with characters other than letters, digits and underscores yield null, as an unset
// variable does. The pointer refers to the environment itself, so it must be used before the
// environment changes.
const char* EnvValue(const std::string& valueName) {
    if (valueName.empty()) return nullptr;
    for (char c : valueName)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return nullptr;
    return std::getenv(StrUpper(valueName, true).c_str());
}

// A REG_DWORD: a decimal 32-bit integer (optionally signed).
bool ParseDword(const char* s, int64_t& v) {
    std::string t = s;
    size_t b = 0, e = t.size();
    while (b < e && t[b] == ' ') ++b;
    while (e > b && t[e - 1] == ' ') --e;
    t = t.substr(b, e - b);
    // Eleven characters hold a sign and ten digits, as in "-2147483648". The limit also keeps
    // strtoll far from overflow; "99999999999" gets through here and fails the range test below.
    if (t.empty() || t.size() > 11) return false;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return false;
    for (size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
    v = std::strtoll(t.c_str(), nullptr, 10);
    // The range joins signed and unsigned 32-bit values, so -1 and 4294967295 both pass. v is set
    // even when the result is false.
    return v >= INT32_MIN && v <= UINT32_MAX;
}

}  // namespace

uint32_t SysGetReg3264Hive(int view) {
    if (view == 1) return 0x100;
    if (view == 2) return 0x200;
    return 0;
}

// The key exists whether or not any variable is set; the access and view arguments have no effect.
bool SysRegKeyExists(THKey root, const std::string& keyPath, int, int) { return IsSuiteKey(root, keyPath); }

bool SysRegValueExists(THKey root, const std::string& keyPath, const std::string& valueName, int accessIx, int view) {
    if (!SysRegKeyExists(root, keyPath, accessIx, view)) return false;
    return EnvValue(valueName) != nullptr;
}

// def is returned for another key, an unset variable and text that is not a 32-bit number alike.
bool SysGetRegBoolVal(THKey root, const std::string& keyPath, const std::string& valueName, bool def, int, int) {
    if (!IsSuiteKey(root, keyPath)) return def;
    const char* v = EnvValue(valueName);
    if (!v) return def;
    int64_t n = 0;
    if (!ParseDword(v, n)) return def;
    return n != 0;
}

bool RegValueExists(THKey root, const std::string& keyPath, const std::string& valueName, int accessIx, int view) {
    return SysRegValueExists(root, keyPath, valueName, accessIx, view);
}

bool GetRegBoolVal(THKey root, const std::string& keyPath, const std::string& valueName, bool def, int accessIx,
                   int view) {
    return SysGetRegBoolVal(root, keyPath, valueName, def, accessIx, view);
}

bool IsHVRegKeySetA(const std::string& name, bool& exists, bool def) {
    exists = RegValueExists(THKey::HKEY_CURRENT_USER, "\\Software\\HOLVARD", name, 1, 0);
    // Passes false and not def: once the variable exists, def no longer counts, so "yes" reads as
    // false even with def true.
    if (exists) return GetRegBoolVal(THKey::HKEY_CURRENT_USER, "\\Software\\HOLVARD", name, false, 1, 0);
    return def;
}

bool IsHVRegKeySet(const std::string& name, bool def) {
    bool exists = false;
    return IsHVRegKeySetA(name, exists, def);
}

// ---- everyday forms ----------------------------------------------------------------------

char GetDriveLetter(const std::string& path) { return SysGetDriveLetter(path); }
bool DriveNotUnAvailable(char letter) { return SysDriveNotUnAvailable(letter); }
bool FileExistsWC(const std::string& path) { return SysFileExistsWC(path); }
bool DirectoryExistsWC(const std::string& path) { return SysDirectoryExistsWC(path); }

bool FileExists(const std::string& fileName, bool followLinks) {
    if (!DriveNotUnAvailable(GetDriveLetter(fileName))) return false;
    if (!fileName.empty()) {
        struct stat st {};
        // With lstat a link is judged as itself, so one with a missing target still counts as a
        // file.
        int rc = followLinks ? ::stat(fileName.c_str(), &st) : ::lstat(fileName.c_str(), &st);
        if (rc == 0 && !S_ISDIR(st.st_mode)) return true;
    }
    // Reached when the literal name was not accepted, which is where a wildcard name is expanded.
    return FileExistsWC(fileName);
}

namespace {

// Where a name leads: links followed, also one whose target does not exist
// yet, and dots resolved by the system; empty when that cannot be told.
std::filesystem::path Reached(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(name, ec);
    struct stat st {};
    // Follows the last component link by link. lstat fails on a target still to be made, which
    // ends the loop there with p naming that target; the limit of 40 hops ends a cycle of links.
    for (int hop = 0; !ec && hop < 40 && ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode); ++hop) {
        const fs::path t = fs::read_symlink(p, ec);
        // A relative target counts from the folder of the link: "ahead.har" pointing to "new.har"
        // leads to "new.har" beside it.
        p = t.is_absolute() ? t : p.parent_path() / t;
    }
    // Resolves the part of the path that exists and tidies the rest as text, so a file not yet
    // made still gets a comparable path.
    if (!ec) p = fs::weakly_canonical(p, ec);
    return ec ? fs::path() : p;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {}, sb {};
    // Device and inode numbers decide only when both names exist; otherwise the resolved paths are
    // compared.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    const std::filesystem::path pa = Reached(a), pb = Reached(b);
    // Testing pa alone is enough: an empty pb cannot equal a pa that is not empty.
    return !pa.empty() && pa == pb;
}

bool DirectoryExists(const std::string& folder, bool followLinks) {
    if (!DriveNotUnAvailable(GetDriveLetter(folder))) return false;
    if (!folder.empty()) {
        struct stat st {};
        int rc = followLinks ? ::stat(folder.c_str(), &st) : ::lstat(folder.c_str(), &st);
        if (rc == 0 && S_ISDIR(st.st_mode)) return true;
    }
    return DirectoryExistsWC(folder);
}

bool DirectoryWriteable(const std::string& folder, bool followLinks) {
    return DirectoryExists(folder, followLinks) && SysDirectoryWriteable(folder);
}

WinHelpersState& WinHelpers() {
    // Built on first use and shared by all callers, so a replaced WriteAccess stays in force until
    // it is set back.
    static WinHelpersState state;
    return state;
}

int WriteAccessError(const std::string& fileName) {
    const WinHelpersState& S = WinHelpers();
    // AT_EACCESS asks for the effective user; plain access would test the real one.
    const int rc = S.WriteAccess ? S.WriteAccess(fileName.c_str())
                                 : ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS);
    // A failure must never come out as 0, so EACCES stands in when a replaced call fails without
    // setting errno.
    return rc == 0 ? 0 : (errno != 0 ? errno : EACCES);
}

bool UnprotectFile(const std::string& fileName) {
    if (!FileExists(fileName, true)) return false;
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) return false;
    // Keeps the other permission bits and adds owner write: 0444 becomes 0644.
    return ::chmod(fileName.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool ForceDeleteFile(const std::string& fileName) {
    if (!FileExists(fileName, true)) return true;
    // Its result is ignored because unlink alone decides the outcome; removing a name depends on
    // the rights of the folder.
    UnprotectFile(fileName);
    return ::unlink(fileName.c_str()) == 0;
}

}  // namespace vx
