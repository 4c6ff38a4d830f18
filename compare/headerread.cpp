// Reading one header from an open Header Array file: name and description
// records, the "03" information block, and the data records of strings,
// integer matrices, single-precision matrices, full and sparse real arrays
// and "03" data. Every count or index taken from the file is checked before
// it is used.
#include "headerread.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "allocators.h"
#include "checkedmem.h"
#include "errors.h"
#include "harread.h"
#include "memstat.h"
#include "recordio.h"
#include "stringlists.h"
#include "strutil.h"

namespace vx {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Str(int64_t v) { return std::to_string(v); }

bool Fits32(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// Product of the seven lengths, false when one is negative or it overflows.
bool SafeProduct(const TDims& d, int64_t& n) {
    // Set before any test, so a false return and an empty array both leave n at 0. Callers tell
    // the two apart by the result alone.
    n = 0;
    // All seven lengths are searched for a negative one before any zero is looked for, so lengths
    // 0 and -1 together are refused, not taken as empty.
    for (int k = 1; k <= 7; ++k)
        if (d[k] < 0) return false;
    // An empty dimension makes the array empty, whatever the others say.
    for (int k = 1; k <= 7; ++k)
        if (d[k] == 0) return true;
    // The product grows in p and reaches n once complete, so an overflow part of the way leaves n
    // at 0. Lengths 3, 4 and five ones give 12.
    int64_t p = 1;
    for (int k = 1; k <= 7; ++k)
        if (__builtin_mul_overflow(p, d[k], &p)) return false;
    n = p;
    return true;
}

// Whether count elements of elmSize bytes can be held: the product must not
// overflow and must fit in the free memory.
bool EnoughFor(int64_t count, int64_t elmSize, std::string& Emes) {
    // A negative count gets the same message as an overflowing product. The multiplication is
    // skipped for it, and the unsigned comparison below then sees no negative byte count.
    int64_t bytes = 0;
    if (count < 0 || __builtin_mul_overflow(count, elmSize, &bytes)) {
        Emes = "Array too large: " + Str(count) + " elements";
        return false;
    }
    uint64_t freeBytes = MemFreeMb() * uint64_t(1048576);
    if (uint64_t(bytes) > freeBytes) {
        // Both figures are whole megabytes rounded down: 300000 elements of 4 bytes are 1200000
        // bytes and are shown as 1 MB.
        Emes = "Not enough memory for " + Str(count) + " elements: required " + Str(bytes / 1048576) +
               " MB, available " + Str(int64_t(freeBytes / 1048576)) + " MB";
        return false;
    }
    return true;
}

// Whether count values of bytesEach bytes can all be in the rest of the
// file: the values of a full array are all stored, so a count beyond that
// is damage, refused before anything is allocated.
bool FitsInFile(TStream& F, int64_t count, int64_t bytesEach, std::string& Emes) {
    // Measured from the current position, so the answer depends on how far the caller has read.
    // The rest also holds the framing and index fields of later records, so passing bounds the
    // allocation but does not prove that the values are there.
    const int64_t left = F.Size() - F.Position();
    int64_t need = 0;
    if (count < 0 || __builtin_mul_overflow(count, bytesEach, &need) || need > left) {
        Emes = "Data of " + Str(count) + " values cannot fit in the rest of the file (" + Str(left) + " bytes)";
        return false;
    }
    return true;
}

// Real array of the header's lengths, tested against overflow and memory.
// Unset: the elements are left for the caller to write (or clear).
bool AllocRealChecked(THVRealMat& m, const TDims& dims, std::string& Emes, bool unset = false) {
    // n is not used further: the product is formed to find negative or overflowing lengths before
    // they reach the memory test and the allocator.
    int64_t n = 0;
    if (!SafeProduct(dims, n)) {
        Emes = "Array too large: dimensions " + NumDimRep(dims, 7, '*');
        return false;
    }
    if (!EnoughMemReal(dims, Emes)) return false;
    return unset ? AllocRealHVMatUnset(m, dims, Emes) : AllocRealHVMat(m, dims, Emes);
}

// Keeps an array whose elements were left unset as if it had been cleared
// first: blocks that follow one another from the start need no clearing;
// the first block out of that order, and the end, clear what was not written.
class TUnwritten {
public:
    TUnwritten(double* data, int64_t size) : data_(data), size_(size) {}
    // Clearing in the destructor covers every way out of the reader, error returns and exceptions
    // included. The object must therefore be destroyed while the array it points into still
    // exists.
    ~TUnwritten() { Clear(); }
    TUnwritten(const TUnwritten&) = delete;
    TUnwritten& operator=(const TUnwritten&) = delete;
    // Called before elements [at, at + n) are written.
    void Writing(int64_t at, int64_t n) {
        // After the first block out of order the whole remainder has been cleared, so later blocks
        // may land anywhere without further tracking.
        if (done_) return;
        // With blocks [0, 10) and [10, 20) filled_ reaches 20. A block at 30 then clears from 20
        // to the end. This has to happen before the caller writes, or the clearing would wipe the
        // new values.
        if (at == filled_) filled_ += n;
        else Clear();
    }

private:
    void Clear() {
        if (done_) return;
        // Starts at filled_, so the values already written in order are kept.
        if (data_ && filled_ < size_) std::fill(data_ + filled_, data_ + size_, 0.0);
        done_ = true;
    }
    double* data_;
    int64_t size_;
    // Elements below this index have been announced through Writing in unbroken order from 0.
    int64_t filled_ = 0;
    bool done_ = false;
};

// Text of n bytes, trailing characters up to and including the blank
// removed, each byte the character of its code.
std::string SlotText(const unsigned char* p, int64_t n) {
    while (n > 0 && p[n - 1] <= 32) --n;
    // Zero bytes and control characters at the end are gone by now as well as blanks, and a slot
    // holding nothing else has n = 0.
    std::string s;
    MkString2(s, p, 0, n);
    return s;
}

// The sizes of an "03" information block out of range: the run-time range
// error, which no reader turns into a bad header; the program's top-level
// handler ends the run with it.
class EV3SizeRange : public ERangeError {
public:
    using ERangeError::ERangeError;
};

// Low and high index of file dimension k must lie in 1..len (an empty range
// hi = lo - 1 is allowed).
bool RangeOK(int64_t lo, int64_t hi, int64_t len) { return lo >= 1 && hi <= len && hi >= lo - 1; }

}  // namespace

// ---- description record ---------------------------------------------------------

bool GetDesc(TStream& F, std::string& type, std::string& storage, std::string& longName, TIntsArr& Ints,
             int32_t& NInts, bool Fuji, THAV3Info& V3, THAExtraInfo& X, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [GetDesc]";
    TBufPtr P, Q;
    int64_t N = 0;
    // The fixed part is 2 bytes of type, 4 of storage and 70 of long name, 76 in all. What follows
    // is counted in N as 4-byte integers and read through Q.
    if (!GetRecBuf(F, P, 76, Q, N, 4, Fuji, Emes)) {
        Emes += tag;
        return false;
    }
    MkString(type, P.p, 2);
    MkString(storage, P.p + 2, 4);
    MkString(longName, P.p + 6, 70);
    NoTrail(longName);
    // The record buffer is reused by the next record: keep the integers now.
    Ints = TIntsArr();
    // N is 64 bits wide and is clamped for the caller. The length tests below compare N itself, so
    // clamping cannot make a wrong length look right.
    NInts = N > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(N);
    // At most 15 integers are kept, at indexes 1 to 15. A shorter record leaves the other entries
    // as TIntsArr() made them.
    for (int k = 1; k <= 15 && k <= N; ++k) Ints[k] = RdBufInt(Q);
    if (type == "02") {
        Emes = "Illegal data type " + type + tag;
        return false;
    }
    InitHAExtraInfo(X);
    if (type == "03") {
        // The information block has to be read before the length of the description record can be
        // judged, because the dimension count it is compared with comes from that block.
        if (!ReadHAV3Info(F, Fuji, V3, X, Emes)) {
            Emes += tag;
            return false;
        }
        // One integer comes with each dimension and one more besides: a header of 2 dimensions
        // must have N = 3.
        if (N != int64_t(V3.V3NumDims) + 1) {
            Emes = "Description Record wrong length" + tag;
            return false;
        }
        // The block allows 15 dimensions, but those would need 16 integers, one more than is kept
        // in Ints. So 14 dimensions are the most that pass here.
        if (N > 15) {
            Emes = "Description Record has more than 15 integers" + tag;
            return false;
        }
        return true;
    }
    // Other types have no information block, so whatever the caller's V3 held before must not be
    // taken for this header's.
    V3.Clear();
    int32_t expected = 0;
    if (!GetIntsExpected(type, storage, expected, Emes)) {
        Emes += tag;
        return false;
    }
    if (N != expected) {
        Emes = "Description Record wrong length" + tag;
        return false;
    }
    return true;
}

// ---- "03" information block -------------------------------------------------------

bool ReadHAV3Info(TStream& F, bool Fuji, THAV3Info& V3, THAExtraInfo& X, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [ReadHAV3Info]";
    // text is often Emes itself. The sum text + tag is built as a new string before the
    // assignment, so the message is still whole when it is stored.
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    TBufPtr P, Q;
    int64_t N = 0;
    // The first of the six integers must be at least 5, the number of lengths read after it. Each
    // RdBufInt moves P on, so the order of these reads is the layout of the record.
    if (!GetRecBufInts(F, P, 6, Fuji, Emes)) return fail(Emes);
    if (RdBufInt(P) < 5) return fail("expected Ints^[1]>=5");
    X.LenHeader = RdBufInt(P);
    X.LenLongName = RdBufInt(P);
    X.MaxLenSetName = RdBufInt(P);
    X.MaxLenSetEltName = RdBufInt(P);
    X.LenCoeffName = RdBufInt(P);

    // With a fixed part of 0 and units of 1 byte, N is the length of the whole record in bytes and
    // P reads from its start. The later records of this block are read in the same way.
    if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
    // The 20 bytes cover the flag, a skipped integer, the set count and the 8-byte element count.
    if (N < 20) return fail("Set information record too short");
    X.KnowNumSetAndElt = RdBufBool(P);
    (void)RdBufInt(P);
    X.NumSetHere = RdBufInt(P);
    X.NumSetEltHereI8 = RdBufInt64(P);
    if (!Fits32(X.NumSetEltHereI8)) return fail("Number of set elements does not fit in 32 bits");
    // The test above makes this narrowing exact, so both fields hold the same count.
    X.NumSetEltHereI4 = int32_t(X.NumSetEltHereI8);

    if (!GetRecBufInts(F, P, 2, Fuji, Emes)) return fail(Emes);
    int32_t NRec = RdBufInt(P);
    if (NRec <= 0) return fail("Expect 1 record here");
    // The sum is formed in 64 bits, since NRec + 7 could overflow 32: NRec = 1 gives 8, and a
    // count near the limit is capped at the largest int32_t.
    X.NumberExtraRecords = int32_t(std::min<int64_t>(int64_t(NRec) + 7, std::numeric_limits<int32_t>::max()));
    // These records are stepped over: nothing in them is kept, but each must be read to reach the
    // name record, and a failed read ends the block.
    for (int32_t r = 1; r <= NRec; ++r) {
        bool ok = r == 1 ? GetRecBufInts(F, P, 1, Fuji, Emes) : GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes);
        if (!ok) return fail(Emes);
    }

    if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
    // LenHeader came from the first record and is not yet tied to this one. Without this test the
    // copy below could run past the end of the buffer.
    if (X.LenHeader < 0 || X.LenHeader > N) return fail("Header name record too short");
    MkStringX(V3.V3Header, P, X.LenHeader);

    if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
    // Two bytes of type, four of storage method and four of dimension count are taken before the
    // length is looked at again.
    if (N < 10) return fail("Data type record too short");
    MkStringX(V3.V3DType, P, 2);
    MkStringX(V3.V3StoreMethod, P, 4);
    V3.V3NumDims = RdBufInt(P);
    // A file name is known for a TFileStream. For another kind of stream the cast gives null and
    // the message leaves the name out.
    const auto* file = dynamic_cast<const TFileStream*>(&F);
    const std::string at = " at header " + Quoted(V3.V3Header) + (file ? " of file " + file->FileName() : "") + tag;
    if (V3.V3NumDims < 0 || V3.V3NumDims > 15)
        throw EV3SizeRange("Range check error: number of dimensions " + Str(V3.V3NumDims) + at);
    // Sizes are stored in 8 bytes each. The dimension count is already known to lie in 0..15, so
    // the product is small.
    if (P.Left() < 8 * int64_t(V3.V3NumDims)) return fail("Data type record too short");
    // Dimensions beyond the declared ones get size 1, which leaves the product of the sizes
    // unchanged: a 3 by 4 array is kept as 3, 4, 1, 1 and so on up to index 15.
    for (int k = 1; k <= 15; ++k) {
        int64_t s = 1;
        if (k <= V3.V3NumDims) {
            s = RdBufInt64(P);
            if (s < 0 || !Fits32(s))
                throw EV3SizeRange("Range check error: size " + Str(s) + " of dimension " + Str(k) + at);
        }
        V3.V3SizeArrayI8[k] = s;
    }

    if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
    // As with the header name, the length comes from the first record and must fit inside this one
    // before it is used.
    if (X.LenLongName < 0 || X.LenLongName > N) return fail("Long name record too short");
    MkStringX(V3.V3LongName, P, X.LenLongName);

    if (!GetRecBufInts(F, P, 1, Fuji, Emes)) return fail(Emes);
    X.NumBytesOneValue = RdBufInt(P);
    return true;
}

// ---- next header and its description --------------------------------------------

bool THVHeader::GetHeaderRecord(TStream& F, bool& GoodHeadFound, bool& BadHeadFound, bool Fuji,
                                bool IgnoreBadHeaders, std::string& Emes, std::vector<std::string>* Skipped) {
    // A true result has two meanings: with GoodHeadFound a header is ready for ReadHeaderData,
    // without it no further header was found. A false result means an error, with the reason in
    // Emes.
    Emes.clear();
    // Reset once, outside the loop, so it stays true when a bad header was skipped and a good one
    // was found after it.
    BadHeadFound = false;
    for (;;) {
        GoodHeadFound = false;
        std::string name;
        bool found = false;
        // A failure to find a header ends the search even when bad headers are to be ignored. Only
        // failures in the details are skipped.
        if (!GetHead(F, name, found, Fuji, Emes)) {
            Emes += " [GetHeaderRecord]";
            return false;
        }
        if (!found) return true;
        bool good = false;
        std::string e;
        bool ok = GetHeaderDetails(F, name, Fuji, good, e);
        // Both a failed read (ok false) and a header judged bad (ok true, good false) count as bad
        // here, so either is skipped when the caller asks for that.
        if (!ok || !good) {
            if (IgnoreBadHeaders) {
                BadHeadFound = true;
                if (Skipped) Skipped->push_back(name);
                // Nothing is rewound: the next GetHead searches on from wherever the failed
                // attempt left the stream.
                continue;
            }
            // Messages that come with ok false already begin with the header's name, so it is
            // added only in the other case.
            if (!ok)
                Emes = e + " [GetHeaderRecord]";
            else
                Emes = "Bad details at header " + Quoted(name) + "\r\n" + e + " [GetHeaderRecord]";
            return false;
        }
        GoodHeadFound = true;
        return true;
    }
}

// Fills the shape and type fields, and for types with set information reads that too, which leaves
// the stream at the data for ReadHeaderData. A bad description returns true with Good false, while
// a failure after it returns false. EV3SizeRange passes through to the caller.
bool THVHeader::GetHeaderDetails(TStream& F, const std::string& HeadName, bool Fuji, bool& Good, std::string& Emes) {
    Emes.clear();
    Good = false;
    // The same object is filled again for each header tried by GetHeaderRecord, so nothing of a
    // skipped header may remain.
    Clear();
    OrigDims = TDims::Ones();
    Header = HeadName;
    // What the description declares in its version-3 form; kept with the
    // header only when it is one.
    THAV3Info HAV3Info;
    THAExtraInfo HAExtraInfo;
    std::string type, storage, longName;
    TIntsArr ints;
    int32_t nInts = 0;
    // The description has a try block of its own because a range error in it means a bad header,
    // whereas one in the later steps is a failure.
    try {
        if (!GetDesc(F, type, storage, longName, ints, nInts, Fuji, HAV3Info, HAExtraInfo, Emes)) {
            Emes += " [GetHeaderDetails]";
            return true;  // a bad header, not a failure
        }
    } catch (const EV3SizeRange&) {
        throw;
    } catch (const ERangeError& ex) {
        Emes = std::string(ex.what()) + " [GetDesc] [GetHeaderDetails]";
        return true;
    }
    FHeadTypeCode = type;
    StoreMethod = storage;
    Name = longName;
    const std::string fail = "At header " + HeadName + "\r\n";
    try {
        if (type == "1C") {
            OrigNDim = 1;
            NumString = ints[2];
            LenString = ints[3];
        } else if (type == "RL" || type == "RE" || type == "DL" || type == "DE") {
            IsRealType = true;
            // The lengths are stored back to front: ints[2], the first in the file, goes to
            // OrigDims[7] and ints[8] to OrigDims[1]. So file dimension k is found at OrigDims[8 -
            // k], a rule the data readers rely on.
            for (int i = 1; i <= 7; ++i) OrigDims[i] = ints[9 - i];
            if (!FindNDim(OrigDims, OrigNDim, Emes)) {
                Emes = fail + Emes + " [GetHeaderDetails]";
                return false;
            }
        } else if (type == "2I" || type == "2R") {
            NumRow = ints[2];
            NumCol = ints[3];
        }
        // OrgHeadType keeps the type as the file states it, for "03" the data type code of the
        // information block. FHeadTypeCode may be replaced further down by a version-1 type.
        OrgHeadType = type;
        const std::string& code = HAV3Info.V3DType;
        if (type == "03") {
            WasV3 = true;
            if (!DataTPIsV3(code)) {
                Emes = fail + "Unrecognized V3 Data Type " + code + " [GetHeaderDetails]";
                return false;
            }
            OrgHeadType = code;
        }
        if (type == "RE" || type == "DE" || (type == "03" && DataTPHasSetEltInfo(code))) {
            // For "03" the lengths have not been set yet. They follow the same reversed order, and
            // sizes past the seventh are not copied; TransferV3Data refuses an array with more
            // than seven dimensions.
            if (type == "03")
                for (int i = 1; i <= 7; ++i) OrigDims[i] = HAV3Info.V3SizeArrayI8[8 - i];
            if (!GetREData(F, redetails, OrigNDim, OrigDims, SetElements, SetNames, WasV3, HAExtraInfo, HAV3Info,
                           Fuji, Emes)) {
                Emes = fail + Emes + " [GetHeaderDetails]";
                return false;
            }
            // A version-1 header has at most seven dimensions.
            if (type != "03" && OrigNDim > 7) {
                Emes = fail + "More than 7 dimensions [GetHeaderDetails]";
                return false;
            }
        }
        if (type == "03") {
            std::string v1;
            if (!CouldBeV1Header(HAV3Info, HAExtraInfo, v1, Emes)) {
                Emes = fail + "Cannnot yet process this V3 Data Type " + Quoted(code) + " at header " + HeadName +
                       "\r\n" + Emes + "\r\n" + "You may need a later program version to read this file" +
                       " [GetHeaderDetails]";
                return false;
            }
            FHeadTypeCode = v1;
            // Needed for types without set information, which did not pass through the block
            // above.
            for (int i = 1; i <= 7; ++i) OrigDims[i] = HAV3Info.V3SizeArrayI8[8 - i];
            // Rows are file dimension 1 and columns file dimension 2. The 32-bit test comes first
            // so that the casts lose nothing.
            if (v1 == "2I") {
                if (!Fits32(OrigDims[7]) || !Fits32(OrigDims[6])) {
                    Emes = fail + "Integer matrix sizes do not fit in 32 bits [GetHeaderDetails]";
                    return false;
                }
                NumRow = int32_t(OrigDims[7]);
                NumCol = int32_t(OrigDims[6]);
            }
            // Without set information the dimension count is the declared one.
            if (!DataTPHasSetEltInfo(code)) OrigNDim = std::min(HAV3Info.V3NumDims, 7);
        }
        if (!CompleteHeaderRecord(Emes)) {
            Emes = fail + Emes + " [GetHeaderDetails]";
            return false;
        }
    } catch (const ERangeError& ex) {
        Emes = fail + ex.what() + " [GetHeaderDetails]";
        return false;
    }
    // Done after the last use of code, which refers into HAV3Info and could be emptied by the
    // move. Since it comes after the error returns, a header that failed stores no version-3
    // details.
    if (WasV3) {
        THVHeaderRare& r = Rare();
        r.HAV3Info = std::move(HAV3Info);
        r.HAExtraInfo = HAExtraInfo;
    }
    Good = true;
    return true;
}

// ---- data --------------------------------------------------------------------------

bool THVHeader::ReadHeaderData(TStream& F, bool Fuji, std::string& Emes) {
    // Needs the fields set by GetHeaderDetails and the stream where that left it. The reader is
    // chosen by WasV3 and otherwise by FHeadTypeCode, and each failure comes out with the header's
    // name added to the message.
    Emes.clear();
    const std::string tag = " [ReadHeaderData:" + Header + "]";
    bool ok = true;
    try {
        // Version-3 data goes through two stages: ReadV3Data fills a flat vector in file order,
        // then TransferV3Data puts the values into the array or matrix of the matching version-1
        // type.
        if (WasV3) {
            THVHeaderRare& r = Rare();
            const std::string& code = r.HAV3Info.V3DType;
            bool isReal = DataTPIsRealSingle(code) || DataTPIsRealDouble(code);
            std::string v1;
            // Tested first because ReadV3Data treats a type that is neither character nor integer
            // as real.
            if (!DataTPIsInt(code) && !isReal) {
                Emes = "Cannot convert this header " + Header + " type " + code + " to V1";
                ok = false;
            } else if (!ReadV3Data(F, Fuji, code, r.PIntVec, r.PSingleVec3, Emes)) {
                ok = false;
            } else if (!CouldBeV1Header(r.HAV3Info, r.HAExtraInfo, v1, Emes)) {
                Emes = "Cannot convert this header " + Header + " to V1";
                ok = false;
            } else if (!TransferV3Data(v1, Emes)) {
                ok = false;
            } else {
                HasSetLabels = DataTPHasSetEltInfo(code);
                // An integer matrix without set labels skips this and keeps the dimension count
                // chosen in GetHeaderDetails.
                if (HasSetLabels || v1 != "2I") OrigNDim = std::clamp(redetails.AcDim, 0, 7);
                // Unsigned, because lengths that include a zero are accepted whatever the others
                // are, and a partial product may then pass 64 bits. Unsigned arithmetic wraps
                // where signed overflow would be undefined.
                uint64_t n = 1;
                for (int i = 1; i <= OrigNDim; ++i) n *= uint64_t(OrigDims[8 - i]);
                FElemCount = int64_t(n);
                IsRealType = isReal;
                // Swapping with an empty temporary gives the memory back, so the flat copy does
                // not stay beside the converted values.
                THVDim1<int32_t>().swap(r.PIntVec);
                THVDim1<float>().swap(r.PSingleVec3);
            }
        } else if (FHeadTypeCode == "RE" || FHeadTypeCode == "DE") {
            if (StoreMethod == "FULL")
                ok = GetRLData(F, Fuji, Emes);
            else if (StoreMethod == "SPSE")
                ok = GetRLSparseData(F, Fuji, Emes);
            else {
                Emes = "Unrecognized Storage Method: " + Quoted(StoreMethod);
                ok = false;
            }
        } else if (FHeadTypeCode == "2I") {
            ok = Get2IData(F, Fuji, Emes);
        } else if (FHeadTypeCode == "2R") {
            THVDim2<double> data2;
            // The matrix is read into data2, which lives only for this branch, and then goes
            // through both conversions. The && stops at the first step that fails, with its
            // message in Emes.
            ok = Get2RData(F, Fuji, data2, Emes) && Turn2RtoRL(data2, Emes) && TurnRLtoRE(Emes);
        } else if (FHeadTypeCode == "1C") {
            ok = Get1CData(F, Fuji, Emes);
        } else {
            Emes = "Bad HeadType: " + FHeadTypeCode.substr(0, 2);
            ok = false;
        }
    } catch (const ERangeError& ex) {
        Emes = ex.what();
        ok = false;
    }
    if (!ok) Emes += tag;
    return ok;
}

// Reads a full real array as pairs of records: an index record with the low and high index of each
// dimension, then the values of that block. Blocks may come in any order. In a 3 by 4 array,
// columns 2 to 4 arrive as 9 values and are written as runs of 3 at offsets 3, 6 and 9.
bool THVHeader::GetRLData(TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [GetRLData]";
    // Not used by name again, but held in a variable so that it lasts until the method returns.
    IMathExcept mask = SetMathExceptMask(63);
    const bool dbl = FHeadTypeCode == "DE";
    const int64_t valSize = dbl ? 8 : 4;
    TBufPtr P, Q;
    int64_t N = 0;
    int64_t E = 0;
    // If the lengths overflow, the file-size test is passed over and AllocRealChecked refuses them
    // with its own message. Otherwise the size is held against the file first, so a damaged length
    // does not lead to a large allocation.
    if (!GetRecBufInts(F, P, 9, Fuji, Emes) || (SafeProduct(OrigDims, E) && !FitsInFile(F, E, valSize, Emes)) ||
        !AllocRealChecked(RealMat, OrigDims, Emes, true)) {
        Emes += tag;
        return false;
    }
    double* data = RealMat.Data();
    // Declared after the allocation and destroyed on return, so elements that no block covered are
    // zero when the caller sees the array.
    TUnwritten unwritten(data, data ? std::max<int64_t>(RealMat.Count(), 1) : 0);
    // Strides of file dimensions 1..7 in the flat store (dimension 1 fastest).
    int64_t len[8], stride[8];
    // For lengths 3, 4, 5 the strides are 1, 3, 12. File dimension k is at OrigDims[8 - k], hence
    // the turned index below.
    stride[1] = 1;
    for (int k = 1; k <= 7; ++k) {
        len[k] = OrigDims[8 - k];
        // (Past an empty dimension no block is in range: a stride too large
        // to hold is never used.)
        if (k > 1 && __builtin_mul_overflow(stride[k - 1], std::max<int64_t>(len[k - 1], 1), &stride[k]))
            stride[k] = std::numeric_limits<int64_t>::max();
    }
    for (;;) {
        if (!GetRecBufInts(F, P, 15, Fuji, Emes)) {
            Emes += tag;
            return false;
        }
        (void)RdBufInt(P);
        int64_t lo[8], hi[8];
        // Here lo and hi alternate in the record, dimension by dimension. They are held in 64 bits
        // so that hi - lo + 1 cannot overflow for extreme 32-bit values.
        int64_t count = 1;
        bool inRange = true;
        for (int k = 1; k <= 7; ++k) {
            lo[k] = RdBufInt(P);
            hi[k] = RdBufInt(P);
            const int64_t n = std::max<int64_t>(hi[k] - lo[k] + 1, 0);
            if (!RangeOK(lo[k], hi[k], len[k]) || __builtin_mul_overflow(count, n, &count)) inRange = false;
        }
        // The value record is read before a bad index is reported, so a read error takes
        // precedence. count may be incomplete when inRange is false, which is why inRange is
        // tested before count is compared.
        if (!GetRecBuf(F, P, 4, Q, N, valSize, Fuji, Emes)) {
            Emes += tag;
            return false;
        }
        int32_t left = RdBufInt(P);
        if (!inRange) {
            Emes = "Block index out of range" + tag;
            return false;
        }
        // This equality is what lets the copying below go without further bounds tests: the record
        // holds exactly the values the block needs.
        if (N != count) {
            Emes = "RL record wrong length" + tag;
            return false;
        }
        if (count > 0) {
            // Values along dimension 1 lie next to each other in the store, so each run is copied
            // whole, and ix steps through dimensions 2 to 7.
            int64_t run = hi[1] - lo[1] + 1;
            int64_t ix[8];
            for (int k = 2; k <= 7; ++k) ix[k] = lo[k];
            for (;;) {
                int64_t base = lo[1] - 1;
                for (int k = 2; k <= 7; ++k) base += (ix[k] - 1) * stride[k];
                double* out = data + base;
                // Must come before the copy, because it may clear everything from the first
                // unwritten element to the end.
                unwritten.Writing(base, run);
                if constexpr (std::endian::native == std::endian::little) {
                    // The values as they stand in the record, checked in bulk.
                    const unsigned char* in = Q.p;
                    // The copy works from the saved pointer in, so the cursor is moved past the
                    // run by hand.
                    IncPtr(Q, run * valSize);
                    if (dbl)
                        std::memcpy(out, in, size_t(run) * 8);
                    else
                        for (int64_t j = 0; j < run; ++j) {
                            // Goes through memcpy because the bytes of the record need not be
                            // aligned for a float.
                            float f;
                            std::memcpy(&f, in + 4 * j, 4);
                            out[j] = f;
                        }
                    // One pass without an early exit settles the usual case. Values are looked at
                    // one by one only when some are not finite, and then IsNANx decides which of
                    // them count.
                    bool finite = true;
                    for (int64_t j = 0; j < run; ++j) finite &= std::isfinite(out[j]);
                    if (!finite)
                        for (int64_t j = 0; j < run; ++j)
                            if (IsNANx(out[j])) ++RealMat.NaNCount;
                } else {
                    for (int64_t j = 0; j < run; ++j) {
                        double v = dbl ? RdBufDouble(Q) : double(RdBufSingle(Q));
                        if (IsNANx(v)) ++RealMat.NaNCount;
                        out[j] = v;
                    }
                }
                // Works like an odometer: dimension 2 steps first, and an index past its high end
                // returns to its low one and carries into the next. With dimensions 2 and 3 both
                // running 1..2 the order is (1,1), (2,1), (1,2), (2,2). A carry out of dimension 7
                // makes k = 8 and ends the block.
                int k = 2;
                while (k <= 7 && ++ix[k] > hi[k]) {
                    ix[k] = lo[k];
                    ++k;
                }
                if (k > 7) break;
            }
        }
        // The last value record carries 1 here. With any other value another index record is
        // expected, and a file that stops short fails in that read.
        if (left == 1) return true;
    }
}

// S[i] becomes the number of elements passed over when index i grows by one, with the last index
// fastest. Dims 2, 3, 4 and four ones with E = 24 give S = 12, 4, 1, 1, 1, 1, 1. From the first
// empty dimension on S is 0.
void CumDims(TDims& S, const TDims& Dims, int64_t E) {
    int64_t prod = 1;
    bool zero = false;
    for (int i = 1; i <= 7; ++i) {
        if (Dims[i] == 0) zero = true;
        if (!zero) prod *= Dims[i];
        S[i] = zero || prod == 0 ? 0 : E / prod;
    }
}

// Turns a position counted from 1 into seven indexes, using S as CumDims makes it from the same
// Dims. With Dims 2, 3, 4 and S 12, 4, 1, offset 18 gives a = 17: index 2 with 5 left, index 2
// with 1 left, then index 2, and 1 for the rest.
void SetDimsPosition3(TDims& Ix, const TDims& Dims, const TDims& S, int64_t offset) {
    int64_t a = offset - 1;
    for (int i = 1; i <= 7; ++i) {
        // A dimension of length 1 has a single index and takes nothing from a. The test on S also
        // keeps the division below from dividing by zero.
        if (Dims[i] <= 1 || S[i] == 0) {
            Ix[i] = 1;
        } else {
            Ix[i] = a / S[i] + 1;
            a = a % S[i];
        }
    }
}

// Reads an array stored as pairs of position and value. The store is cleared when allocated, so a
// position that no record names stays zero.
bool THVHeader::GetRLSparseData(TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [GetRLSparseData]";
    IMathExcept mask = SetMathExceptMask(63);
    const bool dbl = FHeadTypeCode == "DE";
    TBufPtr P, Q;
    int64_t N = 0;
    if (!GetRecBufInts(F, P, 3, Fuji, Emes)) {
        Emes += tag;
        return false;
    }
    int32_t NNZ = RdBufInt(P);
    int32_t intSize = RdBufInt(P);
    int32_t realSize = RdBufInt(P);
    if (intSize != 4) {
        Emes = "Expected 4 byte integer kind: found " + Str(intSize) + tag;
        return false;
    }
    // The size stated in the file must agree with the header type, since the split of each record
    // into offsets and values below is worked out from the type.
    if (realSize != (dbl ? 8 : 4)) {
        Emes = "Expected " + Str(dbl ? 8 : 4) + " byte real kind: found " + Str(realSize) + tag;
        return false;
    }
    // The size is not held against the file here: a sparse array may rightly be much larger than
    // its stored values, so the memory test is what limits it.
    if (!AllocRealChecked(RealMat, OrigDims, Emes)) {
        Emes += tag;
        return false;
    }
    int64_t E = 0;
    // The result needs no test, as AllocRealChecked has already accepted the same lengths.
    SafeProduct(OrigDims, E);
    double* data = RealMat.Data();
    int64_t nRead = 0;
    for (;;) {
        if (!GetRecBuf(F, P, 12, Q, N, 4, Fuji, Emes)) {
            Emes += tag;
            return false;
        }
        int32_t K = RdBufInt(P);
        int32_t total = RdBufInt(P);
        int32_t NHere = RdBufInt(P);
        // N counts 4-byte units: an entry is one unit of offset plus one of single or two of
        // double value. Ten double entries are 30 units, and 30 / 3 = 10. The test also rejects a
        // negative NHere, so the two cursors below stay inside the record.
        if ((dbl ? N / 3 : N / 2) != NHere) {
            Emes = "Nhere(" + Str(NHere) + ") <>(Extra(" + Str(N) + (dbl ? ") div 3) at KREC=" : ") div 2) at KREC=") +
                   Str(K) + tag;
            return false;
        }
        if (total != NNZ) {
            Emes = "TOTAL <> NNZ" + tag;
            return false;
        }
        // All offsets of the record come first and all values after them, so two cursors move side
        // by side, the first ending where the second begins.
        TBufPtr vals(Q.p + 4 * int64_t(NHere), Q.end);
        TBufPtr offs(Q.p, Q.p + 4 * int64_t(NHere));
        for (int32_t j = 0; j < NHere; ++j) {
            int32_t off = RdBufInt(offs);
            double v = dbl ? RdBufDouble(vals) : double(RdBufSingle(vals));
            if (off < 0) {
                Emes = "unexpected offset<0" + tag;
                return false;
            }
            if (off == 0) {
                Emes = "unexpected offset=0" + tag;
                return false;
            }
            // In an empty array E is 0, so even offset 1 is refused before anything is written.
            if (off > E) {
                Emes = "offset(" + Str(off) + ") beyond the array(" + Str(E) + ")" + tag;
                return false;
            }
            if (IsNANx(v)) ++RealMat.NaNCount;
            data[off - 1] = v;  // positions run with file dimension 1 fastest, as the store does
            // Counts entries, not distinct positions: an offset given twice counts twice, and the
            // later value stays.
            ++nRead;
        }
        if (K == 1) break;
    }
    // Each record repeated the declared total; this checks that the entries of all the records
    // together add up to it.
    if (nRead != NNZ) {
        Emes = "NRead(" + Str(nRead) + ") <> NNZ(" + Str(NNZ) + ")" + tag;
        return false;
    }
    return true;
}

namespace {

// Records of a "2I" or "2R" matrix: each block is handed to put(row, col,
// cursor) with the row running fastest.
template <class Put>
bool ReadMatrixBlocks(TStream& F, bool Fuji, int32_t rows, int32_t cols, const char* wrongLength, Put put,
                      std::string& Emes) {
    for (;;) {
        TBufPtr P, Q;
        int64_t N = 0;
        // The 28 bytes are seven integers: the records left, two that are skipped, then the first
        // and last row and column of the block.
        if (!GetRecBuf(F, P, 28, Q, N, 4, Fuji, Emes)) return false;
        int32_t left = RdBufInt(P);
        (void)RdBufInt(P);
        (void)RdBufInt(P);
        // Each of these declarations is complete before the next begins, so the four reads happen
        // in record order. Sixty-four bits keep the differences below from overflowing.
        int64_t r1 = RdBufInt(P), r2 = RdBufInt(P), c1 = RdBufInt(P), c2 = RdBufInt(P);
        int64_t count = 0;
        if (__builtin_mul_overflow(std::max<int64_t>(r2 - r1 + 1, 0), std::max<int64_t>(c2 - c1 + 1, 0), &count)) {
            Emes = "Block index out of range";
            return false;
        }
        // put takes one value from Q on each call, so N must match the block exactly before any
        // call is made.
        if (N != count) {
            Emes = wrongLength;
            return false;
        }
        // An empty block writes nothing, so its indexes are not tested.
        if (count > 0 && !(RangeOK(r1, r2, rows) && RangeOK(c1, c2, cols))) {
            Emes = "Block index out of range";
            return false;
        }
        // The test on count keeps a block with no rows from stepping through a possibly huge range
        // of columns for nothing.
        for (int64_t c = c1; c <= c2 && count > 0; ++c)
            for (int64_t r = r1; r <= r2; ++r) put(r, c, Q);
        if (left == 1) return true;
    }
}

}  // namespace

bool THVHeader::Get2IData(TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [Get2IData]";
    if (NumRow < 0 || NumCol < 0) {
        Emes = "Negative matrix size" + tag;
        return false;
    }
    // Rows without columns still take memory: each counts as one value.
    if (!FitsInFile(F, int64_t(NumRow) * std::max(NumCol, 1), 4, Emes) ||
        !EnoughFor(int64_t(NumRow) * NumCol, 4, Emes) || !AllocLongIntArr(IntArr, NumRow, NumCol, Emes)) {
        Emes += tag;
        return false;
    }
    // The matrix is addressed row first, with indexes from 1 as they stand in the file.
    auto put = [this](int64_t r, int64_t c, TBufPtr& Q) { IntArr[size_t(r)][size_t(c)] = RdBufInt(Q); };
    if (!ReadMatrixBlocks(F, Fuji, NumRow, NumCol, "2I record wrong length", put, Emes)) {
        // A read that fails midway gives the matrix back, so no half-filled one remains.
        THVDim2<int32_t>().swap(IntArr);
        Emes += tag;
        return false;
    }
    return true;
}

bool THVHeader::Get2RData(TStream& F, bool Fuji, THVDim2<double>& Data2, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [Get2RData]";
    IMathExcept mask = SetMathExceptMask(63);
    if (NumRow < 0 || NumCol < 0) {
        Emes = "Negative matrix size" + tag;
        return false;
    }
    // Columns without rows still take memory: each counts as one value.
    if (!FitsInFile(F, int64_t(NumCol) * std::max(NumRow, 1), 4, Emes) ||
        !EnoughFor(int64_t(NumRow) * NumCol, 8, Emes) || !AllocMat2(Data2, NumCol, NumRow, Emes)) {
        Emes += tag;
        return false;
    }
    // Data2 is addressed column first, the reverse of IntArr, and was allocated with the column
    // count first to match. Values are 4 bytes in the file but 8 in memory, which is why the two
    // size tests above differ.
    auto put = [&Data2](int64_t r, int64_t c, TBufPtr& Q) { Data2[size_t(c)][size_t(r)] = RdBufSingle(Q); };
    if (!ReadMatrixBlocks(F, Fuji, NumRow, NumCol, "2R record wrong length", put, Emes)) {
        THVDim2<double>().swap(Data2);
        Emes += tag;
        return false;
    }
    return true;
}

bool THVHeader::Get1CData(TStream& F, bool Fuji, std::string& Emes) {
    Emes.clear();
    if (FHeadTypeCode != "1C") {
        Emes = "Not a String Header [Get1CData]";
        return false;
    }
    if (!GetHarStrings(F, StringRec, NumString, LenString, WasV3, Fuji, Emes)) {
        Emes += " [Get1CData]";
        return false;
    }
    return true;
}

// Reads fixed-length strings in either the version-1 or the version-3 record layout. Strings must
// come in empty; if it does not, it is refused and left as it was. Later failures release what had
// been read.
bool GetHarStrings(TStream& F, THVDim1<std::string>& Strings, int32_t NumString, int32_t LenString, bool V3,
                   bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [GetHarStrings]";
    if (!Strings.empty()) {
        Emes = "Expected Nil Pointer" + tag;
        return false;
    }
    if (NumString < 0 || LenString < 0) {
        Emes = "Cannot read " + Str(NumString) + " strings length " + Str(LenString) + tag;
        return false;
    }
    // Formed in 64 bits, where the product of two non-negative 32-bit values cannot overflow.
    int64_t total = int64_t(NumString) * LenString;
    if (total > MaxHarBuf) {
        Emes = "Cannot read " + Str(NumString) + " strings length " + Str(LenString) + " (total size " + Str(total) +
               ") since buffer size MaxHarBuf is set to just " + Str(MaxHarBuf) + tag;
        return false;
    }
    auto fail = [&](const std::string& text) {
        THVDim1<std::string>().swap(Strings);
        Emes = text + tag;
        return false;
    };
    // A string of length 0 is still counted as one byte of the file, which bounds the number of
    // strings. For memory each string is reckoned at 64 bytes.
    if (!FitsInFile(F, NumString, std::max<int64_t>(LenString, 1), Emes) || !EnoughFor(NumString, 64, Emes))
        return fail(Emes);
    AllocPStrVec(Strings, NumString, Emes);
    TBufPtr P, Q;
    int64_t N = 0;
    if (V3) {
        if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
        if (N != 4) return fail("Expected 4 bytes start of V3 1C data");
        // This second leading record is read to get past it, and its content is not looked at.
        if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
    }
    // At most 255 characters of a string are kept. With LenString = 300 the last 45 bytes of each
    // slot are dropped, while the slots still start 300 bytes apart.
    const int64_t keep = std::min<int64_t>(LenString, 255);
    int64_t stored = 0;
    for (;;) {
        int64_t left = 0, here = 0;
        if (!V3) {
            // The record is counted in units of one string, so N is the number of strings and must
            // equal the count the record states for itself.
            if (!GetRecBuf(F, P, 12, Q, N, LenString, Fuji, Emes)) return fail(Emes);
            left = RdBufInt(P);
            int32_t tot = RdBufInt(P);
            here = RdBufInt(P);
            if (tot != NumString)
                return fail("Expected " + Str(NumString) + " strings in record, but found " + Str(tot));
            if (N != here) return fail("1C record wrong length");
        } else {
            if (!GetRecBuf(F, P, 24, Q, N, 1, Fuji, Emes)) return fail(Emes);
            left = RdBufInt64(P);
            int64_t C = RdBufInt64(P);
            (void)RdBufInt64(P);
            if (!Fits32(left)) return fail("Records left does not fit in 32 bits");
            if (C < 0 || C > N) return fail("1C record wrong length");
            // Here the record states a number of characters, so 36 characters at length 12 are 3
            // strings. Length 0 gives 0 strings instead of a division by zero.
            here = LenString > 0 ? C / LenString : 0;
        }
        // Tested before the loop so that the index below cannot pass NumString.
        if (stored + here > NumString) return fail("Too many strings in 1C record");
        for (int64_t j = 0; j < here; ++j) {
            const unsigned char* slot = Q.p + j * LenString;
            // stored is raised before use, so the strings occupy indexes 1 to NumString.
            Strings[size_t(++stored)] = SlotText(slot, keep);
        }
        if (left == 1) break;
    }
    if (stored != NumString) return fail("Too few strings in 1C record");
    return true;
}

// Reads version-3 numbers into one flat vector, IntVec for integers and RealVec for reals, with
// the first value at index 1. The other vector is left empty. Doubles are narrowed to float on the
// way.
bool ReadV3Data(TStream& F, bool Fuji, const std::string& V3DType, THVDim1<int32_t>& IntVec, THVDim1<float>& RealVec,
                std::string& Emes) {
    Emes.clear();
    const std::string tag = " [ReadV3Data]";
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    if (DataTPIsChar(V3DType)) return fail("IsChar not implemented here yet");
    const bool isInt = DataTPIsInt(V3DType);
    const int64_t valSize = DataTPIsRealDouble(V3DType) ? 8 : 4;
    TBufPtr P, Q;
    int64_t N = 0;
    if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
    if (N != 4) return fail("Expect 4 bytes start of V3 1C data");
    if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
    // The 12 bytes are an 8-byte number that is skipped and the dimension count. The sizes then
    // take 8 bytes each, which the test after it covers.
    if (N < 12) return fail("V3 sizes record too short");
    (void)RdBufInt64(P);
    int32_t nd = RdBufInt(P);
    if (nd < 0 || nd > 15 || P.Left() < 8 * int64_t(nd)) return fail("V3 sizes record wrong length");
    // Starting from 1, a record without dimensions stands for a single value; sizes 3 and 4 give
    // 12.
    int64_t E = 1;
    for (int k = 0; k < nd; ++k) {
        int64_t s = RdBufInt64(P);
        if (s < 0 || __builtin_mul_overflow(E, s, &E)) return fail("V3 sizes out of range");
    }
    if (!Fits32(E)) return fail("V3 array too large");
    // The file is tested with the stored size of a value, 4 or 8 bytes, but memory with 4, because
    // both vectors hold 4-byte elements.
    if (!FitsInFile(F, E, valSize, Emes) || !EnoughFor(E, 4, Emes)) return fail(Emes);
    THVDim1<int32_t>().swap(IntVec);
    THVDim1<float>().swap(RealVec);
    // One element more than there are values, since index 0 is not filled. Values that no record
    // supplies keep the zero given here.
    if (isInt)
        IntVec.assign(size_t(E) + 1, 0);
    else
        RealVec.assign(size_t(E) + 1, 0.0f);
    int64_t stored = 0;
    for (;;) {
        if (!GetRecBuf(F, P, 24, Q, N, valSize, Fuji, Emes)) return fail(Emes);
        int64_t left = RdBufInt64(P);
        int64_t nvals = RdBufInt64(P);
        (void)RdBufInt64(P);
        if (!Fits32(left) || !Fits32(nvals) || nvals < 0) return fail("V3 record counts do not fit in 32 bits");
        // A record may hold more than nvals values, and the surplus is ignored; fewer would make
        // the loop read past its end.
        if (nvals > N) return fail("V3 record wrong length");
        // Checked for the whole record before any of it is stored, which keeps the index within
        // the vector.
        if (stored + nvals > E) return fail("Too many values in V3 data");
        for (int64_t j = 0; j < nvals; ++j) {
            ++stored;
            if (isInt)
                IntVec[size_t(stored)] = RdBufInt(Q);
            else
                RealVec[size_t(stored)] = valSize == 8 ? float(RdBufDouble(Q)) : RdBufSingle(Q);
        }
        if (left == 1) return true;
    }
}

// Moves the flat vector filled by ReadV3Data into RealMat or IntArr, chosen by the version-1 type.
// The vector itself is left as it is, and ReadHeaderData releases it afterwards.
bool THVHeader::TransferV3Data(const std::string& V1Type, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [TransferV3Data]";
    IMathExcept mask = SetMathExceptMask(63);
    const THVHeaderRare& r = Rare();
    const THAV3Info& HAV3Info = r.HAV3Info;
    const THVDim1<float>& PSingleVec3 = r.PSingleVec3;
    const THVDim1<int32_t>& PIntVec = r.PIntVec;
    bool isInt = DataTPIsInt(V1Type);
    bool isReal = DataTPIsRealSingle(V1Type) || DataTPIsRealDouble(V1Type);
    if (!isInt && !isReal) {
        Emes = "Not implemented here" + tag;
        return false;
    }
    // Must come before the loop below: with i = 8 the index 8 - i would fall to 0, outside the
    // seven lengths.
    if (HAV3Info.V3NumDims > 7) {
        Emes = "Too many dimensions" + tag;
        return false;
    }
    TDims D = TDims::Ones();
    // The same reversed order as OrigDims: sizes 3 and 4 become D[7] = 3 and D[6] = 4, with the
    // others left at 1.
    for (int i = 1; i <= HAV3Info.V3NumDims; ++i) D[8 - i] = HAV3Info.V3SizeArrayI8[i];
    int64_t E = 0;
    if (!SafeProduct(D, E)) {
        Emes = "Array too large" + tag;
        return false;
    }
    if (isReal) {
        // One more than E, because the values start at index 1.
        if (int64_t(PSingleVec3.size()) < E + 1) {
            Emes = "Too few values for the dimensions" + tag;
            return false;
        }
        if (!AllocRealChecked(RealMat, D, Emes)) {
            Emes += tag;
            return false;
        }
        double* out = RealMat.Data();
        // A straight copy is enough, since both sides run with file dimension 1 fastest; they
        // differ just in starting at 0 and at 1.
        for (int64_t j = 0; j < E; ++j) {
            double v = PSingleVec3[size_t(j + 1)];
            if (IsNANx(v)) ++RealMat.NaNCount;
            out[j] = v;
        }
    } else {
        // NumRow and NumCol were set in GetHeaderDetails and are compared with the lengths built
        // here, because the copy below uses them to find each value.
        if (int64_t(PIntVec.size()) < E + 1 || NumRow != D[7] || NumCol != D[6]) {
            Emes = "Too few values for the dimensions" + tag;
            return false;
        }
        if (!AllocLongIntArr(IntArr, NumRow, NumCol, Emes)) {
            Emes += tag;
            return false;
        }
        // The vector runs down the rows of one column before the next column starts: with 4 rows,
        // row 2 of column 3 is at 1 + 2 * 4 + 1 = 10. The index is worked out in 64 bits so that
        // the product cannot overflow.
        for (int32_t j = 1; j <= NumCol; ++j)
            for (int32_t i = 1; i <= NumRow; ++i)
                IntArr[size_t(i)][size_t(j)] = PIntVec[size_t(int64_t(i - 1) + int64_t(j - 1) * NumRow + 1)];
    }
    return true;
}

}  // namespace vx
