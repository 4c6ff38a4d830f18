// Records of the older version-3 header form ("03"): the sizes that describe
// its records and the name, type, storage and dimensions it declares.
#pragma once

#include <cstdint>
#include <string>

#include "arr1.h"

namespace vx {

using TIntsArr = TArr1<int32_t, 15>;
using TInt64Arr = TArr1<int64_t, 15>;

struct THAExtraInfo {
    int32_t LenHeader = 0;
    int32_t LenLongName = 0;
    int32_t MaxLenSetName = 0;
    int32_t MaxLenSetEltName = 0;
    int32_t LenCoeffName = 0;
    int32_t NumBytesOneValue = 0;
    int32_t NumberExtraRecords = 0;
    bool KnowNumSetAndElt = false;
    int32_t NumSetHere = 0;
    int32_t NumSetEltHereI4 = 0;
    int64_t NumSetEltHereI8 = 0;
    int32_t StringLength = 0;

    void Clear() { *this = THAExtraInfo(); }
};

struct THAV3Info {
    std::string V3Header;
    std::string V3LongName;
    std::string V3DType;
    std::string V3StoreMethod;
    int32_t V3NumDims = 0;
    TInt64Arr V3SizeArrayI8;

    void Clear() { *this = THAV3Info(); }
};

// The sizes of a version-1 header: 4, 70, 12, 12, 12, -1, the rest 0.
inline void InitHAExtraInfo(THAExtraInfo& X) {
    X.Clear();
    X.LenHeader = 4;
    X.LenLongName = 70;
    X.MaxLenSetName = 12;
    X.MaxLenSetEltName = 12;
    X.LenCoeffName = 12;
    X.NumBytesOneValue = -1;
}

}  // namespace vx
