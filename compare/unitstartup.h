// Start-up and shut-down of the compare utility's support units (debug log,
// audit log, command-line parameter list), in unit order: hold one
// TSupportUnits for the life of the program.
#pragma once

namespace vx {

class TSupportUnits {
public:
    // Debug log, audit log, then the parameter list.
    TSupportUnits();
    // The reverse order.
    ~TSupportUnits();
    TSupportUnits(const TSupportUnits&) = delete;
    TSupportUnits& operator=(const TSupportUnits&) = delete;
};

}  // namespace vx
