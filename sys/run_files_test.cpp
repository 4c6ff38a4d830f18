// Tests of the run-file name table: channel moves and pass ends over the
// nine slots, the end of a run after a normal end and after a fatal error,
// the Display-file check, the scratch folder and file identity.
#include "sys/run_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "sys/filetest_support.h"
#include "sys/output_check.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using filetest::FileTest;
using filetest::new_unit;
using filetest::put;
using filetest::slurp;
using filetest::terminal_of;

class RunFiles : public FileTest {
 public:
  void SetUp() override {
    FileTest::SetUp();
    // A folder named after the test and the process that runs it: a child
    // that re-runs the test works in the same folder as its parent, and a
    // run of the suite in another build folder at the same time has its own.
    fs::remove_all(dir_);
    const auto owner = testing_child::in_death_test_child() ? ::getppid() : ::getpid();
    dir_ = fs::path("/tmp") / ("hvrf_" + std::to_string(owner) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    open_state().hooks.rcrepw = nullptr;
    mgdebg() = Mgdebg();
    // Rows 1 "old" h updated, 2 "old" t, 3 "new" h; capacity 4 (row 4 the
    // extra row). Every slot named f<row>_<slot> in the test folder.
    fl.size_to(4);
    fl.numfl = 3;
    const char* types[] = {"old", "old", "new"};
    const char forms[] = {'h', 't', 'h'};
    for (int i = 1; i <= 3; ++i) {
      const auto k = LogicalFiles::at(i);
      fl.fllnam[k] = tf_fit("LF" + std::to_string(i), 20);
      fl.fltyp[k] = types[k];
      fl.flfm[k] = forms[k];
      fl.flsm[k] = true;
    }
    fl.fludst[0] = 'y';
    for (int i = 1; i <= 4; ++i)
      for (int s = 1; s <= kFileSlots; ++s) fl.afn(i, s) = tf_fit(name(i, s), 512);
    ch.rdun = new_unit("RDUN  ");
    ch.wrun = new_unit("WRUN  ");
  }
  std::string name(int i, int s) const { return path("f" + std::to_string(i) + "_" + std::to_string(s)); }
  void make(int i, int s, const std::string& bytes = "data\n") { put(name(i, s), bytes); }
  bool exists(int i, int s) const { return fs::exists(name(i, s)); }
  std::string afs_row(int i) {
    std::string r;
    for (int s = 1; s <= kFileSlots; ++s) r += fl.afs(i, s);
    return r;
  }
  void open_read(int i, int s) {
    std::string e(70, ' ');
    mgcofl(fl.afn(i, s), ch.rdun, ch.lfnord, ' ', 'r', 't', i, s, fl, 0, e);
    ch.rdfsno = s;
    EXPECT_EQ(tf_trim(e), "");
  }
  void open_write(int i, int s) {
    std::string e(70, ' ');
    mgcofl(fl.afn(i, s), ch.wrun, ch.lfnowr, ch.lffowr, 'w', 't', i, s, fl, 0, e);
    ch.lffowr = 't';
    ch.wrfsno = s;
    EXPECT_EQ(tf_trim(e), "");
  }
  LogicalFiles fl;
  FileChannels ch;
  RunFileFacts facts;
};

TEST_F(RunFiles, ChannelMovesAndPassEndStatuses) {
  make(1, 1);
  make(2, 4);
  make(1, 8);
  make(1, 3);
  make(2, 5);
  std::string e(70, ' ');
  // The read channel moves from row 1 to row 2; the file closed is marked
  // in the slot given for the new file.
  make(2, 1);
  open_read(1, 1);
  EXPECT_EQ(ch.lfnord, 1);
  EXPECT_EQ(fl.afs(1, 1), 'r');
  open_read(2, 1);
  EXPECT_EQ(fl.afs(1, 1), 'k');
  open_read(2, 4);
  EXPECT_EQ(fl.afs(2, 4), 'r');
  EXPECT_EQ(fl.afs(2, 1), 'r');
  open_write(1, 3);
  EXPECT_EQ(fl.afs(1, 3), 'w');
  // Phase "c": read slot 4 and written slot 3 become "d"; nothing deleted.
  mgcdf('c', fl, ch, false, false, false, false, facts, e);
  EXPECT_EQ(ch.lfnord, 0);
  EXPECT_EQ(ch.lfnowr, 0);
  EXPECT_EQ(ch.lffowr, ' ');
  EXPECT_EQ(fl.afs(2, 4), 'd');
  EXPECT_EQ(fl.afs(1, 3), 'd');
  EXPECT_TRUE(exists(2, 4) && exists(1, 3) && exists(1, 1));
  // A read from slot 8 stays "k"; a servant's written slot 5 too.
  open_read(1, 8);
  facts.isslave = true;
  open_write(2, 5);
  mgcdf('c', fl, ch, false, false, false, false, facts, e);
  EXPECT_EQ(fl.afs(1, 8), 'k');
  EXPECT_EQ(fl.afs(2, 5), 'k');
  // Phase "e" with the accuracy met deletes nothing.
  ch.ksint = ch.nsint = 2;
  make(1, 2);
  mgcdf('e', fl, ch, false, false, true, true, facts, e);
  EXPECT_TRUE(exists(1, 2));
  // Phase "u" deletes the slot just read of every updated Header Array file
  // (row 1), not of the others.
  make(2, 3);
  ch.rdfsno = 3;
  mgcdf('u', fl, ch, false, true, false, false, facts, e);
  EXPECT_FALSE(exists(1, 3));
  EXPECT_EQ(fl.afs(1, 3), 'n');
  EXPECT_TRUE(exists(2, 3));
  EXPECT_EQ(tf_trim(e), "");
}

TEST_F(RunFiles, WriteChannelOpensAtTheEndAndFailsSoftly) {
  make(2, 2, "line one\n");
  open_write(2, 2);
  std::string e(70, ' ');
  mgcdf('c', fl, ch, false, false, false, false, facts, e);
  EXPECT_EQ(slurp(name(2, 2)), "line one\n");
  // A file that cannot be opened leaves the message and the new status.
  mgcofl(path("nodir/x"), ch.rdun, ch.lfnord, ' ', 'r', 't', 2, 6, fl, 0, e);
  EXPECT_EQ(tf_trim(e), "E-New file not opened");
  EXPECT_EQ(ch.lfnord, 2);
  EXPECT_EQ(fl.afs(2, 6), 'r');
}

struct Refusal {
  const char* tag;
  std::function<void(RunFiles&)> call;
  int status;
  const char* message;
  const char* line;  // a line of the terminal output, or ""
};

TEST_F(RunFiles, Refusals) {
  const std::vector<Refusal> cases = {
      {"arg2", [](RunFiles& t) { std::string e(70, ' '); mgcfn(t.fl, 1, 10, e); }, kExitInternalError,
       "E-ARG2 problem", " MGFCN. ARG1=1, ARG2=10"},
      {"arg1", [](RunFiles& t) { std::string e(70, ' '); mgcfn(t.fl, 5, 1, e); }, kExitInternalError,
       "E-ARG1 problem", " MGFCN. ARG1=5, ARG2=1"},
      {"blank",
       [](RunFiles& t) {
         t.fl.afn(2, 2).assign(512, ' ');
         std::string e(70, ' ');
         mgcfn(t.fl, 2, 2, e);
       },
       kExitInternalError, "E-AFN problem", " [AFN(2,2) is blank.]"},
      {"type",
       [](RunFiles& t) {
         std::string e(70, ' ');
         mgcofl(t.fl.afn(1, 1), t.ch.rdun, t.ch.lfnord, ' ', 'x', 'h', 1, 1, t.fl, 0, e);
       },
       kExitInternalError, "E-Unexpected type: x", ""},
      {"recl",
       [](RunFiles& t) {
         std::string e(70, ' ');
         mgcofl(t.fl.afn(1, 1), t.ch.rdun, t.ch.lfnord, ' ', 'r', 't', 1, 1, t.fl, 10, e);
       },
       kExitInternalError, "E-Expect RECL=0", ""},
      {"phase",
       [](RunFiles& t) {
         t.make(1, 1);
         t.open_read(1, 1);
         std::string e(70, ' ');
         mgcdf('x', t.fl, t.ch, false, false, false, false, t.facts, e);
       },
       kExitInternalError, "E-Unexpected PHASE", ""},
      {"room",
       [](RunFiles& t) {
         t.fl.numfl = 4;
         t.fl.fltyp[3] = "old";
         t.ch.rdfsno = 9;
         std::string e(70, ' ');
         mgcdf('c', t.fl, t.ch, true, false, false, false, t.facts, e);
       },
       kExitError, "E-MMNFL < NUMFL+1", ""},
  };
  for (const Refusal& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          c.call(*this);
          std::exit(0);
        },
        c.status, c.tag);
    const auto cap = testing_child::read_captured(c.tag);
    EXPECT_NE(cap.out.find(c.message), std::string::npos) << c.tag << "\n" << cap.out;
    if (*c.line != '\0') {
      EXPECT_NE(cap.out.find(std::string(c.line) + "\n"), std::string::npos) << c.tag << cap.out;
    }
  }
  // With the read channel on slot 1 the extra row is not needed.
  fl.numfl = 4;
  fl.fltyp[3] = "old";
  ch.rdfsno = 1;
  std::string e(70, ' ');
  mgcdf('c', fl, ch, true, false, false, false, facts, e);
  EXPECT_EQ(tf_trim(e), "");
}

TEST_F(RunFiles, NormalEndDeletesOnlyTemporaryCopies) {
  for (int i = 1; i <= 3; ++i)
    for (int s = 1; s <= 4; ++s) make(i, s);
  fl.fltempcopy[1] = 'y';
  fl.afs(1, 3) = 'd';
  open_read(2, 1);
  std::string e(70, ' ');
  mgcdfe(fl, ch, false, facts, e);
  EXPECT_EQ(tf_trim(e), "");
  EXPECT_FALSE(exists(2, 1));
  EXPECT_EQ(fl.fltempcopy[1], 'n');
  EXPECT_EQ(ch.lfnord, 0);
  for (int i = 1; i <= 3; ++i)
    for (int s = 1; s <= 4; ++s)
      if (!(i == 2 && s == 1)) {
        EXPECT_TRUE(exists(i, s)) << i << "," << s;
      }
}

TEST_F(RunFiles, FatalErrorKeepsWhatTheRunRetains) {
  // Read from slot 4 (deleted), written slot 2 (retained), "d" files in
  // slots 2 and 3 (retained) and 5 and 7 (deleted); the extra row's slot 3
  // without EXTIF gets the notice and is retained.
  for (int i = 1; i <= 4; ++i)
    for (int s = 1; s <= 9; ++s) make(i, s);
  HV_EXPECT_EXIT_CAPTURED(
      {
        filetest::reset_registry();
        ch.rdun = new_unit("RDUN  ");
        ch.wrun = new_unit("WRUN  ");
        open_read(1, 4);
        open_write(2, 2);
        fl.afs(1, 2) = 'd';
        fl.afs(1, 3) = 'd';
        fl.afs(2, 5) = 'd';
        fl.afs(3, 7) = 'd';
        fl.afs(4, 3) = 'd';
        std::string e = tf_fit("E-Something went wrong", 70);
        mgcdfe(fl, ch, false, facts, e);
        EXPECT_EQ(tf_trim(e), "E-Something went wrong");
        error_stop("TEST", e, user_err_id);
      },
      kExitError, "fatal");
  const auto cap = testing_child::read_captured("fatal");
  std::size_t retained = 0;
  for (const std::string& l : cap.out_lines())
    if (l.find("%%Information. Retained (possibly incomplete) file") != std::string::npos) ++retained;
  EXPECT_EQ(retained, 4u) << cap.out;
  EXPECT_NE(cap.out.find("[EXTIF problem]"), std::string::npos);
  EXPECT_FALSE(exists(1, 4));
  EXPECT_TRUE(exists(2, 2));
  EXPECT_TRUE(exists(1, 2) && exists(1, 3) && exists(4, 3));
  EXPECT_FALSE(exists(2, 5));
  EXPECT_FALSE(exists(3, 7));
  EXPECT_TRUE(exists(1, 1) && exists(3, 1) && exists(1, 9));
}

TEST_F(RunFiles, DisplayFileApartFromEveryFile) {
  std::string e(70, ' ');
  const std::string other = path("display.txt");
  mgntds(fl, true, other, static_cast<std::int32_t>(other.size()), e);
  mgntds(fl, false, fl.afn(1, 1), 10, e);
  EXPECT_EQ(tf_trim(e), "");
  // Row numfl+1 slot 4, and a symbolic link to slot 2 of row 1.
  make(1, 2);
  fs::create_symlink(name(1, 2), path("link"));
  struct Case {
    const char* tag;
    std::string dsp;
    const char* kind;
  };
  const Case cases[] = {{"extra", name(4, 4), "\\n %% The name of the intermediate extra file"},
                        {"link", path("link"), " %% The name of the updated file with logical name 'LF1'"}};
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          std::string m(70, ' ');
          mgntds(fl, true, c.dsp, static_cast<std::int32_t>(c.dsp.size()), m);
        },
        kExitError, c.tag);
    const auto cap = testing_child::read_captured(c.tag);
    EXPECT_NE(cap.out.find(std::string(c.kind).substr(std::string(c.kind).find('%'))), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("E-Display file is same as for another file"), std::string::npos);
    EXPECT_NE(cap.out.find(" You must change one of these names and rerun this."), std::string::npos);
  }
}

TEST_F(RunFiles, CommandFileRootWithBothNamesOnTheStack) {
  // The trace shows the root of the run's Command file taken under the
  // name of both routines.
  const bool was_created = cinfo().created;
  const std::int32_t depth = cinfo().stack_ptr;
  init_callinfo(0.0f, false, 55, std::vector<std::string>{"--trace=1"});
  cinfo().stack_ptr = depth;
  hvbas1().cmdfil = tf_fit("dir/run.CMF", 512);
  std::string root(20, 'z'), e(70, ' ');
  bool ok = false;
  std::int32_t len = 0;
  const std::string out = terminal_of([&] { mgcmrt(ok, root, len, e); });
  destroy_callinfo();
  if (was_created) init_callinfo(0.0f, false, 55, std::vector<std::string>{});
  cinfo().stack_ptr = depth;
  EXPECT_TRUE(ok);
  EXPECT_EQ(root, tf_fit("dir/run", 20));
  EXPECT_EQ(len, 7);
  const std::string d1 = std::to_string(depth + 1), d2 = std::to_string(depth + 2);
  const std::string arrows(3 * static_cast<std::size_t>(depth + 1), '>');
  EXPECT_NE(out.find(" " + d1 + " " + arrows + "MGCMRT\n " + d2 + " " + arrows + ">>>MGCMRT\n"), std::string::npos)
      << out;
}

TEST_F(RunFiles, ScratchFolderAndIdentity) {
  struct Case {
    const char* cmdfil;
    const char* dir;
  };
  const Case cases[] = {{"sim.cmf", "sim-xxhvxxx"},
                        {"dir.old/run", "dir.old/run-xxhvxxx"},
                        {"dir.old/run.cmf", "dir.old/run-xxhvxxx"},
                        {"a", "a-xxhvxxx"},
                        {".cmf", " -xxhvxxx"},
                        {"x.y.cmf", "x.y-xxhvxxx"}};
  std::string e(70, ' ');
  for (const Case& c : cases) {
    hvscmf(true, e);
    hvbas1().cmdfil = tf_fit(c.cmdfil, 512);
    std::string dir(512, 'z');
    mgfindscrdir(dir, e);
    EXPECT_EQ(dir, tf_fit(c.dir, 512)) << c.cmdfil;
  }
  hvscmf(false, e);
  std::string kept = "unchanged";
  mgfindscrdir(kept, e);
  EXPECT_EQ(kept, "unchanged");

  make(1, 1);
  fs::create_symlink(name(1, 1), path("ln"));
  EXPECT_TRUE(same_file(name(1, 1), path("ln")));
  EXPECT_TRUE(same_file(name(1, 1), path("./f1_1")));
  EXPECT_TRUE(same_file(path("none"), path("sub/../none")));
  EXPECT_FALSE(same_file(name(1, 1), name(1, 2)));
  EXPECT_FALSE(same_file("", name(1, 1)));
}

}  // namespace
}  // namespace hv
