// Program-level tests of trevo12 on a damaged input file: the example's
// input written by the fixture writer, then damaged one way at a time as
// the readers check it (cut short, a length or marker byte flipped, a
// records-left count out of sequence, counts past the file's end, a file
// that is no Header Array file). Each run must stop as a data error: exit
// status 1, the check's own text, the line naming the file and header, no
// internal-error banner, and the input left as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"
#include "sys/creation.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// One unformatted sequential record: its offset and payload length.
struct Rec {
  std::size_t at;
  std::int32_t len;
};

std::int32_t le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return static_cast<std::int32_t>(v);
}

std::string put32(std::string b, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>((u >> (8 * k)) & 0xFF);
  return b;
}

// The records of a file, from its length markers alone.
std::vector<Rec> records(const std::string& b) {
  std::vector<Rec> out;
  for (std::size_t p = 0; p + 4 <= b.size();) {
    const std::int32_t len = le32(b, p);
    out.push_back({p, len});
    p += 8 + static_cast<std::size_t>(len);
  }
  return out;
}

std::string read_bytes(const fs::path& p) { return testing_child::read_file(p.string()); }

void write_bytes(const fs::path& p, const std::string& b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << b;
}

class Trevo12DamagedData : public auxtest::AuxFilesTest {
 protected:
  // The example's model, with a header of two-character names after FLOW
  // (element names, as a model reading a set from the file would find
  // them; this model does not read it).
  static fixture::Model model() {
    fixture::Model m = fixture::trevo12();
    fixture::DataStrings names;
    names.header = "NAMS";
    names.width = 2;
    names.values = {"ab", "cd"};
    names.lname = "Two names";
    m.data_files[0].strings.push_back(names);
    return m;
  }
  fs::path folder(const std::string& name) {
    const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-damaged" / name;
    auxtest::model_folder(dir, model());
    std::ofstream(dir / "run.cmf") << "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n"
                                   << "file OUTFILE = trevo12out.har ;\n";
    return dir;
  }
};

TEST_F(Trevo12DamagedData, EveryDamageStopsAsADataErrorNamingTheFile) {
  const fs::path base = folder("valid");
  {
    const auxtest::ProgramRun r = auxtest::run_in(base, "./trevo12 -cmf run.cmf", base);
    ASSERT_EQ(r.status, 0) << r.out;
  }
  const std::string good = read_bytes(base / "trevo12in.har");
  // FLOW (name, main record, set names, two chains of element names, the
  // dimension, position and value records), then NAMS (name, main record,
  // one record of strings).
  const std::vector<Rec> r = records(good);
  ASSERT_EQ(r.size(), 11u);
  ASSERT_EQ(good.substr(4, 4), "FLOW");
  ASSERT_EQ(r[1].len, 112);
  ASSERT_EQ(good.substr(r[8].at + 4, 4), "NAMS");
  ASSERT_EQ(good.substr(r[9].at + 8, 2), "1C");
  const auto trailing = [&](std::size_t k) { return r[k].at + 4 + static_cast<std::size_t>(r[k].len); };
  // The main record: 4 blanks, type, storage, 70-character name, the
  // dimension count, then the dimensions.
  const std::size_t first_dim = 4 + 4 + 2 + 4 + 70 + 4;
  std::string nonblank = good;
  nonblank[r[2].at + 5] = 'x';
  std::string huge_length = good;
  huge_length[r[9].at + first_dim + 4 + 3] = 0x02;  // second dimension 2 -> 33,554,434

  struct Case {
    const char* what;
    std::string bytes;
    const char* header;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"cut inside a header's name record", good.substr(0, 6), "To be identified", "E-End of file during read"},
      {"cut after a header's name record", good.substr(0, 12), "FLOW", "E-End of file during read"},
      {"cut inside a data record", good.substr(0, trailing(7) - 20), "FLOW", "E-End of file during read"},
      {"cut inside a trailing marker", good.substr(0, trailing(7) + 2), "FLOW", "E-End of file during read"},
      {"length byte flipped", put32(good, r[5].at, r[5].len ^ 0x04), "FLOW", "E-Record length mismatch"},
      {"trailing marker byte flipped", put32(good, trailing(2), r[2].len ^ 0x10), "FLOW", "E-Record length mismatch"},
      {"blank field not blank", nonblank, "FLOW", "E-Nonblank at start of record"},
      {"records-left count out of sequence", put32(good, r[3].at + 8, 2), "FLOW", "E-IREC > 1, not all data read"},
      {"set size past the file's end", put32(good, r[1].at + first_dim, 1000000), "FLOW",
       "E-Corrupted data: set size larger than the file can hold"},
      {"string length past the file's end", huge_length, "NAMS",
       "E-Corrupted data: string count and length larger than the file can hold"},
      {"a text file", "! not data\nfile INFILE = trevo12in.har ;\n", "To be identified",
       "E-Corrupted data: Not at header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = folder("case");
    write_bytes(dir / "trevo12in.har", c.bytes);
    const auxtest::ProgramRun run = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_THAT(run.out, HasSubstr(std::string("\n (") + c.message + ")\n"));
    EXPECT_THAT(run.out, HasSubstr("%%Error-Encountered error while reading file "));
    EXPECT_THAT(run.out, HasSubstr("\"" + (dir / "trevo12in.har").string() + "\""));
    EXPECT_THAT(run.out, HasSubstr(std::string("at header \"") + c.header + "\""));
    EXPECT_THAT(run.out, Not(HasSubstr("internal program error")));
    EXPECT_THAT(run.out, HasSubstr("\n  (The program terminated with an error.)\n"));
    EXPECT_EQ(read_bytes(dir / "trevo12in.har"), c.bytes);
  }
}

// A READ ... IF HEADER EXISTS whose header is not on the file reads
// nothing, and its coefficient is there for the formulas all the same,
// with the values a new coefficient starts with (zeros): the run ends
// without error and writes the table the formulas give from them.
TEST_F(Trevo12DamagedData, ReadIfHeaderExistsOnAFileWithoutTheHeader) {
  fixture::Model m = fixture::trevo12();
  m.reads[0].ifheader = 'y';
  m.data_files[0].arrays[0].header = "FLOX";
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-damaged" / "if-header-exists";
  auxtest::model_folder(dir, m);
  std::ofstream(dir / "run.cmf") << "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n"
                                 << "file OUTFILE = trevo12out.har ;\n";
  const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("  [Header \"FLOW\" does not exist so nothing read.]\n"));
  EXPECT_THAT(r.out, HasSubstr("(The program has completed without error.)"));
  const trevo12test::HeaderRead h = trevo12test::read_header((dir / "trevo12out.har").string(), "IR4D");
  EXPECT_EQ(h.dims, (std::vector<std::int64_t>{2, 2, 2, 2}));
  EXPECT_EQ(h.values, std::vector<float>(16, 0.0f));
}

}  // namespace
}  // namespace hv
