// The model fixture writer against the formats: trevo12's Statement file
// equals records built here by hand, and its Table file, read back by the
// compare tests' own Header Array parser, holds exactly the headers of a
// table written here by hand, with the values that matter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "compare/harparse.h"
#include "har/data_get.h"
#include "sys/open.h"

namespace hv {
namespace {

using filetest::le32;
using filetest::rec;

std::string pad(const std::string& s, std::size_t n) {
  std::string r = s;
  r.resize(n, ' ');
  return r;
}

std::string ints(std::initializer_list<std::uint32_t> v) {
  std::string s = "    ";
  for (std::uint32_t x : v) s += le32(x);
  return s;
}

class FixtureFormat : public auxtest::AuxFilesTest {};

TEST_F(FixtureFormat, Trevo12StatementFileIsTheHeadThenOneRecordPerGroup) {
  const fixture::Model m = fixture::trevo12();
  const std::string path = this->path("trevo12.axs");
  fixture::write_axs(path, fixture::axs_records(m));

  std::string want = rec("XSVN") + rec(ints({62})) + rec("BENF");
  want += rec(ints({0, 0, 0, 0}));    // NUMCVC XCVCSN NUMBVC XBVCSN
  want += rec(ints({21, 13, 0}));     // NUMIG TCSRIG TCSMVC
  want += rec(ints({6}));             // NUMIN
  want += rec(ints({2}));             // NUMFM
  want += rec(ints({0, 0}));          // TOPEQOCCINFO TOPVCOCCINFO
  want += rec("DXEN") + rec(ints({0, 0, 0, 0, 0, 0, 0, 0, 0}));
  want += rec("BPNF");
  // PGDODS PGDOEQ PGDOUD SKPSMD PGDSIM PGDOST LOWMEM PGDOWR ... ALLEXS
  want += rec(ints({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  // NUMCS NUMVC NUMEQ NUMFL NUMST NUMSS NUMRD NUMWR NUMDS NVCSTN NEQSTN
  // NCSSTN NUMAS NUMTR NUMCP
  want += rec(ints({6, 0, 0, 2, 7, 2, 1, 1, 0, 0, 0, 10, 0, 0, 0}));
  want += rec(ints({0, 0, 1, 0, 0}));  // NEQPG NDSPG NWRPG TNUMCE NEQSTP
  want += rec("    " + pad("trevo12.inf", 512));
  want += rec("    " + pad("at 12:13:51 on 28-SEP-2018", 40));
  want += rec("BCBC");
  const char* kinds[] = {"zd", "zd", "st", "st", "st", "st", "st", "ss", "ss", "st", "st",
                         "mf", "mf", "mf", "mf", "zd", "rd", "zd", "fm", "fm", "wr"};
  for (std::uint32_t g = 1; g <= 21; ++g) want += rec("    " + std::string(kinds[g - 1]) + le32(g));
  EXPECT_EQ(filetest::slurp(path), want);
}

TEST_F(FixtureFormat, LoopMarksAreElevenByteRecords) {
  fixture::Model m;
  m.groups = {{"st", 1, 1, 1, {}}, {"lp", 0, 2, 1, {}}, {"fm", 1, 3, 1, {}}, {"lp", 0, 4, 1, {}}};
  m.loops = {{"L1", 2, 4, 1, 1, 1}};
  const std::vector<std::string> r = fixture::axs_records(m);
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[r.size() - 3], "    lp" + le32(2) + "b");
  EXPECT_EQ(r[r.size() - 1], "    lp" + le32(4) + "e");
  EXPECT_EQ(r[r.size() - 2].size(), 10u);  // other statements never look like a loop mark
}

// Name, type, first and second dimension (strings and their length for
// "1C"; rows and columns for "2I").
struct Expected {
  const char* name;
  const char* type;
  int d1, d2;
};

const std::vector<Expected>& trevo12_table() {
  static const std::vector<Expected> t = {
      {"DTXT", "1C", 1, 40},  {"90CD", "1C", 1, 1},   {"XXPR", "2I", 2, 1},   {"XXCP", "1C", 1, 6},
      {"TSFN", "1C", 2, 256}, {"COPR", "2I", 1, 1},   {"TPCR", "2I", 1, 1},   {"PGCN", "2I", 13, 1},
      {"UDTP", "1C", 0, 1},   {"UDLC", "2I", 0, 1},   {"UDNC", "2I", 0, 1},   {"UDCP", "2I", 0, 1},
      {"UDCV", "2I", 0, 1},   {"IGTP", "1C", 21, 2},  {"IGLN", "2I", 21, 1},  {"IGCN", "2I", 21, 1},
      {"NCSR", "2I", 21, 1},  {"CSRI", "2I", 13, 1},  {"IGPS", "1C", 21, 1},  {"IGTN", "2I", 21, 1},
      {"FMHR", "1C", 2, 1},   {"FSLM", "2I", 2, 1},   {"FMLM", "2I", 30, 1},   {"FMIN", "1C", 2, 1},
      {"FMLC", "2I", 2, 1},   {"FMTP", "1C", 2, 1},   {"FMRA", "1C", 2, 1},   {"NMLP", "2I", 1, 1},
      {"LPIG", "2I", 0, 1},   {"LPIN", "2I", 0, 1},   {"LPSN", "2I", 0, 1},   {"LPMI", "2I", 0, 1},
      {"LPBE", "1C", 0, 1},   {"LPNM", "1C", 0, 32},  {"LPLV", "2I", 0, 1},   {"INNM", "1C", 6, 12},
      {"CSNM", "1C", 6, 12},  {"CNIN", "2I", 6, 1},   {"CSTN", "2I", 10, 1},  {"CSOW", "1C", 6, 1},
      {"CSSM", "1C", 6, 1},   {"CSTP", "1C", 6, 1},   {"CSAS", "1C", 6, 1},   {"CSVT", "1C", 6, 1},
      {"CSCL", "2I", 6, 1},   {"CSNU", "1C", 6, 1},   {"CSMD", "2I", 6, 1},   {"CSMC", "2I", 6, 1},
      {"CSIU", "1C", 6, 1},   {"CSDI", "2I", 6, 1},   {"CSLB", "1C", 6, 80},  {"CSRP", "2I", 6, 1},
      {"CSRT", "1C", 0, 1},   {"CSRC", "1C", 6, 1},   {"NUCS", "2I", 1, 1},   {"CSPI", "1C", 6, 1},   {"CSMT", "1C", 6, 2},
      {"STNM", "1C", 7, 12},  {"SZUB", "2I", 7, 1},   {"ELAD", "2I", 7, 1},   {"STLB", "1C", 7, 80},
      {"STEH", "1C", 7, 4},   {"STEF", "2I", 7, 1},   {"ELST", "1C", 7, 1},   {"STTP", "1C", 7, 1},
      {"STIS", "2I", 7, 1},   {"STIE", "2I", 7, 1},   {"STSI", "2I", 7, 1},   {"STEI", "2I", 7, 1},
      {"STTM", "1C", 7, 6},   {"STZC", "2I", 7, 1},   {"STZS", "1C", 7, 1},   {"STPS", "1C", 7, 1},
      {"NTSE", "2I", 7, 1},   {"SXPA", "2I", 0, 1},   {"NSSG", "2I", 7, 1},   {"SSGA", "1C", 0, 12},
      {"STEL", "1C", 12, 12}, {"LSTL", "1C", 12, 40}, {"SSLS", "2I", 2, 1},   {"SSBS", "2I", 2, 1},
      {"SSEF", "2I", 2, 1},   {"SSEH", "1C", 2, 4},   {"SSPS", "1C", 2, 1},   {"SSTP", "1C", 2, 1},
      {"FLSM", "1C", 2, 1},   {"FLTP", "1C", 2, 3},   {"FLST", "1C", 2, 1},   {"FLFM", "1C", 2, 1},
      {"FLLN", "1C", 2, 20},  {"FLAN", "1C", 2, 40},  {"FLTO", "1C", 2, 3},   {"FLSP", "1C", 2, 1},
      {"FLUS", "1C", 3, 1},   {"RDFN", "2I", 1, 1},   {"RDAG", "2I", 1, 7},   {"RDEI", "2I", 1, 7},
      {"RDIN", "1C", 1, 1},   {"RDHD", "1C", 1, 4},   {"RDTP", "1C", 1, 1},   {"RDLN", "1C", 1, 70},
      {"RDIH", "1C", 1, 1},   {"TRF1", "2I", 0, 1},   {"TRF2", "2I", 0, 1},   {"TRHD", "1C", 0, 4},
      {"TRIH", "1C", 0, 1},   {"WRFN", "2I", 1, 1},   {"WRHD", "1C", 1, 4},   {"WRVL", "1C", 1, 1},
      {"WRLN", "1C", 1, 70},  {"WRLB", "1C", 1, 80},  {"WRAG", "2I", 1, 7},   {"WREI", "2I", 1, 7},
      {"WRCN", "2I", 1, 1},   {"WRTB", "1C", 1, 1},   {"WRTN", "2I", 1, 1},   {"WRCV", "2I", 0, 1},
      {"WRVR", "1C", 1, 1},   {"WRTP", "1C", 1, 1},   {"WRMT", "1C", 1, 1},   {"DSLB", "1C", 0, 80},
      {"DSAG", "2I", 0, 7},   {"DSEI", "2I", 0, 7},   {"DSCN", "2I", 0, 1},   {"NOMF", "2I", 1, 1},
      {"MFDM", "2I", 4, 1},   {"MFCD", "2I", 4, 1},   {"MFMD", "1C", 4, 1},
      {"CITS", "1C", 1, 1},   {"SVFM", "1C", 1, 1},   {"MXDP", "2I", 1, 1},   {"VCNM", "1C", 0, 15},
      {"VCST", "1C", 0, 1},   {"VNIN", "2I", 0, 1},   {"VSTN", "2I", 0, 1},   {"VCPG", "1C", 0, 1},
      {"VCLB", "1C", 0, 80},  {"NCSV", "2I", 0, 1},   {"CSMV", "2I", 0, 1},   {"VCLV", "2I", 0, 1},
      {"VCLC", "1C", 0, 16},  {"VCVT", "1C", 0, 1},   {"VCBE", "2I", 0, 1},   {"VCTP", "1C", 0, 1},
      {"VCHO", "1C", 0, 1},   {"CVTP", "1C", 0, 1},   {"BVTP", "1C", 0, 1},   {"EQNM", "1C", 0, 20},
      {"EQLB", "1C", 0, 80},  {"EQST", "1C", 0, 1},   {"ENIN", "2I", 0, 1},   {"ESTN", "2I", 0, 1},
      {"EQPG", "1C", 0, 1},   {"ENSB", "2I", 0, 1},   {"EOIN", "2I", 0, 1},   {"VOIN", "2I", 0, 1},
      {"VOSI", "2I", 0, 1},   {"CPIN", "2I", 11, 0},  {"CPCH", "1C", 0, 63},
  };
  return t;
}

std::vector<std::int32_t> column(const vxparse::Header* h) {
  std::vector<std::int32_t> v;
  for (const auto& row : h->ints) v.push_back(row.at(0));
  return v;
}

TEST_F(FixtureFormat, Trevo12TableFileHoldsTheHandWrittenHeaderTable) {
  const fixture::Model m = fixture::trevo12();
  const std::string path = this->path("trevo12.axt");
  fixture::write_axt(path, fixture::axt_headers(m));
  const vxparse::File f = vxparse::ParseFile(path);
  ASSERT_TRUE(f.ok) << f.error;

  // The model's headers, in order, after whatever the file's creation adds.
  const auto& table = trevo12_table();
  std::vector<std::string> names = f.Names();
  ASSERT_GE(names.size(), table.size());
  names.erase(names.begin(), names.end() - static_cast<std::ptrdiff_t>(table.size()));
  for (std::size_t k = 0; k < table.size(); ++k) {
    const Expected& e = table[k];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(names[k], e.name);
    const vxparse::Header* h = f.Find(e.name);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->type, e.type);
    ASSERT_EQ(h->descInts.size(), 3u);
    EXPECT_EQ(h->descInts[1], e.d1);
    if (e.d1 > 0) {
      EXPECT_EQ(h->descInts[2], e.d2);
    }
  }

  using V = std::vector<std::int32_t>;
  using S = std::vector<std::string>;
  EXPECT_EQ(f.Find("DTXT")->Lines(), S{"at 12:13:51 on 28-SEP-2018"});
  EXPECT_EQ(f.Find("STNM")->Lines(), (S{"COM", "SRC", "IND", "ALL", "DST", "SRCIND", "COMDST"}));
  EXPECT_EQ(column(f.Find("SZUB")), (V{2, 2, 2, 4, 2, 4, 4}));
  EXPECT_EQ(column(f.Find("ELAD")), (V{1, 3, 5, 7, 11, 0, 0}));
  EXPECT_EQ(f.Find("ELST")->Lines(), (S{"f", "f", "f", "f", "f", "p", "p"}));
  EXPECT_EQ(f.Find("STEL")->Lines(),
            (S{"c1", "c2", "dom", "imp", "i1", "i2", "c1", "c2", "i1", "i2", "hou", "exp"}));
  EXPECT_EQ(f.Find("IGTP")->Lines(), (S{"zd", "zd", "st", "st", "st", "st", "st", "ss", "ss", "st", "st",
                                        "mf", "mf", "mf", "mf", "zd", "rd", "zd", "fm", "fm", "wr"}));
  EXPECT_EQ(column(f.Find("IGTN")), (V{0, 0, 1, 2, 3, 4, 5, 1, 2, 6, 7, 1, 2, 3, 4, 0, 1, 0, 1, 2, 1}));
  EXPECT_EQ(column(f.Find("NCSR")), (V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 6, 1}));
  EXPECT_EQ(column(f.Find("CSRI")), (V{1, 2, 3, 4, 5, 6, 6, 5, 2, 1, 4, 3, 6}));
  EXPECT_EQ(column(f.Find("IGLN"))[18], 20);
  EXPECT_EQ(column(f.Find("IGLN"))[19], 22);
  EXPECT_EQ(column(f.Find("CSTN")), (V{6, 6, 7, 7, 6, 7, 3, 2, 5, 1}));
  EXPECT_EQ(f.Find("CSNM")->Lines(), (S{"SI2SRC", "SI2IND", "CD2COM", "CD2DST", "FLOW", "IRIO4D"}));
  EXPECT_EQ(column(f.Find("FSLM")), (V{0, 30}));
  EXPECT_EQ(column(f.Find("FMLM")), (V{2, 5, 6, 6, 7, 6, 1, 2, 0, 5, 0, 3, 1, 1, 0, 5, 0, 2,
                                       1, 4, 0, 6, 0, 5, 1, 3, 0, 6, 0, 1}));
  EXPECT_EQ(column(f.Find("FMLC")), (V{6, 6}));
  EXPECT_EQ(column(f.Find("MFDM")), (V{6, 6, 7, 7}));
  EXPECT_EQ(column(f.Find("MFCD")), (V{2, 3, 1, 5}));
  EXPECT_EQ(column(f.Find("SSLS")), (V{1, 3}));
  EXPECT_EQ(column(f.Find("SSBS")), (V{4, 4}));
  EXPECT_EQ(f.Find("FLUS")->Lines(), (S{"n", "n", "n"}));
  // Both actual names are left to the Command file.
  EXPECT_EQ(f.Find("FLST")->Lines(), (S{"u", "u"}));
  EXPECT_EQ(f.Find("FLAN")->Lines(), (S{"", ""}));
  EXPECT_EQ(f.Find("RDIN")->Lines(), S{"y"});
  EXPECT_EQ(f.Find("RDAG")->ints, (std::vector<V>{V{6, 7, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(f.Find("WRAG")->ints, (std::vector<V>{V{3, 2, 5, 1, 0, 0, 0}}));
  EXPECT_EQ(column(f.Find("WRCN")), V{6});
  EXPECT_EQ(column(f.Find("COPR")), V{4});
  EXPECT_EQ(column(f.Find("PGCN"))[10], 0);
  EXPECT_EQ(column(f.Find("NMLP")), V{0});
}

TEST_F(FixtureFormat, TestsMayAlterHeadersBeforeWriting) {
  fixture::Model m = fixture::trevo12();
  std::vector<fixture::Header> hs = fixture::axt_headers(m);
  fixture::find_header(hs, "CSOW")->strings[0] = "Y";
  const std::string path = this->path("altered.axt");
  fixture::write_axt(path, hs);
  const vxparse::File f = vxparse::ParseFile(path);
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.Find("CSOW")->Lines()[0], "Y");
}

TEST_F(FixtureFormat, DataFileHoldsTheReadArray) {
  const fixture::Model m = fixture::trevo12();
  fixture::write_data_files(dir_.string(), m);
  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, path("trevo12in.har"), "old", "header", ok, e);
  ASSERT_TRUE(ok);
  std::vector<float> x(16, -1.0f);
  std::string lname(70, ' ');
  getrmc(u, "FLOW", x, 4, 4, 4, 4, lname, e);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(x[static_cast<std::size_t>(k)], static_cast<float>(k + 1));
}

TEST_F(FixtureFormat, DataArraysCarrySetAndElementInformationWhereAsked) {
  fixture::Model m;
  fixture::DataArray a;
  a.header = "SALE";
  a.lname = "Sales by commodity and region";
  a.coefficient = "SALES";
  a.sets = {"COM", "REG"};
  a.elements = {{"food", "manuf", "serv"}, {"north", "south"}};
  a.values = {1, 2, 3, 4, 5, 6};
  m.data_files = {fixture::DataFile{"sets.har", {a}, {}, {}}};
  fixture::write_data_files(dir_.string(), m);
  const vxparse::File f = vxparse::ParseFile(path("sets.har"));
  ASSERT_TRUE(f.ok) << f.error;
  const vxparse::Header* h = f.Find("SALE");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->type, "RE");
  ASSERT_TRUE(h->hasSetRecord);
  EXPECT_EQ(h->setNames, (std::vector<std::string>{"COM", "REG"}));
  ASSERT_EQ(h->elements.size(), 2u);
  EXPECT_EQ(h->elements[0], (std::vector<std::string>{"food", "manuf", "serv"}));
  EXPECT_EQ(h->elements[1], (std::vector<std::string>{"north", "south"}));
  EXPECT_EQ(h->values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace hv
