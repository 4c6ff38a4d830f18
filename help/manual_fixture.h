// Fixtures of the manual-reference unit tests: a suite folder of its own
// (set as the run's known suite folder), local manual files written from
// the block layout, and a clean store for every test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "help/manual_store.h"

namespace hv::manref::testing {

// One entry line of a help-id block: the three fields at columns 1, 21, 33.
inline std::string entry(std::string_view id, std::string_view sec, std::string_view title) {
  std::string line(id);
  line.resize(20, ' ');
  line += sec;
  line.resize(32, ' ');
  line += title;
  return line;
}

// The header line: (i4,2X,i8,2X,i2,2X,i2,2X,i2).
inline std::string header(int count, int date, int w1 = 20, int w2 = 12, int w3 = 70) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d  %8d  %2d  %2d  %2d", count, date, w1, w2, w3);
  return buf;
}

class ManualFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    hvmanref() = Hvmanref{};
    saved_known_ = hvbas1().envvaluehvdirknown;
    saved_dir_ = hvbas1().envvaluehvdirasstring;
    char templ[] = "/tmp/hvmanref_XXXXXX";
    dir_ = mkdtemp(templ);
    set_suite_folder(dir_);
  }
  void TearDown() override {
    hvmanref() = Hvmanref{};
    hvbas1().envvaluehvdirknown = saved_known_;
    hvbas1().envvaluehvdirasstring = saved_dir_;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The suite folder as the folder routine records it (blank: unset).
  static void set_suite_folder(std::string_view folder) {
    hvbas1().envvaluehvdirknown = true;
    hvbas1().envvaluehvdirasstring = std::string(folder);
    hvbas1().envvaluehvdirasstring.resize(512, ' ');
  }

  std::string manual_path() const { return dir_ + "/hvmanual.htm"; }

  // Writes the manual file: the lines joined by `eol`.
  void write_manual(const std::vector<std::string>& lines, std::string_view eol = "\n") const {
    std::ofstream out(manual_path(), std::ios::binary);
    for (const std::string& l : lines) out << l << eol;
  }

  // A manual around a block: some HTML, the markers, header and entries.
  void write_block(int count, int date, const std::vector<std::string>& entries,
                   std::string_view eol = "\n") const {
    std::vector<std::string> lines = {"<html><body>", "<p>HOLVARD Manual</p>", "<!-- BeginHelpIDs -->",
                                      header(count, date)};
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.push_back("<!-- EndHelpIDs -->");
    lines.push_back("</body></html>");
    write_manual(lines, eol);
  }

  std::string dir_;

 private:
  bool saved_known_ = false;
  std::string saved_dir_;
};

}  // namespace hv::manref::testing
