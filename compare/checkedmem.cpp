// Pointer and content checks, checked raw blocks, the KB memory estimate
// and its check, and allocation of real arrays.
#include "checkedmem.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "memstat.h"

namespace vx {

bool PtrIsNil(const void* p, std::string& errorText) {
    errorText.clear();
    if (p) return false;
    errorText = "Unexpected Nil Pointer";
    return true;
}

bool NamedPtrIsNil(const void* p, const std::string& name, std::string& errorText) {
    errorText.clear();
    if (p) return false;
    errorText = "Unexpected Nil Pointer " + name;
    return true;
}

bool PtrIsNotNil(const void* p, std::string& errorText) {
    errorText.clear();
    if (!p) return false;
    errorText = "Expected Nil Pointer";
    return true;
}

bool IsZeroFilled(const uint16_t* words, int64_t N, const std::string& name, std::string& errorText) {
    errorText.clear();
    if (!words) {
        errorText = "Unexpected Nil Address for " + name;
        return false;
    }
    for (int64_t i = 0; i < N; ++i) {
        if (words[i] != 0) {
            errorText = "Unexpected non-zero contents for " + name;
            return false;
        }
    }
    return true;
}

bool CheckBools(const std::vector<bool>& bools, int MinTrue, int MaxTrue, const std::string& caption,
                std::string& errorText) {
    errorText.clear();
    int count = 0;
    for (bool b : bools) count += b ? 1 : 0;
    if (count >= MinTrue && count <= MaxTrue) return true;
    std::string t = count < MinTrue
                        ? "NumTrue(" + std::to_string(count) + ")<MinTrue(" + std::to_string(MinTrue) + ")"
                        : "NumTrue(" + std::to_string(count) + ")>MaxTrue(" + std::to_string(MaxTrue) + ")";
    if (!caption.empty()) t = caption + "\r\n" + t;
    errorText = t + " [CheckBools]";
    return false;
}

namespace {
bool GetMemCommon(void*& p, int64_t size, const char* oomText, const char* tag, std::string& errorText) {
    errorText.clear();
    std::string err;
    if (p) err = "pointer should be nil";
    else if (size == 0) return true;
    else if (size < 0) err = "Size<0";
    else {
        p = std::calloc(size_t(size), 1);
        if (!p) err = oomText;
    }
    if (err.empty()) return true;
    errorText = err + tag;
    p = nullptr;
    return false;
}
}  // namespace

bool SafeGetMem(void*& p, int64_t Size, std::string& errorText) {
    return GetMemCommon(p, Size, "Out of Memory - SafeGetMem", " [SafeGetMem]", errorText);
}

bool SafeGetMem2(void*& p, int32_t N, int32_t Size, std::string& errorText) {
    return GetMemCommon(p, int64_t(N) * int64_t(Size), "Out of Memory - SafeGetMem2", " [SafeGetMem2]", errorText);
}

bool SafeFreeMem(void*& p, int64_t Size, std::string& errorText) {
    errorText.clear();
    if (p && Size > 0) std::free(p);
    p = nullptr;
    return true;
}

bool SafeFreeMem2(void*& p, int32_t N, int32_t Size, std::string& errorText) {
    return SafeFreeMem(p, int64_t(N) * int64_t(Size), errorText);
}

namespace {
// x / 1024 rounded to the nearest integer, ties to even.
int64_t KbRound(uint64_t x) {
    uint64_t q = x / 1024, r = x % 1024;
    if (r > 512 || (r == 512 && (q & 1))) ++q;
    return int64_t(q);
}

struct TypeSize {
    const char* name;
    int64_t bytes;
};
constexpr TypeSize kTypes[] = {{"Real", 8}, {"Integer", 4}, {"String", 20}, {"Logical", 1}, {"Double", 8}};
}  // namespace

int64_t MemNeededHVMatKB(const TDims& d, int64_t bytesPerElement, int64_t& dataKB, int64_t& pointersKB,
                         int64_t& overheadKB) {
    uint64_t N = 1, B = 0, run = 1;
    for (int i = 1; i <= 7; ++i) N *= uint64_t(d[i]);
    for (int i = 1; i <= 6; ++i) {
        run *= uint64_t(d[i]);
        B += run;
    }
    const uint64_t k = d[7] == 1 ? 8 : 4;
    dataKB = KbRound(N * uint64_t(bytesPerElement));
    pointersKB = KbRound(B * 8);
    overheadKB = KbRound(k * B);
    return dataKB + pointersKB + overheadKB;
}

bool EnoughMem(const TDims& d, int typeNo, std::string& errorText) {
    errorText.clear();
    for (int k = 1; k <= 7; ++k) {
        if (d[k] > kMaxDimLen) {
            errorText = "Dimension too large(" + std::to_string(d[k]) + "), max is " + std::to_string(kMaxDimLen);
            return false;
        }
    }
    const TypeSize& t = kTypes[(typeNo >= 0 && typeNo <= 4) ? typeNo : 0];
    int64_t dataKB = 0, ptrKB = 0, ovKB = 0;
    const int64_t need = MemNeededHVMatKB(d, t.bytes, dataKB, ptrKB, ovKB);
    const uint64_t freeKB = MemFreeMb() * 1024;
    if (need <= 0 || uint64_t(need) <= freeKB) return true;
    const std::string name = t.name;
    errorText = "Not enough memory for " + name + " array size (" + NumDimRep(d, 7, '*') + ") " + "\r\n" +
                "Required: " + std::to_string(need / 1024) + " MB, " + "[" + name + "s:" +
                std::to_string(dataKB / 1024) + "MB, " + "Pointers:" + std::to_string(ptrKB / 1024) + "MB, " +
                "Heap overhead:" + std::to_string(ovKB / 1024) + "MB]" + "\r\n" + "Available: " +
                std::to_string(freeKB / 1024) + " MB.   Already used: " + std::to_string(WorkingSetMB()) + " MB. " +
                "\r\n";
    return false;
}

bool EnoughMemReal(const TDims& d, std::string& errorText) { return EnoughMem(d, 0, errorText); }

bool FreeRealHVMat(THVRealMat& m, std::string& errorText) {
    errorText.clear();
    m.Root.reset();
    return true;
}

namespace {
// Element count of an array of these lengths, 0 when one is 0 or less.
size_t RealCount(const TDims& lengths) {
    int64_t n = 1;
    for (int k = 1; k <= 7; ++k) {
        if (lengths[k] <= 0) return 0;
        if (__builtin_mul_overflow(n, lengths[k], &n)) throw EIntOverflow("Integer overflow");
    }
    return size_t(n);
}
}  // namespace

namespace {
// Release of a store mapped on its own; the deleter also marks such stores.
struct TMappedStore {
    double* base;
    size_t bytes;
    void operator()(double* q) const { munmap(q, bytes); }
};

// Store of n reals, zeroed or unset. A large store is mapped on its own
// (fresh from the system, already zero), so that releasing it returns its
// memory at once whatever the heap holds, and asked for in huge pages where
// the system grants them: one page fault per 2 MB instead of one per 4 kB.
std::shared_ptr<double[]> RealStore(size_t n, bool zero) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(double)) throw std::bad_alloc();
    const size_t bytes = n * sizeof(double);
    constexpr size_t kHuge = size_t(2) << 20;
    if (bytes >= 2 * kHuge) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE);
        return std::shared_ptr<double[]>(static_cast<double*>(p), TMappedStore{static_cast<double*>(p), bytes});
    }
    void* p = zero ? std::calloc(n, sizeof(double)) : std::malloc(bytes);
    if (!p) throw std::bad_alloc();
    return std::shared_ptr<double[]>(static_cast<double*>(p), [](double* q) { std::free(q); });
}
}  // namespace

bool AllocRealHVMat(THVRealMat& m, const TDims& lengths, std::string& errorText) {
    FreeRealHVMat(m, errorText);
    // sizing as AllocMat does, keeping the summary fields
    if (lengths[1] > 0) m.Root = RealStore(std::max<size_t>(RealCount(lengths), 1), true);
    m.DimLen = lengths;
    return true;
}

bool AllocRealHVMatUnset(THVRealMat& m, const TDims& lengths, std::string& errorText) {
    FreeRealHVMat(m, errorText);
    if (lengths[1] > 0) m.Root = RealStore(std::max<size_t>(RealCount(lengths), 1), false);
    m.DimLen = lengths;
    return true;
}

void ReleaseRealHVMatFront(THVRealMat& m, int64_t used) {
    const TMappedStore* store = std::get_deleter<TMappedStore>(m.Root);
    if (!store || store->base != m.Data() || m.Root.use_count() != 1 || used <= 0) return;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = std::min(size_t(used) * sizeof(double), store->bytes) / page * page;
    if (bytes > 0) madvise(store->base, bytes, MADV_DONTNEED);
}

bool Free1Dim(THVDim1<double>& v, int64_t, std::string& errorText) {
    errorText.clear();
    THVDim1<double>().swap(v);
    return true;
}

bool Alloc1Dim(THVDim1<double>& v, int64_t N, std::string& errorText) {
    Free1Dim(v, N, errorText);
    THVGenArrays<THVDim1<double>>::HVSetLengthB1(v, {N});
    return true;
}

bool FreeMat2(THVDim2<double>& a, int64_t, int64_t, std::string& errorText) {
    errorText.clear();
    THVDim2<double>().swap(a);
    return true;
}

bool AllocMat2(THVDim2<double>& a, int64_t N1, int64_t N2, std::string& errorText) {
    FreeMat2(a, N1, N2, errorText);
    THVGenArrays<THVDim2<double>>::HVSetLengthB1(a, {N1, N2});
    return true;
}

void BoolVec2Arr(THVBoolMat& m, const THVDim1<bool>& bools) { m.Vec2Mat(bools); }

}  // namespace vx
