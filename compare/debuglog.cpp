// Debug log and last-resort exception reports: run facts, the debug level,
// the debug file and its records, the report of uncaught exceptions, and
// the clean-up of old debug files.
#include "debuglog.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "encodings.h"
#include "streams.h"
#include "strutil.h"
#include "winhelpers.h"

namespace vx {

namespace fs = std::filesystem;

DebugInfoState::DebugInfoState() : Out(&std::cout) {}

// The state is built on the first call and lives until the process exits, so every caller, the
// terminate hook included, works on the same object.
DebugInfoState& DebugInfo() {
    static DebugInfoState state;
    return state;
}

namespace {

// An unset variable and an empty one both come back as empty text, so callers need a single
// empty() test.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Cuts spaces and control characters at both ends. The unsigned cast matters: as a signed char, a
// byte of 128 or more would be negative and would be cut as well.
std::string Blank(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

std::tm LocalTm(TDateTime t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

// The buffer holds 63 characters and the terminator; the longest format used here gives 19.
std::string Strf(TDateTime t, const char* fmt) {
    std::tm tm = LocalTm(t);
    char buf[64];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

std::string SelfExe() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// The kernel separates the arguments with NUL bytes. They are joined by blanks here, and an
// argument with a blank or tab inside gets quotes: prog, NUL, a b, NUL becomes prog "a b".
std::string SelfCommandLine() {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string out;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        std::string arg = all.substr(start, end - start);
        if (!out.empty()) out += ' ';
        out += arg.find_first_of(" \t") != std::string::npos ? "\"" + arg + "\"" : arg;
        start = end + 1;
    }
    return out;
}

// The parameters of the command line, the program's name left out.
std::vector<std::string> SelfArguments() {
    // start stands on the NUL in front of the next argument, so the first find skips the program's
    // name. For prog\0a\0b\0 (9 bytes) start goes 4, 6, 8 and yields a and b; at 8 nothing follows
    // and the loop stops. An empty argument is kept as an empty string.
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = all.find('\0');
    while (start != std::string::npos && start + 1 < all.size()) {
        size_t end = all.find('\0', start + 1);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start + 1, end - start - 1));
        start = end;
    }
    return args;
}

// An integer from text; false for anything else.
bool ParseInt32(const std::string& text, int32_t& v) {
    const std::string t = Blank(text);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number fail. "3x" is refused because end stops at the x, and "5000000000" because it
    // fits a long long but not 32 bits. On failure v keeps its value.
    errno = 0;
    long long x = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || x < INT32_MIN || x > INT32_MAX) return false;
    v = int32_t(x);
    return true;
}

// The class name of an exception object without its namespace.
std::string ClassNameOf(const std::exception& e) {
    // typeid on a reference to a polymorphic class gives the class of the actual object, not
    // std::exception. The demangled text is allocated with malloc, hence std::free as the deleter;
    // when demangling fails, the raw name is used.
    const char* raw = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string n = (status == 0 && dem) ? std::string(dem.get()) : std::string(raw);
    const size_t c = n.rfind("::");
    return c == std::string::npos ? n : n.substr(c + 2);
}

// Always 16 digits with leading zeros; a null pointer gives 16 zeros.
std::string HexAddress(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

}  // namespace

std::string FormatDebugTime(TDateTime t, bool Millis) {
    std::string s = Strf(t, "%Y-%m-%d %H:%M:%S");
    if (Millis) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
        char buf[8];
        // The remainder is negative for times before the epoch; adding 1000 keeps the field within
        // 000 to 999, so -1 becomes .999.
        std::snprintf(buf, sizeof buf, ".%03d", int(ms < 0 ? ms + 1000 : ms));
        s += buf;
    }
    return s;
}

// Reads ExeName and ComputerName from the configuration, so both must be set before the call. Only
// the last suffix is cut, and a leading dot is not taken for one: tool.exe on PC1 gives
// DEBUG_tool_PC1. ClearOldLogs uses the same base to find the files of earlier days.
std::string GetDebugFileBaseName() {
    const TDebugInfoCofig& c = DebugInfo().Config;
    std::string exe = c.ExeName;
    const size_t dot = exe.rfind('.');
    if (dot != std::string::npos && dot > 0) exe = exe.substr(0, dot);
    return "DEBUG_" + exe + "_" + c.ComputerName;
}

std::string GetDebugFileName(TDateTime Date) {
    if (Date == TDateTime{}) Date = std::chrono::system_clock::now();
    return GetDebugFileBaseName() + "_" + Strf(Date, "%Y%m%d") + ".log";
}

std::string DebugFileApart(const std::string& File, const std::vector<std::string>& Names) {
    auto reached = [&](const std::string& f) {
        for (const std::string& n : Names)
            if (SameFile(n, f)) return true;
        return false;
    };
    if (!reached(File)) return File;
    const size_t slash = File.rfind('/');
    // A dot in front of the last slash belongs to a folder, not to a suffix: /a.b/log becomes
    // /a.b/log_2, while run_day.log becomes run_day_2.log.
    size_t dot = File.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = File.size();
    for (int k = 2;; ++k) {
        const std::string f = File.substr(0, dot) + "_" + std::to_string(k) + File.substr(dot);
        if (!reached(f)) return f;
    }
}

// ---- start-up and shut-down ----------------------------------------------------------

void InitDebugInfoConfig() {
    // The order of the steps counts: the names of the program and the computer go into the debug
    // file's name, and the home domain decides the default level.
    DebugInfoState& S = DebugInfo();
    TDebugInfoCofig& c = S.Config;
    c.AppExceptionEventHandler = nullptr;
    c.EnableExceptionMessage = true;
    c.LastRemoteUpdate = TDateTime{};
    c.FullExeName = SelfExe();
    c.ExeName = fs::path(c.FullExeName).filename().string();
    c.ExePath = IncludeTrailingPathDelimiter(fs::path(c.FullExeName).parent_path().string());
    c.CommandLine = SelfCommandLine();
    std::error_code ec;
    c.CurrentDir = fs::current_path(ec).string();
    // The computer and user names; the usual Linux settings stand in when
    // the Windows names are not set.
    c.ComputerName = Env("COMPUTERNAME");
    if (c.ComputerName.empty()) {
        // The call gets one byte less than the buffer has, so the last byte stays zero and the
        // text is terminated even when a long name is cut.
        char host[256] = {0};
        if (gethostname(host, sizeof host - 1) == 0) c.ComputerName = host;
    }
    c.UserName = Env("USERNAME");
    if (c.UserName.empty()) c.UserName = Env("USER");
    const char* dns = std::getenv("USERDNSDOMAIN");
    c.IsHomeDomain = dns && TextSame(dns, S.HomeDomain);
    int32_t level = 0;
    // A readable level wins over the home domain, so "0" switches logging off there too. Text that
    // is no number counts as not set. A negative level is stored as it is but leaves logging off.
    if (!ParseInt32(Env("HVDEBUGINFOLEVEL"), level)) level = c.IsHomeDomain ? 1 : 0;
    c.DebugInfoLevel = level;
    c.UseDebugInfo = level > 0;
    // The folder and the file name are made from the same moment, so a run that starts at midnight
    // on the last of a month cannot mix two dates.
    const TDateTime now = std::chrono::system_clock::now();
    c.DebugDir = IncludeTrailingPathDelimiter(Env("TEMP")) + "HVDebugInfo/" + Strf(now, "%Y-%m");
    c.DebugFile = IncludeTrailingPathDelimiter(c.DebugDir) + GetDebugFileName(now);
    c.RemoteDir.clear();
    // The hook for exceptions that no code catches.
    if (!S.Started) {
        // Started guards this step. A second call without FreeDebugInfoConfig in between would
        // save this program's own hook as the previous one, and the real one could not be
        // restored.
        S.PreviousTerminate = std::set_terminate(DebugInfoTerminateHandler);
        S.Started = true;
    }
    if (c.UseDebugInfo) {
        // The folder is made only when logging is on. If it cannot be made, logging is switched
        // off and the program goes on without an error.
        if (!fs::is_directory(c.DebugDir, ec)) fs::create_directories(c.DebugDir, ec);
        if (fs::is_directory(c.DebugDir, ec))
            c.RemoteDir = c.DebugDir;
        else
            c.UseDebugInfo = false;
        // A file named on the command line keeps its name: the log moves aside.
        c.DebugFile = DebugFileApart(c.DebugFile, SelfArguments());
    }
}

void FreeDebugInfoConfig() {
    DebugInfoState& S = DebugInfo();
    // A second call finds Started false and does nothing. The configuration keeps its values,
    // logging switch included.
    if (S.Started) {
        std::set_terminate(S.PreviousTerminate);
        S.PreviousTerminate = nullptr;
        S.Started = false;
    }
}

void DebugInfoStartUp() {
    // Set before the set-up, which leaves this field alone; the start record then shows it as
    // STDATE.
    DebugInfo().Config.ProgStartedAt = std::chrono::system_clock::now();
    InitDebugInfoConfig();
    ProgramStart();
}

void DebugInfoShutDown() {
    ProgramEnd();
    FreeDebugInfoConfig();
}

void ProgramStart() {
    // The start record carries the full information whatever level is configured; a level of 1 or
    // more merely switches logging on.
    WriteDebugInfo("Program Start.", GetDebugInfo(kFullDebugLevel), "", 0);
    ClearOldLogs();
}

// The end record carries just the five short lines. ShowExecptionMessage writes it as well, so a
// run that ends with a printed report still has one.
void ProgramEnd() { WriteDebugInfo("Program End.", GetDebugInfo(1), "", 0); }

// ---- records --------------------------------------------------------------------------

void WriteDebugInfo(const std::string& Msg, const std::string& Info, const std::string& Trace, int Kind) {
    const TDebugInfoCofig& c = DebugInfo().Config;
    if (!c.UseDebugInfo) return;
    // A name the platform cannot take drops the record.
    if (c.DebugFile.empty() || StrLen(c.DebugFile) > 259) return;
    std::FILE* f = nullptr;
    std::mt19937 rng(std::random_device{}());
    // Another process may hold the file for a moment. Up to five waits of 100 to 500 ms lie
    // between the six attempts, so a caller is held up for at most about 2.5 seconds before the
    // record is dropped.
    for (int attempt = 1; attempt <= 6 && !f; ++attempt) {
        if (attempt > 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(100 * (1 + int(rng() % 5))));
        f = std::fopen(c.DebugFile.c_str(), "ab");
    }
    if (!f) return;
    // Lines end with the platform's line break, also inside a text of
    // several lines.
    auto line = [f](const std::string& text) {
        // GetDebugInfo and GetStackTrace join their lines with CR LF; the CR is taken out here, so
        // "A\r\nB" is written as A, LF, B, LF. A CR without a following LF stays.
        std::string t;
        t.reserve(text.size());
        for (size_t k = 0; k < text.size(); ++k)
            if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) t += text[k];
        TBytes b = EncodeString(TEncoding::ANSI, t);
        b.push_back('\n');
        return std::fwrite(b.data(), 1, b.size(), f) == b.size();
    };
    const std::string stamp = "[" + FormatDebugTime(std::chrono::system_clock::now(), true) + "]";
    // Each step runs only if the one before was written in full. After a failed write the rest of
    // the record is left out, but the file is still closed.
    bool ok = line("DEBUG_START " + stamp) && line(Kind == 1 ? "DEBUG_MSG_ERROR" : "DEBUG_MSG") && line(Msg);
    if (ok && !Info.empty()) ok = line("DEBUG_INFO") && line(Info);
    if (ok && !Trace.empty()) ok = line("DEBUG_TRACE") && line(Trace);
    // The time is taken again, so the two stamps show how long writing took. The empty line
    // separates the records.
    if (ok) ok = line("DEBUG_END [" + FormatDebugTime(std::chrono::system_clock::now(), true) + "]") && line("");
    std::fclose(f);
}

std::string GetDebugInfo(int32_t Level) {
    // Level 0 gives no text, and WriteDebugInfo then leaves out the DEBUG_INFO part. Level 1 gives
    // five lines, any other value, negative ones included, all fifteen.
    if (Level == 0) return "";
    const TDebugInfoCofig& c = DebugInfo().Config;
    std::vector<std::string> lines;
    lines.push_back("EXEVER:");  // Linux programs carry no version resource
    struct stat st {};
    std::string exdate;
    // When the file's time cannot be read, the tag is still written with nothing behind it, so the
    // number of lines stays the same.
    if (!c.FullExeName.empty() && ::stat(c.FullExeName.c_str(), &st) == 0)
        exdate = FormatDebugTime(std::chrono::system_clock::from_time_t(st.st_mtime), false);
    lines.push_back("EXDATE:" + exdate);
    lines.push_back("STDATE:" + FormatDebugTime(c.ProgStartedAt, true));
    lines.push_back("PID:" + std::to_string(::getpid()));
    Dl_info di{};
    const void* base = nullptr;
    // Looks up the module that contains this very function; its load address turns the addresses
    // of a trace into offsets. If the lookup fails, HINST shows zeros.
    if (dladdr(reinterpret_cast<void*>(&GetDebugInfo), &di) != 0) base = di.dli_fbase;
    lines.push_back("HINST:" + HexAddress(base));
    if (Level != 1) {
        std::error_code ec;
        struct utsname u {};
        std::string os;
        if (::uname(&u) == 0)
            os = std::string(u.sysname) + " " + u.release + " (" + u.version + ") " + u.machine;
        lines.push_back("CMDLINE:" + c.CommandLine);
        lines.push_back("STRTDIR:" + c.CurrentDir);
        lines.push_back("CURRDIR:" + fs::current_path(ec).string());
        lines.push_back("MODULE:" + c.FullExeName);
        lines.push_back("USER:" + c.UserName);
        lines.push_back("COMPUTER:" + c.ComputerName);
        lines.push_back("DEBUGDIR:" + c.DebugDir);
        lines.push_back("REMOTEDIR:" + c.RemoteDir);
        // sysconf gives -1 when the count is not known; it is then shown as 1.
        lines.push_back("CPUCNT:" + std::to_string(std::max<long>(1, ::sysconf(_SC_NPROCESSORS_ONLN))));
        lines.push_back("OSVERSION:" + os);
    }
    std::string out;
    for (size_t k = 0; k < lines.size(); ++k) out += (k ? "\r\n" : "") + lines[k];
    return out;
}

std::string GetStackTrace(const std::exception* E) {
    // The exception only decides whether there is a trace. The frames are those of the current
    // call, at most 64, not those of the place that threw.
    if (!E) return "";
    try {
        void* frames[64];
        const int n = ::backtrace(frames, 64);
        if (n <= 0) return "";
        // backtrace_symbols returns one allocated block that holds the pointers and the texts, so
        // a single free releases both.
        std::unique_ptr<char*, void (*)(void*)> names(::backtrace_symbols(frames, n), std::free);
        if (!names) return "";
        std::string out;
        for (int k = 0; k < n; ++k) out += (k ? "\r\n" : "") + std::string(names.get()[k]);
        return out;
    } catch (...) {
        return "";
    }
}

// ---- exception reports ------------------------------------------------------------------

std::string ExceptionText(const std::exception* E) {
    if (!E) return "Error message not specified";
    return "(" + ClassNameOf(*E) + ")" + E->what();
}

void DefaultAppOnException(const TExceptionSender* Sender, const std::exception* E, const std::string& Msg) {
    try {
        const std::string sender = Sender ? Sender->Name + "(" + Sender->ClassName + ")" : std::string("Unknown");
        // Returns before anything is logged or printed. The cast also accepts classes derived from
        // EAbort.
        if (E && dynamic_cast<const EAbort*>(E)) return;
        const std::string heading =
            !Msg.empty() ? Msg : "Unexpected exception from object \"" + sender + "\"";
        const std::string report = heading + ":" + ExceptionText(E);
        // The record must be written first, since ShowExecptionMessage does not return once it
        // prints. With messages switched off, the record is all that happens and control goes back
        // to the caller.
        WriteDebugInfo(report, GetDebugInfo(kFullDebugLevel), GetStackTrace(E), 1);
        if (DebugInfo().Config.EnableExceptionMessage) ShowExecptionMessage(report, false);
    } catch (const std::exception&) {
    }
}

void ShowExecptionMessage(const std::string& Msg, bool Force) {
    DebugInfoState& S = DebugInfo();
    if (!Force && !S.Config.EnableExceptionMessage) return;
    std::ostream& out = S.Out ? *S.Out : std::cout;
    out << Msg << "\n";
    // _Exit flushes no streams and runs no destructors, so whatever is not flushed here is lost.
    // The end record has to be written before it for the same reason.
    out.flush();
    std::fflush(stdout);
    ProgramEnd();
    std::_Exit(1);
}

void DebugInfoTerminateHandler() {
    // Reached for an exception that no code catches: report it with the
    // object when it is a standard exception.
    std::exception_ptr p = std::current_exception();
    // Rethrowing is the way to get at the object behind the pointer. Something that is no
    // std::exception, such as a thrown int, is reported without an object and gives "Error message
    // not specified".
    if (p) {
        try {
            std::rethrow_exception(p);
        } catch (const std::exception& e) {
            DefaultAppOnException(nullptr, &e, "");
        } catch (...) {
            DefaultAppOnException(nullptr, nullptr, "");
        }
    } else {
        // std::terminate can also be reached without an exception, for example when a joinable
        // std::thread is destroyed.
        DefaultAppOnException(nullptr, nullptr, "");
    }
    // Nothing shown (an abort exception, or reports switched off): the
    // process ends all the same.
    std::_Exit(1);
}

// ---- old files ---------------------------------------------------------------------------

int ClearOldLogFiles(const std::string& Dir, const std::string& Base, TDateTime Limit) {
    int deleted = 0;
    std::error_code ec;
    // The star covers the date and also a number added by DebugFileApart, as in
    // DEBUG_tool_PC1_20240305_2.log.
    const std::string pattern = Base + "_*.log";
    // All steps report through ec instead of throwing. A folder that cannot be opened gives 0, and
    // an error while moving on ends the loop with the count so far.
    for (fs::directory_iterator it(Dir, ec), end; !ec && it != end && deleted < 100; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (!it->is_regular_file(ec) || name.empty() || name[0] == '.') continue;
        if (fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) continue;
        // Age goes by the last write, not by the date in the name. A file written exactly at Limit
        // stays.
        if (std::chrono::system_clock::from_time_t(st.st_mtime) >= Limit) continue;
        if (ForceDeleteFile(IncludeTrailingPathDelimiter(Dir) + name)) ++deleted;
    }
    return deleted;
}

void ClearOldLogs() {
    const TDebugInfoCofig& c = DebugInfo().Config;
    if (c.DebugDir.empty()) return;
    if (SysNetworkDriveStatus(SysGetDriveLetter(c.DebugDir), 0) != 0) return;
    // Midnight 30 days ago.
    std::tm tm = LocalTm(std::chrono::system_clock::now());
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // The day may drop to zero or below; mktime carries it into the month before. From 5 March
    // 2023 the day becomes -25, which is 3 February.
    tm.tm_mday -= 30;
    // Lets mktime find out whether summer time held on that day; today's flag could move the limit
    // by an hour.
    tm.tm_isdst = -1;
    const TDateTime limit = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    // The thread gets copies of the folder, base name and limit, because it is detached and the
    // configuration may change while it runs. If the process ends first, the remaining files are
    // left for a later run.
    std::thread([dir = c.DebugDir, base = GetDebugFileBaseName(), limit] {
        ClearOldLogFiles(dir, base, limit);
    }).detach();
}

}  // namespace vx
