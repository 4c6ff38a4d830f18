// Column-order text and WRITE(TABLE) files on the trevo12 fixture. The
// fixture's model gains coefficients over ALL x DST (real, integer and
// string-valued), scalars of each kind, one over COM x SRC x DST, and four
// table WRITEs. In a child the tables are loaded and the sets and subset
// maps built as a run does; then each writer puts its file in the test's
// folder: real, double, integer and string coefficients whole, over the
// subset IND, with DST fixed at "exp" and without index; tables of types
// "S", "L" and "N" over a subset and a fixed element; last the
// three-index table, which writes its header records and stops the run.
// The files are compared with the golden files under
// tests/golden/coeftext (HV_UPDATE_GOLDEN=1 writes them afresh). Apart, an
// "L" table over two indices whose elements have 40-character names,
// checked record by record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "model/col_order_text.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/engine_counts.h"
#include "model/string_store.h"
#include "model/subset_checks.h"
#include "model/subset_map_store.h"
#include "model/subset_statements.h"
#include "model/write_table.h"
#include "setbuild_driver.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using IV = std::vector<std::int32_t>;

// Set numbers of the fixture and of the coefficients added here.
enum : std::int32_t { COM = 1, SRC = 2, IND = 3, ALL = 4, DST = 5 };
enum : std::int32_t { ALLV = 7, ALLI, ALLS, SCAL, SCALI, SCALS, CUBE };
constexpr std::int32_t kWriteGroup = 21;
constexpr std::int32_t kUnit = 1000;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

fixture::Write table(char type, std::vector<std::int32_t> cols, fixture::Args args, fixture::Args in) {
  fixture::Write w;
  w.file = 2;
  w.vltp = 'c';
  w.tabletype = type;
  w.csn = cols.front();
  w.cvtable = std::move(cols);
  w.args = args;
  w.eltisin = in;
  return w;
}

fixture::Model model() {
  fixture::Model mod = fixture::trevo12();
  mod.writes[0].vltp = 'c';
  mod.sets[ALL - 1].long_elements = {"Commodity one", "Commodity two", "Industry one", "Industry two"};
  const auto coef = [](const std::string& name, char tp, std::vector<std::int32_t> args, std::int32_t chlen = 0) {
    fixture::Coefficient c;
    c.name = name;
    c.label = name + " values";
    c.tp = tp;
    c.args = std::move(args);
    c.chlen = chlen;
    return c;
  };
  mod.coefficients.push_back(coef("ALLV", 'r', {ALL, DST}));
  mod.coefficients.push_back(coef("ALLI", 'i', {ALL, DST}));
  mod.coefficients.push_back(coef("ALLS", 's', {ALL, DST}, 6));
  mod.coefficients.push_back(coef("SCAL", 'r', {}));
  mod.coefficients.push_back(coef("SCALI", 'i', {}));
  mod.coefficients.push_back(coef("SCALS", 's', {}, 8));
  mod.coefficients.push_back(coef("CUBE", 'r', {COM, SRC, DST}));
  // Writes 2-5: rows over IND or COM with DST fixed at "exp" or "hou".
  mod.writes.push_back(table('S', {ALLV, ALLI, ALLS}, {IND, -2}, {0, DST}));
  mod.writes.push_back(table('L', {ALLV, ALLS}, {COM, -1}, {0, DST}));
  mod.writes.push_back(table('N', {ALLI, ALLV}, {IND, -2}, {0, DST}));
  mod.writes.push_back(table('S', {CUBE}, {COM, SRC, DST}, {}));
  return mod;
}

// The values, handed out as the generated program would.
struct Values {
  std::vector<float> allv{1.0f, 0.5f, 0.0f, 123456789.0f, -0.001f, 2.5e-7f, 12.125f, -99999999.0f};
  std::vector<double> allvd{1.0 / 3.0, 0.5, 0.0, 123456789.0, -0.001, 1e100, 12.125, -1e-300};
  std::vector<std::int32_t> alli{1, -2, 30, 400, -1234567890, 6, 70, 800};
  std::vector<float> scal{2.5f};
  std::vector<double> scald{2.5};
  std::vector<std::int32_t> scali{-7};
  std::vector<float> cube = std::vector<float>(8, 1.0f);
};
Values& values() {
  static Values v;
  return v;
}

void enter_values() {
  Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = ALLV; c <= CUBE; ++c) m.csisallocated[at(c)] = m.cstp[at(c)] != 's';
  model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers& rp, Tpcsvcdpointers& dp, Tpcsvcipointers& ip,
                               std::string&) {
    Values& v = values();
    const bool dbl = mgbas1().usedoublec;
    switch (csno) {
      case ALLV:
        if (dbl) dp.pdvalues[1].data = v.allvd.data();
        else rp.prvalues[1].data = v.allv.data();
        break;
      case ALLI:
        ip.pivalues[1].data = v.alli.data();
        break;
      case SCAL:
        if (dbl) dp.pdvalues[0].data = v.scald.data();
        else rp.prvalues[0].data = v.scal.data();
        break;
      case SCALI:
        ip.pivalues[0].data = v.scali.data();
        break;
      case CUBE:
        rp.prvalues[2].data = v.cube.data();
        break;
      default:
        break;
    }
  };
  // The string store: ALLS's block, then SCALS's.
  std::string e(70, ' ');
  m.cschwkst[at(ALLS)] = 1;
  m.cschwkst[at(SCALS)] = 1 + 8 * 6;
  allchcsmem("p", 1, e);
  allchcsmem("d", 8 * 6 + 8, e);
  const auto put = [&](std::int32_t c, IV args, const std::string& s) {
    args.resize(15, 1);
    put1vchcs(c, args, static_cast<std::int64_t>(s.size()), s, 1, static_cast<std::int64_t>(s.size()), e);
  };
  const char* names[8] = {"apple", "pear", "fig", "a long value", "", "plum", "kiwi", "lime"};
  for (std::int32_t j = 1; j <= 2; ++j)
    for (std::int32_t i = 1; i <= 4; ++i) put(ALLS, {i, j}, names[at(i + 4 * (j - 1))]);
  put(SCALS, {}, "one only");
}

// The four kinds of column-order text, each in its own file.
void write_texts(const std::string& folder) {
  std::string e(70, ' ');
  const auto text = [&](const std::string& file, std::int32_t whole, std::int32_t scalar) {
    unit_io::attach_file(kUnit, folder + "/" + file);
    const auto one = [&](std::int32_t c, IV codes, IV in) {
      codes.resize(15, 0);
      in.resize(15, 0);
      mgwctxa(c, 15, codes, in, kUnit, mqmgcom1().numss, e);
    };
    one(whole, {ALL, DST}, {});
    one(whole, {IND, DST}, {});
    one(whole, {ALL, -2}, {0, DST});
    one(scalar, {}, {});
    unit_io::detach(kUnit);
  };
  text("real.txt", ALLV, SCAL);
  text("integer.txt", ALLI, SCALI);
  text("string.txt", ALLS, SCALS);
  mgbas1().usedoublec = true;
  text("double.txt", ALLV, SCAL);
  mgbas1().usedoublec = false;
}

void write_tables(const std::string& folder) {
  std::string e(70, ' ');
  const char* files[4] = {"table_S.txt", "table_L.txt", "table_N.txt", "table_three.txt"};
  for (std::int32_t w = 2; w <= 5; ++w) {
    unit_io::attach_file(kUnit, folder + "/" + files[w - 2]);
    mgwrtbl(kWriteGroup, w, kUnit, e);
    unit_io::detach(kUnit);
  }
}

bool updating_golden() {
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

class CoefTextTrevo12 : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    // Each test has a folder of its own: ctest runs them at the same time.
    folder_ = fs::path(HV_BINARY_DIR) / "coeftext" / testing::UnitTest::GetInstance()->current_test_info()->name();
    if (!testing::internal::InDeathTestChild()) fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  fs::path folder_;
};

TEST_F(CoefTextTrevo12, TextAndTableFilesMatchTheirGoldens) {
  const std::string folder = folder_.string();
  setbuild::Run r;
  for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
  r.after_sets = [folder] {
    std::string e(70, ' ');
    Mqmgcom1& m = mqmgcom1();
    // The SUBSET statements of the preliminary pass fill the subset maps.
    dxinc1().prelim = true;
    for (std::int32_t s = 1; s <= m.numss; ++s) {
      mgniss2(s, e);
      mgssel(m.ssltsn[at(s)], m.ssbgsn[at(s)], m.ssmpst[at(s)] - 1, e);
    }
    dxinc1().prelim = false;
    enter_values();
    write_texts(folder);
    write_tables(folder);
  };
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(folder);
        setbuild::run(folder, model(), r);
      },
      4, "trevo12");
  // The three-index table stops the run after its header records.
  const std::string out = testing_child::read_captured("trevo12").out;
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE:MGWRTBL)\n (E-Not implemented)"), std::string::npos) << out;
  for (const char* name : {"real", "double", "integer", "string", "table_S", "table_L", "table_N", "table_three"}) {
    SCOPED_TRACE(name);
    const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "coeftext" / (std::string(name) + ".txt");
    const std::string actual = testing_child::read_file((folder_ / (std::string(name) + ".txt")).string());
    if (updating_golden()) {
      fs::create_directories(golden.parent_path());
      std::ofstream(golden, std::ios::binary) << actual;
      continue;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(actual, testing_child::read_file(golden.string()));
  }
}

// A name of exactly 40 characters: `stem` followed by letters.
std::string forty(const std::string& stem) {
  std::string name = stem;
  for (char c = 'a'; name.size() < 40; c = c == 'z' ? 'a' : static_cast<char>(c + 1)) name += c;
  return name;
}

// An "L" table over two indices whose elements have 40-character names:
// every row label, "(" name ":" name ")" of 83 characters, is written
// whole, and the file holds every record of the table.
TEST_F(CoefTextTrevo12, LongNameTableOverTwoIndicesIsWrittenWhole) {
  const std::string folder = folder_.string();
  fixture::Model mod = model();
  const std::vector<std::string> alls = {forty("Commodity one "), forty("Commodity two "), forty("Industry one "),
                                         forty("Industry two ")};
  const std::vector<std::string> dsts = {forty("Households "), forty("Exports ")};
  mod.sets[ALL - 1].long_elements = alls;
  mod.sets[DST - 1].long_elements = dsts;
  mod.writes.push_back(table('L', {ALLV, ALLI}, {ALL, DST}, {0, 0}));
  const std::int32_t write = static_cast<std::int32_t>(mod.writes.size());
  setbuild::Run r;
  for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
  r.after_sets = [folder, write] {
    std::string e(70, ' ');
    enter_values();
    unit_io::attach_file(kUnit, folder + "/table_long.txt");
    mgwrtbl(kWriteGroup, write, kUnit, e);
    unit_io::detach(kUnit);
  };
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(folder);
        setbuild::run(folder, mod, r);
      },
      0, "trevo12-long");
  // ALLV's values in the 15-character real form less its trailing blanks,
  // ALLI's as digits.
  const char* reals[8] = {"  1.0000000",     " 0.50000000",     "  0.0000000", " 1.23456792E+08",
                          "-1.00000005E-03", " 2.49999999E-07", "  12.125000", "-1.00000000E+08"};
  const char* ints[8] = {"1", "-2", "30", "400", "-1234567890", "6", "70", "800"};
  std::vector<std::string> want = {"  ", "  ", "  ", "   ! Table with 2 columns of values",
                                   "   ! Table has 8 rows which range over (ALL:DST)", "  ",
                                   "     (ALL:DST)  , ALLV,  ALLI, "};
  for (std::size_t j = 0; j < 2; ++j)
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t k = i + 4 * j;
      want.push_back("     (" + alls[i] + ":" + dsts[j] + ") ,  " + reals[k] + ",  " + ints[k] + ",");
    }
  const std::vector<std::string> got =
      testing_child::split_lines(testing_child::read_file((folder_ / "table_long.txt").string()));
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace hv
