// The formulas of trevo12 rendered from its Auxiliary Table file: the token
// streams "FM1" and "FM2" and the name tables are read back from the file
// the fixture writes, and the renderings are compared with the golden
// transcript tests/golden/render/trevo12_formulas.txt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "fixture_model.h"
#include "har/data_get.h"
#include "model/expr_render.h"
#include "model/expr_stacks.h"
#include "model/render_test_support.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Each test starts from the same program state and shares one 70-character error text, which the
// reads and the renderer all receive.
class Trevo12Formulas : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    std::string e(70, ' ');
    hvseha("off", e);
    reset_mqstack();
  }

  // The caller must know the header's count and width beforehand: the vector is filled with `n`
  // blank cells of `chl` characters before getcvc reads elements 1 to n into it. A failure is not
  // checked here but left in `e_`.
  std::vector<std::string> strings(std::int32_t u, const char* header, std::int32_t n, std::int32_t chl) {
    std::vector<std::string> v(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(chl), ' '));
    std::string lname(70, ' ');
    getcvc(u, header, v, n, 1, n, chl, lname, e_);
    return v;
  }
  std::vector<std::int32_t> ints(std::int32_t u, const char* header, std::int32_t n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    std::string lname(70, ' ');
    getimc(u, header, v, n, 1, n, 1, lname, e_);
    return v;
  }

  // Seventy blanks mean no error. The test compares it once, after both formulas are rendered.
  std::string e_ = std::string(70, ' ');
};

TEST_F(Trevo12Formulas, BothFormulasAsStoredInTheTableFile) {
  const fixture::Model m = fixture::trevo12_with_formula_streams();
  fixture::write_axt(path("trevo12.axt"), fixture::axt_headers(m));
  const std::int32_t u = open_header_file("trevo12.axt", "old");

  // The name tables of the model (no variables).
  const std::vector<std::string> csnam = strings(u, "CSNM", 6, 12);
  const std::vector<std::int32_t> csnind = ints(u, "CNIN", 6);
  const std::vector<std::string> stnam = strings(u, "STNM", 7, 12);
  const std::vector<std::int32_t> stszub = ints(u, "SZUB", 7);
  const std::vector<std::int32_t> stadd = ints(u, "ELAD", 7);
  std::vector<char> stelst;
  // The header is one character wide, so the first character of each string is the whole value;
  // the tables take plain characters here.
  for (const std::string& s : strings(u, "ELST", 7, 1)) stelst.push_back(s[0]);
  const std::vector<std::string> stel = strings(u, "STEL", 12, 12);
  const std::vector<std::string> innam = strings(u, "INNM", 6, 12);
  // The counts set here must agree with the vectors read above: 7 sets and 12 elements. With no
  // variables, `mmnvc` is 0.
  RenderTables t;
  t.ref.csnind = csnind;
  t.ref.mmnvc = 0;
  t.ref.numst = 7;
  t.ref.stelst = stelst;
  t.ref.stszub = stszub;
  t.ref.stnam = stnam;
  t.csnam = csnam;
  t.stadd = stadd;
  t.mmel = 12;
  t.stel = stel;
  t.innam = innam;

  std::string transcript;
  for (int f = 1; f <= 2; ++f) {
    const std::string header = "FM" + std::to_string(f);
    SCOPED_TRACE(header);
    // Forty cells is just the room offered. getcvn returns the stored count in `n`, and the resize
    // below drops the unused blank cells, which would otherwise spoil the comparison and be taken
    // as tokens.
    std::vector<std::string> stream(40, std::string(4, ' '));
    std::int32_t n = 0, chl = 0;
    std::string lname(70, ' ');
    getcvn(u, header, stream, 40, 1, n, chl, lname, e_);
    ASSERT_EQ(chl, 4);
    stream.resize(static_cast<std::size_t>(n));
    // The cells come back byte for byte, NUL padding included.
    EXPECT_EQ(stream, fixture::trevo12_formula_cells(f));
    // Made anew for each formula, so that its text holds this rendering alone. Log and terminal
    // must receive the same text, hence one transcript serves for both.
    rendertest::Destinations d;
    mqcndm2("mgdx", TokenStore{0, n, stream}, 1, n, "TER", 0, t, e_);
    EXPECT_EQ(d.log(), d.terminal());
    transcript += "== " + header + " ==\n" + d.terminal();
  }
  EXPECT_EQ(e_, std::string(70, ' '));
  close_keep(u);
  // Both formulas are compared in one go, each under its own "== FM1 ==" style heading, so a
  // change to either shows up in the same golden file.
  rendertest::check_golden(fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "render" / "trevo12_formulas.txt",
                           transcript);
}

}  // namespace
}  // namespace hv
