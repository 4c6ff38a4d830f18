// String lists with cursor and change tracking, the reference-counted
// holders, the stream reader, the floating-point exception mask and fills.
#include "stringlists.h"

#include <algorithm>
#include <cfenv>

#include "strutil.h"

namespace vx {

// ---- base list -------------------------------------------------------------------

TStringListEx::~TStringListEx() {
    // Inside a destructor the virtual call resolves to this class's own Clear, so an override in a
    // derived class does not run here. Clear frees the owned objects.
    try {
        Clear();
    } catch (...) {
    }
}

void TStringListEx::CheckIndex(int32_t index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The reference points into items_, so it holds only until the list is next modified; copy the
// string if the list may change meanwhile.
const std::string& TStringListEx::Get(int32_t index) const {
    CheckIndex(index);
    return items_[size_t(index)].s;
}

TObject* TStringListEx::GetObject(int32_t index) const {
    CheckIndex(index);
    return items_[size_t(index)].obj;
}

int32_t TStringListEx::Add(const std::string& s) { return AddObject(s, nullptr); }

// Appending leaves FHasChanges alone, so a list can be filled without counting as edited. With
// OwnsObjects set, the list takes over obj and deletes it later.
int32_t TStringListEx::AddObject(const std::string& s, TObject* obj) {
    items_.push_back({s, obj});
    return Count() - 1;
}

void TStringListEx::Insert(int32_t index, const std::string& s, TObject* obj) {
    // Unlike CheckIndex, this accepts index == Count(), which appends.
    if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, Item{s, obj});
}

void TStringListEx::Exchange(int32_t i, int32_t j) {
    CheckIndex(i);
    CheckIndex(j);
    // Whole items are swapped, so each object travels with its string.
    std::swap(items_[size_t(i)], items_[size_t(j)]);
}

int32_t TStringListEx::IndexOf(const std::string& s) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (TextSame(items_[size_t(i)].s, s)) return i;
    return -1;
}

int32_t TStringListEx::IndexOfName(const std::string& name) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const std::string& s = items_[size_t(i)].s;
        size_t p = s.find('=');
        // Only the part before the first '=' is compared, and an entry with no '=' cannot match,
        // whatever its text.
        if (p != std::string::npos && TextSame(std::string_view(s).substr(0, p), name)) return i;
    }
    return -1;
}

std::string TStringListEx::Names(int32_t index) const {
    const std::string& s = Get(index);
    size_t p = s.find('=');
    return p == std::string::npos ? "" : s.substr(0, p);
}

std::string TStringListEx::ValueFromIndex(int32_t index) const {
    const std::string& s = Get(index);
    size_t p = s.find('=');
    // The split is at the first '=', so "a=b=c" gives the name "a" and the value "b=c".
    return p == std::string::npos ? "" : s.substr(p + 1);
}

std::string TStringListEx::GetValue(const std::string& name) const {
    int32_t i = IndexOfName(name);
    // An absent name and an entry "name=" both give an empty string; call IndexOfName to tell them
    // apart.
    return i < 0 ? "" : ValueFromIndex(i);
}

void TStringListEx::SetValue(const std::string& name, const std::string& value) {
    // The lookup decides between three outcomes: a new name is appended, a known one is rewritten
    // in place through Put, and a known one with an empty value is deleted. Put and Delete take
    // part in change tracking, Add does not.
    int32_t i = IndexOfName(name);
    if (!value.empty()) {
        if (i < 0) Add(name + "=" + value);
        else Put(i, name + "=" + value);
    } else if (i >= 0) {
        Delete(i);
    }
}

std::string TStringListEx::GetTextStr() const {
    std::string r;
    for (const Item& it : items_) {
        r += it.s;
        r += "\r\n";
    }
    return r;
}

void TStringListEx::SetTextStr(const std::string& text) {
    // The update count is raised here and lowered on both the normal and the throwing path, so it
    // stays balanced if an allocation fails halfway.
    BeginUpdate();
    try {
        Clear();
        size_t i = 0;
        while (i < text.size()) {
            size_t j = i;
            while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
            Add(text.substr(i, j - i));
            // CR and then LF are stepped over together, so CR LF counts as one break. "a\r\n\r\nb"
            // gives "a", "" and "b", while a break at the very end adds no empty entry.
            if (j < text.size() && text[j] == '\r') ++j;
            if (j < text.size() && text[j] == '\n') ++j;
            i = j;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringListEx::Sort() {
    // Items move as a whole, so objects stay with their strings, and entries that compare equal
    // keep their relative order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return CompareText(a.s, b.s) < 0; });
}

// ---- overridden operations ---------------------------------------------------------

void TStringListEx::FreeObjectAt(int32_t index) {
    // The slot is set to null before the delete, so the entry never holds a pointer to a destroyed
    // object. An entry without an object is fine, since deleting null does nothing.
    TObject* o = items_[size_t(index)].obj;
    items_[size_t(index)].obj = nullptr;
    try {
        delete o;
    } catch (...) {
    }
}

void TStringListEx::Put(int32_t index, const std::string& s) {
    CheckIndex(index);
    // The old text must be compared before it is overwritten. The comparison is exact, so changing
    // "b" to "B" counts as a change although the searches treat them as equal.
    if (FTrackChanges && !FHasChanges && items_[size_t(index)].s != s) FHasChanges = true;
    items_[size_t(index)].s = s;
}

void TStringListEx::PutObject(int32_t index, TObject* obj) {
    CheckIndex(index);
    // Storing the same pointer again must skip the free; otherwise an owning list would delete the
    // object and then keep the dangling pointer.
    if (items_[size_t(index)].obj != obj) {
        if (FTrackChanges) FHasChanges = true;
        if (OwnsObjects) FreeObjectAt(index);
    }
    items_[size_t(index)].obj = obj;
}

void TStringListEx::Clear() {
    // Clearing resets the flag instead of setting it. As Add does not set it either, a list
    // refilled by SetTextStr or SetDelimitedTextEx ends up with no changes reported.
    FHasChanges = false;
    if (OwnsObjects)
        for (int32_t i = Count() - 1; i >= 0; --i) FreeObjectAt(i);
    items_.clear();
}

void TStringListEx::Delete(int32_t index) {
    CheckIndex(index);
    // The object has to be freed before the erase, because erasing an item drops its pointer
    // without deleting what it points to.
    if (OwnsObjects) FreeObjectAt(index);
    if (FTrackChanges) FHasChanges = true;
    items_.erase(items_.begin() + index);
}

TObject* TStringListEx::ExtractObject(int32_t Index) {
    CheckIndex(Index);
    // The caller takes over the object, even from an owning list. The entry stays with a null
    // object, so indexes do not shift, and the flag is set only if there was something to take.
    TObject* o = items_[size_t(Index)].obj;
    if (o && FTrackChanges) FHasChanges = true;
    items_[size_t(Index)].obj = nullptr;
    return o;
}

void TStringListEx::SetTrackChanges(bool value) {
    // Only the step from off to on resets the flag. Switching on twice keeps recorded changes, and
    // switching off leaves the flag readable.
    if (value && !FTrackChanges) FHasChanges = false;
    FTrackChanges = value;
}

// ---- cursor -------------------------------------------------------------------------

void TStringListEx::GotoPos(int64_t APos) {
    // The cursor is held within 0..Count(), where Count() means past the last entry. With 3
    // entries, position 5 becomes 3 and -2 becomes 0. The 64-bit parameter lets NextPos add 1
    // without overflow.
    if (Count() == 0 || APos <= 0) FCurrentPos = 0;
    else if (APos >= Count()) FCurrentPos = Count();
    else FCurrentPos = int32_t(APos);
}

std::string TStringListEx::ReadLn(const std::string& ADef) {
    // The text is taken before the cursor moves. At the end this yields ADef and the cursor stays
    // at Count(), so callers should test Eof rather than compare the text with ADef.
    std::string s = CurrentStrDef(ADef);
    NextPos();
    return s;
}

std::string TStringListEx::StringsDef(int64_t Index, const std::string& DefVal) const {
    if (Index >= 0 && Index < Count()) return items_[size_t(Index)].s;
    return DefVal;
}

TObject* TStringListEx::ObjectsDef(int64_t Index, TObject* DefVal) const {
    if (Index >= 0 && Index < Count()) return items_[size_t(Index)].obj;
    return DefVal;
}

std::string StringsDef(const TStringListEx* list, int64_t index, const std::string& def) {
    return list ? list->StringsDef(index, def) : def;
}

TObject* ObjectsDef(const TStringListEx* list, int64_t index, TObject* def) {
    return list ? list->ObjectsDef(index, def) : def;
}

// ---- search ----------------------------------------------------------------------------

int32_t TStringListEx::IndexOfEx(const std::string& S, int32_t AStart, int32_t AMax) const {
    if (AStart < 0) AStart = 0;
    int64_t looked = 0;
    for (int32_t i = AStart; i < Count(); ++i) {
        // AMax limits how many entries are looked at, not the index reached; zero or less means no
        // limit. AStart 1 with AMax 1 examines entry 1 alone.
        if (AMax > 0 && looked >= AMax) break;
        ++looked;
        if (TextSame(items_[size_t(i)].s, S)) return i;
    }
    return -1;
}

int32_t TStringListEx::IndexOfNameEx(const std::string& AName, int32_t AStart, int32_t AMax) const {
    std::string key = AName;
    // The '=' becomes part of the key, so a plain prefix comparison matches whole names: "Siz"
    // turns into "Siz=" and fails against "size=3". The empty test must come first, as back() on
    // an empty string is undefined.
    if (key.empty() || key.back() != '=') key += '=';
    if (AStart < 0) AStart = 0;
    int64_t looked = 0;
    for (int32_t i = AStart; i < Count(); ++i) {
        if (AMax > 0 && looked >= AMax) break;
        ++looked;
        const std::string& s = items_[size_t(i)].s;
        if (s.size() < key.size()) continue;
        bool same = true;
        for (size_t k = 0; k < key.size() && same; ++k) same = UpCase(s[k]) == UpCase(key[k]);
        if (same) return i;
    }
    return -1;
}

int32_t TStringListEx::LastIndexOf(const std::string& S, int32_t StopBelowIx) const {
    if (StopBelowIx < 0) StopBelowIx = 0;
    // StopBelowIx is itself still examined, being the lowest index the backward search reaches.
    for (int32_t i = Count() - 1; i >= StopBelowIx; --i)
        if (TextSame(items_[size_t(i)].s, S)) return i;
    return -1;
}

// ---- delimited text ------------------------------------------------------------------------

std::string TStringListEx::GetDelimitedTextEx(char ADelimChar, char AQuoteChar) const {
    // A single empty entry would otherwise give the same text as an empty list. The pair of quotes
    // lets SetDelimitedTextEx read it back as one entry.
    if (Count() == 1 && items_[0].s.empty()) return AQuoteChar != '\0' ? std::string(2, AQuoteChar) : "";
    std::string r;
    for (const Item& it : items_) {
        const std::string& s = it.s;
        size_t k = 0;
        for (; k < s.size(); ++k) {
            unsigned char c = static_cast<unsigned char>(s[k]);
            // The scan stops at the first character that calls for quoting: a control character,
            // the quote or the delimiter. A space counts only when it is the delimiter, so "a b"
            // stays bare in comma-separated text.
            if (c <= 31 || s[k] == AQuoteChar || s[k] == ADelimChar) break;
        }
        std::string e = (k < s.size() && AQuoteChar != '\0') ? QuotedString(s, AQuoteChar) : s;
        r += e;
        if (ADelimChar != '\0') r += ADelimChar;
    }
    // Every entry was followed by a delimiter, so the last one is removed. With no delimiter there
    // is nothing to take off, and popping would eat text.
    if (ADelimChar != '\0' && !r.empty()) r.pop_back();
    return r;
}

void TStringListEx::SetDelimitedTextEx(const std::string& AValue, char ADelimChar, char AQuoteChar) {
    Delimiter = ADelimChar;
    QuoteChar = AQuoteChar;
    BeginUpdate();
    try {
        Clear();
        const std::string& v = AValue;
        size_t n = v.size();
        size_t p = 0;
        // Control characters 1 to 31 are skipped around items. NUL is left out because it ends the
        // parse in the loop below, and spaces are kept as text.
        auto ctl = [&](size_t i) {
            unsigned char c = static_cast<unsigned char>(v[i]);
            return c >= 1 && c <= 31;
        };
        while (p < n && ctl(p)) ++p;
        while (p < n && v[p] != '\0') {
            std::string item;
            if (AQuoteChar != '\0' && v[p] == AQuoteChar) {
                ++p;
                while (p < n) {
                    if (v[p] == AQuoteChar) {
                        // A doubled quote inside a quoted item stands for one quote character; a
                        // single one closes the item. If no closing quote comes, the item runs to
                        // the end of the text, delimiters included.
                        if (p + 1 < n && v[p + 1] == AQuoteChar) {
                            item += AQuoteChar;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    item += v[p++];
                }
            } else {
                while (p < n && static_cast<unsigned char>(v[p]) >= 32 && v[p] != ADelimChar) item += v[p++];
            }
            Add(item);
            while (p < n && ctl(p)) ++p;
            // No delimiter is required between items: "q"rest,z gives q, rest and z, because the
            // text after the closing quote starts a new item.
            if (p < n && v[p] == ADelimChar) {
                // A delimiter as the last character means one more, empty entry follows. The loop
                // would end without adding it, so it is added here.
                if (p == n - 1) Add("");
                ++p;
                while (p < n && ctl(p)) ++p;
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TStringListEx::GetXMLAttr() const {
    std::string r;
    for (int32_t i = 0; i < Count(); ++i) {
        TNameVal nv = SplitParam(items_[size_t(i)].s, "=", "", true, false);
        if (i > 0) r += ' ';
        // The value is encoded before it is quoted, so a quote inside it has already become an
        // entity and is not doubled by QuotedString.
        r += nv.Name + "=" + QuotedString(XMLEncode(nv.Value), '"');
    }
    return r;
}

// ---- saving and loading ------------------------------------------------------------------------

TResult TStringListEx::SaveToStreamEx(TStream* AStream, TEncoding AEncoding) const {
    TResult r;
    r.Clear(false, 0);
    try {
        // Thrown inside the try so that a null stream is reported through the result, like a write
        // failure.
        if (!AStream) throw Exception("Stream not specified");
        TEncoding e = AEncoding == TEncoding::None ? TEncoding::UTF8ANSI : AEncoding;
        TBytes pre = Preamble(e);
        AStream->WriteBuffer(pre.data(), int64_t(pre.size()));
        TBytes body = EncodeString(e, GetTextStr());
        AStream->WriteBuffer(body.data(), int64_t(body.size()));
        r.SetResult(true);
    } catch (const std::exception& ex) {
        r.OK = false;
        r.Code = 0;
        r.Msg = ex.what();
    }
    return r;
}

TResult TStringListEx::SaveToFileEx(const std::string& AFileName, TEncoding AEncoding) const {
    TResult r;
    r.Clear(false, 0);
    try {
        TBufferedFileStream f(AFileName, fmCreate, 65536);
        r = SaveToStreamEx(&f, AEncoding);
        // Flushing here, inside the try, lets a failure of the last buffered write reach the
        // result. If the stream save already failed, its message is kept.
        if (r.OK) f.FlushBuffer();
    } catch (const std::exception& ex) {
        r.OK = false;
        r.Code = 0;
        r.Msg = ex.what();
    }
    return r;
}

TResult TStringListEx::LoadFromFileEx(const std::string& AFileName, TEncoding AEncoding) {
    TResult r;
    return LoadStringsFromFile(r, this, AFileName, AEncoding, 0, 2147483647);
}

TResult TStringListEx::LoadFromStreamEx(TStream* AStream, TEncoding AEncoding) {
    TResult r;
    return LoadStringsFromStream(r, this, AStream, AEncoding, 0, 2147483647);
}

// ---- stream reader -------------------------------------------------------------------------------

TStreamReader::TStreamReader(TStream* stream, TEncoding encoding, bool ownsStream)
    : stream_(stream), encoding_(encoding), owns_(ownsStream) {}

TStreamReader::~TStreamReader() {
    if (owns_) delete stream_;
}

std::string TStreamReader::Read(int64_t maxChars) {
    if (!stream_ || maxChars <= 0) return "";
    if (!preambleChecked_) {
        // Set before any reading, so the preamble is looked for once, on the first read that asks
        // for characters.
        preambleChecked_ = true;
        TBytes pre = Preamble(encoding_);
        if (!pre.empty()) {
            int64_t p = stream_->Position();
            TBytes head(pre.size());
            int64_t got = stream_->Read(head.data(), int64_t(head.size()));
            // A short or different head is ordinary text, so the position goes back and those
            // bytes are decoded with the rest.
            if (got != int64_t(pre.size()) || head != pre) stream_->SetPosition(p);
        }
    }
    int64_t pos = stream_->Position();
    int64_t left = stream_->Size() - pos;
    if (left <= 0) return "";
    TBytes bytes(static_cast<size_t>(left));
    int64_t got = stream_->Read(bytes.data(), left);
    bytes.resize(size_t(got));
    std::string text = DecodeBytes(encoding_, bytes.data(), bytes.size());
    if (StrLen(text) > maxChars) text = StrLeft(text, maxChars);
    return text;
}

// ---- floating-point exception mask ------------------------------------------------------------------

namespace {
// Pairs one bit of the mask with the platform's flag for the same exception. An fe of 0 marks an
// exception with no such flag: it is reported as masked and skipped when setting.
struct MaskBit {
    unsigned bit;
    int fe;
};
#ifdef FE_DENORMAL
constexpr int kFeDenormal = FE_DENORMAL;
#else
constexpr int kFeDenormal = 0;
#endif
const MaskBit kMaskBits[] = {{1, FE_INVALID}, {2, kFeDenormal}, {4, FE_DIVBYZERO},
                             {8, FE_OVERFLOW}, {16, FE_UNDERFLOW}, {32, FE_INEXACT}};
}  // namespace

unsigned GetMathExceptMask() {
    // The sense is inverted: fegetexcept returns the traps that are enabled, while a set mask bit
    // means disabled. With only FE_DIVBYZERO enabled the result is 63 - 4 = 59.
    int enabled = fegetexcept();
    unsigned mask = 0;
    for (const MaskBit& m : kMaskBits)
        if (m.fe == 0 || !(enabled & m.fe)) mask |= m.bit;
    return mask;
}

unsigned SetExceptionMask(unsigned mask) {
    unsigned old = GetMathExceptMask();
    // Only the traps that change are set: the guard runs around every array
    // routine, and the mask is nearly always the one asked for already.
    const int current = fegetexcept();
    int enable = 0, disable = 0;
    for (const MaskBit& m : kMaskBits) {
        if (m.fe == 0) continue;
        // A set bit asks for the trap to be off, so it matters only if the trap is on now, and the
        // reverse for a clear bit. Going from 59 to 63 disables FE_DIVBYZERO and enables nothing.
        if (mask & m.bit) disable |= m.fe & current;
        else enable |= m.fe & ~current;
    }
    if (disable) fedisableexcept(disable);
    if (enable) feenableexcept(enable);
    return old;
}

TMathExcept::TMathExcept(unsigned ANewExceptMask) : FOrgExceptMask(SetExceptionMask(ANewExceptMask)) {}

TMathExcept::~TMathExcept() {
    // Flags raised while masked must be cleared before the old mask returns, since a pending one
    // could trap once its exception is enabled again.
    std::feclearexcept(FE_ALL_EXCEPT);
    SetExceptionMask(FOrgExceptMask);
}

// ---- factories ------------------------------------------------------------------------------------

IStringList GetNewStrings(bool AOwnsObjects) { return std::make_shared<TStringListEx>(AOwnsObjects); }

IStringBuilder GetNewStringBuilder() { return std::make_shared<std::string>(); }

IBufFileStream CreateBFS(const std::string& AFileName, uint32_t AMode, uint32_t ARights, int64_t ABufferSize) {
    return std::make_shared<TBufferedFileStream>(AFileName, AMode | ARights, ABufferSize);
}

IFileStream CreateFS(const std::string& AFileName, uint32_t AMode, uint32_t ARights) {
    return std::make_shared<TFileStream>(AFileName, AMode | ARights);
}

IBufFileStream GetNewBufFileStream(const std::string& AFileName, uint32_t AMode, uint32_t ARights,
                                   int64_t ABufferSize) {
    return CreateBFS(AFileName, AMode, ARights, ABufferSize);
}

IStreamReader GetNewStreamReader(TStream* AStream, TEncoding AEncoding, bool AOwnsStream) {
    // Detection runs only when the caller leaves the encoding as None; a named encoding is passed
    // to the reader unchanged.
    if (AEncoding == TEncoding::None) GetStreamEncoding(AStream, AEncoding, TEncoding::UTF8ANSI);
    return std::make_shared<TStreamReader>(AStream, AEncoding, AOwnsStream);
}

// The mask applies while the returned holder lives, so a discarded result restores the old mask at
// once. The floating-point environment belongs to a thread: release the holder on the thread that
// made it, and nested holders in reverse order.
IMathExcept SetMathExceptMask(unsigned ANewExceptMask) { return std::make_shared<TMathExcept>(ANewExceptMask); }

// ---- fills ------------------------------------------------------------------------------------------

namespace {
template <class V, class T>
int64_t FillRange(V& arr, const T& value, int64_t start, int64_t span) {
    // With 5 elements, start 3 and span 10, lastIx is 4 and the span is cut, so elements 3 and 4
    // are set and the result is 1. A result of 0 means one element was set.
    if (start < 0) start = 0;
    int64_t lastIx = int64_t(arr.size()) - 1;
    // start + span is cut to the last element before it is formed, so a
    // span near the integer range cannot overflow.
    int64_t last = (span < 0 || span >= lastIx - start) ? lastIx : start + span;
    // This also covers an empty array, where lastIx is -1 and every start lies beyond it.
    if (start > last) return -1;
    for (int64_t i = start; i <= last; ++i) arr[size_t(i)] = value;
    return last - start;
}
}  // namespace

int64_t FillPtrArray(std::vector<void*>& arr, void* value, int64_t start, int64_t span) {
    return FillRange(arr, value, start, span);
}

int64_t FillStrArray(std::vector<std::string>& arr, const std::string& value, int64_t start, int64_t span) {
    return FillRange(arr, value, start, span);
}

void FillNativeInt(int64_t* p, int64_t count, int64_t value) {
    if (!p) return;
    // A zero or negative count writes nothing; the caller must ensure that p has room for count
    // values.
    for (int64_t i = 0; i < count; ++i) p[i] = value;
}

}  // namespace vx
