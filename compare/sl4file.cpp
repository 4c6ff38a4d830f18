// Solution files into header data: the suffix and file tests, the
// count-and-list pairs, reading the model information and the solution
// layout, the summary of the layout and MakeCumSol.
#include "sl4file.h"

#include <ctime>

#include "chartables.h"
#include "harread.h"
#include "solvars.h"
#include "stringlists.h"
#include "strutil.h"
#include "typedaccess.h"

namespace vx {

namespace {


// Turns a solution file into header data in memory. MakeCumSol is the whole path: it tests the
// file, has GetSlInfoAndSl4FileRecFromHAFile load the headers into a temporary THarData and fill
// the model information and the solution layout, and passes both records on to fetch the
// cumulative solution. The layout is read in a fixed order, because the component counts from VNCP
// size the count-and-list pairs after it and later totals are checked against earlier ones.
// Vectors and string lists are numbered from 1 with entry 0 unused. A failing step returns false
// and adds its name to the text in Emes.
char FirstChar(const std::string& s) { return s.empty() ? ' ' : s[0]; }

}  // namespace

// Local time as day/month/year and a 24-hour clock. The text takes 19 characters, well within the
// buffer. localtime_r fills the local tm, so no static storage is shared between threads.
std::string Sl4NowText() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
    return buf;
}

// True while the fields tested here have their cleared values. A field added to the record needs a
// term here too, or a record with only that field set would count as zero. The two answers are
// compared with 0, not ' ', so a layout read from a file with blank answers is not zero.
bool TSl4FileInfoRec::IsZero() const {
    return !ProducedByWULKO && NumVC == 0 && NumBVC == 0 && PNumBVCComp.empty() && TotNumBVCComp == 0 &&
           NumberSubtotalSolutions == 0 && NumberLevelsSolutions == 0 && NumberIndividualColumnSolutions == 0 &&
           CumulativeAnswer == 0 && IndividualColumnAnswer == 0 && TotShockedComp == 0 && PExogComp.empty() &&
           PExogList.empty() && TotExogList == 0 && PShockComp.empty() && PShockList.empty() && TotShockList == 0 &&
           PShockArray.empty() && TotCumRetEndogComp == 0 && PCumRetEndogComp.empty() &&
           PCumRetEndogList.empty() && TotCumRetEndogList == 0 && PSubtotalDescArray.empty() &&
           PLevValuesAvailableArray.empty() && NumberLevelsCompsAvailable == 0 && TotIndivRetEndogComp == 0 &&
           PIndivRetEndogComp.empty() && PIndivRetEndogList.empty() && TotIndivRetEndogList == 0 &&
           TotIndivRetExogComp == 0 && PIndivRetExogComp.empty() && PIndivRetExogList.empty() &&
           TotIndivRetExogList == 0;
}

// ---- small routines -----------------------------------------------------------

std::string LoCaseExt(const std::string& FileName) {
    // The result includes the dot. A dot counts only when it comes after the last slash:
    // "dir/Out.SL4" gives ".sl4", while "run.v2/out" gives an empty string.
    const size_t slash = FileName.find_last_of('/');
    const size_t dot = FileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return StrLower(FileName.substr(dot));
}

// Accepts a file only if header XXWT holds exactly one string, the two letters "ha" in lower case.
// A file that cannot be listed or read gives false, and the error text is dropped, so the caller
// cannot tell the two cases apart.
bool IsFileAHeaderArrayFile(const std::string& FileName) {
    std::string e;
    TStringListEx heads;
    if (!ListHeads(FileName, heads, e)) return false;
    if (!HeadInHedList("XXWT", heads)) return false;
    TPStrVec s;
    int32_t n = 0, len = 0;
    if (!GetCharacterVectorHAFindSizes(FileName, "XXWT", s, n, len, e)) return false;
    return n == 1 && len == 2 && s.size() > 1 && s[1] == "ha";
}

// Looks at the first string of header XXPG and ignores case. A failed read counts as no.
bool IsSolutionFileProducedByWULKO(const std::string& FileName) {
    std::string e;
    TPStrVec s;
    int32_t n = 0, len = 0;
    if (!GetCharacterVectorHAFindSizes(FileName, "XXPG", s, n, len, e)) return false;
    return n >= 1 && s.size() > 1 && StrLower(s[1]) == "wulko";
}

// Adds entries First to Last, both included, and skips indices outside the vector. An empty range
// gives 0. With V = {0, 3, 1, 2}, entries 1 to 3 give 6.
int32_t TotalIntegerVector(const TLongIntVec& V, int32_t First, int32_t Last) {
    int64_t sum = 0;
    for (int32_t i = First; i <= Last; ++i)
        if (i >= 0 && size_t(i) < V.size()) sum += V[size_t(i)];
    return int32_t(sum);
}

// Length of the component list that goes with a vector of counts. A variable whose count equals
// its full number of components adds nothing, since all of them are meant and none need listing.
// Counts 2, 4, 0 against components 5, 4, 3 give 2 + 0 + 0 = 2.
int32_t TotalInCompList(const TLongIntVec& Counts, const TLongIntVec& CompCounts, int32_t n) {
    int64_t sum = 0;
    for (int32_t i = 1; i <= n && size_t(i) < Counts.size() && size_t(i) < CompCounts.size(); ++i)
        if (Counts[size_t(i)] < CompCounts[size_t(i)]) sum += Counts[size_t(i)];
    return int32_t(sum);
}

bool GetCompsAndList(const THarData* HD, const std::string& CountHead, const std::string& ListHead,
                     const TLongIntVec& CompCounts, int32_t NumBVC, TLongIntVec& Counts, TLongIntVec& List,
                     int32_t& ListLen, std::string& Emes) {
    // Set first, so that a failure before the list length is known reports 0.
    ListLen = 0;
    if (!GetIntegerVectorPHarDataCheckSize(HD, CountHead, Counts, NumBVC, Emes)) {
        Emes += "[GetCompsAndList]";
        return false;
    }
    // Entry 0 is unused, so NumBVC variables need NumBVC + 1 entries. Without this test
    // TotalInCompList would stop early and the wrong length would be blamed on the list header.
    if (CompCounts.size() < size_t(NumBVC) + 1 && NumBVC > 0) {
        Emes = "Component counts missing[GetCompsAndList]";
        return false;
    }
    // The length is not taken from the file but derived from the counts, and the list header must
    // then match it.
    ListLen = TotalInCompList(Counts, CompCounts, NumBVC);
    if (!GetIntegerVectorPHarDataCheckSize(HD, ListHead, List, ListLen, Emes)) {
        Emes += "[GetCompsAndList]";
        return false;
    }
    return true;
}

// Cannot fail, but it empties Emes. Callers that are already reporting an error must therefore
// pass another string, as the fail lambdas below do.
bool FreeSl4FileInfoRec(TSl4FileInfoRec& R, std::string& Emes) {
    Emes.clear();
    R.Clear();
    return true;
}

// ---- reading the file ------------------------------------------------------------

bool GetSlInfoAndSl4FileRecFromHAFile(const std::string& FileName, int32_t NumSpare, int32_t MaxSets,
                                      bool AddClosure, bool CaseInsensitive, TSolInfoRec& SolInfo, bool FillLayout,
                                      TSl4FileInfoRec& Layout, std::string& Emes) {
    Emes.clear();
    PHarData temp;
    // Callers often pass Emes itself as the text. Freeing into a separate string keeps that text
    // intact until the last assignment has used it.
    auto fail = [&](const std::string& text) {
        std::string ignore;
        FreeHarData(temp, ignore);
        Emes = text + " [GetSlInfoAndSl4FileRecFromHAFile]";
        return false;
    };
    // Cleared before any test, so the layout stays empty for files other than sl4 and when
    // FillLayout is false.
    Layout.Clear();
    const std::string dotExt = LoCaseExt(FileName);
    // Four characters are kept so that a longer suffix cannot pass for a known one: ".sl4old"
    // becomes "sl4o" and is rejected.
    const std::string ext = dotExt.empty() ? "" : StrLeft(dotExt.substr(1), 4);
    const bool sl4 = ext == "sl4", cvl = ext == "cvl", aux = ext == "axt" || ext == "dxt";
    if (!sl4 && !cvl && !aux) return fail("Unexpected file type: " + ext);

    // Every character and integer header, and the shocks.
    if (!NewHarFile(temp, "?", Sl4NowText(), false, Emes)) return fail(Emes);
    int32_t numFound = 0, numRead = 0;
    bool allFound = false;
    // SHOC is the only real header asked for, so the other real arrays are not loaded. allFound is
    // not tested here; SHOC is needed only when the layout of an sl4 file is filled.
    if (!ReadHarFileOnlySomeRealHeaders(FileName, {"SHOC"}, false, numFound, numRead, allFound, temp.get(), Emes))
        return fail(Emes);
    const THarData* T = temp.get();

    // Emptied first, so that a file without a usable XXCR does not keep a name from an earlier
    // read.
    SolInfo.CreatProgName1.clear();
    if (THVHeader* cr = T->GetHeadItem(T->FindHedNo("XXCR")))
        if (cr->HeadType() == "1C" && cr->NumString >= 1 && cr->StringRec.size() > 1)
            SolInfo.CreatProgName1 = cr->StringRec[1];

    if (!GetSetSubsetDataFromPHarData(T, dotExt, MaxSets, SolInfo, Emes)) return fail(Emes);

    bool wulko = false;
    int32_t numVC = 0;
    // A cvl file contributes its sets only; numVC stays 0 and no variables or closure are added.
    if (!cvl) {
        // This test opens the file by name again and is made for sl4 files only.
        wulko = sl4 && IsSolutionFileProducedByWULKO(FileName);
        if (!GetNumVCPHarData(T, aux, wulko, numVC, Emes)) return fail(Emes);
        if (!AddHAVariableInfoToSolInfo(T, numVC, NumSpare, CaseInsensitive, dotExt, wulko, SolInfo, Emes))
            return fail(Emes);
        if (AddClosure && !AddClosureInfoFromPHarDataFileToSolInfo(T, SolInfo, Emes)) return fail(Emes);
    }

    if (sl4) {
        TPStrVec lines;
        int32_t n = 0, len = 0;
        if (!GetCharacterVectorPHarDataFindSizes(T, "VDSC", lines, n, len, Emes)) return fail(Emes);
        if (len != 79) return fail("Expect verbal description strings to have length 79");
        // Descriptions longer than MaxDescLines are cut off. The lines are numbered from 1.
        for (int32_t i = 1; i <= std::min(n, MaxDescLines); ++i) AddToDesc(SolInfo.VerbalDesc, lines[size_t(i)]);
        if (!SolInfo.CreatProgName1.empty())
            AddToDesc(SolInfo.VerbalDesc, "Creating program was " + SolInfo.CreatProgName1);
    }

    if (FillLayout && sl4) {
        TSl4FileInfoRec& R = Layout;
        R.ProducedByWULKO = wulko;
        R.NumVC = numVC;
        // Has to come first: NumBVC and the component counts read here are passed to every
        // GetCompsAndList call below.
        if (!GetIntegerVectorPHarDataFindSize(T, "VNCP", R.PNumBVCComp, R.NumBVC, Emes)) return fail(Emes);
        R.TotNumBVCComp = TotalIntegerVector(R.PNumBVCComp, 1, R.NumBVC);
        if (!GetCompsAndList(T, "OREX", "OREL", R.PNumBVCComp, R.NumBVC, R.PExogComp, R.PExogList, R.TotExogList,
                             Emes))
            return fail(Emes);
        if (!GetCompsAndList(T, "SHCK", "SHCL", R.PNumBVCComp, R.NumBVC, R.PShockComp, R.PShockList,
                             R.TotShockList, Emes))
            return fail(Emes);
        // Counts all shocked components, including those of fully shocked variables that
        // TotShockList leaves out. With components 5 and 4 and shocked counts 2 and 4, SHOC must
        // hold 6 values although SHCL lists only 2 components.
        R.TotShockedComp = TotalIntegerVector(R.PShockComp, 1, R.NumBVC);
        if (!GetRealVectorPHarDataCheckSize(T, "SHOC", R.PShockArray, R.TotShockedComp, Emes)) return fail(Emes);
        TPStrVec cina;
        // Two one-letter answers: the first for the cumulative solution, the second for individual
        // columns.
        if (!GetCharacterVectorPHarDataCheckSizes(T, "CINA", cina, 2, 1, Emes)) return fail(Emes);
        R.CumulativeAnswer = FirstChar(cina[1]);
        R.IndividualColumnAnswer = FirstChar(cina[2]);
        // The mere presence of LVOK decides between 3 levels solutions and none.
        R.NumberLevelsSolutions = T->FindHedNo("LVOK") > 0 ? 3 : 0;
        if (R.CumulativeAnswer != 'n') {
            if (!GetCompsAndList(T, "CMND", "CMNL", R.PNumBVCComp, R.NumBVC, R.PCumRetEndogComp,
                                 R.PCumRetEndogList, R.TotCumRetEndogList, Emes))
                return fail(Emes);
            R.TotCumRetEndogComp = TotalIntegerVector(R.PCumRetEndogComp, 1, R.NumBVC);
            R.NumberLevelsCompsAvailable = 0;
            if (R.NumberLevelsSolutions > 0) {
                if (!GetCharacterVectorPHarDataCheckSizes(T, "LVOK", R.PLevValuesAvailableArray, R.NumBVC, 1, Emes))
                    return fail(Emes);
                int64_t sum = 0;
                // Adds the full component count of each variable marked "y". With counts 5 and 4
                // marked "y" and "n", the sum is 5.
                for (int32_t i = 1; i <= R.NumBVC; ++i)
                    if (R.PLevValuesAvailableArray[size_t(i)] == "y") sum += R.PNumBVCComp[size_t(i)];
                R.NumberLevelsCompsAvailable = int32_t(sum);
            }
        }
        if (T->FindHedNo("STLS") > 0) {
            TLongIntVec stls;
            if (!GetIntegerVectorPHarDataCheckSize(T, "STLS", stls, 2, Emes)) return fail(Emes);
            R.NumberSubtotalSolutions = stls[1];
            // The total comes from the cumulative block above, so this check must follow it. When
            // the cumulative answer is 'n' that block is skipped and the total is still 0, so the
            // header must say 0 too.
            if (stls[2] != R.TotCumRetEndogComp) return fail("TotCumRetEndogComp problems at header STLS");
            if (!GetCharacterVectorPHarDataCheckSizes(T, "STDS", R.PSubtotalDescArray, R.NumberSubtotalSolutions, 77,
                                                      Emes))
                return fail(Emes);
        } else {
            R.NumberSubtotalSolutions = 0;
        }
        if (R.IndividualColumnAnswer == 'y') {
            if (!GetCompsAndList(T, "INEX", "INEL", R.PNumBVCComp, R.NumBVC, R.PIndivRetExogComp,
                                 R.PIndivRetExogList, R.TotIndivRetExogList, Emes))
                return fail(Emes);
            R.TotIndivRetExogComp = TotalIntegerVector(R.PIndivRetExogComp, 1, R.NumBVC);
            if (!GetCompsAndList(T, "INND", "INNL", R.PNumBVCComp, R.NumBVC, R.PIndivRetEndogComp,
                                 R.PIndivRetEndogList, R.TotIndivRetEndogList, Emes))
                return fail(Emes);
            R.TotIndivRetEndogComp = TotalIntegerVector(R.PIndivRetEndogComp, 1, R.NumBVC);
            TLongIntVec inc1;
            if (!GetIntegerVectorPHarDataCheckSize(T, "INC1", inc1, 3, Emes)) return fail(Emes);
            R.NumberIndividualColumnSolutions = inc1[1];
            // The third number of INC1 must agree with the total just added up from INND. The
            // second number is not looked at.
            if (inc1[3] != R.TotIndivRetEndogComp) return fail("TotIndivRetEndogComp problems at header INC1");
        } else {
            R.NumberIndividualColumnSolutions = 0;
        }
    }
    // Text left by the freeing is dropped, so success returns an empty Emes.
    FreeHarData(temp, Emes);
    Emes.clear();
    return true;
}

bool GetSolutionFileSummary(const TSl4FileInfoRec& R, char& CumAnswer, char& IndivAnswer, char& LevelsAnswer,
                            int32_t& NumSubtotals, int32_t& NumIndiv, char& LevelsCode, int32_t& HasCum,
                            std::string& Emes) {
    // Reads nothing but the layout and always succeeds. Three levels solutions give LevelsAnswer
    // 'y' and LevelsCode '4'; none give 'n' and 'N'. HasCum is 1 for the answers 'b' and 'y' and 0
    // for anything else.
    Emes.clear();
    CumAnswer = R.CumulativeAnswer;
    IndivAnswer = R.IndividualColumnAnswer;
    LevelsAnswer = R.NumberLevelsSolutions > 0 ? 'y' : 'n';
    NumSubtotals = R.NumberSubtotalSolutions;
    NumIndiv = R.NumberIndividualColumnSolutions;
    LevelsCode = R.NumberLevelsSolutions > 0 ? '4' : 'N';
    HasCum = (R.CumulativeAnswer == 'b' || R.CumulativeAnswer == 'y') ? 1 : 0;
    return true;
}

// ---- MakeCumSol -----------------------------------------------------------------------

bool MakeCumSol(const std::string& FileName, PHarData& HD, bool LevelsAsPercent, bool Sort, bool Merge,
                std::string& Emes) {
    // Drops any earlier result, so a failure before the solution is fetched leaves HD empty.
    HD.reset();
    Emes.clear();
    TSl4FileInfoRec layout;
    TDesclines desc;
    TSolInfoRec info;
    // Must come before the first possible failure, because fail frees this record.
    InitSolInfo(info);
    auto fail = [&](const std::string& text) {
        std::string ignore;
        FreeSolInfo(info, ignore);
        FreeSl4FileInfoRec(layout, ignore);
        Emes = text + "\r\nFile: " + FileName + "\r\n [MakeCumSol]";
        return false;
    };
    // The tests run from cheap to costly: the suffix needs no file access, the marker header a
    // short read, and the full information comes last.
    if (LoCaseExt(FileName) != ".sl4") return fail("Bad suffix for SL4 file " + FileName);
    if (!IsFileAHeaderArrayFile(FileName))
        return fail("not a HAR SL4 file (might be an old-style, non-HAR, SL4 file)");
    if (!GetSlInfoAndSl4FileRecFromHAFile(FileName, 0, MaxSl4Sets, true, false, info, true, layout, Emes))
        return fail(Emes);
    char cum = 0, ind = 0, lev = 0, levCode = 0;
    int32_t nsub = 0, nind = 0, hasCum = 0;
    GetSolutionFileSummary(layout, cum, ind, lev, nsub, nind, levCode, hasCum, Emes);
    // Without a cumulative solution there is nothing to fetch, so this stops before HD is created.
    if (cum == 'n')
        return fail(
            "[INFO]Sorry, no closure report is available, since this solution file has no cumulative "
            "solutions.[INFO]");
    int32_t ivar = 0, icomp = 0;
    double ishock = 0;
    if (!AddOneSolutionDataToHarData(FileName, "cumulative", 0, layout, info, LevelsAsPercent, HD, ivar, icomp, ishock,
                                     Emes))
        return fail(Emes);
    // The fetch can succeed and still leave HD empty. Everything below dereferences it, so an
    // empty header file is made in that case.
    if (!HD && !NewHarFile(HD, "?", Sl4NowText(), false, Emes)) return fail(Emes);
    if (Merge && !MergeSolinfoToHar(info, HD.get(), Emes)) return fail(Emes);
    // The description is copied out because info is freed next, while its lines are written only
    // at the end of the history. The merge above also needs info and so has to come before the
    // freeing.
    desc = info.VerbalDesc;
    std::string ignore;
    FreeSolInfo(info, ignore);
    FreeSl4FileInfoRec(layout, ignore);
    if (Sort && !HD->SortHeadersByCoeffName(true, Emes)) return fail(Emes);
    HD->FSolView = true;
    if (!HD->AddHistoryLine("#SolView   this tells Quellix to use SL4 viewing options.", Emes)) return fail(Emes);
    HD->AddHistoryLine("Created from SL4 file: ", ignore);
    HD->AddHistoryLine(FileName, ignore);

    int32_t found = 0;
    bool all = false;
    // Adds the four headers to HD itself, so the copies below can find them there by name.
    if (!ReadListofHeadersFromHarFile(FileName, {"XXCR", "XXCD", "XXTD", "XXTT"}, true, found, all, HD.get(), Emes))
        return fail(Emes);
    // Text left by a successful read is handed back at the end, so a true result does not promise
    // an empty Emes.
    const std::string note = Emes;
    // Overwrites the first string of one of HD's own special headers with that of the named header
    // just read. It does nothing if either header is missing or has no first string, or if the
    // named one is not of type 1C. Two entries are required because entry 0 is unused.
    auto copyString1 = [&HD](const SHVHeader& special, const char* name) {
        if (!special || special->NumString < 1 || special->StringRec.size() < 2) return;
        THVHeader* h = HD->GetHeadItem(HD->FindHedNo(name));
        if (!h || h->HeadType() != "1C" || h->NumString < 1 || h->StringRec.size() < 2) return;
        special->StringRec[1] = h->StringRec[1];
    };
    copyString1(HD->CreatingProgHeader, "XXCR");
    copyString1(HD->CreationDateHeader, "XXCD");
    // Comes last, so the description follows the file name in the history; nothing is added when
    // it has no lines.
    if (desc.NDescLine > 0) {
        HD->AddHistoryLine("Verbal Description was:", ignore);
        for (int32_t i = 1; i <= desc.NDescLine; ++i) HD->AddHistoryLine(desc.DescLines[i], ignore);
    }
    Emes = note;
    return true;
}

}  // namespace vx
