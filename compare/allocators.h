// Allocation, growth and duplication of the vectors and tables that hold
// header data, names, history lines and solution lists. Every routine clears
// the error text and returns true; sizes and indices are 32-bit.
#pragma once

#include <cstdint>
#include <string>

#include "hvmatrix.h"

namespace vx {

using TLongIntVec = THVDim1<int32_t>;
using TIntegerVec = THVDim1<int32_t>;
using TSingleVec = THVDim1<float>;
using THVRealVec = THVDim1<double>;
using TBoolVec = THVDim1<bool>;
using TCharVec = THVDim1<char>;
using TPStrVec = THVDim1<std::string>;
using TLongIntArr = THVDim2<int32_t>;
using TBoolArr = THVDim2<bool>;

bool FreeLongIntVec(TLongIntVec& v, int32_t len, std::string& errorText);
// 1..N (N + 1 entries, entry 0 unused); N <= 0 leaves it empty.
bool AllocLongIntVec(TLongIntVec& v, int32_t N, std::string& errorText);
bool FreeIntegerVec(TIntegerVec& v, int32_t len, std::string& errorText);
// 0..High; High < 0 leaves it empty.
bool AllocIntegerVec(TIntegerVec& v, int32_t High, std::string& errorText);
bool FreeSingleVec(TSingleVec& v, int32_t len, std::string& errorText);
bool AllocSingleVec(TSingleVec& v, int32_t High, std::string& errorText);
bool FreeHVRealVec(THVRealVec& v, int32_t len, std::string& errorText);
bool AllocHVRealVec(THVRealVec& v, int32_t High, std::string& errorText);
bool FreeBoolVec(TBoolVec& v, int32_t len, std::string& errorText);
bool AllocBoolVec(TBoolVec& v, int32_t High, std::string& errorText);
bool FreeCharVec(TCharVec& v, int32_t len, std::string& errorText);
bool AllocCharVec(TCharVec& v, int32_t High, std::string& errorText);
bool FreePStrVec(TPStrVec& v, int32_t len, std::string& errorText);
bool AllocPStrVec(TPStrVec& v, int32_t High, std::string& errorText);
// Resizes to 0..High + 1 (keeping 0..High) and stores S at High + 1; a
// High below -1 leaves the vector empty and S unstored.
bool AddToPStrVec(TPStrVec& v, const std::string& S, int32_t High, std::string& errorText);
// dest := copy of source; MaxLen := longest of dest[0..High] in characters, at least 1.
bool DupePStrVec(const TPStrVec& source, TPStrVec& dest, int32_t& MaxLen, int32_t High, std::string& errorText);
bool FreeLongIntArr(TLongIntArr& a, int32_t len1, int32_t len2, std::string& errorText);
// Rows 1..N1 of elements 1..N2 (entry 0 of each level unused).
bool AllocLongIntArr(TLongIntArr& a, int32_t N1, int32_t N2, std::string& errorText);
bool DupeLongIntArr(const TLongIntArr& source, TLongIntArr& dest, int32_t len1, int32_t len2,
                    std::string& errorText);
// Resizes keeping the overlap; new elements 0.
bool ReDimLongIntArr(TLongIntArr& a, int32_t len1, int32_t len2, int32_t N1, int32_t N2, std::string& errorText);
bool FreeBoolArr(TBoolArr& a, int32_t len1, int32_t len2, std::string& errorText);
// 0..High1 x 0..High2 when both >= 0, else empty.
bool AllocBoolArr(TBoolArr& a, int32_t High1, int32_t High2, std::string& errorText);

}  // namespace vx
