// Tests of the file inquiry reports.
#include "sys/inquire.h"

#include <gtest/gtest.h>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

using filetest::FileTest;
using filetest::new_unit;
using filetest::put;
using filetest::slurp;
namespace fs = std::filesystem;
using filetest::terminal_of;
using filetest::terminal_to_stderr;

// Checks the inquiry reports character by character, against real files and captured terminal
// text. The layouts turn on the length of the full name, so the fixture makes names of an exact
// length and the tests choose lengths around the limits. Cases that stop the run are run in a
// child process and judged by exit code and output. The message field is carried from call to call
// within a test, so it must be blanked wherever a pending error would change the next result.
class Inquire : public FileTest {
 protected:
  // A file whose full name has exactly `len` characters, open on `unit`.
  std::string open_named(std::int32_t unit, std::size_t len) {
    const std::string d = dir_.string() + "/";
    // The scratch folder's path and its slash must be shorter than the shortest length asked for,
    // which is 29.
    EXPECT_LT(d.size(), len);
    const std::string f = d + std::string(len - d.size(), 'n');
    fio::OpenSpec s;
    s.unit = unit;
    s.name = f;
    // The same length gives the same name again, as when FullNameInMessages asks twice for 30, so
    // an existing file has to be accepted.
    s.status = fio::Status::replace;
    EXPECT_EQ(fio::open(s), 0);
    return f;
  }
};

TEST_F(Inquire, ConnectionCheck) {
  const std::int32_t u = new_unit("DATA  ");
  std::string e(70, ' ');
  // Starts true, so the check below proves that hvflatun clears it.
  bool attached = true;
  EXPECT_EQ(terminal_of([&] { hvflatun(u, false, "fatal", attached, e); }), "");
  EXPECT_FALSE(attached);
  open_named(u, 40);
  hvflatun(u, true, "fatal", attached, e);
  EXPECT_TRUE(attached);
  fio::close(u, fio::Disposal::keep);

  // With an error pending: the notice, and no stop.
  e = tf_fit("E-pending", 70);
  const std::string out = terminal_of([&] { hvflatun(u, true, "fatal", attached, e); });
  // The number 51 is written out, so this unit must be the first that new_unit hands out. The
  // terminal adds the blank at the start of each line.
  EXPECT_EQ(out, " [HVFLATUN. %% There is no file connected to unit 51]\n   [Unit is DATA  ]\n");
  EXPECT_EQ(tf_trim(e), "E-pending");

  // A message still pending would suppress the stops expected next.
  e.assign(70, ' ');
  // The child's stderr is what the pattern is matched against, hence the redirection. The stop
  // happens in the child only, so `e` is still blank here for the second case.
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        hvflatun(u, true, "fatal", attached, e);
      },
      ::testing::ExitedWithCode(1),
      "^ \\[ %% There is no file connected to unit 51\\]\n   \\[Unit is DATA  \\]\n(.|\n)*E-No file connected to unit");
  // A type other than "fatal" counts as an internal error and exits with 4 instead of 1.
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        hvflatun(u, true, "internal", attached, e);
      },
      ::testing::ExitedWithCode(4), "E-No file connected to unit");
}

TEST_F(Inquire, UnitDescriptionAndFileName) {
  const std::int32_t registered = new_unit("LOGFIL");
  // No file is open on the unit, so the description stands alone.
  EXPECT_EQ(terminal_of([&] { hvtun(registered); }), "   [Unit is LOGFIL]\n");
  const std::int32_t blank = new_unit("      ");
  const std::string f = open_named(blank, 30);
  // A blank description is left out, and only the file is shown.
  EXPECT_EQ(terminal_of([&] { hvtun(blank); }), "   File is:  " + f + "\n \n");
  // A unit outside the registry: only its file.
  const std::string g = open_named(2000, 31);
  EXPECT_EQ(terminal_of([&] { hvtun(2000); }), "   File is:  " + g + "\n \n");
  // Neither registered nor connected: the report stays silent and does not fail.
  EXPECT_EQ(terminal_of([&] { hvtun(2001); }), "");
  fio::close(2000, fio::Disposal::keep);
}

TEST_F(Inquire, FullNameInMessages) {
  const std::string mes40(40, 'm');
  std::string e(70, ' ');
  const std::int32_t u = new_unit();
  std::string f = open_named(u, 30);
  // 40 + 30 = 70 is within the terminal's limit of 71, so one line; the 45 below makes 85 and
  // splits.
  EXPECT_EQ(terminal_of([&] { hviefn(0, u, mes40, e); }), " (" + mes40 + " '" + f + "'.)\n");
  fio::close(u, fio::Disposal::keep);
  f = open_named(u, 45);
  // Of the three blanks before the name, one is the terminal's, one belongs to the line and one is
  // added by hviefn.
  EXPECT_EQ(terminal_of([&] { hviefn(0, u, mes40, e); }), " (" + mes40 + "\n   '" + f + "'.)\n");
  fio::close(u, fio::Disposal::keep);

  // To a text file: comment lines; M + L = 69 fits one line, 70 does not.
  const std::int32_t out = new_unit();
  const std::string txt = path("out.txt");
  bool ok = false;
  opflpn(out, txt, "new", "formatted", ok, e);
  ASSERT_TRUE(ok);
  f = open_named(u, 29);
  hviefn(out, u, mes40, e);
  fio::close(u, fio::Disposal::keep);
  const std::string f2 = open_named(u, 30);
  hviefn(out, u, mes40, e);
  // Closed before the file is read back, so that both messages are in it.
  clseq(out, "keep", e);
  EXPECT_EQ(slurp(txt), "! (" + mes40 + " '" + f + "'.)\n! (" + mes40 + "\n ! '" + f2 + "'.)\n");
  EXPECT_EQ(tf_trim(e), "");
}

// A full name longer than a name's field (a file in a long run folder) is
// shown whole: in the opener's line and in the unit's report.
TEST_F(Inquire, LongFullNamesAreNeverCut) {
  // Three parts of 200 characters pass 600 in all while each stays a legal file name; open_named
  // would put the whole length into one part.
  const fs::path folder = dir_ / std::string(200, 'a') / std::string(200, 'b');
  fs::create_directories(folder);
  const std::string f = (folder / std::string(200, 'c')).string();
  ASSERT_GT(f.size(), 600u);
  const std::int32_t u = new_unit();
  fio::OpenSpec spec;
  spec.unit = u;
  spec.name = f;
  spec.status = fio::Status::replace;
  ASSERT_EQ(fio::open(spec), 0);
  std::string e(70, ' ');
  EXPECT_EQ(terminal_of([&] { hviefn(0, u, "Opened new header file", e); }),
            " (Opened new header file\n   '" + f + "'.)\n");
  EXPECT_EQ(terminal_of([&] { hvtun(u); }), "   [Unit is TEST  ]\n   File is:  " + f + "\n \n");
  fio::close(u, fio::Disposal::keep);
}

TEST_F(Inquire, NameOfAnyLengthFitsAFileOfFixedLineLength) {
  // A Display file (lines of 80 characters) naming itself from a deep folder.
  for (std::size_t len : {60u, 80u, 131u, 250u}) {
    // The message has 20 characters, so even 60 passes the limit of 69 and the name gets its own
    // line. That line is 7 longer than the name: 67 fits in 80, 87 and 138 take two lines, and 257
    // takes four (80, then 78, 78 and 21 after the "! ").
    SCOPED_TRACE(len);
    std::string e(70, ' ');
    const std::int32_t u = new_unit();
    const std::string f = open_named(u, len);
    // Opened only to obtain a name of this length; opseq then opens it again with the fixed line
    // length.
    fio::close(u, fio::Disposal::keep);
    std::int32_t acrecl = 0;
    bool ok = false;
    opseq(u, f, "new", "formatted", 80, acrecl, ok, e);
    ASSERT_TRUE(ok);
    ASSERT_EQ(acrecl, 80);
    hviefn(u, u, "This Display file is", e);
    EXPECT_EQ(tf_trim(e), "");
    clseq(u, "keep", e);
    std::string joined;
    for (const std::string& line : testing_child::split_lines(slurp(f))) {
      EXPECT_LE(line.size(), 80u) << line;
      ASSERT_TRUE(line.starts_with("! ") || line.starts_with(" ! ")) << line;
      // Taking off each line's "! ", with or without a blank before it, must give back the
      // unbroken name.
      joined += line.substr(line.find("! ") + 2);
    }
    EXPECT_NE(joined.find("'" + f + "'.)"), std::string::npos) << joined;
  }
}

TEST_F(Inquire, FailedInquiries) {
  const std::int32_t u = new_unit();
  std::string e(70, ' ');
  // No file: the name is blank, which is a failure with status 0.
  std::string out = terminal_of([&] { hviefn(0, u, "Data", e); });
  EXPECT_EQ(out,
            " \n    ** INQUIRE ERROR on unit number     51.\n       (IOSTAT value is      0.)\n"
            " \n   (ERROR RETURN FROM ROUTINE: HVIEFN)\n   (E-INQUIRE ERROR)\n");
  EXPECT_EQ(tf_trim(e), "E-INQUIRE ERROR");
  // Pending error: nothing.
  EXPECT_EQ(terminal_of([&] { hviefn(0, u, "Data", e); }), "");

  // The report file: nothing without one, the name line with one.
  e.assign(70, ' ');
  // Having no report file is not an error: nothing is shown.
  EXPECT_EQ(terminal_of([&] { hvfnrp("Data file", u, e); }), "");
  const std::int32_t rpt = new_unit();
  const std::string rf = path("report.txt");
  bool ok = false;
  opflpn(rpt, rf, "new", "formatted", ok, e);
  // With this switch and the unit number in the slot, hvfnrp finds the report file.
  hvrun().pos(23) = 'y';
  hvrun().slot(5) = rpt;
  const std::string f = open_named(u, 30);
  hvfnrp("Data file", u, e);
  // Set after the good call, so that the failure meets the inquiry for "Other"; the 8 returns as
  // the IOSTAT value.
  fio::inject_failures(fio::Op::inquire_unit, 1, 8);
  out = terminal_of([&] { hvfnrp("Other", u, e); });
  EXPECT_EQ(out,
            " \n    ** INQUIRE ERROR on unit number     51.\n       (IOSTAT value is      8.)\n"
            " \n   (ERROR RETURN FROM ROUTINE: HVFNRP)\n   (E-INQUIRE ERROR)\n");
  hvrun().pos(23) = 'n';
  // `e` now holds the inquiry error, so the close gets a blank field.
  std::string e2(70, ' ');
  clseq(rpt, "keep", e2);
  // The failed call left no line in the report, and the padding after the name is not in the file.
  EXPECT_EQ(slurp(rf), "Data file = " + f + "\n");
}

}  // namespace
}  // namespace hv
