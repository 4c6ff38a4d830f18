// Every "indexes" and "letters" row of the Table-file header table
// (model/aux_header_table.h) is enforced. The damage sweep tries each row
// on the headers its Table files hold; for every such row whose header
// none of them holds an entry of (by the sweep's own list of cases,
// hv_sweep --list), a fixture model that holds the header is written with
// one entry put outside what the row allows (an index one past its
// table's size, a code that is none of the row's letters), and trevo12
// must stop on the Table file: the "%%" line naming the file and the
// header, "E-Corrupted data: ", status 1. The same model undamaged passes
// the checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "fixture_model.h"
#include "model/aux_header_table.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The Table-file headers the sweep's cases damage, from its list.
std::set<std::string> swept_headers(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string sweep = (fs::path(HV_BINARY_DIR) / "hv_sweep").string();
  const std::string examples = (fs::path(HV_SOURCE_DIR) / "examples").string();
  const auxtest::ProgramRun r =
      auxtest::run_in(dir, "'" + sweep + "' --list --out list --build '" + HV_BINARY_DIR + "' --examples '" +
                               examples + "'", dir);
  EXPECT_EQ(r.status, 0) << r.out;
  std::set<std::string> headers;
  std::ifstream in(dir / "list" / "cases.txt");
  for (std::string line; std::getline(in, line);) {
    std::stringstream fields(line);
    std::string model, file, header;
    std::getline(fields, model, '\t');
    std::getline(fields, file, '\t');
    std::getline(fields, header, '\t');
    if (file == "axt") headers.insert(header);
  }
  EXPECT_FALSE(headers.empty()) << r.out;
  return headers;
}

// The models of trevo12 that the rows' headers may be found in: the
// fixture's variants, and trevo12 whose WRITE writes a table (header
// "WRCV") of the coefficient it reads, over that coefficient's two sets.
struct Candidate {
  const char* name;
  std::function<fixture::Model()> make;
};

fixture::Model table_write() {
  fixture::Model m = fixture::trevo12();
  const fixture::Read& rd = m.reads.at(0);
  std::int32_t read_coefficient = 0;
  for (fixture::Group& g : m.groups)
    if (g.kind == "rd") read_coefficient = g.coefs.at(0);
  fixture::Write& w = m.writes.at(0);
  w.csn = read_coefficient;
  w.args = rd.args;
  w.tabletype = 'S';
  w.cvtable = {read_coefficient, read_coefficient};
  for (fixture::Group& g : m.groups)
    if (g.kind == "wr") g.coefs = {read_coefficient};
  return m;
}

const std::vector<Candidate>& candidates() {
  static const std::vector<Candidate> c = {
      {"trevo12", fixture::trevo12},
      {"set_sources", fixture::trevo12_with_set_sources},
      {"displays", fixture::trevo12_with_displays},
      {"formula_streams", fixture::trevo12_with_formula_streams},
      {"table_write", table_write},
  };
  return c;
}

// The number of entries the Table file `hs` gives table `t`.
std::int64_t table_size(const std::vector<fixture::Header>& hs, AuxTable t) {
  const AuxTableSize src = aux_table_size_source(t);
  for (const fixture::Header& h : hs) {
    if (h.name != src.header) continue;
    if (src.by == AuxSizeBy::first_value) return h.ints.empty() ? 0 : h.ints[0];
    return h.chars ? static_cast<std::int64_t>(h.strings.size()) : static_cast<std::int64_t>(h.ints.size());
  }
  return 0;
}

// Whether `h` holds an entry the row's check reads.
bool holds_entries(const fixture::Header& h) { return h.chars ? !h.strings.empty() : !h.ints.empty(); }

// Puts the last entry of `h` outside what row `r` allows.
void damage(fixture::Header& h, const AuxHeaderRow& r, const std::vector<fixture::Header>& hs) {
  if (r.kind == AuxHeaderKind::letters) {
    std::string v(static_cast<std::size_t>(r.width), '#');
    h.strings.back() = v;
    return;
  }
  h.ints.back() = static_cast<std::int32_t>(table_size(hs, r.table) + 1);
}

class AuxRowsEnforced : public auxtest::AuxFilesTest {
 protected:
  // trevo12 run on model `m` with its Table file written from `hs`.
  static auxtest::ProgramRun run(const fs::path& dir, const fixture::Model& m,
                                 const std::vector<fixture::Header>& hs) {
    auxtest::trevo12_folder(dir, m);
    fs::remove(dir / "trevo12.axt");
    fixture::write_axt((dir / "trevo12.axt").string(), hs);
    std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n"
                                              << fixture::trevo12_file_statements();
    return auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
  }
};

TEST_F(AuxRowsEnforced, EveryIndexesAndLettersRowTheSweepDoesNotReach) {
  const fs::path base = fs::path(HV_BINARY_DIR) / "test-aux-rows-enforced";
  const std::set<std::string> swept = swept_headers(base / "sweep");
  // The Table files record the build's compiler, as the program's start-up does.
  std::string e(70, ' ');
  hvscmp(e);
  std::size_t shown = 0;
  for (const AuxHeaderRow& r : aux_header_rows()) {
    if (r.kind != AuxHeaderKind::indexes && r.kind != AuxHeaderKind::letters) continue;
    const std::string header(r.header);
    if (swept.contains(header)) continue;
    SCOPED_TRACE(header);
    bool found = false;
    for (const Candidate& c : candidates()) {
      const fixture::Model m = c.make();
      std::vector<fixture::Header> hs = fixture::axt_headers(m);
      fixture::Header* h = fixture::find_header(hs, header);
      if (h == nullptr || !holds_entries(*h)) continue;
      found = true;
      SCOPED_TRACE(c.name);
      const fs::path dir = base / header;
      const auxtest::ProgramRun whole = run(dir, m, hs);
      EXPECT_EQ(whole.status, 0) << whole.out;
      EXPECT_THAT(whole.out, Not(HasSubstr("Corrupted data")));
      damage(*h, r, hs);
      const auxtest::ProgramRun hurt = run(dir, m, hs);
      EXPECT_EQ(hurt.status, 1) << hurt.out;
      EXPECT_THAT(hurt.out, HasSubstr("%% Corrupted data in " + (dir / "trevo12.axt").string()));
      EXPECT_THAT(hurt.out, HasSubstr(": header \"" + header + "\""));
      EXPECT_THAT(hurt.out, HasSubstr("E-Corrupted data: "));
      ++shown;
      break;
    }
    EXPECT_TRUE(found) << "no fixture model holds an entry of header " << header;
  }
  // Today the sweep's Table files hold no table write.
  EXPECT_GE(shown, 1u);
}

}  // namespace
}  // namespace hv
