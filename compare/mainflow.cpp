// The main flow of the compare utility.
#include "mainflow.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "chartables.h"
#include "recordio.h"
#include "strutil.h"
#include "winhelpers.h"

namespace vx {

namespace {

// Ends the run from Err and Usage: carries the exit code to the main block.
struct TProgramExit {
    int code;
};

// Run state of one run of the main routine.
struct MainState {
    std::ostream& out;
    // Not owned, and may be null: Main then still makes its checks and prints the progress lines
    // before it fails.
    TCompareBackend* backend;
    // Fail and the exception handlers in RunVendrix set this to 1; an exit through TProgramExit
    // carries its own code and bypasses it.
    int exitCode = 0;
    uint64_t clock = 0;
};

// Console text: the report's CR LF line breaks become the platform's.
std::string ConsoleText(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR,
        // even as the last character, is kept.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        r += s[i];
    }
    return r;
}

[[noreturn]] void Usage(MainState& st) {
    std::ostream& o = st.out;
    o << "Vendrix: computes differences between matching real matrices on two HAR or SL4 files.\n"
      << "  example:\n"
      << "Vendrix OLD1.HAR OLD2.HAR DIFFS.HAR P\n"
      << "  above,\n"
      << "OLD1.HAR and OLD2.HAR are the 2 existing input files.\n"
      << "DIFFS.HAR is the new output file.\n"
      << "  O for original values\n"
      << "  D for ordinary changes = OLD1-OLD2\n"
      << "  A for absolute differences  = ABS[OLD1-OLD2]\n"
      << "  P for percent changes  = 100*[OLD1-OLD2]/OLD2\n"
      << "  M for difference metric = |a-b| if |a|<1 or |b|<1, else = |a-b|/MIN(|a|,|b|)\n"
      << "Vendrix seeks \"matching\" real matrices [ie, same header and dimension]\n"
      << "in the two files, and writes corresponding matrices of ordinary and/or percent\n"
      << "changes to the output file.\n"
      << "Vendrix can also compare solution files, if both inputs have SL4 extension.\n";
    o.flush();
    // The hold has to come before the throw, because RunVendrix returns straight from its
    // TProgramExit handler and does not reach its own hold at the end.
    HoldScreen(false, o, std::cin);
    throw TProgramExit{1};
}

// Callers rely on this never returning: Main indexes params right after the count checks, with no
// else branch.
[[noreturn]] void Err(MainState& st, const std::string& text) {
    st.out << "\n" << "Error: " << ConsoleText(text) << "\n" << "\n";
    Usage(st);
}

// An input is read only when it is a regular file or a character device:
// a pipe, socket or block device is refused as a folder is, so that the run
// never waits on it. A name that reaches nothing (a wild-card form) is left
// to the reader.
bool ReadableKind(const std::string& name) {
    struct stat sb {};
    // stat follows symbolic links, so a link to a pipe is refused like the pipe itself.
    if (::stat(name.c_str(), &sb) != 0) return true;
    return S_ISREG(sb.st_mode) || S_ISCHR(sb.st_mode);
}

// Failure of the file object or of the writer: one line, no usage text.
void Fail(MainState& st, const std::string& text) {
    // Unlike Err this returns to its caller, so Main has to return by itself after each call.
    if (st.exitCode == 0) st.exitCode = 1;
    st.out << "Error: " << ConsoleText(text) << "\n";
}

void Main(MainState& st, const std::vector<std::string>& params) {
    // With an empty caption this prints nothing and only starts the clock for the closing time
    // line.
    ShowTime(st.clock, "", st.out);
    if (st.backend) st.backend->SetFormFromUnitSetting(false);

    if (params.size() > 4) Err(st, "Too many parameters - 4 only are needed");
    if (params.size() < 4) Err(st, "Too few parameters - 4 are needed");
    const std::string& in1 = params[0];
    const std::string& in2 = params[1];
    const std::string& outName = params[2];
    // ReadableKind lets a name through when stat fails on it, so refusing a missing file rests on
    // FileExists.
    if (!FileExists(in1, true) || !ReadableKind(in1)) Err(st, "Cannot locate file: " + in1);
    if (!FileExists(in2, true) || !ReadableKind(in2)) Err(st, "Cannot locate file: " + in2);

    // Folded once, so "pdD" becomes "PDD"; the folded text also goes into the error message and
    // the history line.
    const std::string options = StrUpper(params[3], false);
    for (char c : options) {
        if (!CharInSet(c, "ODAPM"))
            Err(st, "4th Options parameter \"" + options +
                        "\" should only contain characters \"O\", \"D\", \"A\", \"P\" or \"M\"");
    }
    // Order and repeats do not matter: "PDD" just sets D and P. An empty string passes the loop
    // above with all five flags false and is left for the backend to judge.
    const bool O = StrPos("O", options) > 0;
    const bool D = StrPos("D", options) > 0;
    const bool A = StrPos("A", options) > 0;
    const bool P = StrPos("P", options) > 0;
    const bool M = StrPos("M", options) > 0;

    const std::string ext1 = StrUpper(ExtractFileExt(in1), false);
    const std::string ext2 = StrUpper(ExtractFileExt(in2), false);
    // Both suffixes are in upper case here, so .sl4 matches .SL4, and two names without a suffix
    // match as empty strings.
    if (ext1 != ext2) Err(st, "Both input files must have the same suffix.");
    // The output never replaces a file the run reads: either input or the
    // program itself, whatever name reaches it.
    if (SameFile(outName, in1) || SameFile(outName, in2))
        Err(st, "Output file would replace an input file: " + outName);
    // On Linux this path leads to the file of the running program, so the check does not depend on
    // the name it was started by.
    if (SameFile(outName, "/proc/self/exe")) Err(st, "Output file would replace the program file: " + outName);

    if (O) st.out << "Displaying original values\n";
    if (D) st.out << "Calculating ordinary change differences (file1 - file2)\n";
    if (A) st.out << "Calculating absolute differences ABS(file1 - file2)\n";
    if (P) st.out << "Calculating percentage differences\n";
    if (M) st.out << "Calculating difference metrics\n";
    st.out.flush();

    // Testing ext1 alone is enough, since the two suffixes are known to be equal by now.
    const bool solutionMode = ext1 == ".SL4";

    TCompareBackend* b = st.backend;
    if (!b) {
        Fail(st, "comparison not built yet");
        return;
    }
    std::string errorText;
    if (!b->NewHarFile("Vendrix", ShortDateText(), errorText)) {
        Fail(st, errorText);
        return;
    }
    b->SetOldLahey(false);

    int32_t identical = 0, different = 0;
    std::string report;
    // A refusal here ends through Err with the usage text, whereas a failed NewHarFile or
    // WriteHarFile gives one line through Fail.
    if (!b->GetHARSL4Diffs(in1, in2, O, D, A, P, M, solutionMode, identical, different, report, errorText))
        Err(st, errorText);

    const std::string command = "Vendrix " + in1 + " " + in2 + " " + outName + " " + options;
    if (!b->AddHistoryLines({"This file was created by the command:", command}, errorText)) Err(st, errorText);

    // Printed between the history step and the write: a history failure shows no report, a write
    // failure leaves the report above its error line.
    st.out << ConsoleText(report) << "\n";
    st.out.flush();

    std::string labelsLost;
    if (!b->WriteHarFile(outName, "Vendrix", ShortDateText(), labelsLost, errorText)) {
        Fail(st, errorText);
        return;
    }
    HarOutReport(b->HeaderCount(), b->OldLahey(), outName, st.out);
    ShowTime(st.clock, "total execution time", st.out);
}

}  // namespace

std::string ShortDateText() {
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
    return buf;
}

// A steady clock counts from an arbitrary start, so only differences between two values mean
// anything.
uint64_t TickCount64() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void ShowTime(uint64_t& clock, const std::string& caption, std::ostream& out) {
    const uint64_t previous = clock;
    // Renewed even when the caption is empty, so each call measures from the one before it.
    clock = TickCount64();
    if (caption.empty()) return;
    // The values are unsigned: a clock ahead of the present would wrap to a huge number, so it
    // counts as 0.
    const uint64_t elapsed = clock >= previous ? clock - previous : 0;
    out << std::setw(8) << elapsed << " milliseconds " << caption << "\n";
    out.flush();
}

void HarOutReport(int64_t headerCount, bool oldLahey, const std::string& name, std::ostream& out) {
    out << headerCount << " headers transferred to new file " << name << "     flavour: " << FlavourNames(oldLahey)
        << "\n";
}

std::string ExtractFileExt(const std::string& fileName) {
    size_t slash = fileName.rfind('/');
    size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: in "/a.b/c" the dot is at 2 and the slash
    // at 4, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return fileName.substr(dot);
}

int RunVendrix(const std::vector<std::string>& params, TCompareBackend* backend, std::ostream& out,
               std::ostream& err) {
    General().IsConsole = true;
    MainState st{out, backend};
    try {
        Main(st, params);
    } catch (const TProgramExit& e) {
        out.flush();
        return e.code;  // Err and Usage end the run at once
    } catch (const std::exception& e) {
        // After an exception from the backend, control falls through to the final hold instead of
        // returning here.
        if (st.exitCode == 0) st.exitCode = 1;
        out.flush();
        err << "ERROR: " << e.what() << "\n";
        err.flush();
    }
    out.flush();
    try {
        // This call lies outside the first try block, so it needs its own handler to turn an
        // exception into an exit code.
        HoldScreen(false, out, std::cin);
    } catch (const std::exception& e) {
        if (st.exitCode == 0) st.exitCode = 1;
        err << "ERROR: " << e.what() << "\n";
    }
    return st.exitCode;
}

}  // namespace vx
