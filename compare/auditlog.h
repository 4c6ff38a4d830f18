// Audit log: one text line per event in a file per program and day, in a
// folder chosen from the suite's environment settings, fed by a hook on
// the process's assertion-failure procedure. The write switch is off in
// the compare utility, so only the start-up (choice of the file), the hook
// (which passes every assertion failure on) and the shut-down run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "errors.h"

namespace vx {

// ---- the process's assertion-failure procedure -------------------------------------
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

using TAssertErrorProc =
    std::function<void(const std::string& Msg, const std::string& FileName, int LineNumber, const void* ErrorAddr)>;

// The procedure that an assertion failure calls; it starts as the default,
// which raises EAssertionFailed with "<Msg> (<FileName>, line <n>)".
struct AssertState {
    TAssertErrorProc Proc;
    AssertState();
};
AssertState& AssertProcs();
void DefaultAssertErrorProc(const std::string& Msg, const std::string& FileName, int LineNumber,
                            const void* ErrorAddr);
// Calls the current procedure when Cond is false.
void HVAssert(bool Cond, const std::string& Msg, const std::string& FileName, int LineNumber);

// ---- the audit log ------------------------------------------------------------------------
// Kinds of audit line (AuditMsgKind indexes this table).
extern const char* const kAuditKindNames[6];

struct AuditLogState {
    bool AuditLogEnabled = false;  // off: WriteAuditLog returns at once
    int32_t AuditLogCacheSize = 0;
    int AuditMsgKind = 0;
    std::string LogFileName;
    std::vector<std::string> Cache;
    bool HavePrevious = false;
    TAssertErrorProc Previous;
};
AuditLogState& AuditLog();

void SetAudtLogFileName();
void WriteAuditLog(const std::string& Line);
void WriteAuditLogFile(const std::string& Line);
void FlushAuditLogCache();
void AuditAssertErrorProc(const std::string& Msg, const std::string& FileName, int LineNumber,
                          const void* ErrorAddr);
// One audit line of the current kind.
std::string AuditLine(int Kind, const std::string& Msg, const std::string& FileName, int LineNumber,
                      const void* ErrorAddr);

void AuditLogStartUp();
void AuditLogShutDown();

}  // namespace vx
