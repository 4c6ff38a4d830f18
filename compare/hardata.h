// A whole Header Array file in memory (THarData): the ordered list of headers
// it owns, the creation and history headers kept apart, list operations with
// 1-based positions, finding, adding and deleting headers, the order of the
// reserved headers, the two sorts, the checks made before writing, the
// creation headers and size estimates; the unit settings of the file code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hvheader.h"
#include "setdetails.h"

namespace vx {

class TStringListEx;
class THarData;
using PHarData = std::unique_ptr<THarData>;
using SHVHeader = std::shared_ptr<THVHeader>;

// Most headers a file object takes through AddHeaderNil.
constexpr int32_t MaxHarHeaders = 110050;

// Unit settings of the Header Array file code (record form of new files).
struct HarFileSettings {
    // New files use the 4-byte record form.
    bool WriteFourByteForm = true;
    // The writer takes the form from WriteFourByteForm (true) or from the
    // file object's OldLahey (false).
    bool FormFromUnitSetting = true;
};
HarFileSettings& HarFileUnit();

// True when the name as stored begins "XX" (upper case only).
bool IsXXHeader(const std::string& name);

class THarData {
public:
    using THeadList = std::vector<PHVHeader>;

    THarData();
    virtual ~THarData();
    THarData(const THarData&) = delete;
    THarData& operator=(const THarData&) = delete;

private:
    std::shared_ptr<THeadList> FHeadList;

public:
    SHVHeader CreationDateHeader;
    SHVHeader CreatingProgHeader;
    SHVHeader CreatingProgCompilerHeader;
    SHVHeader HistoryHeader;
    SHVHeader EncryptHeader;
    int32_t NextHedNo = 0;
    int32_t HNSet = 0;
    PSetRecArr HSetData;
    int32_t HNElm = 0;
    THVDim1<std::string> HElmData;
    double TotRealCount = 0;
    int32_t NumNegVars = 0;
    int32_t NumNaNVars = 0;
    bool OldLahey = false;
    bool FSolView = false;

    // ---- list operations (positions 1..count) --------------------------
    int32_t GetHeadCount() const;
    THVHeader* GetHeadItem(int32_t k) const;
    // Puts h at k and frees the header that was there (nothing out of range).
    void SetHeadItem(int32_t k, PHVHeader& h);
    bool GetHasHeadItem(int32_t k) const;
    int32_t AddItem(PHVHeader& h);
    // Inserts h at k (nothing out of range: h stays with the caller).
    void InsertItem(int32_t k, PHVHeader& h);
    // Removes entry k; the header is freed only when AAsOwner (otherwise
    // whoever holds its address owns it from now on).
    void DeleteItem(int32_t k, bool AAsOwner);
    void ClearItems(bool AAsOwner);
    void ExchangeItems(int32_t k1, int32_t k2);
    PHVHeader ExtractItem(const THVHeader* h);
    PHVHeader ExtractItem(int32_t k);
    int32_t IndexOfItem(const THVHeader* h) const;
    // Puts h at k and returns the old header; out of range: appends h and
    // returns nothing.
    PHVHeader SwapItems(int32_t k, PHVHeader& h);
    PHVHeader SwapItems(const THVHeader* old, PHVHeader& h);
    bool PurgeNilHeaders(std::string& Emes);

    // ---- finding headers -----------------------------------------------
    int32_t FindHedNo(const std::string& name) const;
    int32_t FindHedName(const std::string& longName) const;
    bool SeekHeaderByName(const std::string& name, THVHeader*& H, int32_t& pos, std::string& Emes) const;
    bool SeekTypedHeader(const std::string& name, const std::string& type, int32_t& pos, THVHeader*& H,
                         std::string& Emes) const;
    bool SeekTypedHeaderNX(const std::string& name, const std::string& type, THVHeader*& H, std::string& Emes) const;
    bool SeekTypedHeaderColLen(const std::string& name, const std::string& type, int32_t len, THVHeader*& H,
                               std::string& Emes) const;

    // ---- adding and deleting -------------------------------------------
    // Completes H and appends it (H becomes empty); on failure H stays.
    bool AddHeaderNil(PHVHeader& H, std::string& Emes);
    bool DeleteHeader(int32_t pos, std::string& Emes);

    // ---- whole file -----------------------------------------------------
    void CountRealsInHarFile();
    bool CompleteHarFile(bool sort, std::string& Emes);
    bool SetCreationDateHeader(const std::string& dateText, std::string& Emes);
    bool SetCreatingProgHeader(const std::string& progName, std::string& Emes);
    bool IsSolViewHistory() const;
    void MarkSolViewChangeTypes();
    void MoveXXHeadersFirst();
    bool FindDupeHeds(std::string& name, int32_t& pos1, int32_t& pos2) const;
    bool CheckHarFile(std::string& Emes);
    bool SortHeaders(std::string& Emes);
    bool SortHeadersByCoeffName(bool realFirst, std::string& Emes);
    // Largest element count L such that the real headers of at most three
    // dimensions and at most L elements hold at most capacity elements.
    int64_t FindTopSiz(int64_t capacity, int64_t& total) const;
    int64_t GuessFileSize() const;

    // ---- values of headers in memory (harread.cpp) ---------------------
    bool GetStringFromHeadName(const std::string& HeadName, std::string& FoundString, std::string& Emes) const;
    bool GetStringsFromHeadName(const std::string& HeadName, std::string& FoundString, std::string& Desc,
                                const std::string& delim, std::string& Emes) const;
    bool IntFromHeader(const std::string& Head, int32_t& N, int32_t& hedno, std::string& Emes) const;
    void GetMemSizesHarData(int64_t LgOneDim, int64_t& TotMemSize, int64_t& TotMemOneDim) const;

    // ---- history and creation headers ----------------------------------
    bool CreateHistoryHeader(std::string& Emes);
    // (defined with the history code)
    bool AddHistoryLine(const std::string& NewStr, std::string& Emes);
    bool AddHistoryLines(const std::vector<std::string>& Lines, std::string& Emes);
    bool GetCreationDetails(std::string& S, std::string& Emes) const;
    bool GetCreationProg(std::string& S, std::string& Emes) const;
    bool GetCreationDate(std::string& S, std::string& Emes) const;
    std::string HistoryCaption() const;
    std::string SuggestNewHeader(const std::string& suggest);

    // ---- writing and export (defined with those routines) --------------
    bool WriteHarFile(const std::string& FileName, const std::string& ProgName, const std::string& DateText,
                      std::string& LabelsLostHeader, std::string& Emes);
    bool SaveHARasHolTextFile(const std::string& fName, std::string& Emes);
    bool SaveHARasCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow, bool coeffcol,
                          bool headcol, char delimchar, int32_t& nwrit, std::string& Emes);

    // ---- shallow copy and release ----------------------------------------
    // Shares the list, the special headers and the set data of ASource.
    virtual void Assign(const THarData* ASource);
    // Drops this object's hold on the shared list, headers and set data.
    virtual void ExcludeObjects();
    // Frees the list with its headers, the special headers and the set data.
    virtual void Clear();

private:
    bool InRange(int32_t k) const;
    THeadList& List();
};

// Frees the object and empties the variable; always true.
bool FreeHarData(PHarData& HD, std::string& Emes);
// A new object with the creation headers (HD freed first).
bool NewHarFile(PHarData& HD, const std::string& progName, const std::string& dateText, bool sort,
                std::string& Emes);
// The names of the file's headers in file order, without reading data.
bool ListHeads(const std::string& fileName, TStringListEx& list, std::string& Emes);

}  // namespace vx
