// The work files between steps and subintervals on a small model made in
// code: which coefficients each coefficient work file holds and under
// which headers, the values read back, the life of each file, the lines
// and the stops; and the previous end-solution file against bytes built
// here.
#include "sim/step_work_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cmf/result_units.h"
#include "core/state.h"
#include "core/termination.h"
#include "core/testing_child.h"
#include "har/data_put.h"
#include "har/har_hooks.h"
#include "har/header_index.h"
#include "har/header_transfer.h"
#include "har/hvflwt.h"
#include "model/coef_read.h"
#include "model/coef_write.h"
#include "model/value_tables_test_support.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

using value_tables::arrays;
using value_tables::IV;
using value_tables::SV;
using FV = std::vector<float>;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Sets S (a,b,c) and U (x,y). Coefficients, by what decides whether a work
// file holds them:
//   1 X(S,U) real, needed, updated      7 UPD(U) real, needed, updated
//   2 K(S) integer, needed              8 NC(S) real, needed, not in the SLC file's CSCALC
//   3 OW(S) owned by the simulation     9-11 owned by the simulation
//   4 VR(S) VoduRar                     12 Y(S) real, needed, updated
//   5 NN(S) not needed
//   6 MAP(S) not needed, a set mapping
class StepWorkFiles : public value_tables::ValueTables {
 protected:
  void SetUp() override {
    ValueTables::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir_ = testing_child::scratch_folder("hvswf");
    fio::clear_injected_failures();
    destroy_file_termination_type();
    filetest::standard_switches();
    filetest::reset_registry();
    reset_result_units();
    os_state().sleep_seconds = [](std::int32_t) {};  // no waits between tries to open
    register_har_file_hooks();
    hvseha("on", e_);

    const std::int32_t s = add_set("S", {"a", "b", "c"});
    const std::int32_t u = add_set("U", {"x", "y"});
    const char* names[] = {"X", "K", "OW", "VR", "NN", "MAP", "UPD", "NC", "OW9", "OW10", "OW11", "Y"};
    for (std::int32_t c = 1; c <= 12; ++c) {
      const IV args = c == 1 ? IV{s, u} : c == 7 ? IV{u} : IV{s};
      add_coef(names[c - 1], c == 2 || c == 6 ? 'i' : 'r', args);
    }
    Mqmgcom1& m = mqmgcom1();
    for (std::int32_t c = 1; c <= 12; ++c) {
      m.csnud[at(c)] = c == 5 || c == 6 ? 'n' : 'y';
      m.cscalc[at(c)] = 'y';
      m.csmpdm[at(c)] = c == 6 ? 1 : 0;
      m.csow[at(c)] = c == 3 || (c >= 9 && c <= 11);
      m.csiufm[at(c)] = c == 1 || c == 7 || c == 12 ? 'y' : 'n';
    }
    m.csvodurar[at(4)] = 'y';
    set_values(0.0f);
    model_callbacks().utp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string&) {
      const auto r = static_cast<std::size_t>(std::max(mqmgcom1().csnind[at(csno)], 1) - 1);
      rp.prvalues[r].data = updated_[csno].data();
    };
  }
  void TearDown() override {
    for (int u = kFirstRegistryUnit; u < kFirstRegistryUnit + 40; ++u) fio::close(u, fio::Disposal::keep);
    destroy_file_termination_type();
    reset_os_state();
    testing_child::remove_scratch_folder(dir_, "hvswf");
    ValueTables::TearDown();
  }

  // Every coefficient's values from `base` on, so that two bases give
  // values that differ everywhere; the updated values from base + 1000.
  static void set_values(float base) {
    const Mqmgcom1& m = mqmgcom1();
    for (std::int32_t c = 1; c <= m.numcs; ++c) {
      const std::int32_t n = c == 1 ? 6 : c == 7 ? 2 : 3;
      FV r(static_cast<std::size_t>(n)), up(static_cast<std::size_t>(n));
      IV i(static_cast<std::size_t>(n));
      for (std::int32_t k = 0; k < n; ++k) {
        r[static_cast<std::size_t>(k)] = base + static_cast<float>(100 * c + k) + 0.25f;
        up[static_cast<std::size_t>(k)] = r[static_cast<std::size_t>(k)] + 1000.0f;
        i[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(base) + 100 * c + k;
      }
      if (m.cstp[at(c)] == 'i') {
        arrays().ints[c] = i;
      } else {
        arrays().reals[c] = r;
        updated_[c] = up;
      }
    }
  }
  static FV reals(std::int32_t c) { return arrays().reals[c]; }

  std::string path(const std::string& n) const { return (dir_ / n).string(); }
  std::int32_t open_file(const std::string& name, const char* status, const char* type = "header") {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    opflpn(u, path(name), status, type, ok, e_);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  // The headers of a Header Array file in file order.
  std::vector<std::string> headers_of(const std::string& name) {
    const std::int32_t u = open_file(name, "old");
    std::vector<str> names;
    get_header_names_in_file_order(u, names);
    clseq(u, "keep", e_);
    std::vector<std::string> out;
    for (const str& s : names) out.emplace_back(tf_trim(s.view()));
    return out;
  }
  // One value of coefficient c's header on a file, read into c's array.
  void read_header(const std::string& name, std::int32_t c) {
    const std::int32_t u = open_file(name, "old");
    std::string txoo(3, ' ');
    const Mqmgcom1& m = mqmgcom1();
    IV sets(7, 0);
    for (std::int32_t k = 0; k < m.csnind[at(c)]; ++k) sets[at(k + 1)] = m.csstn[at(m.csstnp[at(c)] + k)];
    char h[8];
    std::snprintf(h, sizeof h, "%04d", static_cast<int>(c));
    mgrdpcu(u, "h", h, "cs", c, sets, IV(7, 0), false, "nnnn", false, txoo, e_);
    clseq(u, "keep", e_);
  }
  void put_letters(std::int32_t u, const char* header, const std::string& letters) {
    SV texts;
    for (char ch : letters) texts.emplace_back(1, ch);
    const auto n = static_cast<std::int32_t>(texts.size());
    putcv(u, header, texts, n, 1, n, 1, header, e_);
  }
  void write_coefficients(std::int32_t u, const IV& list) {
    for (std::int32_t c : list) {
      char h[8];
      std::snprintf(h, sizeof h, "%04d", static_cast<int>(c));
      mgwcuvv("cs", c, "har", u, h, "values", false, false, e_);
    }
  }
  std::string terminal(const std::function<void()>& f) { return filetest::terminal_of(f); }
  static std::vector<std::string> lines_of(const std::string& tag) {
    return testing_child::read_captured(tag).out_lines();
  }
  static bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  static inline std::map<std::int32_t, FV> updated_;
  std::filesystem::path dir_;
  bool uwkop_ = false;
};

const SV kAllNeeded = {"0001", "0002", "0007", "0008", "0012"};

// Which coefficients each file holds, under four-digit headers, and the
// line each write prints.
TEST_F(StepWorkFiles, EachWorkFileHoldsItsCoefficientsUnderFourDigitHeaders) {
  hvbas1().cmdfil = tf_fit(path("sim.cmf"), 512);
  const std::int32_t iwk = open_file("sim.iwk", "new");
  struct Case {
    const char* kind;
    std::int32_t ksint, kmstsl;
    bool usecsnud;
    const char* file;
    SV headers;
    const char* line;
  };
  const Case cases[] = {
      {"u", 1, 1, false, "sim.uwk", {"0001", "0002", "0005", "0006", "0007", "0008", "0012"},
       " \n  (Writing the Update Work file.)\n"},
      {"u", 2, 1, true, "sim.uwk", kAllNeeded, " \n  (Writing the Update Work file.)\n"},
      // A set mapping goes on the Interval Work file even when not needed.
      {"b", 2, 1, true, "sim.iwk", {"0001", "0002", "0006", "0007", "0008", "0012"},
       " \n  (Writing the Interval Work file.)\n"},
      {"b", 3, 1, false, "sim.iwk", {"0001", "0002", "0005", "0006", "0007", "0008", "0012"},
       " \n  (Writing the Interval Work file.)\n"},
      // Only the coefficients that update formulas change.
      {"U", 2, 3, false, "sim-2-3.uc7", {"0001", "0007", "0012"}, " \n  (Writing the UC5/6/7 file.)\n"},
      {"U", 1, 2, true, "sim-1-2.uc6", {"0001", "0007", "0012"}, " \n  (Writing the UC5/6/7 file.)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.ksint) + (c.usecsnud ? " needed" : ""));
    const std::int32_t unit = c.kind[0] == 'u' ? filetest::new_unit() : iwk;
    uwkop_ = false;
    const std::string out = terminal([&] {
      mgrwcv("w", c.kind, unit, path(c.file), c.ksint, c.kmstsl, uwkop_, c.usecsnud, e_);
    });
    EXPECT_EQ(out, c.line);
    EXPECT_EQ(uwkop_, c.kind[0] == 'u');
    // The Update and Interval Work files stay open for the read; the UC
    // file is closed and kept.
    if (c.kind[0] != 'U') {
      EXPECT_TRUE(fio::is_open(unit));
      if (c.kind[0] == 'u') clseq(unit, "keep", e_);
    }
    if (c.kind[0] == 'b') {
      // The file is open on the unit: its index tells what was written.
      std::vector<str> names;
      get_header_names_in_file_order(unit, names);
      SV got;
      for (const str& s : names) got.emplace_back(tf_trim(s.view()));
      EXPECT_EQ(got, c.headers);
    } else {
      EXPECT_EQ(headers_of(c.file), c.headers);
    }
  }
  // The echo of Header Array activity is back as it was.
  std::string echo(5, ' ');
  hveha(echo, e_);
  EXPECT_EQ(tf_trim(echo), "on");
}

// Written, changed, read back: the values come back, the file goes (kept
// with debug switch 124) and the open flag is cleared.
TEST_F(StepWorkFiles, UpdateWorkFileComesBackAndGoesAfterItsRead) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "switch 124" : "no switch");
    mgdebg() = Mgdebg();
    if (keep) mgdebg().debg[123] = 1;
    set_values(0.0f);
    const FV x = reals(1), nn = reals(5);
    const IV k = arrays().ints[2];
    const std::int32_t u = filetest::new_unit();
    mgrwcv("w", "u", u, path("sim.uwk"), 1, 1, uwkop_, false, e_);
    EXPECT_TRUE(uwkop_);
    set_values(50.0f);
    const FV ow = reals(3), vr = reals(4);
    const std::string out = terminal([&] { mgrwcv("r", "u", u, path("sim.uwk"), 1, 1, uwkop_, false, e_); });
    EXPECT_EQ(out, " \n  (Reading the Update Work file.)\n");
    EXPECT_FALSE(uwkop_);
    EXPECT_EQ(reals(1), x);
    EXPECT_EQ(reals(5), nn);
    EXPECT_EQ(arrays().ints[2], k);
    // The owned and VoduRar coefficients are left alone.
    EXPECT_EQ(reals(3), ow);
    EXPECT_EQ(reals(4), vr);
    EXPECT_FALSE(fio::is_open(u));
    EXPECT_EQ(std::filesystem::exists(path("sim.uwk")), keep);
  }
}

// The Interval Work file is deleted and made anew at each write: after the
// writes of subintervals 2 and 3 it holds each header once, with the later
// values, which the read of subinterval 3 brings back.
TEST_F(StepWorkFiles, IntervalWorkFileIsNewPerSubinterval) {
  const std::int32_t iwk = open_file("sim.iwk", "new");
  mgrwcv("w", "b", iwk, path("sim.iwk"), 2, 1, uwkop_, false, e_);
  set_values(20.0f);
  const FV x3 = reals(1), y3 = reals(12);
  mgrwcv("w", "b", iwk, path("sim.iwk"), 3, 1, uwkop_, false, e_);
  set_values(70.0f);
  const std::string out = terminal([&] { mgrwcv("r", "b", iwk, path("sim.iwk"), 3, 1, uwkop_, false, e_); });
  EXPECT_EQ(out, " \n  (Reading the Interval Work file.)\n");
  EXPECT_EQ(reals(1), x3);
  EXPECT_EQ(reals(12), y3);
  EXPECT_FALSE(uwkop_);
  clseq(iwk, "keep", e_);
  EXPECT_EQ(headers_of("sim.iwk"), SV({"0001", "0002", "0005", "0006", "0007", "0008", "0012"}));
}

// One UC5/6/7 file per calculation, each with that calculation's updated
// values, closed and kept, its unit given back.
TEST_F(StepWorkFiles, UcFilesHoldEachCalculationsUpdatedValues) {
  hvbas1().cmdfil = tf_fit(path("run.cmf"), 512);
  std::int32_t free_unit = filetest::new_unit();
  hvunit("end", free_unit, e_);
  std::map<std::int32_t, FV> written;
  for (std::int32_t k = 1; k <= 3; ++k) {
    set_values(static_cast<float>(10 * k));
    written[k] = updated_[1];
    mgrwcv("w", "U", 0, " ", 2, k, uwkop_, false, e_);
  }
  // No unit is left taken.
  EXPECT_EQ(filetest::new_unit(), free_unit);
  const char* files[] = {"run-2-1.uc5", "run-2-2.uc6", "run-2-3.uc7"};
  for (std::int32_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(files[k - 1]);
    arrays().reals[1].assign(6, 0.0f);
    read_header(files[k - 1], 1);
    EXPECT_EQ(reals(1), written[k]);
  }
}

// At the first subinterval the SLC file being written is closed, read
// whole (its CSCALC first, which leaves out coefficient 8) and reopened at
// its end, where the writing goes on.
TEST_F(StepWorkFiles, CurrentSlcFileIsReadWholeAndWrittenOn) {
  const std::int32_t slc = open_file("sim.slc", "new");
  Mgslc1& sc = mgslc1();
  sc.slcun = slc;
  sc.slcop = true;
  put_letters(slc, "CSCL", "yyyyyyynyyyy");
  write_coefficients(slc, {1, 2, 5, 6, 7, 8, 12});
  const FV x = reals(1), nn = reals(5), y = reals(12);
  const IV map = arrays().ints[6];
  set_values(40.0f);
  const FV nc = reals(8);
  const std::string out = terminal([&] { mgrwcv("r", "b", slc, path("sim.slc"), 1, 1, uwkop_, false, e_); });
  // CSCALC is read before the line, under the caller's echo.
  EXPECT_EQ(out,
            "   (12 character strings, each of length 1 read. Header \"CSCL\")\n"
            " \n  (Reading pre-sim values from the current SLC file.)\n");
  EXPECT_EQ(reals(1), x);
  EXPECT_EQ(reals(5), nn);
  EXPECT_EQ(reals(12), y);
  EXPECT_EQ(arrays().ints[6], map);
  EXPECT_EQ(reals(8), nc);
  EXPECT_EQ(mqmgcom1().cscalc[at(8)], 'n');
  // Still open on its unit, positioned at its end.
  mgwcuvv("cs", 7, "har", slc, "LAST", "values", false, false, e_);
  clnwhf(slc, "keep", e_);
  EXPECT_EQ(headers_of("sim.slc"), SV({"CSCL", "0001", "0002", "0005", "0006", "0007", "0008", "0012", "LAST"}));
}

// An old SLC file, opened as the run opens it, gives the READ tables and
// CSCALC besides the values.
TEST_F(StepWorkFiles, OldSlcFileGivesReadTablesAndValues) {
  Mqmgcom1& m = mqmgcom1();
  m.numrd = 2;
  {
    const std::int32_t u = open_file("old.slc", "new");
    std::string wt = "ha";
    hvflwt("wr", u, wt, e_);
    put_letters(u, "RDTX", "ab");
    const SV lnames = {tf_fit("First read", 70), tf_fit("Second read", 70)};
    putcv(u, "RDLN", lnames, 2, 1, 2, 70, "RDLNM", e_);
    put_letters(u, "CSCL", "yyyynyyyyyyy");
    write_coefficients(u, {1, 2, 6, 7, 8, 12});
    clnwhf(u, "keep", e_);
  }
  const FV x = reals(1), nc = reals(8);
  set_values(30.0f);
  const FV nn = reals(5);
  const std::int32_t bcv = open_file("old.slc", "old", "unformatted");
  const std::string out = terminal([&] { mgrwcv("r", "b", bcv, path("old.slc"), 1, 1, uwkop_, false, e_); });
  EXPECT_EQ(out, " \n  (Reading pre-sim values from the old SLC file.)\n");
  EXPECT_EQ(m.rdtxor[0], 'a');
  EXPECT_EQ(m.rdtxor[1], 'b');
  EXPECT_EQ(tf_trim(m.rdlnm[1]), "Second read");
  EXPECT_EQ(m.cscalc[at(5)], 'n');
  EXPECT_EQ(reals(1), x);
  EXPECT_EQ(reals(8), nc);
  EXPECT_EQ(reals(5), nn);  // not on the file, and its CSCALC says so
}

// Stops of the coefficient work files: the two error lines and the status.
TEST_F(StepWorkFiles, CoefficientWorkFileStops) {
  hvbas1().cmdfil = tf_fit("/nonexistent-hv/sim.cmf", 512);
  const auto too_many = [this] {
    // Coefficient 10000, an ordinary one; the flags are all the stop needs.
    Mqmgcom1& m = mqmgcom1();
    m.numcs = m.mmncs = 10000;
    m.csnud.resize(10000, 'y');
    m.cscalc.resize(10000, 'y');
    m.csiufm.resize(10000, 'n');
    m.csvodurar.resize(10000, 'n');
    m.csmpdm.resize(10000, 0);
    m.csow.resize(10000, false);
    mgrwcv("w", "u", filetest::new_unit(), path("many.uwk"), 2, 1, uwkop_, false, e_);
  };
  const auto slc_gone = [this] {
    const std::int32_t slc = open_file("gone.slc", "new");
    mgslc1().slcun = slc;
    mgslc1().slcop = true;
    std::filesystem::remove(path("gone.slc"));
    mgrwcv("r", "b", slc, path("gone.slc"), 1, 1, uwkop_, false, e_);
  };
  struct Case {
    const char* tag;
    std::function<void()> call;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"cfhtp", [this] { mgrwcv("w", "x", 60, "f", 2, 1, uwkop_, false, e_); }, 4, "E-Unexpected CFHTP: x"},
      {"first", [this] { mgrwcv("w", "b", 60, "f", 1, 1, uwkop_, false, e_); }, 4, "E-Should not be called here"},
      {"ucread", [this] { mgrwcv("r", "U", 60, "f", 1, 1, uwkop_, false, e_); }, 4,
       "E-Expect ACT=\"w\" when CFHTP=\"U\" but ACT=r"},
      {"act", [this] { mgrwcv("x", "u", 60, "f", 2, 1, uwkop_, false, e_); }, 4, "E-Unexpected ACT"},
      {"uw", [this] { mgrwcv("w", "u", 60, path("no/such/dir/sim.uwk"), 2, 1, uwkop_, false, e_); }, 1,
       "E-Unable to open UW file"},
      {"uc", [this] { mgrwcv("w", "U", 0, " ", 2, 1, uwkop_, false, e_); }, 1,
       "E-Error opening UC567 file: /nonexistent-hv/sim-2-1.uc5"},
      {"many", too_many, 1, "E-Too many coefficients for work-file headers"},
      {"slc", slc_gone, 1, "E-Unable to re-open current SLC file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HV_EXPECT_EXIT_CAPTURED(c.call(), c.status, c.tag);
    const std::vector<std::string> lines = lines_of(c.tag);
    EXPECT_TRUE(has_line(lines, " (ERROR RETURN FROM ROUTINE:MGRWCV)"));
    EXPECT_TRUE(has_line(lines, " (" + c.message + ")")) << testing_child::read_captured(c.tag).out;
  }
  // The stop comes before the file is opened and its line printed.
  EXPECT_EQ(testing_child::read_captured("many").out.find("Writing"), std::string::npos);
}

// ---- the end-solution files ------------------------------------------------

std::string le32(std::int32_t v) {
  std::string b(4, '\0');
  std::memcpy(b.data(), &v, 4);
  return b;
}
std::string rec(const std::string& payload) {
  const std::string n = le32(static_cast<std::int32_t>(payload.size()));
  return n + payload + n;
}

// A column's values as the blocked real chain: records of at most 7996
// values, each with four blanks, the records left, the total and its count.
std::string chain(const FV& v) {
  const auto total = static_cast<std::int32_t>(v.size());
  const std::int32_t records = total == 0 ? 1 : (total - 1) / 7996 + 1;
  std::string out;
  for (std::int32_t r = 0; r < records; ++r) {
    const std::int32_t first = r * 7996;
    const std::int32_t count = std::min(7996, total - first);
    std::string p = "    " + le32(records - r) + le32(total) + le32(count);
    for (std::int32_t k = 0; k < count; ++k) {
      char b[4];
      std::memcpy(b, &v[static_cast<std::size_t>(first + k)], 4);
      p.append(b, 4);
    }
    out += rec(p);
  }
  return out;
}

// The end-solution file: per column its number record and values.
std::string ens_bytes(const std::vector<std::pair<std::int32_t, FV>>& columns) {
  std::string out;
  for (const auto& [number, values] : columns) out += rec("    " + le32(number)) + chain(values);
  return out;
}
std::string pns_bytes(const std::vector<std::pair<std::int32_t, FV>>& columns, std::int32_t subinterval) {
  std::string out;
  for (const auto& [number, values] : columns) out += rec("    " + le32(number) + le32(subinterval)) + chain(values);
  return out;
}

FV column(std::int32_t n, float base) {
  FV v(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = base + 0.5f * static_cast<float>(k);
  return v;
}

class EndSolutionFiles : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
  }
  // Runs mgceps on an end-solution file of `ens` bytes and a previous
  // end-solution file of `pns` bytes; returns the latter's bytes after.
  std::string carry(const std::string& ens, const std::string& pns, std::int32_t tbcol, std::int32_t nsubto,
                    bool autacc, bool accok, std::int32_t ksint) {
    filetest::put(path("sim.en0"), ens);
    filetest::put(path("sim.pn0"), pns);
    const std::int32_t eu = filetest::new_unit(), pu = filetest::new_unit();
    bool ok = false;
    opflpn(eu, path("sim.en0"), "old", "unformatted", ok, e_);
    opflpn(pu, path("sim.pn0"), "wro", "unformatted", ok, e_);
    std::vector<float> work(static_cast<std::size_t>(tbcol) + 5, -1.0f);
    mgceps(static_cast<std::int32_t>(work.size()), work, eu, pu, true, true, tbcol, nsubto, autacc, accok, ksint, e_);
    clseq(eu, "keep", e_);
    clseq(pu, "keep", e_);
    return filetest::slurp(path("sim.pn0"));
  }
  std::string e_ = std::string(70, ' ');
};

// The previous end-solution file against bytes built here: the zero start,
// copies with the subinterval number by automatic accuracy, the rejected
// subinterval that leaves the file as it was, and a column longer than
// one record.
TEST_F(EndSolutionFiles, PreviousEndSolutionFileAsBuiltByHand) {
  const FV t = column(3, 1.0f), s1 = column(3, 10.0f), s2 = column(3, -4.0f);
  const std::string old = pns_bytes({{0, column(3, 7.0f)}}, 1);
  struct Case {
    const char* what;
    std::vector<std::pair<std::int32_t, FV>> ens;
    std::int32_t tbcol, nsubto;
    bool autacc, accok;
    std::int32_t ksint;
    std::string expected;
  };
  const FV big = column(7997, 2.0f);
  const std::vector<Case> cases = {
      {"zero start, no subtotals: one column, number 0", {}, 3, 0, false, false, 1, pns_bytes({{0, FV(3, 0.0f)}}, 0)},
      {"zero start with subtotals", {}, 3, 2, true, false, 1,
       pns_bytes({{1, FV(3, 0.0f)}, {2, FV(3, 0.0f)}, {0, FV(3, 0.0f)}}, 0)},
      {"accepted first subinterval, steps", {{0, t}}, 3, 0, false, true, 1, pns_bytes({{0, t}}, 0)},
      {"automatic accuracy, subinterval 3", {{1, s1}, {2, s2}, {0, t}}, 3, 2, true, true, 3,
       pns_bytes({{1, s1}, {2, s2}, {0, t}}, 3)},
      {"without automatic accuracy, subinterval 2", {{1, s1}, {0, t}}, 3, 1, false, false, 2,
       pns_bytes({{1, s1}, {0, t}}, 1)},
      {"rejected subinterval 2", {{0, t}}, 3, 0, true, false, 2, old},
      {"a column of two records", {{0, big}}, 7997, 0, false, true, 2, pns_bytes({{0, big}}, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(carry(ens_bytes(c.ens), old, c.tbcol, c.nsubto, c.autacc, c.accok, c.ksint) == c.expected);
  }
}

TEST_F(EndSolutionFiles, Stops) {
  const FV t = column(3, 1.0f);
  const auto not_open = [this] {
    std::vector<float> work(3);
    mgceps(3, work, 60, 61, true, false, 3, 0, false, true, 2, e_);
  };
  struct Case {
    const char* tag;
    std::function<void()> call;
    int status;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"open", not_open, 1, {" (E - ENSUN,PNSUN not open)"}},
      {"column", [&] { carry(ens_bytes({{0, t}}), "", 3, 1, false, true, 2); }, 4,
       {" (E-Unexepcted SubtNoRead (ENSUN))"}},
      {"count", [&] { carry(ens_bytes({{0, column(2, 1.0f)}}), "", 3, 0, false, true, 2); }, 4,
       {" (E-Expect TBCOL values on ENSUN)"}},
      {"eof", [&] { carry(ens_bytes({{1, t}}), "", 3, 1, false, true, 2); }, 1,
       {" (E--END OF FILE DURING READ)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HV_EXPECT_EXIT_CAPTURED(c.call(), c.status, c.tag);
    const std::vector<std::string> lines = testing_child::read_captured(c.tag).out_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), " (ERROR RETURN FROM ROUTINE:MGCEPS)"), lines.end());
    for (const std::string& l : c.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << testing_child::read_captured(c.tag).out;
  }
}

}  // namespace
}  // namespace hv
