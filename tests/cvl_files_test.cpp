// The coefficient-value files of a simulating run, written pass by pass as
// the end of a pass writes them: the first pass, VoduRar pass 1 with and
// without pass 3, pass 3, and the extra pass of a temporary UDC file. The
// model is made in code: sets COM, IND and ALL, the subset COM of ALL,
// one READ, and five coefficients:
//   1 V      real (COM), its values change in the simulation
//   2 MAP    integer set mapping COM -> ALL
//   3 VR     real (COM), VoduRar only
//   4 NEVER  real (IND), never calculated
//   5 SCAL   real scalar
//   6 SYS    real (COM), system-initiated (numucs = 5)
// The files are read back by an independent parser (names, long names,
// tables) and by the Header Array reader (values).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "auxfiles_support.h"
#include "compare/harparse.h"
#include "core/stop.h"
#include "fixture_model.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/header_transfer.h"
#include "model/pass_state.h"
#include "model/value_tables_test_support.h"
#include "run/avc_file.h"
#include "run/cvl_files.h"
#include "sys/filetest_support.h"
#include "sys/oscmd.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using value_tables::arrays;
using V = std::vector<std::string>;

const V kSetTables = {"SZUB", "SSZ ", "SIST", "STNM", "STTP", "STIM", "ELST", "STLB", "ELAD",
                      "STEL", "LSTL", "SSMP", "SSIO", "SSMS", "SSLS", "SSBS", "STPS", "SSPS"};
const V kCoefTables = {"RDTX", "RDLN", "LCNH", "CSNM", "CSNI", "CSSN", "CSLB",
                       "CSTP", "CSMD", "CSMC", "CSPS", "IGPS", "CSCL"};

V join(std::initializer_list<V> parts) {
  V all;
  for (const V& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

V sorted(V v) {
  std::sort(v.begin(), v.end());
  return v;
}

class CoefficientFiles : public value_tables::ValueTables {
 protected:
  void SetUp() override {
    ValueTables::SetUp();
    filetest::standard_switches();
    hvseha("off", e_);
    mgslc1() = Mgslc1();
    run_settings().cpdoac = false;
    psimmod1() = Psimmod1();
    mgrun1().fstpas = false;
    // The openers' retries do not wait.
    os_state().sleep_seconds = [](std::int32_t) {};
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "cvl-files" / info->name();
    if (!::testing::internal::InDeathTestChild()) fs::remove_all(dir_);
    fs::create_directories(dir_);

    Mqmgcom1& m = mqmgcom1();
    const std::int32_t com = add_set("COM", {"c1", "c2"});
    const std::int32_t ind = add_set("IND", {"i1"});
    const std::int32_t all = add_set("ALL", {"c1", "c2", "i1"});
    add_subset(com, all);
    m.numig = 2;
    m.igvodurar[1] = 'y';
    m.numrd = 1;
    m.rdtxor[0] = 'h';
    m.rdlnm[0] = tf_fit("Flows", 70);
    const char* labels[] = {"Values", "Commodities in all", "After-simulation part", "Not calculated", "Scalar",
                            "System-initiated"};
    add_coef("V", 'r', {com});
    add_coef("MAP", 'i', {com});
    add_coef("VR", 'r', {com});
    add_coef("NEVER", 'r', {ind});
    add_coef("SCAL", 'r', {});
    add_coef("SYS", 'r', {com});
    for (std::int32_t c = 1; c <= m.numcs; ++c) {
      m.cslb[value_tables::at(c)] = tf_fit(labels[c - 1], 80);
      m.cscalc[value_tables::at(c)] = c == 4 ? 'n' : 'y';
      m.csow[value_tables::at(c)] = false;
    }
    m.csmpdm[1] = com;
    m.csmpcd[1] = all;
    m.csvodurar[2] = 'y';
    arrays().reals[1] = {1.0f, 0.1f};
    arrays().ints[2] = {1, 2};
    arrays().reals[3] = {5.0f, 6.0f};
    arrays().reals[4] = {7.0f};
    arrays().reals[5] = {4.0f};
    arrays().reals[6] = {8.0f, 9.0f};
    m.csisallocated[3] = true;
  }

  void TearDown() override {
    reset_os_state();
    ValueTables::TearDown();
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The SLC, UDC and AVC files beside a Solution file, open new.
  CoefficientFilesPass open_files(bool udc, bool avc) {
    CoefficientFilesPass p;
    Mgslc1& sc = mgslc1();
    sc.slcun = trevo12test::open_har(path("run1.slc"), "new", "SLCUN ");
    sc.slcop = true;
    p.slc = true;
    p.slcfil = tf_fit(path("run1.slc"), 512);
    p.base.numucs = 5;
    p.base.echo1 = true;
    if (udc) {
      p.udc = true;
      p.base.udcun = trevo12test::open_har(path("run1.udc"), "new", "UDCUN ");
      p.base.udcfil = tf_fit(path("run1.udc"), 512);
    }
    if (avc) {
      p.base.wravc = true;
      p.base.avcun = trevo12test::open_har(path("run1.avc"), "new", "AVCUN ");
    }
    return p;
  }

  // One pass: the first pass of the run, or VoduRar pass 1 or 3.
  void pass(CoefficientFilesPass& p, int vodurar) {
    Psimmod1& ps = psimmod1();
    ps.vodurarpass1 = vodurar == 1;
    ps.vodurarpass3 = vodurar == 3;
    p.first = vodurar == 0;
    p.base.fstpas = vodurar == 0;
    mgrun1().fstpas = p.base.fstpas;
    coefficient_value_files(p, e_);
  }

  // The simulation changes V.
  void simulate() {
    arrays().reals[1] = {3.0f, 0.2f};
    arrays().reals[5] = {6.0f};
  }

  vxparse::File parse(const std::string& name) const {
    vxparse::File f = vxparse::ParseFile(path(name));
    EXPECT_TRUE(f.ok) << name << ": " << f.error;
    return f;
  }

  // Long name of header `h`, trailing blanks removed.
  std::string lname(const vxparse::File& f, const std::string& h) const {
    const vxparse::Header* x = f.Find(h);
    return x == nullptr ? "(missing " + h + ")" : std::string(tf_trim(x->longName));
  }

  fs::path dir_;
};

// Every table header once, in the first pass, pass 1 and pass 3.
TEST_F(CoefficientFiles, VodurarPartFillsEachFileOncePassByPass) {
  CoefficientFilesPass p = open_files(true, true);
  p.base.dovodurarpass1 = p.base.dovodurarpass3 = p.dovodurarpass2 = true;
  pass(p, 0);
  EXPECT_TRUE(mgslc1().slcop);
  simulate();
  pass(p, 1);
  EXPECT_TRUE(mgslc1().slcop) << "closed only in pass 3";
  pass(p, 3);
  EXPECT_FALSE(mgslc1().slcop);

  const vxparse::File slc = parse("run1.slc");
  EXPECT_EQ(sorted(slc.Names()),
            sorted(join({{"VRNO"}, kSetTables, kCoefTables, {"0001", "0002", "0005", "0006", "U001", "U002", "U005", "U006", "0003"}})));
  EXPECT_EQ(lname(slc, "0001"), "V Values");
  EXPECT_EQ(lname(slc, "U001"), "[Updated] V Values");
  EXPECT_EQ(lname(slc, "0003"), "VR [Vodurar] After-simulation part");
  // The never-calculated coefficient is listed, without values.
  EXPECT_EQ(slc.Find("CSNM")->Lines(), (V{"V", "MAP", "VR", "NEVER", "SCAL", "SYS"}));
  EXPECT_EQ(slc.Find("CSCL")->Lines(), (V{"y", "y", "y", "n", "y", "y"}));
  EXPECT_EQ(slc.Find("LCNH")->ints, (std::vector<std::vector<int32_t>>{{6}}));
  EXPECT_EQ(slc.Find("VRNO")->ints, (std::vector<std::vector<int32_t>>{{6}}));
  EXPECT_EQ(slc.Find("SSMP")->ints, (std::vector<std::vector<int32_t>>{{1}, {2}}));
  EXPECT_EQ(slc.Find("STEL")->Lines(), (V{"c1", "c2", "i1", "c1", "c2", "i1"}));
  EXPECT_EQ(trevo12test::read_header(path("run1.slc"), "0001").values, (std::vector<float>{1.0f, 0.1f}));
  EXPECT_EQ(trevo12test::read_header(path("run1.slc"), "U001").values, (std::vector<float>{3.0f, 0.2f}));
  EXPECT_EQ(trevo12test::read_header(path("run1.slc"), "0002", true).ints, (std::vector<std::int32_t>{1, 2}));

  // The UDC file stops at numucs.
  const vxparse::File udc = parse("run1.udc");
  EXPECT_EQ(sorted(udc.Names()),
            sorted(join({{"VRNO"}, kSetTables, kCoefTables, {"0001", "0002", "0005", "0003"}})));
  EXPECT_EQ(udc.Find("LCNH")->ints, (std::vector<std::vector<int32_t>>{{5}}));
  EXPECT_EQ(udc.Find("CSNM")->Lines().size(), 5u);
  EXPECT_EQ(trevo12test::read_header(path("run1.udc"), "0001").values, (std::vector<float>{3.0f, 0.2f}));

  // The AVC file: tables, the VoduRar values and the averages.
  const vxparse::File avc = parse("run1.avc");
  EXPECT_EQ(sorted(avc.Names()),
            sorted(join({{"VRNO"}, kSetTables, kCoefTables, {"0001", "0002", "0005", "0003"}})));
  EXPECT_EQ(lname(avc, "0001"), "V             (Average values)");
  const float avg = static_cast<float>((static_cast<double>(0.1f) + static_cast<double>(0.2f)) * 0.5);
  EXPECT_EQ(trevo12test::read_header(path("run1.avc"), "0001").values, (std::vector<float>{2.0f, avg}));
  EXPECT_EQ(trevo12test::read_header(path("run1.avc"), "0002", true).ints, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(trevo12test::read_header(path("run1.avc"), "0005").values, (std::vector<float>{5.0f}));
  EXPECT_EQ(avc.Find("0005")->Count(), 1);
}

// Without a VoduRar part pass 1 completes and closes everything.
TEST_F(CoefficientFiles, PassOneWithoutPassThreeClosesTheFiles) {
  CoefficientFilesPass p = open_files(true, true);
  p.base.dovodurarpass1 = true;
  pass(p, 0);
  simulate();
  pass(p, 1);
  EXPECT_FALSE(mgslc1().slcop);
  EXPECT_TRUE(mgslc1().kpslc);
  const V tables = join({{"VRNO"}, kSetTables, kCoefTables});
  EXPECT_EQ(sorted(parse("run1.slc").Names()), sorted(join({tables, {"0001", "0002", "0005", "0006", "U001", "U002", "U005", "U006"}})));
  EXPECT_EQ(sorted(parse("run1.udc").Names()), sorted(join({tables, {"0001", "0002", "0005"}})));
  EXPECT_EQ(sorted(parse("run1.avc").Names()), sorted(join({tables, {"0001", "0002", "0005"}})));
  EXPECT_EQ(trevo12test::read_header(path("run1.avc"), "0001").values[0], 2.0f);
}

// System-initiated coefficients reach a UDC file with the setting.
TEST_F(CoefficientFiles, SystemCoefficientsSettingCoversNumcs) {
  CoefficientFilesPass p = open_files(true, false);
  p.base.dovodurarpass1 = true;
  p.base.slcasc = true;
  pass(p, 0);
  pass(p, 1);
  const vxparse::File udc = parse("run1.udc");
  EXPECT_EQ(udc.Find("LCNH")->ints, (std::vector<std::vector<int32_t>>{{6}}));
  EXPECT_NE(udc.Find("0006"), nullptr);
}

// The averages under the compare utility, against the test's own values;
// a string-valued coefficient has none; a new SLC file that the run does
// not keep is deleted once the averages have read it.
TEST_F(CoefficientFiles, AveragesEqualTheTestsUnderTheCompareUtility) {
  Mqmgcom1& m = mqmgcom1();
  m.cstp[3] = 's';
  m.cscalc[3] = 'y';
  m.csisallocated[3] = false;
  mgslc1().delnewslc = true;
  CoefficientFilesPass p = open_files(true, true);
  p.base.dovodurarpass1 = true;
  pass(p, 0);
  simulate();
  testing::internal::CaptureStdout();
  pass(p, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("(Writing Average values of all Coefficients to AVC file.)"), std::string::npos) << out;
  EXPECT_NE(out.find("Closing and deleting new SLC file"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(path("run1.slc")));

  fixture::Model expect;
  fixture::DataArray v;
  v.header = "0001";
  v.lname = "V averages";
  v.rows = 2;
  v.values = {2.0f, static_cast<float>((static_cast<double>(0.1f) + static_cast<double>(0.2f)) * 0.5)};
  v.coefficient = "V";
  v.sets = {"COM"};
  v.elements = {{"c1", "c2"}};
  expect.data_files = {fixture::DataFile{"expect.avc", {v}, {}, {}}};
  fixture::write_data_files(dir_.string(), expect);
  const auxtest::ProgramRun r =
      auxtest::run_in(dir_, std::string(HV_BINARY_DIR) + "/Vendrix run1.avc expect.avc d.har D", dir_);
  ASSERT_EQ(r.status, 0) << r.out;
  const vxparse::File d = parse("d.har");
  std::size_t paired = 0;
  for (const vxparse::Header& h : d.headers) {
    if (h.type != "RE" || h.values.empty()) continue;
    ++paired;
    for (double x : h.values) EXPECT_EQ(x, 0.0) << h.name;
  }
  EXPECT_GE(paired, 1u) << r.out;
}

// A problem in one average: every file is closed, then the run stops.
TEST_F(CoefficientFiles, ArithmeticProblemClosesEveryFileThenStops) {
  const auto child = [this] {
    CoefficientFilesPass p = open_files(true, true);
    p.base.dovodurarpass1 = true;
    arrays().reals[1] = {std::numeric_limits<float>::infinity(), 1.0f};
    pass(p, 0);
    arrays().reals[1] = {-std::numeric_limits<float>::infinity(), 1.0f};
    pass(p, 1);
    hv::end_process(0);
  };
  HV_EXPECT_EXIT_CAPTURED(child(), 1, "arith");
  const std::string out = testing_child::read_captured("arith").out;
  EXPECT_NE(out.find("E-Arithmetic problem encountered during routine MGWAVC"), std::string::npos) << out;
  EXPECT_NE(out.find("to find updated values of coefficient \"V\"."), std::string::npos) << out;
  // The averages after the failing one were written and the file closed.
  const vxparse::File avc = parse("run1.avc");
  EXPECT_NE(avc.Find("0002"), nullptr);
  EXPECT_NE(avc.Find("0005"), nullptr);
  EXPECT_TRUE(parse("run1.slc").ok && parse("run1.udc").ok);
}

TEST_F(CoefficientFiles, NothingWrittenInAccurateRunOrWithoutFile) {
  // No SLC file open and no CVL file wanted: nothing at all.
  MgwacvArgs a;
  a.acttp = "slc";
  mgwacv(a, e_);
  // The accurate run of complementarities.
  CoefficientFilesPass p = open_files(false, false);
  run_settings().cpdoac = true;
  pass(p, 0);
  clnwhf(mgslc1().slcun, "keep", e_);
  EXPECT_TRUE(parse("run1.slc").headers.empty());
}

TEST_F(CoefficientFiles, TemporaryUdcFileOfCalculationTwo) {
  MgwacvArgs a;
  a.acttp = "udctmp";
  a.stssact = "all";
  a.udcfil = tf_fit("\"" + path("run1.UDC") + "\"", 512);
  a.kmstsl = 2;
  a.numucs = 5;
  testing::internal::CaptureStdout();
  mgwacv(a, e_);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("(Writing Coefficient values to temporary UDC file.)"), std::string::npos) << out;
  // Values only, VoduRar and never-calculated coefficients left out.
  EXPECT_EQ(parse("run1.uc6").Names(), (V{"0001", "0002", "0005"}));
}

TEST(CoefficientHeaders, NumbersAndVodurarPassOneLetters) {
  struct Case {
    std::int32_t c;
    bool updated;
    const char* name;
  };
  const Case cases[] = {{7, false, "0007"}, {9999, false, "9999"}, {7, true, "U007"}, {1999, true, "V999"},
                        {6123, true, "[123"}, {7000, true, "A000"}, {23001, true, "Q001"}, {24999, true, "T999"}};
  std::string e(70, ' ');
  for (const Case& c : cases) EXPECT_EQ(coefficient_header(c.c, c.updated, e), c.name) << c.c;
}

TEST_F(CoefficientFiles, UnexpectedWordsAndTablesStop) {
  struct Case {
    const char* tag;
    std::function<void()> act;
    int status;
    const char* text;
  };
  const std::string bad = path("no-such-folder/run1.udc");
  const Case cases[] = {
      {"sel", [] { MgwacvArgs a; a.stssact = "some"; std::string e(70, ' '); mgwacv(a, e); }, 4,
       "E-Unexpected STSSACT:some"},
      {"kind", [] { MgwacvArgs a; a.acttp = "sl4"; std::string e(70, ' '); mgwacv(a, e); }, 4,
       "E-Unexpected ACTTP: sl4"},
      {"headers", [] { std::string e(70, ' '); coefficient_header(25000, true, e); }, 4, "E-Not enough headers"},
      {"owned",
       [this] {
         CoefficientFilesPass p = open_files(false, false);
         mqmgcom1().csow[0] = true;
         pass(p, 0);
       },
       4, "E-CSCALC,CSOW mismatch"},
      {"udctmp",
       [bad] {
         MgwacvArgs a;
         a.acttp = "udctmp";
         a.udcfil = tf_fit(bad, 512);
         std::string e(70, ' ');
         mgwacv(a, e);
       },
       1, "no-such-folder/run1.uc5'"},
      {"reopen",
       [bad] {
         MgwavcArgs v;
         v.slcfil = tf_fit(bad, 512);
         std::string e(70, ' ');
         mgwavc(v, e);
       },
       1, "E-Unable to reopen SLC file"},
  };
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          c.act();
          hv::end_process(0);
        },
        c.status, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << c.tag << "\n" << out;
  }
}

}  // namespace
}  // namespace hv
