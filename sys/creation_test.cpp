// Tests of the creation records (written and read back for every file
// kind), the time-and-date stamps, the release text and the compiler codes.
// Header Array files are stood in for by a small store of character headers
// plugged into the record's services.
#include "sys/creation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/textfield.h"
#include "sys/clock.h"
#include "sys/fileio.h"
#include "sys/switches.h"
#include "sys/terminal_test_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

using systest::read_all;

namespace fs = std::filesystem;

// Exercises the writers and readers of creation records against known bytes, terminal text and a
// map of character headers. SetUp freezes the clock, resets the run-control record and plugs
// lambdas into creation_state(). Text and binary cases then write through kUnit, compare the raw
// file and read it back, while header cases go through store_. TearDown closes the unit, unplugs
// the lambdas and removes the scratch directory, so a test may leave its file open.
constexpr int kUnit = 61;
// Spelled out here rather than taken from release_text(), so that a change in the built text shows
// up as a failure. It is 43 characters long, shorter than a 70-character creation element, which
// is why the expectations pad it with tf_fit.
const std::string kRelease = "<HOLVARD Release 12.0.000   September 2018>";

// Opened in binary mode so that line ends and length frames are compared exactly as they stand on
// disk.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One 4-byte-framed record, built here byte by byte.
std::string framed(const std::string& data) {
  // The length goes low byte first and is repeated after the data. "CREI" gives 04 00 00 00 on
  // both sides; a 214-byte record gives D6 00 00 00.
  std::string len(4, '\0');
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) len[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
  return len + data + len;
}

// A stand-in Header Array file: character headers by unit.
struct FakeHeader {
  std::vector<std::string> strings;
  std::int32_t chl = 0;
  std::string lname;
  // The value of putcv_write_log_report at the moment of the write. Reading the switch after the
  // call could not tell whether it had been off meanwhile.
  bool log_switch_when_written = true;
};

// Terminal output is captured by the base class; this fixture adds the fixed clock, the scratch
// directory and the in-memory header services.
class CreationTest : public systest::CapturedTerminal {
 protected:
  void SetUp() override {
    reset_clock_state();
    hvrun().reset();
    // Set after the reset, so that these two positions hold 'n' whatever an earlier test left in
    // the shared record.
    hvrun().pos(19) = 'n';
    hvrun().pos(21) = 'n';
    LocalTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 5;
    t.hour = 13;
    t.minute = 5;
    t.second = 9;
    // The lambda copies t, because the local goes out of scope when SetUp returns while the clock
    // is read later. Stamps therefore read "at 13:05:09 on 05-MAR-2026", 26 characters before
    // padding.
    clock_state().now = [t] { return t; };
    dir_ = systest::fresh_scratch_dir("creation");
    capture_terminal();
    CreationState& cs = creation_state();
    // The lambdas capture this, so they are valid just as long as the fixture; TearDown has to
    // take them out again. They leave the error message untouched, so a header write or read here
    // does not report a failure.
    cs.putcv = [this](std::int32_t, std::string_view h, const std::vector<std::string>& s, std::int32_t chl,
                      std::string_view lname, std::string&) {
      // A second write of the same header replaces the entry in the map, whereas order_ gains an
      // element on every call and so keeps the sequence.
      store_[std::string(h)] = FakeHeader{s, chl, std::string(lname), hvbas1().putcv_write_log_report};
      order_.emplace_back(h);
    };
    cs.getcvc = [this](std::int32_t, std::string_view h, std::vector<std::string>& s, std::int32_t n,
                       std::int32_t chl, std::string& lname, std::string&) {
      // at() throws for a header that was not stored, so the code under test must ask
      // file_has_header before it reads.
      const FakeHeader& f = store_.at(std::string(h));
      // Both vectors must hold at least n strings. The caller sizes s beforehand; nothing is
      // appended here. tf_fit brings the stored string to the width asked for.
      for (std::int32_t i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = tf_fit(f.strings[static_cast<std::size_t>(i)], static_cast<std::size_t>(chl));
      tf_assign(lname, f.lname);
    };
    cs.file_has_header = [this](std::int32_t, std::string_view h) { return store_.count(std::string(h)) > 0; };
  }
  void TearDown() override {
    // Closed before the directory is removed, since several tests end with the unit still open.
    fio::close(kUnit, fio::Disposal::keep);
    release_terminal();
    // Drops the lambdas that point at this fixture; left in place, they would refer to a destroyed
    // object in the next test.
    creation_state() = CreationState{};
    reset_clock_state();
    fs::remove_all(dir_);
  }
  // An ASSERT inside a helper returns from the helper alone, so after a failed open the test body
  // still runs on. The file name is added to the message to show which open it was.
  void open(const std::string& name, fio::Status status, fio::Form form, fio::Access access = fio::Access::sequential) {
    fio::OpenSpec spec;
    spec.unit = kUnit;
    spec.name = (dir_ / name).string();
    spec.status = status;
    spec.form = form;
    spec.access = access;
    ASSERT_EQ(fio::open(spec), 0) << name;
  }
  void close() { fio::close(kUnit, fio::Disposal::keep); }

  // The echo of a record, as the terminal shows it.
  static std::string echo(const std::string& when, const std::string& prog, const std::string& tail) {
    // With an empty time, two blanks remain between "created" and "by"; records without a date are
    // expected to print just that. The tail differs by file kind: a blank line, or the compiler
    // line.
    return " \n  !  This file was created " + when + " by the program\n  !    " + prog +
           "\n  !  which accesses some of the routines in the HOLVARD software release\n  !    " + kRelease + "\n" +
           tail;
  }

  fs::path dir_;
  std::map<std::string, FakeHeader> store_;
  // Kept beside the map because std::map sorts by key and would lose the order of writing.
  std::vector<std::string> order_;
};

// Covers a field wider than the text, which is padded to 80, and one narrower, which is cut: 20
// characters keep "<HOLVARD Release 12.". The release number must also arrive in slot 14.
TEST_F(CreationTest, ReleaseText) {
  std::string rel(80, ' ');
  relinf(rel, errmes);
  EXPECT_EQ(rel, tf_fit(kRelease, 80));
  EXPECT_EQ(hvrun().slot(14), 120000);
  std::string cut(20, ' ');
  relinf(cut, errmes);
  EXPECT_EQ(cut, "<HOLVARD Release 12.");
  echprv("trevo12  version 1.0", errmes);
  EXPECT_EQ(terminal(), " \n trevo12  version 1.0\n   This program accesses some of the routines in the HOLVARD software release\n " +
                            kRelease + "\n  \n");
}

// Stores the build's own code first, then walks through other codes by setting positions 27 and 28
// directly.
TEST_F(CreationTest, CompilerCodes) {
  std::string name(6, '#');
  hvscmp(errmes);
  EXPECT_EQ(hvrun().pos(27), 'G');
  EXPECT_EQ(hvrun().pos(28), '6');
  hvccmp(name, errmes);
  EXPECT_EQ(name, "GF64  ");
  const std::pair<const char*, const char*> table[] = {{"L9", "LF90"}, {"L5", "LF95"}, {"I3", "IF32"}, {"I6", "IF64"},
                                                       {"4I", "IF64IT"}, {"UN", "Unix"}, {"??", "??"}, {"GU", "GFUnix"},
                                                       {"G3", "GF32"}};
  for (auto [code, expected] : table) {
    hvrun().pos(27) = code[0];
    hvrun().pos(28) = code[1];
    // Filled with '#' so that a position hvccmp failed to blank would be seen.
    std::string n(8, '#');
    hvccmp(n, errmes);
    EXPECT_EQ(n, tf_fit(expected, 8)) << code;
  }
  std::string ver(30, '#');
  hvccver(ver, errmes);
  EXPECT_EQ(ver, tf_fit(" version 6.4.0 64 bit", 30));
  std::string short_ver(10, '#');
  hvccver(short_ver, errmes);
  EXPECT_EQ(short_ver, " version 6");
  // A short field with an error pending is cut rather than stopping.
  std::string pending = "E-before" + std::string(62, ' ');
  std::string four(4, ' ');
  hvrun().pos(27) = '4';
  hvrun().pos(28) = 'I';
  hvccmp(four, pending);
  EXPECT_EQ(four, "IF64");
}

TEST_F(CreationTest, CompilerCodeFailures) {
  // In the threadsafe style the child process runs the test again from its start up to the death
  // statement, so SetUp and the lines before it take effect there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [this](const char* code, std::size_t len) {
    // EXPECT_EXIT matches its pattern against the child's stderr, so the terminal unit has to be
    // sent there instead of to the capture file.
    unit_io::attach(unit_io::kTerminalUnit, stderr);
    hvrun().pos(27) = code[0];
    hvrun().pos(28) = code[1];
    std::string n(len, ' ');
    hvccmp(n, errmes);
  };
  EXPECT_EXIT(run("ZZ", 6), ::testing::ExitedWithCode(4), "E-Unknown compiler:ZZ");
  // Five is one below the minimum. The code itself is valid, so the stop can come from the length
  // alone.
  EXPECT_EXIT(run("G6", 5), ::testing::ExitedWithCode(4), "E-CMPILE not long enough");
}

TEST_F(CreationTest, TextFileRecord) {
  open("a.txt", fio::Status::replace, fio::Form::formatted);
  // The upper-case type word also checks that the comparison ignores case.
  wrcref(kUnit, "myprog version 3", "FORMATTED", errmes);
  fio::write_record(kUnit, "next line");
  close();
  // Three lines make up the text record: the mark, the program and the release. No time is
  // written, so the echo below is expected with an empty time.
  EXPECT_EQ(slurp(dir_ / "a.txt"),
            "CREI\n" + tf_fit("myprog version 3", 70) + "\n" + tf_fit(kRelease, 70) + "\nnext line\n");

  open("a.txt", fio::Status::old, fio::Form::formatted);
  rcrepw(kUnit, "formatted", true, 0, errmes);
  std::string line;
  ASSERT_EQ(fio::read_record(kUnit, line), 0);
  EXPECT_EQ(line, "next line");  // left just after the record
  EXPECT_EQ(terminal(), echo("", "myprog version 3", " \n"));
}

TEST_F(CreationTest, BinaryFileRecord) {
  open("b.bin", fio::Status::replace, fio::Form::unformatted);
  wrcref(kUnit, "myprog", "unformatted", errmes);
  fio::write_record(kUnit, "DATA");
  close();
  const std::string e1 = tf_fit("myprog", 70), e2 = tf_fit(kRelease, 70),
                    e3 = tf_fit("at 13:05:09 on 05-MAR-2026", 70);
  // The second record is 4 blanks plus three elements of 70, 214 bytes in all, and the frames
  // around it must carry that length.
  EXPECT_EQ(slurp(dir_ / "b.bin"), framed("CREI") + framed("    " + e1 + e2 + e3) + framed("DATA"));

  open("b.bin", fio::Status::old, fio::Form::unformatted);
  rcrepw(kUnit, "unformatted", true, 0, errmes);
  std::string rec;
  // Reading "DATA" next proves that rcrepw consumed exactly the two records of the creation
  // information.
  ASSERT_EQ(fio::read_record(kUnit, rec), 0);
  EXPECT_EQ(rec, "DATA");
  EXPECT_EQ(terminal(), echo("at 13:05:09 on 05-MAR-2026", "myprog", " \n"));
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(CreationTest, EarlierBinaryRecordAndNoRecord) {
  // The earlier second record of 144 bytes: no time and date.
  std::ofstream(dir_ / "old.bin", std::ios::binary)
      << framed("CREI") + framed("    " + tf_fit("oldprog", 70) + tf_fit(kRelease, 70)) + framed("REST");
  open("old.bin", fio::Status::old, fio::Form::unformatted);
  rcrepw(kUnit, "unformatted", true, 0, errmes);
  std::string rec;
  ASSERT_EQ(fio::read_record(kUnit, rec), 0);
  EXPECT_EQ(rec, "REST");
  close();
  EXPECT_EQ(terminal(), echo("", "oldprog", " \n"));

  // Other files have none and are rewound; with `write` false nothing shows.
  std::FILE* again = std::tmpfile();
  unit_io::attach(unit_io::kTerminalUnit, again);
  std::ofstream(dir_ / "plain.txt") << "first\nsecond\n";
  open("plain.txt", fio::Status::old, fio::Form::formatted);
  rcrepw(kUnit, "formatted", true, 0, errmes);
  ASSERT_EQ(fio::read_record(kUnit, rec), 0);
  EXPECT_EQ(rec, "first");
  // The unit stands after "first" at this point. Getting "first" again shows that the rewind
  // happens even when nothing is printed.
  rcrepw(kUnit, "formatted", false, 0, errmes);
  ASSERT_EQ(fio::read_record(kUnit, rec), 0);
  EXPECT_EQ(rec, "first");
  close();
  std::ofstream(dir_ / "data.bin", std::ios::binary) << framed("ABCDEFGH");
  open("data.bin", fio::Status::old, fio::Form::unformatted);
  rcrepw(kUnit, "unformatted", true, 0, errmes);
  ASSERT_EQ(fio::read_record(kUnit, rec), 0);
  EXPECT_EQ(rec, "ABCDEFGH");
  // Two messages for three calls, since the call with write false is silent.
  EXPECT_EQ(read_all(again), " \n  !  (There is no CREATION information on this file.)\n \n  !  (There is no CREATION information on this file.)\n");
  // The fixture's own capture file goes back on the terminal unit before the temporary one is
  // closed, so that no later output reaches a closed stream.
  unit_io::attach(unit_io::kTerminalUnit, term_);
  std::fclose(again);
}

TEST_F(CreationTest, PrintFileComment) {
  std::FILE* f = std::tmpfile();
  // The print file is a stream attached straight to unit 70, so no file is opened through fio. Its
  // comment lines begin with " !" and not with the terminal's "  !".
  unit_io::attach(70, f);
  wrcref(70, "myprog", "print", errmes);
  EXPECT_EQ(read_all(f), "\n ! This file was created at 13:05:09 on 05-MAR-2026 by the program\n !  myprog\n ! which accesses "
                         "some of the routines in the HOLVARD software release\n !  " +
                             kRelease + "\n \n");
  // Detached first, so that the unit does not keep a closed stream.
  unit_io::detach(70);
  std::fclose(f);
}

TEST_F(CreationTest, HeaderArrayRecord) {
  // Needed before wrcref: the name written under XXCP comes from the code stored at positions
  // 27-28, which the reset in SetUp precedes.
  hvscmp(errmes);
  // Switched on so that two things can be seen: it is off during the three writes, and it is back
  // on afterwards.
  hvbas1().putcv_write_log_report = true;
  wrcref(kUnit, "myprog", "header", errmes);
  EXPECT_EQ(order_, (std::vector<std::string>{"XXCR", "XXCD", "XXCP"}));
  EXPECT_EQ(store_["XXCR"].strings, (std::vector<std::string>{tf_fit("myprog", 70), tf_fit(kRelease, 70)}));
  EXPECT_EQ(store_["XXCR"].lname, tf_fit("CREATION INFORMATION", 70));
  EXPECT_EQ(store_["XXCD"].strings, (std::vector<std::string>{tf_fit("at 13:05:09 on 05-MAR-2026", 70)}));
  EXPECT_EQ(store_["XXCP"].strings, (std::vector<std::string>{"GF64  "}));
  EXPECT_EQ(store_["XXCP"].chl, 6);
  // This long name arrives with 57 characters, whereas that of XXCR is padded to 70.
  EXPECT_EQ(store_["XXCP"].lname.size(), 57u);
  for (auto& [h, f] : store_) EXPECT_FALSE(f.log_switch_when_written) << h;
  EXPECT_TRUE(hvbas1().putcv_write_log_report);

  rcrepw(kUnit, "header", true, 0, errmes);
  EXPECT_EQ(terminal(), echo("at 13:05:09 on 05-MAR-2026", "myprog",
                             "  !  [The program which created this file was compiled with GF64.]\n  \n"));

  // Without the time and the compiler: empty time, a blank line at the end.
  std::FILE* again = std::tmpfile();
  unit_io::attach(unit_io::kTerminalUnit, again);
  // XXCR alone is enough for the record to count as present; the other two headers merely add the
  // time and the compiler line.
  store_.erase("XXCD");
  store_.erase("XXCP");
  rcrepw(kUnit, "header", true, 0, errmes);
  rcrepw(kUnit, "header", false, 0, errmes);
  // With XXCR gone as well, the reader reports that there is no record. The silent call just
  // before adds nothing to the expected text.
  store_.clear();
  rcrepw(kUnit, "HEADER", true, 0, errmes);
  EXPECT_EQ(read_all(again),
            echo("", "myprog", " \n") + " \n  !  (There is no CREATION information on this file.)\n");
  unit_io::attach(unit_io::kTerminalUnit, term_);
  std::fclose(again);
}

TEST_F(CreationTest, BinaryFileThatIsAHeaderArrayFile) {
  // The first record holds XXCR where a plain binary file has CREI. The name "harprog" exists in
  // store_ and not in the file, so the echo proves that the reader switched to the header
  // services.
  std::ofstream(dir_ / "h.bin", std::ios::binary) << framed("XXCR") + framed("whatever");
  store_["XXCR"] = FakeHeader{{tf_fit("harprog", 70), tf_fit(kRelease, 70)}, 70, "", true};
  open("h.bin", fio::Status::old, fio::Form::unformatted);
  rcrepw(kUnit, "unformatted", true, 0, errmes);
  EXPECT_EQ(terminal(), echo("", "harprog", " \n"));
}

TEST_F(CreationTest, TimeAndDateStamps) {
  const std::string stamp = tf_fit("at 13:05:09 on 05-MAR-2026", 40);
  open("s.txt", fio::Status::replace, fio::Form::formatted);
  // A line ahead of the stamp makes rdtmdt search past other text.
  fio::write_record(kUnit, "other");
  wrtmdt(kUnit, "formatted", stamp, "XXTD", "ignored on text files", errmes);
  close();
  EXPECT_EQ(slurp(dir_ / "s.txt"), "other\nXXTD\n" + stamp + "\n");
  open("s.txt", fio::Status::old, fio::Form::formatted);
  bool found = false;
  std::string tm(40, ' '), lname(70, ' ');
  rdtmdt(kUnit, "formatted", "XXTD", found, tm, lname, errmes);
  EXPECT_TRUE(found);
  EXPECT_EQ(tm, stamp);
  rdtmdt(kUnit, "formatted", "XXTT", found, tm, lname, errmes);
  EXPECT_FALSE(found);
  EXPECT_EQ(tm, tf_fit("??", 40));
  EXPECT_EQ(lname, tf_fit("?", 70));

  hvbas1().putcv_write_log_report = true;
  wrtmdt(kUnit, "unformatted", stamp, "XXTT", "when MERQO created MIN,AXT/DXT files", errmes);
  // For XXTT the log switch is off during the write, while DTXT below is written with it still on.
  // Either way the caller's setting must survive.
  EXPECT_FALSE(store_["XXTT"].log_switch_when_written);
  wrtmdt(kUnit, "unformatted", stamp, "DTXT", "a stamp", errmes);
  EXPECT_TRUE(store_["DTXT"].log_switch_when_written);
  EXPECT_TRUE(hvbas1().putcv_write_log_report);
  // The header branch goes through the plugged services, so it works although kUnit is still open
  // on the text file.
  rdtmdt(kUnit, "unformatted", "XXTT", found, tm, lname, errmes);
  EXPECT_TRUE(found);
  EXPECT_EQ(tm, stamp);
  EXPECT_EQ(lname, tf_fit("when MERQO created MIN,AXT/DXT files", 70));
  rdtmdt(kUnit, "unformatted", "ZZZZ", found, tm, lname, errmes);
  EXPECT_FALSE(found);
  EXPECT_EQ(tm, tf_fit("??", 40));
}

TEST_F(CreationTest, BinaryRecordNotBeginningWithBlanksIsAnErrorReturn) {
  // The second record of a binary file's creation record begins with four
  // blanks; other characters there make an error return, not a stop, so
  // that the opener can report the problem and carry on.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::ofstream(dir_ / "odd.bin", std::ios::binary)
      << framed("CREI") + framed("abcd" + std::string(210, 'x')) + framed("REST");
  open("odd.bin", fio::Status::old, fio::Form::unformatted);
  EXPECT_EXIT(
      {
        unit_io::attach(unit_io::kTerminalUnit, stderr);
        rcrepw(kUnit, "unformatted", true, 0, errmes);
        std::exit(starts_with(errmes, "E 3 210") ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "ERROR RETURN FROM ROUTINE: RCREPW");
}

TEST_F(CreationTest, Failures) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto to_stderr = [] { unit_io::attach(unit_io::kTerminalUnit, stderr); };
  // The comma operator redirects the terminal inside the child before the call, leaving the
  // parent's capture alone. Expected statuses differ by routine: 4 in most cases, 1 where rcrepw
  // stops on an unexpected type.
  EXPECT_EXIT((to_stderr(), wrcref(kUnit, "p", "text", errmes)), ::testing::ExitedWithCode(4),
              "E-UNEXPECTED FILE TYPE");
  EXPECT_EXIT((to_stderr(), rcrepw(kUnit, "print", true, 0, errmes)), ::testing::ExitedWithCode(4),
              "E-Print file creation read error");
  EXPECT_EXIT((to_stderr(), rcrepw(kUnit, "junk", true, 0, errmes)), ::testing::ExitedWithCode(1),
              "E-UNEXPECTED FILE TYPE junk");
  // One character short of the 40 that a stamp must have.
  std::string tm39(39, ' ');
  EXPECT_EXIT((to_stderr(), wrtmdt(kUnit, "formatted", tm39, "XXTD", "", errmes)), ::testing::ExitedWithCode(4),
              "E-Unexpected TMDATE length");
  std::string tm(40, ' '), lname(70, ' ');
  bool found = false;
  EXPECT_EXIT((to_stderr(), rdtmdt(kUnit, "formatted", std::string(80, 'H'), found, tm, lname, errmes)),
              ::testing::ExitedWithCode(4), "E-TEMPLN too short");
  EXPECT_EXIT((to_stderr(), rdtmdt(kUnit, "direct", "XXTD", found, tm, lname, errmes)), ::testing::ExitedWithCode(4),
              "E-Unexpected FILTYP");

  // A text record cut short after "CREI".
  std::ofstream(dir_ / "cut.txt") << "CREI\nonly the program line\n";
  open("cut.txt", fio::Status::old, fio::Form::formatted);
  // The (.|\n)* part lets the pattern span the lines between the file type and the final message.
  EXPECT_EXIT((to_stderr(), rcrepw(kUnit, "formatted", true, 0, errmes)), ::testing::ExitedWithCode(1),
              "ERROR reading Creation Information from this file\\.\n.*\\(FILE TYPE IS 'formatted'\\.\\)(.|\n)*"
              "E--ERROR READING CREATION INFORMATION");
}

}  // namespace
}  // namespace hv
