// Program-level test of the Display file of a whole run: the display driver
// (trevo12's main program with a statement pass that goes on after the
// WRITE) beside the model's auxiliary files and input file, written with
// two more sets (DOMIND, the domestic elements of SRCIND; NONE, empty),
// their SUBSET statements and six DISPLAY statements after the WRITE:
// FLOW, which holds position codes; IRIO4D; FLOW over DOMIND; IRIO4D at
// the element "c2" of COM; the integer mapping SI2SRC; FLOW over NONE.
// Each layout's run, on "run.cmf" with "display file = t.dis ;" and the
// layout's statements (two of them with FLOW's first three rows equal: the
// message on identical rows by default, every row under "DOI = yes"),
// ends with status 0 and its t.dis is compared with
// its golden file under tests/golden/display (the lines naming the file
// and its creation date and program masked; HV_UPDATE_GOLDEN=1 writes them
// afresh).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "display_driver/display_numbers.h"
#include "fixture_model.h"
#include "run/trevo12_numbers.h"
#include "sys/creation.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using namespace ::hv::trevo12;

// The model with its statements after the WRITE. With `equal_rows` FLOW's
// first three rows hold the same values (its column numbers), the last row
// 1000 more; otherwise FLOW(i, j) = 1000 i + j.
fixture::Model display_model(bool equal_rows) {
  fixture::Model m = fixture::trevo12_display_run();
  std::vector<float>& x = m.data_files[0].arrays[0].values;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i)
      x[static_cast<std::size_t>(i - 1 + 4 * (j - 1))] =
          static_cast<float>(equal_rows ? (i == 4 ? 1000 + j : j) : 1000 * i + j);
  return m;
}

struct Layout {
  const char* name;
  const char* cmf;  // after "display file = t.dis ;"
  bool equal_rows;
};

const Layout kLayouts[] = {
    {"defaults", "", false},
    {"dpn_no", "DPN = no ;\n", false},
    {"d1c_yes", "D1C = yes ;\n", false},
    {"equal_rows", "", true},
    {"doi_yes", "DOI = yes ;\n", true},
    {"narrow", "display width = 70 ;\ndisplay length = 20 ;\ndisplay decimals = 0 ;\n", false},
};

// A folder of the test's own with the driver, the model's files and
// "run.cmf".
fs::path program_folder(const Layout& l) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-display-run" / l.name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The driver is trevo12 with a longer statement pass: under the model's
  // name it finds the model's auxiliary files beside it.
  auxtest::place_program(fs::path(HV_BINARY_DIR) / "hv_display_driver", dir / "trevo12");
  std::string e(70, ' ');
  hvscmp(e);
  fixture::write_model(dir.string(), display_model(l.equal_rows));
  std::ofstream((dir / "run.cmf").string())
      << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements() << "display file = t.dis ;\n" << l.cmf;
  return dir;
}

// The Display file with the lines that name it (as many as its full name
// needs) and the date and program of its creation lines masked.
std::string masked(std::string text) {
  const std::size_t created = text.find(" ! This file was created");
  if (created != std::string::npos) text.replace(0, created, "<the lines naming the file>\n\n");
  return std::regex_replace(text, std::regex("This file was created [^\n]* by the program\n !  [^\n]*"),
                            "This file was created <date> by the program\n !  <program>");
}

bool updating_golden() {
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

class DisplayRun : public auxtest::AuxFilesTest {};

TEST_F(DisplayRun, DisplayFilesMatchTheirGoldens) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.name);
    const fs::path dir = program_folder(l);
    const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("\n  (The program has completed without error.)\n"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("Displaying "));
    const std::string actual = masked(testing_child::read_file((dir / "t.dis").string()));
    const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "display" / (std::string("run_") + l.name + ".dis");
    if (updating_golden()) std::ofstream(golden, std::ios::binary) << actual;
    EXPECT_EQ(actual, testing_child::read_file(golden.string()));
  }
}

}  // namespace
}  // namespace hv
