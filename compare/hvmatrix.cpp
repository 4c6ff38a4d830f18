// Matrix record THVMatBase<T>: flat storage, accessors, the memory estimate,
// allocation, copying, resizing, condensing, zero test and row sorting.
#include "hvmatrix.h"

#include <algorithm>
#include <cmath>

#include "memstat.h"
#include "stringlists.h"

namespace vx {

namespace {

// Supplies what the shared methods need to know about an element type: the name for the memory
// message, the bytes per element for the estimate, the zero test and the sort order. The general
// template has no body, so a new element type needs its own specialization before those methods
// compile for it.
template <class T> struct MatTraits;
template <> struct MatTraits<double> {
    static constexpr const char* Name = "Double";
    static int64_t Bytes(int64_t) { return 8; }
    static bool IsZero(double x) { return x == 0.0; }
    // A NaN on either side fails both tests and yields 1, so NaN ranks greater whichever way round
    // it is passed. The bounded scans in QuickSortMatRows cope with this inconsistent order.
    static int Compare(double a, double b) { return a == b ? 0 : (a < b ? -1 : 1); }
};
template <> struct MatTraits<int32_t> {
    static constexpr const char* Name = "Integer";
    static int64_t Bytes(int64_t) { return 4; }
    static bool IsZero(int32_t x) { return x == 0; }
    static int Compare(int32_t a, int32_t b) { return a == b ? 0 : (a < b ? -1 : 1); }
};
template <> struct MatTraits<std::string> {
    static constexpr const char* Name = "string";
    // The argument is the 4 or 8 chosen by MemNeeded, so a string counts as 388 or 392 bytes; the
    // other types ignore it.
    static int64_t Bytes(int64_t k) { return 384 + k; }
    static bool IsZero(const std::string& x) { return x.empty(); }
    static int Compare(const std::string& a, const std::string& b) { return CompareText(a, b); }
};
template <> struct MatTraits<bool> {
    static constexpr const char* Name = "Boolean";
    static int64_t Bytes(int64_t) { return 1; }
    static bool IsZero(bool x) { return !x; }
    // Boolean keys all tie, so a sort by a Boolean column does not order the rows, though the
    // partition still exchanges them.
    static int Compare(bool, bool) { return 0; }
};

[[noreturn]] void RangeFail() { throw ERangeError("Range check error"); }

// Element count of a layout: 0 when any length is 0 or less.
int64_t LayoutCount(const TDims& d) {
    int64_t n = 1;
    for (int k = 1; k <= 7; ++k) {
        // The lengths are taken in order, so a zero ends the count only if the product before it
        // fits: 2^40, 2^40, 0 raises EIntOverflow at the second length.
        if (d[k] <= 0) return 0;
        if (__builtin_mul_overflow(n, d[k], &n)) throw EIntOverflow("Integer overflow");
    }
    return n;
}

// Reduction of dimension k of W (v < 1) or its element at v, into R.
template <class T>
TResult Condense(const THVMatBase<T>& W, int k, int64_t v, THVMatBase<T>& R) {
    TResult res;
    res.Clear(false, 0);
    if (R.RootNil()) return res.SetResult(false, 1, "Unexpected Nil Pointer");
    // Checked once up front, so a bad position comes back as a result instead of an ERangeError
    // from GetValueNx inside the loop.
    if (v >= 1 && v > W.DimLen[k]) return res.SetResult(false, 1, "Position " + std::to_string(v) + " out of range");
    const int64_t n = R.Count();
    TDims J = TDims::Ones();
    for (int64_t e = 0; e < n; ++e) {
        // I: W's index for R's index J
        TDims I;
        // R lacks dimension k, and the dimensions before it sit one place later behind a leading
        // 1. For W 1x1x1x1x4x2x3 and k = 5, R is 1x1x1x1x1x2x3: J[2..5] supply I[1..4], J[6] and
        // J[7] keep their places, and I[5] is filled below.
        for (int i = 1; i < k; ++i) I[i] = J[i + 1];
        for (int i = k + 1; i <= 7; ++i) I[i] = J[i];
        T value{};
        if (v >= 1) {
            I[k] = v;
            value = W.GetValueNx(I);
        } else {
            // A Boolean reduction is a logical and, so it must start at true; sums and joined
            // strings start from the zero or empty value.
            if constexpr (std::is_same_v<T, bool>) value = true;
            for (int64_t p = 1; p <= W.DimLen[k]; ++p) {
                I[k] = p;
                const T x = W.GetValueNx(I);
                if constexpr (std::is_same_v<T, bool>) value = value && x;
                else if constexpr (std::is_same_v<T, std::string>) value += x + "\r\n";
                else value = T(value + x);
            }
        }
        R.Root[e] = value;
        // next J, innermost fastest
        for (int i = 7; i >= 1; --i) {
            if (++J[i] <= R.DimLen[i]) break;
            J[i] = 1;
        }
    }
    return res.SetResult(true);
}

}  // namespace

template <class T>
int64_t THVMatBase<T>::Count() const {
    // Root is tested first because AllocMat can leave lengths set with no store behind them.
    return Root ? LayoutCount(DimLen) : 0;
}

template <class T>
int64_t THVMatBase<T>::OffsetNx(const TDims& ix) const {
    if (!Root) RangeFail();
    int64_t off = 0;
    for (int k = 1; k <= 7; ++k) {
        // Testing each index separately matters: an index too large in one dimension could
        // otherwise still give an offset inside the store, but of another element.
        if (ix[k] < 1 || ix[k] > DimLen[k]) RangeFail();
        // For lengths 1x1x1x1x2x3x4 and index (1,1,1,1,2,3,4) the offset grows 1, then 1*3+2 = 5,
        // then 5*4+3 = 23, the last of 24 elements.
        off = off * DimLen[k] + (ix[k] - 1);
    }
    return off;
}

template <class T>
int64_t THVMatBase<T>::OffsetRx(const TDims& ix) const {
    TDims r;
    for (int k = 1; k <= 7; ++k) r[k] = ix[8 - k];
    return OffsetNx(r);
}

template <class T>
std::span<T> THVMatBase<T>::GetDNx(int k, const TDims& ix) {
    if (k < 1 || k > 7) RangeFail();
    if (!Root) return {};
    TDims first = TDims::Ones();
    // The ignored indices stay 1, which is where the block starts, so out-of-range values there do
    // no harm.
    for (int i = 1; i <= 7 - k; ++i) first[i] = ix[i];
    int64_t block = 1;
    for (int i = 8 - k; i <= 7; ++i) block *= DimLen[i] > 0 ? DimLen[i] : 0;
    // Leaves before OffsetNx, which would raise an error for a dimension of length 0. The span
    // returned below does not own the store, so some matrix must keep holding it while the span is
    // in use.
    if (block == 0 || Count() == 0) return {};
    return std::span<T>(Root.get() + OffsetNx(first), size_t(block));
}

template <class T>
int64_t THVMatBase<T>::MemNeeded(const TDims& d) {
    // 64-bit arithmetic without overflow checks (wraps)
    uint64_t N = 1, B = 0, run = 1;
    for (int i = 1; i <= 7; ++i) N *= uint64_t(d[i]);
    for (int i = 1; i <= 6; ++i) {
        run *= uint64_t(d[i]);
        // B sums the products of the leading lengths, which is the number of nested arrays below
        // the outermost one; each is charged 24 bytes plus k.
        B += run;
    }
    const int64_t k = d[7] == 1 ? 8 : 4;
    const uint64_t e = uint64_t(MatTraits<T>::Bytes(k));
    // For double and 1x1x1x1x1x3x4, N = 12, B = 5*1 + 3 = 8 and k = 4, giving 8*12 + 24*8 + 4*8 +
    // 16 = 336.
    return int64_t(e * N + 24 * B + uint64_t(k) * B + 16);
}

template <class T>
TResult THVMatBase<T>::EnoughMem(const TDims& ADimLen) {
    TResult r;
    r.Clear(false, 0);
    const int64_t need = MemNeeded(ADimLen);
    const uint64_t freeMb = MemFreeMb();
    const uint64_t freeBytes = freeMb * 1048576ull;
    // A need exactly equal to the free bytes passes.
    if (need > 0 && freeBytes < uint64_t(need)) {
        std::string msg = std::string("Not enough memory for ") + MatTraits<T>::Name + " array size (" +
                          NumDimRep(ADimLen, 7, '*') + ") " + "\r\n" + "Required: " +
                          std::to_string(need / 1048576) + " MB, " + "\r\n" + "Available: " +
                          std::to_string(freeBytes / 1048576) + " MB. " + "\r\n" + "Already used: " +
                          std::to_string(WorkingSetMB()) + " MB. " + "\r\n";
        return r.SetResult(false, -1, msg);
    }
    return r.SetResult(true);
}

// Assigning a fresh record drops only this record's share of the store; copies keep the data, and
// the last holder to go destroys it.
template <class T>
TResult THVMatBase<T>::FreeMat() {
    *this = THVMatBase<T>{};
    TResult r;
    r.Clear(true, 0);
    return r;
}

template <class T>
TResult THVMatBase<T>::AllocMat(const TDims& ANewDims) {
    // The old contents go before the check, so a refused allocation leaves an empty matrix with
    // zero lengths, not the previous one.
    TResult r = FreeMat();
    r.SetResult(EnoughMem(ANewDims));
    if (r.NotOK()) return r;
    DimLen = ANewDims;
    // Only the first length decides whether Root is null. A zero further in, as in 1x1x1x1x1x0x3,
    // gets a one-element store while Count() is 0, so loops must be bounded by Count(), not by
    // Root.
    if (ANewDims[1] > 0) {
        const int64_t n = LayoutCount(ANewDims);
        Root = std::make_shared<T[]>(size_t(n > 0 ? n : 1));
    }
    return r;
}

template <class T>
TResult THVMatBase<T>::ReduceMat(const TDims& ACondense, THVMatBase& ANewHVMat) const {
    IMathExcept guard = SetMathExceptMask(63);
    TResult r;
    r.Clear(false, 0);
    if (!Root) return r.SetResult(false, 1, "Unexpected Nil Root Pointer");
    // The target is emptied before W takes its share of this matrix, so the target must be a
    // different record.
    r.SetResult(ANewHVMat.FreeMat());
    // W shares the store rather than copying it. That leaves the source unchanged because Condense
    // only reads W and writes to a newly allocated R.
    THVMatBase W = *this;
    TDims C = ACondense;
    int passes = 0;
    std::string err;
    for (;;) {
        // Leading dimensions of length 1 have nothing to condense, so their codes are cleared.
        // This is repeated in each pass because a pass moves a new 1 to the front.
        for (int k = 1; k <= 7 && W.DimLen[k] == 1; ++k) C[k] = -1;
        int sel = 0;
        // Picks the longest dimension still to be condensed, the lower number on a tie, so later
        // passes work on as few elements as possible.
        for (int k = 1; k <= 7; ++k)
            if (C[k] != -1 && (sel == 0 || W.DimLen[k] > W.DimLen[sel])) sel = k;
        if (sel == 0) break;
        // Must be read before C is rewritten below. Lengths and codes are both reduced at sel, so
        // that C[k] goes on describing W.DimLen[k].
        const int64_t v = C[sel];
        ++passes;
        TDims newLen;
        ReduceDim(W.DimLen, newLen, sel, 1, err);
        ReduceDim(C, C, sel, -1, err);
        THVMatBase R;
        r.SetResult(R.AllocMat(newLen));
        if (r.NotOK()) return r;
        r.SetResult(Condense(W, sel, v, R));
        if (r.NotOK()) return r;
        if (passes >= 2) W.FreeMat();
        W = R;
    }
    ANewHVMat = W;
    // The result may have only dimensions 6 and 7 longer than 1. On this error the target already
    // holds the condensed matrix.
    for (int k = 1; k <= 5; ++k) {
        if (ANewHVMat.DimLen[k] != 1)
            return r.SetResult(false, 1, "Logic error, Dims are " + DimRep(ANewHVMat.DimLen, 7, 'x'));
    }
    return r.SetResult(true);
}

template <class T>
TResult THVMatBase<T>::FillMat(const T&) {
    return TResult{};
}

template <class T>
TResult THVMatBase<T>::CopyToMat(THVMatBase& ADestMat) const {
    IMathExcept guard = SetMathExceptMask(63);
    TResult r;
    r.Clear(true, 0);
    // This share also keeps the old store alive when AllocMat frees the destination.
    const THVMatBase src = *this;  // ADestMat may be this matrix
    TResult a = ADestMat.AllocMat(src.DimLen);
    if (a.NotOK()) return r.SetResult(a);
    const int64_t n = src.Count();
    // Only lengths and elements are carried over; the summary figures of the destination stay zero
    // from AllocMat.
    if (n > 0) std::copy(src.Root.get(), src.Root.get() + n, ADestMat.Root.get());
    return r;
}

template <class T>
TResult THVMatBase<T>::ReDimMat(const TDims& ANewDims) {
    IMathExcept guard = SetMathExceptMask(63);
    TResult r;
    r.Clear(false, 0);
    if (!Root) return r.SetResult(false, 1, "Unexpected nil Root");
    if (DimLen == ANewDims) return r.SetResult(true);
    // The new matrix is built beside the old one, so a refused allocation leaves this record as it
    // was.
    THVMatBase N;
    r.SetResult(N.AllocMat(ANewDims));
    if (r.NotOK()) return r;
    TDims C;
    for (int k = 1; k <= 7; ++k) C[k] = std::min(DimLen[k], ANewDims[k]);
    if (N.Root && LayoutCount(C) > 0) {
        TDims I = TDims::Ones();
        for (;;) {
            // The offsets are computed separately because the strides differ: going from 2x2 to
            // 3x3, the second row moves from offset 2 to offset 3. Each copy covers the
            // overlapping part of one innermost vector.
            const int64_t so = OffsetNx(I), dof = N.OffsetNx(I);
            std::copy(Root.get() + so, Root.get() + so + C[7], N.Root.get() + dof);
            int i = 6;
            for (; i >= 1; --i) {
                if (++I[i] <= C[i]) break;
                I[i] = 1;
            }
            // i reaches 0 when every outer index has wrapped, so the whole overlap is done.
            if (i < 1) break;
        }
    }
    // Also clears the summary figures, which described the old contents. Copies of the record keep
    // the old store and no longer share with this one.
    FreeMat();
    Root = N.Root;
    DimLen = N.DimLen;
    return r.SetResult(true);
}

template <class T>
TResult THVMatBase<T>::ArithMat(const THVMatBase&, THVMatBase&, bool, TMatOp) {
    return TResult{};
}

template <class T>
TResult THVMatBase<T>::TestZeroMat() const {
    IMathExcept guard = SetMathExceptMask(63);
    TResult r;
    r.Clear(true, 0);
    const int64_t n = Count();
    for (int64_t e = 0; e < n; ++e) {
        if (!MatTraits<T>::IsZero(Root[e])) {
            TDims I;
            int64_t rest = e;
            // Reverses OffsetNx from the innermost dimension outwards. For 1x1x1x1x2x2x3 and e =
            // 6: 6 % 3 + 1 = 1, then 2 % 2 + 1 = 1, then 1 % 2 + 1 = 2, giving 1x1x1x1x2x1x1.
            for (int k = 7; k >= 1; --k) {
                I[k] = rest % DimLen[k] + 1;
                rest /= DimLen[k];
            }
            return r.SetResult(false, I[7], "First non-zero at " + DimRep(I, 7, 'x'));
        }
    }
    return r;
}

template <class T>
TResult THVMatBase<T>::ScaleMat(const T&) {
    return TResult{};
}

template <class T>
TResult THVMatBase<T>::Vec2Mat(const THVDim1<T>& AVec) {
    TResult r;
    if (AVec.empty()) return r;
    const int64_t n = Count();
    const int64_t avail = int64_t(AVec.size()) - 1;
    const int64_t m = std::min(n, avail);
    // A short vector still fills the elements it reaches before the error is returned; surplus
    // entries are ignored.
    for (int64_t e = 0; e < m; ++e) Root[e] = AVec[size_t(e + 1)];
    if (m < n) return r.SetResult(false, 1, "Vector too short");
    return r.SetResult(true);
}

template <class T>
TResult THVMatBase<T>::Mat2Vec(THVDim1<T>&) const {
    return TResult{};
}

template <class T>
TResult THVMatBase<T>::TransposeMat(THVDim2<T>& AMat) {
    IMathExcept guard = SetMathExceptMask(63);
    TResult r;
    r.Clear(false, 0);
    if (AMat.size() < 2) return r.SetResult(false, 1, "Unexpected empty array");
    const int64_t rows = int64_t(AMat.size()) - 1;
    // The first row sets the width. Longer rows lose their surplus and shorter ones are refused
    // before anything changes. If row 1 is wholly empty, cols is -1 and the result is an empty
    // array.
    const int64_t cols = int64_t(AMat[1].size()) - 1;
    for (int64_t i = 1; i <= rows; ++i)
        if (int64_t(AMat[size_t(i)].size()) - 1 < cols) return r.SetResult(false, 1, "Unequal vector lengths");
    THVDim2<T> t;
    THVGenArrays<THVDim2<T>>::HVSetLengthB1(t, {cols, rows});
    for (int64_t i = 1; i <= rows; ++i)
        for (int64_t j = 1; j <= cols; ++j) t[size_t(j)][size_t(i)] = AMat[size_t(i)][size_t(j)];
    AMat = std::move(t);
    return r.SetResult(true);
}

template <class T>
void THVMatBase<T>::QuickSortMatRows(THVDim2<T>& AMat, TDimNo ACol, int64_t AL, int64_t AR, bool ADesc) {
    auto cmp = [](const T& a, const T& b) { return MatTraits<T>::Compare(a, b); };
    const size_t col = ACol;
    for (;;) {
        int64_t i = AL, j = AR;
        // Held by value because the exchanges below may move the pivot's row.
        const T pivot = AMat[col][size_t((AL + AR) / 2)];
        // The scans stop at the ends of the rows being sorted: a key that
        // equals nothing (a NaN pivot) is no stop of its own. With keys that
        // compare consistently the pivot or a swapped row stops each scan
        // first, so the bounds change no result.
        do {
            if (!ADesc) {
                while (i < AR && cmp(AMat[col][size_t(i)], pivot) < 0) ++i;
                while (j > AL && cmp(AMat[col][size_t(j)], pivot) > 0) --j;
            } else {
                while (i < AR && cmp(AMat[col][size_t(i)], pivot) > 0) ++i;
                while (j > AL && cmp(AMat[col][size_t(j)], pivot) < 0) --j;
            }
            // Keys equal to the pivot stop both scans and are exchanged too, so rows with equal
            // keys do not keep their order.
            if (i <= j) {
                // Moves the row in every column, so all columns need entries up to AR.
                for (size_t c = 1; c < AMat.size(); ++c) {
                    T tmp = AMat[c][size_t(i)];
                    AMat[c][size_t(i)] = AMat[c][size_t(j)];
                    AMat[c][size_t(j)] = tmp;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion, the right part by going round the loop with a new
        // AL.
        if (AL < j) QuickSortMatRows(AMat, ACol, AL, j, ADesc);
        AL = i;
        if (i >= AR) break;
    }
}

template <class T>
THVDim2<T>& THVMatBase<T>::SortMatRows(THVDim2<T>& AMat, TDimNo ACol, bool ADesc) {
    if (ACol < AMat.size()) {
        const int64_t high = int64_t(AMat[ACol].size()) - 1;
        // The row count comes from the key column, and fewer than two rows need no sorting.
        if (high > 1) QuickSortMatRows(AMat, ACol, 1, high, ADesc);
    }
    return AMat;
}

template <class T>
T THVMatBase<T>::GetValue(const TDims& ix) const {
    // Covers only a missing store; a bad index into an allocated matrix still raises ERangeError.
    if (!Root) return T{};
    return GetValueNx(ix);
}

template <class T>
void THVMatBase<T>::SetValue(const T& v, const TDims& ix) {
    if (!Root) return;
    SetValueNx(v, ix);
}

// These match the extern template lines in the header, so another element type needs an entry in
// both places besides its MatTraits.
template struct THVMatBase<double>;
template struct THVMatBase<int32_t>;
template struct THVMatBase<std::string>;
template struct THVMatBase<bool>;

}  // namespace vx
