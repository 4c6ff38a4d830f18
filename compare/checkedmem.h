// Checked memory and guards: pointer and content checks with messages, raw
// blocks allocated and released with checks, the memory estimate of a
// seven-level array and its check against the free memory, and allocation
// of the real arrays.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dims.h"
#include "hvmatrix.h"

namespace vx {

// Longest single dimension accepted by EnoughMem.
constexpr int64_t kMaxDimLen = 268435454;

bool PtrIsNil(const void* p, std::string& errorText);
bool NamedPtrIsNil(const void* p, const std::string& name, std::string& errorText);
bool PtrIsNotNil(const void* p, std::string& errorText);
// True when all N 16-bit words are 0.
bool IsZeroFilled(const uint16_t* words, int64_t N, const std::string& name, std::string& errorText);
// True when MinTrue <= (number of true entries) <= MaxTrue.
bool CheckBools(const std::vector<bool>& bools, int MinTrue, int MaxTrue, const std::string& caption,
                std::string& errorText);

// Zero-filled block of Size bytes into a null pointer (Size 0: stays null).
bool SafeGetMem(void*& p, int64_t Size, std::string& errorText);
bool SafeGetMem2(void*& p, int32_t N, int32_t Size, std::string& errorText);
// Releases the block when p is set and Size > 0; p becomes null; true.
bool SafeFreeMem(void*& p, int64_t Size, std::string& errorText);
bool SafeFreeMem2(void*& p, int32_t N, int32_t Size, std::string& errorText);

// Estimated KB of a seven-level array (each part rounded half to even).
int64_t MemNeededHVMatKB(const TDims& d, int64_t bytesPerElement, int64_t& dataKB, int64_t& pointersKB,
                         int64_t& overheadKB);
// Type numbers: 0 Real (8), 1 Integer (4), 2 String (20), 3 Logical (1), 4 Double (8).
bool EnoughMem(const TDims& d, int typeNo, std::string& errorText);
bool EnoughMemReal(const TDims& d, std::string& errorText);

// Releases Root; lengths and summary fields stay.
bool FreeRealHVMat(THVRealMat& m, std::string& errorText);
// FreeRealHVMat, DimLen := lengths, zeroed elements (no memory check).
bool AllocRealHVMat(THVRealMat& m, const TDims& lengths, std::string& errorText);
// As AllocRealHVMat, the elements left unset: for callers that write every
// element before any is read.
bool AllocRealHVMatUnset(THVRealMat& m, const TDims& lengths, std::string& errorText);
// Gives the memory of the first `used` elements back to the system when the
// matrix alone holds a store mapped on its own (whole pages only; the rest of
// other stores is left as it is). Those elements must not be read again.
void ReleaseRealHVMatFront(THVRealMat& m, int64_t used);
bool Free1Dim(THVDim1<double>& v, int64_t N, std::string& errorText);
// Sized for indices 1..N.
bool Alloc1Dim(THVDim1<double>& v, int64_t N, std::string& errorText);
bool FreeMat2(THVDim2<double>& a, int64_t N1, int64_t N2, std::string& errorText);
bool AllocMat2(THVDim2<double>& a, int64_t N1, int64_t N2, std::string& errorText);
// Fills the matrix from a flat 1-based vector with Vec2Mat.
void BoolVec2Arr(THVBoolMat& m, const THVDim1<bool>& bools);

}  // namespace vx
