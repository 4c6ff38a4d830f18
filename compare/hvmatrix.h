// Nested dynamic arrays of one to seven levels, their sizing methods, and the
// matrix record THVMatBase<T> that holds a seven-level array in one flat,
// shared store together with its lengths and summary figures.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "dims.h"
#include "errors.h"
#include "result.h"

namespace vx {

// Nested vectors; index 0 of every level is left empty by the 1-based code.
template <class T> using THVDim1 = std::vector<T>;
template <class T> using THVDim2 = std::vector<THVDim1<T>>;
template <class T> using THVDim3 = std::vector<THVDim2<T>>;
template <class T> using THVDim4 = std::vector<THVDim3<T>>;
template <class T> using THVDim5 = std::vector<THVDim4<T>>;
template <class T> using THVDim6 = std::vector<THVDim5<T>>;
template <class T> using THVDim7 = std::vector<THVDim6<T>>;

// One list of element names per dimension, indexed 1..7.
struct THVSetElements {
    std::array<THVDim1<std::string>, 7> v;
    THVDim1<std::string>& operator[](int k) { return v[k - 1]; }
    const THVDim1<std::string>& operator[](int k) const { return v[k - 1]; }
};

namespace detail {
template <class A> struct is_vec : std::false_type {};
template <class T, class Al> struct is_vec<std::vector<T, Al>> : std::true_type {};

inline size_t CheckedCount(int64_t n) {
    // n + 1 entries of the level, as a byte count that must fit 64 bits
    if (n >= std::numeric_limits<int64_t>::max() / 64) throw EIntOverflow("Integer overflow");
    return size_t(n);
}

template <class A>
void SizeLevels(A& a, const int64_t* vals, size_t nvals, bool highs, bool oneBased) {
    int64_t h = vals[0];
    size_t count;
    if (highs) {
        if (oneBased) {
            if (h <= 0) {
                A().swap(a);
                return;
            }
            count = CheckedCount(h) + 1;
        } else {
            count = h < 0 ? 0 : CheckedCount(h) + 1;
        }
    } else {
        if (h < 0) throw ERangeError("Range check error");
        count = CheckedCount(h);
    }
    a.resize(count);
    if (count == 0) A().swap(a);
    if constexpr (is_vec<typename A::value_type>::value) {
        if (nvals > 1) {
            size_t first = oneBased ? 1 : 0;
            for (size_t i = first; i < a.size(); ++i) SizeLevels(a[i], vals + 1, nvals - 1, highs, oneBased);
        }
    }
}
}  // namespace detail

// Sizing methods for a nested vector type A; one value per level, outermost
// first (at most seven). An empty list empties the array.
template <class A>
struct THVGenArrays {
    // Every level for indices 1..High (entry 0 unused, never sized below).
    // A High <= 0 empties that level. Existing entries are kept.
    static void HVSetLengthB1(A& a, std::initializer_list<int64_t> highs) {
        Levels v(highs);
        if (v.n == 0) { A().swap(a); return; }
        detail::SizeLevels(a, v.x, v.n, true, true);
    }
    // Every level to the given length, indices 0..length-1; a negative length
    // raises ERangeError.
    static void HVSetLengthB0DimLen(A& a, std::initializer_list<int64_t> lens) {
        Levels v(lens);
        if (v.n == 0) { A().swap(a); return; }
        detail::SizeLevels(a, v.x, v.n, false, false);
    }
    // Every level for indices 0..High; a negative High gives length 0.
    static void HVSetLengthB0HighDim(A& a, std::initializer_list<int64_t> highs) {
        Levels v(highs);
        if (v.n == 0) { A().swap(a); return; }
        for (size_t i = 0; i < v.n; ++i) {
            if (v.x[i] == std::numeric_limits<int64_t>::max()) throw EIntOverflow("Integer overflow");
            v.x[i] = v.x[i] < 0 ? 0 : v.x[i] + 1;
        }
        detail::SizeLevels(a, v.x, v.n, false, false);
    }

private:
    struct Levels {
        int64_t x[7] = {};
        size_t n = 0;
        explicit Levels(std::initializer_list<int64_t> l) {
            for (int64_t h : l)
                if (n < 7) x[n++] = h;
        }
    };
};

// Operation argument of ArithMat.
enum TMatOp { moAdd, moSub, moAbsDiff, moPercChg, moCumPercChg, moDiffPercChg, moKelmorDiff };

// Matrix of up to seven dimensions. The elements live in one flat store,
// shared between copies of the record: element (i1, ..., i7), each index
// 1..DimLen[k], sits at offset ((i1-1)*DimLen[2] + (i2-1))*... + (i7-1), so
// each innermost vector (fixed i1..i6) is contiguous. Root is null for an
// empty matrix (DimLen[1] <= 0 or never allocated). Instances: double,
// int32_t, std::string, bool.
//
// DimLen is set by AllocMat/ReDimMat/ReduceMat (and AllocRealHVMat); code
// that fills a matrix must not change it without reallocating.
template <class T>
struct THVMatBase {
    std::shared_ptr<T[]> Root;
    TDims DimLen{};
    TDimNoCnt DimCnt = 0;
    int64_t NaNCount = 0;
    int64_t NSignChange = 0;
    int64_t Negcount = 0;
    int64_t PosCount = 0;
    int64_t ZeroCount = 0;
    int64_t NonZeroCount = 0;
    int64_t ElmCount = 0;
    double LargestAbsValue = 0;
    double SmallestAbsValue = 0;
    double MaxValue = 0;
    double MinValue = 0;
    double MatTot = 0;
    double MatTotPos = 0;
    double MatTotNeg = 0;
    double MatTotAbs = 0;

    bool RootNil() const { return !Root; }
    // Number of stored elements (product of DimLen; 0 when Root is null).
    int64_t Count() const;
    // Flat 0-based offset of a 1-based index tuple (Nx order); raises
    // ERangeError for an index outside 1..DimLen or a null Root.
    int64_t OffsetNx(const TDims& ix) const;
    int64_t OffsetRx(const TDims& ix) const;  // indices in reverse (file) order
    T* Data() { return Root.get(); }
    const T* Data() const { return Root.get(); }

    T GetValueNx(const TDims& ix) const { return Root[OffsetNx(ix)]; }
    void SetValueNx(const T& v, const TDims& ix) { Root[OffsetNx(ix)] = v; }
    T GetValueRx(const TDims& ix) const { return Root[OffsetRx(ix)]; }
    void SetValueRx(const T& v, const TDims& ix) { Root[OffsetRx(ix)] = v; }
    T* GetValueAddrNx(const TDims& ix) { return &Root[OffsetNx(ix)]; }
    T GetValueNx(const TDims32& ix) const { return GetValueNx(ToDims(ix)); }
    void SetValueNx(const T& v, const TDims32& ix) { SetValueNx(v, ToDims(ix)); }
    T GetValueRx(const TDims32& ix) const { return GetValueRx(ToDims(ix)); }
    void SetValueRx(const T& v, const TDims32& ix) { SetValueRx(v, ToDims(ix)); }
    T* GetValueAddrNx(const TDims32& ix) { return GetValueAddrNx(ToDims(ix)); }

    // The k-level sub-array reached with the first 7 - k indices of ix (the
    // rest are ignored): a contiguous block of DimLen[8-k] * ... * DimLen[7]
    // elements, shared, not copied. k = 1 is the innermost vector (its
    // element j at span index j - 1), k = 7 the whole store.
    std::span<T> GetDNx(int k, const TDims& ix);
    std::span<T> GetD1Nx(const TDims& ix) { return GetDNx(1, ix); }
    std::span<T> GetD7Nx(const TDims& ix) { return GetDNx(7, ix); }
    std::span<T> GetD1Nx(const TDims32& ix) { return GetDNx(1, ToDims(ix)); }

    // Bytes the nested layout with these lengths is estimated to need.
    static int64_t MemNeeded(const TDims& ADimLen);
    // Whether MemNeeded bytes are free ("Not enough memory for ..." if not).
    static TResult EnoughMem(const TDims& ADimLen);
    // Frees, checks memory, sizes the matrix with zeroed elements.
    TResult AllocMat(const TDims& ANewDims);
    // Releases the data and zeroes every field.
    TResult FreeMat();
    // Condenses dimensions into ANewHVMat (-1 keep, < 1 reduce, v >= 1 take
    // position v); this matrix is unchanged.
    TResult ReduceMat(const TDims& ACondense, THVMatBase& ANewHVMat) const;
    TResult FillMat(const T& AValue);  // declared interface: no effect
    // Allocates ADestMat with these lengths and copies all elements.
    TResult CopyToMat(THVMatBase& ADestMat) const;
    // Changes the lengths keeping the overlapping elements.
    TResult ReDimMat(const TDims& ANewDims);
    TResult ArithMat(const THVMatBase& AWithMat, THVMatBase& AToMat, bool AAllocOutMat,
                     TMatOp AMatOp);  // declared interface: no effect
    // OK when every element is zero; else Code = index in its innermost vector
    // and "First non-zero at i1x...xi7".
    TResult TestZeroMat() const;
    TResult ScaleMat(const T& AScaleVal);  // declared interface: no effect
    // Fills the allocated matrix from a flat 1-based vector (entry 0 unused).
    TResult Vec2Mat(const THVDim1<T>& AVec);
    TResult Mat2Vec(THVDim1<T>& AVec) const;  // declared interface: no effect
    // Exchanges the two levels of a two-level array.
    static TResult TransposeMat(THVDim2<T>& AMat);
    // Sorts rows AL..AR of a column-major two-level array by column ACol.
    static void QuickSortMatRows(THVDim2<T>& AMat, TDimNo ACol, int64_t AL, int64_t AR, bool ADesc);
    // Sorts all rows 1..High(AMat[ACol]) in place and returns AMat.
    static THVDim2<T>& SortMatRows(THVDim2<T>& AMat, TDimNo ACol, bool ADesc);
    // As GetValueNx/SetValueNx, but safe on an empty matrix.
    T GetValue(const TDims& ix) const;
    void SetValue(const T& v, const TDims& ix);
};

extern template struct THVMatBase<double>;
extern template struct THVMatBase<int32_t>;
extern template struct THVMatBase<std::string>;
extern template struct THVMatBase<bool>;

using THVRealMat = THVMatBase<double>;
using THVIntMat = THVMatBase<int32_t>;
using THVStrMat = THVMatBase<std::string>;
using THVBoolMat = THVMatBase<bool>;

}  // namespace vx
