// Program-level tests of trevo12 on sets whose sizes are only known during
// the passes: a Table file or data file that asks for sets no memory can
// hold (an intertemporal range, a product of large sets, a set of names
// read from a data file) stops the run before anything of that size is
// allocated, with the allocator's report or the damaged file's name, and
// quickly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"
#include "run/trevo12_numbers.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Set `s` of trevo12 made intertemporal, with stem "t" and indices from
// `first` to `last`.
void intertemporal(fixture::Model& m, std::int32_t s, std::int32_t first, std::int32_t last) {
  fixture::Set& set = m.sets[static_cast<std::size_t>(s - 1)];
  set.tp = 'i';
  set.elst = 'i';
  set.szst = 'e';
  set.istm = "t";
  set.isin = first;
  set.iein = last;
  set.szub = last - first + 1;
  set.elements.clear();
  set.long_elements.clear();
}

// The address-space limit of a run, in KiB, that keeps a fault from taking
// the machine's memory; none under AddressSanitizer, whose shadow memory
// needs far more address space than any limit that would help.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(HV_ADDRESS_SANITIZER)
constexpr const char* kLimit = "";
#else
constexpr const char* kLimit = "ulimit -v 16000000; ";
#endif

// A run of trevo12 in `dir` under that limit; its peak resident size in
// KiB.
struct SizedRun {
  int status = -1;
  std::string out;
  long peak_kib = 0;
};

SizedRun run_limited(const fs::path& dir) {
  const std::string line = std::string(kLimit) + "cd '" + dir.string() + "' && TEMP='" + (dir / "temp").string() +
                           "' ./trevo12 -cmf run.cmf >run.out 2>&1 </dev/null";
  SizedRun r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int st = 0;
  struct rusage ru {};
  if (pid > 0 && ::wait4(pid, &st, 0, &ru) == pid) {
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.peak_kib = ru.ru_maxrss;
  }
  r.out = testing_child::read_file((dir / "run.out").string());
  return r;
}

struct Case {
  const char* what;
  std::function<void(fixture::Model&)> adjust;
  std::vector<std::string> present;
};

TEST(Trevo12SetSizes, SetsNoMemoryCanHoldStopTheRun) {
  using namespace trevo12;
  const std::vector<Case> cases = {
      {"intertemporal range of two billion", [](fixture::Model& m) { intertemporal(m, kDst, 1, 2000000000); },
       {"%% Unable to allocate sufficient memory."}},
      {"intertemporal range of three hundred million", [](fixture::Model& m) { intertemporal(m, kDst, 1, 300000000); },
       {"%% Unable to allocate sufficient memory."}},
      {"product past four-byte sizes",
       [](fixture::Model& m) {
         intertemporal(m, kCom, 1, 70000);
         intertemporal(m, kInd, 1, 2);
         intertemporal(m, kAll, 1, 140000);
         intertemporal(m, kDst, 1, 70000);
       },
       {"%% Unable to allocate sufficient memory."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::Model m = fixture::trevo12();
    c.adjust(m);
    const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-set-sizes" / "case";
    auxtest::trevo12_folder(dir, m);
    std::ofstream(dir / "run.cmf") << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements();
    const SizedRun r = run_limited(dir);
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string& p : c.present) EXPECT_THAT(r.out, HasSubstr(p));
    EXPECT_THAT(r.out, Not(HasSubstr("completed without error")));
    // Refused before it was asked for: nothing of the set's size was held.
    EXPECT_LT(r.peak_kib, 1L << 20);
  }
}

// trevo12 whose set COM takes its names from header "NAMS" of the input
// file ("c1", "c2"), which a larger header of names follows.
fixture::Model names_from_file() {
  fixture::Model m = fixture::trevo12();
  fixture::Set& com = m.sets[static_cast<std::size_t>(trevo12::kCom - 1)];
  com.elst = 'r';
  com.szst = 'e';
  com.elfn = 1;
  com.elhd = "NAMS";
  com.elements.clear();
  com.long_elements.clear();
  fixture::DataStrings names;
  names.header = "NAMS";
  names.values = {"c1", "c2"};
  names.lname = "Commodities";
  fixture::DataStrings more = names;
  more.header = "MORE";
  more.values.assign(400, "name");
  m.data_files[0].strings = {names, more};
  return m;
}

std::string with_count(std::string bytes, std::size_t at, std::int32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
  return bytes;
}

TEST(Trevo12SetSizes, NamesFromADamagedDataFileStopAsItsDamage) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-set-sizes" / "names";
  auxtest::trevo12_folder(dir, names_from_file());
  std::ofstream(dir / "run.cmf") << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements();
  {
    const SizedRun r = run_limited(dir);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("trevo12in.har'.)\n   [Set has size 2.]\n Set 'SRC'\n"));
  }
  const std::string good = testing_child::read_file((dir / "trevo12in.har").string());
  // NAMS's name record, then its main record: length, 4 blanks, type,
  // storage, 70-character name, the dimension count, the string count.
  const std::size_t name = good.find(std::string("\x04\0\0\0NAMS\x04\0\0\0", 12));
  ASSERT_NE(name, std::string::npos);
  const std::size_t count = name + 12 + 4 + 4 + 2 + 4 + 70 + 4;
  ASSERT_EQ(good.substr(name + 12 + 8, 2), "1C");
  struct Damage {
    const char* what;
    std::int32_t count;
    const char* message;
  };
  const std::vector<Damage> cases = {
      {"more names than the header's records hold", 300,
       "E-Corrupted data: string count and length larger than the header's records can hold"},
      {"more names than the file holds", 40000000,
       "E-Corrupted data: string count and length larger than the file can hold"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = with_count(good, count, c.count);
    std::ofstream(dir / "trevo12in.har", std::ios::binary | std::ios::trunc) << bytes;
    const SizedRun r = run_limited(dir);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c.message));
    EXPECT_THAT(r.out, HasSubstr("\"" + (dir / "trevo12in.har").string() + "\""));
    EXPECT_THAT(r.out, HasSubstr("at header \"NAMS\""));
    EXPECT_LT(r.peak_kib, 1L << 20);
    EXPECT_EQ(testing_child::read_file((dir / "trevo12in.har").string()), bytes);
  }
}

// Little-endian integers and one unformatted record, for headers written
// here byte by byte.
std::string le(std::int64_t v, int bytes) {
  std::string out;
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * k)) & 0xFF));
  return out;
}
std::string rec(const std::string& payload) {
  const std::string n = le(static_cast<std::int64_t>(payload.size()), 4);
  return n + payload + n;
}

// A version-3 header "NAMS" of `count` strings of length 12 whose "DATA"
// holds the records given, in `storage` ("FULL" or "SPSE").
std::string v3_names(const std::string& storage, std::int64_t count, const std::vector<std::string>& records) {
  const std::string b4(4, ' '), b8(8, ' ');
  std::string out = rec("NAMS") + rec(b4 + "V3Ver3" + std::string(70, ' ') + le(0, 4)) + rec(b4 + "DATA") +
                    rec(b8 + "ct" + storage + "DATA      " + le(2, 4) + le(12, 4) + le(count, 4)) + rec(b8 + le(0, 4));
  for (const std::string& r : records) out += rec(r);
  return out + rec(b4 + "END ");
}

// The names of COM from a version-3 header of strings at the end of the
// input file: read as stored when they are there, and a count of names its
// records cannot hold refused as damage of the file before the element
// table is sized from it.
TEST(Trevo12SetSizes, NamesFromAVersion3Header) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-set-sizes" / "v3-names";
  fixture::Model m = names_from_file();
  m.data_files[0].strings.clear();
  auxtest::trevo12_folder(dir, m);
  std::ofstream(dir / "run.cmf") << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements();
  const std::string base = testing_child::read_file((dir / "trevo12in.har").string());
  const std::string b8(8, ' ');
  const auto str4 = [](const std::string& x) { return le(static_cast<std::int64_t>(x.size()), 4) + x; };
  struct Names {
    const char* what;
    std::string header;
    int status;
    const char* present;
  };
  const std::vector<Names> cases = {
      {"full", v3_names("FULL", 2, {b8 + le(1, 8) + le(2, 8) + le(1, 8) + str4("c1") + str4("c2")}), 0,
       "   [Set has size 2.]\n Set 'SRC'\n"},
      {"sparse", v3_names("SPSE", 2, {b8 + le(1, 8) + le(2, 8) + le(1, 8) + le(1, 8) + le(2, 8) + str4("c1") + str4("c2")}),
       0, "   [Set has size 2.]\n Set 'SRC'\n"},
      {"a hundred million names in one empty record", v3_names("SPSE", 100000000, {b8 + le(1, 8) + le(0, 8) + le(1, 8)}),
       1, "E-Corrupted data: more element names than the header's records can hold"},
  };
  for (const Names& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir / "trevo12in.har", std::ios::binary | std::ios::trunc) << base + c.header;
    const SizedRun r = run_limited(dir);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c.present));
    if (c.status != 0) {
      EXPECT_THAT(r.out, HasSubstr("at header \"NAMS\""));
    }
    EXPECT_LT(r.peak_kib, 1L << 20);
  }
}

}  // namespace
}  // namespace hv
