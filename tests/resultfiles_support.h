// Runs of the result-file stage of the set-up driver for the result-file
// tests: a Command file in a folder of its own, the flags of a simulating
// program with equations, optional files and folders put there first (a
// folder in place of an output makes that output fail to open), and the
// captured terminal output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "setup_driver.h"
#include "sys/filetest_support.h"

namespace hv::resultfiles {

namespace fs = std::filesystem;

struct RunSpec {
  std::string name;                 // the folder under test-resultfiles
  std::vector<std::string> lines;   // the Command file
  int status = 0;
  std::string cmf = "sim.cmf";  // empty: no Command file
  setup_driver::RunSetup s;
  setup_driver::MethodStage m;
  setup_driver::RunEnd end = setup_driver::RunEnd::normal;
  std::vector<std::pair<std::string, std::string>> files;  // put in the folder first
  std::vector<std::string> folders;                       // made in the folder first

  RunSpec(std::string n, std::vector<std::string> l, int st = 0) : name(std::move(n)), lines(std::move(l)), status(st) {
    s.report = false;
    m.args.pgdoeq = true;
    m.args.pgdsim = true;
    m.args.pgdms = true;
    m.args.dsppw = 80;
    m.args.prognv = tf_fit("TREVO12 test", 70);
  }
};

struct Outcome {
  fs::path dir;
  std::string out;
};

inline fs::path run_folder(const std::string& name) { return fs::path(HV_BINARY_DIR) / "test-resultfiles" / name; }

// Runs the driver in the run's folder and expects its status.
inline Outcome drive(RunSpec r) {
  const fs::path dir = run_folder(r.name);
  // A death-test child runs the test body again: the folders the parent
  // made (and the files its earlier runs left) stay as they are.
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string text;
    for (const std::string& l : r.lines) text += l + "\n";
    if (!r.cmf.empty()) filetest::put((dir / r.cmf).string(), text);
    for (const auto& [n, t] : r.files) filetest::put((dir / n).string(), t);
    for (const std::string& f : r.folders) fs::create_directories(dir / f);
  }
  r.s.cmf = r.cmf;
  const std::string tag = "rf-" + r.name;
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(dir);
        setup_driver::run_mgondf_result_files(r.s, r.m, r.end);
      },
      r.status, tag);
  const auto cap = testing_child::read_captured(tag);
  return Outcome{dir, cap.out + cap.err};
}

// An Equations file of an earlier run as far as the run reads it: its
// write type and the model identification, 3 strings of 60 characters.
inline std::string earlier_equations_file() {
  using filetest::le32;
  using filetest::rec;
  const std::string main = "    1CFULL" + std::string(70, ' ') + le32(2) + le32(3) + le32(60);
  const std::string data = "    " + le32(1) + le32(3) + le32(3) + tf_fit("torvik", 60) + tf_fit("5", 60) + tf_fit("x y", 60);
  return filetest::char_header("XXWT", "ha") + rec("MODL") + rec(main) + rec(data);
}

// A servant of calculation `kmstsl` with the files its master made: its
// SLC information file, SWK, PWK and IWK files under the stem "srv".
inline void servant_with_files(RunSpec& r, std::int32_t kmstsl) {
  r.s.servant = true;
  r.s.kmstsl = kmstsl;
  r.s.master_cmf = "master.cmf";
  r.m.servant_stem = "srv";
  const std::string ha = earlier_equations_file();
  r.files = {{"srv.slc", ha}, {"srv.swk", "x"}, {"srv.pwk", "x"}, {"srv.iwk", ha}};
}

}  // namespace hv::resultfiles
