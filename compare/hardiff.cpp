// Pairing the real arrays of two file objects and building the difference
// headers, with the console lines and the report.
#include "hardiff.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "allocators.h"
#include "checkedmem.h"
#include "dims.h"
#include "harread.h"
#include "harwrite.h"
#include "matarith.h"
#include "setdetails.h"
#include "strutil.h"

namespace vx {

namespace {

// Report text uses this break, mostly in front of a line, so the report has no trailing break;
// console lines end with a plain newline.
const std::string CRLF = "\r\n";

std::string Trim(const std::string& s) {
    // The casts below matter where char is signed: without them bytes above 127 would be negative,
    // count as blanks and be cut off. Text made of blanks alone gives an empty string.
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

std::ostream& Out() {
    // The stream is looked up at each call, so a changed setting takes effect with the next line.
    // A null pointer selects standard output; a stream set here must outlive its use.
    std::ostream* o = HarDiffUnit().Out;
    return o ? *o : std::cout;
}

// The name an array is paired and reported by.
const std::string& NameOf(const THVHeader& h, bool solutionMode) { return solutionMode ? h.VName : h.Header; }

// The pairing key of an array.
std::string KeyOf(const THVHeader& h, bool solutionMode) {
    // Variable names are compared without regard to case. Header names are used as stored, which
    // works because prepare has normalized them, so prepare has to run before any key is made.
    return solutionMode ? StrUpper(h.VName, false) : h.Header;
}

// The null test comes first because the rest reads the header. An array with a zero dimension has
// no elements to compare, and maxDims keeps out arrays that the output could not hold.
bool Eligible(const THVHeader* h, int32_t maxDims) {
    return h && h->IsRealType && h->OrigNDim <= maxDims && !HasZeroDim(h->OrigDims);
}

// Warns once for each key that more than one eligible array of the file has.
void WarnDuplicates(const THarData& HD, int32_t maxDims, bool solutionMode, const std::string& fileName) {
    std::unordered_map<std::string, int> seen;
    seen.reserve(size_t(HD.GetHeadCount()));
    for (int32_t k = 1; k <= HD.GetHeadCount(); ++k) {
        const THVHeader* h = HD.GetHeadItem(k);
        if (!Eligible(h, maxDims)) continue;
        // Testing for exactly 2 gives one warning per key: with three copies the counter goes 1,
        // 2, 3 and only the middle step prints.
        if (++seen[KeyOf(*h, solutionMode)] == 2)
            Out() << "Warning: " << (solutionMode ? "variable " : "header ") << Trim(NameOf(*h, solutionMode))
                  << " appears more than once in " << fileName << "; only the first is compared\n";
    }
}

// A largest value of one measure and the array it came from.
struct TTally {
    // The name stays "?" until KeepTally meets a value larger than zero in size.
    double value = 0;
    std::string name = "?";
};

// One row of texts per measure; op is the code handed to the arithmetic routines.
struct TMeasure {
    char op;
    const char* caption;     // summary of FileDiff
    const char* tag;         // per-array line
    const char* element;     // element of "Compare"
    const char* phrase;      // contents text
    const char* summary;     // summary of FileDiff2
};

// The row order is ordinary, absolute, percentage, metric. Flag arrays written {D, A, P, M} and
// loops over k index this table, so a new order here needs the same change there. The phrases
// begin with " and" because GetHARSL4Diffs cuts the first one off.
const TMeasure kMeasures[4] = {
    {'-', "ordinary difference", " ord ", "OrdDiff", " and ordinary differences", "Largest ordinary difference overall = "},
    {'A', "absolute difference", " abs ", "AbsDiff", " and absolute differences", "Largest absolute difference overall = "},
    {'p', "percentage difference", " pct ", "PctDiff", " and percentage differences",
     " Largest percent difference overall = "},
    {'M', "difference metric", " met ", "DiffMet", " and difference metrics", "  Largest difference metric overall = "},
};

// The slices of a pair's output made as they are written: the originals and
// the measures, from the pair's two stores, which it keeps.
class TPairSlices : public TRealSource {
public:
    // Shared ownership keeps both arrays alive after the input headers have let go of them, until
    // the output that holds this source is released.
    std::shared_ptr<double[]> a, b;
    int64_t n = 1;
    // The order must match the elements of the "Compare" set, since the position of a slice is all
    // that tells its kind.
    std::vector<char> kinds;  // per slice: '1', '2' or the op of a measure
    // Not computed here: FileDiff2 adds up the counts found in its pass over the pair.
    int64_t nonZero = 0;

    // Position at lies in slice at / n at offset at % n, and each round stops at the end of a
    // slice because the kind changes there. With n = 10, at = 25 and len = 10, the first round
    // writes 5 elements of slice 2 and the second 5 of slice 3.
    void Fill(int64_t at, int64_t len, double* out) const override {
        while (len > 0) {
            const int64_t i = at % n, m = std::min(len, n - i);
            const char kind = kinds[size_t(at / n)];
            const double* pa = a.get() + i;
            const double* pb = b.get() + i;
            if (kind == '1')
                std::copy(pa, pa + m, out);
            else if (kind == '2')
                std::copy(pb, pb + m, out);
            else
                ArithStretch(kind, pa, pb, out, m);
            at += m;
            len -= m;
            out += m;
        }
    }
    int64_t NonZeroCount() const override { return nonZero; }
    int64_t SliceLength() const override { return n; }
};

// Gives the row in kMeasures, or -1 for an unknown code. Codes are case sensitive: 'p' is small,
// 'A' and 'M' are capitals.
int MeasureIndex(char op) {
    for (int k = 0; k < 4; ++k)
        if (kMeasures[k].op == op) return k;
    return -1;
}

}  // namespace

HarDiffState& HarDiffUnit() {
    // One object serves the whole process. It is made at the first call, and callers change the
    // settings through the reference.
    static HarDiffState state;
    return state;
}

// Counts output slices, not flags: the originals take two, so O with D gives 3. A result of 1
// therefore means exactly one measure and no originals.
int32_t NDiffRes(bool O, bool D, bool A, bool P, bool M) {
    return (O ? 2 : 0) + (D ? 1 : 0) + (A ? 1 : 0) + (P ? 1 : 0) + (M ? 1 : 0);
}

// Counts the real arrays without zero dimensions and readies both keys and marks. The count
// ignores the limit on dimensions, so it can exceed the number of arrays that may be paired.
void prepare(THarData& HD, int32_t& count) {
    count = 0;
    for (int32_t k = 1; k <= HD.GetHeadCount(); ++k) {
        THVHeader* h = HD.GetHeadItem(k);
        if (!h) continue;
        // Reset on every header, real or not, because a positive User1 is later read as "paired";
        // a mark left from an earlier comparison would point at the wrong array.
        h->User1 = 0;
        if (h->IsRealType && !HasZeroDim(h->OrigDims)) {
            ++count;
            h->Header = NormalizeHead(h->Header);
        }
    }
}

// Leaves the pairs in the headers: User1 holds the position of the partner in the other file. Text
// is appended to report, not put in its place. Finding no pair is not an error; the result is
// still true.
bool CrossRefSolHar(THarData* Har1, THarData* Har2, int32_t maxDims, bool solutionMode, int32_t& pairCount,
                    int32_t& count1, int32_t& count2, int32_t& nameWidth, std::string& report, std::string& Emes,
                    const std::string& fileName1, const std::string& fileName2) {
    Emes.clear();
    pairCount = count1 = count2 = nameWidth = 0;
    if (!Har1 || !Har2) {
        Emes = "Unexpected Nil Pointer [CrossRef]";
        return false;
    }
    prepare(*Har1, count1);
    prepare(*Har2, count2);
    WarnDuplicates(*Har1, maxDims, solutionMode, fileName1);
    WarnDuplicates(*Har2, maxDims, solutionMode, fileName2);
    // The first eligible array of each name in file 2.
    std::unordered_map<std::string, int32_t> first2;
    first2.reserve(size_t(Har2->GetHeadCount()));
    for (int32_t j = 1; j <= Har2->GetHeadCount(); ++j) {
        THVHeader* h2 = Har2->GetHeadItem(j);
        // emplace does not overwrite, so the first position of a repeated name is kept.
        if (Eligible(h2, maxDims)) first2.emplace(KeyOf(*h2, solutionMode), j);
    }
    std::unordered_set<std::string> taken1;
    taken1.reserve(size_t(Har1->GetHeadCount()));
    for (int32_t i = 1; i <= Har1->GetHeadCount(); ++i) {
        THVHeader* h1 = Har1->GetHeadItem(i);
        if (!Eligible(h1, maxDims)) continue;
        const std::string key = KeyOf(*h1, solutionMode);
        // A later array of the same name in file 1 is skipped, even when the first one found no
        // partner or had other dimensions.
        if (!taken1.insert(key).second) continue;
        auto it = first2.find(key);
        if (it == first2.end()) continue;
        const int32_t j = it->second;
        THVHeader* h2 = Har2->GetHeadItem(j);
        // User2 records a match by name alone; User1 is set below only if the dimensions agree
        // too. Comparing code goes by User1.
        h1->User2 = j;
        h2->User2 = i;
        if (!SameDims(h1->OrigDims, h2->OrigDims)) continue;
        h1->User1 = j;
        h2->User1 = i;
        ++pairCount;
        // The longest trimmed name among the pairs sets the column width of the console lines.
        nameWidth = std::max<int32_t>(nameWidth, int32_t(StrLen(Trim(NameOf(*h1, solutionMode)))));
    }
    if (count1 == count2) {
        // Equal counts allow the short wording with "All"; otherwise each file gets a line of its
        // own. For counts 5 and 5 with 3 pairs the text says that 3 of these were mutual.
        report += CRLF + "Both files contained " + std::to_string(count1) + " real arrays with non-zero dimensions.";
        report += CRLF + (count1 == pairCount ? std::string("All") : std::to_string(pairCount)) +
                  " of these were mutual real arrays that had same dimensions";
    } else {
        report += CRLF + "File1 contained " + std::to_string(count1) + " real arrays with non-zero dimensions.";
        report += CRLF + "File2 contained " + std::to_string(count2) + " real arrays with non-zero dimensions.";
        report += CRLF + "Found " + std::to_string(pairCount) + " mutual real arrays that had same dimensions";
    }
    report += solutionMode ? " and variable name." : " and header.";
    if (pairCount == 0)
        report += CRLF + "Found NO arrays to compare.";
    else if (pairCount < count1 || pairCount < count2)
        report += CRLF + "The other arrays were not compared.";
    return true;
}

// An exact comparison with no tolerance. A NaN makes the pair different, even against another NaN,
// while 0 and -0 count as equal.
bool SameValues(const THVHeader& h1, const THVHeader& h2) {
    const THVRealMat& a = h1.RealMat;
    const THVRealMat& b = h2.RealMat;
    if (!SameDims(a.DimLen, b.DimLen) || a.RootNil() != b.RootNil()) return false;
    const int64_t n = a.Count();
    const double* pa = a.Data();
    const double* pb = b.Data();
    for (int64_t e = 0; e < n; ++e)
        if (!(pa[e] == pb[e])) return false;
    return true;
}

// Uses up its inputs: arrays of Har1 may be moved into Har3 and each paired entry of Har2 is
// emptied, so neither object can be compared again. The results go to Har3 in the order of file 1.
bool FileDiff(THarData* Har1, THarData* Har2, THarData* Har3, char op, bool solutionMode, int32_t& pairCount,
              int32_t& identicalCount, int32_t& differentCount, std::string& report, std::string& Emes,
              const std::string& fileName1, const std::string& fileName2) {
    Emes.clear();
    pairCount = identicalCount = differentCount = 0;
    const std::string tag = " [FileDiff]";
    auto fail = [&](const std::string& text) {
        // text may refer to Emes itself; the joined string is complete before it is assigned, so
        // nothing is lost.
        Emes = text + tag;
        return false;
    };
    if (!Har1 || !Har2 || !Har3) return fail("Unexpected Nil Pointer");
    const int mi = MeasureIndex(op);
    if (mi < 0) return fail(std::string("Undefined op \"") + op + "\"");
    int32_t count1 = 0, count2 = 0, width = 0;
    // All 7 dimensions are allowed because the output has the shape of its inputs.
    if (!CrossRefSolHar(Har1, Har2, 7, solutionMode, pairCount, count1, count2, width, report, Emes, fileName1,
                        fileName2))
        return fail(Emes);
    TTally tally;
    for (int32_t i = 1; i <= Har1->GetHeadCount(); ++i) {
        THVHeader* h1 = Har1->GetHeadItem(i);
        // Skips emptied entries and arrays without a partner.
        if (!h1 || h1->User1 <= 0) continue;
        THVHeader* h2 = Har2->GetHeadItem(int32_t(h1->User1));
        if (!h2) return fail("Unexpected Nil Pointer");
        // Equal inputs make an identical pair, whatever the measure shows;
        // the measure of a different pair is summed as it is made.
        const bool same = SameValues(*h1, *h2);
        // Where the pair has the same lengths, every element of the measure
        // is written: the first header of the pair becomes the output, its
        // array taking the measure in place, as a copy with a new array
        // would be. Otherwise a copy with a cleared array takes it.
        PHVHeader out;
        // Without equal lengths some output elements would not be written, so the copy is then
        // asked for with a cleared array.
        const bool whole = h1->RealMat.DimLen == h2->RealMat.DimLen;
        // A count of 1 means that no one else shares this array. Overwriting a shared one would
        // change the values seen by its other holders.
        if (whole && h1->RealMat.Root && h1->RealMat.Root.use_count() == 1) {
            PHVHeader none;
            // An empty entry takes the header's place, so the positions after it do not shift. h1
            // still points at the same object, now owned by out, and the arithmetic below reads
            // and writes one array.
            out = Har1->SwapItems(i, none);
            out->ExoFlag = THVMatBase<bool>();
            // Swapping with an empty temporary gives the memory back, which clearing the vector
            // need not do.
            THVDim1<bool>().swap(out->HExogElm);
            // Only the array and its lengths are carried over; whatever else the old matrix
            // recorded described the input values and starts afresh.
            THVRealMat fresh;
            fresh.Root = std::move(out->RealMat.Root);
            fresh.DimLen = out->RealMat.DimLen;
            out->RealMat = std::move(fresh);
        } else if (!h1->CloneREHeaderNull(out, Emes, whole)) {
            return fail(Emes);
        }
        // Summary figures are asked for only where the pair differs, and LargestAbsValue is read
        // only in that case.
        if (!ArithSummaryRealHVMat(h1->RealMat, h2->RealMat, out->RealMat, op, !same, Emes)) return fail(Emes);
        double value = 0;
        if (same) {
            ++identicalCount;
        } else {
            ++differentCount;
            value = KeepTally(out->RealMat.LargestAbsValue, tally.value, NameOf(*h1, solutionMode), tally.name);
        }
        Out() << ReportLine1(width, same, solutionMode, *out, op, value) << "\n";
        // Read before the next line, because a successful addition moves the header out of this
        // owner.
        const int32_t j = int32_t(out->User1);
        if (!Har3->AddHeaderNil(out, Emes)) return fail(Emes);
        // The pair is done: its second array is released at once.
        PHVHeader none;
        // The entry is emptied rather than deleted: deleting would shift later entries, and the
        // positions stored in User1 would be wrong.
        Har2->SetHeadItem(j, none);
    }
    Out() << "\n";
    Out().flush();
    if (differentCount == 0) {
        report += CRLF + (identicalCount > 0 ? "All compared arrays were IDENTICAL." : "NO arrays were compared !");
    } else {
        if (identicalCount > 0) {
            report += " Of the matching arrays:";
            report += CRLF + std::to_string(identicalCount) + " had identical values,";
            report += CRLF + std::to_string(differentCount) + " had different values.";
        } else {
            report += CRLF + "All arrays had DIFFERENT values.";
        }
        report += CRLF + "Largest " + kMeasures[mi].caption + " overall = " + DiffStr(tally.value);
        if (solutionMode) report += ReportBigPos(true, tally.name);
    }
    return true;
}

// Like FileDiff, but each pair gives one array with an extra dimension holding originals and
// measures side by side. The inputs are used up: both entries of a finished pair are emptied.
bool FileDiff2(THarData* Har1, THarData* Har2, THarData* Har3, bool O, bool D, bool A, bool P, bool M,
               bool solutionMode, int32_t& pairCount, int32_t& identicalCount, int32_t& differentCount,
               std::string& report, std::string& Emes, const std::string& fileName1, const std::string& fileName2) {
    Emes.clear();
    pairCount = identicalCount = differentCount = 0;
    const std::string tag = " [FileDiff2]";
    // Set while a pair is in work, so that an error names its header; empty before the first pair
    // and between pairs.
    std::string current;  // header of the pair being processed
    auto fail = [&](const std::string& text) {
        Emes = text + (current.empty() ? "" : " at header \"" + current + "\"") + tag;
        return false;
    };
    if (NamedPtrIsNil(Har1, "Har1", Emes) || NamedPtrIsNil(Har2, "Har2", Emes) || NamedPtrIsNil(Har3, "Har3", Emes))
        return fail(Emes);
    const int32_t n = NDiffRes(O, D, A, P, M);
    // A single output would make a "Compare" dimension of length 1; that case belongs to FileDiff.
    if (n <= 1) return fail("Expected multiple outputs; found " + std::to_string(n));
    int32_t count1 = 0, count2 = 0, width = 0;
    // The limit is 6 here, since the new dimension has to fit within 7.
    if (!CrossRefSolHar(Har1, Har2, 6, solutionMode, pairCount, count1, count2, width, report, Emes, fileName1,
                        fileName2))
        return fail(Emes);
    const bool selected[4] = {D, A, P, M};
    TTally tallies[4];
    for (int32_t i = 1; i <= Har1->GetHeadCount(); ++i) {
        THVHeader* h1 = Har1->GetHeadItem(i);
        if (!h1 || h1->User1 <= 0) continue;
        const int32_t j = int32_t(h1->User1);
        THVHeader* h2 = Har2->GetHeadItem(j);
        if (!h2) return fail("Unexpected Nil Pointer");
        // Copies of the names are needed: h1 is released at the end of the pair, and the tallies
        // outlast it.
        current = h1->Header;
        const std::string name = NameOf(*h1, solutionMode);
        const bool same = SameValues(*h1, *h2);
        if (same)
            ++identicalCount;
        else
            ++differentCount;
        // The output array: the arrays of the pair along a new dimension
        // "Compare", its slices in the order of the element names.
        PSetRec set;
        if (!AllocSetRec(set, Emes)) return fail(Emes);
        // The set has one element per slice, filled from index 1. With O, D and P, n is 4 and the
        // elements are File1, File2, OrdDiff, PctDiff.
        set->SetLen = n;
        set->SetName = "Compare";
        if (!AllocPStrVec(set->SetElms, n, Emes)) return fail(Emes);
        int32_t e = 0;
        if (O) {
            set->SetElms[size_t(++e)] = "File1";
            set->SetElms[size_t(++e)] = "File2";
        }
        for (int k = 0; k < 4; ++k)
            if (selected[k]) set->SetElms[size_t(++e)] = kMeasures[k].element;
        set->ElmsKnown = true;
        PHVHeader combined;
        // A failure to add the dimension is held back until the console line of the pair is
        // written, so the measures are still reported.
        std::string addError;
        const bool added = h1->AddADim(set, false, false, combined, addError);
        // Each slice of the output holds a whole array of the pair: the
        // measures are computed into their slices, no element is written twice.
        const THVRealMat& in1 = h1->RealMat;
        const int64_t count = in1.Count();
        bool inPlace = false, later = false;
        if (added) {
            // In place when both arrays of the pair have the output's
            // lengths less the new dimension: then every element of every
            // slice is written, and the output need not be cleared first.
            const TDims& out = combined->OrigDims;
            // Lengths sit at the right end of the seven slots. An array with 2 dimensions uses
            // slots 6 and 7, so the new one takes slot L = 5 and the slots before it must be 1.
            const int L = 7 - h1->OrigNDim;
            inPlace = L >= 1 && count > 0 && h2->RealMat.DimLen == in1.DimLen;
            for (int k = 1; k <= 7 && inPlace; ++k)
                inPlace = k < L    ? out[k] == 1 && in1.DimLen[k] == 1
                          : k == L ? out[k] == n && in1.DimLen[k] == 1
                                   : out[k] == in1.DimLen[k];
            // The division rounds up, so the test equals count * n >= limit without a product that
            // could overflow. For a limit of 100 and n = 3 it asks for 34: 34 * 3 reaches 102, 33
            // * 3 only 99.
            later = inPlace && count >= (HarDiffUnit().MadeWhenWrittenFrom + n - 1) / n;
            if (later) {
                // No store is allocated on this path; the output keeps just its lengths, and
                // RealSource supplies the values later.
                combined->RealMat.Root.reset();
                combined->RealMat.DimLen = out;
            } else if (!(inPlace ? AllocRealHVMatUnset(combined->RealMat, out, Emes)
                                 : AllocRealHVMat(combined->RealMat, out, Emes))) {
                return fail(Emes);
            }
        }
        // The measures of this pair, in their slices or, when the output
        // cannot take them, in headers of their own; released with it on
        // every path.
        PHVHeader measure[4];
        // Stays zero for a same pair, for which the console line shows no figures.
        double values[4] = {0, 0, 0, 0};
        if (inPlace) {
            // One pass over the pair writes every slice: the originals (with
            // O) and each measure, taken while the stretch of the pair is in
            // cache; the stretches passed are given back at once, so that the
            // pair and the output are never held whole together. Where the
            // output is made as it is written, the pass keeps no values: it
            // finds the figures of the console lines and the count of values
            // other than zero that the writer's choice of storage needs, and
            // the pair stays with the output until it is written.
            double* base = later ? nullptr : combined->RealMat.Data();
            // These arrays hold the selected measures without gaps, and which leads back to the
            // table row. With D and P, used ends as 2 and which holds 0 and 2.
            char ops[4];
            double* outs[4];
            int which[4];
            int used = 0;
            // Slices are numbered from 0 here and the originals take the first two. With O, D and
            // P the measures start at base + 2 * count and base + 3 * count.
            int64_t slot = O ? 2 : 0;
            for (int k = 0; k < 4; ++k) {
                if (!selected[k]) continue;
                ops[used] = kMeasures[k].op;
                outs[used] = later ? nullptr : base + slot * count;
                ++slot;
                which[used++] = k;
            }
            // After this call the front of both inputs is gone, so SameValues has to come before
            // the pass. It is not handed over when later is set, because the source still needs
            // the pair.
            auto passed = [&](int64_t done) {
                ReleaseRealHVMatFront(h1->RealMat, done);
                ReleaseRealHVMatFront(h2->RealMat, done);
            };
            double largest[4] = {0, 0, 0, 0};
            // Room for up to four measures and, right after the last used one, the two originals.
            // With two measures the originals are at 2 and 3.
            int64_t nonZero[6] = {0, 0, 0, 0, 0, 0};
            if (!ArithSummaryMany(in1.Data(), h2->RealMat.Data(), count, ops, used, outs, largest,
                                  later ? nonZero : nullptr, O && !later ? base : nullptr,
                                  O && !later ? base + count : nullptr,
                                  later ? std::function<void(int64_t)>() : passed, Emes))
                return fail(Emes);
            if (later) {
                auto source = std::make_shared<TPairSlices>();
                // Copying the shared pointers makes the source a co-owner, so the resets below
                // drop only the headers' own hold.
                source->a = h1->RealMat.Root;
                source->b = h2->RealMat.Root;
                source->n = count;
                if (O) {
                    source->kinds = {'1', '2'};
                    source->nonZero = nonZero[used] + nonZero[used + 1];
                }
                for (int j = 0; j < used; ++j) {
                    source->kinds.push_back(ops[j]);
                    source->nonZero += nonZero[j];
                }
                combined->RealSource = std::move(source);
            }
            // Neither input is needed in its header any more. On the direct path this releases the
            // arrays; on the later path the source keeps them.
            h1->RealMat.Root.reset();
            h2->RealMat.Root.reset();
            if (!same)
                for (int j = 0; j < used; ++j) {
                    const int k = which[j];
                    values[k] = KeepTally(largest[j], tallies[k].value, name, tallies[k].name);
                }
        } else {
            // Each measure gets a header shaped like the first input, and its slice is copied into
            // the output further down.
            for (int k = 0; k < 4; ++k) {
                if (!selected[k]) continue;
                if (!h1->CloneREHeaderNull(measure[k], Emes)) return fail(Emes);
                THVRealMat& m = measure[k]->RealMat;
                if (!ArithSummaryRealHVMat(h1->RealMat, h2->RealMat, m, kMeasures[k].op, !same, Emes))
                    return fail(Emes);
                // KeepTally returns the value it was given, so one call serves both the console
                // line and the overall largest.
                if (!same) values[k] = KeepTally(m.LargestAbsValue, tallies[k].value, name, tallies[k].name);
            }
        }
        Out() << ReportLine(width, same, solutionMode, *h1, D, A, P, M, values[0], values[1], values[2], values[3])
              << "\n";
        // The held-back error is raised before the output is filled or handed to Har3.
        if (!added) return fail(addError);
        const int d = h1->OrigNDim;
        if (!inPlace) {
            // PartCopyRealHVMat is given slice positions from 1: the originals go to 1 and 2, and
            // the measures start at 3, or at 1 without O.
            uint64_t pos = 1;
            if (O) {
                if (!PartCopyRealHVMat(h1->RealMat, combined->RealMat, d, 1, Emes) ||
                    !PartCopyRealHVMat(h2->RealMat, combined->RealMat, d, 2, Emes))
                    return fail(Emes);
                pos = 3;
            }
            for (int k = 0; k < 4; ++k) {
                if (!selected[k]) continue;
                if (!PartCopyRealHVMat(measure[k]->RealMat, combined->RealMat, d, pos++, Emes)) return fail(Emes);
            }
        }
        if (!Har3->AddHeaderNil(combined, Emes)) return fail(Emes);
        // Frees the separate measures before the next pair is started.
        for (PHVHeader& m : measure) FreeHead(m, Emes);
        // The pair is done: its input arrays are released at once.
        PHVHeader none;
        // h1 and h2 are dangling after these two calls. Emptying keeps the entries in place, so
        // the loop index and the stored partner positions remain valid.
        Har1->SetHeadItem(i, none);
        Har2->SetHeadItem(j, none);
        current.clear();
    }
    Out() << "\n";
    Out().flush();
    if (differentCount == 0) {
        report += CRLF + (identicalCount > 0 ? "All compared arrays were IDENTICAL." : "NO arrays were compared !");
    } else {
        if (identicalCount > 0) {
            report += " Of the arrays compared:";
            report += CRLF + std::to_string(identicalCount) + " had identical values,";
            report += CRLF + std::to_string(differentCount) + " had different values.";
        } else {
            report += CRLF + "All compared arrays had DIFFERENT values.";
        }
        for (int k = 0; k < 4; ++k)
            if (selected[k])
                report += CRLF + kMeasures[k].summary + DiffStr(tallies[k].value) +
                          ReportBigPos(solutionMode, tallies[k].name);
    }
    return true;
}

// Reads both inputs, chooses the comparison by the number of outputs, and adds the history lines
// to Har3. Har3 belongs to the caller and may already hold some results when the call fails.
bool GetHARSL4Diffs(const std::string& input1, const std::string& input2, THarData* Har3, bool O, bool D, bool A,
                    bool P, bool M, bool solutionMode, int32_t& identicalCount, int32_t& differentCount,
                    std::string& report, std::string& Emes) {
    report.clear();
    Emes.clear();
    identicalCount = differentCount = 0;
    PHarData Har1, Har2;
    auto fail = [&](const std::string& text) {
        Emes = text + " [GetHARSL4Diffs]";
        // Errors from freeing go to a string of their own, so they cannot replace the message
        // being returned.
        std::string e;
        FreeHarData(Har1, e);
        FreeHarData(Har2, e);
        return false;
    };
    auto read = [&](const std::string& name, PHarData& HD) {
        if (solutionMode) {
            // Solution files are read by a function set from outside in the shared state; if none
            // is set, solution mode ends with an error.
            const TMakeCumSol& make = HarDiffUnit().MakeCumSol;
            if (!make) {
                Emes = "Solution files cannot be read by this build";
                return false;
            }
            return make(name, HD, false, true, true, Emes);
        }
        bool bad = false;
        return ReadHarFile(name, HD, false, true, bad, Emes);
    };
    if (!read(input1, Har1) || !read(input2, Har2)) return fail(Emes);
    if (!Har3) return fail("Unexpected Nil Pointer");
    // The report starts here, and the comparison appends to it.
    report = "File1: " + input1 + CRLF + "File2: " + input2;
    const int32_t n = NDiffRes(O, D, A, P, M);
    if (n == 0) return fail("No output selected for file compare");
    int32_t pairs = 0;
    bool ok;
    if (n == 1) {
        // With n equal to 1 exactly one of the four flags is set and O is not, so the last branch
        // can only mean M.
        const char op = D ? '-' : A ? 'A' : P ? 'p' : 'M';
        ok = FileDiff(Har1.get(), Har2.get(), Har3, op, solutionMode, pairs, identicalCount, differentCount, report,
                      Emes, input1, input2);
    } else {
        ok = FileDiff2(Har1.get(), Har2.get(), Har3, O, D, A, P, M, solutionMode, pairs, identicalCount,
                       differentCount, report, Emes, input1, input2);
    }
    if (!ok) return fail(Emes);
    std::string contents;
    if (O) contents += " and original values";
    for (int k = 0; k < 4; ++k)
        if ((k == 0 && D) || (k == 1 && A) || (k == 2 && P) || (k == 3 && M)) contents += kMeasures[k].phrase;
    // Cuts the first " and" and keeps the blank behind it. O with D gives " original values and
    // ordinary differences.", which joins directly onto "contains". The text cannot be empty,
    // since n = 0 was refused above.
    contents = contents.substr(4) + ".";
    if (pairs > 0) report += CRLF + "The output file contains" + contents;
    std::string e;
    // The inputs are finished with at this point; the history lines need only the two names.
    FreeHarData(Har1, e);
    FreeHarData(Har2, e);
    if (!Har3->AddHistoryLines({"This file compares the two files:", input1, input2, "Report contains:", contents},
                               Emes))
        return fail(Emes);
    return true;
}

// ---- report texts -------------------------------------------------------------------

std::string RPad(const std::string& s, int64_t width) {
    // Text as long as the width or longer is returned whole, not cut, which also keeps the
    // difference from going negative before it becomes a size.
    const int64_t n = StrLen(s);
    return n >= width ? s : s + std::string(size_t(width - n), ' ');
}

// Pads in front, so the text is flush right.
std::string LPad(const std::string& s, int64_t width) {
    const int64_t n = StrLen(s);
    return n >= width ? s : std::string(size_t(width - n), ' ') + s;
}

// Header names are flush right and variable names flush left. Figures appear only for a pair that
// differs, in table order, each padded to 12 characters.
std::string ReportLine(int32_t width, bool same, bool solutionMode, const THVHeader& H, bool D, bool A, bool P,
                       bool M, double vD, double vA, double vP, double vM) {
    std::string line = same ? " SAME " : "Diffs ";
    line += solutionMode ? "for var " + RPad(H.VName, width) : "at header " + LPad(H.Header, width);
    if (!same && (D || A || P || M)) {
        line += " largest";
        const bool sel[4] = {D, A, P, M};
        const double val[4] = {vD, vA, vP, vM};
        for (int k = 0; k < 4; ++k)
            if (sel[k]) line += kMeasures[k].tag + RPad(DiffStr(val[k]), 12);
    }
    return line;
}

std::string ReportLine1(int32_t width, bool same, bool solutionMode, const THVHeader& H, char op, double value) {
    // Turns the single op into four flags, of which one is set, so both kinds of comparison share
    // one line format.
    return ReportLine(width, same, solutionMode, H, op == '-', op == 'A', op == 'p', op == 'M',
                      op == '-' ? value : 0, op == 'A' ? value : 0, op == 'p' ? value : 0, op == 'M' ? value : 0);
}

std::string ReportBigPos(bool solutionMode, const std::string& name) {
    return (solutionMode ? " for variable " : " for header ") + name;
}

// Aims at about five significant digits, with 1 to 5 decimals. For 123.456, 4.5 - 2.09 rounds to 2
// and gives " 123.46"; 50000 comes to 0, is raised to 1 and gives " 50000.0". Zero, infinity and
// NaN keep the starting value of 1.
std::string DiffStr(double x) {
    int decimals = 1;
    if (x != 0 && std::isfinite(x)) {
        const double d = 4.5 - std::log10(std::fabs(x));
        if (std::isfinite(d)) decimals = int(std::clamp<int64_t>(RoundHalfEven(d), -100, 100));
    }
    decimals = std::clamp(decimals, 1, 5);
    // The largest double has 309 digits before the point; with sign, point, 5 decimals and the end
    // mark it fits easily.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    std::string s = buf;
    // A blank stands where a minus sign would be, so positive and negative figures line up.
    return x < 0 ? s : " " + s;
}

// Compares by size but stores the value with its sign: after 3, a -5 replaces it. On a tie the
// earlier array keeps its place, and a NaN is not taken because the comparison is false.
double KeepTally(double v, double& tallyValue, const std::string& name, std::string& tallyName) {
    if (std::fabs(v) > std::fabs(tallyValue)) {
        tallyValue = v;
        tallyName = name;
    }
    return v;
}

}  // namespace vx
