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
#include <sstream>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/run_settings.h"
#include "core/output.h"
#include "har/header_info.h"
#include "har/header_transfer.h"
#include "har/metadata.h"
#include "model/coef_alloc.h"
#include "model/coef_write.h"
#include "model/engine_counts.h"
#include "model/extra_actions.h"
#include "model/io_tables.h"
#include "model/pass_state.h"
#include "model/rwd_statements.h"
#include "model/value_dumps.h"
#include "har/header_index.h"
#include "sys/fileio.h"
#include "sys/switch_getters.h"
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
  std::function<void()> then = nullptr;  // runs after the statement
  std::string shows = "";                // a line `then` prints
};

// X's values as the statement left them.
void show_x() {
  std::ostringstream o;
  o << "X =";
  for (float v : arrays().reals[kX]) o << ' ' << v;
  hv_to_out('t', 0, o.str());
}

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
    allfl(8, e_);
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
    mgrun1().fstpas = false;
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
            mgrun1().fstpas = true;
            mgrun1().calc1 = true;
            mgrun1().ksinta = 1;
            reset_run_settings();
            c.pass();
            mgdorwd(c.group, e_);
            if (c.then) c.then();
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

  // WRITE `row` of coefficient `csno` (minus a set number) over its own
  // argument sets.
  void aim(std::int32_t row, std::int32_t csno, const std::string& header, const std::string& wrln) {
    Mqmgcom1& m = mqmgcom1();
    m.wrcsn[at(row)] = csno;
    m.wrhd[at(row)] = tf_fit(header, 4);
    m.wrln[at(row)] = tf_fit(wrln, 70);
    for (std::int32_t k = 1; k <= 7; ++k)
      m.wrarg[at7(m.mmnwr, row, k)] =
          csno > 0 && k <= m.csnind[at(csno)] ? m.csstn[at(m.csstnp[at(csno)] + k - 1)] : 0;
  }

  // What the header says of itself on a file of the folder.
  tphabasicinfo info(const std::string& file, const std::string& header) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, (folder_ / file).string(), "old", "header", ok, e);
    EXPECT_TRUE(ok) << file;
    tphabasicinfo b;
    tphasetandeltinfo se;
    if (ok) {
      if (file_has_header(u, str(header)))
        translate_header_info(u, str(header), std::nullopt, &b, &se);
      else
        ADD_FAILURE() << header << " not on " << file;
      clseq(u, "keep", e);
    }
    return b;
  }

  fs::path folder_;
};

TEST_F(RwdStatements, PassRule) {
  const auto none = [] {};
  const auto prelim = [] { dxinc1().prelim = true; };
  const auto later = [] { mgrun1().fstpas = false; };
  const auto calc2 = [] { mgrun1().calc1 = false; };
  // A later pass with updated values; the input file moved away, so that
  // any opening of it would fail.
  static std::vector<float> updated;
  const auto later_updated = [this] {
    mgrun1().fstpas = false;
    mqmgcom1().csiufm[at(kX)] = 'y';
    updated = {7.0f, 8.0f};
    model_callbacks().utp = [](std::int32_t, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string&) {
      rp.prvalues[0].data = updated.data();
    };
    fs::rename(folder_ / "in.har", folder_ / "in.moved");
    mgrun1().lfnord = 0;
  };
  const auto back_in_place = [this] {
    show_x();
    fs::rename(folder_ / "in.moved", folder_ / "in.har");
    mqmgcom1().csiufm[at(kX)] = 'n';
  };
  // READ 1 from the terminal, answered from a Stored-input file, in the
  // preliminary pass; then the first step after it.
  const auto prelim_terminal = [this] {
    dxinc1().prelim = true;
    mqmgcom1().rdfln[at(1)] = -1;
    filetest::put((folder_ / "answers.sti").string(), "1.25 3.75\n");
    const std::int32_t sti = filetest::new_unit();
    fio::OpenSpec spec;
    spec.unit = sti;
    spec.name = (folder_ / "answers.sti").string();
    spec.status = fio::Status::old;
    if (fio::open(spec) != 0) std::abort();
    hvssti("u", sti, e_);
    dxinc1().rdtun = open(folder_ / "rdt.har", "new");
  };
  const auto step1_terminal = [] {
    dxinc1().didpre = true;
    mgrun1().kstep = 1;
    mgrun1().ksint = 1;
    arrays().reals[kX] = {0.0f, 0.0f};
  };
  const auto end_terminal = [] {
    show_x();
    dxinc1().didpre = false;
    mqmgcom1().rdfln[at(1)] = 1;
  };
  const std::vector<Case> cases = {
      {"prelim-read", prelim, 1, "Reading X(COM)"},
      {"prelim-file-write", prelim, 3, ""},
      {"prelim-terminal-write", prelim, 5, "Writing X(COM)"},
      {"prelim-display", prelim, 6, ""},
      {"vodurar1-read", [] { psimmod1().vodurarpass1 = true; }, 1, ""},
      {"vodurar1-terminal-write", [] { psimmod1().vodurarpass1 = true; }, 5, ""},
      {"vodurar2-read", [] { psimmod1().vodurarpass2 = true; }, 1, "Reading X(COM)"},
      {"vodurar2-file-write", [] { psimmod1().vodurarpass2 = true; }, 3, ""},
      {"first-read", none, 1, "Reading X(COM)", show_x, "X = 1.5 2.5"},
      {"later-read", later, 1, "Reading \"X\"", show_x, "X = 1.5 2.5"},
      {"later-read-updated", later_updated, 1, "Reading \"X\"", back_in_place, "X = 7 8"},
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
      {"missing-header", none, 2, "  [Header \"NONE\" does not exist so nothing read.]", show_x, "X = 7 8"},
      {"missing-header-quiet", [] { dxinc1().echo1 = false; }, 2, "", [] { dxinc1().echo1 = true; }},
      {"two-args", none, 4, "Writing I2(COM,REG)"},
      {"prelim-terminal-read", prelim_terminal, 1, "Reading X(COM)", show_x, "X = 1.25 3.75"},
      {"step1-terminal-read", step1_terminal, 1, "Reading X(COM)", end_terminal, "X = 1.25 3.75"},
      {"debug-242", [] { mgdebg().debg[241] = 1; }, 5, " [Ended read/write/display at "},
  };
  const std::vector<std::string> parts = run_cases(cases, [this] { clnwhf(dxinc1().rdtun, "keep", e_); });
  ASSERT_EQ(parts.size(), cases.size()) << captured("cases");
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::string& p = parts[k];
    const std::string body = p.substr(p.find('\n') + 1);
    if (cases[k].expect.empty())
      EXPECT_EQ(body, "") << cases[k].name;
    else
      EXPECT_NE(body.find(cases[k].expect), std::string::npos) << cases[k].name << ":\n" << body;
    if (!cases[k].shows.empty()) {
      EXPECT_NE(body.find(" " + cases[k].shows + "\n"), std::string::npos) << cases[k].name << ":\n" << body;
    }
  }
  EXPECT_NE(parts.back().find(" [Starting read/write/display at "), std::string::npos);

  // The header written: I3 as reals; I2 stays integer.
  EXPECT_EQ(info("out.har", "I3WR").datatype, "RE");
  EXPECT_EQ(info("out.har", "I2WR").datatype, "2I");
  // The typed values, kept on the scratch file under the READ's number.
  EXPECT_EQ(tf_trim(info("rdt.har", "0001").longname), "Read number 0001 from terminal");
}

// The long name of a WRITE to a Header Array file, in this order: the
// model's, a blank one when asked for, an earlier READ's of initial data
// from a Header Array file, the label, the name.
TEST_F(RwdStatements, LongNamesOfWrites) {
  struct Want {
    const char* what;
    std::int32_t csno;
    const char* wrln;
    const char* header;
    const char* lname;
  };
  const std::vector<Want> wants = {
      {"the model's", kI2, "Long name from the model", "LN1", "Long name from the model"},
      {"a blank one", kI2, " % Blank long name %", "LN2", ""},
      {"the READ's", kX, "", "LN3", "Long name of the READ"},
      {"the label", kI3, "", "LN4", "Three-way integers"},
      {"the name", kI2, "", "LN5", "I2"},
      {"no READ of initial data: the name", kX, "", "LN6", "X"},
  };
  std::vector<Case> cases;
  for (const Want& w : wants)
    cases.push_back({w.what, [this, w] {
                       aim(1, w.csno, w.header, w.wrln);
                       if (w.header == std::string("LN6")) mqmgcom1().rdinit.assign(5, 'n');
                     },
                     3, "Writing "});
  run_cases(cases);
  for (const Want& w : wants) EXPECT_EQ(tf_trim(info("out.har", w.header).longname), w.lname) << w.what;
}

// Statements that do not reach the coefficient writer: sets, set mappings,
// GAMS files and tables; a text file with a record length.
TEST_F(RwdStatements, WritesReachTheirWriters) {
  // Files 3 to 7: text with a record length, GAMS, text, text, Header
  // Array; WRITE 3 (group 5) goes to them in turn.
  const auto files = [this] {
    Mqmgcom1& m = mqmgcom1();
    m.numfl = 7;
    const char forms[] = {'t', 'g', 't', 't', 'h'};
    for (std::int32_t f = 3; f <= 7; ++f) {
      m.flfm[at(f)] = forms[f - 3];
      m.fltoo[at(f)] = "row";
      m.flspsp[at(f)] = ' ';
      tf_assign(m.afn(f, 1), (folder_ / ("out" + std::to_string(f))).string());
      filetest::put((folder_ / ("out" + std::to_string(f))).string(), "");
    }
    m.flrls[at(3)] = 80;
    const std::int32_t u = open(folder_ / "out7", "new");
    clnwhf(u, "keep", e_);
    arrays().reals[kX] = {1.5f, 2.5f};
  };
  const auto to = [](std::int32_t f) { mqmgcom1().wrfln[at(3)] = f; };
  const std::vector<Case> cases = {
      {"text file with a record length", [&] { files(); aim(3, kX, "    ", ""); to(3); }, 5, "Writing X(COM)"},
      {"GAMS file", [&] { aim(3, kI2, "    ", ""); to(4); }, 5, " [Writing integer coefficient \"I2\" as reals.]"},
      {"table, switch 232", [&] {
         mgdebg().debg[231] = 1;
         aim(3, kX, "    ", "");
         add_table_write(3, 'S', {kX}, {1}, {0});
         to(5);
       }, 5, "Write(TABLE) beginning \"X(COM)\""},
      {"table", [&] { mgdebg().debg[231] = 0; to(6); }, 5, "Write(TABLE) beginning \"X(COM)\""},
      // 8-byte values reach the GAMS writer as they are held.
      {"GAMS file, 8-byte values", [&] {
         Mqmgcom1& m = mqmgcom1();
         m.wrtabletype[at(3)] = 'n';
         mgbas1().usedoublec = true;
         arrays().doubles[kX] = {0.123456789012345, 2.0};
         aim(3, kX, "    ", "");
         to(4);
       }, 5, "Writing X(COM)"},
      {"one set", [&] {
         Mqmgcom1& m = mqmgcom1();
         m.wrtabletype[at(3)] = 'n';
         m.wrtp[at(3)] = 's';
         aim(3, -1, "SCOM", "");
         to(7);
       }, 5, "Writing elements of set \"COM\""},
      {"set mapping", [&] {
         Mqmgcom1& m = mqmgcom1();
         const std::int32_t map = add_coef("MAP", 'i', {1});
         m.csmpdm[at(map)] = 1;
         m.csmpcd[at(map)] = 2;
         m.cssize[at(map)] = 2;
         arrays().ints[map] = {2, 1};
         m.wrtp[at(3)] = 'c';
         m.wrmaptp[at(3)] = 'c';
         aim(3, map, "MAPC", "");
       }, 5, "Writing MAP(COM)"},
  };
  run_cases(cases);
  const auto file = [this](std::int32_t f) { return filetest::slurp((folder_ / ("out" + std::to_string(f))).string()); };
  EXPECT_NE(file(3).find("X(COM)"), std::string::npos) << file(3);
  EXPECT_NE(file(3).find("2.5"), std::string::npos) << file(3);
  EXPECT_NE(file(4).find("PARAMETER I2(COM,REG)"), std::string::npos) << file(4);
  EXPECT_NE(file(4).find("\"c2\".\"r2\"    0.800000000000E+01"), std::string::npos) << file(4);
  EXPECT_NE(file(4).find("PARAMETER X(COM)"), std::string::npos) << file(4);
  EXPECT_NE(file(4).find("\"c1\"    0.123456789012E+00"), std::string::npos) << file(4);
  EXPECT_NE(file(5).find("X(COM) - a real array of size 2"), std::string::npos) << file(5);
  EXPECT_EQ(file(5).find("! Table with"), std::string::npos) << file(5);
  EXPECT_NE(file(6).find("! Table with 1 columns of values"), std::string::npos) << file(6);
  EXPECT_EQ(info("out7", "SCOM").datatype, "1C");
  EXPECT_EQ(tf_trim(info("out7", "SCOM").longname), "Set COM");
  EXPECT_EQ(tf_trim(info("out7", "MAPC").longname), "Mapping MAP from COM(2) to REG(2)");
}

// A WRITE or DISPLAY of a coefficient that is not allocated.
TEST_F(RwdStatements, UnallocatedCoefficients) {
  struct Alloc {
    const char* what;
    std::function<void()> setup;
    std::int32_t group;
    int code;
    std::string text;
  };
  const auto lowmem = [] { mgbas1().datamaniplowmem = true; };
  const auto park = [this] {
    // Minimum memory: X parked on its scratch file after an earlier group.
    Mqmgcom1& m = mqmgcom1();
    mgbas1().datamanipminmem = true;
    mgbas1().progscratchdir = folder_.string();
    m.ncsrig.assign(8, 0);
    m.ncsrig[at(5)] = 1;
    m.csrig.assign(1, kX);
    arrays().reals[kX] = {4.0f, 5.0f};
    mgrwcsscr("w", kX, e_);
    coef_alloc().parked.assign(3, false);
    coef_alloc().parked[at(kX)] = true;
    arrays().reals[kX] = {0.0f, 0.0f};
  };
  const std::vector<Alloc> cases = {
      {"debug 234 skips it", [] { mgdebg().debg[233] = 1; }, 6, 0, "Displaying X(COM)"},
      {"not allocated", [] {}, 6, 4, "E-Coefficient to be written/displayed is not allocated"},
      {"low memory, brought forward", [&] { lowmem(); mqmgcom1().igdone[at(5)] = true; }, 5, 0, "Writing X(COM)"},
      {"low memory, not brought forward", lowmem, 5, 4,
       "MGDORWD. DataManipLowMem. Write/display of \"X\" should have been brought forward."},
      {"minimum memory, parked", park, 5, 0, "   4.0000000       5.0000000\n"},
  };
  for (const Alloc& c : cases) {
    SCOPED_TRACE(c.what);
    HV_EXPECT_EXIT_CAPTURED(
        {
          model();
          mgrun1().fstpas = true;
          mgrun1().calc1 = true;
          c.setup();
          mqmgcom1().csisallocated[at(kX)] = false;
          mgdorwd(c.group, e_);
          show_x();
          std::fflush(stdout);
          std::exit(0);
        },
        c.code, "alloc");
    const std::string out = captured("alloc");
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    if (c.code != 0) {
      EXPECT_EQ(out.find(" X = "), std::string::npos) << out;
    }
  }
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
        mgrun1().fstpas = true;
        std::string tp(2, ' ');
        std::int32_t no = 0;
        extra("wr", 11, tp, no, e_);
        extra("rd", 7, tp, no, e_);
        // A TRANSFER outside the first pass copies nothing.
        mgrun1().fstpas = false;
        Mqmgcom1& m = mqmgcom1();
        alltr(1, e_);
        m.numtr = 1;
        m.igtp[at(7)] = "tr";
        m.igtbn[at(7)] = 1;
        m.trfln1[0] = 1;
        m.trfln2[0] = 2;
        extra("tr", 7, tp, no, e_);
        std::fflush(stdout);
        std::exit(0);
      },
      0, "extra");
  const std::string out = captured("extra");
  EXPECT_NE(out.find(" Writing X(COM)"), std::string::npos) << out;
  EXPECT_NE(out.find(" @wr 11\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Reading X(COM)"), std::string::npos) << out;
  EXPECT_NE(out.find(" @?? 11\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" @tr 11\n"), std::string::npos) << out;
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
  // A SUBSET action: the Command file's check for type "C" whatever the
  // type of the smaller set, else by that type.
  for (const char sstp : {'C', 'n'}) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          model();
          Mqmgcom1& m = mqmgcom1();
          m.igtp[at(7)] = "ss";
          m.igtbn[at(7)] = 1;
          m.sstp[0] = sstp;
          m.ssltsn[0] = 1;
          m.sttp[0] = 'x';
          std::string tp(2, ' ');
          std::int32_t no = 0;
          mgdeac("mg", "ss", 7, false, false, tp, no, false, e_);
        },
        4, "subset");
    const std::string out = captured("subset");
    EXPECT_NE(out.find(sstp == 'C' ? "(ERROR RETURN FROM ROUTINE:MGSSC" : "E-Unexpected SETTP: x"), std::string::npos)
        << out;
  }
}

}  // namespace
}  // namespace hv
