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

// State of the memory figures. MemFreeMb is asked before every array is
// allocated, so its inputs that do not change during a run (the physical
// memory, the cgroup limit, the address-space limit) are read once; the
// mapped size of the process matters only under an address-space limit and
// is then re-read at most once every RefreshNs.
struct MemStatState {
    // Overrides for tests: fixed figures.
    std::optional<uint64_t> FreeMbOverride;
    std::optional<uint64_t> WorkingSetMbOverride;
    // Reads of the system's figures (each /proc or /sys file read, each
    // sysinfo or getrlimit call), for tests that watch their cost.
    uint64_t SystemReads = 0;
    // Inputs of MemFreeMb, valid once Known is set.
    bool Known = false;
    uint64_t TotalPhysMB = 0;
    uint64_t VirtualBytes = 0;
    bool VirtualLimited = false;
    uint64_t MappedKb = 0;
    int64_t MappedReadNs = 0;
    int64_t RefreshNs = 5'000'000;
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
// The figure of MemFreeMbOf(HVGetMemStat), from the cached inputs.
uint64_t MemFreeMb();

}  // namespace vx
