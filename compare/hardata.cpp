// A whole Header Array file in memory: list operations, finding, adding and
// deleting headers, reserved-header order, sorts, checks before writing,
// creation and history headers, size estimates.
#include "hardata.h"

#include <algorithm>
#include <cmath>

#include "harread.h"
#include "recordio.h"
#include "stringlists.h"
#include "strutil.h"

namespace vx {

namespace {

// Text of this library's version, kept in the creating-program header.
const char* const kLibraryVersion = "hardata.cpp 2025-12-16";
// Word naming the compiler that built the program (six letters).
const char* const kCompilerWord = "GNUC++";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Cuts blanks and control characters, that is bytes up to 32, from both ends. The casts to
// unsigned char keep bytes of 128 and above from counting as negative and being cut. Text made up
// only of such blanks gives an empty string, which SeekHeaderByName relies on to refuse a blank
// name.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// Comb sort of positions first..count of the list by key, with the gap rule
// and stopping rule of the file code.
template <class KeyOf>
void CombSort(THarData& hd, int32_t first, int32_t count, int32_t gap, KeyOf key) {
    bool swapped;
    do {
        // Integer division shrinks the gap to 1 and no lower: a gap of 10 gives passes at 6, 4, 2
        // and 1. The passes at gap 1 then repeat until one of them makes no exchange, and that
        // last pass proves the order.
        if (gap > 1) gap = gap * 2 / 3;
        swapped = false;
        for (int32_t j = first; j <= count - gap; ++j) {
            // The test must stay strict. If equal keys were exchanged, two equal neighbours would
            // set swapped in every pass and the loop would not end. Equal keys may still change
            // their relative order through exchanges at wider gaps, so the sort is not stable.
            if (key(j) > key(j + gap)) {
                hd.ExchangeItems(j, j + gap);
                swapped = true;
            }
        }
    } while (!(gap <= 1 && !swapped));
}

}  // namespace

HarFileSettings& HarFileUnit() {
    // One object serves the whole program and is built at the first call, so the settings can be
    // used during static initialisation too. Callers get a reference, and a change is seen by all
    // later readers; nothing here locks it.
    static HarFileSettings settings;
    return settings;
}

bool IsXXHeader(const std::string& name) { return name.size() >= 2 && name[0] == 'X' && name[1] == 'X'; }

THarData::THarData() : FHeadList(std::make_shared<THeadList>()) {}

// A virtual call made in a destructor runs THarData's own Clear, even when the object was of a
// derived class. A derived class that holds more must release it in its own destructor.
THarData::~THarData() { Clear(); }

// Makes the list again when Clear or ExcludeObjects has dropped it, so an emptied object can be
// filled anew. The other list methods test FHeadList themselves and treat a missing list as an
// empty one.
THarData::THeadList& THarData::List() {
    if (!FHeadList) FHeadList = std::make_shared<THeadList>();
    return *FHeadList;
}

// Positions count from 1 while the vector counts from 0, hence the k - 1 in the methods that index
// it. Position 0, the "not found" answer of the searches, is out of range and can be passed on
// without a test.
bool THarData::InRange(int32_t k) const { return FHeadList && k >= 1 && k <= int32_t(FHeadList->size()); }

// ---- list operations ----------------------------------------------------------

int32_t THarData::GetHeadCount() const { return FHeadList ? int32_t(FHeadList->size()) : 0; }

// A null result means either a position out of range or an empty entry within the list. The list
// keeps ownership, so the pointer is good only while the header stays alive there.
THVHeader* THarData::GetHeadItem(int32_t k) const { return InRange(k) ? (*FHeadList)[size_t(k - 1)].get() : nullptr; }

void THarData::SetHeadItem(int32_t k, PHVHeader& h) {
    if (!InRange(k)) return;
    (*FHeadList)[size_t(k - 1)] = std::move(h);
}

bool THarData::GetHasHeadItem(int32_t k) const { return GetHeadItem(k) != nullptr; }

// Takes the header from the caller and returns its 1-based position. There is no limit and no
// completing here; AddHeaderNil does both before it calls this. A null h is stored as an empty
// entry.
int32_t THarData::AddItem(PHVHeader& h) {
    List().push_back(std::move(h));
    return GetHeadCount();
}

// Position count + 1 is out of range too, so this cannot append; AddItem does that.
void THarData::InsertItem(int32_t k, PHVHeader& h) {
    if (!InRange(k)) return;
    FHeadList->insert(FHeadList->begin() + (k - 1), std::move(h));
}

void THarData::DeleteItem(int32_t k, bool AAsOwner) {
    if (!InRange(k)) return;
    auto it = FHeadList->begin() + (k - 1);
    // The entry must let go of its header before the erase, because erasing an owning entry
    // destroys the header with it.
    if (!AAsOwner) (void)it->release();
    FHeadList->erase(it);
}

void THarData::ClearItems(bool AAsOwner) {
    if (!FHeadList) return;
    if (!AAsOwner)
        for (auto& h : *FHeadList) (void)h.release();
    FHeadList->clear();
}

void THarData::ExchangeItems(int32_t k1, int32_t k2) {
    if (k1 == k2 || !InRange(k1) || !InRange(k2)) return;
    std::swap((*FHeadList)[size_t(k1 - 1)], (*FHeadList)[size_t(k2 - 1)]);
}

// A header that is not in the list has index 0, so the result is null and the list stays as it is.
PHVHeader THarData::ExtractItem(const THVHeader* h) { return ExtractItem(IndexOfItem(h)); }

PHVHeader THarData::ExtractItem(int32_t k) {
    if (!InRange(k)) return nullptr;
    auto it = FHeadList->begin() + (k - 1);
    PHVHeader r = std::move(*it);
    FHeadList->erase(it);
    return r;
}

// Compares addresses, not names or contents. A null h matches the first empty entry, if the list
// has one.
int32_t THarData::IndexOfItem(const THVHeader* h) const {
    if (!FHeadList) return 0;
    for (size_t i = 0; i < FHeadList->size(); ++i)
        if ((*FHeadList)[i].get() == h) return int32_t(i + 1);
    return 0;
}

PHVHeader THarData::SwapItems(int32_t k, PHVHeader& h) {
    if (!InRange(k)) {
        AddItem(h);
        return nullptr;
    }
    PHVHeader old = std::move((*FHeadList)[size_t(k - 1)]);
    (*FHeadList)[size_t(k - 1)] = std::move(h);
    return old;
}

PHVHeader THarData::SwapItems(const THVHeader* old, PHVHeader& h) { return SwapItems(IndexOfItem(old), h); }

// Later headers move down to fill the gaps, so positions taken before this call may no longer fit.
// The order of the remaining headers is kept.
bool THarData::PurgeNilHeaders(std::string& Emes) {
    Emes.clear();
    if (FHeadList) std::erase_if(*FHeadList, [](const PHVHeader& h) { return !h; });
    return true;
}

// ---- finding ----------------------------------------------------------------

int32_t THarData::FindHedNo(const std::string& name) const {
    // Only the name looked for is normalised; stored names are compared as they stand. A header
    // stored in another form is therefore not found here, though FindDupeHeds, which normalises
    // both sides, would match it.
    std::string n = NormalizeHead(name);
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        THVHeader* h = GetHeadItem(k);
        if (h && h->Header == n) return k;
    }
    return 0;
}

int32_t THarData::FindHedName(const std::string& longName) const {
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        THVHeader* h = GetHeadItem(k);
        if (h && CompareText(h->Name, longName) == 0) return k;
    }
    return 0;
}

bool THarData::SeekHeaderByName(const std::string& name, THVHeader*& H, int32_t& pos, std::string& Emes) const {
    Emes.clear();
    H = nullptr;
    // The position tells the failures apart: it stays -1 for a blank name and becomes 0 when no
    // header matches.
    pos = -1;
    if (Trim(name).empty()) {
        Emes = "SeekHead is empty string [SeekHeaderByName]";
        return false;
    }
    pos = FindHedNo(name);
    if (pos == 0) {
        Emes = "No header " + name + " [SeekHeaderByName]";
        return false;
    }
    H = GetHeadItem(pos);
    if (!H) {
        Emes = "Nil header " + name + " [SeekHeaderByName]";
        return false;
    }
    return true;
}

bool THarData::SeekTypedHeader(const std::string& name, const std::string& type, int32_t& pos, THVHeader*& H,
                               std::string& Emes) const {
    if (!SeekHeaderByName(name, H, pos, Emes)) {
        Emes += " [SeekTypedHeader]";
        return false;
    }
    // On a wrong type, H and pos still point to the header that was found. Callers must go by the
    // return value and not by H being null.
    if (H->HeadType() != type) {
        Emes = "Header " + name + " is type " + H->HeadType() + ", expected " + type + " [SeekTypedHeader]";
        return false;
    }
    return true;
}

bool THarData::SeekTypedHeaderNX(const std::string& name, const std::string& type, THVHeader*& H,
                                 std::string& Emes) const {
    int32_t pos = 0;
    if (!SeekTypedHeader(name, type, pos, H, Emes)) {
        Emes += " [SeekTypedHeaderNX]";
        return false;
    }
    return true;
}

// The length is compared with the column count for type "2I" and with the string length for "1C".
// A header of another type passes whatever len is.
bool THarData::SeekTypedHeaderColLen(const std::string& name, const std::string& type, int32_t len, THVHeader*& H,
                                     std::string& Emes) const {
    if (!SeekTypedHeaderNX(name, type, H, Emes)) {
        Emes += " [SeekTypedHeaderColLen]";
        return false;
    }
    if (H->HeadType() == "2I" && H->NumCol != len) {
        Emes = "NumCol<>" + std::to_string(len) + " at header " + name + " [SeekTypedHeaderColLen]";
        return false;
    }
    if (H->HeadType() == "1C" && H->LenString != len) {
        Emes = "LenString<>" + std::to_string(len) + " at header " + name + " [SeekTypedHeaderColLen]";
        return false;
    }
    return true;
}

// ---- adding and deleting ------------------------------------------------------

bool THarData::AddHeaderNil(PHVHeader& H, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [AddHeaderNil]";
    if (!H) {
        Emes = "Unexpected Nil Pointer" + tag;
        return false;
    }
    // Completing comes before the count test, so a header refused because the list is full has
    // already been completed. It still belongs to the caller.
    if (!H->CompleteHeaderRecord(Emes)) {
        Emes += tag;
        return false;
    }
    // Tested before the append, so the last header accepted brings the count to exactly
    // MaxHarHeaders.
    if (GetHeadCount() >= MaxHarHeaders) {
        Emes = "Too many headers: max is " + std::to_string(MaxHarHeaders) + tag;
        return false;
    }
    AddItem(H);
    return true;
}

bool THarData::DeleteHeader(int32_t pos, std::string& Emes) {
    Emes.clear();
    if (!InRange(pos)) {
        Emes = "HedNo out of Range [DeleteHeader]";
        return false;
    }
    (*FHeadList)[size_t(pos - 1)].reset();
    // The purge takes out the entry just emptied and any other empty ones, so later positions can
    // shift by more than one. Deleting position 3 of A, empty, B, C leaves A, C, with C moved from
    // 4 to 2.
    return PurgeNilHeaders(Emes);
}

// ---- whole file ---------------------------------------------------------------

void THarData::CountRealsInHarFile() {
    TotRealCount = 0;
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        THVHeader* h = GetHeadItem(k);
        if (h && h->IsRealType) TotRealCount += double(h->ElemCount());
    }
}

// Fills in only the special headers that are absent, so those set earlier keep their text;
// NewHarFile therefore sets date and program before it calls this. The special headers live
// outside the list, and the sort does not touch them.
bool THarData::CompleteHarFile(bool sort, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [CompleteHarFile]";
    CountRealsInHarFile();
    if (!HistoryHeader && !CreateHistoryHeader(Emes)) {
        Emes += tag;
        return false;
    }
    if (!CreationDateHeader && !SetCreationDateHeader("unknown time", Emes)) {
        Emes += tag;
        return false;
    }
    if (!CreatingProgHeader && !SetCreatingProgHeader("unknown", Emes)) {
        Emes += tag;
        return false;
    }
    if (sort) SortHeaders(Emes);
    return true;
}

bool THarData::CreateHistoryHeader(std::string& Emes) {
    Emes.clear();
    if (HistoryHeader) return true;
    THVDim1<std::string> lines;
    PHVHeader h;
    if (!Create1C(h, "XXHS", "File History", lines, 0, 60, Emes)) {
        Emes += " [CreateHistoryHeader]";
        return false;
    }
    HistoryHeader = std::move(h);
    return true;
}

bool THarData::SetCreationDateHeader(const std::string& dateText, std::string& Emes) {
    Emes.clear();
    // The old header goes first, so after a failure there is none, rather than one with an
    // outdated time.
    CreationDateHeader.reset();
    // String lists count from 1 here: element 0 is an unused filler, and the count of 1 given to
    // Create1C leaves it out.
    THVDim1<std::string> s{"", "at " + dateText};
    PHVHeader h;
    if (!Create1C(h, "XXCD", "Creation Date and Time", s, 1, 70, Emes)) {
        Emes += " [SetCreationDateHeader]";
        return false;
    }
    CreationDateHeader = std::move(h);
    return true;
}

bool THarData::SetCreatingProgHeader(const std::string& progName, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [SetCreatingProgHeader]";
    CreatingProgHeader.reset();
    CreatingProgCompilerHeader.reset();
    // The exact word "unknown", which CompleteHarFile passes when no program was set, also
    // replaces the library version and the compiler word, so the headers do not credit this
    // program with the file.
    bool unknown = progName == "unknown";
    THVDim1<std::string> prog{"", progName, unknown ? "unknown" : kLibraryVersion};
    THVDim1<std::string> comp{"", unknown ? "unknown" : kCompilerWord};
    PHVHeader h;
    if (!Create1C(h, "XXCR", "Creating Program", prog, 2, 70, Emes)) {
        Emes += tag;
        return false;
    }
    CreatingProgHeader = std::move(h);
    // h can be used again because the move above left it empty. If this second step fails,
    // CreatingProgHeader stays set although the result is false.
    if (!Create1C(h, "XXCP", "compiler used to make EXE which created this file", comp, 1, 6, Emes)) {
        Emes += tag;
        return false;
    }
    CreatingProgCompilerHeader = std::move(h);
    return true;
}

bool THarData::IsSolViewHistory() const {
    // The text is in element 1, so at least two elements are needed before it is read.
    if (!HistoryHeader || HistoryHeader->NumString < 1 || HistoryHeader->StringRec.size() < 2) return false;
    return Trim(StrUpper(HistoryHeader->StringRec[1], false)).rfind("#SOLVIEW", 0) == 0;
}

void THarData::MarkSolViewChangeTypes() {
    if (!IsSolViewHistory()) return;
    FSolView = true;
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        THVHeader* h = GetHeadItem(k);
        // Types already set to 'p' or 'c' are kept, so calling this again changes nothing. The
        // endings are matched exactly: a long name ending in "(p)" gives 'p', while "(P)" leaves
        // the type alone.
        if (!h || h->HVCTP == 'p' || h->HVCTP == 'c' || h->Name.size() <= 2) continue;
        const std::string& n = h->Name;
        if (n.size() >= 3 && n.compare(n.size() - 3, 3, "(p)") == 0)
            h->HVCTP = 'p';
        else if (n.size() >= 3 && n.compare(n.size() - 3, 3, "(c)") == 0)
            h->HVCTP = 'c';
    }
}

// Reserved headers already at the front keep their order, and the others keep theirs. Only
// reserved headers found later are reversed: XX1, A, XX2, B, XX3 becomes XX1, XX3, XX2, A, B.
// Empty entries count as ordinary ones.
void THarData::MoveXXHeadersFirst() {
    if (!FHeadList) return;
    THeadList& L = *FHeadList;
    auto isXX = [](const PHVHeader& h) { return h && IsXXHeader(h->Header); };
    size_t run = 0;
    while (run < L.size() && isXX(L[run])) ++run;
    THeadList reserved, others;
    for (size_t i = run; i < L.size(); ++i) {
        if (isXX(L[i]))
            reserved.push_back(std::move(L[i]));
        else
            others.push_back(std::move(L[i]));
    }
    // Scanned from the end, each reserved header joins the end of the run.
    std::reverse(reserved.begin(), reserved.end());
    // Entries past the run are empty after the moves; they must go before the two groups are
    // appended, or they would stay in the list as empty headers.
    L.resize(run);
    for (auto& h : reserved) L.push_back(std::move(h));
    for (auto& h : others) L.push_back(std::move(h));
}

// Reports one pair only: the earliest header that has a double, with the next position holding the
// same name. Without a double, the name is empty and both positions are 0.
bool THarData::FindDupeHeds(std::string& name, int32_t& pos1, int32_t& pos2) const {
    name.clear();
    pos1 = pos2 = 0;
    int32_t n = GetHeadCount();
    for (int32_t i = 1; i <= n; ++i) {
        THVHeader* a = GetHeadItem(i);
        if (!a) continue;
        std::string na = NormalizeHead(a->Header);
        for (int32_t j = i + 1; j <= n; ++j) {
            THVHeader* b = GetHeadItem(j);
            if (b && NormalizeHead(b->Header) == na) {
                name = na;
                pos1 = i;
                pos2 = j;
                return true;
            }
        }
    }
    return false;
}

// The result is true in every case, and a finding is told through Emes alone, so callers must test
// that text. The first illegal name ends the check before doubles are looked for.
bool THarData::CheckHarFile(std::string& Emes) {
    Emes.clear();
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        THVHeader* h = GetHeadItem(k);
        if (!h) continue;
        // Raised to upper case first, so names beginning "xx" are passed over too, unlike in
        // IsXXHeader, which knows only "XX".
        std::string up = StrUpper(h->Header, false);
        if (up.compare(0, 2, "XX") == 0) continue;
        std::string name = h->Header, msg;
        if (!LegalHeader(name, msg)) {
            Emes = "Header no " + std::to_string(k) + ", " + Quoted(name) + " is illegal: \r\n" + msg;
            return true;
        }
        // LegalHeader was given a copy, stored back only once accepted. The search for doubles
        // below thus sees the names as stored here.
        h->Header = name;
    }
    std::string name;
    int32_t i = 0, j = 0;
    if (FindDupeHeds(name, i, j))
        Emes = "Header " + Quoted(name) + " appears twice, at positions " + std::to_string(i) + " and " +
               std::to_string(j);
    return true;
}

bool THarData::SortHeaders(std::string& Emes) {
    Emes.clear();
    MoveXXHeadersFirst();
    int32_t count = GetHeadCount();
    int32_t first = 1;
    bool found = false;
    for (int32_t k = 1; k <= count; ++k) {
        THVHeader* h = GetHeadItem(k);
        if (!h || !IsXXHeader(h->Header)) {
            first = k;
            found = true;
            break;
        }
    }
    if (!found) first = 1;
    // An empty entry gets an empty key and so sorts ahead of the named headers in the range.
    auto key = [this](int32_t j) -> std::string {
        THVHeader* h = GetHeadItem(j);
        return h ? h->Header : std::string();
    };
    // The range begins after the reserved headers, and the gap starts at its length: with 10
    // headers, 3 of them reserved, it is 7, and the first pass uses 4. An empty list gives a gap
    // of 0 and no comparison.
    CombSort(*this, first, count, count - first + 1, key);
    return true;
}

bool THarData::SortHeadersByCoeffName(bool realFirst, std::string& Emes) {
    Emes.clear();
    // Empty entries must be gone first, because the loops below use each header without a null
    // test.
    if (!PurgeNilHeaders(Emes)) {
        Emes += " [SortHeadersByCoeffName]";
        return false;
    }
    // The keys travel with their headers while the list is sorted.
    int32_t count = GetHeadCount();
    // Sized in full before any address is taken: Userp4 points into this vector, and growing it
    // later would leave those pointers dangling.
    std::vector<std::string> keys(size_t(count) + 1);
    for (int32_t k = 1; k <= count; ++k) {
        THVHeader* h = GetHeadItem(k);
        // Coefficient names are put in lower case, and other headers get a mark before their name.
        // "|" comes after the lower-case letters and "@" before them, so the mark decides which
        // group leads: with realFirst, "price" sorts before "|ABCD"; without it, "@ABCD" comes
        // first. Reserved headers get no special place here.
        if (h->HeadType() == "RE" || h->HeadType() == "DE")
            keys[size_t(k)] = StrLower(h->GetCoeffName(), false);
        else
            keys[size_t(k)] = std::string(realFirst ? "|" : "@") + h->Header;
        h->Userp4 = &keys[size_t(k)];
    }
    auto key = [this](int32_t j) -> const std::string& {
        return *static_cast<const std::string*>(GetHeadItem(j)->Userp4);
    };
    CombSort(*this, 1, count, count, key);
    // The keys die when this method returns, so the pointers to them must be cleared from the
    // headers.
    for (int32_t k = 1; k <= count; ++k) GetHeadItem(k)->Userp4 = nullptr;
    return true;
}

// With counts 10, 20, 20 and 50 and a capacity of 60, the first pass sums 100 and sets the limit
// to 49; the second sums 50 and returns 20, with total 50. Headers of equal size are kept or
// dropped together: a capacity of 40 returns 10, not 20.
int64_t THarData::FindTopSiz(int64_t capacity, int64_t& total) const {
    // limit < 0: no limit yet. Each pass lowers the limit below the largest
    // count taken, so a limit of 0 (only empty headers, which sum to 0) ends
    // the search for any capacity that is not negative.
    int64_t limit = -1;
    for (;;) {
        int64_t sum = 0, largest = 0;
        for (int32_t k = 1; k <= GetHeadCount(); ++k) {
            THVHeader* h = GetHeadItem(k);
            if (!h || !h->IsRealType || h->OrigNDim > 3) continue;
            int64_t n = h->FElemCount;
            if (limit >= 0 && n > limit) continue;
            sum += n;
            if (n > largest) largest = n;
        }
        if (sum <= capacity) {
            total = sum;
            return largest;
        }
        if (largest <= 0) {  // a negative capacity: nothing fits
            total = 0;
            return 0;
        }
        limit = largest - 1;
    }
}

int64_t THarData::GuessFileSize() const {
    auto estimate = [](const THVHeader& h) -> int64_t {
        // The arithmetic is done in double so that products such as rows times columns do not
        // overflow 32 bits.
        double N = double(h.FElemCount);
        const std::string& t = h.HeadType();
        double v;
        if (t == "RL")
            v = 4 * N + 256;
        else if (t == "DL")
            v = 8 * N + 256;
        else if (t == "RE" || t == "DE") {
            // Dimensions without element names add nothing. An "RE" header of 10 by 10 with both
            // sets named gives 400 + 256 + 36 + 240 = 932, and 941 after the added one per cent.
            double lists = 0;
            for (int i = 1; i <= 7; ++i)
                if (!h.SetElements[i].empty()) lists += double(h.OrigDims[i]);
            v = (t == "RE" ? 4 : 8) * N + 256 + 12.0 * (h.OrigNDim + 1) + 12.0 * lists;
        } else if (t == "1C")
            v = double(h.NumString) * h.LenString + 256;
        else if (t == "2I")
            v = 4.0 * h.NumRow * h.NumCol + 256;
        else
            return 0;
        return int64_t(std::nearbyint(1.01 * v));
    };
    int64_t total = 256;
    for (int32_t k = 1; k <= GetHeadCount(); ++k)
        if (THVHeader* h = GetHeadItem(k)) total += estimate(*h);
    if (HistoryHeader) total += estimate(*HistoryHeader);
    return total + 512;
}

// ---- shallow copy and release ---------------------------------------------------

void THarData::Assign(const THarData* ASource) {
    // Assigning an object to itself must stop here, since Clear would drop the very data to be
    // shared.
    if (!ASource || ASource == this) return;
    Clear();
    // Both objects now use one list, so a header added or deleted through one shows in the other.
    // If ASource has no list, nothing is shared, and each object makes its own at its first
    // AddItem.
    FHeadList = ASource->FHeadList;
    CreationDateHeader = ASource->CreationDateHeader;
    CreatingProgHeader = ASource->CreatingProgHeader;
    CreatingProgCompilerHeader = ASource->CreatingProgCompilerHeader;
    HistoryHeader = ASource->HistoryHeader;
    EncryptHeader = ASource->EncryptHeader;
    NextHedNo = ASource->NextHedNo;
    HNSet = ASource->HNSet;
    HSetData = ASource->HSetData;
    HNElm = ASource->HNElm;
    HElmData = ASource->HElmData;
    TotRealCount = ASource->TotRealCount;
    NumNegVars = ASource->NumNegVars;
    NumNaNVars = ASource->NumNaNVars;
    OldLahey = ASource->OldLahey;
    FSolView = ASource->FSolView;
}

// Unlike Clear, this does not call FreeSetRecArr and leaves counts, flags and element names as
// they are.
void THarData::ExcludeObjects() {
    FHeadList.reset();
    CreationDateHeader.reset();
    CreatingProgHeader.reset();
    CreatingProgCompilerHeader.reset();
    HistoryHeader.reset();
    EncryptHeader.reset();
    HSetData.reset();
}

void THarData::Clear() {
    FHeadList.reset();
    CreationDateHeader.reset();
    CreatingProgHeader.reset();
    CreatingProgCompilerHeader.reset();
    HistoryHeader.reset();
    EncryptHeader.reset();
    NextHedNo = 0;
    std::string e;
    // The call needs the count, so HNSet is zeroed only afterwards. Its message is dropped, as
    // Clear has no way to report one.
    FreeSetRecArr(HSetData, HNSet, e);
    HNSet = 0;
    HNElm = 0;
    // Swapping with an empty temporary also gives the memory back, which a plain clear need not
    // do.
    THVDim1<std::string>().swap(HElmData);
    TotRealCount = 0;
    NumNegVars = 0;
    NumNaNVars = 0;
    OldLahey = false;
    FSolView = false;
}

// ---- free functions -------------------------------------------------------------

bool FreeHarData(PHarData& HD, std::string& Emes) {
    Emes.clear();
    HD.reset();
    return true;
}

bool NewHarFile(PHarData& HD, const std::string& progName, const std::string& dateText, bool sort,
                std::string& Emes) {
    Emes.clear();
    HD = std::make_unique<THarData>();
    // OldLahey has the opposite sense to the setting: with the 4-byte form chosen, it is false.
    HD->OldLahey = !HarFileUnit().WriteFourByteForm;
    if (!HD->SetCreationDateHeader(dateText, Emes) || !HD->SetCreatingProgHeader(progName, Emes) ||
        !HD->CompleteHarFile(sort, Emes)) {
        // A failure leaves HD empty, and the object it held before the call is already gone as
        // well.
        HD.reset();
        Emes += " [NewHarFile]";
        return false;
    }
    return true;
}

bool ListHeads(const std::string& fileName, TStringListEx& list, std::string& Emes) {
    Emes.clear();
    list.Clear();
    TFileStreamPtr F;
    // The same variable goes to OpenHarFile and then to GetHead in each round, so it must live
    // outside the loop.
    bool Fuji = true;
    if (!OpenHarFile(F, fileName, Fuji, Emes)) {
        Emes += " [ListHeads]";
        return false;
    }
    for (;;) {
        std::string name;
        bool found = false;
        // A failure partway closes the file but leaves the names read so far in the list. The
        // normal end is a successful call with found still false.
        if (!GetHead(*F, name, found, Fuji, Emes)) {
            CloseFile(F);
            Emes += " [ListHeads]";
            return false;
        }
        if (!found) break;
        list.Add(name);
    }
    CloseFile(F);
    return true;
}

}  // namespace vx
