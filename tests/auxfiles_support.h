// Shared aids of the auxiliary-file tests: a scratch folder per test (from
// the file-layer tests) with its own TEMP folder for the split files, the
// model tables and the splitter's list as at the start of a run, and a run
// of a built program in a folder with its output captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "core/testing_child.h"
#include "fixture_model.h"
#include "model/axs_splitting.h"
#include "model/engine_counts.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "sys/creation.h"
#include "sys/filetest_support.h"
#include "sys/oscmd.h"
#include "sys/switches.h"
#include "sys/tempnames.h"

namespace hv::auxtest {

class AuxFilesTest : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    std::string e(70, ' ');
    hvseha("off", e);
    // The TEMP folder is named after the test, so that a child process of a
    // death test uses the same one and the parent sees what it left.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    temp_ = std::filesystem::path(HV_BINARY_DIR) / "aux-temp" /
            (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(temp_);
    std::filesystem::create_directories(temp_);
    const std::string t = temp_.string();
    os_state().getenv = [t](const std::string& name) -> std::optional<std::string> {
      if (name == "TEMP") return t;
      const char* v = std::getenv(name.c_str());
      return v == nullptr ? std::nullopt : std::optional<std::string>(v);
    };
    reset_tempname_state();
    // Distinct temporary names without the run's seeded generator.
    tempname_state().random_digits = [n = 0]() mutable {
      std::string d = std::to_string(++n);
      return std::string(19 - d.size(), '0') + d;
    };
    reset_mqmgcom1();
    reset_engine_counts();
    reset_axs_splitting();
  }
  void TearDown() override {
    std::filesystem::remove_all(temp_);
    FileTest::TearDown();
  }
  // Files left in the TEMP folder.
  std::size_t temp_files() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(temp_)) ++n;
    return n;
  }
  std::filesystem::path temp_;
};

// A built program placed in a test's folder as `to`: a hard link, so that
// the many folders of a run hold no copies of it (under the sanitizers a
// program is some hundreds of megabytes); a copy where a link cannot be made.
// The program still sees `to` as the path it runs from.
inline void place_program(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::remove(to, ec);
  std::filesystem::create_hard_link(from, to, ec);
  if (ec) std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// A folder of the test's own, emptied, with trevo12 and the model files of
// `m`, written with the build's compiler as the model program's start-up
// records it.
inline void model_folder(const std::filesystem::path& dir, const fixture::Model& m) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  place_program(std::filesystem::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
  std::string e(70, ' ');
  hvscmp(e);
  fixture::write_model(dir.string(), m);
}

// The same for a run of trevo12 with a TEMP folder "temp" of its own, the
// run state first put as a run starts.
inline void trevo12_folder(const std::filesystem::path& dir, const fixture::Model& m) {
  testing_child::start_run_state();
  filetest::standard_switches();
  filetest::reset_registry();
  std::string e(70, ' ');
  hvseha("off", e);
  model_folder(dir, m);
  std::filesystem::create_directories(dir / "temp");
}

struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs `cmd` (a command line of the test's own) in `folder` with TEMP set
// to `temp`, standard output and error into one capture.
inline ProgramRun run_in(const std::filesystem::path& folder, const std::string& cmd,
                         const std::filesystem::path& temp) {
  const std::string capture = (folder / "run.out").string();
  const std::string line = "cd '" + folder.string() + "' && TEMP='" + temp.string() + "' " + cmd + " >'" + capture +
                           "' 2>&1 </dev/null";
  const int rc = std::system(line.c_str());
  ProgramRun r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = testing_child::read_file(capture);
  return r;
}

// A folder of the test's own for a run of the set-builder driver: emptied
// first, except in a death test's child, which works in what the parent made.
inline std::filesystem::path setbuild_folder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(HV_BINARY_DIR) / "setbuild" / name;
  if (!::testing::internal::InDeathTestChild()) std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The real values of coefficient `csno` as the model hands them out.
inline float* real_values(std::int32_t csno) {
  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  std::string e(70, ' ');
  mgctp(csno, cp, rp, dp, ip, e);
  return rp.prvalues[static_cast<std::size_t>(mqmgcom1().csnind[static_cast<std::size_t>(csno - 1)] - 1)].data;
}

}  // namespace hv::auxtest
