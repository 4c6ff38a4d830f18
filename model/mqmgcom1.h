// The model description tables (`mqmgcom1`): one process-wide record. Of
// its families this holds the logical files with their name table (the
// columns of `LogicalFiles`, sys/run_files.h) and the counts of display,
// write and transfer statements.
#pragma once

#include <cstdint>

#include "sys/run_files.h"

namespace hv {

struct Mqmgcom1 : LogicalFiles {
  std::int32_t numds = 0, numwr = 0, numtr = 0;
};

Mqmgcom1& mqmgcom1();

// Test aid: the record as at the start of the process.
void reset_mqmgcom1();

}  // namespace hv
