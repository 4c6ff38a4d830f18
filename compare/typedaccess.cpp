// Typed access to small headers: locating, type and size checks, copying
// into one-based vectors, and the thin wrappers used by the Solution-file
// code.
#include "typedaccess.h"

#include "harread.h"
#include "stringlists.h"
#include "strutil.h"

namespace vx {

namespace {

// Indexed by Kind, so the order has to match the kHarVec constants. Strings and characters share
// "1C", which means the type check alone cannot tell them apart; the length test in
// GetHarVectorMaybeAllocate does that.
const char* const kTypeCodes[4] = {"RE", "2I", "1C", "1C"};
// Nouns for the size message, in the same order as kTypeCodes. The table is indexed without a
// range check, which relies on GetHarVectorMaybeAllocate having turned away other kinds first.
const char* const kWhat[4] = {"reals", "integers", "strings", "chars"};

std::string Q(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// The range test matters because GetHarVectorMaybeAllocate calls this before it has validated
// Kind; a kind of 4 gives "" here and is rejected a little later.
std::string HarVecTypeCode(int32_t Kind) { return (Kind >= 0 && Kind <= 3) ? kTypeCodes[Kind] : ""; }

// A null HD counts as a header that is not there, with No set to 0. Emes is written only on
// failure, so after success it still holds whatever the caller had in it.
bool FindHeaderNo(const std::string& Hed, const THarData* HD, int32_t& No, std::string& Emes) {
    No = HD ? HD->FindHedNo(Hed) : 0;
    if (No <= 0) {
        Emes = "Header " + Q(Hed) + " was not found";
        return false;
    }
    return true;
}

bool CheckHeadType(const std::string& HeaderName, const std::string& Found, const std::string& Expected,
                   std::string& Emes) {
    if (Found == Expected) return true;
    Emes = "Expected data of type " + Expected + " at header " + Q(HeaderName) + " but found data of type " + Found;
    return false;
}

// The arguments are 64-bit so that a count can be compared before it is narrowed. Expected 4 and
// Found 5 with "integers" and INT5 give "At header INT5,  expected 4 integers, but found 5. ", and
// the double space and the trailing blank are part of the text the tests compare.
bool ExpectSiz(int64_t Expected, int64_t Found, const std::string& What, const std::string& HeaderName,
               std::string& Emes) {
    Emes.clear();
    if (Expected == Found) return true;
    Emes = "At header " + HeaderName + ",  expected " + std::to_string(Expected) + " " + What + ", but found " +
           std::to_string(Found) + ". ";
    return false;
}

// On success HeadRec owns the header. It must be empty on entry, and a failure after that check
// leaves it empty again.
bool GetTypedHeaderFromHarFile(const std::string& FileName, const std::string& Hed, const std::string& HedType,
                               PHVHeader& HeadRec, std::string& Emes) {
    Emes.clear();
    const std::string tag = "[GetTypedHeaderFromHarFile]";
    // Callers pass Emes itself as text. That works because the joined string is built in full
    // before it is assigned back to Emes.
    auto fail = [&](const std::string& text) {
        HeadRec.reset();
        Emes = text + tag;
        return false;
    };
    // Returns directly instead of through fail, which would reset HeadRec and destroy the header
    // the caller still holds.
    if (HeadRec) {
        Emes = "H<>nil" + tag;
        return false;
    }
    // The reader reports two outcomes separately: false is a failed read with its own text, while
    // true with HeadRec still empty means the header is not in the file.
    if (!ReadHeaderFromHarFile(FileName, Hed, false, HeadRec, Emes)) return fail(Emes);
    if (!HeadRec) return fail("Header " + Hed + " not found.");
    if (HedType != "??" && !CheckHeadType(Hed, HeadRec->HeadType(), HedType, Emes)) return fail(Emes);
    return true;
}

// Takes exactly one source. With FromFile false, HD must be given and FileName must be "?"; with
// FromFile true, HD must be null. On success HeadRec.H is set either way, but from a file object
// it is borrowed, so HD has to outlive its use.
bool LocateTypedHeader(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                       const std::string& HedType, THeadRef& HeadRec, std::string& Emes) {
    Emes.clear();
    auto fail = [&](const std::string& text) {
        // In the file-object case H is assigned only after the lookup succeeds, so a failure there
        // has nothing to release.
        if (FromFile) HeadRec.Release();
        Emes = text + "\r\nAt " + HedType + " header " + SeekHead + " [LocateTypedHeader]";
        return false;
    };
    // A reference already in use is refused without going through fail, so the header it holds is
    // not released.
    if (HeadRec.H || HeadRec.Owned) {
        Emes = "H<>nil\r\nAt " + HedType + " header " + SeekHead + " [LocateTypedHeader]";
        return false;
    }
    if (!FromFile) {
        if (!HD) return fail("ThisPHarData=nil");
        if (FileName != "?") return fail("fnam<>?");
        THVHeader* h = nullptr;
        if (!HD->SeekTypedHeaderNX(SeekHead, HedType, h, Emes)) return fail(Emes);
        HeadRec.H = h;
        return true;
    }
    if (HD) return fail("ThisPHarData<>nil");
    if (!GetTypedHeaderFromHarFile(FileName, SeekHead, HedType, HeadRec.Owned, Emes)) return fail(Emes);
    // H is only an alias of Owned here. The two must be dropped together, as Release does, or H
    // would dangle.
    HeadRec.H = HeadRec.Owned.get();
    return true;
}

// Works in a fixed order: check the kind and the caller's vector, locate the header, check its
// shape, check or return the sizes, then copy. N and Len are expected values when CheckSize is
// true and results otherwise. As results they are set before the copy, so they can change even
// when the call then fails, for example because the vector is too short.
bool GetHarVectorMaybeAllocate(const std::string& FileName, const THarData* HD, bool Allocate,
                               const std::string& SeekHead, bool FromFile, bool CheckSize, bool CheckLen,
                               int32_t Kind, THarVecRef Vec, int32_t& N, int32_t& Len, std::string& Emes) {
    Emes.clear();
    const std::string HedType = HarVecTypeCode(Kind);
    THeadRef ref;
    // Each level adds its own line to the text from below, so a message reads from the innermost
    // cause outwards.
    auto fail = [&](const std::string& text) {
        ref.Release();
        Emes = text + "\r\nAt " + HedType + " header " + SeekHead + " [GetHarVectorMaybeAllocate]";
        return false;
    };
    // The caller's vector of the kind asked for.
    size_t have = 0;
    bool present = false;
    switch (Kind) {
        case kHarVecReals:
            present = Vec.Reals;
            if (present) have = Vec.Reals->size();
            break;
        case kHarVecIntegers:
            present = Vec.Ints;
            if (present) have = Vec.Ints->size();
            break;
        case kHarVecStrings:
            present = Vec.Strs;
            if (present) have = Vec.Strs->size();
            break;
        case kHarVecCharacters:
            present = Vec.Chars;
            if (present) have = Vec.Chars->size();
            break;
        default:
            return fail("impossible case");
    }
    if (!present) return fail("Unexpected Nil Pointer");
    // With Allocate the vector must have no elements at all, not even the unused slot 0.
    // GetHarVector meets this by clearing it first.
    if (Allocate && have != 0) return fail("input pointer P<>nil");
    if (!LocateTypedHeader(FileName, HD, SeekHead, FromFile, HedType, ref, Emes)) return fail(Emes);
    THVHeader* H = ref.H;

    int64_t n = 0, m = 0;
    switch (Kind) {
        case kHarVecReals:
            // Rows come from index 7 and columns from index 6. A header of 3 x 1 x 2 gives n = 3
            // and m = 1, so it passes as one column and its first three values are copied.
            n = H->OrigDims[7];
            m = H->OrigDims[6];
            // An empty real column arrives as one row and no columns. Swapping the two gives n = 0
            // and m = 1; without this it would be refused with "found 0" columns.
            if (H->OrgHeadType == "2R" && n == 1 && m == 0) {
                n = 0;
                m = 1;
            }
            if (m != 1) return fail("Expected one column of data but found " + std::to_string(m));
            break;
        case kHarVecIntegers:
            n = H->NumRow;
            m = H->NumCol;
            if (m != 1) return fail("Expected one column of data but found " + std::to_string(m));
            break;
        case kHarVecStrings:
            n = H->NumString;
            m = H->LenString;
            break;
        // Only kHarVecCharacters gets this far, since the first switch has returned for unknown
        // kinds.
        default:
            n = H->NumString;
            m = H->LenString;
            if (m != 1) return fail("Expected single characters but found strings length" + std::to_string(m));
            break;
    }
    // Must come before n is turned into a size_t, where a negative value would wrap round.
    if (n < 0) return fail("Negative size " + std::to_string(n));
    if (!CheckSize) {
        N = int32_t(n);
        Len = int32_t(m);
    } else {
        if (!ExpectSiz(N, n, kWhat[Kind], SeekHead, Emes)) return fail(Emes);
        // The length is compared for strings only. The real and integer wrappers pass Len 0 with
        // CheckLen on, and since their m is 1 here, the comparison would fail for them without the
        // test on Kind.
        if (Kind == kHarVecStrings && CheckLen && !ExpectSiz(Len, m, "string length", SeekHead, Emes))
            return fail(Emes);
    }

    // Copy the data into Vec[1..n].
    const size_t need = size_t(n) + 1;
    std::string err;
    switch (Kind) {
        case kHarVecReals: {
            THVRealVec& v = *Vec.Reals;
            if (Allocate) {
                if (!AllocHVRealVec(v, int32_t(n), err)) return fail(err);
            } else if (n > 0 && have < need) {
                // The test on n lets an empty column be read into an empty vector, since nothing
                // will be written.
                return fail("Vector too short for " + std::to_string(n) + " values");
            }
            if (n > 0) {
                // The copy below reads through a raw pointer, so the matrix must exist and hold at
                // least n values. For n = 0 the whole block is skipped, as v may then have no slot
                // 1 to point at.
                if (H->RealMat.RootNil() || H->RealMat.Count() < n) return fail("Unexpected Nil Pointer");
                const double* src = H->RealMat.Data();
                // The source counts from zero and the target from one, so src[0] lands in v[1].
                std::copy(src, src + n, v.begin() + 1);
            }
            break;
        }
        case kHarVecIntegers: {
            TLongIntVec& v = *Vec.Ints;
            if (Allocate) {
                if (!AllocLongIntVec(v, int32_t(n), err)) return fail(err);
            } else if (n > 0 && have < need) {
                return fail("Vector too short for " + std::to_string(n) + " values");
            }
            for (int64_t i = 1; i <= n; ++i) v[size_t(i)] = H->GetIntArrElm(i, 1);
            break;
        }
        // Allocate and the vector's present size play no part here: the vector is replaced as a
        // whole, so there is no room to check. With no strings it ends up empty, without a slot 0.
        case kHarVecStrings: {
            TPStrVec& v = *Vec.Strs;
            v.clear();
            if (n == 0) break;
            if (H->StringRec.size() < need) return fail("Unexpected Nil Pointer");
            // StringRec is one-based as well, so slots 0 to n are copied straight across and slot
            // 0 is then blanked.
            v.assign(H->StringRec.begin(), H->StringRec.begin() + int64_t(need));
            v[0].clear();
            break;
        }
        default: {
            // Tested before the allocation, so a header with too few strings fails before this
            // routine touches the caller's vector.
            if (n > 0 && H->StringRec.size() < need) return fail("Unexpected Nil Pointer");
            TCharVec& v = *Vec.Chars;
            if (Allocate) {
                if (!AllocCharVec(v, int32_t(n), err)) return fail(err);
            } else if (n > 0 && have < need) {
                return fail("Vector too short for " + std::to_string(n) + " values");
            }
            // A string that reading turned from one blank into "" gives a blank.
            for (int64_t i = 1; i <= n; ++i) {
                const std::string& s = H->StringRec[size_t(i)];
                v[size_t(i)] = s.empty() ? ' ' : s[0];
            }
            break;
        }
    }
    ref.Release();
    return true;
}

// Clears every vector supplied, not just the one for Kind, and does so before any check. Old
// contents are therefore lost even when the call fails.
bool GetHarVector(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                  bool CheckSize, bool CheckLen, int32_t Kind, THarVecRef Vec, int32_t& N, int32_t& Len,
                  std::string& Emes) {
    if (Vec.Reals) Vec.Reals->clear();
    if (Vec.Ints) Vec.Ints->clear();
    if (Vec.Strs) Vec.Strs->clear();
    if (Vec.Chars) Vec.Chars->clear();
    return GetHarVectorMaybeAllocate(FileName, HD, true, SeekHead, FromFile, CheckSize, CheckLen, Kind, Vec, N, Len,
                                     Emes);
}

// N and Len are by-value copies that the lower routine takes by reference; with CheckSize on it
// only reads them.
bool GetHarVectorCheck(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                       int32_t Kind, THarVecRef Vec, int32_t N, int32_t Len, std::string& Emes) {
    return GetHarVector(FileName, HD, SeekHead, FromFile, true, true, Kind, Vec, N, Len, Emes);
}

// With CheckLen off, the local Len is neither compared nor filled in; it only satisfies the
// parameter.
bool GetHarVectorCheckNRow(const std::string& FileName, const THarData* HD, const std::string& SeekHead,
                           bool FromFile, int32_t Kind, THarVecRef Vec, int32_t N, std::string& Emes) {
    int32_t Len = 0;
    return GetHarVector(FileName, HD, SeekHead, FromFile, true, false, Kind, Vec, N, Len, Emes);
}

// Zeroing first means a failure before the sizes are known, such as a missing header, leaves both
// at 0 and not at stale values.
bool GetHarVectorFind(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                      int32_t Kind, THarVecRef Vec, int32_t& N, int32_t& Len, std::string& Emes) {
    N = 0;
    Len = 0;
    return GetHarVector(FileName, HD, SeekHead, FromFile, false, false, Kind, Vec, N, Len, Emes);
}

// Accepts any number of columns. When checking, rows are compared before columns, so a header
// wrong in both reports only the rows, and NRow and NCol stay as passed.
bool FindDimsVecInt(const std::string& FileName, const THarData* HD, const std::string& SeekHead, bool FromFile,
                    bool CheckSize, int32_t& NRow, int32_t& NCol, std::string& Emes) {
    Emes.clear();
    THeadRef ref;
    auto fail = [&](const std::string& text) {
        ref.Release();
        Emes = text + "\r\nAt 2I header " + SeekHead + " [FindDimsVecInt]";
        return false;
    };
    if (!LocateTypedHeader(FileName, HD, SeekHead, FromFile, "2I", ref, Emes)) return fail(Emes);
    if (CheckSize) {
        if (!ExpectSiz(NRow, ref.H->NumRow, "rows", SeekHead, Emes)) return fail(Emes);
        if (!ExpectSiz(NCol, ref.H->NumCol, "cols", SeekHead, Emes)) return fail(Emes);
    } else {
        NRow = ref.H->NumRow;
        NCol = ref.H->NumCol;
    }
    ref.Release();
    return true;
}

// N is assigned only on success. A header that cannot be found yields three location lines, from
// LocateTypedHeader, FindDimsVecInt and this routine.
bool GetLenIntVecAtHead(const std::string& FileName, const THarData* HD, const std::string& SeekHead,
                        bool FromFile, int32_t& N, std::string& Emes) {
    auto fail = [&](const std::string& text) {
        Emes = text + "\r\nAt 2I header " + SeekHead + " [GetLenIntVecAtHead]";
        return false;
    };
    int32_t rows = 0, cols = 0;
    if (!FindDimsVecInt(FileName, HD, SeekHead, FromFile, false, rows, cols, Emes)) return fail(Emes);
    if (cols != 1) return fail("Expected one column of data but found " + std::to_string(cols));
    N = rows;
    return true;
}

// Compares whole strings without trimming, so "abc" does not match "ABCD". The list is indexed
// from zero, unlike the vectors.
bool HeadInHedList(const std::string& Head, const TStringListEx& List) {
    const std::string up = StrUpper(Head);
    for (int32_t i = 0; i < List.Count(); ++i)
        if (StrUpper(List.Get(i)) == up) return true;
    return false;
}

// ---- the family used by the callers ------------------------------------------

bool GetIntegerVectorPHarDataFindSize(const THarData* HD, const std::string& Head, TLongIntVec& Vec, int32_t& N,
                                      std::string& Emes) {
    Vec.clear();
    int32_t Len = 0;
    THarVecRef r;
    r.Ints = &Vec;
    // "?" is the file name LocateTypedHeader insists on when the header comes from a file object.
    return GetHarVectorFind("?", HD, Head, false, kHarVecIntegers, r, N, Len, Emes);
}

bool GetIntegerVectorPHarDataCheckSize(const THarData* HD, const std::string& Head, TLongIntVec& Vec, int32_t N,
                                       std::string& Emes) {
    Vec.clear();
    THarVecRef r;
    r.Ints = &Vec;
    // The 0 for Len is a filler, as the length is compared only for strings.
    return GetHarVectorCheck("?", HD, Head, false, kHarVecIntegers, r, N, 0, Emes);
}

bool GetRealVectorPHarDataCheckSize(const THarData* HD, const std::string& Head, THVRealVec& Vec, int32_t N,
                                    std::string& Emes) {
    THarVecRef r;
    r.Reals = &Vec;
    return GetHarVectorCheck("?", HD, Head, false, kHarVecReals, r, N, 0, Emes);
}

bool GetCharacterVectorPHarDataFindSizes(const THarData* HD, const std::string& Head, TPStrVec& Vec, int32_t& N,
                                         int32_t& Len, std::string& Emes) {
    THarVecRef r;
    r.Strs = &Vec;
    return GetHarVectorFind("?", HD, Head, false, kHarVecStrings, r, N, Len, Emes);
}

bool GetCharacterVectorPHarDataCheckSizes(const THarData* HD, const std::string& Head, TPStrVec& Vec, int32_t N,
                                          int32_t Len, std::string& Emes) {
    THarVecRef r;
    r.Strs = &Vec;
    return GetHarVectorCheck("?", HD, Head, false, kHarVecStrings, r, N, Len, Emes);
}

bool GetCharacterVectorPHarDataCheckNString(const THarData* HD, const std::string& Head, TPStrVec& Vec, int32_t N,
                                            std::string& Emes) {
    THarVecRef r;
    r.Strs = &Vec;
    // Only the number of strings has to match; their stored length may be anything and is not
    // reported back.
    return GetHarVectorCheckNRow("?", HD, Head, false, kHarVecStrings, r, N, Emes);
}

bool GetCharVectorPHarDataCheckSize(const THarData* HD, const std::string& Head, TCharVec& Vec, int32_t N,
                                    std::string& Emes) {
    THarVecRef r;
    r.Chars = &Vec;
    // No length needs passing, because the characters kind already demands strings of length 1.
    return GetHarVectorCheckNRow("?", HD, Head, false, kHarVecCharacters, r, N, Emes);
}

bool GetIntegerVectorHACheckSize(const std::string& FileName, const std::string& Head, TLongIntVec& Vec, int32_t N,
                                 std::string& Emes) {
    THarVecRef r;
    r.Ints = &Vec;
    // The named-file form: HD must be null here, or LocateTypedHeader refuses the call.
    return GetHarVectorCheck(FileName, nullptr, Head, true, kHarVecIntegers, r, N, 0, Emes);
}

bool GetRealVectorHACheckSize(const std::string& FileName, const std::string& Head, THVRealVec& Vec, int32_t N,
                              std::string& Emes) {
    THarVecRef r;
    r.Reals = &Vec;
    return GetHarVectorCheck(FileName, nullptr, Head, true, kHarVecReals, r, N, 0, Emes);
}

bool GetCharacterVectorHAFindSizes(const std::string& FileName, const std::string& Head, TPStrVec& Vec, int32_t& N,
                                   int32_t& Len, std::string& Emes) {
    THarVecRef r;
    r.Strs = &Vec;
    // Here N and Len are results: the number of strings and their stored length.
    return GetHarVectorFind(FileName, nullptr, Head, true, kHarVecStrings, r, N, Len, Emes);
}

bool GetCharacterVectorHACheckSizes(const std::string& FileName, const std::string& Head, TPStrVec& Vec, int32_t N,
                                    int32_t Len, std::string& Emes) {
    THarVecRef r;
    r.Strs = &Vec;
    return GetHarVectorCheck(FileName, nullptr, Head, true, kHarVecStrings, r, N, Len, Emes);
}

bool GetLenIntVecPHarData(const THarData* HD, const std::string& Head, int32_t& N, std::string& Emes) {
    return GetLenIntVecAtHead("?", HD, Head, false, N, Emes);
}

}  // namespace vx
