// Audit log: the assertion procedure and its hook, the choice of the log
// file from HVKEEP, HVTEMP and TEMP, audit lines, the cache and appending.
#include "auditlog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "encodings.h"
#include "streams.h"
#include "strutil.h"
#include "winhelpers.h"

namespace vx {

namespace fs = std::filesystem;

// Routes failed assertions either to the handler that was installed before or to a daily log file.
// HVAssert calls the current hook; AuditLogStartUp puts AuditAssertErrorProc there and remembers
// the earlier one, and AuditLogShutDown puts it back. AuditMsgKind decides the route for one
// message: 0 goes to the earlier handler, and other values become a line built by AuditLine and
// passed through WriteAuditLog, which caches it or appends it at once. The kind is also the index
// into these names, so their order matters.
const char* const kAuditKindNames[6] = {"Assert", "Audit", "Info", "Warning", "Error", "Debug"};

AssertState::AssertState() : Proc(DefaultAssertErrorProc) {}

// The static local is built on first use, so the hook already holds the default handler when
// another static initialiser asserts.
AssertState& AssertProcs() {
    static AssertState state;
    return state;
}

void DefaultAssertErrorProc(const std::string& Msg, const std::string& FileName, int LineNumber, const void*) {
    throw EAssertionFailed(Msg + " (" + FileName + ", line " + std::to_string(LineNumber) + ")");
}

// Execution continues after a failed condition if the hook returns or is empty; only a throwing
// hook, such as the default one, stops the caller. The address passed on is the point in the
// caller to which this function returns.
void HVAssert(bool Cond, const std::string& Msg, const std::string& FileName, int LineNumber) {
    if (Cond) return;
    if (AssertProcs().Proc) AssertProcs().Proc(Msg, FileName, LineNumber, __builtin_return_address(0));
}

AuditLogState& AuditLog() {
    static AuditLogState state;
    return state;
}

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Linux exposes the running program through this link. The stem drops the folder and last
// extension, so /opt/cmp.bin gives cmp; if the link cannot be read, the log name simply starts
// with the underscore.
std::string ExeBaseName() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.stem().string();
}

bool Usable(const std::string& folder) { return DirectoryExists(folder, true) && DirectoryWriteable(folder, true); }

}  // namespace

std::string AuditLine(int Kind, const std::string& Msg, const std::string& FileName, int LineNumber,
                      const void* ErrorAddr) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%d-%m %H:%M:%S", &tm);
    // Keeps only the part below one second: 1234567 ms since the epoch leaves 567, written as
    // .567, and 7 is padded to .007.
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char addr[24];
    std::snprintf(addr, sizeof addr, "%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(ErrorAddr)));
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03lld", ms);
    // A kind outside 0 to 5 is labelled Assert, which keeps the index inside the table.
    const char* kind = (Kind >= 0 && Kind < 6) ? kAuditKindNames[Kind] : kAuditKindNames[0];
    return std::string("[") + stamp + millis + "] [" + kind + "][Msg]" + Msg + "[/Msg][File]" + FileName +
           "[/File][Line]" + std::to_string(LineNumber) + "[/Line][Addr]" + addr + "[/Addr]";
}

// Takes the first folder that serves, in the order HVKEEP, HVTEMP, TEMP. The day is fixed when
// this runs, so a program that passes midnight goes on writing to the same file.
void SetAudtLogFileName() {
    AuditLogState& S = AuditLog();
    std::string candidate = NoSlash(Env("HVKEEP"));
    std::error_code ec;
    if (!candidate.empty() && DirectoryExists(candidate, true)) {
        const std::string suite = NoSlash(Env("HVDIR"));
        // When HVKEEP names the HVDIR folder itself, the logs go into a subfolder HVKEEP, made on
        // demand. An error in making it is not reported here; the Usable test below then fails and
        // HVTEMP is tried.
        if (!suite.empty() && TextSame(candidate, suite)) {
            candidate = IncludeTrailingPathDelimiter(candidate) + "HVKEEP";
            if (!DirectoryExists(candidate, true)) fs::create_directories(candidate, ec);
        }
    }
    if (candidate.empty() || !Usable(candidate)) {
        candidate = NoSlash(Env("HVTEMP"));
        if (candidate.empty() || !Usable(candidate)) candidate = NoSlash(Env("TEMP"));
    }
    std::time_t tt = std::time(nullptr);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &tm);
    S.LogFileName = IncludeTrailingPathDelimiter(candidate) + ExeBaseName() + "_" + day + "_Audit.log";
}

void WriteAuditLogFile(const std::string& Line) {
    const std::string& name = AuditLog().LogFileName;
    // An empty name means no log file is set, as after AuditLogShutDown, and the line is dropped.
    if (name.empty()) return;
    // Appending creates a missing file; there are no sharing violations to
    // wait for on Linux, so a failure ends the attempt at once.
    std::FILE* f = std::fopen(name.c_str(), "ab");
    if (!f) return;
    TBytes b = EncodeString(TEncoding::ANSI, Line);
    b.push_back('\n');
    (void)std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Writes the lines in the order they came, then empties the cache whether or not the file could be
// opened, so lines that fail are not tried again.
void FlushAuditLogCache() {
    AuditLogState& S = AuditLog();
    for (const std::string& l : S.Cache) WriteAuditLogFile(l);
    S.Cache.clear();
}

void WriteAuditLog(const std::string& Line) {
    AuditLogState& S = AuditLog();
    if (!S.AuditLogEnabled) return;
    if (S.AuditLogCacheSize > 0) {
        S.Cache.push_back(Line);
        // With a cache size of 3, two lines wait in memory and the third sends all three to the
        // file.
        if (int32_t(S.Cache.size()) >= S.AuditLogCacheSize) FlushAuditLogCache();
    } else {
        WriteAuditLogFile(Line);
    }
}

void AuditAssertErrorProc(const std::string& Msg, const std::string& FileName, int LineNumber,
                          const void* ErrorAddr) {
    // The destructor resets the kind on every way out, including an exception from the previous
    // handler, so a kind set by a caller applies to one message only.
    struct ResetKind {
        ~ResetKind() { AuditLog().AuditMsgKind = 0; }
    } reset;
    AuditLogState& S = AuditLog();
    // A plain assertion is handed on and not logged. With the default handler as Previous it
    // throws, whereas kind 3 writes a Warning line and returns normally to the code that asserted.
    if (S.AuditMsgKind == 0 && S.HavePrevious && S.Previous) {
        S.Previous(Msg, FileName, LineNumber, ErrorAddr);
        return;
    }
    WriteAuditLog(AuditLine(S.AuditMsgKind, Msg, FileName, LineNumber, ErrorAddr));
}

void AuditLogStartUp() {
    AuditLogState& S = AuditLog();
    S.Cache.clear();
    SetAudtLogFileName();
    // Guards against a second start: saving the hook again would make AuditAssertErrorProc its own
    // Previous, and a plain assertion would then call itself without end.
    if (!S.HavePrevious) {
        S.Previous = AssertProcs().Proc;
        S.HavePrevious = true;
        AssertProcs().Proc = AuditAssertErrorProc;
    }
}

void AuditLogShutDown() {
    AuditLogState& S = AuditLog();
    if (S.HavePrevious) {
        AssertProcs().Proc = S.Previous;
        S.Previous = nullptr;
        S.HavePrevious = false;
    }
    // Must come before LogFileName is cleared, because WriteAuditLogFile discards lines when the
    // name is empty.
    FlushAuditLogCache();
    S.Cache.clear();
    S.LogFileName.clear();
}

}  // namespace vx
