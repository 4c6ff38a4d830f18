// String lists with a read cursor, change tracking, owned objects, extended
// search and delimited text; reference-counted holders of lists, builders,
// streams, stream readers and the floating-point exception mask; array fills.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "encodings.h"
#include "result.h"
#include "streams.h"

namespace vx {

// Base of objects attached to list entries; an owning list deletes them.
class TObject {
public:
    virtual ~TObject() = default;
};

class TStringListEx {
public:
    explicit TStringListEx(bool AOwnsObjects = false) : OwnsObjects(AOwnsObjects) {}
    virtual ~TStringListEx();
    TStringListEx(const TStringListEx&) = delete;
    TStringListEx& operator=(const TStringListEx&) = delete;

    const bool OwnsObjects;

    // ---- base list ------------------------------------------------------
    int32_t Count() const { return int32_t(items_.size()); }
    const std::string& Get(int32_t index) const;  // EListError when out of range
    TObject* GetObject(int32_t index) const;
    int32_t Add(const std::string& s);
    int32_t AddObject(const std::string& s, TObject* obj);
    void Insert(int32_t index, const std::string& s, TObject* obj = nullptr);
    void Exchange(int32_t i, int32_t j);
    // Index of s ignoring ASCII case, -1 when absent.
    int32_t IndexOf(const std::string& s) const;
    // Index of the first entry "name=..." (name compared ignoring case).
    int32_t IndexOfName(const std::string& name) const;
    std::string Names(int32_t index) const;
    std::string ValueFromIndex(int32_t index) const;
    // Value of "name=value"; empty when absent.
    std::string GetValue(const std::string& name) const;
    // Replaces, appends, or (empty value) removes the entry.
    void SetValue(const std::string& name, const std::string& value);
    // Lines, each followed by CR LF.
    std::string GetTextStr() const;
    // Replaces the entries by the lines of text (CR LF, LF or CR breaks).
    void SetTextStr(const std::string& text);
    // Sorts by CompareText (stable).
    void Sort();
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() { if (updateCount_ > 0) --updateCount_; }
    int UpdateCount() const { return updateCount_; }
    char Delimiter = ',';
    char QuoteChar = '"';

    // ---- overridden operations -----------------------------------------
    virtual void Put(int32_t index, const std::string& s);
    virtual void PutObject(int32_t index, TObject* obj);
    virtual void Clear();
    virtual void Delete(int32_t index);

    // ---- change tracking -----------------------------------------------
    bool HasChanges() const { return FHasChanges; }
    bool TrackChanges() const { return FTrackChanges; }
    void SetTrackChanges(bool value);
    TObject* ExtractObject(int32_t Index);
    int32_t FSavedIndex = 0;

    // ---- cursor (BOF/EOF are Bof/Eof: EOF is a C macro) ----------------
    int32_t CurrentPos() const { return FCurrentPos; }
    void GotoPos(int64_t APos);
    void FirstPos() { FCurrentPos = 0; }
    void NextPos() { GotoPos(int64_t(FCurrentPos) + 1); }
    void PrevPos() { GotoPos(int64_t(FCurrentPos) - 1); }
    void LastPos() { GotoPos(int64_t(Count()) - 1); }
    bool Bof() const { return FCurrentPos <= 0; }
    bool Eof() const { return FCurrentPos >= Count(); }
    std::string CurrentStrDef(const std::string& ADef) const { return StringsDef(FCurrentPos, ADef); }
    TObject* CurrentObjDef(TObject* ADef) const { return ObjectsDef(FCurrentPos, ADef); }
    std::string ReadLn(const std::string& ADef);
    std::string StringsDef(int64_t Index, const std::string& DefVal) const;
    TObject* ObjectsDef(int64_t Index, TObject* DefVal) const;

    // ---- search ---------------------------------------------------------
    int32_t IndexOfEx(const std::string& S, int32_t AStart = 0, int32_t AMax = 0) const;
    int32_t IndexOfNameEx(const std::string& AName, int32_t AStart = 0, int32_t AMax = 0) const;
    int32_t LastIndexOf(const std::string& S, int32_t StopBelowIx = 0) const;

    // ---- delimited text and attributes ---------------------------------
    std::string GetDelimitedTextEx(char ADelimChar, char AQuoteChar) const;
    void SetDelimitedTextEx(const std::string& AValue, char ADelimChar, char AQuoteChar);
    std::string GetXMLAttr() const;

    // ---- saving and loading ---------------------------------------------
    // Encoding None means UTF-8 with its preamble.
    TResult SaveToFileEx(const std::string& AFileName, TEncoding AEncoding = TEncoding::None) const;
    TResult SaveToStreamEx(TStream* AStream, TEncoding AEncoding = TEncoding::None) const;
    TResult LoadFromFileEx(const std::string& AFileName, TEncoding AEncoding = TEncoding::None);
    TResult LoadFromStreamEx(TStream* AStream, TEncoding AEncoding = TEncoding::None);

private:
    struct Item {
        std::string s;
        TObject* obj = nullptr;
    };
    void CheckIndex(int32_t index) const;
    void FreeObjectAt(int32_t index);
    std::vector<Item> items_;
    bool FHasChanges = false;
    bool FTrackChanges = false;
    int32_t FCurrentPos = 0;
    int updateCount_ = 0;
};

// Plain forms that also accept an absent list.
std::string StringsDef(const TStringListEx* list, int64_t index, const std::string& def);
TObject* ObjectsDef(const TStringListEx* list, int64_t index, TObject* def);

// ---- reference-counted holders ---------------------------------------------
using IStringList = std::shared_ptr<TStringListEx>;
using IStringBuilder = std::shared_ptr<std::string>;
using IBufFileStream = std::shared_ptr<TBufferedFileStream>;
using IFileStream = std::shared_ptr<TFileStream>;

// Text reader over a stream: skips the encoding's preamble when the text
// starts with it; frees the stream when it owns it.
class TStreamReader {
public:
    TStreamReader(TStream* stream, TEncoding encoding, bool ownsStream);
    ~TStreamReader();
    TStreamReader(const TStreamReader&) = delete;
    TStreamReader& operator=(const TStreamReader&) = delete;
    TEncoding Encoding() const { return encoding_; }
    // Reads up to maxChars characters from the current position (EEncodingError
    // for strict encodings on invalid bytes).
    std::string Read(int64_t maxChars);
    std::string ReadToEnd() { return Read(INT64_MAX); }
    TStream* Stream() { return stream_; }

private:
    TStream* stream_;
    TEncoding encoding_;
    bool owns_;
    bool preambleChecked_ = false;
};
using IStreamReader = std::shared_ptr<TStreamReader>;

// Restores the remembered floating-point exception mask (after clearing the
// pending flags) when the last holder lets go. Mask bits: invalid 1,
// denormal 2, division by zero 4, overflow 8, underflow 16, precision 32.
class TMathExcept {
public:
    explicit TMathExcept(unsigned ANewExceptMask);
    ~TMathExcept();
    TMathExcept(const TMathExcept&) = delete;
    TMathExcept& operator=(const TMathExcept&) = delete;
    unsigned GetRestoreMask() const { return FOrgExceptMask; }
    void SetRestoreMask(unsigned AExceptMask) { FOrgExceptMask = AExceptMask; }

private:
    unsigned FOrgExceptMask;
};
using IMathExcept = std::shared_ptr<TMathExcept>;

// Current floating-point exception mask (bits as above; set = masked).
unsigned GetMathExceptMask();
// Sets the mask and returns the previous one.
unsigned SetExceptionMask(unsigned mask);

IStringList GetNewStrings(bool AOwnsObjects);
IStringBuilder GetNewStringBuilder();
// The stream holders made from a file name (raising EFOpenError when the
// file cannot be opened): a buffered file stream, and an unbuffered one,
// for which there is no factory below. The holder frees the stream when it
// is released.
IBufFileStream CreateBFS(const std::string& AFileName, uint32_t AMode, uint32_t ARights, int64_t ABufferSize);
IFileStream CreateFS(const std::string& AFileName, uint32_t AMode, uint32_t ARights);
// Raises EFOpenError when the file cannot be opened.
IBufFileStream GetNewBufFileStream(const std::string& AFileName, uint32_t AMode, uint32_t ARights,
                                   int64_t ABufferSize);
IStreamReader GetNewStreamReader(TStream* AStream, TEncoding AEncoding, bool AOwnsStream);
IMathExcept SetMathExceptMask(unsigned ANewExceptMask);

// ---- array fills ---------------------------------------------------------------
// Set elements start..(start+span, cut to the end; span < 0: to the end);
// return last index set minus start, or -1 when nothing was set.
int64_t FillPtrArray(std::vector<void*>& arr, void* value, int64_t start, int64_t span);
int64_t FillStrArray(std::vector<std::string>& arr, const std::string& value, int64_t start, int64_t span);
void FillNativeInt(int64_t* p, int64_t count, int64_t value);

}  // namespace vx
