// One header of a Header Array file in memory: completion, copies, blank
// data, special headers and the small shared routines of the header code.
#include "hvheader.h"

#include <cmath>

#include "allocators.h"
#include "checkedmem.h"
#include "harread.h"
#include "matarith.h"
#include "strutil.h"

namespace vx {

namespace {

const char* const kExpectedNil = "Expected Nil Pointer";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Removes blanks only; tabs and other control characters stay unless the caller has turned them
// into blanks first, as CleanupLongName does.
std::string TrimBlanks(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

}  // namespace

// Delegates to the default constructor, so all fields other than the two names start with their
// default values.
THVHeader::THVHeader(const std::string& AName, const std::string& ADesc) : THVHeader() {
    Header = AName;
    Name = ADesc;
}

void THVHeader::Clear() { *this = THVHeader(); }

// A null source or the header itself leaves everything unchanged. The plain copy shares the store
// of the real matrix with the source; CloneHeader is the routine that separates them.
void THVHeader::Assign(const THVHeader* ASource) {
    if (!ASource || ASource == this) return;
    *this = *ASource;
}

// Lets go of the bulk data while the type, names and sizes stay. Resetting a Root drops only this
// header's hold on the store, and swapping with an empty vector gives the memory back, which
// clear() need not do.
void THVHeader::ExcludeObjects() {
    ExoFlag.Root.reset();
    RealMat.Root.reset();
    RealSource.reset();
    if (THVHeaderRare* r = RareParts.get()) r->IntMat.Root.reset();
    THVDim1<bool>().swap(HExogElm);
    THVDim2<int32_t>().swap(IntArr);
    THVDim1<std::string>().swap(StringRec);
}

// Makes an independent copy for the types RE, 1C and 2I; other types are refused. NewHed must be
// empty on entry, and on a later failure it is left holding the incomplete copy, so the caller has
// to look at the result before using it.
bool THVHeader::CloneHeader(PHVHeader& NewHed, std::string& Emes) const {
    Emes.clear();
    const std::string tag = " [CloneHeader]";
    if (NewHed) {
        Emes = kExpectedNil + tag;
        return false;
    }
    NewHed = std::make_unique<THVHeader>();
    NewHed->Assign(this);
    // Element lists, string and integer vectors are held by value, so the
    // copy already owns them; the real matrix store is shared until copied.
    if (FHeadTypeCode == "RE") {
        // The shared matrix is replaced by a fresh one first, so that CopyRealHVMat fills a new
        // store and not the one the source still uses.
        NewHed->RealMat = THVMatBase<double>();
        if (!CopyRealHVMat(RealMat, NewHed->RealMat, Emes)) {
            Emes += tag;
            return false;
        }
    } else if (FHeadTypeCode == "1C" || FHeadTypeCode == "2I") {
        // nothing shared
    } else {
        Emes = "Unrecognized Header Type " + Quoted(FHeadTypeCode) + tag;
        return false;
    }
    return true;
}

bool FreeHead(PHVHeader& H, std::string& Emes) {
    Emes.clear();
    H.reset();
    return true;
}

// The value is held twice, in FMacroValue and in RealMat at index 1 of all seven dimensions, so a
// change must go through here to keep the two equal.
void THVHeader::SetMacroValue(double v) {
    FMacroValue = v;
    RealMat.SetValueNx(v, TDims::Ones());
}

int64_t THVHeader::ElemCount() {
    // Zero stands for "not yet counted". The count is kept after the first call, so a later change
    // to OrigDims is not noticed until CompleteHeaderRecord counts again. A header with a
    // dimension of zero is simply counted on each call.
    if (FElemCount == 0) FElemCount = CalcElemCount(OrigDims);
    return FElemCount;
}

// Gives the bytes per value on disk, not in memory, where RealMat holds doubles for either type.
// On failure bytes is 0.
bool THVHeader::GetSizDiskReal(int32_t& bytes, std::string& Emes) const {
    Emes.clear();
    bytes = 0;
    if (FHeadTypeCode == "RE") {
        bytes = 4;
    } else if (FHeadTypeCode == "DE") {
        bytes = 8;
    } else {
        Emes = "Expected RE/DE header, found " + Quoted(FHeadTypeCode) + " [GetSizDiskReal]";
        return false;
    }
    return true;
}

int32_t THVHeader::GetIntArrElm(int64_t ARow, int64_t ACol) const {
    // The row is tested before its own length is read, and each row is measured separately, so the
    // test holds even for rows of unequal length. The casts to size_t are reached only with
    // indices that are not negative.
    if (ARow < 0 || ACol < 0 || size_t(ARow) >= IntArr.size() || size_t(ACol) >= IntArr[size_t(ARow)].size())
        throw ERangeError("Range check error: integer matrix index");
    return IntArr[size_t(ARow)][size_t(ACol)];
}

void THVHeader::SetIntArrElm(int64_t ARow, int64_t ACol, int32_t ANewVal) {
    if (ARow < 0 || ACol < 0 || size_t(ARow) >= IntArr.size() || size_t(ACol) >= IntArr[size_t(ARow)].size())
        throw ERangeError("Range check error: integer matrix index");
    IntArr[size_t(ARow)][size_t(ACol)] = ANewVal;
}

bool THVHeader::Alloc2IArr(int32_t NRow, int32_t NCol, std::string& Emes) {
    Emes.clear();
    // An existing matrix is never replaced; the call fails before NumRow and NumCol are touched.
    // After a failed allocation, however, they already hold the new sizes.
    if (!IntArr.empty()) {
        Emes = kExpectedNil + std::string(" [Create2I]");
        return false;
    }
    NumRow = NRow;
    NumCol = NCol;
    if (!AllocLongIntArr(IntArr, NRow, NCol, Emes)) {
        Emes += " [Create2I]";
        return false;
    }
    return true;
}

// Brings the derived fields into line with the type and sizes, so it has to run after those are
// set. It normalises the names, turns RL and DL headers into labelled ones, then fills in the
// dimension texts and, for matrix types, the element count.
bool THVHeader::CompleteHeaderRecord(std::string& Emes) {
    Emes.clear();
    const std::string tag = " [CompleteHeaderRecord]";
    Header = NormalizeHead(Header);
    Name = CleanupLongName(Name);
    if (FHeadTypeCode == "RL" || FHeadTypeCode == "DL") {
        IsRealType = true;
        HasSetLabels = false;
        if (!TurnRLtoRE(Emes)) {
            Emes += tag;
            return false;
        }
    }
    if (OrgHeadType == "??") OrgHeadType = FHeadTypeCode;
    // A reference, taken after TurnRLtoRE, so the branches below test the type as it stands after
    // that conversion.
    const std::string& t = FHeadTypeCode;
    if (t == "1C") {
        OrigNDim = 1;
        // For a string header this is the count and the length: 4 strings of 60 characters give "4
        // length 60".
        DimString = std::to_string(NumString) + " length " + std::to_string(LenString);
        NumericDimString = DimString;
    } else if (t == "RE" || t == "DE") {
        IsRealType = true;
        HasSetLabels = true;
        FElemCount = CalcElemCount(OrigDims);
        // DimString shows set names where there are any, NumericDimString shows sizes throughout.
        DimString = RevDimRep(OrigDims, SetNames, OrigNDim, false);
        NumericDimString = RevDimRep(OrigDims, SetNames, OrigNDim, true);
        if (Name.empty())
            Name = redetails.csname;
        else if (Name == "?")
            Name = " ";
    } else if (t == "2I" || t == "2R") {
        // Widened to 64 bits so that the product of rows and columns cannot overflow 32-bit
        // arithmetic.
        int64_t a = NumRow, b = NumCol;
        OrigDims = TDims::Ones();
        FElemCount = a * b;
        OrigNDim = 1;
        // Dimensions are stored from slot 7 downwards. A 3 by 4 matrix puts 3 in slot 7 and 4 in
        // slot 6 and reads "3*4"; 1 by 5 and 5 by 1 both become one dimension of 5 in slot 7, and
        // 1 by 1 leaves all slots at 1.
        if (a != 1 && b != 1) {
            OrigNDim = 2;
            OrigDims[7] = a;
            OrigDims[6] = b;
            DimString = std::to_string(a) + "*" + std::to_string(b);
        } else if (a == 1 && b != 1) {
            OrigDims[7] = b;
            DimString = std::to_string(b);
        } else if (a != 1 && b == 1) {
            OrigDims[7] = a;
            DimString = std::to_string(a);
        } else {
            DimString = "1";
        }
        NumericDimString = DimString;
    } else {
        Emes = "Unrecognized Header Type " + Quoted(t) + tag;
        return false;
    }
    return true;
}

// A set may serve several dimensions, but then with one size throughout: a name on two dimensions
// of 10 passes, on 10 and 12 it fails. Unnamed dimensions are skipped, and types other than RE and
// DE pass without a test.
bool THVHeader::CheckDupeSetSize(std::string& Emes) const {
    Emes.clear();
    if (FHeadTypeCode != "RE" && FHeadTypeCode != "DE") return true;
    // Dimension j is held in slot 8 - j, so the loops compare each pair of used dimensions once,
    // and the cap at 7 keeps the slot number at 1 or above.
    int n = OrigNDim < 7 ? OrigNDim : 7;
    for (int j = 2; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            const std::string& a = SetNames[8 - j];
            if (!a.empty() && a == SetNames[8 - i] && OrigDims[8 - j] != OrigDims[8 - i]) {
                Emes = "Header " + Header + " has two sets named " + a + " with different sizes. [CheckDupeSetSize]";
                return false;
            }
        }
    }
    return true;
}

// Sizes must be set beforehand: OrigDims for real types, NumRow and NumCol for 2I, NumString for
// 1C.
bool THVHeader::AllocBlankData(std::string& Emes) {
    Emes.clear();
    const std::string tag = " [AllocBlankData]";
    bool ok = true;
    if (IsRealType) {
        ok = AllocRealHVMat(RealMat, OrigDims, Emes);
    } else if (FHeadTypeCode == "2I") {
        ok = AllocLongIntArr(IntArr, NumRow, NumCol, Emes);
    } else if (FHeadTypeCode == "1C") {
        ok = AllocPStrVec(StringRec, NumString, Emes);
        // Strings are numbered from 1, so slot 0 is left alone. Testing ok in the loop condition
        // keeps a failed allocation from being written to.
        for (int32_t k = 1; ok && k <= NumString; ++k) StringRec[size_t(k)] = "?";
    } else {
        Emes = "Unrecognized header type " + Quoted(FHeadTypeCode);
        ok = false;
    }
    if (!ok) Emes += tag;
    return ok;
}

bool Create1C(PHVHeader& H, const std::string& Hed, const std::string& LongName, THVDim1<std::string>& Strings,
              int32_t NumString, int32_t LenString, std::string& Emes) {
    Emes.clear();
    // A header already in H is destroyed here, before Strings is taken, so Strings must not be a
    // vector belonging to that header.
    H = std::make_unique<THVHeader>(Hed, LongName);
    H->SetHeadType("1C");
    H->StoreMethod = "FULL";
    H->NumString = NumString;
    H->LenString = LenString;
    H->StringRec = std::move(Strings);
    // A moved-from vector is only promised to be valid, not empty; the swap makes sure the caller
    // gets an empty one back.
    THVDim1<std::string>().swap(Strings);
    if (!H->CompleteHeaderRecord(Emes)) {
        Emes += " [Create1C]";
        return false;
    }
    return true;
}

// Unlike Create1C this refuses an H that is already set. The argument tests come before the header
// is made, so H stays empty when they fail; only a failed allocation leaves a header in H.
bool CreateUnLabelledRE(PHVHeader& H, const std::string& Hed, const std::string& LongName, int32_t NDim,
                        const TDims& Dims, bool Alloc, std::string& Emes) {
    Emes.clear();
    const std::string tag = " at header " + Quoted(Hed) + " [CreateUnLabelledRE]";
    if (H) {
        Emes = kExpectedNil + tag;
        return false;
    }
    if (NDim < 0) {
        Emes = "NDim<0" + tag;
        return false;
    }
    if (NDim > 7) {
        Emes = "NDim>7" + tag;
        return false;
    }
    // Used dimensions fill the slots from 7 downwards, so with NDim 2 slots 1 to 5 must be 1.
    // Another value there would count in the size of the matrix but not in its number of
    // dimensions.
    for (int k = 1; k <= 7 - NDim; ++k) {
        if (Dims[k] != 1) {
            Emes = "unused dims should=1" + tag;
            return false;
        }
    }
    H = std::make_unique<THVHeader>(Hed, LongName);
    H->SetHeadType("RE");
    H->StoreMethod = "FULL";
    H->OrigNDim = NDim;
    H->OrigDims = Dims;
    SetDefaultREDetails(NDim, H->redetails);
    if (Alloc && !AllocRealHVMat(H->RealMat, Dims, Emes)) {
        Emes += tag;
        return false;
    }
    return true;
}

// ---- small routines ---------------------------------------------------------

bool IsNANx(double& x) {
    if (std::isnan(x) || std::isinf(x)) {
        x = 424242.0;
        return true;
    }
    return false;
}

std::string Pad4(int64_t n) {
    // Shorter numbers get leading zeros and longer ones keep their last four digits: 7 gives
    // "0007" and 12345 gives "2345".
    std::string s = std::to_string(n);
    if (s.size() < 4) return std::string(4 - s.size(), '0') + s;
    return s.substr(s.size() - 4);
}

// Normalising first means the name is tested in the form CompleteHeaderRecord stores.
bool IsReservedHeader(const std::string& name) { return NormalizeHead(name).compare(0, 2, "XX") == 0; }

int64_t CalcElemCount(const TDims& d) {
    // Multiplies as unsigned, where a product that is too large wraps, because signed overflow
    // would be undefined behaviour. One dimension of zero makes the count zero.
    uint64_t p = 1;
    for (int k = 1; k <= 7; ++k) p *= uint64_t(d[k]);
    return int64_t(p);
}

bool FindNDim(const TDims& d, int32_t& n, std::string& Emes) {
    Emes.clear();
    n = 0;
    for (int i = 1; i <= 7; ++i) {
        if (d[i] < 0) {
            Emes = "Dimension < 0 [FindNDim]";
            return false;
        }
    }
    // The first slot that is not 1 marks the highest dimension in use. With 4 in slot 6, 3 in slot
    // 7 and 1 elsewhere the answer is 2. A size of zero counts as a used dimension, and seven ones
    // give 1, not 0.
    for (int i = 1; i <= 7; ++i) {
        if (d[i] > 1 || d[i] == 0 || i == 7) {
            n = 8 - i;
            break;
        }
    }
    return true;
}

// Lists the dimensions from slot 7 downwards, the first one leftmost: 3 in slot 7 and 4 in slot 6
// give "3*4". Unless numeric is set, a set name takes the place of its size, and a dimension
// without a name still shows the size.
std::string RevDimRep(const TDims& d, const TSetNames& names, int32_t n, bool numeric) {
    if (n <= 0) return "1";
    if (n > 7) n = 7;
    std::string r;
    for (int k = 1; k <= n; ++k) {
        if (k > 1) r += "*";
        const std::string& nm = names[8 - k];
        r += (!numeric && !nm.empty()) ? nm : std::to_string(d[8 - k]);
    }
    return r;
}

std::string CleanupLongName(const std::string& s) {
    // Decoding first makes one blank of each character outside printable ASCII; going byte by byte
    // would leave several for one accented letter. Blanks inside the name are kept.
    std::u32string c = ToChars(s);
    for (char32_t& ch : c)
        if (ch < 32 || ch >= 127) ch = U' ';
    return TrimBlanks(FromChars(c));
}

std::string RemoveVarName(const std::string& s) {
    std::string t = TrimBlanks(s);
    // Text up to the first # is dropped together with one # at the very end, so "AB # long name #"
    // gives "long name". Without a # the whole text is returned, trimmed.
    size_t p = t.find('#');
    if (p == std::string::npos) return t;
    std::string r = TrimBlanks(t.substr(p + 1));
    if (!r.empty() && r.back() == '#') r = TrimBlanks(r.substr(0, r.size() - 1));
    return r;
}

// Fills exactly n bytes with no terminating zero: longer text is cut and shorter text padded with
// blanks, so "ab" in a field of 4 is followed by two blanks. Characters from 256 up do not fit in
// a byte and become "?".
void MkCharArr(const std::string& s, unsigned char* buf, int64_t n) {
    if (n <= 0 || !buf) return;
    std::fill(buf, buf + n, static_cast<unsigned char>(' '));
    std::u32string c = ToChars(s);
    int64_t m = std::min<int64_t>(int64_t(c.size()), n);
    for (int64_t i = 0; i < m; ++i) buf[i] = c[size_t(i)] < 256 ? static_cast<unsigned char>(c[size_t(i)]) : '?';
}

void WrBufStr(const std::string& s, TBufPtr& pos, int64_t n) {
    if (n < 0) throw ERangeError("Range check error: negative field width");
    // The start of the field is kept because IncPtr moves pos on to the next field before the text
    // is written.
    unsigned char* at = pos.p;
    IncPtr(pos, n);
    MkCharArr(s, at, n);
}

void MkString2(std::string& out, const unsigned char* buffer, int64_t offset, int64_t n) {
    out.clear();
    if (n <= 0) return;
    // The field must lie within the first MaxHarBuf + 1 bytes of the buffer, which therefore has
    // to be at least as long as the fields read from it.
    if (offset < 0 || offset + n > MaxHarBuf + 1)
        throw ERangeError("Range check error: text beyond the record buffer");
    out.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        unsigned char b = buffer[offset + i];
        if (b < 0x80) {
            out.push_back(char(b));
        } else {
            // Bytes from 0x80 up are taken as character codes 128 to 255 and written as two UTF-8
            // bytes: 0xE9 becomes 0xC3 0xA9. The text can thus be longer in bytes than n.
            out.push_back(char(0xC0 | (b >> 6)));
            out.push_back(char(0x80 | (b & 0x3F)));
        }
    }
}

// The result is never empty and holds no double quote, so it can be put between double quotes as
// one field.
std::string PadOut(const std::string& s) {
    if (s.empty()) return "?";
    std::string r = s;
    for (char& c : r)
        if (c == '"') c = '\'';
    return r;
}

bool TestLimit(int64_t value, int64_t limit, const std::string& caption, std::string& Emes) {
    Emes.clear();
    if (int32_t(value) > int32_t(limit)) {
        Emes = caption + " " + std::to_string(int32_t(value)) + " exceeds current limit=" + std::to_string(int32_t(limit));
        return false;
    }
    return true;
}

// Both limits are themselves allowed. Emes is empty after success and otherwise gives the value
// and the limit it broke.
bool RangeCheck(int64_t value, int64_t minimum, int64_t maximum, const std::string& caption, std::string& Emes) {
    Emes.clear();
    if (value < minimum) {
        Emes = caption + " too small=" + std::to_string(value) + " but min is " + std::to_string(minimum);
        return false;
    }
    if (value > maximum) {
        Emes = caption + " too large=" + std::to_string(value) + " but max is " + std::to_string(maximum);
        return false;
    }
    return true;
}

namespace {
// The comparison respects case, which matters because "RE" and "re" are different type codes.
bool OneOf(const std::string& t, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (t == c) return true;
    return false;
}
}  // namespace

bool DataTPIsInt(const std::string& t) { return OneOf(t, {"2I", "il", "ie"}); }
bool DataTPIsChar(const std::string& t) { return OneOf(t, {"1C", "cl", "ce"}); }
bool DataTPIsRealSingle(const std::string& t) { return OneOf(t, {"2R", "RL", "RE", "rl", "re"}); }
bool DataTPIsRealDouble(const std::string& t) { return OneOf(t, {"dl", "de"}); }
bool DataTPHasSetEltInfo(const std::string& t) { return OneOf(t, {"RE", "re", "de", "ie", "ce"}); }
bool DataTPIsV3(const std::string& t) { return OneOf(t, {"rl", "dl", "il", "cl", "re", "de", "ie", "ce"}); }

// Gives the number of integers a description record should hold: 8 for the labelled and unlabelled
// real types, 3 for the rest. Sparse storage is accepted only with the former. An unknown type
// leaves n at 0, but a bad storage method is found after n has been set.
bool GetIntsExpected(const std::string& type, const std::string& storage, int32_t& n, std::string& Emes) {
    Emes.clear();
    n = 0;
    bool fullOnly;
    if (OneOf(type, {"RL", "RE", "DL", "DE"})) {
        n = 8;
        fullOnly = false;
    } else if (OneOf(type, {"1C", "2I", "2R"})) {
        n = 3;
        fullOnly = true;
    } else {
        Emes = "Unrecognized Data Type " + type + "\r\n" +
               "You may be able to read this data using a more recent version of this program.\r\n" +
               "The Quellix option \"Ignore Bad Headers\" lets you see remaining good headers.\r\n" +
               " [GetIntsExpected]";
        return false;
    }
    if (!(storage == "FULL" || (!fullOnly && storage == "SPSE"))) {
        Emes = "Unrecognized Storage Method: " + storage + " [GetIntsExpected]";
        return false;
    }
    return true;
}

bool CouldBeV1Header(const THAV3Info& V3, const THAExtraInfo& X, std::string& V1Type, std::string& Emes) {
    Emes.clear();
    V1Type = "??";
    const std::string tag = " [CouldBeV1Header]";
    if (!TestLimit(X.LenLongName, 70, "Longname length", Emes) ||
        !TestLimit(X.LenCoeffName, 12, "Coefficient name length", Emes) ||
        !TestLimit(X.MaxLenSetName, 12, "Set name length", Emes) ||
        !TestLimit(X.MaxLenSetEltName, 12, "Set element length", Emes) ||
        !TestLimit(V3.V3NumDims, 17, "Number of dimensions", Emes)) {
        Emes += tag;
        return false;
    }
    const std::string& t = V3.V3DType;
    // Integer data must fit the rows and columns of a 2I header, so a third dimension rules it
    // out.
    if (DataTPIsInt(t) && !TestLimit(V3.V3NumDims, 2, "Number of dimensions", Emes)) {
        Emes += tag;
        return false;
    }
    if (DataTPIsChar(t)) {
        Emes = "v3 string type not yet supported" + tag;
        return false;
    }
    bool isReal = DataTPIsRealSingle(t) || DataTPIsRealDouble(t);
    // Set element information decides between RE and RL for real data: "re" and "de" give RE, "rl"
    // and "dl" give RL. Integer data becomes 2I either way.
    if (DataTPHasSetEltInfo(t)) {
        if (DataTPIsInt(t))
            V1Type = "2I";
        else if (isReal)
            V1Type = "RE";
    } else {
        if (DataTPIsInt(t))
            V1Type = "2I";
        else if (isReal)
            V1Type = "RL";
    }
    if (V1Type == "??") {
        Emes = "unrecognized v3 data type " + Quoted(t) + tag;
        return false;
    }
    return true;
}

}  // namespace vx
