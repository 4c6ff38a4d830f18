// Tests of the one-dimensional record chains: the bytes of a chain that
// needs two records and of an empty one, checked against bytes built here,
// the round trip, and a chain whose record counters do not follow.
#include "har/record_chain_1d.h"

#include <gmock/gmock.h>

#include <cstring>

#include "core/testing_child.h"
#include "sys/close.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using filetest::le32;
using filetest::rec;
using ::testing::HasSubstr;

// Checks the chain routines against a real file, both by its raw bytes and by reading the values
// back. The fixture hands out a new unit opened on a new file, and the expected bytes are put
// together from little-endian integers, independently of the writer. The second test writes a
// damaged file directly and expects the reader to stop.
class RecordChainTest : public filetest::FileTest {
 protected:
  std::int32_t open_new(const std::string& name) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path(name), "new", "unformatted", ok, e);
    EXPECT_TRUE(ok);
    return u;
  }
};

// The count in the head is taken from the size of vals, so an empty list gives a bare 12-byte
// head.
std::string payload(std::int32_t krec, std::int32_t ntot, const std::vector<std::int32_t>& vals) {
  std::string p = le32(static_cast<std::uint32_t>(krec)) + le32(static_cast<std::uint32_t>(ntot)) +
                  le32(static_cast<std::uint32_t>(vals.size()));
  for (const std::int32_t v : vals) p += le32(static_cast<std::uint32_t>(v));
  return p;
}

TEST_F(RecordChainTest, TwoRecordsAndAnEmptyChain) {
  const std::int32_t u = open_new("chains.bin");
  std::vector<std::int32_t> ints(7998);
  for (std::size_t k = 0; k < ints.size(); ++k) ints[k] = static_cast<std::int32_t>(k) * 3 - 5;
  std::vector<float> reals = {1.5f, -2.25f};
  std::string e(70, ' ');
  // At 7997 values a record, the 7998 integers spill a single value into a second record.
  wr1i1(u, 7998, ints, 1, 7998, 8000, e);
  wr1r1(u, 2, reals, 1, 0, 8000, e);
  wr1r1(u, 2, reals, 2, 1, 8000, e);
  hvrew(u, e);

  std::vector<std::int32_t> back(8000, 0);
  std::vector<float> rback(3, 9.0f);
  std::int32_t total = -1;
  // Starting at element 2, the chain ends at 7998 + 2 - 1 = 7999, within the declared 8000.
  rd1i1(u, 8000, back, 2, total, e);
  EXPECT_EQ(total, 7998);
  EXPECT_TRUE(std::equal(ints.begin(), ints.end(), back.begin() + 1));
  rd1r1(u, 3, rback, 1, total, e);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(rback[0], 9.0f);
  rd1r1(u, 3, rback, 3, total, e);
  EXPECT_EQ(total, 1);
  EXPECT_EQ(rback[2], -2.25f);
  clseq(u, "keep", e);

  std::string real_bits(4, '\0');
  const float v = -2.25f;
  std::memcpy(real_bits.data(), &v, 4);
  const std::vector<std::int32_t> first(ints.begin(), ints.begin() + 7997);
  // payload takes integers only, so the last record keeps its first two head numbers and gets the
  // count 1 and the bits of the real by hand.
  const std::string want = rec(payload(2, 7998, first)) + rec(payload(1, 7998, {ints.back()})) + rec(payload(1, 0, {})) +
                           rec(payload(1, 1, {}).substr(0, 8) + le32(1) + real_bits);
  EXPECT_EQ(filetest::slurp(path("chains.bin")), want);
}

// The first record promises one more, so the reader goes on and expects 2 - 1 = 1; finding 2 again
// gives code 230.
TEST_F(RecordChainTest, CountersThatDoNotFollowStop) {
  // Two records both saying "2 left".
  filetest::put(path("bad.bin"), rec(payload(2, 2, {7})) + rec(payload(2, 2, {8})));
  HV_EXPECT_EXIT_CAPTURED(
      {
        const std::int32_t u = filetest::new_unit();
        bool ok = false;
        std::string e(70, ' ');
        opflpn(u, path("bad.bin"), "old", "unformatted", ok, e);
        std::vector<std::int32_t> back(5, 0);
        std::int32_t total = 0;
        rd1i1(u, 5, back, 1, total, e);
      },
      4, "counters");
  EXPECT_THAT(testing_child::read_captured("counters").out, HasSubstr("POSITION: 230"));
}

}  // namespace
}  // namespace hv
