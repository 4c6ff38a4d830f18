// Tests of the binary files of other compilers: the compact markers, the
// framing tests, the conversion in both directions, the failures, the
// converted copy in the TEMP folder and the opener reading through it.
// Fixtures are framed byte by byte here.
#include "sys/binconv.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/state.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/output_check.h"
#include "sys/switches.h"
#include "sys/terminal_test_support.h"
#include "sys/unit_io.h"
#include "sys/units.h"

namespace hv {
namespace {

using systest::read_all;

namespace fs = std::filesystem;

// Builds small record files in a scratch folder, runs them through the framing test and the
// conversion, and compares the output byte for byte. The helpers frame records with arithmetic of
// their own, so that an error in the tested marker code is not repeated in the expected bytes. The
// fixture points the TEMP folder into the scratch folder, sets the run switches and captures the
// terminal, and the tests then go from single markers to whole files, fatal stops and the opener.
// Those that end the process run as death tests.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

// Neighbouring bytes differ and the seed tells records apart, so swapped or shifted data shows up
// in a comparison. Seed 'a' gives 97, 104, 111, 118.
std::string data_of(std::size_t n, char seed) {
  std::string d(n, '\0');
  for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<char>(seed + static_cast<char>(i * 7));
  return d;
}

// The compact-marker framing, written out by hand.
std::string compact_marker_bytes(std::uint32_t v, bool leading) {
  // Division and remainder take the place of the shifts in compact_marker. For 102, k is 1, the
  // head is 38*4+1 = 0x99 and the extension byte is 1.
  int k = v < 64 ? 0 : v < 16384 ? 1 : v < 4194304 ? 2 : 3;
  std::string head(1, static_cast<char>((v % 64) * 4 + static_cast<std::uint32_t>(k)));
  std::string ext;
  if (k >= 1) ext += static_cast<char>((v / 64) % 256);
  if (k >= 2) ext += static_cast<char>((v / 16384) % 256);
  if (k >= 3) ext += static_cast<char>((v / 4194304) % 256);
  if (leading) return head + ext;
  return std::string(ext.rbegin(), ext.rend()) + head;
}

// The default of 1 stands for the head byte of the leading marker and gives a valid record;
// another value makes the trailing marker disagree with the data.
std::string compact_record(const std::string& data, int trailing_extra = 1) {
  const auto n = static_cast<std::uint32_t>(data.size());
  const std::string lead = compact_marker_bytes(n, true);
  // For 100 bytes of data the leading marker has 2 bytes, so the trailing value is 100 + 1 + 1 =
  // 102.
  const auto m = n + static_cast<std::uint32_t>(lead.size() - 1) + static_cast<std::uint32_t>(trailing_extra);
  return lead + data + compact_marker_bytes(m, false);
}

// A nonzero delta spoils only the trailing length; the leading one always matches the data.
std::string four_byte_record(const std::string& data, std::int32_t trailing_delta = 0) {
  auto le = [](std::uint32_t n) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
    return b;
  };
  const auto n = static_cast<std::uint32_t>(data.size());
  return le(n) + data + le(n + static_cast<std::uint32_t>(trailing_delta));
}

class BinConvTest : public systest::CapturedTerminal {
 protected:
  void SetUp() override {
    reset_os_state();
    hvrun().reset();
    hvrun().pos(1) = 'n';
    hvrun().pos(19) = 'n';
    hvrun().pos(21) = 'n';
    hvrun().pos(15) = 'n';
    hvrun().pos(17) = 'n';
    // Position 10 lets hvlahtbf test files and position 12 lets hvcvbf convert them. The capital Y
    // also asks for the message about the conversion; a small y converts without it.
    hvrun().pos(10) = 'y';
    hvrun().pos(12) = 'Y';
    std::string m(70, ' ');
    hvscmp(m);
    seed_random();
    dir_ = systest::fresh_scratch_dir("binconv");
    fs::create_directories(dir_ / "tmp");
    // Temporary copies then land inside the scratch folder, where a test can find them and
    // TearDown removes them.
    hvbas1().envvaluetempknown = true;
    hvbas1().envvaluetempasstring = tf_fit((dir_ / "tmp").string(), 512);
    capture_terminal();
  }
  void TearDown() override {
    release_terminal();
    // The state outlives the fixture, so the entry is switched off before the folder it names is
    // deleted.
    hvbas1().envvaluetempknown = false;
    fs::remove_all(dir_);
  }
  std::string p(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps the marker bytes as given; the temporary stream closes, and so flushes, at
  // the end of the statement.
  void spit(const std::string& name, const std::string& content) {
    std::ofstream(p(name), std::ios::binary) << content;
  }
  // A path that cannot be opened reads as an empty string.
  std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs hvtclf and returns `result` (doneok must be true).
  bool tclf(const char* rd, const std::string& in, const char* wr, const std::string& out, bool silent = true) {
    // result starts as true, so a false one must have been set by hvtclf itself.
    bool doneok = false, result = true;
    hvtclf(rd, in, wr, out, silent, doneok, result, errmes);
    EXPECT_TRUE(doneok);
    return result;
  }

  fs::path dir_;
};

TEST_F(BinConvTest, CompactMarkers) {
  // The examples of the framing, byte for byte.
  EXPECT_EQ(compact_marker(4, true), bytes({0x10}));
  // 5 is the trailing value for 4 bytes of data: 4, no extension bytes, and 1 for the head.
  // Shifted past the size bits it becomes 0x14.
  EXPECT_EQ(compact_marker(5, false), bytes({0x14}));
  EXPECT_EQ(compact_marker(100, true), bytes({0x91, 0x01}));
  EXPECT_EQ(compact_marker(102, false), bytes({0x01, 0x99}));
  // The largest value that fits in the head alone: 63*4 = 0xFC.
  EXPECT_EQ(compact_marker(63, true), bytes({0xFC}));
  // The first value with an extension byte. Its remainder is 0, so the head holds only the count
  // 1, and the extension byte is 1 too.
  EXPECT_EQ(compact_marker(64, false), bytes({0x01, 0x01}));
  // The values on both sides of each size limit, with the smallest and largest marker.
  const std::pair<std::uint32_t, int> sizes[] = {{0, 0},       {63, 0},      {64, 1},         {16383, 1},
                                                 {16384, 2},   {4194303, 2}, {4194304, 3},    {kCompactMaxMarker, 3}};
  for (auto [v, k] : sizes) {
    EXPECT_EQ(compact_extra_bytes(v), k) << v;
    EXPECT_EQ(compact_marker(v, true), compact_marker_bytes(v, true)) << v;
    EXPECT_EQ(compact_marker(v, false), compact_marker_bytes(v, false)) << v;
  }
}

TEST_F(BinConvTest, ConversionBothWays) {
  // The lengths cover different marker sizes. 63 has a one-byte leading marker but a two-byte
  // trailing one, 16384 needs three bytes, and 0 gives a record of markers only, 00 and 04.
  const std::vector<std::string> recs = {data_of(4, 'a'), data_of(63, 'b'), data_of(100, 'c'), data_of(16384, 'd'),
                                         data_of(0, 'e')};
  std::string compact = bytes({253}), four;
  for (const auto& r : recs) {
    compact += compact_record(r);
    four += four_byte_record(r);
  }
  spit("in.lah", compact);
  EXPECT_TRUE(tclf("laq", p("in.lah"), "   ", ""));
  EXPECT_TRUE(tclf("lah", p("in.lah"), "fuj", p("out.fuj")));
  EXPECT_EQ(slurp(p("out.fuj")), four);
  // The output of the first conversion is the input of the second, so the original bytes must come
  // back, lead byte included.
  EXPECT_TRUE(tclf("fuj", p("out.fuj"), "lah", p("back.lah")));
  EXPECT_EQ(slurp(p("back.lah")), compact);
  // A check reads the whole file without writing.
  EXPECT_TRUE(tclf("fuj", p("out.fuj"), " ", ""));
  // An existing output is replaced.
  spit("old.fuj", std::string(100000, 'z'));
  EXPECT_TRUE(tclf("lah", p("in.lah"), "fuj", p("old.fuj")));
  EXPECT_EQ(slurp(p("old.fuj")), four);
  // Nothing is left registered or taken.
  EXPECT_EQ(termination_state().ft_start, nullptr);
  EXPECT_EQ(terminal(), "");
}

TEST_F(BinConvTest, LargeRecordsAndLongMarkers) {
  // 4194307 bytes is also 64 full buffers of 65536 and a rest of 3, so the copy loop ends on a
  // partial piece.
  const std::string big = data_of(4194304 + 3, 'q');  // leading marker of 4 bytes
  // The short record behind the big one is found only if the reader has consumed exactly the four
  // trailing marker bytes.
  spit("big.lah", bytes({253}) + compact_record(big) + compact_record("tail"));
  EXPECT_TRUE(tclf("lah", p("big.lah"), "fuj", p("big.fuj")));
  EXPECT_EQ(slurp(p("big.fuj")), four_byte_record(big) + four_byte_record("tail"));
}

TEST_F(BinConvTest, TestsOfTheFraming) {
  // A lead byte with no record after it is a valid, empty file: the quick test has no length to
  // object to, and the conversion gives an empty output.
  spit("lead.lah", bytes({253}));
  EXPECT_TRUE(tclf("laq", p("lead.lah"), " ", ""));
  EXPECT_TRUE(tclf("lah", p("lead.lah"), "fuj", p("lead.fuj")));
  EXPECT_EQ(slurp(p("lead.fuj")), "");

  spit("eight.lah", bytes({253}) + compact_record("12345678"));
  // The framing is right, but the quick test accepts only a first record of 4 bytes. The full
  // conversion below takes the same file.
  EXPECT_FALSE(tclf("laq", p("eight.lah"), " ", ""));
  EXPECT_TRUE(tclf("lah", p("eight.lah"), "fuj", p("eight.fuj")));

  spit("four.fuj", four_byte_record("XXCR") + four_byte_record("more data"));
  EXPECT_TRUE(tclf("fuq", p("four.fuj"), " ", ""));
  // The first byte is 04, the low byte of the length, not the lead byte 253, so both compact codes
  // give up before reading a record.
  EXPECT_FALSE(tclf("laq", p("four.fuj"), " ", ""));
  EXPECT_FALSE(tclf("lah", p("four.fuj"), " ", ""));

  spit("empty", "");
  // An empty file is turned down in either framing, unlike one that merely has no records.
  EXPECT_FALSE(tclf("laq", p("empty"), " ", ""));
  EXPECT_FALSE(tclf("fuj", p("empty"), " ", ""));
  EXPECT_EQ(terminal(), "");
}

TEST_F(BinConvTest, ReasonsAreShownUnlessSilent) {
  spit("empty", "");
  spit("four.fuj", four_byte_record("XXCR"));
  // The last argument turns silent off; these calls must still report a finished run, which tclf
  // checks.
  EXPECT_FALSE(tclf("laq", p("empty"), " ", "", false));
  EXPECT_FALSE(tclf("lah", p("four.fuj"), " ", "", false));
  // A missing input is a verdict too, not a stop; its message comes from the failed open and not
  // from the padded reason.
  EXPECT_FALSE(tclf("lah", p("missing"), " ", "", false));
  const std::string out = terminal();
  // The reason stands in its 80-character field before the full stop.
  const std::string empty_reason = "This is an empty file";
  const std::string framing_reason = "This is not a binary file written by a program compiled with LF90";
  EXPECT_NE(out.find(" \n  " + empty_reason + std::string(80 - empty_reason.size(), ' ') + ".\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find(" " + framing_reason + std::string(80 - framing_reason.size(), ' ') + ".\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find(" Unable to open old file " + p("missing")), std::string::npos) << out;
}

TEST_F(BinConvTest, DamagedMarkersFailTheConversion) {
  // Trailing compact marker holding n + k instead of n + k + 1.
  spit("bad.lah", bytes({253}) + compact_record("abcd") + compact_record(data_of(70, 'x'), 0));
  // The second record has 70 bytes and one extension byte, so 72 is expected where 71 stands. The
  // first record is sound, which shows that the check goes on past it.
  EXPECT_FALSE(tclf("lah", p("bad.lah"), "fuj", p("bad.fuj")));
  // Four-byte trailing length different from the leading one.
  spit("bad.fuj", four_byte_record("abcd") + four_byte_record("efgh", 1));
  // The second record starts with length 4 and ends with 5.
  EXPECT_FALSE(tclf("fuj", p("bad.fuj"), "lah", p("bad2.lah")));
  // A four-byte length that is negative is no record of that framing: the
  // file is not converted.
  spit("neg.fuj", four_byte_record("abcd") + std::string("\xfc\xff\xff\xff", 4) + std::string("\xfc\xff\xff\xff", 4));
  // The bytes FC FF FF FF read as -4. The outcome is the same below, where nothing is written.
  EXPECT_FALSE(tclf("fuj", p("neg.fuj"), "lah", p("neg.lah")));
  EXPECT_FALSE(tclf("fuj", p("neg.fuj"), " ", ""));
  // A file that ends where a length is expected is complete, also mid-length.
  spit("end.fuj", four_byte_record("abcd") + std::string("\x02\x00", 2));
  // Only two of the four length bytes are there, and the record before them is still converted.
  EXPECT_TRUE(tclf("fuj", p("end.fuj"), "lah", p("end.lah")));
  EXPECT_EQ(slurp(p("end.lah")), bytes({253}) + compact_record("abcd"));
}

TEST_F(BinConvTest, TruncatedRecordsAndBadCodesStop) {
  // In this style the child process runs the test binary afresh, so the test body up to the death
  // statement is executed there again.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The lead byte is added after the cut: 2 marker bytes and 48 of the 100 data bytes remain, so
  // the read of the data comes up short.
  spit("cut.lah", bytes({253}) + compact_record(data_of(100, 'x')).substr(0, 50));
  // The whole record has 18 bytes; with 16 the data is complete and the trailing length lacks two
  // bytes.
  spit("cut.fuj", four_byte_record(data_of(10, 'x')).substr(0, 16));
  spit("ok.lah", bytes({253}));
  auto run = [this](const char* rd, const std::string& in, const char* wr) {
    // EXPECT_EXIT matches its pattern against stderr, so the terminal output has to go there.
    unit_io::attach(unit_io::kTerminalUnit, stderr);
    bool d = false, r = false;
    hvtclf(rd, in, wr, p("out"), true, d, r, errmes);
  };
  EXPECT_EXIT(run("lah", p("cut.lah"), "fuj"), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(run("fuj", p("cut.fuj"), "lah"), ::testing::ExitedWithCode(1), "");
  // A read that fails inside a record's data or its trailing marker ends the
  // run as a record cut short, in both framings.
  spit("whole.lah", bytes({253}) + compact_record(data_of(100, 'x')));
  spit("whole.fuj", four_byte_record(data_of(10, 'x')));
  // Makes the nth read return the positive status 5, a read error and not an end of file. The
  // write code is blank, so no output file is involved.
  auto fail_read = [&run](const char* rd, const std::string& in, int nth) {
    int reads = 0;
    fio::state().fault = [&reads, nth](fio::Op op, int, std::string_view) {
      return op == fio::Op::read && ++reads == nth ? 5 : 0;
    };
    run(rd, in, "   ");
  };
  const std::string cut_short = "end of file reached during";
  // compact: lead byte, marker head, marker extension, data, trailing marker
  EXPECT_EXIT(fail_read("lah", p("whole.lah"), 4), ::testing::ExitedWithCode(1), cut_short);
  EXPECT_EXIT(fail_read("lah", p("whole.lah"), 5), ::testing::ExitedWithCode(1), cut_short);
  // four-byte: first byte, length, data, trailing length
  EXPECT_EXIT(fail_read("fuj", p("whole.fuj"), 3), ::testing::ExitedWithCode(1), cut_short);
  EXPECT_EXIT(fail_read("fuj", p("whole.fuj"), 4), ::testing::ExitedWithCode(1), cut_short);
  // Unknown codes are caught before any file is opened and end with exit code 4, while damaged
  // files end with 1.
  EXPECT_EXIT(run("xyz", p("ok.lah"), "fuj"), ::testing::ExitedWithCode(4), "E-Unexpected RDFLTP");
  // "laq" is a read code only.
  EXPECT_EXIT(run("lah", p("ok.lah"), "laq"), ::testing::ExitedWithCode(4), "E-Unexpected WRFLTP");
}

TEST_F(BinConvTest, ConvertedCopyInTheTempFolder) {
  // The first record has 4 bytes because hvlahcvb converts only files that pass the quick test.
  spit("data.lah", bytes({253}) + compact_record("XXCR") + compact_record(data_of(300, 'h')));
  bool isconv = false;
  std::string convnm(512, ' ');
  hvcvbf(p("data.lah"), isconv, convnm, errmes);
  ASSERT_TRUE(isconv);
  const std::string copy(tf_trim(convnm));
  EXPECT_EQ(fs::path(copy).parent_path(), dir_ / "tmp");
  EXPECT_EQ(fs::path(copy).extension(), ".tmg");
  EXPECT_EQ(slurp(copy), four_byte_record("XXCR") + four_byte_record(data_of(300, 'h')));
  const std::string out = terminal();
  EXPECT_NE(out.find("[File written by a program compiled with LF90"), std::string::npos) << out;
  EXPECT_NE(out.find("\"" + p("data.lah") + "\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"" + copy + "\""), std::string::npos) << out;

  // Conversion without the echo line; a file in this build's framing stays.
  std::FILE* again = std::tmpfile();
  unit_io::attach(unit_io::kTerminalUnit, again);
  hvrun().pos(12) = 'y';
  hvcvbf(p("data.lah"), isconv, convnm, errmes);
  EXPECT_TRUE(isconv);
  spit("own.fuj", four_byte_record("XXCR"));
  hvcvbf(p("own.fuj"), isconv, convnm, errmes);
  EXPECT_FALSE(isconv);
  // convnm still held the name of the earlier copy; it has to be set back to the input's name when
  // nothing is converted.
  EXPECT_EQ(tf_trim(convnm), p("own.fuj"));
  // Conversion off: the file is not even read.
  hvrun().pos(12) = 'n';
  // The file does not exist, so a call that tried to open it could not pass unnoticed as a
  // conversion.
  hvcvbf(p("missing.lah"), isconv, convnm, errmes);
  EXPECT_FALSE(isconv);
  EXPECT_EQ(tf_trim(convnm), p("missing.lah"));
  EXPECT_EQ(read_all(again), "");
  // The terminal unit is moved back before the file it was attached to is closed.
  unit_io::attach(unit_io::kTerminalUnit, term_);
  std::fclose(again);
}

TEST_F(BinConvTest, OpenersTest) {
  spit("data.lah", bytes({253}) + compact_record("XXCR"));
  spit("own.fuj", four_byte_record("XXCR"));
  // 7 is an arbitrary start value: it must survive a file that does not match and a switch that is
  // off.
  std::int32_t omess = 7;
  hvlahtbf(p("own.fuj"), omess, errmes);
  EXPECT_EQ(omess, 7);
  hvlahtbf(p("data.lah"), omess, errmes);
  EXPECT_EQ(omess, kOmessCompactFile);
  omess = 7;
  hvrun().pos(10) = 'n';
  hvlahtbf(p("data.lah"), omess, errmes);
  EXPECT_EQ(omess, 7);
}

TEST_F(BinConvTest, OpenerReadsThroughTheCopyAndTheCloseRemovesIt) {
  // A binary file whose first record has 4 bytes, like a Header Array file's.
  spit("plain.lah", bytes({253}) + compact_record("ABCD") + compact_record(data_of(5000, 'r')));
  std::int32_t unit = 0;
  std::string desc = "BINTST";
  hvuni2("new", unit, desc, errmes);
  bool openok = false;
  // The caller gives the original name; the opener decides on the conversion and keeps both names
  // in its state.
  opflpn(unit, p("plain.lah"), "old", "unformatted", openok, errmes);
  ASSERT_TRUE(openok);
  const Hvcvnm& cv = open_state().hvcvnm;
  EXPECT_EQ(cv.convch, 'y');
  const std::string copy(tf_trim(cv.convnm));
  EXPECT_EQ(tf_trim(cv.convor), p("plain.lah"));
  EXPECT_TRUE(fs::exists(copy));
  std::string rec;
  ASSERT_EQ(fio::read_record(unit, rec), 0);
  EXPECT_EQ(rec, "ABCD");
  ASSERT_EQ(fio::read_record(unit, rec), 0);
  EXPECT_EQ(rec, data_of(5000, 'r'));
  // "keep" applies to the user's file. The temporary copy goes at the close, and the original
  // stays.
  clseq(unit, "keep", errmes);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(p("plain.lah")));
  hvuni2("end", unit, desc, errmes);
}

TEST_F(BinConvTest, AnErrorStopRemovesTheCopy) {
  spit("data.lah", bytes({253}) + compact_record("XXCR"));
  bool isconv = false;
  std::string convnm(512, ' ');
  hvcvbf(p("data.lah"), isconv, convnm, errmes);
  ASSERT_TRUE(isconv);
  const std::string copy(tf_trim(convnm));
  ASSERT_TRUE(fs::exists(copy));
  // What the error stop does once the listed files are closed.
  remove_made_files();
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(slurp(p("data.lah")), bytes({253}) + compact_record("XXCR"));
}

}  // namespace
}  // namespace hv
