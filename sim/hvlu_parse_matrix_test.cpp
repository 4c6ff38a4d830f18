// The debug loader of the HVLU lists: a matrix file written here from its
// record layout gives sorted column and row lists; a missing, short or
// damaged file, and lists already held, stop the run.
#include "sim/hvlu_parse_matrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "sim/lu_pools.h"
#include "sys/filetest_support.h"

namespace hv::hvlu {
namespace {

// 4-byte little-endian items and the framing of one unformatted record.
std::string item(std::uint32_t v) {
  std::string s;
  // Lowest byte first, whatever the host's order: 258 becomes the bytes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
  return s;
}
std::string ints(const std::vector<std::int32_t>& v) {
  std::string s;
  for (const std::int32_t x : v) s += item(static_cast<std::uint32_t>(x));
  return s;
}
std::string reals(const std::vector<float>& v) {
  std::string s;
  for (const float x : v) {
    std::uint32_t u = 0;
    // Copies the bit pattern; a cast to an integer would convert the number and lose its fraction.
    std::memcpy(&u, &x, 4);
    s += item(u);
  }
  return s;
}
// The payload's byte count stands before and after it, so the 12-byte sizes record takes 20 bytes
// in the file.
std::string framed(const std::string& payload) {
  return item(static_cast<std::uint32_t>(payload.size())) + payload + item(static_cast<std::uint32_t>(payload.size()));
}

// Nothing here checks that the sizes agree with the vectors, so a test can spoil one field of a
// copy and still get well-framed records. `starts` holds n entries, with no closing start after
// the last column.
struct Matrix {
  std::int32_t m, n, ne;
  std::vector<std::int32_t> rows, starts;
  std::vector<float> values;
  std::string bytes() const {
    return framed(ints({m, n, ne})) + framed(ints(rows)) + framed(ints(starts)) + framed(reals(values));
  }
};

// 3 x 2, rows of column 1 out of order: column 1 rows 3, 1; column 2 rows 2, 3.
const Matrix kSmall{3, 2, 4, {3, 1, 2, 3}, {1, 3}, {30.0f, 10.0f, 22.0f, 33.0f}};

// The loader opens mat.dat by a relative name, so each test runs with dir_ as its current folder.
class ParseMatrix : public filetest::FileTest {
 protected:
  void SetUp() override {
    filetest::FileTest::SetUp();
    testing_child::start_run_state();
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    free_lists(l_);
    destroy_pools();
    rdestroy_pools();
    // The current folder belongs to the whole process; left unrestored, it would carry over into
    // later tests.
    std::filesystem::current_path(cwd_);
    filetest::FileTest::TearDown();
  }
  static std::vector<std::int32_t> list(const IvecP& v) { return {v.ivec, v.ivec + v.vec_len}; }
  HvluLists l_;
  std::filesystem::path cwd_;
};

// Column 1 comes in as rows 3, 1 with values 30, 10 and must come out as rows 1, 3 with 10, 30,
// which shows that values move along with their rows. Row 3 occurs in both columns, so its list is
// 1, 2.
TEST_F(ParseMatrix, BuildsSortedListsFromTheFile) {
  filetest::put("mat.dat", kSmall.bytes());
  std::int32_t m = 0, n = 0, ne = 0;
  parse_matrix(l_, m, n, ne);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ne, 4);
  EXPECT_EQ(list(l_.col_row_map(1)), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(list(l_.col_row_map(2)), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(std::vector<float>(l_.vals(1).rvec, l_.vals(1).rvec + 2), (std::vector<float>{10.0f, 30.0f}));
  EXPECT_EQ(std::vector<float>(l_.vals(2).rvec, l_.vals(2).rvec + 2), (std::vector<float>{22.0f, 33.0f}));
  EXPECT_EQ(l_.col_row_map(1).nelement, 2);
  EXPECT_EQ(list(l_.row_col_map(1)), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(list(l_.row_col_map(2)), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(list(l_.row_col_map(3)), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(l_.row_col_map(3).nelement, 2);
  EXPECT_FALSE(fio::is_open(kParseMatrixUnit));
}

TEST_F(ParseMatrix, StopsOnAFileThatIsNotAMatrix) {
  struct Case {
    const char* tag;
    std::string bytes;  // empty: no file
    int code;
    const char* text;
  };
  Matrix bad_row = kSmall;
  // Index 2 is the first entry of column 2; row 4 is one past m = 3.
  bad_row.rows[2] = 4;
  Matrix zero_row = kSmall;
  zero_row.rows[0] = 0;
  Matrix late_start = kSmall;
  // These starts rise and stay within the entries, so the rule that the first start is 1 is what
  // rejects them.
  late_start.starts = {2, 3};
  Matrix falling = kSmall;
  falling.starts = {1, 0};
  Matrix beyond = kSmall;
  // The limit is ne + 1 = 5, so 6 is the smallest start that is too large.
  beyond.starts = {1, 6};
  // Six bytes off the end take the closing 4-byte length and the last two bytes of the final
  // value.
  const std::string full = kSmall.bytes();
  // Each case stops at a different depth. "sizes-only" ends cleanly between records, which reads
  // as end of file. "short-values" is framed correctly but holds 4 bytes where 16 are needed.
  // "negative-size" needs no further records, since the sizes are checked before the rest is read.
  const std::vector<Case> cases = {
      {"missing", "", 1, "E-Unable to open mat.dat"},
      {"sizes-only", framed(ints({3, 2, 4})), 1, "E--END OF FILE DURING READ"},
      {"short-values", framed(ints({3, 2, 4})) + framed(ints(kSmall.rows)) + framed(ints(kSmall.starts)) +
                           framed(reals({1.0f})),
       1, "(IOSTAT value is 5016.)"},
      {"cut-inside-a-record", full.substr(0, full.size() - 6), 1, "(IOSTAT value is 5019.)"},
      {"row-beyond-m", bad_row.bytes(), 1, "E-Matrix file mat.dat is damaged"},
      {"row-0", zero_row.bytes(), 1, "E-Matrix file mat.dat is damaged"},
      {"first-start-not-1", late_start.bytes(), 1, "E-Matrix file mat.dat is damaged"},
      {"falling-starts", falling.bytes(), 1, "E-Matrix file mat.dat is damaged"},
      {"start-beyond-entries", beyond.bytes(), 1, "E-Matrix file mat.dat is damaged"},
      {"negative-size", framed(ints({-1, 2, 0})), 1, "E-Matrix file mat.dat is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Clears the previous case's file, so a case with empty bytes finds none; removing a file that
    // is not there is no error.
    std::filesystem::remove("mat.dat");
    if (!c.bytes.empty()) filetest::put("mat.dat", c.bytes);
    std::int32_t m = 0, n = 0, ne = 0;
    // The tag also names the captured output read back below, so it must differ from case to case.
    HV_EXPECT_EXIT_CAPTURED(parse_matrix(l_, m, n, ne), c.code, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
  }
  // Lists already held.
  filetest::put("mat.dat", kSmall.bytes());
  // The file is valid here, so the run gets past every check on the numbers. The row map is still
  // free and is obtained first; the stop comes at the column map, already held.
  ASSERT_EQ(l_.col_row_map.allocate(2), 0);
  std::int32_t m = 0, n = 0, ne = 0;
  HV_EXPECT_EXIT_CAPTURED(parse_matrix(l_, m, n, ne), 1, "held");
  EXPECT_NE(testing_child::read_captured("held").out.find("Unable to allocate sufficient memory"), std::string::npos);
}

}  // namespace
}  // namespace hv::hvlu
