// Memory figures in whole megabytes: the system's memory status, the working
// set of the process, and the memory that an array may still use.
#pragma once

#include <cstdint>
#include <optional>

namespace vx {

struct TMemStat {
    uint64_t MemoryLoad = 0;       // percent of physical memory in use
    uint64_t TotalPhysMB = 0;      // physical memory (or the cgroup limit when lower)
    uint64_t AvailPhysMB = 0;
    uint64_t TotalPageFileMB = 0;  // committable memory
    uint64_t AvailPageFileMB = 0;
    uint64_t TotalVirtualMB = 0;   // address space of the process
    uint64_t AvailVirtualMB = 0;
};

// Overrides for tests: a fixed free-memory figure.
struct MemStatState {
    std::optional<uint64_t> FreeMbOverride;
    std::optional<uint64_t> WorkingSetMbOverride;
};
MemStatState& MemStat();

// From /proc/meminfo and the process limits; false (all zero) when unreadable.
bool GetMemStatEx(TMemStat& m);
// From sysinfo(2); always succeeds.
void GetMemStat(TMemStat& m);
// GetMemStatEx, falling back to GetMemStat.
void HVGetMemStat(TMemStat& m);
uint64_t WorkingSetMB();
uint64_t GetTotalMbPhysicalRAM();
// min(AvailVirtualMB, TotalPhysMB) - 50, saturating at 0.
uint64_t MemFreeMbOf(const TMemStat& m);
uint64_t MemFreeMb();

}  // namespace vx
