// Fixtures of the manual-reference unit tests: a folder of its own named by
// HVDIR (the suite folder not yet known in the run), local manual files
// written from the block layout, and a clean store for every test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "help/manual_store.h"
#include "sys/oscmd.h"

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
    saved_getenv_ = os_state().getenv;
    hvbas1().envvaluehvdirknown = false;
    dir_ = hv::testing_child::scratch_folder("hvmanref").string();
    // HVDIR is read through the platform layer's lookup.
    os_state().getenv = [this](const std::string& name) -> std::optional<std::string> {
      if (name == "HVDIR") return hvdir_;
      return std::nullopt;
    };
    hvdir_ = dir_;
  }
  void TearDown() override {
    hvmanref() = Hvmanref{};
    hvbas1().envvaluehvdirknown = saved_known_;
    hvbas1().envvaluehvdirasstring = saved_dir_;
    os_state().getenv = saved_getenv_;
    hv::testing_child::remove_scratch_folder(dir_, "hvmanref");
  }

  // The suite folder made known as a run does, from HVDIR set to `folder`
  // (nullopt: unset) when the folder routine first runs.
  void know_suite_folder(std::optional<std::string> folder) {
    const std::optional<std::string> now = hvdir_;
    hvdir_ = std::move(folder);
    hvbas1().envvaluehvdirknown = false;
    std::string env(512, ' '), errmes(70, ' ');
    std::int32_t lenv = 0;
    gethvdir(env, lenv, errmes);
    hvdir_ = now;
  }

  std::string manual_path() const { return dir_ + "/hvmanual.htm"; }

  // Writes the manual file (in `folder`, else the test's folder): the lines
  // joined by `eol`.
  void write_manual(const std::vector<std::string>& lines, std::string_view eol = "\n",
                    const std::string& folder = "") const {
    std::ofstream out(folder.empty() ? manual_path() : folder + "/hvmanual.htm", std::ios::binary);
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
  // The value of HVDIR in the test's environment (nullopt: unset).
  std::optional<std::string> hvdir_;

 private:
  bool saved_known_ = false;
  std::string saved_dir_;
  std::function<std::optional<std::string>(const std::string&)> saved_getenv_;
};

}  // namespace hv::manref::testing
