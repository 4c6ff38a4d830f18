// Tests of the direct-access openers.
#include "sys/direct.h"

#include <gtest/gtest.h>

#include "core/termination.h"
#include "core/textfield.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using filetest::FileTest;
using filetest::new_unit;
using filetest::put;
using filetest::terminal_of;
using filetest::terminal_to_stderr;

// Checks the openers against real files: the record length and handle they set up, the replacement
// of an existing file, the read-only opening of an old one, and the reports on failure. Terminal
// text is collected by terminal_of around a call, while stops run in a child process whose
// terminal goes to stderr.
class Direct : public FileTest {};

TEST_F(Direct, RecordLengths) {
  EXPECT_EQ(direct_record_length(false, 8, 2, 3), 28);
  EXPECT_EQ(direct_record_length(true, 80, 2, 3), 80);
  const std::int32_t u = new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opdpfn(u, path("d.bin"), "NEW", "unformatted", 8, 2, 3, ok, e);
  ASSERT_TRUE(ok);
  fio::UnitInquiry ui;
  fio::inquire_unit(u, ui);
  EXPECT_EQ(ui.recl, 28);
  EXPECT_EQ(fio::access_word(u), "DIRECT");
  // Record 2 is written without record 1, so the file must reach 2 * 28 = 56 bytes; this confirms
  // the record length in use.
  ASSERT_EQ(fio::write_direct(u, 2, "x"), 0);
  fio::inquire_unit(u, ui);
  EXPECT_EQ(ui.size, 56);
  file_termination* node = find_file_handle(u);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(tf_trim(node->file_description), "");
  EXPECT_EQ(tf_trim(node->faction), "keep");
}

TEST_F(Direct, NewReplacesAnExistingFileAndOldReadsIt) {
  const std::string f = path("e.dat");
  // Old content of 160 characters makes the deletion visible: the size has to be 0 after the
  // opening as "new".
  put(f, std::string(160, 'z'));
  const std::int32_t u = new_unit();
  bool ok = false;
  std::string e(70, ' ');
  // Turns on the echo that opdpfn prints after a successful opening.
  hvrun().pos(15) = 'y';
  std::string out = terminal_of([&] { opdpfn(u, f, "new", "formatted", 80, 0, 0, ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, " \n   (Existing file '" + f + "' has been deleted.)\n (Opened new file '" + f + "'.)\n");
  EXPECT_EQ(std::filesystem::file_size(f), 0u);
  ASSERT_EQ(fio::write_direct(u, 1, "first"), 0);
  fio::close(u, fio::Disposal::keep);
  // The close goes straight to fio, so the handle is dropped separately before the same unit is
  // opened again.
  delete_file_handle(u);

  // The mixed-case words must be accepted, and the counts 9 and 9 must not alter the formatted
  // length of 80.
  out = terminal_of([&] { opdpfn(u, f, "Old", "FORMATTED", 80, 9, 9, ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, " (Opened existing file '" + f + "'.)\n");
  std::string r;
  ASSERT_EQ(fio::read_direct(u, 1, r), 0);
  // A short record is blank-filled to the record length: 5 characters plus 75 blanks.
  EXPECT_EQ(r, "first" + std::string(75, ' '));
  EXPECT_NE(fio::write_direct(u, 1, "x"), 0);  // read only
}

TEST_F(Direct, FailuresAreReportedAndTheRunGoesOn) {
  const std::int32_t u = new_unit();
  // Starts as true so that the false below must come from the call.
  bool ok = true;
  std::string e(70, ' ');
  const std::string f = path("absent.dat");
  const std::string out = terminal_of([&] { opdpfn(u, f, "old", "unformatted", 4, 1, 1, ok, e); });
  EXPECT_FALSE(ok);
  // The IOSTAT line precedes the explanation because opdir prints it before returning to opdpfn.
  EXPECT_EQ(out, "      (IOSTAT value is 2.)\n \n  **UNABLE TO OPEN FILE '" + f +
                     "'.\n \n  This may be because this file does not exist, or\n   because this is not a legal"
                     " file name, or\n    for one of several other reasons.\n");
  EXPECT_EQ(find_file_handle(u), nullptr);

  EXPECT_EXIT(
      {
        terminal_to_stderr();
        opdpfn(u, f, "old", "header", 4, 1, 1, ok, e);
      },
      ::testing::ExitedWithCode(1), "E-UNEXPECTED STATUS OR TYPE");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        opdir(u, f, "wro", "formatted", 4, 1, 1, ok, e);
      },
      ::testing::ExitedWithCode(1), "E-Unexpected STATUS or FORM");
}

}  // namespace
}  // namespace hv
