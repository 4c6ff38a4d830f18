// Tests of blocked one-dimensional records: the record layout against bytes
// built here, round trips of reals, integers and strings, the capacity and
// record checks of the readers, the stream reader of character records and
// the skipper of whole arrays.
#include "har/blocked_1d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/har_test_support.h"

namespace hv {
namespace {

using hartest::get4;
using hartest::i4;
using hartest::i8;
using hartest::rec;

// Checks the blocked writers, readers and skipper by writing files and comparing bytes, by feeding
// hand-built files to the readers, and by making runs stop on purpose. The helpers build and split
// records on their own, so a layout error made alike in the writer and the reader would still
// show. All tests share one unit number, so a test closes the unit before opening it again. Cases
// that must stop open the unit inside the guarded block, then the exit code and the printed text
// are examined.
constexpr int kUnit = 881;
const std::string kFill = "    ";

// Opens the shared unit for unformatted sequential access. A failed ASSERT returns from this
// helper alone, and the calling test carries on with the failure recorded.
void open_seq(const std::string& path, fio::Status st) {
  fio::OpenSpec s;
  s.unit = kUnit;
  s.name = path;
  s.status = st;
  s.access = fio::Access::sequential;
  s.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(s), 0);
}

// Lays out a whole record by hand: the fill, records left, total, count and values, which `rec`
// frames. The counts are free arguments, so the damaged cases can give ones that contradict the
// values.
std::string blocked(std::int32_t left, std::int32_t total, std::int32_t count, const std::string& values) {
  return rec(kFill + i4(left) + i4(total) + i4(count) + values);
}

// A record limit of 8000 allows 7996 values per record, so 10000 reals must split into 7996 and
// 2004.
TEST(Blocked1d, TenThousandRealsInTwoRecordsRoundTrip) {
  const std::string path = hartest::scratch_dir() + "/reals.bin";
  std::vector<float> a(10000);
  // These are multiples of one half and small enough for a float to hold exactly, so the values
  // can be compared with == after the round trip.
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>(k) * 0.5f - 7.0f;
  std::string errmes(70, ' ');
  open_seq(path, fio::Status::replace);
  wr1r1b(kUnit, 10000, array_view<const float>(a.data(), 10000), 1, 10000, 8000, kFill, errmes);
  hartest::close_unit(kUnit);
  const auto recs = hartest::records_of(hartest::slurp(path));
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].substr(0, 4), kFill);
  EXPECT_EQ(get4(recs[0], 4), 2);
  EXPECT_EQ(get4(recs[0], 8), 10000);
  EXPECT_EQ(get4(recs[0], 12), 7996);
  // 16 bytes come before the values: the 4-character fill and three 4-byte counts.
  EXPECT_EQ(recs[0].size(), 16u + 4u * 7996u);
  EXPECT_EQ(recs[0].substr(16, 4), hartest::r4(a[0]));
  EXPECT_EQ(get4(recs[1], 4), 1);
  EXPECT_EQ(get4(recs[1], 12), 2004);
  // The second record opens with element 7996 counted from 0, the first one the first record had
  // no room for.
  EXPECT_EQ(recs[1].substr(16, 4), hartest::r4(a[7996]));

  // Reading starts at position 3 of an array of 10002, which is an exact fit: 10000 + 3 - 1 =
  // 10002. The 99s in the first two places show that nothing before the start is written.
  std::vector<float> b(10002, 99.0f);
  std::string t(4, 'x');
  std::int32_t total = -1;
  open_seq(path, fio::Status::old);
  r1r1bd(kUnit, 10002, "MMTEST", array_view<float>(b.data(), 10002), 3, total, kFill, t, errmes);
  hartest::close_unit(kUnit);
  EXPECT_EQ(total, 10000);
  EXPECT_EQ(b[0], 99.0f);
  EXPECT_EQ(b[1], 99.0f);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin() + 2));
  // The message string comes back blank, so calls that pass their checks leave no code in it.
  EXPECT_EQ(errmes, std::string(70, ' '));
}

// Puts an integer, a string and an empty array one after another in a single file, which also
// shows that each reader stops exactly where the next array begins.
TEST(Blocked1d, IntegersStringsAndEmptyArrays) {
  const std::string path = hartest::scratch_dir() + "/mixed.bin";
  const std::vector<std::int32_t> iv = {5, -6, 7, 8, 9};
  const std::string cv = "first_name  second_name third_name  ";
  std::string errmes(70, ' ');
  open_seq(path, fio::Status::replace);
  // From position 2: -6, 7, 8, 9 in records of mrecl 6 -> 2 values each.
  wr1i1b(kUnit, 5, array_view<const std::int32_t>(iv.data(), 5), 2, 4, 6, kFill, errmes);
  // Three strings of 12 characters fit in one record, as the limit allows 29996 / 12 = 2499 of
  // them.
  wr1c1b(kUnit, 3, array_view<const char>(cv.data(), 36), 12, 1, 3, 30000, kFill, errmes);
  // No values, a declared size of 0 and a view with no memory: the writer still puts out one
  // record, with 1 left and both counts 0.
  wr1r1b(kUnit, 0, array_view<const float>(), 1, 0, 8000, kFill, errmes);
  hartest::close_unit(kUnit);
  const std::string expected = blocked(2, 4, 2, i4(-6) + i4(7)) + blocked(1, 4, 2, i4(8) + i4(9)) +
                               blocked(1, 3, 3, cv) + blocked(1, 0, 0, "");
  EXPECT_EQ(hartest::slurp(path), expected);

  open_seq(path, fio::Status::old);
  std::string t(4, ' ');
  std::int32_t total = 0;
  std::vector<std::int32_t> ib(4, 0);
  rd1i1b(kUnit, 4, array_view<std::int32_t>(ib), 1, total, kFill, t, errmes);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(ib, (std::vector<std::int32_t>{-6, 7, 8, 9}));
  std::string cb(36, '.');
  r1c1bd(kUnit, 3, "MMEL", array_view<char>(cb.data(), 36), 12, 1, total, kFill, t, errmes);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(cb, cv);
  std::vector<float> untouched(2, 4.0f);
  // The empty array gives total 0 and leaves the receiving array as it was.
  r1r1bd(kUnit, 2, "MM", array_view<float>(untouched), 1, total, kFill, t, errmes);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(untouched, (std::vector<float>{4.0f, 4.0f}));
  hartest::close_unit(kUnit);
}

// Every other element of a column: the values go one by one, the records
// equal those of the packed values.
TEST(Blocked1d, StridedIntegerViewsMatchPackedRecords) {
  const std::string path = hartest::scratch_dir() + "/strided.bin";
  const std::vector<std::int32_t> wide = {1, 0, -2, 0, 3, 0, 4, 0, 5, 0};
  std::string errmes(70, ' ');
  open_seq(path, fio::Status::replace);
  // The view takes every second element, 1, -2, 3, 4, 5. With two values per record that makes
  // three records with counts 2, 2 and 1, the last one short.
  wr1i1b(kUnit, 5, array_view<const std::int32_t>(wide.data(), 5, 2), 1, 5, 6, kFill, errmes);
  hartest::close_unit(kUnit);
  EXPECT_EQ(hartest::slurp(path),
            blocked(3, 5, 2, i4(1) + i4(-2)) + blocked(2, 5, 2, i4(3) + i4(4)) + blocked(1, 5, 1, i4(5)));

  open_seq(path, fio::Status::old);
  std::string t(4, ' ');
  std::int32_t total = 0;
  // The 9s mark the gaps between strided elements, so a reader that stored the values side by side
  // would overwrite them.
  std::vector<std::int32_t> back(10, 9);
  rd1i1b(kUnit, 5, array_view<std::int32_t>(back.data(), 5, 2), 1, total, kFill, t, errmes);
  hartest::close_unit(kUnit);
  EXPECT_EQ(total, 5);
  EXPECT_EQ(back, (std::vector<std::int32_t>{1, 9, -2, 9, 3, 9, 4, 9, 5, 9}));
}

// Runs a table of bad arguments and damaged files through the readers, and checks the exit code,
// the message and whether the file is named. The file is named only when its contents are at
// fault.
TEST(Blocked1d, ReaderChecksStop) {
  const std::string dir = hartest::scratch_dir();
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t arrst;
    std::int32_t dimarr;
    std::string text;
    int code;
    bool names_file;  // the line naming the file before the stop
    bool integers = false;  // through rd1i1b (no capacity name)
  };
  // Six values from position 5 end at 10 and just fit the declared size of 10; this is the passing
  // counterpart of `seven`.
  const std::string six = blocked(1, 6, 6, i4(1) + i4(2) + i4(3) + i4(4) + i4(5) + i4(6));
  // Seven values, 28 bytes, from position 5 would end at 11, one past the declared size. It is run
  // through both integer and real readers to see the coded check and the named capacity message.
  const std::string seven = blocked(1, 7, 7, std::string(28, '\0'));
  const std::string one = blocked(1, 1, 1, i4(1));
  // The reader checks in a fixed order, so a damaged file has to be sound up to the check it is
  // meant to trip. The wrong fill, for one, comes with valid counts, because the count checks run
  // before it.
  const Case cases[] = {
      // The caller's arguments: internal.
      {"start below 1", one, 0, 10, "E--TYPE: 1  POSITION: 110", 4, false},
      {"start past the declared size", one, 11, 10, "E--TYPE: 1  POSITION: 120", 4, false},
      // What the file holds: a data error naming the file.
      {"records left out of step", blocked(3, 4, 2, i4(1) + i4(2)) + blocked(1, 4, 2, i4(3) + i4(4)), 1, 10,
       "E--TYPE: 2  POSITION: 230", 1, true},
      {"fill", rec("xxxx" + i4(1) + i4(1) + i4(1) + i4(1)), 1, 10, "E--TYPE: 2  POSITION: 225", 1, true},
      {"negative count", blocked(1, 1, -1, ""), 1, 10, "E--TYPE: 1  POSITION: 210", 1, true},
      {"count above total", blocked(1, 1, 2, i4(1) + i4(2)), 1, 10, "E--TYPE: 1  POSITION: 220", 1, true},
      {"total changes between records", blocked(2, 4, 2, i4(1) + i4(2)) + blocked(1, 5, 2, i4(3) + i4(4)), 1, 10,
       "E--TYPE: 4  POSITION: 250", 1, true},
      {"counts short of the total", blocked(1, 3, 2, i4(1) + i4(2)), 1, 10, "E--TYPE: 4  POSITION: 260", 1, true},
      {"more values than room", seven, 5, 10, "E--TYPE: 3  POSITION: 240", 1, true, true},
      {"more values than the capacity", seven, 5, 10,
       "  (Parameter problem with 'MMTEST'.)\n  (Current value is 10 but should be at least 11.)\n", 1, true},
      {"end of file", std::string(), 1, 10, "R1R1BD", 1, false},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A file of its own for each case lets the later search for the path match just this case.
    const std::string path = dir + "/bad" + std::to_string(k++) + ".bin";
    hartest::put_file(path, c.bytes);
    const std::string tag = hartest::next_tag();
    HV_EXPECT_EXIT_CAPTURED(
        {
          open_seq(path, fio::Status::old);
          std::vector<float> a(10);
          std::vector<std::int32_t> ia(10);
          std::string errmes(70, ' ');
          std::string t(4, ' ');
          std::int32_t total = 0;
          if (c.integers)
            rd1i1b(kUnit, c.dimarr, array_view<std::int32_t>(ia), c.arrst, total, kFill, t, errmes);
          else
            r1r1bd(kUnit, c.dimarr, "MMTEST", array_view<float>(a), c.arrst, total, kFill, t, errmes);
        },
        c.code, tag);
    const std::string out = testing_child::read_captured(tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    const bool named = out.find(" %%Error-Encountered error while reading file \"" + path + "\"") != std::string::npos;
    // Compared in both directions, so a line blaming the file for a caller's mistake or for a
    // plain end of file also fails the test.
    EXPECT_EQ(named, c.names_file) << out;
  }
  // Six values from position 5 fit a declared size of 10.
  const std::string path = dir + "/six.bin";
  hartest::put_file(path, six);
  open_seq(path, fio::Status::old);
  std::vector<std::int32_t> a(10, 0);
  std::string errmes(70, ' ');
  std::string t(4, ' ');
  std::int32_t total = 0;
  r1i1bd(kUnit, 10, "MMTEST", array_view<std::int32_t>(a), 5, total, kFill, t, errmes);
  hartest::close_unit(kUnit);
  // The sixth value is in the last element, which shows that the room check does not stop one
  // position early.
  EXPECT_EQ(a[9], 6);
}

TEST(Blocked1d, WriterChecksStop) {
  const std::string path = hartest::scratch_dir() + "/w.bin";
  const std::vector<float> a(4);
  // Four values from position 2 would end at 5, past the declared 4. The view does not cover that
  // range either, but the writer leaves a range beyond `dimarr` to the coded check, so 140 is what
  // appears.
  HAR_EXPECT_STOP(
      {
        open_seq(path, fio::Status::replace);
        std::string errmes(70, ' ');
        wr1r1b(kUnit, 4, array_view<const float>(a.data(), 4), 2, 4, 8000, kFill, errmes);
      },
      4, "E--TYPE: 1  POSITION: 140");
  // A record limit of 4 leaves 4 - 4 = 0 values per record, refused by check 150 before it is used
  // as a divisor.
  HAR_EXPECT_STOP(
      {
        open_seq(path, fio::Status::replace);
        std::string errmes(70, ' ');
        wr1r1b(kUnit, 4, array_view<const float>(a.data(), 4), 1, 4, 4, kFill, errmes);
      },
      4, "E--TYPE: 1  POSITION: 150");
  // No values with one value per record (mrecl 5): one record, records
  // left 1, as for any other record size.
  std::string errmes(70, ' ');
  open_seq(path, fio::Status::replace);
  // The view has a null pointer and no elements, so this also shows that an empty array is written
  // without touching the values.
  wr1i1b(kUnit, 4, array_view<const std::int32_t>(nullptr, 0), 1, 0, 5, kFill, errmes);
  hartest::close_unit(kUnit);
  EXPECT_EQ(hartest::slurp(path), blocked(1, 0, 0, ""));
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST(Blocked1d, SkipperOnSequentialAndStreamUnits) {
  const std::string dir = hartest::scratch_dir();
  // One array in three records of one value, with 3, 2 and 1 records left, so the skipper has to
  // follow the counter past the first record.
  const std::string three = blocked(3, 3, 1, i4(1)) + blocked(2, 3, 1, i4(2)) + blocked(1, 3, 1, i4(3));
  const std::string marker = rec("NEXT");
  const std::string path = dir + "/skip.bin";
  // The marker record after the two arrays shows where the skipper stopped: too few or too many
  // records passed would make the next read return something else.
  hartest::put_file(path, three + blocked(1, 0, 0, "") + marker);
  std::string errmes(70, ' ');
  std::string t(4, ' ');
  open_seq(path, fio::Status::old);
  // The second array passed here is the empty one, a single record whose counter is 1 from the
  // start.
  skarb(kUnit, 2, kFill, t, errmes);
  std::string r;
  ASSERT_EQ(fio::read_record(kUnit, r), 0);
  EXPECT_EQ(r, "NEXT");
  hartest::close_unit(kUnit);

  // Stream: a version-1 array, then one whose first counter is -1 followed
  // by records with 8-byte counters 2 and 1.
  const std::string v3 = rec(kFill + i4(-1)) + rec(kFill + i8(2) + "ab") + rec(kFill + i8(1) + "cd");
  hartest::put_file(path, three + v3 + marker);
  hartest::open_stream(kUnit, path, fio::Status::old);
  skarb(kUnit, 2, kFill, t, errmes);
  std::string tail(marker.size(), '\0');
  // Four bytes are read from wherever the unit stands, without giving a position, so this tests
  // that the skipper left it there and did not merely compute the place.
  ASSERT_EQ(fio::read_bytes(kUnit, tail.data(), 4), 0);  // after the trailing marker
  EXPECT_EQ(tail.substr(0, 4), i4(4));                    // the length of "NEXT"
  hartest::close_unit(kUnit);

  // Damaged records: a data error naming the file, on both kinds of unit;
  // a count of no arrays is the caller's fault.
  struct Case {
    const char* what;
    std::string bytes;
    bool stream;
    std::int32_t nskip;
    const char* text;
    bool names_file;
  };
  // The counter and fill faults are tried on later records as well as on first ones, since the
  // skipper checks those in separate places. The end-of-file case keeps 28 bytes, one whole record
  // of 4 + 20 + 4, whose counter promises two more.
  const Case cases[] = {
      {"version-3 counter on a sequential unit", rec(kFill + i4(-1)), false, 1, "E-V3-Header not allowed on 4B file",
       true},
      {"negative counter", rec(kFill + i4(-2)), false, 1, "E-Unexpected negative NREC", true},
      {"fill of the first record", rec("ab  " + i4(1)), false, 1, "Header Corrupted: Non blank at start:ab", true},
      {"fill of a later record", blocked(2, 2, 1, i4(1)) + rec("x   " + i4(1)), false, 1,
       "Header Corrupted: Non blank at start", true},
      {"counter out of sequence", blocked(3, 3, 1, i4(1)) + blocked(1, 3, 1, i4(2)), false, 1, "(E-", true},
      {"first counter 0", blocked(0, 0, 0, "") + blocked(1, 0, 0, ""), false, 1, "(E-", true},
      {"stream: counter out of sequence", blocked(3, 3, 1, i4(1)) + blocked(1, 3, 1, i4(2)), true, 1, "(E-", true},
      {"stream: 8-byte counters not falling", rec(kFill + i4(-1)) + rec(kFill + i8(2)) + rec(kFill + i8(2)), true, 1,
       "E-Expect KRECI8 to decrease by 1 [1]", true},
      {"stream: first 8-byte counter 0", rec(kFill + i4(-1)) + rec(kFill + i8(0)), true, 1,
       "E-Expect NRECI8 to be at least 1", true},
      {"end of file", three.substr(0, 28), false, 1, "E--END OF FILE DURING READ", false},
      {"no arrays to pass over", three, false, 0, "SKARB", false},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = dir + "/bad" + std::to_string(k++) + ".bin";
    hartest::put_file(bad, c.bytes);
    const std::string tag = hartest::next_tag();
    HV_EXPECT_EXIT_CAPTURED(
        {
          if (c.stream)
            hartest::open_stream(kUnit, bad, fio::Status::old);
          else
            open_seq(bad, fio::Status::old);
          std::string e(70, ' ');
          std::string tt(4, ' ');
          skarb(kUnit, c.nskip, kFill, tt, e);
        },
        1, tag);
    const std::string out = testing_child::read_captured(tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    const bool named = out.find(" %%Error-Encountered error while reading file \"" + bad + "\"") != std::string::npos;
    // The end of the file and a count of no arrays must not bring the line naming the file,
    // although they end with the same exit code as the damaged records.
    EXPECT_EQ(named, c.names_file) << out;
  }
}

TEST(Blocked1d, StreamCharacterRecords) {
  const std::string path = hartest::scratch_dir() + "/chars.bin";
  // Three strings of 4 characters in two records, read into strings of 6.
  hartest::put_file(path, blocked(2, 3, 2, "abcdefgh") + blocked(1, 3, 1, "ijkl"));
  hartest::open_stream(kUnit, path, fio::Status::old);
  std::string arr(18, '.');
  std::string errmes(70, ' ');
  std::string t(4, ' ');
  std::int32_t total = 0;
  xmrcbd(kUnit, 3, "MMEL", array_view<char>(arr.data(), 18), 6, 1, 4, total, kFill, t, errmes);
  hartest::close_unit(kUnit);
  EXPECT_EQ(total, 3);
  // Each 4-character string fills the start of its 6-character element, and the two dots after it
  // are what the array held before: the reader does not pad with blanks.
  EXPECT_EQ(arr, "abcd..efgh..ijkl..");

  // Damaged records: a data error after the line naming the file.
  const std::string second = rec(kFill + i4(1) + i4(3) + i4(1) + "ijkl");
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
  };
  // In the marker case the body is 24 bytes, so the first 28 bytes are the leading length and the
  // body; a trailing length of 25 is then put in place of the right one. The last case has 4
  // strings for a declared size of 3.
  const Case cases[] = {
      {"records missing", blocked(2, 3, 2, "abcdefgh") + blocked(2, 3, 1, "ijkl"), "Header Corrupted: Records missing"},
      {"markers differ", blocked(2, 3, 2, "abcdefgh").substr(0, 28) + i4(25) + second,
       "Header Corrupted: record length do not match [1]"},
      {"negative count", blocked(1, 3, -1, ""), "Header Corrupted: NHERE too small"},
      {"count above total", blocked(1, 1, 2, "abcdefgh"), "Header Corrupted: NHERE too large"},
      {"fill", rec("x   " + i4(1) + i4(1) + i4(1) + "abcd"), "Header Corrupted: Non blanks at start"},
      {"total changes", blocked(2, 3, 2, "abcdefgh") + blocked(1, 4, 1, "ijkl"),
       "Header Corrupted: Different number of entries"},
      {"counts short of the total", blocked(1, 3, 2, "abcdefgh"), "Header Corrupted: Not enough data in Header"},
      {"more strings than room", blocked(1, 4, 4, "abcdefghijklmnop"), "(Parameter problem with 'MMEL'.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hartest::put_file(path, c.bytes);
    const std::string tag = hartest::next_tag();
    HV_EXPECT_EXIT_CAPTURED(
        {
          hartest::open_stream(kUnit, path, fio::Status::old);
          std::string a(18, '.');
          std::string e(70, ' ');
          std::string tt(4, ' ');
          std::int32_t n = 0;
          xmrcbd(kUnit, 3, "MMEL", array_view<char>(a.data(), 18), 6, 1, 4, n, kFill, tt, e);
        },
        1, tag);
    const std::string out = testing_child::read_captured(tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    // Required in all these cases, because here the fault always lies in what the file holds.
    EXPECT_NE(out.find(" %%Error-Encountered error while reading file \"" + path + "\""), std::string::npos) << out;
  }
  // Strings of 4 characters into elements of 3 are refused before anything is read, so it does not
  // matter that the file still holds the last damaged case.
  HAR_EXPECT_STOP(
      {
        hartest::open_stream(kUnit, path, fio::Status::old);
        std::string a(18, '.');
        std::string e(70, ' ');
        std::string tt(4, ' ');
        std::int32_t n = 0;
        xmrcbd(kUnit, 3, "MMEL", array_view<char>(a.data(), 18), 3, 1, 4, n, kFill, tt, e);
      },
      1, "E-ATTEMPT TO READ TOO MANY CHARACTERS");
}

}  // namespace
}  // namespace hv
