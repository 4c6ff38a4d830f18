// Set and element labels of real headers: set records, the RE set/element
// record on file, generated set names, and the header methods that query
// and change labels, turn "2R"/"RL" data into the labelled form, add a
// dimension and make zero-filled copies.
#include "setdetails.h"

#include <algorithm>
#include <limits>

#include "allocators.h"
#include "checkedmem.h"
#include "headerread.h"
#include "hvheader.h"
#include "recordio.h"
#include "strutil.h"

namespace vx {

namespace {

// Reads, writes and rearranges the labels of a header's dimensions: set name, status letter and
// element list. Records and redetails number the dimensions from 1, while Dims, SetNames and
// SetElements hold dimension j in slot 8 - j, so dimension 1 sits in slot 7. Reading goes from
// GetOrgREData to TransferREData; adding a dimension lifts the labels into set records, shifts
// them and stores them in a new header. Element lists start at entry 1, and an empty list means
// that the elements are not known. Failed checks mostly return false with a text in Emes that
// collects routine names in brackets.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string TrimBlanks(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

std::string NoTrailBlanks(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

// Entries 0..n of a list (entry 0 unused); the list must hold them.
THVDim1<std::string> CopyNames(const THVDim1<std::string>& src, int64_t n) {
    if (n < 0) n = 0;
    // A set of 3 elements needs 4 entries because entry 0 counts as well. A shorter list throws
    // instead of returning false, so callers that report through Emes pass on an exception here.
    if (int64_t(src.size()) < n + 1) throw ERangeError("Range check error: element list shorter than its set");
    return THVDim1<std::string>(src.begin(), src.begin() + (n + 1));
}

bool Fits32(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

}  // namespace

// ---- set records --------------------------------------------------------------

bool AllocSetRec(PSetRec& P, std::string& Emes) {
    Emes.clear();
    // An occupied pointer is refused, so a record still in use is not silently replaced.
    if (P) {
        Emes = "pointer should be nil [SafeGetMem][AllocSetRec]";
        return false;
    }
    P = std::make_unique<TSetRec>();
    return true;
}

bool FreeSetRec(PSetRec& P, std::string& Emes) {
    Emes.clear();
    P.reset();
    return true;
}

bool FreeSetRecArr(PSetRecArr& A, int32_t& count, std::string& Emes) {
    Emes.clear();
    if (A) {
        // The loop is bounded by the count, by MaxSetRecArr and by the real array size, so a count
        // that is too large does not index past the end.
        int32_t n = std::min(count, MaxSetRecArr);
        for (int32_t i = 1; i <= n && size_t(i) < A->size(); ++i) {
            if (!FreeSetRec((*A)[size_t(i)], Emes)) {
                Emes += "[FreeSetRecArr]";
                return false;
            }
        }
    }
    A.reset();
    // The count is zeroed together with the array so that the two keep agreeing.
    count = 0;
    return true;
}

bool FreeHVSetRecArr(THVSetRecArr& A, std::string& Emes) {
    Emes.clear();
    for (int i = 1; i <= 7; ++i) A[i].reset();
    return true;
}

// ---- the RE record ------------------------------------------------------------

std::string UnknownSetName(int64_t size) { return "Unk" + std::to_string(size); }

// Leaves the sets marked as not known and their names blank. ValidREDetails rejects that state, so
// SetUpStKnow has to run before the details can pass it.
void SetDefaultREDetails(int32_t NDim, TREDetails& RE) {
    RE.AcDmKn = true;
    RE.stknow = false;
    RE.AcDim = NDim;
    RE.csname.clear();
    for (int j = 1; j <= 7; ++j) {
        RE.StName[j].clear();
        RE.eltnam[j].clear();
        RE.RDelst[j] = 'u';
        RE.ElNo[j] = 0;
    }
    RE.neltrd = 0;
}

// Gives each unnamed dimension a name made from its size: a dimension of length 12 becomes
// "Unk12". Two unnamed dimensions of equal length therefore share a name. Existing names are kept.
void SetUpStKnow(TREDetails& RE, bool& LabelsLost, const TDims& Dims) {
    int n = std::clamp(RE.AcDim, 0, 7);
    for (int j = 1; j <= n; ++j)
        if (RE.StName[j].empty()) RE.StName[j] = UnknownSetName(Dims[8 - j]);
    RE.stknow = true;
    LabelsLost = false;
}

// Parses the main record first and then the element lists that follow it in the stream. RE and
// SetElements are emptied at the start and filled step by step, so after a false return they may
// be partly filled.
bool GetOrgREData(TStream& F, const TDims& Dims, TREDetails& RE, THVSetElements& SetElements, bool WasV3,
                  const THAExtraInfo& X, const THAV3Info& V3, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [GetOrgREData]";
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        return false;
    };
    for (int i = 1; i <= 7; ++i) THVDim1<std::string>().swap(SetElements[i]);
    RE.Clear();
    // These marks stay in StName and RDelst for dimensions past AcDim. The letter '!' is none of
    // the statuses accepted further down.
    for (int j = 1; j <= 7; ++j) {
        RE.StName[j] = "?";
        RE.RDelst[j] = '!';
        RE.eltnam[j] = "#";
    }
    TBufPtr P, Q;
    int64_t N = 0;
    if (!GetRecBuf(F, P, 0, Q, N, 1, Fuji, Emes)) return fail(Emes);
    if (X.LenCoeffName < 0 || X.MaxLenSetName < 0 || X.MaxLenSetEltName < 0) return fail("Negative name length");
    int32_t NSetsToRead = 0;
    try {
        // The reads follow the field order of the record, the same order in which WriteOrgREData
        // puts the fields. Changing one side means changing the other.
        NSetsToRead = RdBufInt(P);
        RE.AcDmKn = RdBufBool(P);
        RE.AcDim = RdBufInt(P);
        // Up to 15 dimensions are accepted although only seven are stored; the fields of the
        // others must still be consumed to reach what follows them.
        if (!RangeCheck(RE.AcDim, 0, 15, "AcDim", Emes)) return fail(Emes);
        // Names and details of dimensions beyond the seventh are read past.
        MkStringX(RE.csname, P, X.LenCoeffName);
        RE.stknow = RdBufBool(P);
        for (int j = 1; j <= RE.AcDim; ++j) {
            std::string name;
            MkStringX(name, P, X.MaxLenSetName);
            if (j <= 7) RE.StName[j] = std::move(name);
        }
        for (int j = 1; j <= RE.AcDim; ++j) {
            const char st = char(RdBufAnsiChar(P));
            if (j <= 7) RE.RDelst[j] = st;
        }
        for (int j = 1; j <= RE.AcDim; ++j) {
            // Element numbers take 8 bytes in the V3 form and 4 otherwise, but are kept in 32
            // bits, so a larger one is refused.
            const int64_t elno = WasV3 ? RdBufInt64(P) : RdBufInt(P);
            if (j <= 7) {
                if (!Fits32(elno)) return fail("Element address does not fit in 32 bits");
                RE.ElNo[j] = int32_t(elno);
            }
        }
        RE.neltrd = RdBufInt(P);
        if (RE.neltrd < 0 || RE.neltrd > 15) return fail("Number of element names out of range: " + std::to_string(RE.neltrd));
        // Element names are packed: one for each 'e' dimension in order, not one for each
        // dimension. With statuses k, e, e the first name belongs to dimension 2.
        for (int j = 1; j <= RE.neltrd; ++j) {
            std::string name;
            MkStringX(name, P, X.MaxLenSetEltName);
            if (j <= 7) RE.eltnam[j] = std::move(name);
        }
    } catch (const ERangeError&) {
        // Running off the end of the record inside the block above ends up here as an ordinary
        // failure.
        return fail("Set/element record too short");
    }
    int nd = std::min(RE.AcDim, 7);
    int32_t setsRead = 0;
    int k = 0;
    for (int j = 1; j <= nd; ++j) {
        char st = RE.RDelst[j];
        if (st == 'k') {
            // m becomes the first earlier 'k' dimension with the same set name, or stays 0. A set
            // used twice has its list in the file once: for REG, COM, REG two lists are read and
            // dimension 3 takes the list of dimension 1.
            int m = 0;
            for (int i = 1; i < j; ++i) {
                if (RE.RDelst[i] == 'k' && RE.StName[i] == RE.StName[j]) {
                    m = i;
                    break;
                }
            }
            // V3SizeArrayI8 is indexed by the dimension itself, Dims by 8 - j.
            int64_t lenJ = WasV3 ? V3.V3SizeArrayI8[j] : Dims[8 - j];
            if (m > 0) {
                int64_t lenM = WasV3 ? V3.V3SizeArrayI8[m] : Dims[8 - m];
                // One list can serve both dimensions only if their lengths agree.
                if (lenM != lenJ) return fail("Set " + RE.StName[j] + " has 2 different sizes in same header. ");
                SetElements[8 - j] = SetElements[8 - m];
            } else {
                // Counts the lists taken from the stream, to be compared with the number announced
                // in the record.
                ++setsRead;
                if (!Fits32(lenJ)) return fail("Set " + RE.StName[j] + " is too large");
                if (!GetHarStrings(F, SetElements[8 - j], int32_t(lenJ), X.MaxLenSetEltName, WasV3, Fuji, Emes))
                    return fail(Emes);
            }
            for (int i = 1; i < j; ++i) {
                if (RE.RDelst[i] != 'k' || RE.StName[i] != RE.StName[j]) continue;
                int64_t lenI = WasV3 ? V3.V3SizeArrayI8[i] : Dims[8 - i];
                if (lenI != lenJ) return fail("Set " + RE.StName[j] + " has 2 different sizes in same header. ");
            }
        } else if (st == 'u') {
        } else if (st == 'n') {
            // 'n' is folded into 'u', so later code has only k, e and u to deal with.
            RE.RDelst[j] = 'u';
        } else if (st == 'e') {
            ++k;
            RE.eltnam[k] = NoTrailBlanks(RE.eltnam[k]);
            // An 'e' dimension gets a list of one name, after the unused entry 0.
            SetElements[8 - j] = THVDim1<std::string>{"", RE.eltnam[k]};
        } else {
            return fail("RDelst not k, e, u or n");
        }
    }
    // Every packed element name must have been claimed by an 'e' dimension, and none may be
    // lacking.
    if (k != RE.neltrd) return fail("neltrd mismatch: J=" + std::to_string(k) + ",NEltrd=" + std::to_string(RE.neltrd));
    // With more than seven dimensions the lists of the further ones are not read, so the two
    // counts cannot be compared.
    if (RE.AcDim <= 7 && setsRead != NSetsToRead) return fail("SetsToRead mismatch");
    return true;
}

void TransferREData(TREDetails& RE, int32_t& NDim, const TDims& Dims, TSetNames& SetNames) {
    for (int i = 1; i <= 7; ++i) SetNames[i].clear();
    int nd = std::clamp(RE.AcDim, 0, 7);
    // Undoes the naming of SetUpStKnow: an unlabelled dimension of length 12 called "Unk12"
    // becomes blank again. A 'k' dimension keeps such a name.
    for (int j = 1; j <= nd; ++j)
        if (RE.RDelst[j] == 'u' && TextSame(RE.StName[j], UnknownSetName(Dims[8 - j]))) RE.StName[j].clear();
    // The unclamped count is passed on, so NDim can exceed 7.
    NDim = RE.AcDim;
    for (int j = 1; j <= nd; ++j) SetNames[8 - j] = RE.StName[j];
    // Walks the packed element names in step with the 'e' dimensions, whose entry in SetNames
    // becomes the element name instead of the set name.
    int k = 0;
    for (int j = 1; j <= nd; ++j)
        if (RE.RDelst[j] == 'e') SetNames[8 - j] = RE.eltnam[++k];
}

bool GetREData(TStream& F, TREDetails& RE, int32_t& NDim, const TDims& Dims, THVSetElements& SetElements,
               TSetNames& SetNames, bool WasV3, const THAExtraInfo& X, const THAV3Info& V3, bool Fuji,
               std::string& Emes) {
    if (!GetOrgREData(F, Dims, RE, SetElements, WasV3, X, V3, Fuji, Emes)) {
        Emes += " [GetREData]";
        return false;
    }
    // Runs only after a complete read, so NDim and SetNames keep their old values when reading
    // fails.
    TransferREData(RE, NDim, Dims, SetNames);
    return true;
}

bool WriteOrgREData(TStream& F, const TREDetails& RE, const TDims& FileDims, const THVSetElements& SetElements,
                    bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [WriteOrgREData]";
    const int n = RE.AcDim;
    // The writer accepts at most seven dimensions, fewer than the reader lets through.
    if (n < 0 || n > 7) {
        Emes = "AcDim out of range: " + std::to_string(n) + tag;
        return false;
    }
    if (RE.neltrd < 0 || RE.neltrd > 7) {
        Emes = "neltrd out of range: " + std::to_string(RE.neltrd) + tag;
        return false;
    }
    // Marks the dimensions whose list will be written, one for each distinct set name. This has to
    // be settled before anything is written because the number of lists is the first field of the
    // record.
    bool first[8] = {false};
    int nk = 0;
    for (int j = 1; j <= n; ++j) {
        if (RE.RDelst[j] != 'k') continue;
        if (SetElements[8 - j].empty()) {
            Emes = "nil SetElements for i=" + std::to_string(j) + tag;
            return false;
        }
        bool earlier = false;
        for (int i = 1; i < j; ++i)
            if (RE.RDelst[i] == 'k' && RE.StName[i] == RE.StName[j]) earlier = true;
        if (!earlier) {
            first[j] = true;
            ++nk;
        }
    }
    // Names take 12 bytes each on file, which is also the element size passed to WriteRecBuf for
    // the lists.
    auto name12 = [](const std::string& s) { return StrToAnsiBytes(s, 12, 12, ' '); };
    TBytes rec;
    auto putInt = [&rec](int32_t v) {
        // Puts the low byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0.
        for (int b = 0; b < 4; ++b) rec.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    };
    auto putBytes = [&rec](const TBytes& b) { rec.insert(rec.end(), b.begin(), b.end()); };
    putInt(nk);
    // A true flag is written as -1, which sets all four bytes to 255.
    putInt(RE.AcDmKn ? -1 : 0);
    putInt(n);
    putBytes(name12(RE.csname));
    putInt(RE.stknow ? -1 : 0);
    for (int j = 1; j <= n; ++j) putBytes(name12(RE.StName[j]));
    for (int j = 1; j <= n; ++j) rec.push_back(CharToAnsiChar(char32_t(static_cast<unsigned char>(RE.RDelst[j])), '?'));
    for (int j = 1; j <= n; ++j) putInt(RE.ElNo[j]);
    putInt(RE.neltrd);
    for (int j = 1; j <= RE.neltrd; ++j) putBytes(name12(RE.eltnam[j]));
    if (!WriteRecBuf(F, rec.data(), int32_t(rec.size()), nullptr, 0, 1, Fuji, Emes)) {
        Emes += tag;
        return false;
    }
    // The lists follow in dimension order, the order in which GetOrgREData asks for them. A
    // failure from here on leaves the main record already in the stream.
    for (int j = 1; j <= n; ++j) {
        if (!first[j]) continue;
        // FileDims is indexed by the dimension itself, while SetElements keeps the 8 - j slot.
        int64_t len = FileDims[j];
        const THVDim1<std::string>& list = SetElements[8 - j];
        // The list must hold the unused entry 0 plus len names. A longer list is accepted and its
        // surplus is not written.
        if (len < 0 || !Fits32(len) || int64_t(list.size()) < len + 1) {
            Emes = "Element list of dimension " + std::to_string(j) + " does not match its length" + tag;
            return false;
        }
        TBytes chars;
        // The head of each list record is twelve bytes: the number 1 and then the length twice.
        for (int32_t v : {int32_t(1), int32_t(len), int32_t(len)})
            for (int b = 0; b < 4; ++b) chars.push_back(uint8_t(uint32_t(v) >> (8 * b)));
        TBytes elms;
        elms.reserve(size_t(len) * 12);
        for (int64_t e = 1; e <= len; ++e) {
            TBytes b = name12(list[size_t(e)]);
            elms.insert(elms.end(), b.begin(), b.end());
        }
        if (!WriteRecBuf(F, chars.data(), 12, elms.data(), len, 12, Fuji, Emes)) {
            Emes += tag;
            return false;
        }
    }
    return true;
}

// Fills the labels of a header from one set record per dimension. The header is changed while the
// checks run, so after a false return its labels may be partly set.
bool SetREDetailsFromHVSetRecArr(THVSetRecArr& Sets, const std::string& CoeffName, int32_t NDim, THVHeader* Hed,
                                 std::string& Emes) {
    Emes.clear();
    const std::string tag = " [SetREDetailsFromHVSetRecArr]";
    if (!Hed) {
        Emes = "Unexpected Nil Pointer" + tag;
        return false;
    }
    TREDetails& RE = Hed->redetails;
    RE.csname = CoeffName;
    RE.AcDim = NDim;
    RE.stknow = true;
    RE.AcDmKn = true;
    RE.neltrd = 0;
    // The target must not have element lists yet, since a dimension with unknown elements leaves
    // its slot untouched and an old list would remain beside status 'u'.
    for (int i = 1; i <= 7; ++i) {
        if (!Hed->SetElements[i].empty()) {
            Emes = "expected all SetElements to be nil" + tag;
            return false;
        }
    }
    for (int i = 1; i <= 7; ++i) {
        RE.eltnam[i].clear();
        RE.ElNo[i] = 0;
        if (i > NDim) {
            RE.StName[i].clear();
            RE.RDelst[i] = 'u';
            // Slots past NDim must be empty; a filled one means that the count and the records
            // disagree.
            if (Sets[i]) {
                Emes = "expected a nil Set pointer" + tag;
                return false;
            }
            continue;
        }
        TSetRec* s = Sets[i].get();
        if (!s) {
            Emes = "unexpected nil Set pointer" + tag;
            return false;
        }
        // The flag and the list must tell the same story, checked both ways, because the status
        // letter is derived from the flag alone.
        if (s->ElmsKnown && s->SetElms.empty()) {
            Emes = "ElmsKnown but SetElms=nil" + tag;
            return false;
        }
        if (!s->ElmsKnown && !s->SetElms.empty()) {
            Emes = "(not ElmsKnown) but SetElms<>nil" + tag;
            return false;
        }
        RE.StName[i] = s->SetName;
        Hed->SetNames[8 - i] = s->SetName;
        if (s->ElmsKnown) {
            RE.RDelst[i] = 'k';
            // The names are copied, so the set record keeps its own list. CopyNames throws if that
            // list is shorter than SetLen requires.
            Hed->SetElements[8 - i] = CopyNames(s->SetElms, s->SetLen);
        } else {
            RE.RDelst[i] = 'u';
        }
    }
    return true;
}

// ---- header methods -------------------------------------------------------------

bool THVHeader::TurnRLtoRE(std::string& Emes) {
    Emes.clear();
    // OrigNDim must be right before this call, as it becomes AcDim. The sets stay unknown until
    // SetUpStKnow has run.
    SetDefaultREDetails(OrigNDim, redetails);
    if (FHeadTypeCode == "RL")
        FHeadTypeCode = "RE";
    else if (FHeadTypeCode == "DL")
        FHeadTypeCode = "DE";
    else {
        Emes = "UnExpected header type " + FHeadTypeCode + " [TurnRLtoRE]";
        return false;
    }
    IsRealType = true;
    HasSetLabels = true;
    return true;
}

bool THVHeader::Turn2RtoRL(THVDim2<double>& Data2, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [Turn2RtoRL]";
    RealMat.FreeMat();
    OrigDims = TDims::Ones();
    // A matrix with a single row or column becomes one-dimensional: 1 by 5 and 5 by 1 both end up
    // with length 5 in slot 7 and 1 in slot 6.
    OrigNDim = (NumRow < 2 || NumCol < 2) ? 1 : 2;
    const bool flat = NumRow < 2;
    if (flat) {
        OrigDims[7] = NumCol;
        OrigDims[6] = NumRow;
    } else {
        OrigDims[7] = NumRow;
        OrigDims[6] = NumCol;
    }
    if (!AllocRealHVMat(RealMat, OrigDims, Emes)) {
        Emes += tag;
        return false;
    }
    double* out = RealMat.Data();
    // Data2 is indexed by column and then row, both from 1. The bounds check turns a matrix
    // smaller than NumRow by NumCol into an exception instead of a stray read.
    auto at = [&Data2](int64_t c, int64_t r) -> double {
        if (size_t(c) >= Data2.size() || size_t(r) >= Data2[size_t(c)].size())
            throw ERangeError("Range check error: 2R matrix index");
        return Data2[size_t(c)][size_t(r)];
    };
    if (flat) {
        // With NumRow 0 there is nothing to copy.
        if (NumRow == 1)
            for (int64_t c = 1; c <= NumCol; ++c) out[c - 1] = at(c, 1);
    } else {
        // Rows vary fastest in the target: with NumRow 3, column 2 row 1 lands in out[3].
        for (int64_t c = 1; c <= NumCol; ++c)
            for (int64_t r = 1; r <= NumRow; ++r) out[(c - 1) * NumRow + (r - 1)] = at(c, r);
    }
    // The source is emptied only once everything is copied, so it is still intact if the
    // allocation fails.
    THVDim2<double>().swap(Data2);
    int64_t n = RealMat.Count();
    for (int64_t j = 0; j < n; ++j)
        if (IsNANx(out[j])) ++RealMat.NaNCount;
    // The type code changes last, so a failed conversion keeps the old one.
    FHeadTypeCode = "RL";
    return true;
}

// Reports the first rule that is broken and changes nothing in the header. A blank set name is an
// error here even for an unlabelled dimension, which is why SetUpStKnow comes first in AddADim.
bool THVHeader::ValidREDetails(std::string& Emes) const {
    Emes.clear();
    const TREDetails& RE = redetails;
    std::string why;
    if (!RE.stknow)
        why = "stknow false";
    else if (!RE.AcDmKn)
        why = "acdmkn false";
    else if (RE.AcDim != OrigNDim)
        why = "acdim<>OrigNDim";
    else if (RE.AcDim > 7)
        why = "acdim>7";
    else {
        // AcDim is known to be at most 7 at this point, which keeps the indexes inside the arrays.
        for (int i = 1; i <= RE.AcDim && why.empty(); ++i) {
            if (RE.StName[i].empty()) {
                why = "StName blank";
                break;
            }
            char st = RE.RDelst[i];
            if (st == 'e') {
                if (RE.ElNo[i] < 1)
                    why = "elno<=0";
                else if (RE.eltnam[i].empty())
                    why = "eltnam blank";
            } else if (st != 'k' && st != 'u') {
                why = "RDelst not e,u, or k";
            }
        }
    }
    if (why.empty()) return true;
    Emes = why + " Header:" + Quoted(Header) + " HeadType:" + Quoted(FHeadTypeCode) + " OrgHeadType:" +
           Quoted(OrgHeadType) + " [ValidREDetails]";
    return false;
}

std::string THVHeader::GetDisplayName() const { return VName.empty() ? TrimBlanks(Name) : RemoveVarName(Name); }

// Keeps the two copies of the set name in step and takes over the caller's list. D is not checked
// and must be from 1 to 7.
void THVHeader::StoreSetDetails(int D, const std::string& SetNam, THVDim1<std::string>&& SetElms) {
    SetNames[8 - D] = SetNam;
    redetails.StName[D] = SetNam;
    SetElements[8 - D] = std::move(SetElms);
    // Must follow the move, since the status is derived from the stored list. An 'e' dimension
    // keeps its status whatever list it gets.
    if (redetails.RDelst[D] != 'e') redetails.RDelst[D] = SetElements[8 - D].empty() ? 'u' : 'k';
}

bool THVHeader::StoreNewSetDetails(int D, const std::string& SetNam, const THVDim1<std::string>& SetElms,
                                   int32_t SetSiz, std::string& Emes) {
    Emes.clear();
    THVDim1<std::string> copy;
    // An empty list is allowed with any size and means unknown elements. Otherwise size 3 needs at
    // least 4 entries, and checking that here keeps CopyNames from throwing.
    if (!SetElms.empty()) {
        if (SetSiz < 0 || size_t(SetSiz) >= SetElms.size()) {
            Emes = "Element list shorter than the set size [StoreNewSetDetails]";
            return false;
        }
        copy = CopyNames(SetElms, SetSiz);
    }
    StoreSetDetails(D, SetNam, std::move(copy));
    return true;
}

bool THVHeader::GetHVSetRecArr(THVSetRecArr& Sets, std::string& Emes) const {
    Emes.clear();
    const std::string tag = " [GetHVSetRecArr]";
    // Old records go first because AllocSetRec refuses an occupied slot. Slots past the last
    // dimension stay empty, as SetREDetailsFromHVSetRecArr demands.
    FreeHVSetRecArr(Sets, Emes);
    int n = std::clamp(OrigNDim, 0, 7);
    for (int i = 1; i <= n; ++i) {
        if (!AllocSetRec(Sets[i], Emes)) {
            Emes += tag;
            return false;
        }
        TSetRec& s = *Sets[i];
        int64_t len = OrigDims[8 - i];
        if (!Fits32(len)) {
            Emes = "Set length does not fit in 32 bits" + tag;
            return false;
        }
        s.SetLen = int32_t(len);
        s.SetName = SetNames[8 - i];
        s.SetDesc = "No description";
        if (!SetElements[8 - i].empty()) {
            // The record gets its own copy of the names, so moving or freeing it later does not
            // touch the header.
            s.SetElms = CopyNames(SetElements[8 - i], s.SetLen);
            s.ElmsKnown = true;
        } else {
            s.ElmsKnown = false;
        }
    }
    return true;
}

// Builds a new header with one dimension more, before or after the present ones. It also completes
// the labels of this header on the way. NewSet stays with the caller if a check fails before it is
// moved into OutSets; after that it is gone, on success as well, since the new header holds
// copies.
bool THVHeader::AddADim(PSetRec& NewSet, bool AtLeft, bool AllocHeadMat, PHVHeader& OutHed, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [AddADim]";
    THVSetRecArr InSets, OutSets;
    std::string e;
    auto fail = [&](const std::string& text) {
        FreeHVSetRecArr(OutSets, e);
        FreeHVSetRecArr(InSets, e);
        Emes = text + tag;
        return false;
    };
    if (!NewSet) return fail("Unexpected Nil Pointer NewSet");
    OutHed.reset();
    bool lost = false;
    // A header written without set information (dimensions not known) gets
    // the details every written "RE" header has by default, for the
    // dimensions of its description record, its coefficient name kept, so
    // that its sets can be named.
    if (!redetails.AcDmKn) {
        // Finds the last dimension whose length is not 1: lengths 3, 1, 4 followed by ones give 3,
        // so the inner 1 is kept.
        int used = 0;
        for (int k = 1; k <= 7; ++k)
            if (OrigDims[8 - k] != 1) used = k;
        OrigNDim = used;
        // SetDefaultREDetails clears the coefficient name, so it is saved here and put back.
        const std::string coefficient = redetails.csname;
        SetDefaultREDetails(OrigNDim, redetails);
        redetails.csname = coefficient;
    }
    SetUpStKnow(redetails, lost, OrigDims);
    if (!ValidREDetails(Emes)) return fail("InHed:" + Emes);
    const int n = OrigNDim;
    // Seven dimensions are the limit, so a header that already has seven cannot grow.
    if (n + 1 >= 8) return fail("Cannot make " + std::to_string(n + 1) + "-dim array");
    const int32_t L = NewSet->SetLen;
    if (L <= 0) return fail("Bad new set length");
    if (!GetHVSetRecArr(InSets, Emes)) return fail(Emes);
    TDims newDims = TDims::Ones();
    if (AtLeft) {
        // Each old dimension u moves to u + 1 and the new one takes slot 7. Adding length 2 to a 3
        // by 4 header gives 2 by 3 by 4 here and 3 by 4 by 2 in the other branch.
        for (int u = 1; u <= n; ++u) newDims[8 - (u + 1)] = OrigDims[8 - u];
        newDims[7] = L;
        for (int u = 1; u <= n; ++u) OutSets[u + 1] = std::move(InSets[u]);
        OutSets[1] = std::move(NewSet);
    } else {
        newDims = OrigDims;
        newDims[8 - (n + 1)] = L;
        for (int u = 1; u <= 7; ++u) OutSets[u] = std::move(InSets[u]);
        if (OutSets[n + 1]) return fail("expected a nil Set pointer");
        OutSets[n + 1] = std::move(NewSet);
    }
    if (!CreateUnLabelledRE(OutHed, Header, Name, n + 1, newDims, AllocHeadMat, Emes)) return fail(Emes);
    // Needs the freshly created header, whose element lists must still be empty.
    if (!SetREDetailsFromHVSetRecArr(OutSets, redetails.csname, n + 1, OutHed.get(), Emes)) return fail(Emes);
    if (!OutHed->CompleteHeaderRecord(Emes)) return fail(Emes);
    // Names any set that is still blank, without which the check that follows would fail.
    SetUpStKnow(OutHed->redetails, lost, OutHed->OrigDims);
    if (!OutHed->ValidREDetails(Emes)) return fail("OutHed:" + Emes);
    FreeHVSetRecArr(OutSets, e);
    FreeHVSetRecArr(InSets, e);
    return true;
}

// Counts every dimension that is not 'k', so an 'e' dimension counts too although it has a list of
// one name.
int32_t THVHeader::CountUnLabelledDims() const {
    int32_t c = 0;
    int n = std::clamp(redetails.AcDim, 0, 7);
    for (int j = 1; j <= n; ++j)
        if (redetails.RDelst[j] != 'k') ++c;
    return c;
}

bool THVHeader::CloneREHeaderNull(PHVHeader& NewHed, std::string& Emes, bool Unset) const {
    Emes.clear();
    const std::string tag = " [CloneREHeaderNull]";
    if (NewHed) {
        Emes = "Expected Nil Pointer" + tag;
        return false;
    }
    if (!IsRealType) {
        Emes = "Expected RE header Type" + tag;
        return false;
    }
    // Copies the whole header, labels included. The exogenous flags, the element list for them and
    // the matrix are then replaced.
    NewHed = std::make_unique<THVHeader>(*this);
    NewHed->ExoFlag = THVMatBase<bool>();
    THVDim1<bool>().swap(NewHed->HExogElm);
    // Element lists are held by value: the copy already owns its own.
    NewHed->RealMat = THVMatBase<double>();
    // The shape comes from the present matrix, not from OrigDims. If the allocation fails, NewHed
    // still holds the copied header.
    if (!(Unset ? AllocRealHVMatUnset(NewHed->RealMat, RealMat.DimLen, Emes)
                : AllocRealHVMat(NewHed->RealMat, RealMat.DimLen, Emes))) {
        Emes += tag;
        return false;
    }
    return true;
}

}  // namespace vx
