// Reading one header of a Header Array file from an open stream: the name
// and description records, the information block of the older "03" form,
// and the data records of every accepted type and storage.
#pragma once

#include <cstdint>
#include <string>

#include "hvheader.h"
#include "streams.h"
#include "v3types.h"

namespace vx {

// Reads and checks a description record; Ints receives its integers.
bool GetDesc(TStream& F, std::string& type, std::string& storage, std::string& longName, TIntsArr& Ints,
             int32_t& NInts, bool Fuji, THAV3Info& V3, THAExtraInfo& X, std::string& Emes);
// The information block of an "03" header.
bool ReadHAV3Info(TStream& F, bool Fuji, THAV3Info& V3, THAExtraInfo& X, std::string& Emes);
// A chain of string records into a new vector (Strings must be empty).
bool GetHarStrings(TStream& F, THVDim1<std::string>& Strings, int32_t NumString, int32_t LenString, bool V3,
                   bool Fuji, std::string& Emes);
// The data records of an "03" header into the integer or real vector.
bool ReadV3Data(TStream& F, bool Fuji, const std::string& V3DType, THVDim1<int32_t>& IntVec,
                THVDim1<float>& RealVec, std::string& Emes);
// Strides of the sparse positions: S[i] = E / (Dims[1] * ... * Dims[i]).
void CumDims(TDims& S, const TDims& Dims, int64_t E);
// Indices of the 1-based sparse position offset (file dimension 1 fastest).
void SetDimsPosition3(TDims& Ix, const TDims& Dims, const TDims& S, int64_t offset);

}  // namespace vx
