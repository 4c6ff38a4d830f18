// Writing Header Array files: the whole-file writer, one header as a file,
// and the records of each kind of header.
#include "harwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "hardata.h"
#include "harread.h"
#include "matarith.h"
#include "ownfiles.h"
#include "recordio.h"
#include "stringlists.h"
#include "strutil.h"
#include "winhelpers.h"

namespace vx {

// The writers copy integers and reals into records with memcpy, so the bytes in memory are the
// bytes in the file. PutInt alone builds its bytes by shifting.
static_assert(std::endian::native == std::endian::little, "record fields are written in host byte order");

namespace {

// Counts, lengths and positions go out as 32-bit integers, so this is the ceiling that sizes are
// tested against before they are narrowed.
constexpr int64_t MaxInt = 2147483647;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// File lengths of a header: entry j is file dimension j.
TDims FileDimsOf(const THVHeader& H) {
    // OrigDims runs the other way round: file dimension 1 is OrigDims[7] and file dimension 7 is
    // OrigDims[1]. The block writers rely on dimension 1 being the fastest.
    TDims d = TDims::Ones();
    for (int j = 1; j <= 7; ++j) d[j] = H.OrigDims[8 - j];
    return d;
}

// a * b, or the largest 64-bit value when that overflows.
int64_t SatMul(int64_t a, int64_t b) {
    // Callers pass lengths and counts that are not negative, so the largest value is the right end
    // to saturate at, and a later comparison with a limit then fails as it should.
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) return std::numeric_limits<int64_t>::max();
    return r;
}

// Bytes of little-endian 32-bit integers.
void PutInt(std::vector<unsigned char>& buf, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int k = 0; k < 4; ++k) buf.push_back(uint8_t(u >> (8 * k)));
}

// Writes one record of plain integers, with no leading bytes of its own. Each call gives a
// separate record, so integers that belong together must go in one call.
bool WriteInts(TStream& F, std::initializer_list<int32_t> ints, bool Fuji, std::string& Emes) {
    std::vector<int32_t> v(ints);
    return WriteRecBuf(F, nullptr, 0, v.data(), int64_t(v.size()), 4, Fuji, Emes);
}

// The name record comes first in each kind of header, before the description, and is 4 bytes long.
bool WriteNameRecord(const THVHeader& H, TStream& F, bool Fuji, std::string& Emes) {
    unsigned char name[4];
    MkCharArr(H.Header, name, 4);
    return WriteLaheyRec(F, name, 4, Fuji, Emes);
}

bool IsDoubleType(const std::string& t) { return t == "DE" || t == "DL"; }

// The element-name list of set dimension j goes out as one record.
int64_t ElementRecordBytes(int64_t len) { return 16 + SatMul(12, len); }

// The first and last index of each dimension of a full block (14 values,
// dimension 1 first): dimensions below b whole, chunk lo..hi of dimension
// b, and dimensions above b at the indices of outer index o (0-based, over
// dimensions b+1..7 with b+1 fastest).
void BlockBounds(const TDims& d, int b, int64_t lo, int64_t hi, int64_t o, int32_t* bounds) {
    // The outer index is taken apart like a number with mixed digits, dimension b+1 being the
    // lowest digit. With b = 1, d[2] = 3, d[3] = 2 and o = 4, dimension 2 gets 4 % 3 + 1 = 2, o
    // becomes 1, and dimension 3 gets 1 % 2 + 1 = 2.
    for (int m = 1; m <= 7; ++m) {
        int64_t first = 1, last = d[m];
        if (m == b) {
            first = lo;
            last = hi;
        } else if (m > b) {
            first = last = o % d[m] + 1;
            o /= d[m];
        }
        bounds[2 * m - 2] = int32_t(first);
        bounds[2 * m - 1] = int32_t(last);
    }
}

// The blocks of a full array made by a source of equal slices, in the
// 4-byte record form, when every slice is a whole number of block rows: the
// slices then take equal, known stretches of the file, and one pass over
// the source fills all of them together. Stretches of each slice are put
// together in memory and written at their place in the file. The bytes are
// those the blocks give one after another. `taken` false: the shape does
// not allow it and nothing was written.
bool WriteFullSliced(const TRealSource& source, int64_t total, const TDims& d, const TFullBlockPlan& plan, int32_t vs,
                     TStream& F, bool& taken, std::string& Emes) {
    taken = false;
    const int b = plan.b;
    const int64_t n = source.SliceLength();
    // Blocks do not cross an outer index, so a slice made of whole rows starts and ends on a block
    // boundary. With L = 10, d[b] = 20 and slices of 400 values, a row is 200 values and each
    // slice holds 2 rows.
    const int64_t row = plan.L * d[b];  // elements of one outer index
    // Returning true with taken still false is no error: the caller goes on to its block by block
    // loop, which can start afresh because the stream has not been touched.
    if (n <= 0 || total <= 0 || total % n != 0 || n % row != 0) return true;
    const int64_t S = total / n;
    const int64_t rowsPerSlice = n / row;
    // Bytes of a block of `count` values: its position record (4 + 4 + 60 +
    // 4) and its values record (4 + 4 + 4 + values + 4).
    auto blockBytes = [&](int64_t count) { return int64_t(72) + 16 + count * vs; };
    // The last chunk of a row may be shorter than the others, so the bytes of one row are summed
    // chunk by chunk and then multiplied by the rows in a slice. All slices come out equally long,
    // and slice s starts at base + s * sliceBytes.
    int64_t sliceBytes = 0;
    for (int64_t c = 1; c <= plan.C; ++c) {
        const int64_t lo = (c - 1) * plan.R + 1, hi = std::min(c * plan.R, d[b]);
        sliceBytes += blockBytes(plan.L * (hi - lo + 1));
    }
    sliceBytes *= rowsPerSlice;
    taken = true;
    const std::string diskFull = "cannot write to disk (probably not enough disk space)";
    const std::string tags = " [WriteRecBuf] [WriteIt]";
    int64_t base = 0;
    try {
        // The array starts wherever the stream stands now, after the records already written for
        // this header and for those before it. All later positions are counted from here.
        base = F.Position();
    } catch (const std::exception&) {
        Emes = diskFull + tags;
        return false;
    }
    // One buffer per slice, written out when it holds this many bytes.
    constexpr int64_t kFlushBytes = int64_t(2) << 20;
    // Elements of every slice taken in one stretch.
    constexpr int64_t kStretch = 32768;
    // A stretch adds less than this to a slice's bytes.
    const int64_t stretchBytes = blockBytes(kStretch + MaxFullBlockValues) * 2;
    struct Pending {
        std::unique_ptr<unsigned char[]> bytes;  // written before they are read
        int64_t used = 0;
        int64_t at = 0;  // offset of bytes[0] within the slice's stretch of the file
    };
    std::vector<Pending> pending(static_cast<size_t>(S));
    // A buffer is tested for flushing after a whole stretch has been added, so it needs room for
    // just under the flush limit plus one more stretch. put32 and blanks do no bounds check and
    // depend on this size.
    for (Pending& p : pending) p.bytes = std::make_unique_for_overwrite<unsigned char[]>(size_t(kFlushBytes + stretchBytes));
    // Writes what slice s has gathered and moves its offset on. The position is set at each call
    // because the flushes of other slices move the stream in between.
    auto flush = [&](int64_t s) {
        Pending& p = pending[size_t(s)];
        // An empty buffer succeeds without touching the stream, so the closing loop can call this
        // for every slice, even one that was flushed just before.
        if (p.used == 0) return true;
        int64_t done = 0;
        TSysResult r;
        try {
            F.SetPosition(base + s * sliceBytes + p.at);
        } catch (const std::exception&) {
            Emes = diskFull + tags;
            return false;
        }
        r = BlockWrite(F, p.bytes.get(), p.used, done);
        if (!r.OK || done != p.used) {
            if (r.OK) IOResult();
            Emes = (r.OK ? std::string("Count<>LenElms") : diskFull) + tags;
            return false;
        }
        p.at += p.used;
        p.used = 0;
        return true;
    };
    auto put32 = [](Pending& p, int32_t x) {
        std::memcpy(p.bytes.get() + p.used, &x, 4);
        p.used += 4;
    };
    // The four blanks that follow the leading length of a record and count towards that length.
    auto blanks = [](Pending& p) {
        std::memset(p.bytes.get() + p.used, ' ', 4);
        p.used += 4;
    };
    std::vector<double> made(static_cast<size_t>(MaxFullBlockValues));
    const int64_t blocksPerSlice = rowsPerSlice * plan.C;
    // Block j of a slice (0-based): its outer row and chunk.
    int64_t j = 0;
    while (j < blocksPerSlice) {
        // The blocks of this stretch: j .. jEnd - 1.
        int64_t jEnd = j, elements = 0;
        // The first block is taken whatever its size, so the loop advances even when one block
        // exceeds kStretch. The stretch can therefore overshoot by up to one block, which the
        // buffer size allows for.
        while (jEnd < blocksPerSlice && (elements == 0 || elements < kStretch)) {
            const int64_t c = jEnd % plan.C + 1;
            elements += plan.L * (std::min(c * plan.R, d[b]) - (c - 1) * plan.R);
            ++jEnd;
        }
        // Every slice gets the same blocks j to jEnd - 1 before any slice moves on, so the source
        // is asked for the same part of each slice in turn and all buffers grow at the same rate.
        for (int64_t s = 0; s < S; ++s) {
            Pending& p = pending[size_t(s)];
            for (int64_t k = j; k < jEnd; ++k) {
                const int64_t r = k / plan.C, c = k % plan.C + 1;
                const int64_t lo = (c - 1) * plan.R + 1, hi = std::min(c * plan.R, d[b]);
                const int64_t count = plan.L * (hi - lo + 1);
                const int64_t o = s * rowsPerSlice + r;  // outer index over dimensions b+1..7
                const int64_t g = o * plan.C + (c - 1);  // block number in the file
                // Record numbers count down to 1, and block g uses two of them. With 3 blocks
                // plan.K is 7 and belongs to the size record; block 0 takes 6 and 5, block 1 takes
                // 4 and 3, block 2 takes 2 and 1.
                const int32_t Kpos = int32_t(plan.K - 1 - 2 * g);
                // Position record.
                put32(p, 64);
                blanks(p);
                put32(p, Kpos);
                int32_t bounds[14];
                BlockBounds(d, b, lo, hi, o, bounds);
                for (const int32_t x : bounds) put32(p, x);
                put32(p, 64);
                // Values record.
                const int32_t len = int32_t(8 + count * vs);
                put32(p, len);
                blanks(p);
                put32(p, Kpos - 1);
                // Offset within the slice: r full rows, then the chunks before lo, each step of
                // dimension b being L values. Adding s * n makes it the offset in the whole array
                // that Fill is given.
                const int64_t at = (r * d[b] + (lo - 1)) * plan.L;
                source.Fill(s * n + at, count, made.data());
                unsigned char* out = p.bytes.get() + p.used;
                p.used += count * vs;
                if (vs == 8) {
                    std::memcpy(out, made.data(), size_t(count) * 8);
                } else {
                    for (int64_t e = 0; e < count; ++e) {
                        const float f = float(made[size_t(e)]);
                        std::memcpy(out + e * 4, &f, 4);
                    }
                }
                put32(p, len);
            }
            if (p.used >= kFlushBytes && !flush(s)) return false;
        }
        j = jEnd;
    }
    for (int64_t s = 0; s < S; ++s)
        if (!flush(s)) return false;
    try {
        // The next header must start right behind the last slice. The end is set outright, so it
        // does not depend on which flush happened to come last.
        F.SetPosition(base + S * sliceBytes);
    } catch (const std::exception&) {
        Emes = diskFull + tags;
        return false;
    }
    return true;
}

}  // namespace

HarWriteSettings& HarWriteUnit() {
    // The settings are made once, at the first call, and the registry key is looked up then.
    // Callers get a reference to the one shared object, so a change made through it affects every
    // later write.
    static HarWriteSettings settings = [] {
        HarWriteSettings s;
        s.SparseThreshold = 60;
        // ChooseSparse takes 100 as sparse storage switched off; with 60, an array goes out sparse
        // when more than 60 percent of it is zero.
        s.SparseThreshold = IsHVRegKeySet("UseSparse", true) ? 60 : 100;
        return s;
    }();
    return settings;
}

int64_t RoundHalfEven(double x) {
    double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
    return int64_t(f);
}

// Finds how to cut the array into blocks of at most MaxFullBlockValues values. If that limit were
// 1000, dimensions 20 x 30 x 10 would give b = 3, L = 600, R = 1, C = 10, O = 1, S = 10 and K =
// 21. A dimension below 1 gives false, which callers treat as an empty array, not as a failure.
bool PlanFullBlocks(const TDims& d, TFullBlockPlan& plan) {
    plan = TFullBlockPlan();
    for (int j = 1; j <= 7; ++j)
        if (d[j] < 1) return false;
    int64_t prefix = 1;
    int b = 1;
    for (int k = 1; k <= 7; ++k) {
        // Dimension k can be the split dimension as long as the product of those below it fits in
        // one block. Testing before the product is extended leaves b at the last such k, or at 7
        // when the first six fit together.
        if (prefix > MaxFullBlockValues) break;
        b = k;
        prefix = SatMul(prefix, d[k]);
    }
    int64_t L = 1;
    // This product cannot overflow, as the loop above let it through as no larger than
    // MaxFullBlockValues. For the same reason the division for R gives at least 1.
    for (int k = 1; k < b; ++k) L *= d[k];
    int64_t O = 1;
    for (int k = b + 1; k <= 7; ++k) O = SatMul(O, d[k]);
    plan.b = b;
    plan.L = L;
    plan.R = std::min(MaxFullBlockValues / L, d[b]);
    // Rounded up, so a shorter last chunk is counted: d[b] = 10 with R = 4 gives 3 chunks, of 4, 4
    // and 2.
    plan.C = (d[b] + plan.R - 1) / plan.R;
    plan.O = O;
    plan.S = SatMul(O, plan.C);
    // One record for the sizes and two for each block. When that would overflow, K becomes the
    // largest value, and the writer's test against MaxInt then refuses the array.
    plan.K = plan.S > (std::numeric_limits<int64_t>::max() - 1) / 2 ? std::numeric_limits<int64_t>::max()
                                                                      : 2 * plan.S + 1;
    return true;
}

bool CheckRecordSizes(const THVHeader& H, std::string& Emes) {
    Emes.clear();
    const std::string who = "Header " + Quoted(H.Header) + " is too large to be written: ";
    const std::string limit = " bytes, more than the " + std::to_string(MaxHarBuf) + " a reader takes";
    const std::string& t = H.HeadType();
    if (t == "1C") {
        // Strings go out in a single record. The 16 bytes are the blanks and the three integers
        // that stand before them.
        const int64_t need = 16 + SatMul(std::max(H.NumString, 0), std::max(H.LenString, 0));
        if (need > MaxHarBuf) {
            Emes = who + "its strings need a record of " + std::to_string(need) + limit;
            return false;
        }
    } else if (t == "2I") {
        if (H.NumRow > 0 && H.NumCol > 0) {
            // The same split into columns per record as in Write2IData; the two must be changed
            // together, or this check measures records that are not the ones written.
            const int64_t perRecord = std::max<int64_t>(1, MaxIntsPerRecord / H.NumRow);
            // The 32 bytes are the blanks and the seven integers that begin each record of a 2I
            // header.
            const int64_t need = 32 + SatMul(SatMul(H.NumRow, std::min<int64_t>(perRecord, H.NumCol)), 4);
            if (need > MaxHarBuf) {
                Emes = who + "one column needs a record of " + std::to_string(need) + limit;
                return false;
            }
        }
    } else if (H.IsRealType) {
        // All seven lengths are tested first, because they are written as 32-bit integers. It also
        // keeps the byte count of the element names below from overflowing.
        for (int j = 1; j <= 7; ++j) {
            if (H.OrigDims[8 - j] > MaxInt) {
                Emes = who + "dimension " + std::to_string(j) + " is longer than " + std::to_string(MaxInt);
                return false;
            }
        }
        // The count of sets comes from the labels and may be out of range; clamped to 0..7, it
        // keeps the indexes into OrigDims and the set arrays valid.
        const int n = std::clamp(H.redetails.AcDim, 0, 7);
        for (int j = 1; j <= n; ++j) {
            // Sets with another mark than 'k' are passed over, since this limit concerns the list
            // of element names.
            if (H.redetails.RDelst[j] != 'k') continue;
            const int64_t need = ElementRecordBytes(H.OrigDims[8 - j]);
            if (need > MaxHarBuf) {
                Emes = who + "the element names of set " + H.redetails.StName[j] + " need a record of " +
                       std::to_string(need) + limit;
                return false;
            }
        }
    }
    return true;
}

// ---- one header -------------------------------------------------------------------

bool CheckV1Dims(const THVHeader& H, std::string& Emes) {
    Emes.clear();
    if (H.IsRealType && H.OrigNDim >= 8) {
        Emes = "More than 7 dimensions";
        return false;
    }
    return true;
}

// Decides between full and sparse storage and, as a side effect, brings ElmCount and NonZeroCount
// of the matrix up to date. WriteRealSparse takes both numbers as they stand, so it must come
// after this.
bool ChooseSparse(THVHeader& H, bool& sparse, std::string& Emes) {
    Emes.clear();
    sparse = false;
    const int32_t T = HarWriteUnit().SparseThreshold;
    // Leaves before any counting, so nothing is scanned when sparse storage is off. The full
    // writer does not use the counts.
    if (T >= 100) return true;
    // With no matrix in memory the source itself supplies the number of nonzeros, and the element
    // count comes from the dimensions.
    if (H.RealMat.RootNil() && H.RealSource) {
        H.RealMat.ElmCount = DimProd(H.RealMat.DimLen);
        H.RealMat.NonZeroCount = H.RealSource->NonZeroCount();
    } else if (!CountNonZeroes(H.RealMat, Emes)) {
        Emes += " [ChooseSparse]";
        return false;
    }
    const int64_t n = H.RealMat.ElmCount;
    // Empty arrays stay full, and so do those whose element positions would not fit in the 32-bit
    // integers of the sparse form.
    if (n <= 0 || n > MaxInt) return true;
    if (T <= 0) {
        sparse = true;
        return true;
    }
    // The nonzero share is rounded first, then subtracted. With 1000 elements and 395 nonzeros,
    // 39.5 rounds to 40, which leaves 60 percent zeros and full storage at threshold 60; with 394
    // it rounds to 39, and 61 percent zeros gives sparse.
    const int64_t zeroPercent = 100 - RoundHalfEven(100.0 * double(H.RealMat.NonZeroCount) / double(n));
    sparse = zeroPercent > T;
    return true;
}

bool writedesc(TStream& F, const std::string& type, const std::string& storage, const std::string& longName,
               const int32_t* ints, int32_t nInts, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [WriteDesc]";
    int32_t expected = 0;
    // The number of integers depends on type and storage, and a caller passing another number is
    // refused before anything is written.
    if (!GetIntsExpected(type, storage, expected, Emes)) {
        Emes += tag;
        return false;
    }
    if (nInts != expected) {
        Emes = "Bad NInts" + tag;
        return false;
    }
    // The text part has fixed places: type in bytes 0-1, storage in 2-5 and long name in 6-75. The
    // integers follow in the same record.
    unsigned char chars[76];
    MkCharArr(type, chars, 2);
    MkCharArr(storage, chars + 2, 4);
    MkCharArr(longName, chars + 6, 70);
    if (!WriteRecBuf(F, chars, 76, ints, nInts, 4, Fuji, Emes)) {
        Emes += tag;
        return false;
    }
    return true;
}

// Writes what comes before the values of a real header: name record, description and, for labelled
// types, the set records. StoreMethod must be final by now, because it goes into the description.
bool WriteRealStart(THVHeader& H, TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [WriteRealStart]";
    // Callers often pass Emes itself as the text. That works because text + tag is built as a new
    // string before it is assigned.
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    if (!H.IsRealType) return fail("Not a real type Header");
    if (H.RealMat.RootNil() && !H.RealSource) return fail("RealMat.Root=nil");
    if (!WriteNameRecord(H, F, Fuji, Emes)) return fail(Emes);
    const TDims fd = FileDimsOf(H);
    // The first integer is the number of dimensions, which is 7 for every real header; unused
    // dimensions are written with their lengths too.
    int32_t ints[8] = {7};
    for (int j = 1; j <= 7; ++j) ints[j] = int32_t(fd[j]);
    const std::string t = H.HeadType();
    if (t == "RL" || t == "DL") {
        if (!writedesc(F, t, H.StoreMethod, H.Name, ints, 8, Fuji, Emes)) return fail(Emes);
        return true;
    }
    std::string why;
    // The text in why is dropped, because labels that fail this test do not fail the header: it is
    // written below as DL or RL, the type without labels.
    if (H.ValidREDetails(why)) {
        // Tested before the description goes out, since the description announces a labelled type
        // and the set records have to follow it.
        if (!H.CheckDupeSetSize(Emes)) return fail(Emes);
        if (!writedesc(F, t, H.StoreMethod, H.Name, ints, 8, Fuji, Emes)) return fail(Emes);
        if (!WriteOrgREData(F, H.redetails, fd, H.SetElements, Fuji, Emes)) return fail(Emes);
        return true;
    }
    // Labels that do not hold together are left out.
    if (!writedesc(F, t == "DE" ? "DL" : "RL", H.StoreMethod, H.Name, ints, 8, Fuji, Emes)) return fail(Emes);
    return true;
}

bool WriteV1RealFull(THVHeader& H, TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [WriteV1RealFull]";
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    // The guard lives to the end of the function, so it also covers the conversions to float made
    // inside WriteFullSliced.
    IMathExcept guard = SetMathExceptMask(63);
    // 8-byte reals go out in the same block layout as 4-byte ones.
    const bool dbl = IsDoubleType(H.HeadType());
    const int32_t vs = dbl ? 8 : 4;
    if (H.StoreMethod != "FULL") return fail("Unexpected Storage Method: " + Quoted(H.StoreMethod));
    // The source counts when there is no matrix in memory; a matrix that is present takes
    // precedence.
    const TRealSource* source = H.RealMat.RootNil() ? H.RealSource.get() : nullptr;
    if (H.RealMat.RootNil() && !source) return fail("RealMat.Root=nil");
    const TDims d = FileDimsOf(H);
    TFullBlockPlan plan;
    // An array with a dimension below 1 still gets three records, numbered 3, 2 and 1: the sizes,
    // the bounds 1..d of each dimension, and a values record that holds nothing but its number.
    if (!PlanFullBlocks(d, plan)) {
        if (!WriteInts(F, {3, 7, int32_t(d[1]), int32_t(d[2]), int32_t(d[3]), int32_t(d[4]), int32_t(d[5]),
                           int32_t(d[6]), int32_t(d[7])},
                       Fuji, Emes) ||
            !WriteInts(F, {2, 1, int32_t(d[1]), 1, int32_t(d[2]), 1, int32_t(d[3]), 1, int32_t(d[4]), 1,
                           int32_t(d[5]), 1, int32_t(d[6]), 1, int32_t(d[7])},
                       Fuji, Emes) ||
            !WriteInts(F, {1}, Fuji, Emes))
            return fail(Emes);
        return true;
    }
    if (plan.K > MaxInt) return fail("KREC>MaxInt");
    const int64_t total = source ? DimProd(H.RealMat.DimLen) : H.RealMat.Count();
    // The product on the left is the number of elements the dimensions promise. Without this test
    // the block loop would read past the end of a matrix that holds fewer.
    if (SatMul(SatMul(plan.O, d[plan.b]), plan.L) > total) return fail("RealMat smaller than its dimensions");
    int32_t K = int32_t(plan.K);
    if (!WriteInts(F, {K, 7, int32_t(d[1]), int32_t(d[2]), int32_t(d[3]), int32_t(d[4]), int32_t(d[5]),
                       int32_t(d[6]), int32_t(d[7])},
                   Fuji, Emes))
        return fail(Emes);
    --K;
    // WriteFullSliced lays out the record lengths itself in the 4-byte form, so it can stand in
    // for WriteRecBuf when Fuji is set and the source has slices. If it does not take the array,
    // the loop below writes everything.
    if (source && Fuji && source->SliceLength() > 0) {
        bool taken = false;
        if (!WriteFullSliced(*source, DimProd(H.RealMat.DimLen), d, plan, vs, F, taken, Emes)) return fail(Emes);
        if (taken) return true;
    }
    const double* values = H.RealMat.Data();
    // Room for the largest block, each value written before its block goes out.
    const auto buf = std::make_unique_for_overwrite<unsigned char[]>(size_t(plan.L * plan.R * vs));
    // Values made by a source are put together here first.
    std::vector<double> made(source ? size_t(plan.L * plan.R) : 0);
    const int b = plan.b;
    // Outer indices run slowest and chunks within them faster, the order of the values in memory,
    // so `at` rises steadily and a source is asked for its values from front to back.
    for (int64_t o = 0; o < plan.O; ++o) {
        for (int64_t c = 1; c <= plan.C; ++c) {
            const int64_t lo = (c - 1) * plan.R + 1, hi = std::min(c * plan.R, d[b]);
            int32_t pos[15];
            pos[0] = K;
            BlockBounds(d, b, lo, hi, o, pos + 1);
            if (!WriteRecBuf(F, nullptr, 0, pos, 15, 4, Fuji, Emes)) return fail(Emes + " [WriteIt]");
            --K;
            const int64_t count = plan.L * (hi - lo + 1);
            // Offset of the block's first value. With L = 600, d[b] = 10, o = 0 and lo = 3 it is
            // (0 + 2) * 600 = 1200.
            const int64_t at = (o * d[b] + (lo - 1)) * plan.L;
            const double* src = nullptr;
            if (source) {
                source->Fill(at, count, made.data());
                src = made.data();
            } else {
                src = values + at;
            }
            for (int64_t e = 0; e < count; ++e) {
                if (dbl) {
                    std::memcpy(buf.get() + e * 8, &src[e], 8);
                } else {
                    const float f = float(src[e]);
                    std::memcpy(buf.get() + e * 4, &f, 4);
                }
            }
            // K is the leading 4 bytes of the record and the values follow it. It drops after each
            // record, so the last values record carries 1.
            if (!WriteRecBuf(F, &K, 4, buf.get(), count, vs, Fuji, Emes)) return fail(Emes + " [WriteIt]");
            --K;
        }
    }
    return true;
}

bool WriteRealSparse(THVHeader& H, TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [WriteRealSparse]";
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    IMathExcept guard = SetMathExceptMask(63);
    if (H.StoreMethod != "SPSE") return fail("Unexpected Storage Method: " + Quoted(H.StoreMethod));
    const std::string t = H.HeadType();
    int32_t vs = 0;
    if (t == "RE" || t == "RL")
        vs = 4;
    else if (t == "DE" || t == "DL")
        vs = 8;
    else
        return fail("Unexpected Header Type : " + Quoted(t));
    // Both this and NonZeroCount are taken over from ChooseSparse, not counted again; the checks
    // at the end compare them with what was found.
    const int64_t n = H.RealMat.ElmCount;
    if (n > MaxInt)
        return fail("Number of real elements too big for sparse format (" + std::to_string(n) + ")");
    const TRealSource* source = H.RealMat.RootNil() ? H.RealSource.get() : nullptr;
    if (H.RealMat.RootNil() && !source) return fail("RealMat.Root=nil");
    const int64_t Z = H.RealMat.NonZeroCount;
    {
        // The opening record has 92 bytes: the number of nonzeros, the sizes in bytes of a
        // position and of a value, and 80 blanks. All of it is passed as leading bytes, with no
        // array part.
        std::vector<unsigned char> first;
        PutInt(first, int32_t(Z));
        PutInt(first, 4);
        PutInt(first, vs);
        first.insert(first.end(), 80, ' ');
        if (!WriteRecBuf(F, first.data(), int32_t(first.size()), nullptr, 0, 1, Fuji, Emes)) return fail(Emes);
    }
    // An array of zeros has no entries, but still gets one closing record, numbered 1, with a
    // total and a count of 0.
    if (Z <= 0) {
        if (!WriteInts(F, {1, 0, 0}, Fuji, Emes)) return fail(Emes);
        return true;
    }
    // The number of records, rounded up. If MaxSparseEntries were 1000, 2500 nonzeros would need K
    // = 3 records with 1000, 1000 and 500 entries, numbered 3, 2 and 1.
    int64_t K = (Z + MaxSparseEntries - 1) / MaxSparseEntries;
    std::vector<int32_t> positions;
    std::vector<unsigned char> vals;
    positions.reserve(size_t(std::min(Z, MaxSparseEntries)));
    vals.reserve(size_t(std::min(Z, MaxSparseEntries) * vs));
    std::vector<unsigned char> body;
    // Writes one record: its number, the total of nonzeros, the entries in this record, then all
    // the positions followed by all the values. It empties both lists even when the write fails,
    // and the callers give up in that case.
    auto flush = [&]() {
        int32_t head[3] = {int32_t(K), int32_t(Z), int32_t(positions.size())};
        body.clear();
        body.resize(positions.size() * 4);
        if (!positions.empty()) std::memcpy(body.data(), positions.data(), body.size());
        body.insert(body.end(), vals.begin(), vals.end());
        const bool ok = WriteRecBuf(F, head, 12, body.data(), int64_t(body.size()), 1, Fuji, Emes);
        --K;
        positions.clear();
        vals.clear();
        return ok;
    };
    const double* v = H.RealMat.Data();
    // The smaller of the recorded count and the values there really are, so a stale ElmCount
    // cannot make the loop read beyond them.
    const int64_t count = std::min(n, source ? DimProd(H.RealMat.DimLen) : H.RealMat.Count());
    // Values made by a source come a stretch at a time.
    constexpr int64_t kStretch = 4096;
    std::vector<double> made(source ? size_t(kStretch) : 0);
    for (int64_t from = 0; from < count; from += kStretch) {
        const int64_t len = std::min(kStretch, count - from);
        const double* p = nullptr;
        if (source) {
            source->Fill(from, len, made.data());
            p = made.data();
        } else {
            p = v + from;
        }
        for (int64_t j = 0; j < len; ++j) {
            const double x = p[j];
            if (x == 0) continue;  // a value that is not a number is kept
            // Positions are counted from 1 over the whole array, not within the stretch. They fit
            // in 32 bits because n was tested against MaxInt.
            positions.push_back(int32_t(from + j + 1));
            unsigned char bytes[8];
            if (vs == 8) {
                std::memcpy(bytes, &x, 8);
            } else {
                // The test for zero was made on the double, so a value too small for a float is
                // still written as an entry, with 0 as its value.
                const float f = float(x);
                std::memcpy(bytes, &f, 4);
            }
            vals.insert(vals.end(), bytes, bytes + vs);
            // A record goes out the moment it is full, so both lists are empty after a full record
            // and an exact multiple leaves nothing for the last flush.
            if (int64_t(positions.size()) == MaxSparseEntries && !flush()) return fail(Emes);
        }
    }
    // What is left over must match the total announced in the records already written: 2500
    // nonzeros at 1000 a record leave 500. A remainder of 0 is not tested here, and the test of K
    // covers that case.
    const int64_t expected = Z % MaxSparseEntries;
    if (expected != 0 && int64_t(positions.size()) != expected)
        return fail("RealsToWrite=" + std::to_string(positions.size()) + "<>ElmsLastBlock=" + std::to_string(expected));
    if (!positions.empty() && !flush()) return fail(Emes);
    // K reaches 0 exactly when as many records went out as the first one announced, so this
    // catches a nonzero count that differs from the values by whole records.
    if (K != 0) return fail("KREC:" + std::to_string(K) + "<>0");
    return true;
}

bool WriteRLData(THVHeader& H, TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [WriteRLData]";
    bool sparse = false;
    if (!ChooseSparse(H, sparse, Emes)) {
        Emes += tag;
        return false;
    }
    // Set before WriteRealStart, which puts it in the description, and the body writers refuse a
    // header whose method is not theirs. The header keeps this method after the write.
    H.StoreMethod = sparse ? "SPSE" : "FULL";
    if (!WriteRealStart(H, F, Fuji, Emes) ||
        !(sparse ? WriteRealSparse(H, F, Fuji, Emes) : WriteV1RealFull(H, F, Fuji, Emes))) {
        Emes += tag;
        return false;
    }
    return true;
}

bool Write2IData(THVHeader& H, TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [Write2IData]";
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    if (H.HeadType() != "2I") return fail("Not a 2I Header");
    const int32_t r = H.NumRow, c = H.NumCol;
    if (r > 0 && c > 0) {
        // The matrix must hold every value the description promises.
        bool whole = H.IntArr.size() > size_t(r);
        for (int32_t i = 1; whole && i <= r; ++i) whole = H.IntArr[size_t(i)].size() > size_t(c);
        if (!whole) return fail("IntArr smaller than " + std::to_string(r) + " x " + std::to_string(c));
    }
    if (!WriteNameRecord(H, F, Fuji, Emes)) return fail(Emes);
    const int32_t ints[3] = {2, r, c};
    if (!writedesc(F, "2I", "FULL", H.Name, ints, 3, Fuji, Emes)) return fail(Emes);
    if (r <= 0 || c <= 0) {
        // An empty matrix still gets one record, with its sizes and the bounds 1..r and 1..c but
        // no values.
        if (!WriteInts(F, {1, r, c, 1, r, 1, c}, Fuji, Emes)) return fail(Emes);
        return true;
    }
    // As many whole columns as fit in a record, and at least one. If MaxIntsPerRecord were 1000, a
    // 300 x 8 matrix would get m = 3 and K = 3, with columns 1-3, 4-6 and 7-8.
    const int64_t m = std::max<int64_t>(1, MaxIntsPerRecord / r);
    const int64_t K = (c + m - 1) / m;
    std::vector<int32_t> vals;
    vals.reserve(size_t(int64_t(r) * std::min<int64_t>(m, c)));
    for (int64_t i = 1; i <= K; ++i) {
        const int64_t c1 = (i - 1) * m + 1, c2 = std::min<int64_t>(i * m, c);
        vals.clear();
        // Rows run fastest, so the values go out column by column although IntArr is held by row.
        for (int64_t col = c1; col <= c2; ++col)
            for (int32_t row = 1; row <= r; ++row) vals.push_back(H.IntArr[size_t(row)][size_t(col)]);
        // The record number counts down to 1, then come the full sizes and the rows and columns
        // this record covers. The row range is always the whole 1..r.
        const int32_t head[7] = {int32_t(K - i + 1), r, c, 1, r, int32_t(c1), int32_t(c2)};
        if (!WriteRecBuf(F, head, 28, vals.data(), int64_t(vals.size()), 4, Fuji, Emes)) return fail(Emes);
    }
    return true;
}

bool Write1CData(THVHeader& H, TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [Write1CData]";
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    if (H.HeadType() != "1C") return fail("Not a String Header");
    if (H.LenString <= 0) return fail("LenString<=0");
    const int32_t N = H.NumString;
    if (N < 0) return fail("NumString<0");
    // Strings are held from index 1, so N of them need N + 1 entries. With no strings the list may
    // be empty.
    if (H.StringRec.size() <= size_t(N) && N > 0) return fail("Fewer strings held than NumString");
    if (!WriteNameRecord(H, F, Fuji, Emes)) return fail(Emes);
    const int32_t ints[3] = {2, N, H.LenString};
    if (!writedesc(F, "1C", "FULL", H.Name, ints, 3, Fuji, Emes)) return fail(Emes);
    const int64_t len = H.LenString;
    // Every string takes exactly LenString bytes, string s starting at (s - 1) * len, with no
    // separators. All of them go in one record.
    std::vector<unsigned char> data(size_t(int64_t(N) * len));
    for (int32_t s = 1; s <= N; ++s) MkCharArr(H.StringRec[size_t(s)], data.data() + (s - 1) * len, len);
    // Record number 1, since there is just one, then the total of strings and the number in this
    // record, which are equal here. With N = 0 the record ends after these three integers.
    const int32_t head[3] = {1, N, N};
    if (!WriteRecBuf(F, head, 12, data.data(), int64_t(data.size()), 1, Fuji, Emes)) return fail(Emes);
    return true;
}

// ---- THVHeader ------------------------------------------------------------------

bool THVHeader::WriteHead(TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    std::string e;
    bool ok = false;
    // The tests run in order, so every real type goes to WriteRLData whatever its code, and a type
    // that no branch knows is an error. Each writer reports into e, and Emes is filled at the end
    // with the header's name added.
    if (!CheckV1Dims(*this, e))
        e = "Cannot write header " + Quoted(Header) + " as v1 header, reason: " + e;
    else if (IsRealType)
        ok = WriteRLData(*this, F, Fuji, e);
    else if (FHeadTypeCode == "1C")
        ok = Write1CData(*this, F, Fuji, e);
    else if (FHeadTypeCode == "2I")
        ok = Write2IData(*this, F, Fuji, e);
    else
        e = "unknown header type: " + Quoted(FHeadTypeCode);
    if (!ok) Emes = e + " [WriteHead:" + Header + "]";
    return ok;
}

bool THVHeader::WriteHeaderAsHarFile(const std::string& FileName, const std::string& ProgName,
                                     const std::string& DateText, bool& LabelsLost, std::string& Emes) {
    Emes.clear();
    LabelsLost = false;
    const std::string tag = " [WriteHeaderAsHarFile]";
    PHarData HD;
    if (!NewHarFile(HD, ProgName, DateText, false, Emes)) {
        Emes += tag;
        return false;
    }
    // The temporary file object holds this header only while it writes: it
    // is handed back (not freed) on every path.
    struct Lend {
        THarData& hd;
        THVHeader* h;
        ~Lend() {
            // ExtractItem hands back an owning pointer. It is released without deleting, because
            // the header belongs to whoever called WriteHeaderAsHarFile.
            PHVHeader back = hd.ExtractItem(h);
            (void)back.release();
        }
    };
    PHVHeader me(this);
    HD->AddItem(me);
    // Declared after HD, so it is destroyed first and the header is out of the temporary object
    // before that object is destroyed.
    Lend lend{*HD, this};
    std::string lost;
    const bool ok = HD->WriteHarFile(FileName, ProgName, DateText, lost, Emes);
    // Set from the reported name even when the write failed, so the caller must look at the result
    // as well.
    LabelsLost = !lost.empty();
    if (!ok) Emes += tag;
    return ok;
}

// ---- THarData ----------------------------------------------------------------------

namespace {

// The file being written: a fresh name beside the target, renamed onto the
// target when everything is written and removed otherwise (an interruption
// removes it too). Only a regular file (or a name still free) is replaced
// so: a character device is written through under its own name, and a
// folder, pipe or socket is refused, as is an existing file the user could
// not open for writing. The fresh file is its owner's alone (0600) while it
// is written, and takes the target's mode once it is in place.
struct TPendingFile {
    std::string target;
    std::string temp;  // empty when the target is written through
    TFileStreamPtr F;
    int fd = -1;       // the fresh file, kept open to give it its mode
    int slot = -1;     // its place among the run's own files
    mode_t mode = 0;
    bool done = false;

    // Runs on every way out. The stream is closed first; then, unless Commit finished, the fresh
    // file is removed and struck off the run's own files with interrupts held, so that the two
    // steps stay together.
    ~TPendingFile() {
        CloseFile(F);
        if (!done && !temp.empty()) {
            TInterruptsHeld held;
            ::unlink(temp.c_str());
            DisownFile(slot);
        }
        if (fd >= 0) ::close(fd);
    }

    bool Reserve(std::string& Emes) {
        struct stat now {};
        const bool exists = ::stat(target.c_str(), &now) == 0;
        if (exists && !S_ISREG(now.st_mode)) {
            // Returns with temp empty, which tells the other methods that the target itself is
            // written: there is nothing to rename, remove or give a mode.
            if (S_ISCHR(now.st_mode)) return true;
            const char* kind = S_ISDIR(now.st_mode)    ? "a folder"
                               : S_ISFIFO(now.st_mode) ? "a pipe"
                               : S_ISSOCK(now.st_mode) ? "a socket"
                                                       : "not a regular file";
            Emes = "Can't create file: " + target + " (it is " + kind + ") [CreateLaheyFile]";
            return false;
        }
        if (exists) {
            // A rename needs rights on the folder, not on the file it replaces, so without this
            // test a file the user may not write would be replaced all the same.
            if (const int err = WriteAccessError(target)) {
                Emes = "Can't create file: " + target + " (" + std::strerror(err) + ") [CreateLaheyFile]";
                return false;
            }
            mode = now.st_mode & 07777;
        } else {
            // The mask can be read only by setting it, so it is set to 0 and put straight back. A
            // mask of 022 gives a new file the mode 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        std::vector<char> name(target.begin(), target.end());
        const char suffix[] = ".XXXXXX";
        // The fresh name must be legal wherever the target's is: its last
        // part is cut so that with the suffix it fits the folder's limit.
        const size_t slash = target.rfind('/');
        const size_t base = slash == std::string::npos ? 0 : slash + 1;
        const std::string folder = base == 0 ? "." : target.substr(0, base);
        long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        if (limit <= 0) limit = 255;
        // The suffix takes 7 characters without its closing zero, so a limit of 255 leaves 248 for
        // the target's own name. The minimum of 1 keeps the subtraction from wrapping round.
        const size_t room = size_t(limit) > sizeof suffix - 1 ? size_t(limit) - (sizeof suffix - 1) : 1;
        if (target.size() - base > room) name.resize(base + room);
        // The closing zero is copied along, because mkostemp needs a C string that ends in the six
        // X characters and overwrites them in place.
        name.insert(name.end(), suffix, suffix + sizeof suffix);
        // Held until the file is entered among the run's own files, so no interrupt can fall
        // between its creation and its entry and leave it behind.
        TInterruptsHeld held;
        fd = ::mkostemp(name.data(), O_CLOEXEC);  // made 0600
        if (fd < 0) {
            // Saved at once, because building the message may itself change errno.
            const int err = errno;
            Emes = "Can't create file: " + target + " (" + std::strerror(err) + ") [CreateLaheyFile]";
            return false;
        }
        temp = name.data();
        slot = OwnFile(temp);
        return true;
    }

    // Messages of the record layer name the target, not the temporary file.
    void NameTarget(std::string& Emes) const {
        // The search resumes behind the inserted target, so it ends even if the target's name
        // contains the temporary one. The test for an empty temp matters because an empty string
        // is found at every position.
        for (size_t at = Emes.find(temp); !temp.empty() && at != std::string::npos; at = Emes.find(temp, at))
            Emes.replace(at, temp.size(), target), at += target.size();
    }

    bool Commit(std::string& Emes) {
        // Flushed here by hand so that a failing write is caught and reported while the target is
        // still untouched, and not left to the closing of the stream.
        if (auto* b = dynamic_cast<TBufferedFileStream*>(F.get())) {
            try {
                b->FlushBuffer();
            } catch (const std::exception& e) {
                Emes = std::string("cannot write to disk (") + e.what() + ")";
                return false;
            }
        }
        CloseFile(F);
        if (temp.empty()) {
            done = true;
            return true;
        }
        {
            // The file takes its final mode before it takes the target's
            // name, so no end of the run leaves the target with the
            // temporary file's mode.
            TInterruptsHeld held;
            ::fchmod(fd, mode);
            // On POSIX systems the rename swaps the file in one step: a reader sees the old file
            // or the complete new one. Both names are in the same folder, so it does not cross
            // file systems.
            if (::rename(temp.c_str(), target.c_str()) != 0) {
                const int err = errno;
                Emes = "Cannot replace " + target + " (" + std::strerror(err) + ")";
                return false;
            }
            // From here the destructor must not remove anything, since the temporary name is gone.
            done = true;
            DisownFile(slot);
        }
        return true;
    }
};

// The checks of THarData::CheckHarFile with the same texts: every name that
// does not begin "XX" must be legal and is normalised; no name may occur
// twice (the pair reported is the one CheckHarFile reports: the earliest
// header that has a later namesake, and its first namesake). One pass with a
// hash of the names, so large files are checked in linear time.
void CheckNames(THarData& hd, std::string& Emes) {
    Emes.clear();
    const int32_t n = hd.GetHeadCount();
    for (int32_t k = 1; k <= n; ++k) {
        THVHeader* h = hd.GetHeadItem(k);
        if (!h) continue;
        // Names that begin with XX, in either case, skip the test for legality but still take part
        // in the search for duplicates below.
        if (StrUpper(h->Header, false).compare(0, 2, "XX") == 0) continue;
        std::string name = h->Header, msg;
        if (!LegalHeader(name, msg)) {
            Emes = "Header no " + std::to_string(k) + ", " + Quoted(name) + " is illegal: \r\n" + msg;
            return;
        }
        // LegalHeader may have changed the name it was given, and the header takes over the result
        // before the second pass compares names.
        h->Header = name;
    }
    std::unordered_map<std::string, std::pair<int32_t, int32_t>> seen;  // first place, first namesake
    int32_t bestFirst = 0;
    std::string bestName;
    for (int32_t k = 1; k <= n; ++k) {
        THVHeader* h = hd.GetHeadItem(k);
        if (!h) continue;
        const std::string key = NormalizeHead(h->Header);
        // A new name is stored with its place and 0 for no namesake yet. A third or later
        // occurrence changes nothing, because the pair to report is already complete.
        auto [it, fresh] = seen.try_emplace(key, k, 0);
        if (fresh || it->second.second != 0) continue;
        it->second.second = k;
        // The first pair found is not always the one to report. With names A, B, B, A the pair of
        // B is complete at place 3 and that of A at place 4, but A is reported, with 1 and 4,
        // because it starts earlier.
        if (bestFirst == 0 || it->second.first < bestFirst) {
            bestFirst = it->second.first;
            bestName = key;
        }
    }
    if (bestFirst > 0)
        Emes = "Header " + Quoted(bestName) + " appears twice, at positions " + std::to_string(bestFirst) + " and " +
               std::to_string(seen[bestName].second);
}

}  // namespace

bool THarData::WriteHarFile(const std::string& FileName, const std::string& ProgName, const std::string& DateText,
                            std::string& LabelsLostHeader, std::string& Emes) {
    LabelsLostHeader.clear();
    Emes.clear();
    const std::string tag = " [WriteHarFile]";
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    // The contents are completed first, so the checks of names and sizes see the headers as they
    // will be written.
    if (!CompleteHarFile(false, Emes)) return fail(Emes);
    CheckNames(*this, Emes);
    if (!Emes.empty()) return fail(Emes);
    // Headers a reader could not take back are refused before anything is written.
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        THVHeader* h = GetHeadItem(k);
        // A header named XXFF is not written by the passes below, so its size does not matter.
        if (h && h->Header != "XXFF" && !CheckRecordSizes(*h, Emes)) return fail(Emes);
    }
    if (HistoryHeader && !CheckRecordSizes(*HistoryHeader, Emes)) return fail(Emes);

    bool Fuji;
    // Either the program-wide setting decides the record form and OldLahey is brought into line
    // with it, or OldLahey decides. Both ways Fuji ends up as the opposite of OldLahey.
    if (HarFileUnit().FormFromUnitSetting) {
        Fuji = HarFileUnit().WriteFourByteForm;
        OldLahey = !Fuji;
    } else {
        Fuji = !OldLahey;
    }
    // From here each early return leaves the target as it was, because the destructor of out
    // discards the fresh file. A target that is written through is the exception.
    TPendingFile out;
    out.target = FileName;
    if (!out.Reserve(Emes)) return fail(Emes);
    if (!CreateLaheyFile(out.F, out.temp.empty() ? out.target : out.temp, Fuji, Emes)) {
        out.NameTarget(Emes);
        return fail(Emes);
    }
    auto failOpen = [&](std::string text) {
        out.NameTarget(text);
        return fail(text);
    };
    if (!SetCreationDateHeader(DateText, Emes) || !SetCreatingProgHeader(ProgName, Emes)) return failOpen(Emes);
    TStream& F = *out.F;
    // These stand at the front of the file in this fixed order, and one that is not set is passed
    // over.
    for (const SHVHeader& h : {CreationDateHeader, CreatingProgHeader, CreatingProgCompilerHeader})
        if (h && !h->WriteHead(F, Fuji, Emes)) return failOpen(Emes);
    if (HistoryHeader) {
        if (HistoryHeader->LenString != 60)
            return failOpen("History strings are of length " + std::to_string(HistoryHeader->LenString) +
                            " should be 60.");
        // A history without strings is left out altogether, though its string length has been
        // tested all the same.
        if (HistoryHeader->NumString >= 1 && !HistoryHeader->WriteHead(F, Fuji, Emes)) return failOpen(Emes);
    }
    // The first pass writes the headers with reserved names and the second all others, each in
    // list order, so reserved ones come first wherever they stand in the list.
    for (int pass = 1; pass <= 2; ++pass) {
        for (int32_t k = 1; k <= GetHeadCount(); ++k) {
            THVHeader* h = GetHeadItem(k);
            if (!h || h->Header == "XXFF" || IsReservedHeader(h->Header) != (pass == 1)) continue;
            const std::string& t = h->HeadType();
            if (t == "RE" || t == "DE") {
                bool lost = false;
                // Must come before WriteHead, which decides from the same set details whether the
                // header goes out with labels.
                SetUpStKnow(h->redetails, lost, h->OrigDims);
                // One name is kept, so with several such headers the caller learns the last one.
                // Losing labels does not stop the write.
                if (lost) LabelsLostHeader = h->Header;
            }
            if (!h->WriteHead(F, Fuji, Emes)) return failOpen(Emes);
        }
    }
    // The target is replaced at this point and not before, when every header has been written
    // without error.
    if (!out.Commit(Emes)) return failOpen(Emes);
    return true;
}

}  // namespace vx
