// Memory figures from the Linux memory statistics.
#include "memstat.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vx {

namespace {

constexpr uint64_t kMB = 1048576;

// Value in kB of a "Name:   value kB" line of a /proc file; false when absent.
bool ProcKb(const char* file, const std::string& name, uint64_t& kb) {
    std::ifstream f(file);
    std::string line;
    while (std::getline(f, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            std::istringstream ss(line.substr(name.size() + 1));
            uint64_t v = 0;
            if (ss >> v) {
                kb = v;
                return true;
            }
            return false;
        }
    }
    return false;
}

// The memory limit of the process's cgroup in bytes, when one is set.
std::optional<uint64_t> CgroupLimit() {
    std::ifstream f("/sys/fs/cgroup/memory.max");
    std::string s;
    if (!(f >> s) || s == "max") return std::nullopt;
    try {
        return std::stoull(s);
    } catch (...) {
        return std::nullopt;
    }
}

uint64_t Sub0(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }

}  // namespace

MemStatState& MemStat() {
    static MemStatState state;
    return state;
}

bool GetMemStatEx(TMemStat& m) {
    m = TMemStat{};
    uint64_t totalKb = 0, availKb = 0, commitKb = 0, committedKb = 0;
    if (!ProcKb("/proc/meminfo", "MemTotal", totalKb) || !ProcKb("/proc/meminfo", "MemAvailable", availKb))
        return false;
    ProcKb("/proc/meminfo", "CommitLimit", commitKb);
    ProcKb("/proc/meminfo", "Committed_AS", committedKb);
    uint64_t total = totalKb * 1024, avail = availKb * 1024;
    if (auto lim = CgroupLimit(); lim && *lim < total) {
        total = *lim;
        if (avail > total) avail = total;
    }
    m.TotalPhysMB = total / kMB;
    m.AvailPhysMB = avail / kMB;
    m.MemoryLoad = total ? (Sub0(total, avail) * 100) / total : 0;
    m.TotalPageFileMB = commitKb * 1024 / kMB;
    m.AvailPageFileMB = Sub0(commitKb, committedKb) * 1024 / kMB;
    uint64_t vtotal = uint64_t(1) << 47;  // user address space of a 64-bit process
    struct rlimit rl {};
    if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < vtotal) vtotal = rl.rlim_cur;
    uint64_t vmKb = 0;
    ProcKb("/proc/self/status", "VmSize", vmKb);
    m.TotalVirtualMB = vtotal / kMB;
    m.AvailVirtualMB = Sub0(vtotal, vmKb * 1024) / kMB;
    return true;
}

void GetMemStat(TMemStat& m) {
    m = TMemStat{};
    struct sysinfo si {};
    if (sysinfo(&si) != 0) return;
    uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    uint64_t total = uint64_t(si.totalram) * unit, avail = (uint64_t(si.freeram) + si.bufferram) * unit;
    m.TotalPhysMB = total / kMB;
    m.AvailPhysMB = avail / kMB;
    m.MemoryLoad = total ? (Sub0(total, avail) * 100) / total : 0;
    m.TotalPageFileMB = (uint64_t(si.totalram) + si.totalswap) * unit / kMB;
    m.AvailPageFileMB = (uint64_t(si.freeram) + si.freeswap) * unit / kMB;
    m.TotalVirtualMB = (uint64_t(1) << 47) / kMB;
    m.AvailVirtualMB = m.TotalVirtualMB;
}

void HVGetMemStat(TMemStat& m) {
    m = TMemStat{};
    if (!GetMemStatEx(m)) GetMemStat(m);
}

uint64_t WorkingSetMB() {
    if (MemStat().WorkingSetMbOverride) return *MemStat().WorkingSetMbOverride;
    uint64_t kb = 0;
    ProcKb("/proc/self/status", "VmRSS", kb);
    return kb * 1024 / kMB;
}

uint64_t GetTotalMbPhysicalRAM() {
    TMemStat m;
    HVGetMemStat(m);
    return m.TotalPhysMB;
}

uint64_t MemFreeMbOf(const TMemStat& m) {
    uint64_t x = m.AvailVirtualMB < m.TotalPhysMB ? m.AvailVirtualMB : m.TotalPhysMB;
    return Sub0(x, 50);
}

uint64_t MemFreeMb() {
    if (MemStat().FreeMbOverride) return *MemStat().FreeMbOverride;
    TMemStat m;
    HVGetMemStat(m);
    return MemFreeMbOf(m);
}

}  // namespace vx
