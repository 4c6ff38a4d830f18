// Vector and table allocators over the sizing methods of the nested arrays.
#include "allocators.h"

#include <algorithm>

#include "strutil.h"

namespace vx {

namespace {
// Sizes, empties and copies nested arrays under two numbering schemes: the LongInt routines take
// lengths and count from 1, while the others take the highest index and count from 0. The Alloc
// routines go through FreeVec first, so old contents do not survive them. AddToPStrVec and
// ReDimLongIntArr resize in place instead and keep what still fits.
template <class V>
bool FreeVec(V& v, std::string& errorText) {
    errorText.clear();
    // The temporary takes over the old storage and releases it at the end of this statement,
    // leaving v empty.
    V().swap(v);
    return true;
}

template <class V>
bool AllocHigh(V& v, int32_t High, std::string& errorText) {
    FreeVec(v, errorText);
    if (High >= 0) THVGenArrays<V>::HVSetLengthB0HighDim(v, {High});
    return true;
}
}  // namespace

bool FreeLongIntVec(TLongIntVec& v, int32_t, std::string& e) { return FreeVec(v, e); }

// N = 3 and AllocIntegerVec's High = 3 both give four entries; the two schemes part at 0, where
// this one leaves the vector empty and High = 0 gives one entry.
bool AllocLongIntVec(TLongIntVec& v, int32_t N, std::string& e) {
    FreeVec(v, e);
    if (N > 0) THVGenArrays<TLongIntVec>::HVSetLengthB1(v, {N});
    return true;
}

bool FreeIntegerVec(TIntegerVec& v, int32_t, std::string& e) { return FreeVec(v, e); }
bool AllocIntegerVec(TIntegerVec& v, int32_t High, std::string& e) { return AllocHigh(v, High, e); }
bool FreeSingleVec(TSingleVec& v, int32_t, std::string& e) { return FreeVec(v, e); }
bool AllocSingleVec(TSingleVec& v, int32_t High, std::string& e) { return AllocHigh(v, High, e); }
bool FreeHVRealVec(THVRealVec& v, int32_t, std::string& e) { return FreeVec(v, e); }
bool AllocHVRealVec(THVRealVec& v, int32_t High, std::string& e) { return AllocHigh(v, High, e); }
bool FreeBoolVec(TBoolVec& v, int32_t, std::string& e) { return FreeVec(v, e); }
bool AllocBoolVec(TBoolVec& v, int32_t High, std::string& e) { return AllocHigh(v, High, e); }
bool FreeCharVec(TCharVec& v, int32_t, std::string& e) { return FreeVec(v, e); }
bool AllocCharVec(TCharVec& v, int32_t High, std::string& e) { return AllocHigh(v, High, e); }
bool FreePStrVec(TPStrVec& v, int32_t, std::string& e) { return FreeVec(v, e); }
bool AllocPStrVec(TPStrVec& v, int32_t High, std::string& e) { return AllocHigh(v, High, e); }

bool AddToPStrVec(TPStrVec& v, const std::string& S, int32_t High, std::string& e) {
    e.clear();
    // Widened before adding, since the largest 32-bit High plus 1 would overflow int32_t.
    const int64_t at = int64_t(High) + 1;
    // This can also shrink: five entries with High = 1 are cut to three, and S replaces the old
    // entry 2.
    THVGenArrays<TPStrVec>::HVSetLengthB0HighDim(v, {at});
    // A High below -1 leaves the vector empty: there is no place for S.
    if (at >= 0) v[size_t(at)] = S;
    return true;
}

bool DupePStrVec(const TPStrVec& source, TPStrVec& dest, int32_t& MaxLen, int32_t High, std::string& e) {
    e.clear();
    dest = source;
    MaxLen = 1;
    // The whole source is copied, but only entries up to High are measured; the size test stops a
    // High beyond the end from reading past it.
    for (int32_t i = 0; i <= High && size_t(i) < dest.size(); ++i)
        MaxLen = std::max<int32_t>(MaxLen, int32_t(StrLen(dest[size_t(i)])));
    return true;
}

bool FreeLongIntArr(TLongIntArr& a, int32_t, int32_t, std::string& e) { return FreeVec(a, e); }

bool AllocLongIntArr(TLongIntArr& a, int32_t N1, int32_t N2, std::string& e) {
    FreeVec(a, e);
    // There is no guard on the sizes here: N1 = 0 gives no rows, while N1 = 2 with N2 = 0 gives
    // three empty rows.
    THVGenArrays<TLongIntArr>::HVSetLengthB1(a, {N1, N2});
    return true;
}

bool DupeLongIntArr(const TLongIntArr& source, TLongIntArr& dest, int32_t, int32_t, std::string& e) {
    e.clear();
    dest = source;
    return true;
}

bool ReDimLongIntArr(TLongIntArr& a, int32_t, int32_t, int32_t N1, int32_t N2, std::string& e) {
    e.clear();
    // Without a FreeVec call the overlap survives: going from 2 x 2 to 3 x 1 keeps element 1 of
    // rows 1 and 2 and adds a zero row 3.
    THVGenArrays<TLongIntArr>::HVSetLengthB1(a, {N1, N2});
    return true;
}

bool FreeBoolArr(TBoolArr& a, int32_t, int32_t, std::string& e) { return FreeVec(a, e); }

bool AllocBoolArr(TBoolArr& a, int32_t High1, int32_t High2, std::string& e) {
    FreeVec(a, e);
    // One negative bound is enough to leave no rows at all, so 5 with -1 does not produce six
    // empty rows.
    if (High1 >= 0 && High2 >= 0) THVGenArrays<TBoolArr>::HVSetLengthB0HighDim(a, {High1, High2});
    return true;
}

}  // namespace vx
