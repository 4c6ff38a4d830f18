// The Coefficient Values (CVL) file of the trevo12 fixture. The check of a
// CVL file stands apart from how the file was made: here a child of the
// set-build driver takes the first pass statement by statement (subsets,
// mappings, the READ, formula 20, the WRITE) and then writes the CVL file
// as the end of the pass does; a whole run of the program leaves the same
// file. Read back by an independent parser: the 32 tables with their long
// names and the fixture's sets, READs and coefficients; coefficients 1 to
// 6 once each, the mappings as integers, FLOW equal to the input and
// IRIO4D to the reference loops, each long name "name label" cut at 70.
// Then whole runs of the program asking for the file: its history lines,
// and the same values whether coefficients are released after their last
// use (written as they go) or kept to the end of the pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "cmf/data_files.h"
#include "cmf/result_units.h"
#include "compare/harparse.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "fixture_model.h"
#include "har/header_transfer.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/projection_map.h"
#include "model/rwd_statements.h"
#include "model/subset_map_store.h"
#include "model/subset_statements.h"
#include "run/cvl_files.h"
#include "run/trevo12_numbers.h"
#include "setbuild_driver.h"
#include "sys/creation.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using namespace ::hv::trevo12;
using V = std::vector<std::string>;
using Ints = std::vector<std::vector<int32_t>>;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// A label longer than a long name holds.
const std::string kLongFlowLabel =
    "Flows by source-industry and commodity-destination, at basic prices, in millions of dollars";

Ints column(std::initializer_list<int32_t> v) {
  Ints r;
  for (int32_t x : v) r.push_back({x});
  return r;
}

// The checks of a CVL file of the fixture whose FLOW carries `flow_label`.
void check_trevo12_cvl(const std::string& file, const std::string& flow_label) {
  const vxparse::File f = vxparse::ParseFile(file);
  ASSERT_TRUE(f.ok) << f.error;
  const struct {
    const char* name;
    const char* lname;
  } tables[] = {{"VRNO", "SLC version number"},
                {"SZUB", "SZUB"},
                {"SSZ ", "SSZ - set sizes"},
                {"SIST", "STIST - intertemporal set start positions"},
                {"STNM", "STNM - set names"},
                {"STTP", "STTP - set types: i (intertemporal) or n (non-intertemporal)"},
                {"STIM", "STISTM - intertemporal set element stems"},
                {"ELST", "STELST"},
                {"STLB", "STLB"},
                {"ELAD", "ELAD"},
                {"STEL", "STEL - short set element names"},
                {"LSTL", "LongSTEL - long set element names"},
                {"SSMP", "SSMAP"},
                {"SSIO", "SSIOS"},
                {"SSMS", "SSMPST"},
                {"SSLS", "SSLTSN"},
                {"SSBS", "SSBGSN"},
                {"STPS", "STVODURAR"},
                {"SSPS", "SSVODURAR"},
                {"RDTX", "RDTXOR"},
                {"RDLN", "RDLNM"},
                {"LCNH", "Last coefficient number which may be here"},
                {"CSNM", "CSNAM"},
                {"CSNI", "CSNIND"},
                {"CSSN", "CSSTN"},
                {"CSLB", "CSLB"},
                {"CSTP", "CSTP"},
                {"CSMD", "CSMPDM"},
                {"CSMC", "CSMPCD"},
                {"CSPS", "CSVODURAR"},
                {"IGPS", "IGVODURAR"},
                {"CSCL", "CSCALC"}};
  for (const auto& t : tables) {
    const vxparse::Header* h = f.Find(t.name);
    ASSERT_NE(h, nullptr) << t.name;
    EXPECT_EQ(tf_trim(h->longName), t.lname) << t.name;
  }
  // Every header once: the tables and 0001 to 0006.
  V names = f.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a header twice";
  for (const char* c : {"0001", "0002", "0003", "0004", "0005", "0006"}) EXPECT_NE(f.Find(c), nullptr) << c;

  EXPECT_EQ(f.Find("STNM")->Lines(), (V{"COM", "SRC", "IND", "ALL", "DST", "SRCIND", "COMDST"}));
  EXPECT_EQ(f.Find("SSZ ")->ints, column({2, 2, 2, 4, 2, 4, 4}));
  EXPECT_EQ(f.Find("SSLS")->ints, column({kCom, kInd}));
  EXPECT_EQ(f.Find("SSBS")->ints, column({kAll, kAll}));
  EXPECT_EQ(f.Find("SSMP")->ints, column({1, 2, 3, 4}));
  EXPECT_EQ(f.Find("SSMS")->ints, column({1, 3, 5}));
  EXPECT_EQ(f.Find("RDLN")->Lines(), (V{"Flows"}));
  EXPECT_EQ(f.Find("LCNH")->ints, column({kNumCoefs}));
  EXPECT_EQ(f.Find("CSNM")->Lines(), (V{"SI2SRC", "SI2IND", "CD2COM", "CD2DST", "FLOW", "IRIO4D"}));
  EXPECT_EQ(f.Find("CSNI")->ints, column({1, 1, 1, 1, 2, 4}));
  EXPECT_EQ(f.Find("CSSN")->ints, column({kSrcInd, kSrcInd, kComDst, kComDst, kSrcInd, kComDst, kInd, kSrc, kDst, kCom}));
  EXPECT_EQ(f.Find("CSTP")->Lines(), (V{"i", "i", "i", "i", "r", "r"}));
  EXPECT_EQ(f.Find("CSMD")->ints, column({kSrcInd, kSrcInd, kComDst, kComDst, 0, 0}));
  EXPECT_EQ(f.Find("CSMC")->ints, column({kSrc, kInd, kCom, kDst, 0, 0}));

  // The mappings as integers.
  const Ints odd = column({1, 2, 1, 2}), half = column({1, 1, 2, 2});
  EXPECT_EQ(f.Find("0001")->ints, odd);
  EXPECT_EQ(f.Find("0002")->ints, half);
  EXPECT_EQ(f.Find("0003")->ints, odd);
  EXPECT_EQ(f.Find("0004")->ints, half);
  EXPECT_EQ(tf_trim(f.Find("0001")->longName), "SI2SRC Projection of set 6 onto set 2");
  // FLOW as read, IRIO4D as the loops give it.
  std::vector<double> flow(16);
  for (int k = 0; k < 16; ++k) flow[static_cast<std::size_t>(k)] = k + 1;
  EXPECT_EQ(f.Find("0005")->values, flow);
  EXPECT_EQ(f.Find("0005")->longName, tf_fit("FLOW " + flow_label, 70));
  const std::vector<float> ref = trevo12test::irio4d_reference();
  EXPECT_EQ(f.Find("0006")->values, std::vector<double>(ref.begin(), ref.end()));
  EXPECT_EQ(f.Find("0006")->dims, (std::vector<int64_t>{2, 2, 2, 2, 1, 1, 1}));
  EXPECT_EQ(tf_trim(f.Find("0006")->longName), "IRIO4D Four-dimensional input-output table");
}

// The first pass of a run that does not simulate, then its CVL file.
void first_pass_then_cvl(const std::string& cvl) {
  std::string e(70, ' ');
  Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    for (std::int32_t k = 1; k <= 7; ++k)
      m.csdim[at7(m.mmncs, c, k)] = k <= m.csnind[at(c)] ? m.ssz[at(m.csstn[at(m.csstnp[at(c)] + k - 1)])] : 1;
    m.cscalc[at(c)] = 'y';
    m.csow[at(c)] = false;
  }
  // The preliminary pass places the subset maps; the sizing after it
  // closes their index.
  dxinc1().prelim = true;
  for (std::int32_t g : kSubsetGroups) mgniss(g, e);
  dxinc1().prelim = false;
  m.ssmpst[at(m.numss + 1)] = dxinc6().nssmp + 1;
  trevo12test::start_first_pass();
  for (std::int32_t g : kSubsetGroups) mgniss(g, e);
  for (std::int32_t g : kMappingGroups) mgpmp(m.igtbn[at(g)], e);
  mgdorwd(kReadGroup, e);
  trevo12test::formula20();
  mgdorwd(kWriteGroup, e);
  clnwhf(mgrun1().wrun, "keep", e);

  Mgslc1& sc = mgslc1();
  sc.slcun = trevo12test::open_har(cvl, "new", "CVLUN ");
  sc.slcop = false;
  MgwacvArgs a;
  a.acttp = "slc";
  a.stssact = "all";
  a.wrcvl = true;
  a.numucs = m.numcs;
  a.echo1 = true;
  a.fstpas = true;
  mgwacv(a, e);
}

class Trevo12Cvl : public auxtest::AuxFilesTest {};

TEST_F(Trevo12Cvl, FirstPassWritesTheTablesAndEveryCoefficientOnce) {
  const fs::path folder = auxtest::setbuild_folder("Trevo12Cvl");
  const std::string cvl = (folder / "trevo12.cvl").string();
  setbuild::Run r;
  for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
  r.real_values[kFlow] = std::vector<float>(16, 0.0f);
  r.real_values[kIrio4d] = std::vector<float>(16, -1.0f);
  r.after_sets = [cvl] { first_pass_then_cvl(cvl); };
  const auto child = [&folder, &r] {
    fs::current_path(folder);
    fixture::Model mod = fixture::trevo12();
    mod.reads[0].args = {kSrcInd, kComDst, 0, 0, 0, 0, 0};
    mod.writes[0].args = {kInd, kSrc, kDst, kCom, 0, 0, 0};
    mod.writes[0].vltp = 'c';
    mod.coefficients[kFlow - 1].label = kLongFlowLabel;
    setbuild::run(folder.string(), mod, r);
  };
  HV_EXPECT_EXIT_CAPTURED(child(), 0, "cvl");
  const std::string out = testing_child::read_captured("cvl").out;
  EXPECT_NE(out.find("(Writing the Coefficient Values (CVL) file.)"), std::string::npos) << out;
  EXPECT_NE(out.find("CVL (Coefficient Values) file [for Morvantis] is"), std::string::npos) << out;
  check_trevo12_cvl(cvl, kLongFlowLabel);
}

// The program asked for a CVL file in a folder of the test's own, with
// the words added to the Command file.
auxtest::ProgramRun run_with_cvl(const std::string& name, const std::string& words) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-cvl" / name;
  auxtest::model_folder(dir, fixture::trevo12());
  std::ofstream((dir / "run.cmf").string()) << fixture::trevo12_command_file() << "cvl file = yes ;\n" << words;
  return auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
}

TEST_F(Trevo12Cvl, ProgramWritesTheFileWhetherOrNotCoefficientsAreReleased) {
  const fs::path root = fs::path(HV_BINARY_DIR) / "test-trevo12-cvl";
  const std::string label = fixture::trevo12().coefficients[kFlow - 1].label;
  const auxtest::ProgramRun low = run_with_cvl("low", "");
  ASSERT_EQ(low.status, 0) << low.out;
  EXPECT_NE(low.out.find("\n  (Writing the Coefficient Values (CVL) file.)\n"), std::string::npos) << low.out;
  const auxtest::ProgramRun kept = run_with_cvl("kept", "data job low memory = no ;\n");
  ASSERT_EQ(kept.status, 0) << kept.out;
  const std::string a = (root / "low" / "run.cvl").string(), b = (root / "kept" / "run.cvl").string();
  {
    SCOPED_TRACE("released as they go");
    check_trevo12_cvl(a, label);
  }
  {
    SCOPED_TRACE("kept to the end of the pass");
    check_trevo12_cvl(b, label);
  }

  const vxparse::File f = vxparse::ParseFile(a);
  ASSERT_TRUE(f.ok) << f.error;
  const std::regex moment("at [0-9]{2}:[0-9]{2}:[0-9]{2} on [0-9]{2}-[A-Z]{3}-[0-9]{4}");
  V history;
  for (const std::string& line : f.Find("XXHS")->Lines()) history.push_back(std::regex_replace(line, moment, "<when>"));
  EXPECT_EQ(history, (V{"This SLC file was created", " <when> by the program",
                        "  <trevo12 28-SEP-2018 (a MERQO-generated program)>.", "Command file was \"run.cmf\""}));
  EXPECT_EQ(tf_trim(f.Find("XXTD")->longName), "when CVL file created");
  // Subsets of sets that are not intertemporal have no offset of their own.
  EXPECT_EQ(f.Find("SSIO")->ints, column({-9653, -9653}));

  // The compare utility: the same values, header by header.
  const auxtest::ProgramRun v = auxtest::run_in(
      root, "'" + (fs::path(HV_BINARY_DIR) / "Vendrix").string() + "' low/run.cvl kept/run.cvl d.har D", root);
  ASSERT_EQ(v.status, 0) << v.out;
  const vxparse::File d = vxparse::ParseFile((root / "d.har").string());
  ASSERT_TRUE(d.ok) << d.error;
  for (const char* h : {"0005", "0006"}) {
    const vxparse::Header* x = d.Find(h);
    ASSERT_NE(x, nullptr) << h << "\n" << v.out;
    EXPECT_EQ(x->values, std::vector<double>(16, 0.0)) << h;
  }
}

}  // namespace
}  // namespace hv
