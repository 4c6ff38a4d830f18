// Dimension vectors of the nested arrays: seven lengths or indices, entry 1
// for the outermost level (a header's file dimension k sits in entry 8 - k),
// and the helpers that compare, multiply, reduce and print them.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vx {

using TDimNo = uint8_t;     // 1..7
using TDimNoCnt = uint8_t;  // 0..7

// Seven entries indexed 1..7, as the arrays of the file formats number them.
template <class I>
struct TDimsT {
    std::array<I, 7> v{};

    TDimsT() = default;
    // {d1, ..., d7}; missing trailing entries are 0.
    TDimsT(std::initializer_list<I> l) {
        int k = 0;
        for (I x : l) {
            if (k < 7) v[k++] = x;
        }
    }
    static TDimsT Ones() {
        TDimsT d;
        d.v.fill(1);
        return d;
    }
    I& operator[](int k) { return v[k - 1]; }
    const I& operator[](int k) const { return v[k - 1]; }
    bool operator==(const TDimsT&) const = default;
};

using TDims = TDimsT<int64_t>;
using TDims32 = TDimsT<int32_t>;

inline TDims ToDims(const TDims32& d) {
    TDims r;
    for (int k = 1; k <= 7; ++k) r[k] = d[k];
    return r;
}

// True when all seven entries are equal.
bool SameDims(const TDims& a, const TDims& b);
// Product of the seven entries (64-bit, wraps like the file code's arithmetic).
int64_t DimProd(const TDims& d);
// True when any entry is 0.
bool HasZeroDim(const TDims& d);
// All seven entries := 1.
void ResetDimIx(TDims& d);
// Copies entries 1..7 into the seven variables.
void SetD(const TDims& d, int64_t& d1, int64_t& d2, int64_t& d3, int64_t& d4, int64_t& d5, int64_t& d6,
          int64_t& d7);
// target := value followed by source without entry K (K = 0 copies the
// source unchanged). Always true; the error text is cleared.
bool ReduceDim(const TDims& source, TDims& target, int K, int64_t value, std::string& errorText);
// Entries 1..N joined by the separator ("" for N = 0).
void DimRep(std::string& text, const TDims& d, int N, char separator);
// Entries 7, 6, ... down to 8 - N joined by the separator.
void NumDimRep(std::string& text, const TDims& d, int N, char separator);
// Function forms of the two above.
std::string DimRep(const TDims& d, int N, char separator);
std::string NumDimRep(const TDims& d, int N, char separator);

}  // namespace vx
