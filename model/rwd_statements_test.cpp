// READ, WRITE and DISPLAY statements by the kind of pass, in one child
// that runs a table of cases with a marker line before each: what the
// echo shows says whether the statement was carried out; the values read
// and the headers written are checked beside it. Also the long names of
// WRITEs, integers written as reals, READ IF HEADER EXISTS, the debug
// switches and the extra actions' last-action record.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/run_settings.h"
#include "core/output.h"
#include "har/header_info.h"
#include "har/header_transfer.h"
#include "har/metadata.h"
#include "model/coef_write.h"
#include "model/engine_counts.h"
#include "model/extra_actions.h"
#include "model/io_tables.h"
#include "model/pass_state.h"
#include "model/rwd_statements.h"
#include "model/value_tables_test_support.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {
namespace {

using namespace value_tables;
namespace fs = std::filesystem;

constexpr std::int32_t kX = 1, kI3 = 2, kI2 = 3;

struct Case {
  std::string name;
  std::function<void()> pass;  // sets the pass flags
  std::int32_t group;
  std::string expect;   // a line the case prints ("" none)
};

class RwdStatements : public ValueTables {
 protected:
  void SetUp() override {
    ValueTables::SetUp();
    filetest::standard_switches();
    hvseha("off", e_);
    folder_ = fs::path(HV_BINARY_DIR) / "rwd" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (!::testing::internal::InDeathTestChild()) fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  // Sets COM, REG, IND; X(COM) real, I3(COM,REG,IND) and I2(COM,REG)
  // integer; files 1 (in.har, holding XIN) and 2 (out.har); groups
  //   1 READ X from XIN (initial data)   2 READ X IF HEADER EXISTS "NONE"
  //   3 WRITE I3 to out.har, no long name   4 WRITE I2 " % Blank long name %"
  //   5 WRITE X to the terminal            6 DISPLAY X
  void model() {
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t com = add_set("COM", {"c1", "c2"});
    const std::int32_t reg = add_set("REG", {"r1", "r2"});
    const std::int32_t ind = add_set("IND", {"i1"});
    add_coef("X", 'r', {com});
    add_coef("I3", 'i', {com, reg, ind});
    add_coef("I2", 'i', {com, reg});
    m.cslb[at(kI3)] = tf_fit("Three-way integers", 80);
    for (std::int32_t c = 1; c <= 3; ++c) m.cssize[at(c)] = c == kX ? 2 : c == kI3 ? 4 : 4;
    arrays().reals[kX] = {0.0f, 0.0f};
    arrays().ints[kI3] = {1, 2, 3, 4};
    arrays().ints[kI2] = {5, 6, 7, 8};
    allfl(4, e_);
    m.numfl = 2;
    for (std::int32_t f = 1; f <= 2; ++f) {
      m.flfm[at(f)] = 'h';
      m.fltoo[at(f)] = "row";
      m.flspsp[at(f)] = ' ';
      tf_assign(m.afn(f, 1), (folder_ / (f == 1 ? "in.har" : "out.har")).string());
    }
    m.numig = 6;
    m.mmnig = 8;
    m.igtp.resize(8, "  ");
    m.igtbn.resize(8, 0);
    m.doig.resize(8, 'n');
    m.igvodurar.resize(8, 'n');
    m.igdone.resize(8, false);
    const std::vector<std::string> kinds = {"rd", "rd", "wr", "wr", "wr", "ds"};
    const std::vector<std::int32_t> rows = {1, 2, 1, 2, 3, 1};
    for (std::int32_t g = 1; g <= 6; ++g) {
      m.igtp[at(g)] = kinds[at(g)];
      m.igtbn[at(g)] = rows[at(g)];
      m.doig[at(g)] = 'y';
    }
    m.numrd = 2;
    for (std::int32_t r = 1; r <= 2; ++r) {
      m.rdcsn[at(r)] = kX;
      m.rdfln[at(r)] = 1;
      m.rdinit[at(r)] = 'y';
      m.rdtp[at(r)] = 'h';
      m.rdifheaderexists[at(r)] = r == 2 ? 'y' : 'n';
      m.rdhd[at(r)] = r == 1 ? "XIN " : "NONE";
      m.rdlnm[at(r)] = tf_fit("Long name of the READ", 70);
      m.rdarg[at7(m.mmnrd, r, 1)] = com;
    }
    m.numwr = 3;
    const std::vector<std::int32_t> wcs = {kI3, kI2, kX}, wfl = {2, 2, -1};
    const std::vector<std::string> whd = {"I3WR", "I2WR", "    "};
    const std::vector<std::string> wln = {"", " % Blank long name %", ""};
    const std::vector<IV> wsets = {{com, reg, ind}, {com, reg}, {com}};
    for (std::int32_t w = 1; w <= 3; ++w) {
      m.wrcsn[at(w)] = wcs[at(w)];
      m.wrfln[at(w)] = wfl[at(w)];
      m.wrhd[at(w)] = whd[at(w)];
      m.wrln[at(w)] = tf_fit(wln[at(w)], 70);
      m.wrtp[at(w)] = 'c';
      m.wrmaptp[at(w)] = ' ';
      m.wrtabletype[at(w)] = 'n';
      m.wrvar[at(w)] = false;
      for (std::size_t k = 0; k < wsets[at(w)].size(); ++k)
        m.wrarg[at7(m.mmnwr, w, static_cast<std::int32_t>(k + 1))] = wsets[at(w)][k];
    }
    m.numds = 1;
    m.dscsn[0] = kX;
    m.dsarg[at7(m.mmnds, 1, 1)] = com;

    // The input file, through our own writer.
    arrays().reals[kX] = {1.5f, 2.5f};
    std::int32_t u = open(folder_ / "in.har", "new");
    mgwcuvv("cs", kX, "har", u, "XIN", "X in", false, false, e_);
    clseq(u, "keep", e_);
    arrays().reals[kX] = {0.0f, 0.0f};
    // The new file as the run's set-up leaves it.
    u = open(folder_ / "out.har", "new");
    clnwhf(u, "keep", e_);

    Mgrun1& run = mgrun1();
    run = Mgrun1();
    std::string d = "RDUN  ";
    hvuni2("new", run.rdun, d, e_);
    d = "WRUN  ";
    hvuni2("new", run.wrun, d, e_);
    run.rdfsno = run.wrfsno = 1;
    run.dowr = true;
    dxinc1() = Dxinc1();
    dxinc1().echo1 = true;
    psimmod1() = Psimmod1();
    reset_run_settings();
  }

  std::int32_t open(const fs::path& path, const char* status) {
    std::int32_t u = 0;
    std::string d = "TEST  ";
    hvuni2("new", u, d, e_);
    bool ok = false;
    opflpn(u, path.string(), status, "header", ok, e_);
    if (!ok) std::abort();
    return u;
  }

  // Runs the cases in a child; the parent gets each case's printed lines.
  std::vector<std::string> run_cases(const std::vector<Case>& cases, const std::function<void()>& after = nullptr) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          model();
          for (const Case& c : cases) {
            hv_to_out('t', 0, "@", c.name);
            // Every case starts from the first pass of the first calculation.
            dxinc1().prelim = false;
            psimmod1() = Psimmod1();
            psimmod1().fstpas = true;
            mgrun1().calc1 = true;
            mgrun1().ksinta = 1;
            reset_run_settings();
            c.pass();
            mgdorwd(c.group, e_);
          }
          if (after) after();
          clnwhf(mgrun1().wrun, "keep", e_);
          std::fflush(stdout);
          std::exit(0);
        },
        0, "cases");
    const std::string out = captured("cases");
    std::vector<std::string> parts;
    std::size_t k = out.find(" @");
    while (k != std::string::npos) {
      const std::size_t next = out.find("\n @", k);
      parts.push_back(out.substr(k, next == std::string::npos ? std::string::npos : next + 1 - k));
      k = next == std::string::npos ? next : next + 1;
    }
    return parts;
  }

  fs::path folder_;
};

TEST_F(RwdStatements, PassRule) {
  const auto none = [] {};
  const auto prelim = [] { dxinc1().prelim = true; };
  const auto later = [] { psimmod1().fstpas = false; };
  const auto calc2 = [] { mgrun1().calc1 = false; };
  const std::vector<Case> cases = {
      {"prelim-read", prelim, 1, "Reading X(COM)"},
      {"prelim-file-write", prelim, 3, ""},
      {"prelim-terminal-write", prelim, 5, "Writing X(COM)"},
      {"prelim-display", prelim, 6, ""},
      {"vodurar1-read", [] { psimmod1().vodurarpass1 = true; }, 1, ""},
      {"vodurar1-terminal-write", [] { psimmod1().vodurarpass1 = true; }, 5, ""},
      {"vodurar2-read", [] { psimmod1().vodurarpass2 = true; }, 1, "Reading X(COM)"},
      {"vodurar2-file-write", [] { psimmod1().vodurarpass2 = true; }, 3, ""},
      {"first-read", none, 1, "Reading X(COM)"},
      {"later-read", later, 1, "Reading \"X\""},
      {"calc2-read", calc2, 1, ""},
      {"first-write", none, 3, "Writing I3(COM,REG,IND)"},
      {"approx-run-write", [] { run_settings().cpdoap = true; }, 3, ""},
      {"approx-run-skipped-acc", [] {
         run_settings().cpdoap = run_settings().cpskac = true;
         mqmgcom1().wrhd[0] = "I3W2";
       }, 3,
       "Writing I3(COM,REG,IND)"},
      {"calc2-file-write", calc2, 3, ""},
      {"calc2-terminal-write", calc2, 5, "Writing X(COM)"},
      {"calc2-accurate-run", [] {
         mgrun1().calc1 = false;
         run_settings().cpdoac = true;
         mqmgcom1().wrhd[0] = "I3W3";
       }, 3,
       "Writing I3(COM,REG,IND)"},
      {"not-marked", [] { mqmgcom1().doig[2] = 'n'; }, 3, ""},
      {"missing-header", none, 2, "  [Header \"NONE\" does not exist so nothing read.]"},
      {"two-args", none, 4, "Writing I2(COM,REG)"},
      {"debug-242", [] { mgdebg().debg[241] = 1; }, 5, " [Ended read/write/display at "},
  };
  const std::vector<std::string> parts = run_cases(cases);
  ASSERT_EQ(parts.size(), cases.size()) << captured("cases");
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::string& p = parts[k];
    const std::string body = p.substr(p.find('\n') + 1);
    if (cases[k].expect.empty())
      EXPECT_EQ(body, "") << cases[k].name;
    else
      EXPECT_NE(body.find(cases[k].expect), std::string::npos) << cases[k].name << ":\n" << body;
  }
  EXPECT_NE(parts.back().find(" [Starting read/write/display at "), std::string::npos);

  // The header written: I3 as reals, with its label as long name; I2
  // integer, its blank long name taken by the writer as its name.
  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, (folder_ / "out.har").string(), "old", "header", ok, e);
  ASSERT_TRUE(ok);
  tphabasicinfo b3, b2;
  tphasetandeltinfo se;
  translate_header_info(u, str("I3WR"), std::nullopt, &b3, &se);
  translate_header_info(u, str("I2WR"), std::nullopt, &b2, &se);
  clseq(u, "keep", e);
  EXPECT_EQ(b3.datatype, "RE");
  EXPECT_EQ(tf_trim(b3.longname), "Three-way integers");
  EXPECT_EQ(b2.datatype, "2I");
  EXPECT_EQ(tf_trim(b2.longname), "I2");
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

void extra(std::string_view kind, std::int32_t igno, std::string& tp, std::int32_t& no, std::string& e) {
  mgdeac("mg", kind, igno, false, false, tp, no, false, e);
  hv_to_out('t', 0, "@", tp, " ", std::to_string(no));
}

// An extra statement carries its group number above the model's.
TEST_F(RwdStatements, ExtraActionsLeaveTheLastAction) {
  HV_EXPECT_EXIT_CAPTURED(
      {
        model();
        psimmod1().fstpas = true;
        std::string tp(2, ' ');
        std::int32_t no = 0;
        extra("wr", 11, tp, no, e_);
        extra("rd", 7, tp, no, e_);
        std::fflush(stdout);
        std::exit(0);
      },
      0, "extra");
  const std::string out = captured("extra");
  EXPECT_NE(out.find(" Writing X(COM)"), std::string::npos) << out;
  EXPECT_NE(out.find(" @wr 11\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Reading X(COM)"), std::string::npos) << out;
  EXPECT_NE(out.find(" @?? 11\n"), std::string::npos) << out;
}

TEST_F(RwdStatements, ExtraActionStops) {
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::string tp(2, ' ');
        std::int32_t no = 0;
        mgdeac("mg", "wr", 1, true, false, tp, no, false, e_);
      },
      4, "lowmem");
  EXPECT_NE(captured("lowmem").find("E-Cannot work when LOWMEM is true"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(
      {
        model();
        std::string tp(2, ' ');
        std::int32_t no = 0;
        mgdeac("mg", "zz", 1, false, false, tp, no, false, e_);
      },
      4, "kind");
  EXPECT_NE(captured("kind").find("E-Unexpected ACTP: zz"), std::string::npos);
}

}  // namespace
}  // namespace hv
