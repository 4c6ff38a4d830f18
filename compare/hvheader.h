// One header of a Header Array file in memory (THVHeader): names, type,
// storage, dimensions, set labels and data; completing, copying and cloning
// headers; blank data; the constructors of special headers; and the small
// routines the reader, writer and Solution-file code share (character
// fields, dimension texts, limit checks, type-code tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arr1.h"
#include "dims.h"
#include "hvmatrix.h"
#include "recordio.h"
#include "setdetails.h"
#include "streams.h"
#include "v3types.h"

namespace vx {

class THVHeader;
using PHVHeader = std::unique_ptr<THVHeader>;

// The values of a real array made as they are asked for, in place of a
// store that would hold them all: a header whose RealMat has lengths but no
// store and that has a source is written from it stretch by stretch.
class TRealSource {
public:
    virtual ~TRealSource() = default;
    // Elements [at, at + n) of the flat store (the order RealMat keeps).
    virtual void Fill(int64_t at, int64_t n, double* out) const = 0;
    // How many of the elements are other than zero.
    virtual int64_t NonZeroCount() const = 0;
    // Where the store is made of equal slices laid end to end, each made
    // from the same stretch of what the source holds: their length (0
    // otherwise). A writer may then go through all slices together, one
    // stretch at a time, so that what the source reads for a stretch is
    // read once for every slice.
    virtual int64_t SliceLength() const { return 0; }
};
struct TTextFile;

// The parts of a header that few headers use: what a version-3 header
// declares and its values as read, and the integer matrix. A header holds
// them apart and makes them only when needed, which keeps the record of
// every other header small.
struct THVHeaderRare {
    THAExtraInfo HAExtraInfo;
    THAV3Info HAV3Info;
    THVDim1<int32_t> PIntVec;
    THVDim1<float> PSingleVec3;
    THVMatBase<int32_t> IntMat;
};

// An owned record that copies with its owner (empty until made).
template <class T>
class TCopiedPtr {
public:
    TCopiedPtr() = default;
    TCopiedPtr(const TCopiedPtr& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
    TCopiedPtr& operator=(const TCopiedPtr& o) {
        if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
        return *this;
    }
    TCopiedPtr(TCopiedPtr&&) noexcept = default;
    TCopiedPtr& operator=(TCopiedPtr&&) noexcept = default;
    T* get() const { return p_.get(); }
    // The record, made empty first when there is none.
    T& Make() {
        if (!p_) p_ = std::make_unique<T>();
        return *p_;
    }
    void reset(std::unique_ptr<T> p = nullptr) { p_ = std::move(p); }

private:
    std::unique_ptr<T> p_;
};

class THVHeader {
public:
    THVHeader() = default;
    THVHeader(const std::string& AName, const std::string& ADesc);
    THVHeader(const THVHeader&) = default;
    THVHeader& operator=(const THVHeader&) = default;
    THVHeader(THVHeader&&) = default;
    THVHeader& operator=(THVHeader&&) = default;
    virtual ~THVHeader() = default;

private:
    double FMacroValue = 0;
    std::string FHeadTypeCode;

public:
    TREDetails redetails;
    // Version-3 details and values, the integer matrix: see THVHeaderRare.
    TCopiedPtr<THVHeaderRare> RareParts;
    THVHeaderRare& Rare() { return RareParts.Make(); }

private:
    int64_t FElemCount = 0;

public:
    std::string Header;
    std::string Name;
    std::string OrgHeadType;
    std::string StoreMethod;
    int32_t OrigNDim = 0;
    TDims OrigDims{};
    THVSetElements SetElements;
    TSetNames SetNames;
    TDims SetLocations{};
    std::string DimString;
    std::string NumericDimString;
    intptr_t User1 = 0, User2 = 0, User3 = 0, User4 = 0;
    void* Userp1 = nullptr;
    void* Userp2 = nullptr;
    void* Userp3 = nullptr;
    void* Userp4 = nullptr;
    bool HedSumCalled = false;
    bool IsRealType = false;
    bool HasSetLabels = false;
    bool WasV3 = false;
    TDims HedMask{};
    int32_t HedNDec = 0, TabTop = 0, TabLeft = 0;
    std::string VName;
    char HVCTP = 0;
    THVMatBase<bool> ExoFlag;
    bool AllZero = false;
    int32_t HNVSet = 0;
    TArr1<int32_t, 7> HVarSets;
    TArr1<std::string, 7> HVarSetNames;
    int32_t HNExog = 0, HVarlen = 0;
    THVDim1<bool> HExogElm;
    char HVCSTAT = 0, HExoStat = 0;
    THVMatBase<double> RealMat;
    THVDim2<int32_t> IntArr;
    int32_t NumRow = 0, NumCol = 0;
    THVDim1<std::string> StringRec;
    int32_t NumString = 0, LenString = 0;
    // Where RealMat has no store: the values, made when written.
    std::shared_ptr<const TRealSource> RealSource;

    // ---- construction, copying, release -------------------------------
    // Back to the state of a new header.
    void Clear();
    // Copies every field of ASource (nothing for null or this header).
    void Assign(const THVHeader* ASource);
    // Drops this header's hold on its six data arrays.
    void ExcludeObjects();
    // An independent copy into NewHed (which must be empty).
    bool CloneHeader(PHVHeader& NewHed, std::string& Emes) const;

    // ---- properties -----------------------------------------------------
    double MacroValue() const { return FMacroValue; }
    // Stores v and the first element of RealMat (which must exist).
    void SetMacroValue(double v);
    // The element count; computed from OrigDims when it is 0.
    int64_t ElemCount();
    const std::string& HeadType() const { return FHeadTypeCode; }
    void SetHeadType(const std::string& t) { FHeadTypeCode = t; }
    std::string GetHeadTypeRep() const { return FHeadTypeCode; }
    int32_t AcDim() const { return redetails.AcDim; }
    void SetAcDim(int32_t n) {
        redetails.AcDim = n;
        redetails.AcDmKn = true;
    }
    bool IsStringHeader() const { return FHeadTypeCode == "1C"; }
    bool IsRealHeader() const { return FHeadTypeCode == "RE" || FHeadTypeCode == "RL"; }
    bool IsIntegerHeader() const { return FHeadTypeCode == "2I"; }
    bool IsIntegerOrStringHeader() const { return IsIntegerHeader() || IsStringHeader(); }
    bool IsHeaderAnIntegerVector() const {
        return IsIntegerHeader() && !IntArr.empty() && (NumRow == 1 || NumCol == 1);
    }
    // 4 for "RE", 8 for "DE".
    bool GetSizDiskReal(int32_t& bytes, std::string& Emes) const;
    THVDim2<int32_t>& GetIntArrAddr() { return IntArr; }
    // IntArr[ARow][ACol]; an index outside the array raises ERangeError.
    int32_t GetIntArrElm(int64_t ARow, int64_t ACol) const;
    void SetIntArrElm(int64_t ARow, int64_t ACol, int32_t ANewVal);
    // Sizes IntArr (which must be empty) to NRow x NCol.
    bool Alloc2IArr(int32_t NRow, int32_t NCol, std::string& Emes);

    // ---- completion, checks, blank data -------------------------------
    bool CompleteHeaderRecord(std::string& Emes);
    bool CheckDupeSetSize(std::string& Emes) const;
    bool AllocBlankData(std::string& Emes);

    // ---- set and element labels (setdetails.cpp) ----------------------
    bool TurnRLtoRE(std::string& Emes);
    // Data2[c][r]: column c, row r of the "2R" data as read; it is taken over.
    bool Turn2RtoRL(THVDim2<double>& Data2, std::string& Emes);
    bool ValidREDetails(std::string& Emes) const;
    std::string GetCoeffName() const { return redetails.csname; }
    void SetCoeffName(const std::string& N) { redetails.csname = N; }
    std::string GetVarOrCoeffName() const { return VName.empty() ? redetails.csname : VName; }
    std::string GetDisplayName() const;
    char GetRDelst(int D) const { return redetails.RDelst[D]; }
    std::string GetStNameREDetails(int D) const { return redetails.StName[D]; }
    std::string GetEltnamREDetails(int D) const { return redetails.eltnam[D]; }
    int32_t GetElnoREDetails(int D) const { return redetails.ElNo[D]; }
    void SetStknowREDetails(bool ThisStknow) { redetails.stknow = ThisStknow; }
    // File dimension D gets the set name and the caller's element list.
    void StoreSetDetails(int D, const std::string& SetNam, THVDim1<std::string>&& SetElms);
    // The same with a copy of SetSiz names of SetElms.
    bool StoreNewSetDetails(int D, const std::string& SetNam, const THVDim1<std::string>& SetElms, int32_t SetSiz,
                            std::string& Emes);
    bool GetHVSetRecArr(THVSetRecArr& Sets, std::string& Emes) const;
    bool AddADim(PSetRec& NewSet, bool AtLeft, bool AllocHeadMat, PHVHeader& OutHed, std::string& Emes);
    int32_t CountUnLabelledDims() const;
    // Unset: the copy's elements are left for the caller to write, every one.
    bool CloneREHeaderNull(PHVHeader& NewHed, std::string& Emes, bool Unset = false) const;

    // ---- reading (harread.cpp) ------------------------------------------
    // Next header's description; GoodHeadFound false at the end of the file.
    // The names of headers passed over as bad are added to Skipped.
    bool GetHeaderRecord(TStream& F, bool& GoodHeadFound, bool& BadHeadFound, bool Fuji, bool IgnoreBadHeaders,
                         std::string& Emes, std::vector<std::string>* Skipped = nullptr);
    // Clears the object and reads the description (good: usable details).
    bool GetHeaderDetails(TStream& F, const std::string& HeadName, bool Fuji, bool& Good, std::string& Emes);
    bool ReadHeaderData(TStream& F, bool Fuji, std::string& Emes);
    bool Get1CData(TStream& F, bool Fuji, std::string& Emes);
    bool Get2IData(TStream& F, bool Fuji, std::string& Emes);
    bool Get2RData(TStream& F, bool Fuji, THVDim2<double>& Data2, std::string& Emes);
    bool GetRLData(TStream& F, bool Fuji, std::string& Emes);
    bool GetRLSparseData(TStream& F, bool Fuji, std::string& Emes);
    bool TransferV3Data(const std::string& V1Type, std::string& Emes);
    // Changes the size of a "2I" header's matrix.
    bool ReDimIntegerHeader(int32_t NewRow, int32_t NewCol, std::string& Emes);
    bool GetStringFromHeader(std::string& FoundString, std::string& Emes) const;
    bool GetStringsFromHeader(std::string& FoundString, std::string& Desc, const std::string& delim,
                              std::string& Emes) const;

    // ---- writing, history and export (defined with those routines) ------
    bool WriteHeaderAsHarFile(const std::string& FileName, const std::string& ProgName, const std::string& DateText,
                              bool& LabelsLost, std::string& Emes);
    bool WriteHead(TStream& F, bool Fuji, std::string& Emes);
    bool AddHistLine(const std::string& NewStr, std::string& Emes);
    bool HedSum(bool FindMinAbs, std::string& Emes);
    bool WriteHeadAsText(TTextFile& F, double Factor, std::string& Emes);
    bool WriteHeadAsCSV(TTextFile& F, bool writedesc, bool writezeros, bool nolabrow, bool coeffcol, bool headcol,
                        char delimchar, std::string& Emes);
    bool SomeElmsLessThan(std::string& QList, int32_t& nfound, double lolim, int32_t nmax, char delimchar,
                          std::string& Emes);
    bool SaveHeaderAsHolTextFile(const std::string& fName, double Scale, std::string& Emes);
    bool SaveHeaderAsCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow, bool coeffcol,
                             bool headcol, char delimchar, std::string& Emes);

    friend class THarData;
};

// Frees the header and empties the variable; always true.
bool FreeHead(PHVHeader& H, std::string& Emes);

// A "1C" header (H freed first); Strings are moved in; then completed.
bool Create1C(PHVHeader& H, const std::string& Hed, const std::string& LongName, THVDim1<std::string>& Strings,
              int32_t NumString, int32_t LenString, std::string& Emes);
// An unlabelled "RE" header of NDim dimensions (H must be empty).
bool CreateUnLabelledRE(PHVHeader& H, const std::string& Hed, const std::string& LongName, int32_t NDim,
                        const TDims& Dims, bool Alloc, std::string& Emes);

// ---- small routines ---------------------------------------------------------
// True for a NaN or an infinity, which is then replaced by 424242.
bool IsNANx(double& x);
// Decimal left-filled with "0" to four characters (last four kept).
std::string Pad4(int64_t n);
// The normalised name begins "XX".
bool IsReservedHeader(const std::string& name);
int64_t CalcElemCount(const TDims& d);
bool FindNDim(const TDims& d, int32_t& n, std::string& Emes);
// File dimensions 1..n joined by "*" (set names unless numeric or empty).
std::string RevDimRep(const TDims& d, const TSetNames& names, int32_t n, bool numeric);
// Control and non-ASCII-range characters become blanks; trimmed.
std::string CleanupLongName(const std::string& s);
std::string RemoveVarName(const std::string& s);
// n blanks, then the first min(len, n) characters as bytes ('?' from 256 up).
void MkCharArr(const std::string& s, unsigned char* buf, int64_t n);
void WrBufStr(const std::string& s, TBufPtr& pos, int64_t n);
// n characters from the bytes after the first offset bytes of the record
// buffer; each byte becomes the character of its code.
void MkString2(std::string& out, const unsigned char* buffer, int64_t offset, int64_t n);
std::string PadOut(const std::string& s);
bool TestLimit(int64_t value, int64_t limit, const std::string& caption, std::string& Emes);
bool RangeCheck(int64_t value, int64_t minimum, int64_t maximum, const std::string& caption, std::string& Emes);

bool DataTPIsInt(const std::string& t);
bool DataTPIsChar(const std::string& t);
bool DataTPIsRealSingle(const std::string& t);
bool DataTPIsRealDouble(const std::string& t);
bool DataTPHasSetEltInfo(const std::string& t);
bool DataTPIsV3(const std::string& t);
// Integers after the character part of a description record.
bool GetIntsExpected(const std::string& type, const std::string& storage, int32_t& n, std::string& Emes);
// Whether an "03" header can be held as a version-1 header, and its type.
bool CouldBeV1Header(const THAV3Info& V3, const THAExtraInfo& X, std::string& V1Type, std::string& Emes);

}  // namespace vx
