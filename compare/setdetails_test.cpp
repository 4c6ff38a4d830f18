// Tests of the set and element labels of real headers: reading and writing
// the RE record, generated set names, storing sets, adding a dimension and
// zero-filled copies.
#include "setdetails.h"

#include <gtest/gtest.h>

#include "hvheader.h"
#include "testbytes.h"

using namespace vx;
using vxtest::HarBytes;

namespace {

// Checks the labels of real headers by building record bytes with HarBytes, reading them through
// GetREData and comparing names, status letters and element lists with what was put in. ReadRE
// runs that path and returns everything in a ReadResult, while RealHeader makes a fresh unlabelled
// header for the tests that write, store, clone or extend labels. Labels appear in two orders:
// redetails is indexed by file dimension j, whereas OrigDims, SetNames and SetElements hold the
// same dimension at 8 - j. So RDelst[1] belongs with SetElements[7], and most expectations depend
// on that pairing.
struct ReadResult {
    bool ok;
    std::string emes;
    TREDetails RE;
    int32_t ndim = -1;
    THVSetElements elms;
    TSetNames names;
};

// Reads the RE record (and its element-name records) from 4-byte-form bytes
// for a header of the given dimensions (memory order).
ReadResult ReadRE(const HarBytes& h, const TDims& dims) {
    // The stream gets its own copy of the bytes, so one HarBytes can be read more than once.
    TMemoryStream s(std::vector<unsigned char>(h.out));
    ReadResult r;
    THAExtraInfo X;
    InitHAExtraInfo(X);
    THAV3Info V3;
    r.ok = GetREData(s, r.RE, r.ndim, dims, r.elms, r.names, false, X, V3, true, r.emes);
    return r;
}

// Returns a header ready for labelling. The checks are EXPECT and not ASSERT because a fatal gtest
// assertion can only stand in a function that returns void.
PHVHeader RealHeader(const std::string& name, int32_t ndim, const TDims& dims) {
    PHVHeader h;
    std::string emes;
    EXPECT_TRUE(CreateUnLabelledRE(h, name, "long " + name, ndim, dims, true, emes)) << emes;
    EXPECT_TRUE(h->CompleteHeaderRecord(emes)) << emes;
    return h;
}

}  // namespace

// Each block builds one record and reads it with dimensions in memory order. Good records come
// first, then a table of bad ones with the error each must give.
TEST(SetDetails, ReadingTheRecord) {
    const TDims d23{1, 1, 1, 1, 1, 3, 2};  // file dimensions 2 and 3
    {
        HarBytes h;
        // The leading 1 is the number of element lists that follow. Only dimension 1 has status
        // 'k', so exactly one strings1C block is appended for it.
        h.setRecord(1, true, 2, "coef", true, {"REG", "COM"}, "kn", {0, 0}, {});
        h.strings1C({"north", "south"}, 12);
        ReadResult r = ReadRE(h, d23);
        ASSERT_TRUE(r.ok) << r.emes;
        EXPECT_EQ(r.ndim, 2);
        EXPECT_EQ(r.RE.RDelst[2], 'u');  // 'n' is read as 'u'
        EXPECT_EQ(r.RE.csname, "coef");
        EXPECT_EQ(r.names[7], "REG");
        EXPECT_EQ(r.names[6], "COM");
        // Element lists are numbered from 1 with an unused entry 0, so two names make a vector of
        // three strings.
        EXPECT_EQ(r.elms[7], (THVDim1<std::string>{"", "north", "south"}));
        EXPECT_TRUE(r.elms[6].empty());
    }
    {
        // A single-element dimension: its name stands as the set name.
        HarBytes h;
        // The element name goes in with trailing blanks and comes out trimmed. It replaces the set
        // name only in the memory-order names; StName[2] keeps "SEC". The element number 3 is kept
        // as well, although the dimension has length 1.
        h.setRecord(0, true, 2, "c", true, {"REG", "SEC"}, "ue", {0, 3}, {"manuf  "});
        ReadResult r = ReadRE(h, TDims{1, 1, 1, 1, 1, 1, 2});
        ASSERT_TRUE(r.ok) << r.emes;
        EXPECT_EQ(r.names[6], "manuf");
        EXPECT_EQ(r.RE.StName[2], "SEC");
        EXPECT_EQ(r.elms[6], (THVDim1<std::string>{"", "manuf"}));
        EXPECT_EQ(r.RE.ElNo[2], 3);
    }
    {
        // "Unk5" on a 'u' dimension of length 5 is a generated name; on a
        // 'k' dimension it is a real one.
        HarBytes h;
        // The name is in capitals while UnknownSetName produces "Unk5", so this also shows that
        // the comparison with a generated name ignores case.
        h.setRecord(1, true, 2, "c", true, {"UNK5", "UNK5"}, "uk", {0, 0}, {});
        h.strings1C({"a", "b", "c", "d", "e"}, 12);
        ReadResult r = ReadRE(h, TDims{1, 1, 1, 1, 1, 5, 5});
        ASSERT_TRUE(r.ok) << r.emes;
        EXPECT_EQ(r.names[7], "");
        EXPECT_EQ(r.names[6], "UNK5");
    }
    {
        // Nine dimensions: the first seven are kept, the fields after the
        // last two are still read in place.
        HarBytes h;
        // Element numbers 1 and 5 sit at dimensions 7 and 9. ElNo[7] can come out as 1, and "e7"
        // can be found, only if the reader steps over the entries of dimensions 8 and 9 in every
        // array.
        h.setRecord(0, true, 9, "wide", true, {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"},
                    "uuuuuueuu", {0, 0, 0, 0, 0, 0, 1, 0, 5}, {"e7"});
        ReadResult r = ReadRE(h, TDims::Ones());
        ASSERT_TRUE(r.ok) << r.emes;
        EXPECT_EQ(r.RE.AcDim, 9);
        EXPECT_EQ(r.RE.csname, "wide");
        EXPECT_EQ(r.RE.StName[7], "S7");
        EXPECT_EQ(r.RE.RDelst[7], 'e');
        EXPECT_EQ(r.RE.ElNo[7], 1);
        EXPECT_EQ(r.RE.neltrd, 1);
        // The one element name read lands in entry 1, although it belongs to dimension 7.
        EXPECT_EQ(r.RE.eltnam[1], "e7");
    }
    {
        HarBytes h;
        // A record without any dimensions is valid. Since ndim starts at -1, the 0 below proves
        // that the reader set it.
        h.setRecord(0, false, 0, "", false, {}, "", {}, {});
        ReadResult r = ReadRE(h, TDims::Ones());
        ASSERT_TRUE(r.ok) << r.emes;
        EXPECT_EQ(r.ndim, 0);
        EXPECT_FALSE(r.RE.AcDmKn);
    }
    // One faulty record, the dimensions to read it with, and the beginning of the error it must
    // produce.
    struct Bad {
        const char* what;
        HarBytes h;
        TDims dims;
        std::string emes;
    };
    std::vector<Bad> bad;
    {
        HarBytes h;
        h.setRecord(0, true, 1, "c", true, {"S"}, "x", {0}, {});
        bad.push_back({"status x", h, TDims::Ones(), "RDelst not k, e, u or n [GetOrgREData] [GetREData]"});
    }
    {
        HarBytes h;
        // Two dimensions have status 'e' but one element name is supplied, so the reader runs out
        // at the second: J=2 against NEltrd=1.
        h.setRecord(0, true, 2, "c", true, {"S", "T"}, "ee", {1, 1}, {"one"});
        bad.push_back({"neltrd", h, TDims::Ones(), "neltrd mismatch: J=2,NEltrd=1 [GetOrgREData] [GetREData]"});
    }
    {
        HarBytes h;
        // The shared name REG means one list for both dimensions, but d23 gives them lengths 2 and
        // 3, which a single set cannot satisfy.
        h.setRecord(1, true, 2, "c", true, {"REG", "REG"}, "kk", {0, 0}, {});
        h.strings1C({"a", "b"}, 12);
        bad.push_back({"two sizes", h, d23, "Set REG has 2 different sizes in same header.  [GetOrgREData]"});
    }
    {
        HarBytes h;
        // The record announces two lists while its only 'k' dimension accounts for one.
        h.setRecord(2, true, 1, "c", true, {"REG"}, "k", {0}, {});
        h.strings1C({"a", "b"}, 12);
        bad.push_back({"sets to read", h, TDims{1, 1, 1, 1, 1, 1, 2}, "SetsToRead mismatch [GetOrgREData]"});
    }
    {
        HarBytes h;
        // Sixteen is the first dimension count beyond the limit of 15 quoted in the message.
        h.setRecord(0, true, 16, "c", true, std::vector<std::string>(16, "S"), std::string(16, 'u'),
                    std::vector<int64_t>(16, 0), {});
        bad.push_back({"AcDim 16", h, TDims::Ones(), "AcDim too large=16 but max is 15 [GetOrgREData]"});
    }
    {
        HarBytes h;
        h.setRecord(0, true, 1, "c", true, {"S"}, "u", {0}, std::vector<std::string>(16, "e"));
        bad.push_back({"16 element names", h, TDims::Ones(), "Number of element names out of range: 16"});
    }
    for (Bad& b : bad) {
        ReadResult r = ReadRE(b.h, b.dims);
        EXPECT_FALSE(r.ok) << b.what;
        // rfind with position 0 can match only at the start, so this is a prefix test and any text
        // after the expected part is ignored.
        EXPECT_EQ(r.emes.rfind(b.emes, 0), 0u) << b.what << ": " << r.emes;
    }
}

TEST(SetDetails, WritingMatchesTheLayoutAndReadsBack) {
    // The memory-order lengths 3, 2, 2 at the end are file dimensions 3, 2 and 1, which is why
    // fileDims below begins 2, 2, 3.
    PHVHeader h = RealHeader("W", 3, TDims{1, 1, 1, 1, 3, 2, 2});
    h->redetails.csname = "coef";
    h->StoreSetDetails(1, "REG", THVDim1<std::string>{"", "north", "south"});
    h->StoreSetDetails(2, "REG", THVDim1<std::string>{"", "north", "south"});
    h->StoreSetDetails(3, "", THVDim1<std::string>{});
    // Starts as true so that the check below shows SetUpStKnow clearing it.
    bool lost = true;
    SetUpStKnow(h->redetails, lost, h->OrigDims);
    EXPECT_FALSE(lost);
    EXPECT_EQ(h->redetails.StName[3], "Unk3");
    std::string emes;
    ASSERT_TRUE(h->ValidREDetails(emes)) << emes;
    TMemoryStream s;
    TDims fileDims{2, 2, 3, 1, 1, 1, 1};
    ASSERT_TRUE(WriteOrgREData(s, h->redetails, fileDims, h->SetElements, true, emes)) << emes;
    HarBytes want;
    // Dimensions 1 and 2 share REG, so the expected bytes announce one list and carry it once. The
    // reader must then hand that list to both dimensions.
    want.setRecord(1, true, 3, "coef", true, {"REG", "REG", "Unk3"}, "kku", {0, 0, 0}, {});
    want.strings1C({"north", "south"}, 12);
    EXPECT_EQ(s.Bytes(), want.out);

    ReadResult r = ReadRE(want, h->OrigDims);
    ASSERT_TRUE(r.ok) << r.emes;
    EXPECT_EQ(r.ndim, 3);
    EXPECT_EQ(r.names[7], "REG");
    EXPECT_EQ(r.names[6], "REG");
    EXPECT_EQ(r.names[5], "");  // the generated name disappears again
    EXPECT_EQ(r.RE.RDelst[3], 'u');
    EXPECT_EQ(r.elms[6], r.elms[7]);

    // A 'k' dimension without its list cannot be written.
    h->SetElements[7].clear();
    EXPECT_FALSE(WriteOrgREData(s, h->redetails, fileDims, h->SetElements, true, emes));
    EXPECT_EQ(emes, "nil SetElements for i=1 [WriteOrgREData]");
}

TEST(SetDetails, ValidityAndStoring) {
    // Each step mends the complaint just reported and so exposes the next one: stknow, set name,
    // element number, element name. AcDim is spoiled at the end, when everything else is valid.
    PHVHeader h = RealHeader("V", 2, TDims{1, 1, 1, 1, 1, 3, 2});
    std::string emes;
    EXPECT_FALSE(h->ValidREDetails(emes));
    EXPECT_EQ(emes, "stknow false Header:\"V   \" HeadType:\"RE\" OrgHeadType:\"\" [ValidREDetails]");
    h->redetails.stknow = true;
    EXPECT_FALSE(h->ValidREDetails(emes));
    EXPECT_EQ(emes.rfind("StName blank Header:", 0), 0u);
    h->redetails.StName[1] = "A";
    h->redetails.StName[2] = "B";
    h->redetails.RDelst[2] = 'e';
    EXPECT_FALSE(h->ValidREDetails(emes));
    EXPECT_EQ(emes.rfind("elno<=0", 0), 0u);
    h->redetails.ElNo[2] = 1;
    EXPECT_FALSE(h->ValidREDetails(emes));
    EXPECT_EQ(emes.rfind("eltnam blank", 0), 0u);
    h->redetails.eltnam[2] = "x";
    EXPECT_TRUE(h->ValidREDetails(emes)) << emes;
    h->redetails.AcDim = 3;
    EXPECT_FALSE(h->ValidREDetails(emes));
    EXPECT_EQ(emes.rfind("acdim<>OrigNDim", 0), 0u);

    // A single-element dimension keeps its status when a set is stored.
    h->StoreSetDetails(2, "SEC", THVDim1<std::string>{"", "x"});
    EXPECT_EQ(h->redetails.RDelst[2], 'e');
    THVDim1<std::string> src{"", "a", "b", "c"};
    // The source has three elements but the length passed is 2, so only "a" and "b" are stored,
    // matching file dimension 1.
    ASSERT_TRUE(h->StoreNewSetDetails(1, "ABC", src, 2, emes));
    EXPECT_EQ(h->SetElements[7], (THVDim1<std::string>{"", "a", "b"}));
    EXPECT_EQ(h->redetails.RDelst[1], 'k');
    EXPECT_EQ(h->SetNames[7], "ABC");
    EXPECT_EQ(h->CountUnLabelledDims(), 2);

    PSetRec none;
    EXPECT_TRUE(FreeSetRec(none, emes));
    PSetRecArr arr;
    // A count left at 3 with no array must still be reset to 0.
    int32_t count = 3;
    EXPECT_TRUE(FreeSetRecArr(arr, count, emes));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(AllocSetRec(none, emes));
    // The first call filled the pointer, and a filled pointer is refused, not replaced.
    EXPECT_FALSE(AllocSetRec(none, emes));
    EXPECT_EQ(emes, "pointer should be nil [SafeGetMem][AllocSetRec]");
}

TEST(SetDetails, AddingADimension) {
    PHVHeader h = RealHeader("ADD", 2, TDims{1, 1, 1, 1, 1, 3, 2});
    h->StoreSetDetails(1, "REG", THVDim1<std::string>{"", "n", "s"});
    h->redetails.csname = "cf";
    // The same source header serves both rounds, so AddADim must leave it usable.
    for (bool atLeft : {false, true}) {
        PSetRec ns;
        std::string emes;
        ASSERT_TRUE(AllocSetRec(ns, emes));
        ns->SetLen = 4;
        ns->SetName = "NEW";
        ns->ElmsKnown = true;
        ns->SetElms = {"", "w", "x", "y", "z"};
        PHVHeader out;
        ASSERT_TRUE(h->AddADim(ns, atLeft, true, out, emes)) << emes;
        // A successful call takes the new set away from the caller and leaves the pointer empty.
        EXPECT_FALSE(ns);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->OrigNDim, 3);
        EXPECT_EQ(out->GetCoeffName(), "cf");
        EXPECT_EQ(out->Name, "long ADD");
        std::vector<int64_t> dims;
        std::vector<std::string> names;
        for (int k = 1; k <= 3; ++k) {
            // Reads the lengths back in file order, to line up with StName. The unnamed dimension
            // of length 3 gets the generated name "Unk3" in the result.
            dims.push_back(out->OrigDims[8 - k]);
            names.push_back(out->redetails.StName[k]);
        }
        if (atLeft) {
            EXPECT_EQ(dims, (std::vector<int64_t>{4, 2, 3}));
            EXPECT_EQ(names, (std::vector<std::string>{"NEW", "REG", "Unk3"}));
        } else {
            EXPECT_EQ(dims, (std::vector<int64_t>{2, 3, 4}));
            EXPECT_EQ(names, (std::vector<std::string>{"REG", "Unk3", "NEW"}));
        }
        // Lengths 2, 3 and 4 give 24 values whichever side the new dimension is on.
        EXPECT_EQ(out->RealMat.Count(), 24);
    }
    // Seven dimensions are the most a header can have, so adding an eighth must fail.
    PHVHeader seven = RealHeader("SEV", 7, TDims{2, 2, 2, 2, 2, 2, 2});
    PSetRec ns;
    std::string emes;
    ASSERT_TRUE(AllocSetRec(ns, emes));
    ns->SetLen = 2;
    PHVHeader out;
    EXPECT_FALSE(seven->AddADim(ns, false, false, out, emes));
    EXPECT_EQ(emes, "Cannot make 8-dim array [AddADim]");
    PSetRec nil;
    EXPECT_FALSE(h->AddADim(nil, false, false, out, emes));
    EXPECT_EQ(emes, "Unexpected Nil Pointer NewSet [AddADim]");
}

TEST(SetDetails, ZeroFilledCopies) {
    PHVHeader h = RealHeader("CPY", 1, TDims{1, 1, 1, 1, 1, 1, 3});
    h->StoreSetDetails(1, "S3", THVDim1<std::string>{"", "a", "b", "c"});
    // The indices run in file order here: the leading 2 picks the second of the three elements.
    h->RealMat.SetValueRx(5, TDims{2, 1, 1, 1, 1, 1, 1});
    PHVHeader z;
    std::string emes;
    ASSERT_TRUE(h->CloneREHeaderNull(z, emes)) << emes;
    EXPECT_EQ(z->SetNames[7], "S3");
    EXPECT_EQ(z->SetElements[7], h->SetElements[7]);
    EXPECT_EQ(z->RealMat.GetValueRx(TDims{2, 1, 1, 1, 1, 1, 1}), 0);
    EXPECT_EQ(h->RealMat.GetValueRx(TDims{2, 1, 1, 1, 1, 1, 1}), 5);
    // Changing the clone's list must not reach the source, so the clone needs element lists of its
    // own.
    z->SetElements[7][1] = "changed";
    EXPECT_EQ(h->SetElements[7][1], "a");

    THVDim1<std::string> s;
    PHVHeader c;
    ASSERT_TRUE(Create1C(c, "C", "c", s, 0, 4, emes));
    PHVHeader z2;
    EXPECT_FALSE(c->CloneREHeaderNull(z2, emes));
    EXPECT_EQ(emes, "Expected RE header Type [CloneREHeaderNull]");
}

TEST(SetDetails, SetRecordArrays) {
    PHVHeader h = RealHeader("SR", 2, TDims{1, 1, 1, 1, 1, 2, 3});
    h->StoreSetDetails(1, "ABC", THVDim1<std::string>{"", "a", "b", "c"});
    THVSetRecArr sets;
    std::string emes;
    // Gives one record per actual dimension and leaves the remaining entries empty. An unlabelled
    // dimension still gets a record, with ElmsKnown false.
    ASSERT_TRUE(h->GetHVSetRecArr(sets, emes)) << emes;
    ASSERT_TRUE(sets[1] && sets[2]);
    EXPECT_FALSE(sets[3]);
    EXPECT_EQ(sets[1]->SetLen, 3);
    EXPECT_TRUE(sets[1]->ElmsKnown);
    EXPECT_EQ(sets[2]->SetDesc, "No description");
    EXPECT_FALSE(sets[2]->ElmsKnown);

    PHVHeader t = RealHeader("T", 2, TDims{1, 1, 1, 1, 1, 2, 3});
    ASSERT_TRUE(SetREDetailsFromHVSetRecArr(sets, "tc", 2, t.get(), emes)) << emes;
    EXPECT_EQ(t->redetails.RDelst[1], 'k');
    EXPECT_EQ(t->redetails.RDelst[2], 'u');
    EXPECT_EQ(t->SetElements[7], h->SetElements[7]);
    // The call above has already filled the element lists of t, so a second labelling of the same
    // header is refused. The failures below use fresh headers to get past this check.
    EXPECT_FALSE(SetREDetailsFromHVSetRecArr(sets, "tc", 2, t.get(), emes));
    EXPECT_EQ(emes, "expected all SetElements to be nil [SetREDetailsFromHVSetRecArr]");
    PHVHeader u = RealHeader("U", 2, TDims{1, 1, 1, 1, 1, 2, 3});
    // The records are still in place after the earlier calls, so sets[2] can be altered here.
    // Element names with ElmsKnown false contradict each other.
    sets[2]->SetElms = {"", "x"};
    EXPECT_FALSE(SetREDetailsFromHVSetRecArr(sets, "tc", 2, u.get(), emes));
    EXPECT_EQ(emes, "(not ElmsKnown) but SetElms<>nil [SetREDetailsFromHVSetRecArr]");
    PHVHeader w = RealHeader("W", 1, TDims{1, 1, 1, 1, 1, 1, 3});
    // With one dimension, entry 2 has to be empty, but sets[2] is still filled.
    EXPECT_FALSE(SetREDetailsFromHVSetRecArr(sets, "tc", 1, w.get(), emes));
    EXPECT_EQ(emes, "expected a nil Set pointer [SetREDetailsFromHVSetRecArr]");
    EXPECT_FALSE(SetREDetailsFromHVSetRecArr(sets, "tc", 2, nullptr, emes));
    EXPECT_EQ(emes, "Unexpected Nil Pointer [SetREDetailsFromHVSetRecArr]");
}
