// Test support of the expression renderer: the run's output destinations
// (terminal, log, information file, a file unit) bound to scratch streams
// and read back, a hand-made model's names and set tables with the
// renderer's view of them, and golden transcripts under a source folder that
// HV_UPDATE_GOLDEN=1 rewrites instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/expr_render.h"
#include "model/mqunits.h"
#include "sys/switches.h"
#include "sys/unit_io.h"

namespace hv::rendertest {

inline constexpr std::int32_t kLogUnit = 81;
inline constexpr std::int32_t kInfoUnit = 82;
inline constexpr std::int32_t kFileUnit = 83;

// The four destinations, each a scratch stream; the log takes terminal
// messages too (log mode "b").
class Destinations {
 public:
  Destinations() {
    for (std::FILE*& f : files_) f = std::tmpfile();
    unit_io::attach(unit_io::kTerminalUnit, files_[0]);
    unit_io::attach(kLogUnit, files_[1]);
    unit_io::attach(kInfoUnit, files_[2]);
    unit_io::attach(kFileUnit, files_[3]);
    std::string e(70, ' ');
    hvslog(true, kLogUnit, 'b', e);
    infun() = kInfoUnit;
  }
  ~Destinations() {
    std::string e(70, ' ');
    hvslog(false, 0, 'n', e);
    infun() = 0;
    unit_io::detach(unit_io::kTerminalUnit);
    for (std::int32_t u : {kLogUnit, kInfoUnit, kFileUnit}) unit_io::detach(u);
    for (std::FILE* f : files_) std::fclose(f);
  }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;

  std::string terminal() { return read(0); }
  std::string log() { return read(1); }
  std::string info() { return read(2); }
  std::string file() { return read(3); }

 private:
  std::string read(int k) {
    unit_io::flush();
    std::FILE* f = files_[static_cast<std::size_t>(k)];
    std::fflush(f);
    const long end = std::ftell(f);
    std::string text(static_cast<std::size_t>(end), '\0');
    std::rewind(f);
    const std::size_t got = std::fread(text.data(), 1, text.size(), f);
    text.resize(got);
    std::fseek(f, 0, SEEK_END);
    return text;
  }
  std::FILE* files_[4] = {};
};

// A hand-made model's names and set tables.
struct RenderModel {
  std::vector<std::string> stnam, stel, csnam, innam, vcnam;
  std::vector<char> stelst;
  std::vector<std::int32_t> stszub, stadd, csnind, vcnind;

  // Set, element, coefficient and index names to 12 characters, variable
  // names to 15.
  void pad_names() {
    for (auto* v : {&stnam, &stel, &csnam, &innam}) {
      for (std::string& s : *v) s = tf_fit(s, 12);
    }
    for (std::string& s : vcnam) s = tf_fit(s, 15);
  }

  // The renderer's view of the tables, which must outlive it.
  RenderTables tables() const {
    RenderTables t;
    t.ref.csnind = csnind;
    t.ref.mmnvc = static_cast<std::int32_t>(vcnam.size());
    t.ref.vcnind = vcnind;
    t.ref.numst = static_cast<std::int32_t>(stnam.size());
    t.ref.stelst = stelst;
    t.ref.stszub = stszub;
    t.ref.stnam = stnam;
    t.csnam = csnam;
    t.vcnam = vcnam;
    t.stadd = stadd;
    t.mmel = static_cast<std::int32_t>(stel.size());
    t.stel = stel;
    t.innam = innam;
    return t;
  }
};

// Compares `got` with the golden file (or rewrites it).
inline void check_golden(const std::filesystem::path& p, const std::string& got) {
  const char* update = std::getenv("HV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << got;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(p)) << p;
  EXPECT_EQ(got, testing_child::read_file(p.string())) << p;
}

}  // namespace hv::rendertest
