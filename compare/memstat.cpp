// Memory figures from the Linux memory statistics.
#include "memstat.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <ctime>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

namespace vx {

namespace {

constexpr uint64_t kMB = 1048576;
constexpr uint64_t kUserSpace = uint64_t(1) << 47;  // user address space of a 64-bit process

// Values in kB of "Name:   value kB" lines of a /proc file, in one pass;
// a name that is absent leaves its value untouched and its flag false.
void ProcKbs(const char* file, std::initializer_list<std::pair<const char*, std::pair<uint64_t*, bool*>>> wanted) {
    ++MemStat().SystemReads;
    std::ifstream f(file);
    std::string line;
    while (std::getline(f, line)) {
        for (const auto& [name, out] : wanted) {
            const std::string key = std::string(name) + ":";
            if (line.compare(0, key.size(), key) != 0) continue;
            std::istringstream ss(line.substr(key.size()));
            uint64_t v = 0;
            if (ss >> v) {
                *out.first = v;
                if (out.second) *out.second = true;
            }
        }
    }
}

bool ProcKb(const char* file, const char* name, uint64_t& kb) {
    bool found = false;
    ProcKbs(file, {{name, {&kb, &found}}});
    return found;
}

// The memory limit of the process's cgroup in bytes, when one is set.
std::optional<uint64_t> CgroupLimit() {
    ++MemStat().SystemReads;
    std::ifstream f("/sys/fs/cgroup/memory.max");
    std::string s;
    if (!(f >> s) || s == "max") return std::nullopt;
    try {
        return std::stoull(s);
    } catch (...) {
        return std::nullopt;
    }
}

// The address-space limit of the process in bytes (the user space when none).
uint64_t VirtualLimit(bool& limited) {
    ++MemStat().SystemReads;
    uint64_t vtotal = kUserSpace;
    limited = false;
    struct rlimit rl {};
    if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < vtotal) {
        vtotal = rl.rlim_cur;
        limited = true;
    }
    return vtotal;
}

uint64_t Sub0(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }

int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

MemStatState& MemStat() {
    static MemStatState state;
    return state;
}

bool GetMemStatEx(TMemStat& m) {
    m = TMemStat{};
    uint64_t totalKb = 0, availKb = 0, commitKb = 0, committedKb = 0;
    bool haveTotal = false, haveAvail = false;
    ProcKbs("/proc/meminfo", {{"MemTotal", {&totalKb, &haveTotal}},
                              {"MemAvailable", {&availKb, &haveAvail}},
                              {"CommitLimit", {&commitKb, nullptr}},
                              {"Committed_AS", {&committedKb, nullptr}}});
    if (!haveTotal || !haveAvail) return false;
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
    bool limited = false;
    const uint64_t vtotal = VirtualLimit(limited);
    uint64_t vmKb = 0;
    ProcKb("/proc/self/status", "VmSize", vmKb);
    m.TotalVirtualMB = vtotal / kMB;
    m.AvailVirtualMB = Sub0(vtotal, vmKb * 1024) / kMB;
    return true;
}

void GetMemStat(TMemStat& m) {
    m = TMemStat{};
    ++MemStat().SystemReads;
    struct sysinfo si {};
    if (sysinfo(&si) != 0) return;
    uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    uint64_t total = uint64_t(si.totalram) * unit, avail = (uint64_t(si.freeram) + si.bufferram) * unit;
    m.TotalPhysMB = total / kMB;
    m.AvailPhysMB = avail / kMB;
    m.MemoryLoad = total ? (Sub0(total, avail) * 100) / total : 0;
    m.TotalPageFileMB = (uint64_t(si.totalram) + si.totalswap) * unit / kMB;
    m.AvailPageFileMB = (uint64_t(si.freeram) + si.freeswap) * unit / kMB;
    m.TotalVirtualMB = kUserSpace / kMB;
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
    MemStatState& s = MemStat();
    if (s.FreeMbOverride) return *s.FreeMbOverride;
    if (!s.Known) {
        // The physical memory (or the cgroup limit) of the full status.
        TMemStat full;
        HVGetMemStat(full);
        s.TotalPhysMB = full.TotalPhysMB;
        s.VirtualBytes = VirtualLimit(s.VirtualLimited);
        s.MappedReadNs = 0;
        s.MappedKb = 0;
        s.Known = true;
    }
    TMemStat m;
    m.TotalPhysMB = s.TotalPhysMB;
    m.TotalVirtualMB = s.VirtualBytes / kMB;
    m.AvailVirtualMB = m.TotalVirtualMB;
    // Without an address-space limit the 47-bit user space less what the
    // process maps stays far above any physical memory: only a limit makes
    // the mapped size count.
    if (s.VirtualLimited) {
        const int64_t now = NowNs();
        if (s.MappedReadNs == 0 || now - s.MappedReadNs >= s.RefreshNs) {
            ProcKb("/proc/self/status", "VmSize", s.MappedKb);
            s.MappedReadNs = now;
        }
        m.AvailVirtualMB = Sub0(s.VirtualBytes, s.MappedKb * 1024) / kMB;
    }
    return MemFreeMbOf(m);
}

}  // namespace vx
