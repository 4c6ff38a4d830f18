// Model information of a Solution file: release routines, sets and subsets
// with the subset closure, variables with their name tree, the closure, the
// merge into the variable headers, the element list and description lines.
#include "solinfo.h"

#include <algorithm>

#include "checkedmem.h"
#include "chartables.h"
#include "sl4file.h"
#include "strutil.h"
#include "typedaccess.h"

namespace vx {

namespace {

std::string Str(int64_t n) { return std::to_string(n); }

// The two status letters that make a solution variable. VNCP, OREX and the running counters over
// them have entries for these variables alone, so the routines that walk those vectors must share
// this one test.
bool IsSolStatus(char c) { return c == 'c' || c == 'b'; }

// Packs a variable number into the data pointer of a tree node. The pointer is not an address and
// must not be followed; SolVarNumber turns it back into the number.
void* VarData(int32_t i) { return reinterpret_cast<void*>(intptr_t(i)); }

}  // namespace

// ---- description lines ------------------------------------------------------

void AddToDesc(TDesclines& D, const std::string& line) {
    // Once the notice is in the last slot, further lines are dropped without an error. With a
    // limit of 500, the 500th call stores the notice in place of its line and the 501st returns
    // here.
    if (D.NDescLine >= MaxDescLines) return;
    ++D.NDescLine;
    if (D.NDescLine == MaxDescLines)
        D.DescLines[MaxDescLines] = "Description truncated due to lack of space";
    else
        D.DescLines[D.NDescLine] = line;
}

void FreeDesc(TDesclines& D) {
    for (auto& s : D.DescLines.v) s.clear();
    D.NDescLine = 0;
}

// ---- life cycle ---------------------------------------------------------------

bool TSolInfoRec::IsEmpty() const {
    // A record fresh from InitSolInfo does not pass this test, because its two name trees exist
    // already.
    return NHolSet == 0 && !SetData && IsSubSet.empty() && NHolVar == 0 && NHolVarAlloc1 == 0 && SVarData.empty() &&
           !Svartree && !SCoeffTree && VerbalDesc.NDescLine == 0 && CreatProgName1.empty();
}

void InitSolInfo(TSolInfoRec& R) {
    R.Clear();
    // A starting tree that ignores case. AddHAVariableInfoToSolInfo replaces it by one whose case
    // rule follows its caller's wish.
    R.Svartree = GetNewRBTree(kcASCIICaseInsensitive, false);
    R.SCoeffTree = GetNewRBTree(kcASCIICaseInsensitive, false);
}

bool FreeVarRec(TVarRec& V, std::string& Emes) {
    Emes.clear();
    V.SVarName.clear();
    V.VarDesc.clear();
    V.VarDimString.clear();
    V.VarUpName.clear();
    V.FinalLevelString.clear();
    V.FinalLevelType.clear();
    // Swapping with an empty vector gives the memory back, which clear() need not do. The numbers
    // of the record keep their values, so it must be filled anew before use.
    if (V.VarLen >= 0) TBoolVec().swap(V.ExogElm);
    return true;
}

bool FreeEquRec(TEquRec& E, std::string& Emes) {
    Emes.clear();
    E.EquDimString.clear();
    E.EquUpName.clear();
    E.SEquName.clear();
    E.EquDesc.clear();
    return true;
}

bool FreeCoeffRec(TCoeffRec& C, std::string& Emes) {
    Emes.clear();
    C.CoeffName.clear();
    C.CoeffDesc.clear();
    return true;
}

bool FreeSVarData(TSolInfoRec& R, std::string& Emes) {
    Emes.clear();
    // Runs over the allocated records, spare ones included, and not just over the NHolVar
    // variables in use. The second condition keeps the index inside the vector if the count and
    // the size differ.
    for (int32_t i = 1; i <= R.NHolVarAlloc1 && size_t(i) < R.SVarData.size(); ++i) {
        if (!FreeVarRec(R.SVarData[size_t(i)], Emes)) {
            Emes += "[FreeSVarData]";
            return false;
        }
    }
    std::vector<TVarRec>().swap(R.SVarData);
    // A count of 0 tells AddHAVariableInfoToSolInfo that it has to allocate records again.
    R.NHolVarAlloc1 = 0;
    return true;
}

bool FreeSEquData(TSolInfoRec& R, std::string& Emes) {
    Emes.clear();
    for (int32_t i = 1; i <= R.NHolEquAlloc && size_t(i) < R.SEquData.size(); ++i) FreeEquRec(R.SEquData[size_t(i)], Emes);
    std::vector<TEquRec>().swap(R.SEquData);
    R.NHolEquAlloc = 0;
    return true;
}

bool FreeSCoefData(TSolInfoRec& R, std::string& Emes) {
    Emes.clear();
    for (int32_t i = 1; i <= R.NHolCoeffAlloc && size_t(i) < R.SCoeffData.size(); ++i)
        FreeCoeffRec(R.SCoeffData[size_t(i)], Emes);
    std::vector<TCoeffRec>().swap(R.SCoeffData);
    R.NHolCoeffAlloc = 0;
    return true;
}

bool AllocSVarData(TSolInfoRec& R, int32_t n, std::string& Emes) {
    // The old records go first, so they are lost even when n turns out to be negative.
    if (!FreeSVarData(R, Emes)) {
        Emes += "[AllocSVarData]";
        return false;
    }
    if (n < 0) {
        Emes = "Negative number of variables: " + Str(n) + "[AllocSVarData]";
        return false;
    }
    // Records are numbered from 1, hence one more than n: for 5 variables there are 6 entries, and
    // entry 0 stays at its defaults.
    R.SVarData.assign(size_t(n) + 1, TVarRec());
    R.NHolVarAlloc1 = n;
    return true;
}

void FreeFileRec(PFileRec& F) { F.reset(); }

bool FreeFileRecArr(std::vector<PFileRec>& A, int32_t& count, std::string& Emes) {
    Emes.clear();
    for (int32_t i = 1; i <= std::min(count, MaxFileRecs) && size_t(i) < A.size(); ++i) FreeFileRec(A[size_t(i)]);
    std::vector<PFileRec>().swap(A);
    count = 0;
    return true;
}

bool FreeIsSubset(TSolInfoRec& R, std::string& Emes) {
    Emes.clear();
    TBoolArr().swap(R.IsSubSet);
    R.IsSubSetAllocSiz = 0;
    return true;
}

bool AllocIsSubset(TSolInfoRec& R, int32_t n, std::string& Emes) {
    FreeIsSubset(R, Emes);
    if (n < 0) {
        Emes = "Negative number of sets [AllocIsSubset]";
        return false;
    }
    if (!AllocBoolArr(R.IsSubSet, n, n, Emes)) {
        Emes += " [AllocIsSubset]";
        return false;
    }
    // Set after the allocation has succeeded, so the size does not promise rows that are not
    // there. MakeTransitiveClosure relies on it as its upper bound.
    R.IsSubSetAllocSiz = n;
    return true;
}

bool FreeSolInfo(TSolInfoRec& R, std::string& Emes) {
    Emes.clear();
    auto fail = [&]() {
        Emes += "[FreeSolInfo]";
        return false;
    };
    if (!FreeSVarData(R, Emes)) return fail();
    if (!FreeSEquData(R, Emes)) return fail();
    if (!FreeSCoefData(R, Emes)) return fail();
    R.Svartree.reset();
    R.SCoeffTree.reset();
    if (!FreeFileRecArr(R.FileData, R.NHolFile, Emes)) return fail();
    // The release routine works on a copy of the count; the field itself is reset by Clear at the
    // end. After MergeSolinfoToHar there are no sets left here, since the file object owns them by
    // then.
    int32_t n = R.NHolSet;
    if (!FreeSetRecArr(R.SetData, n, Emes)) return fail();
    if (!FreeIsSubset(R, Emes)) return fail();
    FreeDesc(R.VerbalDesc);
    // Resets what the release routines above leave alone, such as NHolVar. The trees are gone too,
    // so InitSolInfo has to run before the record is filled again.
    R.Clear();
    return true;
}

// ---- sets and subsets ---------------------------------------------------------------

bool MakeTransitiveClosure(TSolInfoRec& R, int32_t n, std::string& Emes) {
    Emes.clear();
    // A missing table is an error even when n is 0, so AllocIsSubset must have run before.
    if (R.IsSubSet.empty()) {
        Emes = "IsSubSet=nil [MakeTransitiveClosure]";
        return false;
    }
    if (n > R.IsSubSetAllocSiz) {
        Emes = "More sets than the subset table holds [MakeTransitiveClosure]";
        return false;
    }
    auto& S = R.IsSubSet;
    bool changed = true;
    // One pass may not be enough. Given 1 in 3, 3 in 2 and 2 in 4, the first pass adds 1 in 2 and
    // 3 in 4, and the second adds 1 in 4 from the new 1 in 2. The third changes nothing and ends
    // the loop. Flags are only switched on, so the loop must come to an end.
    while (changed) {
        changed = false;
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t j = 1; j <= n; ++j) {
                if (!S[size_t(i)][size_t(j)]) continue;
                for (int32_t k = 1; k <= n; ++k)
                    if (S[size_t(j)][size_t(k)] && !S[size_t(i)][size_t(k)]) {
                        S[size_t(i)][size_t(k)] = true;
                        changed = true;
                    }
            }
    }
    return true;
}

// The table is laid out for the maximum number of sets, but the closure runs over the sets really
// read, which saves the triple loop over empty rows.
bool AddImpliedSubSetInfo(TSolInfoRec& R, std::string& Emes) { return MakeTransitiveClosure(R, R.NHolSet, Emes); }

bool GetSetSubsetDataFromPHarData(const THarData* HD, const std::string& FileExt, int32_t MaxSets, TSolInfoRec& R,
                                  std::string& Emes) {
    Emes.clear();
    auto fail = [&](const std::string& text) {
        // The text passed in is often Emes itself. The new string is complete before it is
        // assigned, so the old message is not lost on the way.
        Emes = (text.empty() ? std::string("Error reading set data") : "Error reading set data - " + text) +
               "[GetSetSubsetDataFromPHarData]";
        return false;
    };
    if (!HD) return fail("Unexpected Nil Pointer");
    const std::string ext = StrLower(FileExt);
    const bool auxTable = ext == ".axt" || ext == ".dxt";
    THVHeader* H = nullptr;

    // 1. Set names.
    if (!HD->SeekTypedHeaderColLen("STNM", "1C", 12, H, Emes)) return fail(Emes);
    const int32_t nsets = H->NumString;
    const THVDim1<std::string> names = H->StringRec;
    // Strings are 1-based, so 4 names need an array of 5 entries. With no sets an empty array is
    // accepted.
    if (nsets < 0 || names.size() < size_t(nsets) + (nsets > 0 ? 1 : 0)) return fail("STNM strings missing");

    // 2.-3. Set records.
    int32_t old = R.NHolSet;
    FreeSetRecArr(R.SetData, old, Emes);
    R.NHolSet = 0;
    if (MaxSets < 0) return fail("Negative maximum number of sets");
    R.SetData = std::make_shared<TSetRecArrHuge>(size_t(MaxSets) + 1);
    if (nsets > MaxSets)
        return fail("Sorry, there are " + Str(nsets) + " sets in this model but only " + Str(MaxSets) +
                    " are allowed at present.\r\nPlease tell the developers of this program.");
    // Set once the limit is passed. A failure further down leaves this count with sets that are
    // only partly filled, so the caller should release the record and not use it.
    R.NHolSet = nsets;
    TSetRecArrHuge& sets = *R.SetData;
    for (int32_t i = 1; i <= nsets; ++i) {
        if (!AllocSetRec(sets[size_t(i)], Emes)) return fail(Emes);
        sets[size_t(i)]->SetName = names[size_t(i)];
    }

    // 4. Set labels (optional).
    int32_t pos = HD->FindHedNo("STLB");
    THVHeader* L = pos > 0 ? HD->GetHeadItem(pos) : nullptr;
    // A label header of another type or string length is treated like a missing one and the labels
    // stay empty. One of the right form but with a wrong count is an error.
    if (L && L->HeadType() == "1C" && L->LenString == 80) {
        if (L->NumString != nsets) return fail("STLB NumString<>NumSets");
        for (int32_t i = 1; i <= nsets; ++i) sets[size_t(i)]->SetDesc = L->StringRec[size_t(i)];
    } else {
        for (int32_t i = 1; i <= nsets; ++i) sets[size_t(i)]->SetDesc.clear();
    }

    // 5. Sizes.
    if (!HD->SeekTypedHeaderColLen("SSZ ", "2I", 1, H, Emes)) return fail(Emes);
    if (H->NumRow != nsets) return fail("SSZ NumRow<>NumSets");
    for (int32_t i = 1; i <= nsets; ++i) {
        int32_t len = H->GetIntArrElm(i, 1);
        if (len < 0) return fail("Negative size " + Str(len) + " of set " + sets[size_t(i)]->SetName);
        sets[size_t(i)]->SetLen = len;
    }

    // 6. Which sets have listed elements.
    if (!HD->SeekTypedHeaderColLen("ELST", "1C", 1, H, Emes)) return fail(Emes);
    if (H->NumString != nsets) return fail("ELST NumString<>NumSets");
    for (int32_t i = 1; i <= nsets; ++i) {
        const std::string& s = H->StringRec[size_t(i)];
        // The letter k means that names are listed in the file. The letter f has that meaning just
        // in files with the extensions .axt and .dxt; elsewhere such a set gets made-up names
        // below.
        sets[size_t(i)]->ElmsKnown = s == "k" || (auxTable && s == "f");
    }

    // 7.-8. Element names.
    THVHeader* A = nullptr;
    if (!HD->SeekTypedHeaderColLen("ELAD", "2I", 1, A, Emes)) return fail(Emes);
    if (A->NumRow != nsets) return fail("ELAD NumRow<>NumSets");
    THVHeader* E = nullptr;
    if (!HD->SeekTypedHeaderColLen("STEL", "1C", 12, E, Emes)) return fail(Emes);
    const int64_t numStel = E->NumString;
    for (int32_t i = 1; i <= nsets; ++i) {
        TSetRec& s = *sets[size_t(i)];
        if (s.ElmsKnown) {
            const int64_t first = A->GetIntArrElm(i, 1);
            // ELAD gives the place of a set's first element in STEL. A set of 2 that starts at 4
            // uses strings 4 and 5, so STEL must have at least 5. The sum is done in 64 bits, and
            // an empty set may have any start.
            if (s.SetLen > 0 && (first < 1 || first + s.SetLen - 1 > numStel)) return fail("StelPos>NumStel");
            if (!AllocPStrVec(s.SetElms, s.SetLen, Emes)) return fail(Emes);
            for (int32_t k = 1; k <= s.SetLen; ++k) s.SetElms[size_t(k)] = E->StringRec[size_t(first + k - 1)];
        } else {
            // Keeps made-up names within 12 characters by reserving room for the longest number.
            // For 150 elements d is 3 and at most 9 characters of the set name remain, so a set
            // COM gives COM1 to COM150.
            const int32_t d = int32_t(Str(s.SetLen).size());
            const std::string stem = StrLeft(s.SetName, std::max(0, 12 - d));
            // No data of the file backs the names made here: the size is
            // held to the memory check of string arrays before allocation.
            TDims need = TDims::Ones();
            need[1] = s.SetLen;
            if (!EnoughMem(need, 2, Emes) || !AllocPStrVec(s.SetElms, s.SetLen, Emes)) return fail(Emes);
            for (int32_t k = 1; k <= s.SetLen; ++k) s.SetElms[size_t(k)] = stem + Str(k);
            s.ElmsKnown = true;
        }
        // An empty set has no element list.
        if (s.SetLen == 0) {
            // BuildElementList accepts a missing list when the size is 0 and reports an error when
            // it is not, so both fields must agree.
            s.SetElms.clear();
            s.ElmsKnown = false;
        }
    }

    // 9. Subsets.
    if (!AllocIsSubset(R, MaxSets, Emes)) return fail(Emes);
    THVHeader* SL = nullptr;
    THVHeader* SB = nullptr;
    if (!HD->SeekTypedHeaderColLen("SSLS", "2I", 1, SL, Emes)) return fail(Emes);
    if (!HD->SeekTypedHeaderColLen("SSBS", "2I", 1, SB, Emes)) return fail(Emes);
    if (SB->NumRow != SL->NumRow) return fail("SSBS NumRow<>NumSubSet");
    for (int32_t k = 1; k <= SL->NumRow; ++k) {
        // Row k of the two headers forms one pair: the set numbered in SSLS is a subset of the one
        // in SSBS. Both numbers are tested before they serve as indexes into the table.
        const int32_t sub = SL->GetIntArrElm(k, 1);
        const int32_t sup = SB->GetIntArrElm(k, 1);
        if (sub < 1 || sub > nsets) return fail("SSLS set number out of range: " + Str(sub));
        if (sup < 1 || sup > nsets) return fail("SSBS set number out of range: " + Str(sup));
        R.IsSubSet[size_t(sub)][size_t(sup)] = true;
    }
    if (!AddImpliedSubSetInfo(R, Emes)) return fail(Emes);

    // 10. Set types (must be present).
    if (!HD->SeekTypedHeaderColLen("STTP", "1C", 1, H, Emes)) return fail(Emes);
    return true;
}

// ---- variables ---------------------------------------------------------------------

bool GetNumVCPHarData(const THarData* HD, bool AuxTable, bool Wulko, int32_t& NumVar, std::string& Emes) {
    NumVar = 0;
    // The number of variables is the length of the vector that holds their numbers of argument
    // sets. The first test wins when both flags are set. AddHAVariableInfoToSolInfo reads the same
    // header by its own choice of name, so the two choices must stay alike.
    const char* head = AuxTable ? "VNIN" : (Wulko ? "VCNA" : "VCNI");
    if (!GetLenIntVecPHarData(HD, head, NumVar, Emes)) {
        Emes = "Error reading number of variables\r\n" + Emes;
        return false;
    }
    return true;
}

bool AddHAVariableInfoToSolInfo(const THarData* HD, int32_t NumVar, int32_t NumSpare, bool CaseInsensitive,
                                const std::string& FileExt, bool Wulko, TSolInfoRec& R, std::string& Emes) {
    Emes.clear();
    auto fail = [&](const std::string& text) {
        Emes = text.empty() ? std::string("Error reading Variable info") : "Error reading Variable info - " + text;
        return false;
    };
    const std::string ext = StrLower(FileExt);
    const bool aux = ext == ".axt" || ext == ".dxt";
    const int32_t v = NumVar;
    if (v < 0) return fail("Negative number of variables");
    // Records that exist already are kept and filled, whatever NumSpare says; the next line then
    // checks that there are enough of them.
    if (R.NHolVarAlloc1 == 0 && !AllocSVarData(R, v + std::max(0, NumSpare), Emes)) return fail(Emes);
    if (R.NHolVarAlloc1 < v) return fail("Too few variable records: " + Str(R.NHolVarAlloc1));
    auto var = [&R](int32_t i) -> TVarRec& { return R.SVarData[size_t(i)]; };

    // Names.
    TPStrVec strs;
    if (!GetCharacterVectorPHarDataCheckSizes(HD, Wulko ? "VARS" : "VCNM", strs, v, 15, Emes)) return fail(Emes);
    for (int32_t i = 1; i <= v; ++i) var(i).SVarName = strs[size_t(i)];
    // Numbers of argument sets.
    TLongIntVec ints;
    const char* nsetHead = aux ? "VNIN" : (Wulko ? "VCNA" : "VCNI");
    if (!GetIntegerVectorPHarDataCheckSize(HD, nsetHead, ints, v, Emes)) return fail(Emes);
    // Sums the argument sets of the variables, which is the exact length the header of set numbers
    // must have.
    int64_t total = 0;
    for (int32_t i = 1; i <= v; ++i) {
        const int32_t n = ints[size_t(i)];
        if (n < 0 || n > 7)
            return fail("Variable " + var(i).SVarName + " has " + Str(n) + " argument sets (at most 7 allowed)");
        var(i).NVSet = n;
        total += n;
    }
    // Argument set numbers.
    const char* setHead = aux ? "VSTN" : (Wulko ? "VCAR" : "VCSN");
    if (!GetIntegerVectorPHarDataCheckSize(HD, setHead, ints, int32_t(total), Emes)) return fail(Emes);
    // The set numbers form one flat list without separators. With counts 0, 1 and 2 the first
    // variable takes nothing, the second takes entry 1 and the third entries 2 and 3.
    int64_t at = 0;
    for (int32_t i = 1; i <= v; ++i)
        for (int32_t j = 1; j <= var(i).NVSet; ++j) {
            const int32_t s = ints[size_t(++at)];
            // Compares with the number of sets, so the sets have to be read before the variables;
            // otherwise NHolSet is 0 and the first argument set fails.
            if (s < 1 || s > R.NHolSet)
                return fail("Argument set number " + Str(s) + " of variable " + var(i).SVarName + " out of range");
            var(i).VarSets[j] = s;
        }
    // Status letters.
    TCharVec chars;
    if (Wulko) {
        // Such a file is read without status letters. With c throughout, VNCP must have an entry
        // for each variable.
        for (int32_t i = 1; i <= v; ++i) var(i).VCSTAT = 'c';
    } else {
        if (!GetCharVectorPHarDataCheckSize(HD, aux ? "VCST" : "VCS0", chars, v, Emes)) return fail(Emes);
        for (int32_t i = 1; i <= v; ++i) var(i).VCSTAT = chars[size_t(i)];
    }
    // Types.
    if (!GetCharVectorPHarDataCheckSize(HD, (aux || Wulko) ? "VCTP" : "VCT0", chars, v, Emes)) return fail(Emes);
    for (int32_t i = 1; i <= v; ++i) var(i).VCTP = chars[size_t(i)];
    // Labels.
    if (!GetCharacterVectorPHarDataCheckNString(HD, (aux || Wulko) ? "VCLB" : "VCL0", strs, v, Emes))
        return fail(Emes);
    for (int32_t i = 1; i <= v; ++i) var(i).VarDesc = strs[size_t(i)];
    // Components of the solution variables.
    int32_t nbvc = 0;
    for (int32_t i = 1; i <= v; ++i)
        if (IsSolStatus(var(i).VCSTAT)) ++nbvc;
    if (!GetIntegerVectorPHarDataCheckSize(HD, "VNCP", ints, nbvc, Emes)) return fail(Emes);
    int32_t k = 0;
    for (int32_t i = 1; i <= v; ++i) {
        if (!IsSolStatus(var(i).VCSTAT)) {
            var(i).VarLen = 0;
            continue;
        }
        // k counts solution variables and i counts variables. If the fourth of six is no solution
        // variable, the fifth takes entry 4 of VNCP.
        const int32_t n = ints[size_t(++k)];
        if (n < 0) return fail("Negative number of components of variable " + var(i).SVarName);
        var(i).VarLen = n;
    }
    // The name tree.
    R.Svartree = GetNewRBTree(CaseInsensitive ? kcASCIICaseInsensitive : kcASCIICaseSensitive, false);
    TRBTree& t = R.Svartree->GetTree();
    for (int32_t i = 1; i <= v; ++i) {
        TRBResult res = t.Add(var(i).SVarName, VarData(i));
        if (res.Match == RBMatch) return fail("Duplicate name in VarInfo file");
        if (res.Match == RBFail) return fail("Failed RBTree insert");
        if (res.Match != RBNew) return fail("Unknown RBStat");
    }
    // Set last, when records and tree are complete. SolVarNumber takes it as its upper limit and
    // finds no variable before that.
    R.NHolVar = v;
    return true;
}

bool AddClosureInfoFromPHarDataFileToSolInfo(const THarData* HD, TSolInfoRec& R, std::string& Emes) {
    Emes.clear();
    TLongIntVec vncp, orex, orel;
    auto fail = [&](const std::string& text) {
        Emes = text + " [AddClosureInfoFromHAFileToSolInfo]";
        return false;
    };
    int32_t nbvc = 0, nlist = 0;
    // The length comes from the file and not from R. The checks on kbvc then show whether it fits
    // the variables read earlier, which must already have their status and length.
    if (!GetIntegerVectorPHarDataFindSize(HD, "VNCP", vncp, nbvc, Emes)) return fail(Emes);
    if (!GetCompsAndList(HD, "OREX", "OREL", vncp, nbvc, orex, orel, nlist, Emes)) return fail(Emes);
    int32_t kbvc = 0, skip = 0;
    for (int32_t i = 1; i <= R.NHolVar; ++i) {
        TVarRec& v = R.SVarData[size_t(i)];
        if (!IsSolStatus(v.VCSTAT)) {
            // Variables without a solution pass their status letter on and get no flags; they also
            // use up no entry of the vectors.
            v.ExoStat = v.VCSTAT;
            continue;
        }
        ++kbvc;
        if (kbvc > nbvc) return fail("Expect kbvc=NumBVCOnFile");
        const int32_t n = vncp[size_t(kbvc)];
        if (n != v.VarLen) return fail("Size match problem");
        // The length comes from the file: the flags pass the memory check
        // before they are asked for.
        if (!EnoughMem(TDims{1, 1, 1, 1, 1, 1, int64_t(n) + 1}, 3, Emes)) return fail(Emes);
        v.ExogElm.assign(size_t(n) + 1, false);
        const int32_t e = orex[size_t(kbvc)];
        // The test for 0 must come before the test for n: a variable without components has e == n
        // == 0 and should get N, not X.
        if (e == 0) {
            v.ExoStat = 'N';
            v.NExog = 0;
        } else if (e == n) {
            v.ExoStat = 'X';
            v.NExog = n;
            // Starts behind entry 0, which stays false. Fully exogenous variables have no entries
            // in OREL, so skip does not move.
            std::fill(v.ExogElm.begin() + 1, v.ExogElm.end(), true);
        } else {
            if (e < 0 || e > n) return fail("Exogenous count " + Str(e) + " out of range at variable " + v.SVarName);
            v.ExoStat = 'x';
            v.NExog = e;
            // Takes the next e entries of the shared list. With OREX 0, 1, 2, 0, 2 for lengths 1,
            // 3, 6, 2, 2 and OREL 2, 2, 3, the second variable reads one entry and the third reads
            // two, which uses up the list.
            for (int32_t c = 1; c <= e; ++c) {
                if (skip >= nlist) return fail("Expect ExogListSkip=TotExogListHere");
                const int32_t comp = orel[size_t(++skip)];
                if (comp < 1 || comp > n)
                    return fail("Exogenous component " + Str(comp) + " out of range at variable " + v.SVarName);
                v.ExogElm[size_t(comp)] = true;
            }
        }
    }
    if (kbvc != nbvc) return fail("Expect kbvc=NumBVCOnFile");
    // Entries left over mean that counts and list do not belong together, and flags set so far may
    // then sit at the wrong variables.
    if (skip != nlist) return fail("Expect ExogListSkip=TotExogListHere");
    return true;
}

// ---- into the header data -----------------------------------------------------------

int32_t SolVarNumber(const TSolInfoRec& R, const std::string& name) {
    if (!R.Svartree || name.empty()) return 0;
    TRBResult r = R.Svartree->GetTree().Find(name, kmFull);
    // A result that points at the head node of the tree is no real entry and counts as not found,
    // like a missing match.
    if (r.Match != RBMatch || r.Item == R.Svartree->GetTree().Head()) return 0;
    const intptr_t i = reinterpret_cast<intptr_t>(r.Item->Data);
    return (i >= 1 && i <= R.NHolVar) ? int32_t(i) : 0;
}

bool MergeSolinfoToHar(TSolInfoRec& R, THarData* HD, std::string& Emes) {
    Emes.clear();
    auto fail = [&](const std::string& text) {
        Emes = text + "[MergeSolinfoToHar]";
        return false;
    };
    if (!HD) return fail("Unexpected Nil Pointer");
    // The sets are moved out at the end of a merge, so a second merge of the same record stops
    // here.
    if (!R.SetData) return fail("No set data");
    TSetRecArrHuge& sets = *R.SetData;
    for (int32_t k = 1; k <= HD->GetHeadCount(); ++k) {
        THVHeader* h = HD->GetHeadItem(k);
        if (!h) continue;
        const int32_t i = SolVarNumber(R, h->VName);
        if (i == 0) continue;
        TVarRec& v = R.SVarData[size_t(i)];
        // Covers variables that are no solution variables as well, since their length was set to
        // 0.
        if (v.VarLen <= 0) continue;
        TResult res = h->ExoFlag.AllocMat(h->OrigDims);
        if (res.NotOK()) return fail(res.Msg);
        if (!v.ExogElm.empty()) {
            // The vector has an extra entry 0, so 7 flags belong to a header of 6 values. The test
            // keeps the copy within the matrix.
            if (int64_t(v.ExogElm.size()) - 1 != h->ExoFlag.Count())
                return fail("Exogenous flags do not match the header of variable " + v.SVarName);
            BoolVec2Arr(h->ExoFlag, v.ExogElm);
        }
        h->HNVSet = v.NVSet;
        h->HVCTP = v.VCTP;
        h->HNExog = v.NExog;
        h->HExoStat = v.ExoStat;
        h->HVCSTAT = v.VCSTAT;
        h->HVarlen = v.VarLen;
        // The flags are moved and not copied, so this must come after BoolVec2Arr has read them. A
        // moved-from vector has no promised contents, hence the clear() that follows.
        h->HExogElm = std::move(v.ExogElm);
        v.ExogElm.clear();
        for (int32_t j = 1; j <= v.NVSet; ++j) {
            const int32_t s = v.VarSets[j];
            h->HVarSets[j] = s;
            if (s < 1 || size_t(s) >= sets.size() || !sets[size_t(s)]) return fail("Set number out of range");
            h->HVarSetNames[j] = sets[size_t(s)]->SetName;
            // Marks the sets some header refers to; the loop below releases the others, so it has
            // to wait until the headers are done.
            sets[size_t(s)]->Used = true;
        }
    }
    for (int32_t s = 1; s <= R.NHolSet && size_t(s) < sets.size(); ++s) {
        // The slot of a released set stays in the array as an empty one. Set numbers kept in
        // HVarSets therefore still point at the right set, and code that walks the array must
        // expect empty slots.
        if (sets[size_t(s)] && !sets[size_t(s)]->Used && !FreeSetRec(sets[size_t(s)], Emes)) return fail(Emes);
    }
    // The file object takes over the sets.
    int32_t oldCount = HD->HNSet;
    if (HD->HSetData) FreeSetRecArr(HD->HSetData, oldCount, Emes);
    HD->HNSet = R.NHolSet;
    HD->HSetData = std::move(R.SetData);
    R.SetData.reset();
    // BuildElementList refuses a list that is not empty, so the old names have to go first. If it
    // fails, the sets already belong to the file object.
    HD->HElmData.clear();
    if (!BuildElementList(HD->HNSet, HD->HSetData, HD->HNElm, HD->HElmData, Emes)) return fail(Emes);
    return true;
}

bool BuildElementList(int32_t NSets, const PSetRecArr& Sets, int32_t& NElm, THVDim1<std::string>& ElmNames,
                      std::string& Emes) {
    Emes.clear();
    NElm = 0;
    auto fail = [&](const std::string& text) {
        THVDim1<std::string>().swap(ElmNames);
        Emes = text + "[BuildElementList]";
        return false;
    };
    if (!ElmNames.empty()) {
        // Written out instead of calling fail, because fail empties ElmNames and would destroy the
        // list the caller still holds.
        Emes = "ElmNames<>nil[BuildElementList]";
        return false;
    }
    IRBTree tree = GetNewRBTree(kcASCIICaseInsensitive, false);
    TRBTree& t = tree->GetTree();
    for (int32_t i = 1; i <= NSets; ++i) {
        if (!Sets || size_t(i) >= Sets->size()) return fail("nil setelms, i: " + Str(i));
        const TSetRec* s = (*Sets)[size_t(i)].get();
        if (!s) continue;
        if (s->SetElms.empty()) {
            // No list and size 0 is a valid empty set; no list with a size above 0 means that the
            // set was not filled properly.
            if (s->SetLen == 0) continue;
            return fail("nil setelms, i: " + Str(i));
        }
        for (int32_t j = 1; j <= s->SetLen; ++j) {
            if (size_t(j) >= s->SetElms.size() || s->SetElms[size_t(j)].empty())
                return fail("nil setelms^[j], i: " + Str(i) + " j:" + Str(j));
            // The result is ignored on purpose of the merge: a name found in several sets, also in
            // another case, is already there and gives one entry.
            t.Add(s->SetElms[size_t(j)], nullptr);
        }
    }
    const int64_t count = t.Count();
    ElmNames.assign(size_t(count) + 1, std::string());
    int64_t k = 0;
    t.ForEach([&](PRBNode n) {
        // The bound keeps the write inside the array even if the walk visits more nodes than
        // Count() told. k goes on counting, so the check after the loop reports the difference.
        if (k < count) ElmNames[size_t(k + 1)] = n->Key;
        ++k;
    });
    if (k != count) return fail("ElmCount<>nelm");
    // Set at the very end, so NElm stays 0 on each failure.
    NElm = int32_t(count);
    return true;
}

}  // namespace vx
