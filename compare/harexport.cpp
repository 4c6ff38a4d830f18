// Text and delimited export of headers: the text data blocks of real,
// string and integer headers, delimited lists of labelled values, the
// report of the elements below a limit, and the wrappers that create, fill
// and close the text file.
#include "harexport.h"

#include <algorithm>
#include <vector>

#include "chartables.h"
#include "consolecb.h"
#include "stringlists.h"

namespace vx {

namespace {

// Adds the quotes and escapes nothing. The long name goes through LongNameText first, so a double
// quote inside it cannot end the quoted text early.
std::string Q(const std::string& s) { return "\"" + s + "\""; }

// The name in a field of four characters, right-aligned.
std::string Name4(const std::string& h) { return h.size() >= 4 ? h : std::string(4 - h.size(), ' ') + h; }

// Double quotes become single quotes; an empty long name is "?".
std::string LongNameText(const std::string& s) {
    if (s.empty()) return "?";
    std::string r = s;
    for (char& c : r)
        if (c == '"') c = '\'';
    return r;
}

// File dimension j (1..7) of the header: its length, set name and list.
int64_t FileLen(const THVHeader& H, int j) { return H.OrigDims[8 - j]; }
// The arrays hold the dimensions in reverse: file dimension 1 sits in slot 7 and file dimension 7
// in slot 1.
const std::string& FileSetName(const THVHeader& H, int j) { return H.SetNames[8 - j]; }
// Returns null for an empty list, which makes ElemToStr fall back to the index number. The pointer
// refers into the header, so it is valid only while the header and its lists stay in place.
const THVDim1<std::string>* FileList(const THVHeader& H, int j) {
    const THVDim1<std::string>& l = H.SetElements[8 - j];
    return l.empty() ? nullptr : &l;
}

// Number of values of the header as its lengths give them.
int64_t ValueCount(const THVHeader& H) {
    // All seven lengths are multiplied, so an unused dimension must have length 1: a 4 by 3 array
    // gives 4*3*1*1*1*1*1 = 12. One length of zero or less makes the count 0.
    int64_t n = 1;
    for (int j = 1; j <= 7; ++j) n *= std::max<int64_t>(0, FileLen(H, j));
    return n;
}

// "setname<delim>" or "index i<delim>" for file dimensions 1..n.
std::string HeadingText(const THVHeader& H, char delimchar) {
    // Every part ends in the delimiter, so callers append "Value" directly. With sets "REG" and a
    // blank name and a comma, the text is "REG,index 2,".
    std::string s;
    for (int i = 1; i <= H.OrigNDim; ++i) {
        const std::string& n = FileSetName(H, i);
        s += Trim(n).empty() ? "index " + std::to_string(i) + delimchar : n + delimchar;
    }
    return s;
}

// Calls visit(flat position, labels) for every value, file dimension 1
// fastest, with the label text of the value.
template <class F>
void ForEachLabelled(const THVHeader& H, char delimchar, F visit) {
    const int n = std::min(7, std::max(0, H.OrigNDim));
    const int64_t count = ValueCount(H);
    std::vector<int64_t> idx(8, 1);
    for (int64_t e = 0; e < count; ++e) {
        std::string labels;
        for (int j = 1; j <= n; ++j) labels += ElemToStr(FileList(H, j), idx[size_t(j)], delimchar);
        // A visitor that returns false ends the walk at once; SomeElmsLessThan uses this to stop
        // at its limit.
        if (!visit(e, labels)) return;
        // Steps the indices like an odometer: the first one that stays within its length ends the
        // loop, and one that overruns goes back to 1 and carries into the next. For lengths 2 and
        // 3 the order is (1,1), (2,1), (1,2), (2,2), (1,3), (2,3), matching the flat position e.
        for (int j = 1; j <= 7; ++j) {
            if (++idx[size_t(j)] <= FileLen(H, j)) break;
            idx[size_t(j)] = 1;
        }
    }
}

// An array with a zero length passes even without a store, because no value of it will be read.
// Otherwise the store must hold at least as many values as the lengths give, since callers index
// it by flat position without further checks.
bool HasValues(const THVHeader& H) { return ValueCount(H) == 0 || (!H.RealMat.RootNil() && H.RealMat.Count() >= ValueCount(H)); }

}  // namespace

// Lists are 1-based with an unused slot 0. For {"", "OrdDiff", "PctDiff"} and a comma, i = 2 gives
// "PctDiff,", while i = 3 is past the end and gives "3,". Without a list the result is always the
// number.
std::string ElemToStr(const THVDim1<std::string>* Elements, int64_t i, char delimchar) {
    if (Elements && i >= 0 && size_t(i) < Elements->size()) return (*Elements)[size_t(i)] + delimchar;
    return std::to_string(i) + delimchar;
}

// ---- text data blocks --------------------------------------------------------------

bool THVHeader::WriteHeadAsText(TTextFile& F, double Factor, std::string& Emes) {
    Emes.clear();
    IMathExcept guard = SetMathExceptMask(63);
    const std::string name = Q(Name4(Header));
    const std::string longName = Q(LongNameText(Name));
    if (IsRealType) {
        std::string line;
        for (int j = 1; j <= OrigNDim; ++j) line += std::to_string(FileLen(*this, j)) + " ";
        if (OrigNDim <= 0) line = "1 ";
        TxtWriteLn(F, line + "Real SpreadSheet Header " + name + " LongName " + longName + ";");
        const int64_t count = ValueCount(*this);
        // An empty array still gets its size line, followed by one blank line in place of the
        // data.
        if (count == 0) {
            TxtWriteLn(F, "");
            return true;
        }
        if (!HasValues(*this)) {
            Emes = "p1 is nil pointer at header " + Header + " [WriteHeadAsText]";
            return false;
        }
        const double* v = RealMat.Data();
        const int64_t d1 = FileLen(*this, 1), d2 = FileLen(*this, 2);
        // The count is not zero here, so every length is at least 1 and the block is positive; the
        // loop over start therefore moves on and ends.
        const int64_t block = d1 * d2;
        std::vector<int64_t> idx(8, 1);  // indices of file dimensions 3..7
        for (int64_t start = 0; start < count; start += block) {
            for (int64_t i1 = 0; i1 < d1; ++i1) {
                std::string row;
                for (int64_t i2 = 0; i2 < d2; ++i2) {
                    if (i2 > 0) row += ",";
                    // The first dimension varies fastest in the store but runs down the rows of
                    // the text, so neighbours in a row are d1 apart. In a 2 by 3 block the first
                    // row takes positions 0, 2, 4 and the second 1, 3, 5. The factor scales only
                    // the text, not the stored value.
                    row += NumRep(v[start + i2 * d1 + i1] * Factor);
                }
                TxtWriteLn(F, row);
            }
            if (OrigNDim > 2) TxtWriteLn(F, "");
            // Runs over dimensions 3, 4, ... that end here get one more line.
            for (int j = 3; j <= 7; ++j) {
                // For a 2x2x2x2 array the four blocks are followed by 1, 2, 1 and 2 blank lines:
                // one after each block, and one more whenever dimension 3 has run through. The end
                // of the last dimension adds none, because OrigNDim > j fails there.
                if (idx[size_t(j)] < FileLen(*this, j)) {
                    ++idx[size_t(j)];
                    break;
                }
                idx[size_t(j)] = 1;
                if (OrigNDim > j) TxtWriteLn(F, "");
            }
        }
        return true;
    }
    if (FHeadTypeCode == "1C") {
        TxtWriteLn(F, std::to_string(NumString) + " Strings Length " + std::to_string(LenString) + " Header " + name +
                          " LongName " + longName + ";");
        // Records count from 1. A record lacking in StringRec becomes an empty line, so the number
        // of lines agrees with the NumString given in the size line.
        for (int32_t k = 1; k <= NumString; ++k)
            TxtWriteLn(F, size_t(k) < StringRec.size() ? StringRec[size_t(k)] : std::string());
        if (NumString <= 0) TxtWriteLn(F, "");
        return true;
    }
    if (FHeadTypeCode == "2I") {
        // A single row or column is described by one length: 1 by 5 and 5 by 1 both give "5", and
        // 2 by 3 gives "2 3". The data lines keep their shape, so 5 by 1 is still written as five
        // lines.
        std::string sizes = NumRow == 1   ? std::to_string(NumCol)
                            : NumCol == 1 ? std::to_string(NumRow)
                                          : std::to_string(NumRow) + " " + std::to_string(NumCol);
        TxtWriteLn(F, sizes + " Integer SpreadSheet Header " + name + " LongName " + longName + ";");
        for (int32_t r = 1; r <= NumRow; ++r) {
            std::string row;
            for (int32_t c = 1; c <= NumCol; ++c) {
                if (c > 1) row += ",";
                row += std::to_string(GetIntArrElm(r, c));
            }
            TxtWriteLn(F, row);
        }
        if (NumRow <= 0) TxtWriteLn(F, "");
        return true;
    }
    Emes = "unknown header type: " + Q(FHeadTypeCode) + " [WriteHeadAsText]";
    return false;
}

// ---- delimited lists -------------------------------------------------------------------

bool THVHeader::WriteHeadAsCSV(TTextFile& F, bool writedesc, bool writezeros, bool nolabrow, bool coeffcol,
                               bool headcol, char delimchar, std::string& Emes) {
    Emes.clear();
    // Headers of other types succeed without writing anything.
    if (FHeadTypeCode != "RE" && FHeadTypeCode != "RL") return true;
    IMathExcept guard = SetMathExceptMask(63);
    // Tested before the first line is written, so a header without its values leaves no
    // description or heading line behind.
    if (!HasValues(*this)) {
        Emes = "p1 is nil pointer at header " + Header + " [WriteHeadAsCSV]";
        return false;
    }
    if (writedesc)
        TxtWriteLn(F, "!Header: " + Name4(Header) + delimchar + " dimensions: " + DimString + " [" +
                          NumericDimString + "]" + delimchar + " description: " + Name);
    if (!nolabrow) {
        std::string line;
        if (headcol) line += "Header,";
        if (coeffcol) line += "Coeff,";
        TxtWriteLn(F, line + HeadingText(*this, delimchar) + "Value");
    }
    std::string prefix;
    if (headcol) prefix += Header + delimchar;
    if (coeffcol) prefix += GetCoeffName() + delimchar;
    const double* v = RealMat.Data();
    ForEachLabelled(*this, delimchar, [&](int64_t e, const std::string& labels) {
        // Returning true here skips the value and goes on with the walk.
        if (v[e] == 0 && !writezeros) return true;
        TxtWriteLn(F, prefix + labels + NumRep(v[e]));
        return true;
    });
    return true;
}

// Returns true in every case; the outcome is told by the text in QList and by nfound.
bool THVHeader::SomeElmsLessThan(std::string& QList, int32_t& nfound, double lolim, int32_t nmax, char delimchar,
                                 std::string& Emes) {
    Emes.clear();
    QList.clear();
    nfound = 0;
    IMathExcept guard = SetMathExceptMask(63);
    std::string heading, lines;
    if ((FHeadTypeCode == "RE" || FHeadTypeCode == "DE") && HasValues(*this)) {
        heading = HeadingText(*this, delimchar) + '\t' + "Value";
        const double* v = RealMat.Data();
        // The visitor counts an element before it tests the limit, so with nmax of 0 or less the
        // walk must not start, or one element would be listed.
        if (nfound < nmax)
            ForEachLabelled(*this, delimchar, [&](int64_t e, const std::string& labels) {
                if (v[e] < lolim) {
                    lines += "\r\n" + labels + " " + '\t' + NumRep(v[e]);
                    ++nfound;
                }
                return nfound < nmax;
            });
    }
    const std::string lim = NumRep(lolim);
    // The walk stops on reaching nmax, so it is not known whether more elements follow. With nmax
    // = 5, three finds give "There were 3 elements", while five give "The first 5 elements", even
    // if there are exactly five.
    if (nfound == 0)
        QList = "There were NO elements less than " + lim;
    else if (nfound < nmax)
        QList = "There were " + std::to_string(nfound) + " elements less than " + lim + ", as follows:\r\n" +
                heading + lines;
    else
        QList = "The first " + std::to_string(nfound) + " elements less than " + lim + " were:\r\n" + heading + lines;
    return true;
}

// ---- files ----------------------------------------------------------------------------

bool THVHeader::SaveHeaderAsHolTextFile(const std::string& fName, double Scale, std::string& Emes) {
    TTextFile F;
    const std::string tag = " [SaveHeaderAsHolTextFile]";
    if (!TxtCreate(F, fName, Emes)) {
        Emes += tag;
        return false;
    }
    // The silent close takes no error text, so the message of the failed write is kept. Tags are
    // added from the inside out, as in "... [WriteHeadAsText] [SaveHeaderAsHolTextFile]".
    if (!WriteHeadAsText(F, Scale, Emes)) {
        TxtCloseSilent(F);
        Emes += tag;
        return false;
    }
    // A failing close fails the whole call, even though all the text was handed over before.
    if (!TxtClose(F, Emes)) {
        Emes += tag;
        return false;
    }
    return true;
}

bool THVHeader::SaveHeaderAsCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow,
                                    bool coeffcol, bool headcol, char delimchar, std::string& Emes) {
    TTextFile F;
    const std::string tag = " [SaveHeaderAsCSVFile]";
    if (!TxtCreate(F, fName, Emes)) {
        Emes += tag;
        return false;
    }
    if (!WriteHeadAsCSV(F, writedesc, writezeros, nolabrow, coeffcol, headcol, delimchar, Emes)) {
        TxtCloseSilent(F);
        Emes += tag;
        return false;
    }
    if (!TxtClose(F, Emes)) {
        Emes += tag;
        return false;
    }
    return true;
}

bool THarData::SaveHARasHolTextFile(const std::string& fName, std::string& Emes) {
    TTextFile F;
    const std::string tag = " [SaveHARasHolTextFile]";
    if (!TxtCreate(F, fName, Emes)) {
        Emes += tag;
        return false;
    }
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        THVHeader* h = GetHeadItem(k);
        // Positions count from 1 and may be empty, for example after a comparison has released a
        // header.
        if (!h) continue;
        // Values go out unscaled. The first header that fails, including one of an unknown type,
        // ends the export of the whole file.
        if (!h->WriteHeadAsText(F, 1, Emes)) {
            TxtCloseSilent(F);
            Emes += tag;
            return false;
        }
    }
    if (!TxtClose(F, Emes)) {
        Emes += tag;
        return false;
    }
    return true;
}

bool THarData::SaveHARasCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow,
                                bool coeffcol, bool headcol, char delimchar, int32_t& nwrit, std::string& Emes) {
    // Set before the file is created, so the count is defined on every failure; after a failed
    // write it holds the headers finished before it.
    nwrit = 0;
    TTextFile F;
    const std::string tag = " [SaveHARasCSVFile]";
    if (!TxtCreate(F, fName, Emes)) {
        Emes += tag;
        return false;
    }
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        THVHeader* h = GetHeadItem(k);
        // WriteHeadAsCSV would accept other types and write nothing; passing over them here keeps
        // them out of nwrit.
        if (!h || (h->HeadType() != "RE" && h->HeadType() != "RL")) continue;
        if (!h->WriteHeadAsCSV(F, writedesc, writezeros, nolabrow, coeffcol, headcol, delimchar, Emes)) {
            TxtCloseSilent(F);
            Emes += tag;
            return false;
        }
        ++nwrit;
    }
    if (!TxtClose(F, Emes)) {
        Emes += tag;
        return false;
    }
    return true;
}

}  // namespace vx
