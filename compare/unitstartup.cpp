// Start-up and shut-down of the support units in unit order.
#include "unitstartup.h"

#include "auditlog.h"
#include "cmdparams.h"
#include "debuglog.h"

namespace vx {

TSupportUnits::TSupportUnits() {
    DebugInfoStartUp();
    AuditLogStartUp();
    CLP();
}

TSupportUnits::~TSupportUnits() {
    FreeCLP();
    AuditLogShutDown();
    DebugInfoShutDown();
}

}  // namespace vx
