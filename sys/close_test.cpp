// Tests of closing, rewinding and positioning.
#include "sys/close.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "har/hvishafile.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

using filetest::FileTest;
using filetest::new_unit;
using filetest::put;
using filetest::slurp;
using filetest::terminal_of;
using filetest::terminal_to_stderr;

// Runs the closers on files in the test's own paths and injects failures into the file layer to
// reach the error branches. Each test opens its units through the fixture, which takes them from
// the registry in order: the first is 51 and the second 52, as the expected messages assume.
// Output is captured with terminal_of and compared as text, while sleeps_ counts the waits between
// close tries. Message fields are 70 characters wide and blank when no error is pending.
class Close : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // Cleared after the base set-up, so a hook installed there does not stay in force.
    open_state().hooks.rcrepw = nullptr;
  }
  // A unit from the registry with a file opened by the openers.
  std::int32_t opened(const std::string& name, const char* status, const char* type) {
    const std::int32_t u = new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, name, status, type, ok, e);
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns the unit.
    EXPECT_TRUE(ok) << name;
    return u;
  }
};

TEST_F(Close, KeepDeleteAndTemporaryCopies) {
  const std::string k = path("keep.txt");
  const std::string d = path("del.txt");
  const std::string t = path("temp.txt");
  const std::int32_t uk = opened(k, "new", "formatted");
  const std::int32_t ud = opened(d, "new", "formatted");
  const std::int32_t ut = opened(t, "new", "formatted");
  // hvuni2 takes the unit by reference, so it gets this variable instead of the const ut.
  std::int32_t u = ut;
  std::string desc(6, ' ');
  std::string e(70, ' ');
  hvuni2("tempcopy", u, desc, e);
  // The trailing blanks check that the status is trimmed before it is matched.
  clfile(uk, "keep   ", e);
  clfile(ud, "delete", e);
  clfile(ut, "keep", e);  // a temporary copy goes whatever the status
  EXPECT_TRUE(std::filesystem::exists(k));
  EXPECT_FALSE(std::filesystem::exists(d));
  EXPECT_FALSE(std::filesystem::exists(t));
  // Index 2 belongs to the third unit opened. Its mark was set by "tempcopy" and is put back once
  // clfile has closed the file.
  EXPECT_EQ(hvbas1().istempcopyopen[2], 'n');
  EXPECT_EQ(find_file_handle(uk), nullptr);
  EXPECT_EQ(find_file_handle(ud), nullptr);
  // The units stay handed out until their owner gives them back.
  EXPECT_TRUE(hvbas1().unitalloc[0]);
  // The assignment yields u itself, so the call gets a variable it may change and works on the
  // first unit.
  hvuni2("end", u = uk, desc, e);
  EXPECT_FALSE(hvbas1().unitalloc[0]);
  EXPECT_EQ(tf_trim(e), "");
  // All three closes succeeded on the first try, so none of them waited.
  EXPECT_EQ(sleeps_, 0);
}

TEST_F(Close, RetriesAndCloseFailures) {
  const std::int32_t u = opened(path("r.txt"), "new", "formatted");
  std::string e(70, ' ');
  // Two closes fail with status 5 and the third goes through, which makes two waits and a ThisTry
  // of 3.
  fio::inject_failures(fio::Op::close, 2, 5);
  std::string out = terminal_of([&] { clfile(u, "keep", e); });
  EXPECT_EQ(out, "  [CLFILE. Success with ThisTry=3. UNIT=51.]\n");
  EXPECT_EQ(sleeps_, 2);
  EXPECT_FALSE(fio::is_open(u));

  // Four failures: reported and handed back as an error.
  const std::int32_t v = opened(path("f.txt"), "new", "formatted");
  sleeps_ = 0;
  // Four failures use up every try. The waits number three because none follows the last.
  fio::inject_failures(fio::Op::close, 4, 5);
  out = terminal_of([&] { clfile(v, "keep", e); });
  EXPECT_EQ(sleeps_, 3);
  EXPECT_EQ(tf_trim(e), "E-Error closing unit");
  // Both numbers are printed six columns wide, hence the run of blanks before 52 and 5.
  EXPECT_NE(out.find(" \n    ** ERROR closing file attached to unit number     52.\n"
                     "       (IOSTAT value is      5.)\n"),
            std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: CLFILE)"), std::string::npos);
  // clfile returned before its final clean-up, so the handle is still there.
  EXPECT_NE(find_file_handle(v), nullptr);

  // In an error situation the same failure is silent.
  fio::inject_failures(fio::Op::close, 4, 5);
  e = tf_fit("E-earlier trouble", 70);
  out = terminal_of([&] { clfile(v, "delete", e); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(tf_trim(e), "E-earlier trouble");
}

TEST_F(Close, ErrorSituationKeepsFilesQuietly) {
  const std::string f = path("x.txt");
  const std::int32_t u = opened(f, "new", "formatted");
  std::string e = tf_fit("E-something failed", 70);
  // In a run without an error this uppercase status would stop, as the Stops test shows; here it
  // prints a notice and the file is kept.
  const std::string out = terminal_of([&] { clfile(u, "KEEP", e); });
  EXPECT_EQ(out, "  (In subroutine CLFILE,\n   status set to 'keep' for file in fatal error situation.)\n");
  EXPECT_TRUE(std::filesystem::exists(f));
  EXPECT_FALSE(fio::is_open(u));
  // No file on the unit: a notice only.
  const std::string out2 = terminal_of([&] { clfile(u, "keep", e); });
  EXPECT_EQ(out2, " [HVFLATUN. %% There is no file connected to unit 51]\n   [Unit is TEST  ]\n");
  // The message from before the first close has survived both calls.
  EXPECT_EQ(tf_trim(e), "E-something failed");
}

TEST_F(Close, SequentialCloseDropsIndexAndFlag) {
  std::int32_t dropped = 0;
  // A recording hook stands in for the index code, so the test can see which unit the hook was
  // called for.
  open_state().hooks.remove_har_file_index = [&](std::int32_t unit) { dropped = unit; };
  const std::int32_t u = opened(path("h.har"), "new", "header");
  std::string e(70, ' ');
  bool isha = false;
  gethvishafile(u, isha, e);
  // Opening as "header" must have set the flag, otherwise finding it false after the close would
  // prove nothing.
  ASSERT_TRUE(isha);
  clseq(u, "keep", e);
  EXPECT_EQ(dropped, u);
  gethvishafile(u, isha, e);
  EXPECT_FALSE(isha);
  EXPECT_FALSE(fio::is_open(u));
  EXPECT_EQ(tf_trim(e), "");

  // A rewind that fails ends the close there: the file stays open.
  const std::int32_t v = opened(path("w.txt"), "new", "formatted");
  // One failure is enough, because hvrew does not retry. clseq returns before it reaches the hook
  // or clfile.
  fio::inject_failures(fio::Op::rewind, 1, 9);
  const std::string out = terminal_of([&] { clseq(v, "keep", e); });
  EXPECT_EQ(tf_trim(e), "E-ERROR REWINDING FILE");
  EXPECT_TRUE(fio::is_open(v));
  // Both routines appear in the trace: hvrew reports first, then clseq on its way out.
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: HVREW)"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: CLSEQ)"), std::string::npos);
}

TEST_F(Close, EndOfSequentialAndHeaderFiles) {
  std::string e(70, ' ');
  bool endok = false;
  // Formatted and unformatted: positioned after the last record.
  const std::string t = path("t.txt");
  put(t, "a\nb\n");
  const std::int32_t ut = opened(t, "wro", "formatted");
  endseq(ut, "FORMATTED", endok, e);
  EXPECT_TRUE(endok);
  // The position is proved by writing: c follows b in the file just if endseq stopped after the
  // second record.
  ASSERT_EQ(fio::write_record(ut, "c"), 0);
  clseq(ut, "keep", e);
  EXPECT_EQ(slurp(t), "a\nb\nc\n");

  const std::string b = path("b.bin");
  const std::int32_t ub = opened(b, "new", "unformatted");
  ASSERT_EQ(fio::write_record(ub, "one"), 0);
  ASSERT_EQ(fio::write_record(ub, "two"), 0);
  endseq(ub, "unformatted", endok, e);
  ASSERT_EQ(fio::write_record(ub, "three"), 0);
  clseq(ub, "keep", e);
  EXPECT_EQ(slurp(b), filetest::rec("one") + filetest::rec("two") + filetest::rec("three"));

  // An empty formatted file stays at its start.
  const std::string z = path("z.txt");
  put(z, "");
  const std::int32_t uz = opened(z, "wro", "formatted");
  // Reset because the earlier calls left it true, which would hide an endseq that sets nothing.
  endok = false;
  endseq(uz, "formatted", endok, e);
  EXPECT_TRUE(endok);
  fio::UnitInquiry ui;
  fio::inquire_unit(uz, ui);
  EXPECT_EQ(ui.position, 0);

  // A Header Array file: one read of its last four bytes.
  const std::string h = path("h.har");
  const std::int32_t uh = opened(h, "new", "header");
  ASSERT_EQ(fio::write_bytes(uh, filetest::rec("XXWT")), 0);
  // Back at the start, so the next record can land after XXWT just if endseq moves the unit to the
  // end.
  ASSERT_EQ(fio::rewind(uh), 0);
  endseq(uh, "header", endok, e);
  ASSERT_EQ(fio::write_bytes(uh, filetest::rec("NEXT")), 0);
  clseq(uh, "keep", e);
  EXPECT_EQ(slurp(h), filetest::rec("XXWT") + filetest::rec("NEXT"));
  // One byte: nothing to do. The file layer alone: no header index is
  // built for it (a program that links the index stops on such a file).
  open_state().hooks.create_har_file_index = nullptr;
  const std::string one = path("one.har");
  put(one, "x");
  const std::int32_t uo = opened(one, "wro", "header");
  endok = false;
  endseq(uo, "header", endok, e);
  // A size of 1 skips the read of the last bytes, so success is reported with the unit where the
  // rewind put it.
  EXPECT_TRUE(endok);
  fio::inquire_unit(uo, ui);
  EXPECT_EQ(ui.position, 0);
}

TEST_F(Close, RewindBackspaceAndEndfile) {
  const std::string f = path("s.bin");
  const std::int32_t u = opened(f, "new", "unformatted");
  for (const char* r : {"r1", "r2", "r3", "r4"}) ASSERT_EQ(fio::write_record(u, r), 0);
  std::string e(70, ' ');
  hvrew(u, e);
  std::string rec;
  // Three reads leave r4 as the next record, so reading it after a count of 0 shows that nothing
  // moved.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(fio::read_record(u, rec), 0);
  hvbsp(u, 0, e);  // nothing
  ASSERT_EQ(fio::read_record(u, rec), 0);
  EXPECT_EQ(rec, "r4");
  // From behind r4, two steps back pass r4 and r3, so r3 is read next.
  hvbsp(u, 2, e);
  ASSERT_EQ(fio::read_record(u, rec), 0);
  EXPECT_EQ(rec, "r3");
  // The end-of-file record is written behind r3 and cuts r4 off, as the final comparison shows.
  hvwndf(u, e);
  EXPECT_EQ(tf_trim(e), "");
  clseq(u, "keep", e);
  EXPECT_EQ(slurp(f), filetest::rec("r1") + filetest::rec("r2") + filetest::rec("r3"));

  // A failing rewind: reported, or silent with an error pending.
  const std::int32_t v = opened(path("v.txt"), "new", "formatted");
  fio::inject_failures(fio::Op::rewind, 1, 9);
  std::string out = terminal_of([&] { hvrew(v, e); });
  EXPECT_EQ(tf_trim(e), "E-ERROR REWINDING FILE");
  // The unit and file lines between the error and the IOSTAT value come from hvtun.
  EXPECT_NE(out.find("    ** ERROR rewinding file attached to unit number     52.\n   [Unit is TEST  ]\n"
                     "   File is:  " + fio::full_name(path("v.txt")) + "\n \n       (IOSTAT value is      9.)\n"),
            std::string::npos);
  e = tf_fit("E-before", 70);
  fio::inject_failures(fio::Op::rewind, 1, 9);
  out = terminal_of([&] { hvrew(v, e); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(tf_trim(e), "E-before");

  // A failing end-of-file record: reported and handed back.
  e.assign(70, ' ');
  fio::inject_failures(fio::Op::endfile, 1, 9);
  out = terminal_of([&] { hvwndf(v, e); });
  EXPECT_EQ(tf_trim(e), "E-ENDFILE error");
  EXPECT_NE(out.find(" \n   **STOP since error putting ENDFILE record on unit number 52.\n      (IOSTAT value is 9.)\n"),
            std::string::npos);
}

TEST_F(Close, Stops) {
  // EXPECT_EXIT runs its block in a child process, so u stays open here for the later blocks.
  // Output is sent to stderr because that is the stream the pattern is matched against. Code 4
  // comes with prog_err_id and code 1 with user_err_id.
  const std::int32_t u = opened(path("s.txt"), "new", "formatted");
  std::string e(70, ' ');
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        clfile(u, "KEEP", e);
      },
      ::testing::ExitedWithCode(4), " Status must be lowercase 'keep' or 'delete'(.|\n)*E-Unexpected status");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        clfile(60, "keep", e);
      },
      ::testing::ExitedWithCode(4), "\\[ %% There is no file connected to unit 60\\](.|\n)*E-No file connected to unit");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        bool endok = false;
        endseq(u, "text", endok, e);
      },
      ::testing::ExitedWithCode(1), "E-UNEXPECTED FILE TYPE");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        hvbsp(u, 1, e);
        fio::inject_failures(fio::Op::backspace, 1, 9);
        hvbsp(u, 1, e);
      },
      ::testing::ExitedWithCode(1),
      "  \\*\\* ERROR backspacing file attached to unit number 51.\n      \\(IOSTAT value is 9.\\)(.|\n)*"
      "E-ERROR backspacing file");
}

}  // namespace
}  // namespace hv
