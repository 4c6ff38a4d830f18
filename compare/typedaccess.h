// Typed access to small headers: find a header by name in a file object or
// in a named Header Array file, check its type and sizes, and copy its data
// into a new one-based vector of reals, integers, strings or characters.
// Every routine returns a Boolean and an error text naming the header and
// the routine.
#pragma once

#include <cstdint>
#include <string>

#include "allocators.h"
#include "hardata.h"
#include "hvheader.h"

namespace vx {

class TStringListEx;

// Kinds of vector (index into the table of type codes).
constexpr int32_t kHarVecReals = 0;       // "RE"
constexpr int32_t kHarVecIntegers = 1;    // "2I"
constexpr int32_t kHarVecStrings = 2;     // "1C"
constexpr int32_t kHarVecCharacters = 3;  // "1C", strings of length 1

// The type code required for a kind ("" outside 0..3).
std::string HarVecTypeCode(int32_t Kind);

// The caller's vector for the kind asked for (the others stay null).
struct THarVecRef {
    THVRealVec* Reals = nullptr;
    TLongIntVec* Ints = nullptr;
    TPStrVec* Strs = nullptr;
    TCharVec* Chars = nullptr;
};

// A header found in a file object (H points into it) or read from a named
// file (Owned holds it and H points to it).
struct THeadRef {
    THVHeader* H = nullptr;
    PHVHeader Owned;
    void Release() {
        H = nullptr;
        Owned.reset();
    }
};

// ---- base routines ----------------------------------------------------------
bool FindHeaderNo(const std::string& Hed, const THarData* HD, int32_t& No, std::string& Emes);
bool CheckHeadType(const std::string& HeaderName, const std::string& Found, const std::string& Expected,
                   std::string& Emes);
// Clears Emes; false with a sentence when the two differ.
bool ExpectSiz(int64_t Expected, int64_t Found, const std::string& What, const std::string& HeaderName,
               std::string& Emes);
// Reads the one header Hed from the file; HedType "??" accepts any type.
bool GetTypedHeaderFromHarFile(const std::string& FileName, const std::string& Hed, const std::string& HedType,
                               PHVHeader& HeadRec, std::string& Emes);
// From the file object (FromFile false, FileName "?") or the named file.
bool LocateTypedHeader(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                       const std::string& HedType, THeadRef& HeadRec, std::string& Emes);
bool GetHarVectorMaybeAllocate(const std::string& FileName, const THarData* HD, bool Allocate,
                               const std::string& SeekHead, bool FromFile, bool CheckSize, bool CheckLen,
                               int32_t Kind, THarVecRef Vec, int32_t& N, int32_t& Len, std::string& Emes);
bool GetHarVector(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                  bool CheckSize, bool CheckLen, int32_t Kind, THarVecRef Vec, int32_t& N, int32_t& Len,
                  std::string& Emes);
bool GetHarVectorCheck(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                       int32_t Kind, THarVecRef Vec, int32_t N, int32_t Len, std::string& Emes);
bool GetHarVectorCheckNRow(const std::string& FileName, const THarData* HD, const std::string& SeekHead,
                           bool FromFile, int32_t Kind, THarVecRef Vec, int32_t N, std::string& Emes);
bool GetHarVectorFind(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                      int32_t Kind, THarVecRef Vec, int32_t& N, int32_t& Len, std::string& Emes);
// A "2I" header's rows and columns: checked against NRow/NCol, or returned.
bool FindDimsVecInt(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                    bool CheckSize, int32_t& NRow, int32_t& NCol, std::string& Emes);
// The row count of a one-column "2I" header.
bool GetLenIntVecAtHead(const std::string& FileName, const THarData* HD, const std::string& SeekHead,
                        bool FromFile, int32_t& N, std::string& Emes);
// Head among the list's strings, both upper-cased.
bool HeadInHedList(const std::string& Head, const TStringListEx& List);

// ---- the family used by the callers ------------------------------------------
bool GetIntegerVectorPHarDataFindSize(const THarData* HD, const std::string& Head, TLongIntVec& Vec, int32_t& N,
                                      std::string& Emes);
bool GetIntegerVectorPHarDataCheckSize(const THarData* HD, const std::string& Head, TLongIntVec& Vec, int32_t N,
                                       std::string& Emes);
bool GetRealVectorPHarDataCheckSize(const THarData* HD, const std::string& Head, THVRealVec& Vec, int32_t N,
                                    std::string& Emes);
bool GetCharacterVectorPHarDataFindSizes(const THarData* HD, const std::string& Head, TPStrVec& Vec, int32_t& N,
                                         int32_t& Len, std::string& Emes);
bool GetCharacterVectorPHarDataCheckSizes(const THarData* HD, const std::string& Head, TPStrVec& Vec, int32_t N,
                                          int32_t Len, std::string& Emes);
bool GetCharacterVectorPHarDataCheckNString(const THarData* HD, const std::string& Head, TPStrVec& Vec, int32_t N,
                                            std::string& Emes);
bool GetCharVectorPHarDataCheckSize(const THarData* HD, const std::string& Head, TCharVec& Vec, int32_t N,
                                    std::string& Emes);
bool GetIntegerVectorHACheckSize(const std::string& FileName, const std::string& Head, TLongIntVec& Vec, int32_t N,
                                 std::string& Emes);
bool GetRealVectorHACheckSize(const std::string& FileName, const std::string& Head, THVRealVec& Vec, int32_t N,
                              std::string& Emes);
bool GetCharacterVectorHAFindSizes(const std::string& FileName, const std::string& Head, TPStrVec& Vec, int32_t& N,
                                   int32_t& Len, std::string& Emes);
bool GetCharacterVectorHACheckSizes(const std::string& FileName, const std::string& Head, TPStrVec& Vec, int32_t N,
                                    int32_t Len, std::string& Emes);
bool GetLenIntVecPHarData(const THarData* HD, const std::string& Head, int32_t& N, std::string& Emes);

}  // namespace vx
