// The set, element and subset headers of result files: the "ha" tables read
// back by the independent parser, the leaving out of VoduRar sets and
// subsets with their renumbering, the "4b" records checked against bytes
// built here, and the writers' stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/stop.h"
#include "model/mqmgcom1.h"
#include "result_headers_support.h"
#include "run/solution_sets.h"

namespace hv {
namespace {

using namespace resulttest;
using CV = std::vector<char>;

// Four sets: A (3 names), B (VoduRar, 2 names), C (intertemporal, 2
// names), D (size not known, upper bound 5, names not known); three
// subsets: C of A, B of A (VoduRar), C of D, with maps of SSZ(small)
// values each.
struct Sets {
  SV stnam = {"A", "B", "C", "D"};
  IV stsz = {3, 2, 2, -1};
  SV stlb = {"set A", "set B", "set C", "set D"};
  CV stelst = {'k', 'k', 'k', 'u'};
  CV stvodurar = {'n', 'y', 'n', 'n'};
  CV sttp = {'n', 'n', 'i', 'n'};
  SV stel = {"a1", "a2", "a3", "b1", "b2", "c1", "c2", "", ""};
  IV elad = {1, 4, 6, 0};
  IV ssltsn = {3, 2, 3};
  IV ssbgsn = {1, 1, 4};
  IV ssios = {0, 0, 7};
  IV ssmpst = {1, 3, 5};
  CV ssvodurar = {'n', 'y', 'n'};
  IV ssmp = {2, 3, 1, 2, 9, 8};
  Sets() {
    for (std::string& s : stel) s = pad(s, 12);
  }
  void sts(std::int32_t u, const char* wt, bool know, bool ignore, std::string& e) const {
    wrsts(u, wt, 4, 4, stnam, stsz, stlb, know, ignore, 4, stvodurar, e);
  }
  void stels(std::int32_t u, const char* wt, bool know, bool ignore, bool writeelad, std::string& e) const {
    wrstel(u, wt, 4, 4, stsz, stelst, static_cast<std::int32_t>(stel.size()), stel, know, ignore, 4, stvodurar,
           writeelad, elad, e);
  }
  void ssmps(std::int32_t u, const char* wt, bool know, bool ignore, std::string& e) const {
    wrssmp(u, wt, 3, 3, ssltsn, ssbgsn, ssios, ssmpst, 4, 4, sttp, stsz, 6, 6, ssmp, know, ignore, 4, stvodurar, 3,
           ssvodurar, e);
  }
};

class SolutionSets : public ResultHeaders {
 protected:
  void SetUp() override {
    ResultHeaders::SetUp();
    Mqmgcom1& m = mqmgcom1();
    m.stszub = {3, 2, 2, 5};
  }
};

TEST_F(SolutionSets, AllSetsAsHeaders) {
  const Sets s;
  const std::int32_t u = new_ha("sets.har");
  // Known but not ignored: every set is written, VoduRar ones included.
  s.sts(u, "ha", true, false, e_);
  s.stels(u, "ha", true, false, true, e_);
  s.ssmps(u, "ha", true, false, e_);
  close_keep(u);
  const vxparse::File f = parse("sets.har");
  EXPECT_EQ(f.Names(), (SV{"XXWT", "STNM", "SSZ ", "STLB", "ELST", "STEL", "ELAD", "STTP", "SSLS", "SSBS", "SSIO",
                          "SSMS", "SSMP"}));
  EXPECT_EQ(strings(f.Find("STNM")), (SV{pad("A", 12), pad("B", 12), pad("C", 12), pad("D", 12)}));
  EXPECT_EQ(f.Find("STNM")->longName, pad("STNAM(NUMST) - names of the sets", 70));
  EXPECT_EQ(column(f.Find("SSZ ")), (IV{3, 2, 2, -1}));
  EXPECT_EQ(f.Find("SSZ ")->longName, pad("SSZ(NUMST) - sizes of the sets", 70));
  EXPECT_EQ(strings(f.Find("STLB")).at(3), pad("set D", 80));
  EXPECT_EQ(f.Find("STLB")->longName, pad("STLB(NUMST) - labelling information for the sets", 70));
  EXPECT_EQ(strings(f.Find("ELST")), (SV{"k", "k", "k", "u"}));
  EXPECT_EQ(f.Find("ELST")->longName, "STELST(NUMST) - whether sets have known elements (k means known)      ");
  // 7 known names; D's size is unknown but it is not "k", so no upper bound.
  EXPECT_EQ(strings(f.Find("STEL")), (SV(s.stel.begin(), s.stel.begin() + 7)));
  EXPECT_EQ(f.Find("STEL")->longName, pad("STEL array", 70));
  EXPECT_EQ(column(f.Find("ELAD")), s.elad);
  EXPECT_EQ(strings(f.Find("STTP")), (SV{"n", "n", "i", "n"}));
  EXPECT_EQ(column(f.Find("SSLS")), s.ssltsn);
  EXPECT_EQ(column(f.Find("SSBS")), s.ssbgsn);
  EXPECT_EQ(column(f.Find("SSIO")), s.ssios);
  EXPECT_EQ(column(f.Find("SSMS")), s.ssmpst);
  EXPECT_EQ(column(f.Find("SSMP")), s.ssmp);
  EXPECT_EQ(f.Find("SSMP")->longName, pad("SSMP(NSSMP) - Values of subset mappings - starts at header SSMS", 70));
  EXPECT_EQ(f.Find("SSMS")->longName, pad("SSMPST(NUMSS) - Start position in SSMP of subset mappings", 70));
}

TEST_F(SolutionSets, VoduRarSetsAndSubsetsLeftOut) {
  Sets s;
  // D's size is known: filtering needs every kept "k" set of size 0 or more.
  s.stsz[3] = 0;
  s.stelst[3] = 'k';
  const std::int32_t u = new_ha("ord.har");
  s.sts(u, "ha", true, true, e_);
  s.stels(u, "ha", true, true, true, e_);
  s.ssmps(u, "ha", true, true, e_);
  close_keep(u);
  const vxparse::File f = parse("ord.har");
  EXPECT_EQ(strings(f.Find("STNM")), (SV{pad("A", 12), pad("C", 12), pad("D", 12)}));
  EXPECT_EQ(column(f.Find("SSZ ")), (IV{3, 2, 0}));
  EXPECT_EQ(strings(f.Find("ELST")), (SV{"k", "k", "k"}));
  EXPECT_EQ(strings(f.Find("STEL")), (SV{s.stel[0], s.stel[1], s.stel[2], s.stel[5], s.stel[6]}));
  EXPECT_EQ(column(f.Find("ELAD")), (IV{1, 4, 6}));
  EXPECT_EQ(strings(f.Find("STTP")), (SV{"n", "i", "n"}));
  // Subset 2 (of the VoduRar set) goes; set 3 becomes 2, set 4 becomes 3;
  // the maps keep SSZ of their small set values each, restarted from 1.
  EXPECT_EQ(column(f.Find("SSLS")), (IV{2, 2}));
  EXPECT_EQ(column(f.Find("SSBS")), (IV{1, 3}));
  EXPECT_EQ(column(f.Find("SSIO")), (IV{0, 7}));
  EXPECT_EQ(column(f.Find("SSMS")), (IV{1, 3}));
  EXPECT_EQ(column(f.Find("SSMP")), (IV{2, 3, 9, 8}));
}

TEST_F(SolutionSets, OrdinarySubsetReferringToAVoduRarSetGetsZero) {
  Sets s;
  s.ssbgsn[0] = 2;  // subset 1 now lies in the VoduRar set B
  const std::int32_t u = new_ha("zero.har");
  s.ssmps(u, "ha", true, true, e_);
  close_keep(u);
  const vxparse::File f = parse("zero.har");
  EXPECT_EQ(column(f.Find("SSBS")), (IV{0, 3}));
}

TEST_F(SolutionSets, NothingLeftOutUnlessAskedAndNeeded) {
  struct Case {
    bool know, ignore;
    CV flags;
  };
  const Case cases[] = {
      {true, false, {'n', 'y', 'n', 'n'}},   // known, not ignored
      {false, true, {'n', 'y', 'n', 'n'}},   // not known
      {true, true, {'n', 'n', 'n', 'n'}},    // nothing VoduRar
  };
  int k = 0;
  for (const Case& c : cases) {
    Sets s;
    s.stvodurar = c.flags;
    const std::string name = "case" + std::to_string(++k) + ".har";
    const std::int32_t u = new_ha(name);
    s.sts(u, "ha", c.know, c.ignore, e_);
    close_keep(u);
    EXPECT_EQ(strings(parse(name).Find("STNM")).size(), 4u) << name;
  }
}

TEST_F(SolutionSets, RecordFormBytes) {
  const Sets s;
  const std::int32_t u = open_binary("sets.bin", "new");
  s.sts(u, "4b", true, false, e_);
  s.ssmps(u, "4b", true, false, e_);
  close_keep(u);
  const std::string expect =
      rec("STNM") + string_chain(s.stnam, 12) + rec("STSZ") + int_chain(s.stsz) + rec("STLB") +
      string_chain(s.stlb, 80) + rec("STTP") + string_chain({"n", "n", "i", "n"}, 1) + rec("SSI1") +
      int_chain(s.ssltsn) + int_chain(s.ssbgsn) + int_chain(s.ssios) + int_chain(s.ssmpst) + rec("SSMP") +
      int_chain(s.ssmp);
  EXPECT_TRUE(bytes("sets.bin") == expect);

  // Elements: "ELST", then one record per known set of size 0 or more
  // (VoduRar ones too); "STEL" and "ELAD" follow as headers, which only a
  // Header Array unit takes, so the child writing on this plain unit ends
  // there.
  // The child runs the test again in a process of its own: the file's
  // folder must not depend on the process.
  const std::string elements = hartest::scratch_dir() + "/elements.bin";
  const std::int32_t e = filetest::new_unit();
  bool ok = false;
  std::filesystem::remove(elements);
  opflpn(e, elements, "new", "unformatted", ok, e_);
  ASSERT_TRUE(ok);
  EXPECT_EXIT(
      {
        testing_child::redirect_streams("elements");
        s.stels(e, "4b", true, false, true, e_);
        hv::end_process(0);
      },
      [](int) { return true; }, "");
  close_keep(e);
  const std::string lead = rec("ELST") + string_chain({"k", "k", "k", "u"}, 1) + rec("E001") +
                           string_chain({"a1", "a2", "a3"}, 12) + rec("E002") + string_chain({"b1", "b2"}, 12) +
                           rec("E003") + string_chain({"c1", "c2"}, 12);
  const std::string got = filetest::slurp(elements);
  ASSERT_GE(got.size(), lead.size());
  EXPECT_TRUE(got.substr(0, lead.size()) == lead);
}

TEST_F(SolutionSets, Stops) {
  const Sets s;
  const std::int32_t u = new_ha("stops.har");
  HAR_EXPECT_STOP(s.sts(u, "xx", true, false, e_), 4, "E-Unexpected WriteType:xx");
  Sets bad = s;
  bad.stvodurar[2] = 'q';
  HAR_EXPECT_STOP(bad.stels(u, "ha", true, true, false, e_), 4, "E-Unexpected STVodurar value:q");
  HAR_EXPECT_STOP(wrsts(u, "ha", 4, 4, s.stnam, s.stsz, s.stlb, true, true, 3, s.stvodurar, e_), 4,
                  "E-DimSTVodurar error");
  Sets badss = s;
  badss.ssvodurar[0] = 'x';
  HAR_EXPECT_STOP(badss.ssmps(u, "ha", true, true, e_), 4, "E-Unexpected SSVodurar value:x");
  Sets longnames = s;
  for (std::string& n : longnames.stel) n = pad(n, 40);
  HAR_EXPECT_STOP(longnames.stels(u, "ha", true, false, false, e_), 4, "E-Unexpected size of STEL(1)");
  close_keep(u);

  // Set 1000 with known elements has no record name in the "4b" form.
  const std::int32_t b = open_binary("many.bin", "new");
  SV names(1000, "S");
  IV sizes(1000, 0);
  SV labels(1000, "");
  CV status(1000, 'u');
  CV vr(1000, 'n');
  status[999] = 'k';
  sizes[999] = 1;
  const SV el = {pad("e1", 12)};
  HAR_EXPECT_STOP(wrstel(b, "4b", 1000, 1000, sizes, status, 1, el, true, false, 1000, vr, false, IV(1000, 1), e_), 4,
                  "Unable to write header Eddd for set 1000");
  close_keep(b);
}

TEST_F(SolutionSets, EightByteMapsWrittenAsFourByte) {
  const Sets s;
  const std::int32_t u = new_ha("i8.har");
  const std::vector<std::int64_t> ios(s.ssios.begin(), s.ssios.end());
  const std::vector<std::int64_t> st(s.ssmpst.begin(), s.ssmpst.end());
  const std::vector<std::int64_t> mp(s.ssmp.begin(), s.ssmp.end());
  wrssmpi8(u, "ha", 3, 3, s.ssltsn, s.ssbgsn, ios, st, 4, 4, s.sttp, s.stsz, 6, 6, mp, true, false, 4, s.stvodurar,
           3, s.ssvodurar, e_);
  const std::vector<std::int64_t> big = {std::int64_t{1} << 40};
  HAR_EXPECT_STOP(wrssmpi8(u, "ha", 3, 3, s.ssltsn, s.ssbgsn, ios, st, 4, 4, s.sttp, s.stsz, 1, 1, big, true, false,
                           4, s.stvodurar, 3, s.ssvodurar, e_),
                  4, "E-IntI8 is too large");
  close_keep(u);
  const vxparse::File f = parse("i8.har");
  EXPECT_EQ(column(f.Find("SSIO")), s.ssios);
  EXPECT_EQ(column(f.Find("SSMS")), s.ssmpst);
  EXPECT_EQ(column(f.Find("SSMP")), s.ssmp);
}

}  // namespace
}  // namespace hv
