// Program-level tests of printed matrices: every case of the print driver
// is printed on a print file, or on the terminal in a child process whose
// pause answers come through standard input, and compared with its golden
// file under tests/golden/print (".prn" print files, ".txt" terminal
// transcripts). HV_UPDATE_GOLDEN=1 rewrites the golden files instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/stop.h"
#include "core/testing_child.h"
#include "print_driver.h"
#include "sys/filetest_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using testing_child::read_captured;
using testing_child::read_file;

constexpr std::int32_t kPrintUnit = 61;

fs::path golden_path(const printdrv::Case& c) {
  return fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "print" / (c.name + (c.terminal ? ".txt" : ".prn"));
}

// Compares `got` with the golden file of the case (or rewrites it).
void check_golden(const printdrv::Case& c, const std::string& got) {
  const fs::path p = golden_path(c);
  const char* update = std::getenv("HV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(p, std::ios::binary) << got;
    return;
  }
  ASSERT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(got, read_file(p.string())) << "case " << c.name;
}

void set_up_run() {
  testing_child::start_run_state();
  filetest::standard_switches();
}

TEST(PrintMatrixProgram, PrintFilesMatchTheirGoldenFiles) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-print";
  fs::create_directories(dir);
  for (const printdrv::Case& c : printdrv::cases()) {
    if (c.terminal) continue;
    SCOPED_TRACE(c.name);
    set_up_run();
    const std::string path = (dir / (c.name + ".prn")).string();
    ASSERT_TRUE(unit_io::attach_file(kPrintUnit, path));
    const std::vector<std::string> states = printdrv::run_case(c, kPrintUnit);
    unit_io::detach(kPrintUnit);
    check_golden(c, read_file(path));
    // Page codes 2 and 3 hand back a full page, with or without footer
    // lines; page code 0 continues the page of the table before.
    if (c.name == "pagecode2") {
      EXPECT_EQ(states, (std::vector<std::string>{"[page 1 line 16 intflg 0 intres c npfoot 1]",
                                                  "[page 2 line 17 intflg 0 intres c npfoot 0]",
                                                  "[page 3 line 10 intflg 0 intres c npfoot 0]"}));
    } else if (c.name == "continue") {
      EXPECT_EQ(states, (std::vector<std::string>{"[page 5 line 12 intflg 0 intres c npfoot 1]",
                                                  "[page 5 line 36 intflg 0 intres c npfoot 1]"}));
    }
  }
}

TEST(PrintMatrixProgram, TerminalTranscriptsMatchTheirGoldenFiles) {
  for (const printdrv::Case& c : printdrv::cases()) {
    if (!c.terminal) continue;
    SCOPED_TRACE(c.name);
    const std::string tag = c.name;
    HV_EXPECT_EXIT_CAPTURED(
        {
          set_up_run();
          testing_child::stdin_from(c.answers);
          for (const std::string& s : printdrv::run_case(c, 0)) std::fprintf(stderr, "%s\n", s.c_str());
          end_process(0);
        },
        0, tag);
    const testing_child::Captured cap = read_captured(tag);
    check_golden(c, cap.out);
    // The page state handed back after each table.
    // The answer "f" stops at once (after the footer of page 1, with page 2
    // begun); "n" clears the pauses and the footers for later tables too.
    if (c.name == "term_pause_f") {
      EXPECT_EQ(cap.err, "[page 2 line 11 intflg 1 intres f npfoot 1]\n");
    } else if (c.name == "term_pause_n") {
      EXPECT_EQ(cap.err, "[page 2 line 11 intflg 0 intres c npfoot 0]\n[page 5 line 12 intflg 0 intres c npfoot 0]\n");
    }
  }
}

}  // namespace
}  // namespace hv
