// Tests of the sequential openers: statuses and forms, record lengths,
// retries, replacement of a file open elsewhere, Header Array recognition,
// echoes, and the failure reports.
#include "sys/open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "core/state.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "har/hvishafile.h"
#include "sys/close.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using filetest::FileTest;
using filetest::new_unit;
using filetest::put;
using filetest::slurp;
using filetest::terminal_of;
using filetest::terminal_to_stderr;

// Each test drives the openers on files in a test directory, then checks the result through the
// file layer, the registry of open files and the captured terminal text. `sleeps_` counts the
// waits between tries, so 0 means the opening was settled at its first try and 3 that all four
// tries were used. The message fields passed in are 70 blanks wide, as the callers' fixed fields
// are.
class Open : public FileTest {
 protected:
  // The base set-up runs first, so whatever it puts in the hooks, the creation-record reader ends
  // up empty. A test that needs it sets it again for itself.
  void SetUp() override {
    FileTest::SetUp();
    open_state().hooks.rcrepw = nullptr;  // files here carry no creation record
  }
  std::string full(const std::string& n) const { return fio::full_name(path(n)); }
};

// The status and the form are given in mixed and upper case here, which shows that `opseq`
// compares them without regard to case.
TEST_F(Open, NewFileIsCreatedProvedAndRegistered) {
  const std::int32_t u = new_unit();
  const std::string f = path("new.txt");
  // Starting from -1 makes the later 0 a value that `opseq` must have stored.
  std::int32_t acrecl = -1;
  bool ok = false;
  std::string e(70, ' ');
  const std::string out = terminal_of([&] { opseq(u, f, "New", "FORMATTED", 0, acrecl, ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, "");
  EXPECT_EQ(acrecl, 0);
  EXPECT_EQ(slurp(f), "");  // the trial record went with the trial file
  file_termination* node = find_file_handle(u);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(tf_trim(node->file_description), "created");
  EXPECT_EQ(tf_trim(node->faction), "keep");
  // The registry keeps the name in a field of 80 characters. A path of 60 characters is compared
  // whole and without the padding; one of 95 is compared by its first 80.
  EXPECT_EQ(tf_trim(node->fname), tf_fit(f, 80).substr(0, std::min<std::size_t>(f.size(), 80)));
  EXPECT_EQ(fio::write_record(u, "line"), 0);
  clseq(u, "keep", e);
  EXPECT_EQ(slurp(f), "line\n");
  EXPECT_EQ(find_file_handle(u), nullptr);
  EXPECT_EQ(sleeps_, 0);
}

// Writing through any of these names would change or create a file the user did not name. The
// opening has to give the name a file of its own, both for a plain output and for a log.
TEST_F(Open, ANewFileNamedThroughALinkReplacesTheLinkAndLeavesWhatItShares) {
  namespace fs = std::filesystem;
  for (const bool log : {false, true}) {
    SCOPED_TRACE(log ? "log" : "output");
    // The prefix keeps the two rounds apart, since the first round turns its links into plain
    // files and the second needs fresh ones.
    const std::string at = log ? "log_" : "out_";
    const std::string other = path(at + "other.txt");
    put(other, "user's other file");
    fs::create_symlink(other, path(at + "sym.txt"));
    fs::create_hard_link(other, path(at + "hard.txt"));
    // The target does not exist, so an opening that followed this link would create it; the last
    // check of the round looks for that.
    fs::create_symlink(path(at + "nowhere.txt"), path(at + "dangling.txt"));
    for (const char* name : {"sym.txt", "hard.txt", "dangling.txt"}) {
      SCOPED_TRACE(name);
      const std::string f = path(at + name);
      const std::int32_t u = new_unit();
      std::int32_t acrecl = 0;
      bool ok = false;
      std::string e(70, ' ');
      {
        // The flag is set only in the log round, and the optional ends with the block, so it
        // covers the opening but not the write and close after it.
        std::optional<LogFileOpening> scope;
        if (log) scope.emplace();
        opseq(u, f, "nwk", "formatted", 0, acrecl, ok, e);
      }
      ASSERT_TRUE(ok);
      ASSERT_EQ(fio::write_record(u, "output"), 0);
      clseq(u, "keep", e);
      EXPECT_FALSE(fs::is_symlink(f));
      EXPECT_EQ(slurp(f), "output\n");
    }
    EXPECT_EQ(slurp(other), "user's other file");
    // The file began the round with two names, its own and "hard.txt". A count of 1 shows that the
    // second was detached and not merely emptied.
    EXPECT_EQ(fs::hard_link_count(other), 1u);
    EXPECT_FALSE(fs::exists(path(at + "nowhere.txt")));
  }
}

// A log is emptied in place only under its lock: a log another run holds
// is neither emptied nor deleted, and the opening ends at once.
TEST_F(Open, ALogIsWrittenInPlaceUnderItsLockAndAHeldOneStaysAsItWas) {
  const std::string f = path("run.log");
  put(f, "the other run's lines\n");
  // The inode number taken here is compared after each opening: an unchanged number means the log
  // was written in place, where a replaced file would have a new one.
  struct stat before {};
  ASSERT_EQ(::stat(f.c_str(), &before), 0);
  struct Case {
    const char* what;
    bool held;
  };
  // The held case comes first because it must leave the contents alone; the free case then empties
  // the same file.
  for (const Case& c : {Case{"held by another run", true}, Case{"free", false}}) {
    SCOPED_TRACE(c.what);
    // A `flock` lock belongs to the open file description, so a separate `open` in this same
    // process conflicts with the opener's lock just as another run would.
    const int other = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    if (c.held) {
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    }
    const std::int32_t u = new_unit();
    std::int32_t acrecl = 0;
    bool ok = false;
    std::string e(70, ' ');
    terminal_of([&] {
      const LogFileOpening scope;
      opseq(u, f, "nwk", "formatted", 0, acrecl, ok, e);
    });
    ::close(other);
    struct stat after {};
    ASSERT_EQ(::stat(f.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // A held log fails without waits, although other failed openings are tried up to four times.
    EXPECT_EQ(sleeps_, 0);
    if (c.held) {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(open_state().oseq.openiostatset);
      EXPECT_EQ(open_state().oseq.openiostat, EWOULDBLOCK);
      EXPECT_EQ(slurp(f), "the other run's lines\n");
      continue;
    }
    ASSERT_TRUE(ok);
    // Read before anything is written, this shows that the old lines are gone and that no trial
    // record is left in the file.
    EXPECT_EQ(slurp(f), "");
    ASSERT_EQ(fio::write_record(u, "mine"), 0);
    clseq(u, "keep", e);
    EXPECT_EQ(slurp(f), "mine\n");
  }
}

// A wanted length of 50 is raised to 80, 40000 is cut to 32000, and zero or a negative value means
// no record length. The unit's line width follows the actual length up to 999, so 2000 gives 999,
// and is 132 where there is no length.
TEST_F(Open, RecordLengthsOfFormattedFiles) {
  struct {
    std::int32_t dsrecl;
    std::int32_t acrecl;
    std::int32_t width;
  } cases[] = {{50, 80, 80}, {2000, 2000, 999}, {40000, 32000, 999}, {0, 0, 132}, {-3, 0, 132}};
  for (const auto& c : cases) {
    // The width is read from slot 0 of the unit table, so each round starts with an empty registry
    // to have its unit land there.
    filetest::reset_registry();
    const std::int32_t u = new_unit();
    std::int32_t acrecl = -1;
    bool ok = false;
    std::string e(70, ' ');
    opseq(u, path("r.txt"), "new", "formatted", c.dsrecl, acrecl, ok, e);
    ASSERT_TRUE(ok);
    EXPECT_EQ(acrecl, c.acrecl) << c.dsrecl;
    EXPECT_EQ(hvbas1().unitwidth[0], c.width) << c.dsrecl;
    // Deleting the file lets the next round's "new" start without an existing one.
    clseq(u, "delete", e);
  }
  // An unformatted file takes no record length and leaves the width alone.
  filetest::reset_registry();
  const std::int32_t u = new_unit();
  std::int32_t acrecl = -1;
  bool ok = false;
  std::string e(70, ' ');
  opseq(u, path("r.bin"), "new", "unformatted", 50, acrecl, ok, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(acrecl, 0);
  EXPECT_EQ(hvbas1().unitwidth[0], 132);
}

// An opening for writing closes the other unit that holds the same file, deletes the file and says
// so, then connects the new unit to an empty file.
TEST_F(Open, NewFileReplacesTheSameFileOpenOnAnotherUnit) {
  const std::string f = path("twice.txt");
  const std::int32_t u1 = new_unit();
  const std::int32_t u2 = new_unit();
  std::int32_t acrecl = 0;
  bool ok = false;
  std::string e(70, ' ');
  opseq(u1, f, "new", "formatted", 0, acrecl, ok, e);
  ASSERT_TRUE(ok);
  ASSERT_EQ(fio::write_record(u1, "old contents"), 0);
  const std::string out = terminal_of([&] { opseq(u2, f, "nwk", "formatted", 0, acrecl, ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, " \n   (Existing file '" + f + "' has been deleted.)\n");
  EXPECT_FALSE(fio::is_open(u1));
  EXPECT_TRUE(fio::is_open(u2));
  // The record written on the first unit must not turn up in the new file, even if it was still
  // buffered when that unit was closed.
  EXPECT_EQ(slurp(f), "");
}

// Both statuses start at the first record, but "old" gives a unit that can only be read, while
// "wro" can be written.
TEST_F(Open, OldAndWroFilesArePositionedAtTheirStart) {
  const std::string f = path("old.txt");
  put(f, "first\nsecond\n");
  const std::int32_t u = new_unit();
  std::int32_t acrecl = 0;
  bool ok = false;
  std::string e(70, ' ');
  opseq(u, f, "old", "formatted", 0, acrecl, ok, e);
  ASSERT_TRUE(ok);
  std::string r;
  ASSERT_EQ(fio::read_record(u, r), 0);
  EXPECT_EQ(r, "first");
  EXPECT_NE(fio::write_record(u, "x"), 0);  // read only
  clseq(u, "keep", e);

  opseq(u, f, "wro", "formatted", 100, acrecl, ok, e);
  ASSERT_TRUE(ok);
  EXPECT_EQ(acrecl, 100);
  ASSERT_EQ(fio::write_record(u, "new first"), 0);
  clseq(u, "keep", e);
  // A write at the start ends the file after the record written, so neither "first" nor "second"
  // survives.
  EXPECT_EQ(slurp(f), "new first\n");
  EXPECT_EQ(sleeps_, 0);
}

// Four tries have three waits between them. A missing file is found by inquiry and not by a failed
// open, so there is no I/O status to report and the text has no IOSTAT line.
TEST_F(Open, MissingOldFileIsTriedFourTimesAndReported) {
  const std::string f = path("missing.har");
  const std::int32_t u = new_unit();
  std::int32_t acrecl = 0;
  // Starting from true proves that the failure path sets the flag.
  bool ok = true;
  std::string e(70, ' ');
  const std::string out = terminal_of([&] { opsfpn(u, f, "old", "formatted", 0, acrecl, ok, e); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(sleeps_, 3);
  EXPECT_EQ(open_state().oseq.omess, 4);
  EXPECT_FALSE(open_state().oseq.openiostatset);
  EXPECT_EQ(out, " \n  %% UNABLE TO OPEN FILE '" + f + "'.\n   It seems that the file does not exist.\n");
  EXPECT_EQ(find_file_handle(u), nullptr);
}

// `opseq` itself prints nothing on a failure; the report comes from `opsfpn`. With no specific
// reason for the failure, the report lists the general possibilities, and the blank name is shown
// as an empty pair of quotes.
TEST_F(Open, BlankNameFailsAtOnce) {
  const std::int32_t u = new_unit();
  std::int32_t acrecl = 0;
  bool ok = true;
  std::string e(70, ' ');
  EXPECT_EQ(terminal_of([&] { opseq(u, "    ", "old", "formatted", 0, acrecl, ok, e); }), "");
  EXPECT_FALSE(ok);
  const std::string out = terminal_of([&] { opsfpn(u, "   ", "new", "formatted", 0, acrecl, ok, e); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(sleeps_, 0);
  EXPECT_EQ(out,
            " \n  %% UNABLE TO CREATE NEW FILE ''.\n"
            "  This may be because this file does not exist, or\n   because this is not a legal file name,\n"
            "   or an existing version of this file may be in use\n   in another application. [If so, you will need to\n"
            "   close the file in that application before\n   proceeding here.]\n"
            "  Alternatively, perhaps the file is owned by another \n   user, or is read only.\n");
}

TEST_F(Open, RetriesAfterPlatformFailures) {
  const std::string f = path("retry.txt");
  const std::int32_t u = new_unit();
  std::int32_t acrecl = 0;
  bool ok = false;
  std::string e(70, ' ');
  // Two failed opens: success at the third try, after two waits.
  fio::inject_failures(fio::Op::open, 2, 13);
  opseq(u, f, "new", "formatted", 0, acrecl, ok, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(sleeps_, 2);
  clseq(u, "delete", e);

  // Open failing at every try: the I/O status and the layer's text.
  sleeps_ = 0;
  // Eight failures are enough to outlast the four tries. What is left of them is cleared below, or
  // it would spoil the next opening.
  fio::inject_failures(fio::Op::open, 8, 13);
  std::string out = terminal_of([&] { opsfpn(u, f, "new", "formatted", 0, acrecl, ok, e); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(sleeps_, 3);
  EXPECT_TRUE(open_state().oseq.openiostatset);
  EXPECT_EQ(open_state().oseq.openiostat, 13);
  EXPECT_NE(out.find(" %% UNABLE TO CREATE NEW FILE"), std::string::npos);
  EXPECT_NE(out.find("Injected failure of the file layer"), std::string::npos);
  EXPECT_NE(out.find("      [IOSTAT value is 13.]\n"), std::string::npos);
  fio::clear_injected_failures();

  // A failing inquiry by name ends the tries at once.
  sleeps_ = 0;
  // One failure is enough to show that there is no second try: a repeated inquiry would succeed
  // and the file would open.
  fio::inject_failures(fio::Op::inquire_name, 1, 7);
  out = terminal_of([&] { opsfpn(u, f, "new", "formatted", 0, acrecl, ok, e); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(sleeps_, 0);
  EXPECT_TRUE(open_state().oseq.inqerr);
  EXPECT_NE(out.find("      [IOSTAT value is 7, an Inquire error.]\n"), std::string::npos);
}

// Each part forces one reason code and checks the text that `opsfpn` chooses for it. The injected
// counts of four give one failure to each try.
TEST_F(Open, FailureReasonsOfNewAndOldFiles) {
  const std::int32_t u = new_unit();
  std::int32_t acrecl = 0;
  bool ok = true;
  std::string e(70, ' ');
  // The trial record cannot be written.
  const std::string f = path("nowrite.txt");
  fio::inject_failures(fio::Op::write, 4);
  std::string out = terminal_of([&] { opsfpn(u, f, "new", "formatted", 0, acrecl, ok, e); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(open_state().oseq.omess, 3);
  EXPECT_NE(out.find("  Unable to write to new file \n " + f + "\n  Is this file open in another application or\n"
                     "  is writing not permitted in this directory?\n"),
            std::string::npos);
  fio::clear_injected_failures();
  // The file layer's own close frees the unit and removes the trial file, so that the next part
  // can use the same unit.
  fio::close(u, fio::Disposal::remove);

  // An existing file that cannot be rewound seems to be in use.
  const std::string g = path("inuse.txt");
  put(g, "x\n");
  // An old file is proved by a rewind instead of a trial write, so this is the operation that has
  // to fail here.
  fio::inject_failures(fio::Op::rewind, 4, 11);
  out = terminal_of([&] { opsfpn(u, g, "old", "formatted", 0, acrecl, ok, e); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(open_state().oseq.omess, 1);
  EXPECT_NE(out.find("\n  %% UNABLE TO OPEN FILE '" + g + "'.\n  It seems that the file may be in use in another"
                     " application.\n  [If so, you will need to close the file in \n   that application before"
                     " proceeding here.]\n  Alternatively, perhaps the file is owned by another \n   user, or is"
                     " read only.\n"),
            std::string::npos);
  EXPECT_NE(out.find("      [IOSTAT value is 11.]"), std::string::npos);
  fio::clear_injected_failures();

  // A binary file in the compact-marker framing.
  open_state().hooks.hvlahtbf = [](std::string_view, std::int32_t& omess, std::string&) { omess = 22; };
  out = terminal_of([&] { opsfpn(u, g, "old", "unformatted", 0, acrecl, ok, e); });
  EXPECT_FALSE(ok);
  EXPECT_NE(out.find("compact record markers"), std::string::npos);
  // Status 11 of the opening before must not be carried into this report, whose failure came from
  // no file statement.
  EXPECT_EQ(out.find("IOSTAT"), std::string::npos);
}

// Recognition goes by what the file holds, not by its suffix: "data.bin" with headers is taken as
// a Header Array file, "other.har" with plain records is not.
TEST_F(Open, HeaderArrayFilesAreRecognisedWhateverTheirName) {
  bool indexed = false;
  open_state().hooks.create_har_file_index = [&](std::int32_t) { indexed = true; };
  // With 'y' here `opsfpn` echoes each successful opening, which gives the lines compared below.
  hvrun().pos(15) = 'y';
  const std::string ha = path("data.bin");  // no Header Array suffix
  put(ha, filetest::char_header("XXCR", "made") + filetest::char_header("XXWT", "ha"));
  const std::int32_t u = new_unit();
  std::int32_t acrecl = 0;
  bool ok = false;
  std::string e(70, ' ');
  std::string out = terminal_of([&] { opsfpn(u, ha, "old", "unformatted", 0, acrecl, ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(indexed);
  // The caller asked for "unformatted", which for a plain binary file gives sequential access; a
  // recognised file is connected as a stream instead.
  EXPECT_EQ(fio::access_word(u), "STREAM");
  bool isha = false;
  gethvishafile(u, isha, e);
  EXPECT_TRUE(isha);
  EXPECT_EQ(out, " (Opened, as header, existing file '" + ha + "'.)\n");
  fio::UnitInquiry ui;
  fio::inquire_unit(u, ui);
  // Looking at the contents must leave the unit at the start, where the caller expects to begin
  // reading.
  EXPECT_EQ(ui.position, 0);
  clseq(u, "keep", e);

  // Any other binary file: sequential unformatted, not flagged.
  indexed = false;
  const std::string other = path("other.har");
  // A first record of four characters alone does not make a Header Array file.
  put(other, filetest::rec("ABCD") + filetest::rec("    data"));
  out = terminal_of([&] { opsfpn(u, other, "old", "unformatted", 0, acrecl, ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_FALSE(indexed);
  EXPECT_EQ(fio::access_word(u), "SEQUENTIAL");
  gethvishafile(u, isha, e);
  EXPECT_FALSE(isha);
  EXPECT_EQ(out, " (Opened, as binary, existing file '" + other + "'.)\n");
  std::string r;
  // Getting the first record here shows that the recognition test used up none of the file.
  ASSERT_EQ(fio::read_record(u, r), 0);
  EXPECT_EQ(r, "ABCD");
  ASSERT_NE(find_file_handle(u), nullptr);
  clseq(u, "keep", e);
  EXPECT_EQ(find_file_handle(u), nullptr);

  // Type header: stream access, flagged and indexed, also for a new file.
  out = terminal_of([&] { opsfpn(u, path("new.har"), "new", "header", 0, acrecl, ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(indexed);
  gethvishafile(u, isha, e);
  EXPECT_TRUE(isha);
  EXPECT_EQ(out, " (Opened new header file '" + path("new.har") + "'.)\n");
}

TEST_F(Open, PrintFilesAndConvertedCopies) {
  hvrun().pos(15) = 'y';
  const std::int32_t u = new_unit();
  std::int32_t acrecl = 0;
  bool ok = false;
  std::string e(70, ' ');
  std::string out = terminal_of([&] { opsfpn(u, path("p.pi5"), "new", "print", 0, acrecl, ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, " (Opened new print file '" + path("p.pi5") + "'.)\n");
  clseq(u, "keep", e);

  // A converted copy is opened in place of the given file and marked.
  const std::string given = path("given.bin");
  const std::string copy = path("copy.bin");
  // The given file holds no valid records, so the opening must go to the copy.
  put(given, "irrelevant");
  put(copy, filetest::rec("ABCD"));
  hvrun().pos(15) = 'n';
  // This hook stands for the conversion: it reports success and hands back the name to open in
  // place of the given one.
  open_state().hooks.hvcvbf = [&](std::string_view, bool& isconv, std::string& convnm, std::string&) {
    isconv = true;
    tf_assign(convnm, copy);
  };
  opflpn(u, given, "old", "unformatted", ok, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(open_state().hvcvnm.convch, 'y');
  EXPECT_EQ(tf_trim(open_state().hvcvnm.convnm), copy);
  EXPECT_EQ(tf_trim(open_state().hvcvnm.convor), given);
  EXPECT_EQ(hvbas1().istempcopyopen[0], 'y');
  clseq(u, "keep", e);  // a temporary copy is deleted even when kept
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_TRUE(std::filesystem::exists(given));
  // The mark must go with the close, or the next file to use this slot would be deleted as a
  // temporary copy.
  EXPECT_EQ(hvbas1().istempcopyopen[0], 'n');
}

// The opening of an input read through its converted copy names the
// user's file, the copy after it; so does a later opening of the copy.
TEST_F(Open, AConvertedCopyIsShownByTheUsersFile) {
  hvrun().pos(15) = 'y';
  const std::string given = path("users.lah");
  const std::string copy = path("hv123.tmg");
  put(given, "irrelevant");
  put(copy, filetest::rec("ABCD"));
  open_state().hooks.hvcvbf = [&](std::string_view, bool& isconv, std::string& convnm, std::string&) {
    isconv = true;
    tf_assign(convnm, copy);
  };
  const std::string shown = " (Opened, as binary, existing file\n   '" + given + "' (read as its converted copy '";
  const std::int32_t u = new_unit();
  bool ok = false;
  std::string e(70, ' ');
  std::string out = terminal_of([&] { opflpn(u, given, "old", "unformatted", ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, shown + copy + "').)\n");
  clseq(u, "keep", e);
  // Without the hook the second opening is given just the copy's name. The user's name in its echo
  // can then come only from the pairs remembered at the first opening.
  open_state().hooks.hvcvbf = nullptr;
  // Closing the unit deleted the temporary copy, so it is written again under the same name.
  put(copy, filetest::rec("ABCD"));
  out = terminal_of([&] { opflpn(u, copy, "old", "unformatted", ok, e); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, shown + copy + "').)\n");
  clseq(u, "keep", e);
}

// The file itself opened, but the caller gets false and a message that starts with "W-". The unit
// stays connected, so a caller that gives up here still has to close it.
TEST_F(Open, CreationInformationProblemTurnsTheOpeningIntoAWarning) {
  const std::string f = path("cr.txt");
  put(f, "x\n");
  // The hook fails with a coded message, which `opsfpn` replaces by its own warning.
  open_state().hooks.rcrepw = [](std::int32_t, std::string_view, bool, std::int32_t, std::string& em) {
    tf_set_message(em, "E 3 210");
  };
  const std::int32_t u = new_unit();
  bool ok = true;
  std::string e(70, ' ');
  const std::string out = terminal_of([&] { opflpn(u, f, "old", "formatted", ok, e); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(tf_trim(e), "W-Problem reading Creation Information");
  EXPECT_EQ(out,
            " \n   %% WARNING. Problem in reading the Creation Information from this file..\n"
            "  Despite that, continue executing the program.\n");
  EXPECT_TRUE(fio::is_open(u));  // the unit stays connected and registered
  EXPECT_NE(find_file_handle(u), nullptr);
}

TEST_F(Open, NamesWithSuffixesAndAskedNames) {
  const std::int32_t u = new_unit();
  std::string fname(512, ' ');
  bool ok = false;
  std::string e(70, ' ');
  opflps(u, "new", "formatted", path("run"), ".log", fname, ok, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(tf_trim(fname), path("run.log"));
  clseq(u, "keep", e);
  hvrun().pos(1) = 'r';  // with recovery a failed known name comes back
  // The suffix is matched without regard to case, so ".LOG" counts as ".log" already present and
  // the name does not become "run.LOG.log".
  opflps(u, "old", "formatted", path("run.LOG"), ".log", fname, ok, e);  // not doubled
  EXPECT_FALSE(ok);  // run.LOG is another file on this system
  EXPECT_EQ(tf_trim(fname), path("run.LOG"));

  // A typed name; the default offered; a name cut after a blank.
  std::vector<std::string> answers = {path("typed.txt"), "", "abcd efgh"};
  std::size_t next = 0;
  open_state().hooks.hvincs = [&](std::string& ch, std::string&) { tf_assign(ch, answers[next++]); };
  std::string typed(512, ' ');
  opfile(u, "new", "formatted", typed, ok, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(tf_trim(typed), path("typed.txt"));
  clseq(u, "keep", e);
  std::int32_t acrecl = 0, lusnam = 0;
  std::string used(512, ' ');
  const std::string out = terminal_of([&] {
    opsfl(u, false, "", "new", "formatted", true, ".dat", true, path("dflt"), 0, acrecl, used, lusnam, false, ok, e);
  });
  EXPECT_TRUE(ok);
  // The suffix is added to an accepted default too, so "dflt" is opened as "dflt.dat", and
  // `lusnam` gives its length without the padding.
  EXPECT_EQ(tf_trim(used), path("dflt.dat"));
  EXPECT_EQ(lusnam, static_cast<std::int32_t>(path("dflt.dat").size()));
  EXPECT_NE(out.find("  Input the full name (excluding suffix) of this file.\n   (The suffix '.dat' will be appended"
                     " automatically to your input.)\n    Enter a CARRIAGE-RETURN to use the name '"),
            std::string::npos);
  clseq(u, "keep", e);
  // The nine characters of "abcd efgh" do not fit a field of five. Cut there, "abcd" and a blank
  // would pass for a complete short name, so the opener stops instead.
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        std::string small(5, ' ');
        opsfl(u, false, "", "new", "formatted", false, "", false, "", 0, acrecl, small, lusnam, false, ok, e);
      },
      ::testing::ExitedWithCode(4), "E-Unexpected NLFNAM value");
}

// What a failure does depends on how the name was got, on the recovery option and on `ftfail`: a
// known name comes back as false, an asked one may be asked for again, and without recovery the
// run stops.
TEST_F(Open, FailedOpeningsOfAskedAndEssentialFiles) {
  std::int32_t acrecl = 0, lusnam = 0;
  bool ok = true;
  std::string e(70, ' ');
  std::string used(512, ' ');
  const std::int32_t u = new_unit();
  const std::string missing = path("nofile.txt");
  // A known name that cannot be opened, with recovery: false, no stop.
  hvrun().pos(1) = 'r';
  opsfl(u, true, missing, "old", "formatted", false, "", false, "", 0, acrecl, used, lusnam, false, ok, e);
  EXPECT_FALSE(ok);
  // Asked again after a failure, then given up.
  std::vector<std::string> answers = {missing, "y", missing, "n"};
  std::size_t next = 0;
  open_state().hooks.hvincs = [&](std::string& ch, std::string&) { tf_assign(ch, answers[next++]); };
  const std::string out = terminal_of([&] {
    opsfl(u, false, "", "old", "formatted", false, "", false, "", 0, acrecl, used, lusnam, false, ok, e);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(next, 4u);
  EXPECT_NE(out.find("(Not attempting again to open the file.)"), std::string::npos);

  // In this style the child process runs the test again from its start up to the statement under
  // test, so the steps above must give the same results there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Without recovery, a failed opening of a file marked essential by `ftfail` ends the run with
  // status 1.
  hvrun().pos(1) = 'n';
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        opsfl(u, true, missing, "old", "formatted", false, "", false, "", 0, acrecl, used, lusnam, true, ok, e);
      },
      ::testing::ExitedWithCode(1), "E-Unable to open an essential file");
  // One answer is enough, since the run must stop before a second request.
  answers = {missing};
  next = 0;
  EXPECT_EXIT(
      {  // a run with a Command file does not ask again
        terminal_to_stderr();
        opfile(u, "old", "formatted", used, ok, e);
      },
      ::testing::ExitedWithCode(1), "UNABLE TO OPEN FILE(.|\n)*E-Unexpected input in non-recovery mode");
}

// Wrong arguments and unexpected internal codes end with status 4, failures of the files
// themselves with status 1. The first case shows that a status with a trailing blank, "old ", is
// refused.
TEST_F(Open, Stops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::int32_t u = new_unit();
  std::int32_t acrecl = 0, lusnam = 0;
  bool ok = false;
  std::string e(70, ' ');
  // The length cases count against these 20 characters: a name of 21 is too long, as are 18 plus
  // the 4 of ".log" (22) and a default of 17 plus 4 (21).
  std::string used(20, ' ');
  const std::string f = path("s.txt");
  struct Case {
    std::function<void()> call;
    const char* text;
    int status;
  } cases[] = {
      {[&] { opseq(u, f, "old ", "formatted", 0, acrecl, ok, e); }, "E-Unexpected STATUS or FORM", 4},
      {[&] { opseq(u, f, "old", "binary", 0, acrecl, ok, e); }, "E-Unexpected STATUS or FORM", 4},
      {[&] { opsfpn(u, f, "add", "header", 0, acrecl, ok, e); }, "E-UNEXPECTED STATUS: add OR TYPE: header", 4},
      {[&] { opsfpn(u, f, "old", "print", 0, acrecl, ok, e); }, "E-PRINT FILES CANNOT BE OLD FILES", 4},
      {[&] { opsfpn(u, f, "wro", "print", 0, acrecl, ok, e); }, "E-PRINT FILES CANNOT BE OLD FILES", 4},
      {[&] { opsfpn(u, std::string(system_path_limit(), 'a'), "new", "formatted", 0, acrecl, ok, e); },
       "E-CONVNM not long enough",
       4},
      {[&] {
         put(f, "x");
         // A code other than 0 or the known 22 from this hook is treated as an internal error and
         // not as a failed opening.
         open_state().hooks.hvlahtbf = [](std::string_view, std::int32_t& omess, std::string&) { omess = 7; };
         opsfpn(u, f, "old", "unformatted", 0, acrecl, ok, e);
       },
       "\\[OMESS=7\\](.|\n)*E-Expect OMESS=0. old/wro cases", 4},
      {[&] {
         // One character more than the 512 that a known name may have; this stop comes before the
         // check against the caller's field.
         opsfl(u, true, std::string(513, 'n'), "new", "formatted", false, "", false, "", 0, acrecl, used, lusnam,
               false, ok, e);
       },
       "E-NAMEXS too short", 4},
      {[&] {
         opsfl(u, true, std::string(21, 'n'), "new", "formatted", false, "", false, "", 0, acrecl, used, lusnam, false,
               ok, e);
       },
       "E-NAME too long", 4},
      {[&] {
         opsfl(u, true, std::string(18, 'n'), "new", "formatted", true, ".log", false, "", 0, acrecl, used, lusnam,
               false, ok, e);
       },
       "E-NAME plus SUFFIX too long", 4},
      {[&] {
         opsfl(u, false, "", "new", "formatted", true, ".log", true, std::string(17, 'd'), 0, acrecl, used, lusnam,
               false, ok, e);
       },
       "E-DEFNM plus SUFFIX too long", 4},
      {[&] {
         std::string err(70, ' ');
         hvaptf(6, path("absent.txt"), err);
       },
       "E-Unable to open old text file", 1},
      {[&] {
         put(f, "line\n");
         std::string err(70, ' ');
         hvaptf(77, f, err);  // nothing is connected to unit 77
       },
       "ERROR during write to unit number 77(.|\n)*E-WRITE ERROR", 1},
      {[&] {
         put(f, "line\n");
         std::string err(70, ' ');
         // The opening succeeds and the first read fails, so the stop names the unit that `hvaptf`
         // took for itself and not the unit 6 it appends to.
         fio::inject_failures(fio::Op::read, 1, 5);
         hvaptf(6, f, err);
       },
       "error during read from unit number 52(.|\n)*E-Read error", 1},
  };
  for (const auto& c : cases) {
    // Each call runs in a child process of its own, so a hook or an injected failure set by one
    // case is gone before the next.
    EXPECT_EXIT(
        {
          terminal_to_stderr();
          c.call();
        },
        ::testing::ExitedWithCode(c.status), c.text);
  }
}

TEST_F(Open, AppendingATextFile) {
  const std::string from = path("from.txt");
  // Three kinds of line are covered: trailing blanks with a carriage return, an empty line, and a
  // last line without a newline.
  put(from, "alpha   \r\n\nbeta");
  const std::string to = path("to.txt");
  const std::int32_t u = new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, to, "new", "formatted", ok, e);
  ASSERT_TRUE(ok);
  ASSERT_EQ(fio::write_record(u, "head"), 0);
  hvaptf(u, from, e);
  clseq(u, "keep", e);
  // "alpha" loses its blanks and carriage return, the empty line becomes a single blank, and
  // "beta" gains a newline. "head" stays first because the copy goes on from the unit's current
  // position.
  EXPECT_EQ(slurp(to), "head\nalpha\n \nbeta\n");
  EXPECT_FALSE(hvbas1().unitalloc[1]);  // the reading unit was given back
}

}  // namespace
}  // namespace hv
