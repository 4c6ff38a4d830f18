// Tests of the file layer: framing bytes, line ends, positioning, inquiry,
// failures and injected failures.
#include "sys/fileio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace hv::fio;

namespace {

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hv_fileio_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    clear_injected_failures();
  }
  void TearDown() override {
    for (int u = 51; u < 60; ++u) close(u, Disposal::keep);
    clear_injected_failures();
    fs::remove_all(dir_);
  }
  std::string path(const char* n) const { return (dir_ / n).string(); }
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void put(const std::string& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }
  static std::string le32(unsigned v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  }
  static OpenSpec spec(int unit, const std::string& name, Status st, Access ac, Form fo, std::int64_t recl = 0) {
    OpenSpec s;
    s.unit = unit;
    s.name = name;
    s.status = st;
    s.access = ac;
    s.form = fo;
    s.recl = recl;
    return s;
  }
  fs::path dir_;
};

TEST_F(FileIo, UnformattedRecordsAreFramedAndReadBackWithBackspace) {
  std::string f = path("u.bin");
  ASSERT_EQ(open(spec(51, f, Status::replace, Access::sequential, Form::unformatted)), 0);
  ASSERT_EQ(write_record(51, "ABCD"), 0);
  ASSERT_EQ(write_record(51, ""), 0);
  ASSERT_EQ(write_record(51, std::string("\x01\x02\x03", 3)), 0);
  ASSERT_EQ(close(51, Disposal::keep), 0);
  EXPECT_EQ(slurp(f), le32(4) + "ABCD" + le32(4) + le32(0) + le32(0) + le32(3) + "\x01\x02\x03" + le32(3));

  ASSERT_EQ(open(spec(51, f, Status::old, Access::sequential, Form::unformatted)), 0);
  std::string r;
  ASSERT_EQ(read_record(51, r), 0);
  EXPECT_EQ(r, "ABCD");
  ASSERT_EQ(read_record(51, r), 0);
  EXPECT_EQ(r, "");
  ASSERT_EQ(read_record(51, r), 0);
  EXPECT_EQ(r.size(), 3u);
  EXPECT_EQ(read_record(51, r), ios_eof);
  ASSERT_EQ(backspace(51), 0);
  ASSERT_EQ(backspace(51), 0);
  ASSERT_EQ(read_record(51, r), 0);
  EXPECT_EQ(r, "");
  ASSERT_EQ(rewind(51), 0);
  ASSERT_EQ(read_record(51, r), 0);
  EXPECT_EQ(r, "ABCD");
  ASSERT_EQ(backspace(51), 0);
  ASSERT_EQ(backspace(51), 0);  // at the start: stays there
  ASSERT_EQ(read_record(51, r), 0);
  EXPECT_EQ(r, "ABCD");
}

TEST_F(FileIo, DamagedFramingIsAnError) {
  std::string f = path("bad.bin");
  struct Case {
    std::string bytes;
    int ios;
  } cases[] = {
      {le32(4) + "ABCD" + le32(5), ios_corrupt},  // markers differ
      {le32(8) + "ABCD", ios_corrupt},            // cut short
      {std::string("\x01\x00", 2), ios_corrupt},  // half a marker
      {"", ios_eof},
  };
  for (const auto& c : cases) {
    put(f, c.bytes);
    ASSERT_EQ(open(spec(52, f, Status::old, Access::sequential, Form::unformatted)), 0);
    std::string r;
    EXPECT_EQ(read_record(52, r), c.ios);
    close(52, Disposal::keep);
  }
}

TEST_F(FileIo, RecordsInPiecesAndTheRecordScan) {
  std::string f = path("p.bin");
  ASSERT_EQ(open(spec(53, f, Status::replace, Access::sequential, Form::unformatted)), 0);
  ASSERT_EQ(write_record_parts(53, {"AB", "", "CDEF"}), 0);
  ASSERT_EQ(write_record_parts(53, {"WXYZ12"}), 0);
  ASSERT_EQ(write_record(53, "Q"), 0);
  ASSERT_EQ(close(53, Disposal::keep), 0);
  EXPECT_EQ(slurp(f), le32(6) + "ABCDEF" + le32(6) + le32(6) + "WXYZ12" + le32(6) + le32(1) + "Q" + le32(1));

  ASSERT_EQ(open(spec(53, f, Status::old, Access::sequential, Form::unformatted)), 0);
  std::int64_t len = 0;
  char b[8] = {};
  ASSERT_EQ(record_open(53, len), 0);
  EXPECT_EQ(len, 6);
  ASSERT_EQ(record_take(53, b, 2), 0);
  EXPECT_EQ(std::string(b, 2), "AB");
  EXPECT_EQ(record_take(53, b, 5), ios_record_short);  // more than is left
  std::string r;
  ASSERT_EQ(read_record(53, r), 0);  // closes the open record first
  EXPECT_EQ(r, "WXYZ12");
  ASSERT_EQ(rewind(53), 0);
  std::vector<std::string> heads;
  auto upto = [&](char stop) {
    return [&heads, stop](std::string_view h) {
      heads.emplace_back(h);
      return !h.empty() && h[0] == stop;
    };
  };
  ASSERT_EQ(scan_records(53, 4, upto('W')), 0);
  EXPECT_EQ(heads, (std::vector<std::string>{"ABCD", "WXYZ"}));
  ASSERT_EQ(read_record(53, r), 0);  // the unit stands after the record found
  EXPECT_EQ(r, "Q");
  ASSERT_EQ(rewind(53), 0);
  EXPECT_EQ(scan_records(53, 4, upto('#')), ios_eof);
  EXPECT_EQ(read_record(53, r), ios_eof);
  close(53, Disposal::keep);

  // Damaged framing is found by the scan as by the record reader.
  put(f, le32(4) + "ABCD" + le32(4) + le32(9) + "XY" + le32(9));
  ASSERT_EQ(open(spec(53, f, Status::old, Access::stream, Form::unformatted)), 0);
  EXPECT_EQ(scan_records(53, 4, upto('#')), ios_corrupt);
}

TEST_F(FileIo, FormattedLinesCrLfLastLineAndBackspace) {
  std::string f = path("t.txt");
  put(f, "one\r\ntwo\n\nlast");
  ASSERT_EQ(open(spec(53, f, Status::old, Access::sequential, Form::formatted)), 0);
  std::string r;
  const char* want[] = {"one", "two", "", "last"};
  for (const char* w : want) {
    ASSERT_EQ(read_record(53, r), 0);
    EXPECT_EQ(r, w);
  }
  EXPECT_EQ(read_record(53, r), ios_eof);
  ASSERT_EQ(backspace(53), 0);
  ASSERT_EQ(read_record(53, r), 0);
  EXPECT_EQ(r, "last");
  ASSERT_EQ(backspace(53), 0);
  ASSERT_EQ(backspace(53), 0);
  ASSERT_EQ(backspace(53), 0);
  ASSERT_EQ(read_record(53, r), 0);
  EXPECT_EQ(r, "two");
}

// With a line limit the same lines come back; one longer than the limit
// fails, and the reader stands one character past the limit, not at the
// line's end.
TEST_F(FileIo, LineLimitTakesLinesUpToItAndNoMore) {
  std::string f = path("l.txt");
  put(f, "four\r\nfive5\n\nfour");
  ASSERT_EQ(open(spec(53, f, Status::old, Access::sequential, Form::formatted)), 0);
  ASSERT_EQ(set_line_limit(53, 4), 0);
  std::string r;
  ASSERT_EQ(read_record(53, r), 0);
  EXPECT_EQ(r, "four");  // the carriage return is no character of the line
  EXPECT_EQ(read_record(53, r), ios_line_too_long);
  EXPECT_EQ(std::ftell(state().units.at(53).fp), 11);
  ASSERT_EQ(read_record(53, r), 0);
  EXPECT_EQ(r, "");  // the rest of "five5"
  ASSERT_EQ(read_record(53, r), 0);
  EXPECT_EQ(r, "");
  ASSERT_EQ(read_record(53, r), 0);
  EXPECT_EQ(r, "four");  // a last line without its end
  EXPECT_EQ(read_record(53, r), ios_eof);
}

TEST_F(FileIo, SequentialWriteEndsTheFileAndEndfileCuts) {
  std::string f = path("w.txt");
  ASSERT_EQ(open(spec(54, f, Status::replace, Access::sequential, Form::formatted)), 0);
  for (const char* l : {"a", "b", "c"}) ASSERT_EQ(write_record(54, l), 0);
  ASSERT_EQ(rewind(54), 0);
  std::string r;
  ASSERT_EQ(read_record(54, r), 0);
  ASSERT_EQ(write_record(54, "X"), 0);  // replaces b and c
  ASSERT_EQ(flush(54), 0);
  EXPECT_EQ(slurp(f), "a\nX\n");
  ASSERT_EQ(rewind(54), 0);
  ASSERT_EQ(read_record(54, r), 0);
  ASSERT_EQ(endfile(54), 0);
  EXPECT_EQ(slurp(f), "a\n");
  EXPECT_EQ(read_record(54, r), ios_eof);
  ASSERT_EQ(backspace(54), 0);  // back before the end-of-file record
  ASSERT_EQ(write_record(54, "Y"), 0);
  ASSERT_EQ(close(54, Disposal::keep), 0);
  EXPECT_EQ(slurp(f), "a\nY\n");
}

TEST_F(FileIo, StreamAndDirectAccess) {
  std::string s = path("s.bin");
  ASSERT_EQ(open(spec(55, s, Status::replace, Access::stream, Form::unformatted)), 0);
  ASSERT_EQ(write_bytes(55, "0123456789"), 0);
  char buf[4];
  ASSERT_EQ(read_bytes(55, buf, 4, 6), 0);
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(read_bytes(55, buf, 1), ios_eof);
  EXPECT_EQ(read_bytes(55, buf, 4, 8), ios_eof);
  ASSERT_EQ(write_bytes(55, "AB", 0), 0);
  UnitInquiry ui;
  ASSERT_EQ(inquire_unit(55, ui), 0);
  EXPECT_EQ(ui.size, 10);
  EXPECT_EQ(access_word(55), "STREAM");
  ASSERT_EQ(close(55, Disposal::keep), 0);
  EXPECT_EQ(slurp(s), "AB23456789");

  std::string d = path("d.bin");
  ASSERT_EQ(open(spec(56, d, Status::fresh, Access::direct, Form::unformatted, 6)), 0);
  ASSERT_EQ(write_direct(56, 3, "xyz"), 0);
  EXPECT_EQ(write_direct(56, 1, "1234567"), ios_record_too_long);
  std::string r;
  ASSERT_EQ(read_direct(56, 1, r), 0);
  EXPECT_EQ(r, std::string(6, '\0'));
  ASSERT_EQ(read_direct(56, 3, r), 0);
  EXPECT_EQ(r, std::string("xyz\0\0\0", 6));
  EXPECT_EQ(read_direct(56, 4, r), ios_no_record);
  EXPECT_EQ(access_word(56), "DIRECT");
  ASSERT_EQ(close(56, Disposal::keep), 0);
  EXPECT_EQ(fs::file_size(d), 18u);
}

// Gathered writes go between buffered ones at the right place, and an
// injected failure lets the writes before it through.
TEST_F(FileIo, GatheredWritesKeepTheStreamPositionAndFailPerWrite) {
  std::string s = path("g.bin");
  ASSERT_EQ(open(spec(57, s, Status::replace, Access::stream, Form::unformatted)), 0);
  ASSERT_EQ(write_bytes(57, "ab"), 0);
  const std::string big(100000, 'x');
  const std::string_view pieces[] = {"12", "", big, "34", "5"};
  const std::size_t ends[] = {1, 4, 5};
  std::size_t done = 99;
  ASSERT_EQ(write_gathered(57, pieces, ends, done), 0);
  EXPECT_EQ(done, 3u);
  ASSERT_EQ(write_bytes(57, "cd"), 0);
  inject_failures(Op::write, 1);
  EXPECT_EQ(write_gathered(57, pieces, ends, done), ios_injected);
  EXPECT_EQ(done, 0u);
  inject_failures(Op::write, 0);
  std::size_t calls = 0;
  state().fault = [&](Op op, int, std::string_view) { return op == Op::write && ++calls == 2 ? 7 : 0; };
  EXPECT_EQ(write_gathered(57, pieces, ends, done), 7);
  EXPECT_EQ(done, 1u);
  state().fault = nullptr;
  ASSERT_EQ(write_bytes(57, "ef"), 0);
  ASSERT_EQ(close(57, Disposal::keep), 0);
  EXPECT_EQ(slurp(s), "ab12" + big + "345" + "cd" + "12" + "ef");
}

// Scattered reads give the bytes positioned reads give, short at the end
// of the file and none past it; they see writes still buffered on the unit
// and leave its position alone. Switched off, or on a unit with a planned
// read failure, they decline and read nothing.
TEST_F(FileIo, ScatteredReadsMatchPositionedReadsAndLeaveTheUnit) {
  const std::string s = path("r.bin");
  ASSERT_EQ(open(spec(58, s, Status::replace, Access::stream, Form::unformatted)), 0);
  std::string bytes(5000, '\0');
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>('a' + (k * 7 + k / 26) % 26);
  ASSERT_EQ(write_bytes(58, bytes), 0);
  // More reads than one batch of the ring holds.
  std::vector<std::int64_t> offsets;
  for (std::int64_t k = 0; k < 700; ++k) offsets.push_back((k * 37) % 4900);
  offsets.insert(offsets.end(), {0, 4990, 5000, 6000});
  std::vector<std::string> bufs(offsets.size(), std::string(256, '#'));
  std::vector<hv::ring::RingRead> reads(offsets.size());
  for (std::size_t k = 0; k < offsets.size(); ++k) reads[k] = {bufs[k].data(), 256, offsets[k], -7};
  if (!read_scattered_at(58, reads)) GTEST_SKIP() << "no submission ring on this system";
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    SCOPED_TRACE(offsets[k]);
    const std::string want = bytes.substr(std::min(static_cast<std::size_t>(offsets[k]), bytes.size()), 256);
    ASSERT_EQ(reads[k].got, static_cast<std::int64_t>(want.size()));
    EXPECT_EQ(bufs[k], want + std::string(256 - want.size(), '#'));
  }
  ASSERT_EQ(write_bytes(58, "Z"), 0);
  hv::ring::allow_ring_reads(false);
  std::string one(8, '#');
  std::vector<hv::ring::RingRead> again{{one.data(), 8, 0, -7}};
  EXPECT_FALSE(read_scattered_at(58, again));
  hv::ring::allow_ring_reads(true);
  EXPECT_EQ(one, std::string(8, '#'));
  inject_failures(Op::read, 1);
  EXPECT_FALSE(read_scattered_at(58, again));
  EXPECT_EQ(one, std::string(8, '#'));
  clear_injected_failures();
  ASSERT_EQ(close(58, Disposal::keep), 0);
  EXPECT_EQ(slurp(s), bytes + "Z");
}

TEST_F(FileIo, OpenStatusesInquiryAndClose) {
  std::string f = path("x.dat");
  EXPECT_EQ(open(spec(51, f, Status::old, Access::sequential, Form::formatted)), ENOENT);
  EXPECT_EQ(open(spec(51, "   ", Status::replace, Access::sequential, Form::formatted)), ios_blank_name);
  EXPECT_EQ(open(spec(51, dir_.string(), Status::old, Access::sequential, Form::formatted)), EISDIR);
  ASSERT_EQ(open(spec(51, f + "  ", Status::fresh, Access::sequential, Form::formatted)), 0);
  EXPECT_EQ(open(spec(52, f, Status::fresh, Access::sequential, Form::formatted)), ios_already_open);
  EXPECT_EQ(open(spec(52, f, Status::old, Access::sequential, Form::formatted)), ios_already_open);

  NameInquiry ni;
  ASSERT_EQ(inquire_name(f, ni), 0);
  EXPECT_TRUE(ni.exists);
  EXPECT_TRUE(ni.opened);
  EXPECT_EQ(ni.unit, 51);
  UnitInquiry ui;
  ASSERT_EQ(inquire_unit(51, ui), 0);
  EXPECT_TRUE(ui.opened);
  EXPECT_EQ(ui.name, fs::path(f).lexically_normal().string());
  EXPECT_EQ(access_word(51), "SEQUENTIAL");
  EXPECT_EQ(access_word(52), "UNDEFINED");

  ASSERT_EQ(close(51, Disposal::remove), 0);
  EXPECT_FALSE(fs::exists(f));
  ASSERT_EQ(inquire_name(f, ni), 0);
  EXPECT_FALSE(ni.exists);
  EXPECT_FALSE(ni.opened);
  EXPECT_EQ(close(51, Disposal::keep), 0);  // no file: nothing to do

  put(f, "x\n");
  OpenSpec ro = spec(53, f, Status::old, Access::sequential, Form::formatted);
  ro.action = Action::read;
  ASSERT_EQ(open(ro), 0);
  std::string msg;
  EXPECT_EQ(write_record(53, "y", &msg), ios_read_only);
  EXPECT_FALSE(msg.empty());
  ASSERT_EQ(close(53, Disposal::keep), 0);
  EXPECT_EQ(slurp(f), "x\n");
}

TEST_F(FileIo, InjectedFailuresComeFirstThenTheRealOperation) {
  std::string f = path("i.txt");
  inject_failures(Op::open, 2, 13);
  std::string msg;
  EXPECT_EQ(open(spec(57, f, Status::replace, Access::sequential, Form::formatted), &msg), 13);
  EXPECT_EQ(msg, "Injected failure of the file layer");
  EXPECT_EQ(open(spec(57, f, Status::replace, Access::sequential, Form::formatted)), 13);
  EXPECT_EQ(open(spec(57, f, Status::replace, Access::sequential, Form::formatted)), 0);

  state().fault = [](Op op, int unit, std::string_view) { return op == Op::close && unit == 57 ? 5 : 0; };
  EXPECT_EQ(close(57, Disposal::remove), 5);
  EXPECT_TRUE(is_open(57));  // a failed close leaves the file connected
  state().fault = nullptr;
  EXPECT_EQ(close(57, Disposal::remove), 0);
  EXPECT_FALSE(fs::exists(f));
}

// Plain records on an unformatted stream unit: framed as on a sequential
// unit and put at the end of the file, between bytes written at the end as
// the Header Array writer does, whatever the unit read last; read back in
// order as sequential records.
TEST_F(FileIo, PlainRecordsOnAStreamUnitFollowTheHeaders) {
  const std::string f = path("h.har");
  ASSERT_EQ(open(spec(58, f, Status::replace, Access::stream, Form::unformatted)), 0);
  auto at_end = [&](const std::string& bytes) {
    UnitInquiry q;
    ASSERT_EQ(inquire_unit(58, q), 0);
    ASSERT_EQ(write_bytes(58, bytes, q.size), 0);
  };
  const std::string head1 = le32(4) + "AAAA" + le32(4) + le32(3) + "abc" + le32(3);
  at_end(head1);
  ASSERT_EQ(write_record(58, "SHCK"), 0);
  char b[4];
  ASSERT_EQ(read_bytes(58, b, 4, 0), 0);  // the unit now stands inside the first header
  ASSERT_EQ(write_record_parts(58, {"    ", "", "xy"}), 0);
  const std::string head2 = le32(4) + "BBBB" + le32(4);
  at_end(head2);
  ASSERT_EQ(write_record(58, ""), 0);
  ASSERT_EQ(write_bytes(58, "Z"), 0);  // a write at the position goes after the record
  ASSERT_EQ(close(58, Disposal::keep), 0);
  const std::string rec1 = le32(4) + "SHCK" + le32(4), rec2 = le32(6) + "    xy" + le32(6), rec3 = le32(0) + le32(0);
  EXPECT_EQ(slurp(f), head1 + rec1 + rec2 + head2 + rec3 + "Z");

  ASSERT_EQ(open(spec(58, f, Status::old, Access::sequential, Form::unformatted)), 0);
  std::string r;
  for (const char* want : {"AAAA", "abc", "SHCK", "    xy", "BBBB", ""}) {
    ASSERT_EQ(read_record(58, r), 0) << want;
    EXPECT_EQ(r, want);
  }
  close(58, Disposal::keep);

  // Still refused: formatted stream units, and a unit opened for reading.
  ASSERT_EQ(open(spec(58, path("t.txt"), Status::replace, Access::stream, Form::formatted)), 0);
  EXPECT_EQ(write_record(58, "x"), ios_bad_access);
  EXPECT_EQ(write_record_parts(58, {"x"}), ios_bad_access);
  close(58, Disposal::keep);
  OpenSpec ro = spec(58, f, Status::old, Access::stream, Form::unformatted);
  ro.action = Action::read;
  ASSERT_EQ(open(ro), 0);
  EXPECT_EQ(write_record(58, "x"), ios_read_only);
  EXPECT_EQ(write_record_parts(58, {"x"}), ios_read_only);
}

bool char_device(const std::string& p, unsigned minor_number) {
  struct stat sb {};
  return ::lstat(p.c_str(), &sb) == 0 && S_ISCHR(sb.st_mode) && minor(sb.st_rdev) == minor_number;
}

// Device nodes of the test's own (the numbers of the null and full devices):
// replacing opens them without emptying, removal leaves them, and the full
// device's failed writes, held in the stream's buffer, come out at the flush
// and at the close of a file kept, and are kept as the run's first failed
// write.
TEST_F(FileIo, DevicesAreWrittenThroughAndTheirFailuresReported) {
  ASSERT_EQ(::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  state().failed_name.clear();
  OpenSpec spec;
  spec.unit = 51;
  spec.name = path("null");
  spec.status = Status::replace;
  ASSERT_EQ(open(spec), 0);
  EXPECT_EQ(write_record(51, "line"), 0);
  EXPECT_EQ(rewind(51), 0);
  EXPECT_EQ(close(51, Disposal::remove), 0);
  EXPECT_TRUE(char_device(path("null"), 3));
  EXPECT_TRUE(state().failed_name.empty());

  for (const Disposal d : {Disposal::keep, Disposal::remove}) {
    spec.name = path("full");
    ASSERT_EQ(open(spec), 0);
    EXPECT_EQ(write_record(51, "line"), 0) << "held in the buffer";
    std::string msg;
    EXPECT_EQ(flush_outputs(&msg), ENOSPC);
    EXPECT_EQ(msg, "Error writing file '" + path("full") + "': No space left on device");
    EXPECT_EQ(state().failed_name, path("full"));
    EXPECT_EQ(state().failed_reason, "No space left on device");
    // Kept, the file lacks what was written; removed, it is no loss.
    const int closed = close(51, d);
    if (d == Disposal::keep) {
      EXPECT_EQ(closed, ENOSPC);
    }
    EXPECT_FALSE(is_open(51));
    EXPECT_TRUE(char_device(path("full"), 7));
  }

  // A regular file is still emptied and removed as before.
  put(path("plain"), "old bytes");
  spec.name = path("plain");
  ASSERT_EQ(open(spec), 0);
  EXPECT_EQ(slurp(path("plain")), "");
  EXPECT_EQ(close(51, Disposal::remove), 0);
  EXPECT_FALSE(fs::exists(path("plain")));
  state().failed_name.clear();
  state().failed_reason.clear();
}

// The full name keeps the text's reading of ".." wherever no symbolic
// link stands before it; after a link it names what the system names.
TEST_F(FileIo, FullNamesReadParentsAsTheSystemDoes) {
  fs::create_directories(path("other/deep"));
  fs::create_directories(path("plain/sub"));
  fs::create_symlink("other/deep", path("link"));
  fs::create_symlink("nowhere/at/all", path("dangling"));
  const std::string d = fs::canonical(dir_).string();
  struct Case {
    std::string name;
    std::string want;
  };
  const Case cases[] = {
      {d + "/plain/sub/../x.har", d + "/plain/x.har"},
      {d + "/plain/./sub/x.har", d + "/plain/sub/x.har"},
      {d + "/missing/../x.har", d + "/x.har"},            // nothing there: the text's reading
      {d + "/link/../x.har", d + "/other/x.har"},         // the link's folder's parent
      {d + "/link/a/../x.har", d + "/link/x.har"},        // no link before this "..": text kept
      {d + "/link/../../x.har", d + "/x.har"},
      {d + "/link/../deep/../x.har", d + "/other/x.har"},
      {d + "/dangling/../x.har", d + "/x.har"},           // a link leading nowhere: the text's reading
      {d + "/link/../x.har   ", d + "/other/x.har"},      // trailing blanks are no part of it
  };
  for (const Case& c : cases) EXPECT_EQ(full_name(c.name), c.want) << c.name;
  // Relative names are taken from the current folder.
  const fs::path was = fs::current_path();
  fs::current_path(dir_);
  EXPECT_EQ(full_name("link/../x.har"), d + "/other/x.har");
  EXPECT_EQ(full_name("plain/sub/../x.har"), d + "/plain/x.har");
  fs::current_path(was);
  EXPECT_EQ(folder_before_parent(d + "/link"), d + "/other/deep");
  EXPECT_EQ(folder_before_parent(d + "/plain"), d + "/plain");
}

TEST_F(FileIo, KindsOfOutputNames) {
  ASSERT_EQ(::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
  fs::create_directory(path("dir"));
  put(path("file"), "x");
  fs::create_symlink(path("null"), path("link"));
  struct Case {
    const char* name;
    PathKind kind;
    const char* refusal;
  };
  const Case cases[] = {{"none", PathKind::missing, ""},      {"file", PathKind::regular, ""},
                        {"null", PathKind::char_device, ""},  {"link", PathKind::char_device, ""},
                        {"dir", PathKind::folder, "folder"},  {"pipe", PathKind::other, "pipe"}};
  for (const Case& c : cases) {
    EXPECT_EQ(path_kind(path(c.name)), c.kind) << c.name;
    EXPECT_EQ(output_kind_refusal(path(c.name)), c.refusal) << c.name;
  }
}

}  // namespace
