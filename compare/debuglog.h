// Debug log and last-resort exception reports: facts about the run, the
// debug level from the environment, the debug file per program, computer
// and day under the temporary folder, its records, the report of an
// exception that no code catches (written to the log, printed, exit code 1)
// and the clean-up of old debug files. It runs from its start-up and
// shut-down only.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "errors.h"

namespace vx {

// The platform's silent exception: a report of it shows nothing.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// Who raised an exception that reached a hook (name and class name).
struct TExceptionSender {
    std::string Name;
    std::string ClassName;
};

using TDateTime = std::chrono::system_clock::time_point;
using TAppExceptionEvent =
    std::function<void(const TExceptionSender* Sender, const std::exception* E, const std::string& Msg)>;

struct TDebugInfoCofig {
    bool EnableExceptionMessage = false;
    bool UseDebugInfo = false;
    bool IsHomeDomain = false;
    TDateTime ProgStartedAt{};
    TDateTime LastRemoteUpdate{};
    int32_t DebugInfoLevel = 0;
    std::string FullExeName;
    std::string ExeName;
    std::string ExePath;
    std::string CommandLine;
    std::string CurrentDir;
    std::string ComputerName;
    std::string UserName;
    std::string DebugDir;
    std::string DebugFile;
    std::string RemoteDir;
    TAppExceptionEvent AppExceptionEventHandler;
};

// State of the unit: the configuration, the settings and what start-up
// installed.
struct DebugInfoState {
    TDebugInfoCofig Config;
    // The configured home domain (a built-in setting).
    std::string HomeDomain = "holvard.example";
    // Where exception reports are printed (standard output).
    std::ostream* Out = nullptr;
    bool Started = false;
    std::terminate_handler PreviousTerminate = nullptr;
    DebugInfoState();
};
DebugInfoState& DebugInfo();

// Largest level: the full information text.
constexpr int32_t kFullDebugLevel = 2147483647;

// ---- start-up and shut-down -----------------------------------------------------
void InitDebugInfoConfig();
void FreeDebugInfoConfig();
// ProgStartedAt := now; InitDebugInfoConfig; ProgramStart.
void DebugInfoStartUp();
// ProgramEnd; FreeDebugInfoConfig.
void DebugInfoShutDown();
void ProgramStart();
void ProgramEnd();

// ---- records ----------------------------------------------------------------------
// Appends one record (kind 0 "DEBUG_MSG", 1 "DEBUG_MSG_ERROR") when logging
// is on; never reports a failure.
void WriteDebugInfo(const std::string& Msg, const std::string& Info, const std::string& Trace, int Kind);
std::string GetDebugInfo(int32_t Level);
// A stack trace for the exception being reported (empty without one, or
// when none can be had).
std::string GetStackTrace(const std::exception* E);
std::string GetDebugFileBaseName();
// Base name, "_", the date as yyyymmdd, ".log" (the epoch: today).
std::string GetDebugFileName(TDateTime Date = TDateTime{});
// The debug file the run writes: File itself, or when one of Names (the
// files of the command line) reaches it, by any name form or as the same
// file, the first of File with "_2", "_3", ... before its suffix that none
// reaches, so that the log never writes into a file the run reads or makes.
std::string DebugFileApart(const std::string& File, const std::vector<std::string>& Names);

// ---- exception reports ---------------------------------------------------------------
// The report of an exception that reached a hook; ends the process when
// EnableExceptionMessage is set.
void DefaultAppOnException(const TExceptionSender* Sender, const std::exception* E, const std::string& Msg);
// Prints the message, writes the end record and ends the process with 1.
void ShowExecptionMessage(const std::string& Msg, bool Force);
// The hook for exceptions that no code catches.
[[noreturn]] void DebugInfoTerminateHandler();
// "(" class name ")" message; "Error message not specified" without one.
std::string ExceptionText(const std::exception* E);

// ---- old files -----------------------------------------------------------------------
// Starts the clean-up thread when the debug folder is on a connected
// network drive.
void ClearOldLogs();
// The clean-up itself: deletes the files Dir/<Base>_*.log last written
// before Limit (at most 100); returns the number deleted.
int ClearOldLogFiles(const std::string& Dir, const std::string& Base, TDateTime Limit);

// Time texts: "yyyy-mm-dd hh:nn:ss" with ".zzz" when Millis.
std::string FormatDebugTime(TDateTime t, bool Millis);

}  // namespace vx
