// Tests of the outputs written beside their names: the fresh file, the
// openings sent to it, putting it in place at the end, removing it at an
// error stop, links, devices and names taken in advance.
#include "sys/fresh_outputs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "core/stop.h"
#include "core/testing_child.h"
#include "har/record_checks.h"
#include "sys/filetest_support.h"
#include "sys/output_check.h"
#include "sys/platform.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using filetest::FileTest;
using filetest::new_unit;
using filetest::put;
using filetest::slurp;

class FreshOutputs : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    open_state().hooks.rcrepw = nullptr;
    forget_all_run_files();
  }
  void TearDown() override {
    forget_all_run_files();
    FileTest::TearDown();
  }
  // Opens `name` for writing as an output written beside it, writes the
  // line and closes it.
  std::int32_t write_line(const std::string& name, const std::string& line, bool kept = false, bool close = true) {
    const std::int32_t u = new_unit();
    bool ok = false;
    std::string e(70, ' ');
    {
      const WriteBeside beside(kept);
      opflpn(u, name, "new", "formatted", ok, e);
    }
    EXPECT_TRUE(ok) << name;
    EXPECT_EQ(fio::write_record(u, line), 0);
    if (close) clseq(u, "keep", e);
    return u;
  }
  // The names in the scratch folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (const auto& entry : fs::directory_iterator(dir_)) v.push_back(entry.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // A folder of the same name in a death test's child, which runs the test
  // again, as in the parent.
  void stable_folder(const std::string& name) {
    dir_ = fs::path(HV_BINARY_DIR) / "test-capture" / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // In a child: the switches of a run that is to stop.
  static void run_state() {
    testing_child::start_run_state();
    RunControl& rc = hvrun();
    for (int p : {10, 12, 15, 17}) rc.pos(p) = 'n';
  }
  static mode_t mode_of(const std::string& p) {
    struct stat sb {};
    ::lstat(p.c_str(), &sb);
    return sb.st_mode;
  }
};

// A read-only earlier file: the fresh file stays its owner's to write and
// read back (0600) until it takes the earlier file's mode in place.
TEST_F(FreshOutputs, WrittenBesideReadBackAndPutInPlaceWithTheModeOfTheFileReplaced) {
  const std::string out = path("out.txt");
  put(out, "earlier\n");
  ::chmod(out.c_str(), 0444);
  write_line(out, "first");
  // The earlier file is as it was; the output is in one file beside it.
  EXPECT_EQ(slurp(out), "earlier\n");
  ASSERT_EQ(names().size(), 2u);
  const FreshOutput* fo = find_fresh_output(out);
  ASSERT_NE(fo, nullptr);
  EXPECT_EQ(fs::path(fo->fresh).parent_path(), fs::path(fio::full_name(out)).parent_path());
  EXPECT_EQ(mode_of(fo->fresh) & 07777, 0600u);
  // Every later opening goes to the fresh file: a rewriting, a reading,
  // and the inquiries give the output's own name.
  const std::int32_t u = new_unit();
  bool ok = false;
  std::string e(70, ' ');
  std::int32_t acrecl = 0;
  opseq(u, out, "wro", "formatted", 0, acrecl, ok, e);
  ASSERT_TRUE(ok);
  fio::UnitInquiry inq;
  ASSERT_EQ(fio::inquire_unit(u, inq), 0);
  EXPECT_EQ(inq.name, fio::full_name(out));
  fio::NameInquiry ni;
  ASSERT_EQ(fio::inquire_name(out, ni), 0);
  EXPECT_TRUE(ni.opened);
  EXPECT_EQ(ni.unit, u);
  std::string line;
  ASSERT_EQ(fio::read_record(u, line), 0);
  EXPECT_EQ(line, "first");
  ASSERT_EQ(fio::write_record(u, "second"), 0);
  clseq(u, "keep", e);
  EXPECT_EQ(slurp(out), "earlier\n");
  // The normal end puts it in place.
  EXPECT_TRUE(settle_fresh_outputs(true));
  EXPECT_EQ(slurp(out), "first\nsecond\n");
  EXPECT_EQ(mode_of(out) & 07777, 0444u);
  EXPECT_EQ(names(), std::vector<std::string>{"out.txt"});
  EXPECT_TRUE(fresh_outputs().empty());
}

TEST_F(FreshOutputs, ErrorStopRemovesTheFreshFileAndKeepsWhatIsKeptAtEveryEnd) {
  stable_folder("fresh_outputs_stop");
  const std::string out = path("out.har"), dis = path("run.dis"), fresh_dis = path("new.dis");
  put(out, "earlier output");
  put(dis, "earlier display");
  HV_EXPECT_EXIT_CAPTURED(
      {
        run_state();
        write_line(out, "half", false, false);
        write_line(dis, "display", true, false);
        write_line(fresh_dis, "display too", true);
        std::string e(70, ' ');
        tf_set_message(e, "E-Stop after the outputs are open");
        error_stop("TEST", e, user_err_id);
      },
      1, "stop");
  EXPECT_EQ(slurp(out), "earlier output");
  EXPECT_EQ(slurp(dis), "display\n");
  EXPECT_EQ(slurp(fresh_dis), "display too\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"new.dis", "out.har", "run.dis"}));
}

// A refusal for a clash of names: a file kept at every end that would
// replace an earlier file is removed by the stop; one whose name is free
// is still put in place.
TEST_F(FreshOutputs, AClashLeavesTheEarlierFileOfTheNameAsItWas) {
  stable_folder("fresh_outputs_clash");
  const std::string sif = path("t.sif"), rpt = path("new.rpt");
  put(sif, "earlier");
  HV_EXPECT_EXIT_CAPTURED(
      {
        run_state();
        write_line(sif, "stored inputs", true, false);
        write_line(rpt, "report", true, false);
        forgo_fresh_output(sif);
        forgo_fresh_output(rpt);
        std::string e(70, ' ');
        tf_set_message(e, "E-Output file would replace an input file");
        error_stop("TEST", e, user_err_id);
      },
      1, "replace");
  EXPECT_EQ(slurp(sif), "earlier");
  EXPECT_EQ(slurp(rpt), "report\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"new.rpt", "t.sif"}));
}

TEST_F(FreshOutputs, AWriteTheDeviceRefusesEndsTheRunAndLeavesTheEarlierFile) {
  // By the file-size limit and by a failure injected into the file layer.
  stable_folder("fresh_outputs_write");
  const std::string out = path("out.har");
  put(out, "earlier output");
  for (const char* how : {"limit", "injected"}) {
    SCOPED_TRACE(how);
    const bool limit = std::string(how) == "limit";
    HV_EXPECT_EXIT_CAPTURED(
        {
          run_state();
          const std::int32_t u = write_line(out, "start", false, false);
          if (limit) {
            ignore_file_size_signal();
            rlimit lim;
            lim.rlim_cur = lim.rlim_max = 4096;
            ::setrlimit(RLIMIT_FSIZE, &lim);
          } else {
            fio::inject_failures(fio::Op::write, 1, ENOSPC);
          }
          int ios = 0;
          for (int i = 0; i < 100 && ios == 0; ++i) {
            ios = fio::write_record(u, std::string(1000, 'x'));
            if (ios == 0) ios = fio::flush(u);
          }
          set_error_info(u, "XXHD");
          check_write("TEST", 1, ios);
        },
        1, how);
    const std::string shown = testing_child::read_captured(how).out;
    EXPECT_NE(shown.find("(E-Error in write)"), std::string::npos) << shown;
    EXPECT_NE(shown.find(limit ? "File too large" : "No space left on device"), std::string::npos) << shown;
    EXPECT_NE(shown.find("at header \"XXHD\""), std::string::npos) << shown;
    EXPECT_EQ(slurp(out), "earlier output");
    EXPECT_EQ(names(), std::vector<std::string>{"out.har"});
  }
}

TEST_F(FreshOutputs, AnExitPastTheEndsOfARunLeavesTheEarlierFile) {
  stable_folder("fresh_outputs_exit");
  const std::string out = path("out.har");
  put(out, "earlier output");
  HV_EXPECT_EXIT_CAPTURED(
      {
        run_state();
        write_line(out, "half", false, false);
        std::exit(2);
      },
      2, "exit");
  EXPECT_EQ(slurp(out), "earlier output");
  EXPECT_EQ(names(), std::vector<std::string>{"out.har"});
}

TEST_F(FreshOutputs, LinksAreReplacedAndNothingIsWrittenThroughThem) {
  const std::string other = path("other.txt");
  put(other, "user's other file");
  struct Case {
    const char* name;
    std::string target;  // what the link points at
  } cases[] = {{"to_file.txt", other}, {"dangling.txt", path("nowhere.txt")}};
  for (const Case& c : cases) {
    const std::string link = path(c.name);
    fs::create_symlink(c.target, link);
    write_line(link, "output");
    EXPECT_TRUE(fs::is_symlink(link)) << c.name;  // nothing replaced before the end
    EXPECT_TRUE(settle_fresh_outputs(true));
    EXPECT_FALSE(fs::is_symlink(link)) << c.name;
    EXPECT_EQ(slurp(link), "output\n") << c.name;
  }
  EXPECT_EQ(slurp(other), "user's other file");
  EXPECT_FALSE(fs::exists(path("nowhere.txt")));
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling.txt", "other.txt", "to_file.txt"}));
}

TEST_F(FreshOutputs, FreshNamesTakenInAdvanceAreNeverUsed) {
  const std::string out = path("out.txt");
  const std::string decoy = path("decoy.txt");
  put(decoy, "decoy");
  // The first names a fresh file would take: a link, a file and a folder.
  fs::create_symlink(decoy, fio::beside_name(out, 1));
  put(fio::beside_name(out, 2), "taken");
  fs::create_directory(fio::beside_name(out, 3));
  write_line(out, "output");
  EXPECT_EQ(find_fresh_output(out)->fresh, fio::full_name(fio::beside_name(out, 4)));
  EXPECT_TRUE(settle_fresh_outputs(true));
  EXPECT_EQ(slurp(out), "output\n");
  EXPECT_EQ(slurp(decoy), "decoy");
  EXPECT_EQ(slurp(fio::beside_name(out, 2)), "taken");
  EXPECT_TRUE(fs::is_symlink(fio::beside_name(out, 1)));
}

// An output in a folder that is not there: the failure names the output,
// never the fresh name the user does not know.
TEST_F(FreshOutputs, AFailedOpeningNamesTheOutput) {
  FreshOutput fo;
  fo.name = path("nodir/out.har");
  fio::OpenSpec spec;
  spec.unit = new_unit();
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  std::string why;
  EXPECT_EQ(open_fresh_output(spec, fo, &why), ENOENT);
  EXPECT_NE(why.find("'" + fo.name + "'"), std::string::npos) << why;
  EXPECT_EQ(why.find(fs::path(fio::beside_name(fo.name, 1)).filename().string()), std::string::npos) << why;
  EXPECT_TRUE(fo.fresh.empty());
}

// A name whose last part is longer than the system takes is refused
// before a fresh file (whose name is shortened to fit) is made, so nothing
// is written that could never take the name.
TEST_F(FreshOutputs, ANameTooLongForTheSystemIsRefusedBeforeAnythingIsMade) {
  FreshOutput fo;
  fo.name = path(std::string(256, 'q'));
  fio::OpenSpec spec;
  spec.unit = new_unit();
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  std::string why;
  EXPECT_EQ(open_fresh_output(spec, fo, &why), ENAMETOOLONG);
  EXPECT_NE(why.find(fo.name), std::string::npos) << why;
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(fio::name_part_fits(path(std::string(255, 'q'))), 0);
}

TEST_F(FreshOutputs, FreshNameFitsALongestLegalName) {
  for (std::size_t len : {1u, 200u, 240u, 255u}) {
    const std::string base(len, 'n');
    const std::string fresh = fio::beside_name(path(base), 7);
    EXPECT_LE(fs::path(fresh).filename().string().size(), 255u) << len;
    EXPECT_EQ(fs::path(fresh).parent_path(), dir_) << len;
    EXPECT_NE(fs::path(fresh).filename().string(), base) << len;
  }
  const std::string out = path(std::string(255, 'x'));
  write_line(out, "long");
  EXPECT_TRUE(settle_fresh_outputs(true));
  EXPECT_EQ(slurp(out), "long\n");
}

// Two legal names of 254 bytes that share their first 248 are shortened
// alike, whatever the length of the process number in the fresh names;
// their fresh files still differ, and each output gets its own.
TEST_F(FreshOutputs, ShortenedFreshNamesStayUnique) {
  forget_all_run_files();
  const std::string a = path(std::string(248, 'p') + "aaaaaa"), b = path(std::string(248, 'p') + "bbbbbb");
  ASSERT_EQ(fio::beside_name(a, 1), fio::beside_name(b, 1));
  const std::int32_t ua = write_line(a, "first", false, false);
  const std::int32_t ub = write_line(b, "second", false, false);
  ASSERT_NE(find_fresh_output(a)->fresh, find_fresh_output(b)->fresh);
  std::string e(70, ' ');
  clseq(ua, "keep", e);
  clseq(ub, "keep", e);
  EXPECT_TRUE(settle_fresh_outputs(true));
  EXPECT_EQ(slurp(a), "first\n");
  EXPECT_EQ(slurp(b), "second\n");
  EXPECT_EQ(names().size(), 2u);
}

// An output named like the fresh name another output would take: named
// first (in the run's record, or as an output), it keeps its name, and the
// other output's fresh file takes another.
TEST_F(FreshOutputs, AnOutputNamedLikeAFreshNameKeepsIt) {
  for (const bool in_record : {true, false}) {
    SCOPED_TRACE(in_record ? "named in the record" : "an output written first");
    forget_all_run_files();
    const std::string out = path("o.har"), like = fio::beside_name(path("o.har"), 1);
    if (in_record) note_named(like, 'o');
    std::int32_t ul = 0;
    if (!in_record) ul = write_line(like, "the other output", false, false);
    write_line(out, "the output");
    if (in_record) write_line(like, "the other output");
    if (!in_record) {
      std::string e(70, ' ');
      clseq(ul, "keep", e);
    }
    EXPECT_NE(find_fresh_output(out)->fresh, fio::full_name(like));
    EXPECT_TRUE(settle_fresh_outputs(true));
    EXPECT_EQ(slurp(out), "the output\n");
    EXPECT_EQ(slurp(like), "the other output\n");
    EXPECT_EQ(names().size(), 2u);
    fs::remove(out);
    fs::remove(like);
  }
  forget_all_run_files();
}

TEST_F(FreshOutputs, CharacterDeviceIsWrittenThroughAndAFifoRefused) {
  const std::string dev = path("null");
  if (::mknod(dev.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod needs the capability";
  write_line(dev, "into the device");
  EXPECT_TRUE(S_ISCHR(mode_of(dev)));
  EXPECT_EQ(find_fresh_output(dev), nullptr);
  EXPECT_EQ(names(), std::vector<std::string>{"null"});
  EXPECT_TRUE(settle_fresh_outputs(true));
  EXPECT_TRUE(S_ISCHR(mode_of(dev)));

  const std::string fifo = path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  HV_EXPECT_EXIT_CAPTURED(
      {
        run_state();
        write_line(fifo, "never");
      },
      1, "fifo");
  EXPECT_NE(testing_child::read_captured("fifo").out.find("E-Output file is not a regular file"), std::string::npos);
  EXPECT_EQ(names(), (std::vector<std::string>{"fifo", "null"}));
}

TEST_F(FreshOutputs, PlacedEarlyByNameAndNotPlacedOverAFolder) {
  const std::string out = path("sol.sl4"), blocked = path("blocked.txt");
  write_line(out, "solution");
  EXPECT_TRUE(place_fresh_output(out));
  EXPECT_EQ(slurp(out), "solution\n");
  EXPECT_EQ(find_fresh_output(out), nullptr);
  // A folder put at the name meanwhile is not replaced: the output stays
  // beside it and the end reports the failure.
  write_line(blocked, "kept aside");
  const std::string fresh = find_fresh_output(blocked)->fresh;
  fs::create_directory(blocked);
  const std::string shown = filetest::terminal_of([&] { EXPECT_FALSE(settle_fresh_outputs(true)); });
  EXPECT_NE(shown.find("Unable to put the output file"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_EQ(slurp(fresh), "kept aside\n");
}

// A target the user could not open for writing (the refusal injected into
// the platform layer: the tests run as root) and a target another run
// holds locked as its log: refused before a fresh file is made, with the
// opener's lines and the reason, after the opener's four tries; the
// earlier file stays as it was.
TEST_F(FreshOutputs, ATargetTheUserCouldNotWriteOrAnotherRunHoldsIsRefusedBeforeAnythingIsMade) {
  const std::string out = path("out.txt");
  put(out, "earlier");
  ::chmod(out.c_str(), 0444);
  struct Refusal {
    const char* name;
    const char* reason;
  } refusals[] = {{"read_only", "Permission denied"}, {"held", "File in use by another run"}};
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const bool held = std::string(r.name) == "held";
    int lock_fd = -1;
    if (held) {
      lock_fd = ::open(out.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(lock_descriptor(lock_fd), 0);
    } else {
      fio::state().fault = [&](fio::Op op, int, std::string_view name) {
        return op == fio::Op::may_write && name == out ? EACCES : 0;
      };
    }
    sleeps_ = 0;
    const std::int32_t u = new_unit();
    bool ok = true;
    std::string e(70, ' ');
    std::string shown;
    {
      const WriteBeside beside;
      shown = filetest::terminal_of([&] { opflpn(u, out, "new", "formatted", ok, e); });
    }
    fio::state().fault = nullptr;
    if (lock_fd >= 0) ::close(lock_fd);
    EXPECT_FALSE(ok);
    EXPECT_EQ(sleeps_, 3);
    EXPECT_NE(shown.find("UNABLE TO CREATE NEW FILE"), std::string::npos) << shown;
    EXPECT_NE(shown.find("perhaps the file is owned by another"), std::string::npos) << shown;
    EXPECT_NE(shown.find(r.reason), std::string::npos) << shown;
    EXPECT_NE(shown.find(fio::full_name(out)), std::string::npos) << shown;
    EXPECT_EQ(names(), std::vector<std::string>{"out.txt"});
    EXPECT_TRUE(settle_fresh_outputs(true));
    EXPECT_EQ(slurp(out), "earlier");
    EXPECT_EQ(mode_of(out) & 07777, 0444u);
  }
}

// The same refusal when the file is opened in place and has a second
// name: the refusal comes before the link is taken away, so the file stays
// under both names.
TEST_F(FreshOutputs, ATargetTheUserCouldNotWriteStaysUnderEachOfItsNames) {
  const std::string out = path("out.txt"), twin = path("twin.txt");
  put(out, "earlier");
  ASSERT_EQ(::link(out.c_str(), twin.c_str()), 0);
  ::chmod(out.c_str(), 0444);
  fio::state().fault = [&](fio::Op op, int, std::string_view name) {
    return op == fio::Op::may_write && name == out ? EACCES : 0;
  };
  const std::int32_t u = new_unit();
  bool ok = true;
  std::string e(70, ' ');
  const std::string shown = filetest::terminal_of([&] { opflpn(u, out, "new", "formatted", ok, e); });
  fio::state().fault = nullptr;
  EXPECT_FALSE(ok);
  EXPECT_NE(shown.find("Permission denied"), std::string::npos) << shown;
  for (const std::string& n : {out, twin}) {
    EXPECT_EQ(slurp(n), "earlier") << n;
    EXPECT_EQ(mode_of(n) & 07777, 0444u) << n;
  }
  struct stat sb;
  ASSERT_EQ(::stat(out.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_nlink, 2u);
}

// The lock taken by another run between the making of the fresh file and
// its rename: the name is left as it was, the fresh file removed, and the
// end fails naming the output.
TEST_F(FreshOutputs, ALockTakenBeforeTheRenameLeavesTheNameAndRemovesTheFreshFile) {
  const std::string out = path("shared.log");
  put(out, "another run's log\n");
  write_line(out, "output");
  const int lock_fd = ::open(out.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(lock_descriptor(lock_fd), 0);
  const std::string shown = filetest::terminal_of([&] { EXPECT_FALSE(settle_fresh_outputs(true)); });
  ::close(lock_fd);
  EXPECT_NE(shown.find("Unable to put the output file '" + fio::full_name(out) + "' in place: it is in use by another run."),
            std::string::npos)
      << shown;
  EXPECT_EQ(slurp(out), "another run's log\n");
  EXPECT_EQ(names(), std::vector<std::string>{"shared.log"});
}

}  // namespace
}  // namespace hv
