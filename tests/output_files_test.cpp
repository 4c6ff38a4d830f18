// Program-level tests of the files trevo12 writes: an output named like a
// file the run reads or another output is refused before anything is
// written; devices named as outputs are written through and stay devices,
// a folder or a pipe is refused; a write that a file does not take stops
// the run. The device nodes are made by the tests in their own folders
// (the numbers of the null and full devices), never under /dev.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kDone[] = "(The program has completed without error.)";

struct OutRun {
  fs::path dir;
  int status = -1;
  std::string out;
};

// A folder with the program, the model files (extra statements allowed,
// data files named by the Command file), the input file, a null device node "null", a full device node "full", a
// folder "adir" and a pipe "apipe".
fs::path prepare(const std::string& name) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-outputs" / name;
  fixture::Model m = fixture::trevo12();
  m.head.flags[fixture::ALLEXS] = true;
  // Any coefficient may be shown by an extra DISPLAY (a Display file).
  for (fixture::Coefficient& c : m.coefficients) c.as = 'a';
  // The data files are named by the Command file, not by the model.
  for (fixture::File& f : m.files) f.stat = 'n';
  auxtest::trevo12_folder(dir, m);
  EXPECT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  EXPECT_EQ(::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  fs::create_directory(dir / "adir");
  EXPECT_EQ(::mkfifo((dir / "apipe").c_str(), 0644), 0);
  return dir;
}

// The Command file: the auxiliary files, the data files where `cmf` does
// not name them, then `cmf`.
void write_command_file(const fs::path& dir, const std::string& cmf) {
  std::ofstream f((dir / "run.cmf").string());
  f << "auxiliary files = trevo12 ;\n";
  if (cmf.find("file INFILE =") == std::string::npos) f << "file INFILE = trevo12in.har ;\n";
  if (cmf.find("file OUTFILE =") == std::string::npos) f << "file OUTFILE = trevo12out.har ;\n";
  f << cmf;
}

OutRun run(const std::string& name, const std::string& cmf, const std::string& words = "",
        const std::string& link = "") {
  OutRun r;
  r.dir = prepare(name);
  if (!link.empty()) fs::create_symlink("trevo12in.har", r.dir / link);
  write_command_file(r.dir, cmf);
  const auxtest::ProgramRun p = auxtest::run_in(r.dir, "./trevo12 -cmf run.cmf " + words, r.dir / "temp");
  r.status = p.status;
  r.out = p.out;
  return r;
}

// The bytes of every regular file of the folder, by name.
std::map<std::string, std::string> regular_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().filename() != "trevo12") {
      files[e.path().filename().string()] = testing_child::read_file(e.path().string());
    }
  }
  return files;
}

bool is_char_device(const fs::path& p, unsigned minor_number) {
  struct stat sb {};
  return ::lstat(p.c_str(), &sb) == 0 && S_ISCHR(sb.st_mode) && major(sb.st_rdev) == 1 &&
         minor(sb.st_rdev) == minor_number;
}

TEST(OutputFiles, AnOutputNamedLikeAFileOfTheRunIsRefusedBeforeItIsWritten) {
  struct Case {
    const char* name;
    std::string cmf;
    std::string words;
    std::string link;  // a symbolic link to the input file
    const char* line;
    const char* message;
  };
  const char* kInput = "E-Output file would replace an input file";
  const char* kOutput = "E-Output file would replace another output file";
  const Case cases[] = {
      {"log_is_input", "file INFILE = trevo12in.har ;\nlog file = trevo12in.har ;\n", "", "",
       "%% The output file 'trevo12in.har' is the same file as 'trevo12in.har', which this run reads.", kInput},
      {"los_is_input", "file INFILE = trevo12in.har ;\n", "-los trevo12in.har", "",
       "%% The output file 'trevo12in.har' is the same file as 'trevo12in.har', which this run reads.", kInput},
      {"log_is_input_dir", "file INFILE = ./trevo12in.har ;\n", "-log trevo12in.har", "",
       "which this run reads.", kInput},
      {"log_links_to_input", "file INFILE = trevo12in.har ;\nlog file = lnk ;\n", "", "lnk",
       "%% The output file 'lnk' is the same file as 'trevo12in.har', which this run reads.", kInput},
      {"log_is_new_data", "file INFILE = trevo12in.har ;\nfile OUTFILE = t.out ;\nlog file = t.out ;\n", "", "",
       "%% The output file 't.out' is the same file as 't.out', which this run writes.", kOutput},
      {"extra_file_is_log", "log file = t.log ;\nxfile (new) XOUT \"t.log\" ;\n"
                            "xtransfer unread from file INFILE to file XOUT ;\n", "", "",
       "%% The output file 't.log' is the same file as 't.log', which this run writes.", kOutput},
      {"extra_file_is_lon", "xfile (new) XOUT \"t.log\" ;\nxtransfer unread from file INFILE to file XOUT ;\n",
       "-lon t.log", "", "%% The output file 't.log' is the same file as 't.log', which this run writes.", kOutput},
      {"data_is_lon", "file OUTFILE = t.log ;\n", "-lon t.log", "",
       "%% The output file 't.log' is the same file as 't.log', which this run writes.", kOutput},
      {"display_file_is_log", "display file = t.log ;\nlog file = t.log ;\n", "", "",
       "%% The output file 't.log' is the same file as 't.log', which this run writes.", kOutput},
      {"extra_old_file_is_log", "xfile (old) XIN \"trevo12in.har\" ;\nlog file = trevo12in.har ;\n", "", "",
       "which this run reads.", kInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutRun r;
    r.dir = prepare(c.name);
    if (!c.link.empty()) fs::create_symlink("trevo12in.har", r.dir / c.link);
    write_command_file(r.dir, c.cmf);
    const auto before = regular_files(r.dir);
    const auxtest::ProgramRun p = auxtest::run_in(r.dir, "./trevo12 -cmf run.cmf " + c.words, r.dir / "temp");
    std::string log;
    if (fs::exists(r.dir / "t.log")) log = testing_child::read_file((r.dir / "t.log").string());
    const std::string all = p.out + log;
    EXPECT_EQ(p.status, 1) << all;
    EXPECT_THAT(all, HasSubstr(c.line));
    EXPECT_THAT(all, HasSubstr(c.message));
    EXPECT_THAT(all, Not(HasSubstr("unit is not connected")));
    EXPECT_THAT(all, Not(HasSubstr(kDone)));
    // The files the run reads are as they were; nothing was written in their place.
    const auto after = regular_files(r.dir);
    for (const auto& [name, bytes] : before) {
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_EQ(after.at(name), bytes) << name;
    }
    EXPECT_FALSE(fs::exists(r.dir / "t.out"));
    EXPECT_FALSE(fs::exists(r.dir / "trevo12out.har"));
  }
}

// Every kind of output the run makes (a data file, an extra FILE output,
// the Display file, the CVL file) named like another of them, or like a
// file the run reads, directly or through a symbolic link: refused before
// the first output is made.
TEST(OutputFiles, OutputsNamedAlikeAreRefusedBeforeAnyIsMade) {
  const std::string xout = "xfile (new) XOUT \"x.har\" ;\nxtransfer unread from file INFILE to file XOUT ;\n";
  const std::string shown = "xdisplay IRIO4D ;\n";
  struct Case {
    const char* name;
    std::string cmf;
    const char* line;
    const char* message;
    std::vector<std::pair<std::string, std::string>> links = {};  // link, target
    std::vector<std::string> copies = {};                        // of the input file
  };
  const char* kInput = "E-Output file would replace an input file";
  const char* kOutput = "E-Output file would replace another output file";
  const Case cases[] = {
      {"data_and_extra", "file OUTFILE = o.har ;\nxfile (new) XOUT \"o.har\" ;\n",
       "%% The output file 'o.har' is the same file as 'o.har', which this run writes.", kOutput},
      {"two_extra", xout + "xfile (new) XOUT2 \"x.har\" ;\n",
       "%% The output file 'x.har' is the same file as 'x.har', which this run writes.", kOutput},
      {"extra_links_to_data", "file OUTFILE = o.har ;\nxfile (new) XOUT \"lnk\" ;\n",
       "%% The output file 'lnk' is the same file as 'o.har', which this run writes.", kOutput, {{"lnk", "o.har"}}},
      {"extra_in_linked_folder", "file OUTFILE = o.har ;\nxfile (new) XOUT \"here/o.har\" ;\n",
       "%% The output file 'here/o.har' is the same file as 'o.har', which this run writes.", kOutput,
       {{"here", "."}}},
      {"extra_links_to_earlier_result", "file OUTFILE = o.har ;\nxfile (new) XOUT \"lnk\" ;\n",
       "%% The output file 'lnk' is the same file as 'o.har', which this run writes.", kOutput, {{"lnk", "o.har"}},
       {"o.har"}},
      {"display_and_data", shown + "display file = o.har ;\nfile OUTFILE = o.har ;\n",
       "%% The output file 'o.har' is the same file as 'o.har', which this run writes.", kOutput},
      {"display_and_extra", shown + xout + "display file = x.har ;\n",
       "%% The output file 'x.har' is the same file as 'x.har', which this run writes.", kOutput},
      {"cvl_and_data", "CVL file = o ;\nfile OUTFILE = o.cvl ;\n",
       "%% The output file 'o.cvl' is the same file as 'o.cvl', which this run writes.", kOutput},
      {"cvl_and_display", shown + "CVL file = o ;\ndisplay file = o.cvl ;\n",
       "%% The output file 'o.cvl' is the same file as 'o.cvl', which this run writes.", kOutput},
      {"data_is_command_file", "file OUTFILE = run.cmf ;\n",
       "%% The output file 'run.cmf' is the same file as 'run.cmf', which this run reads.", kInput},
      // Named like a data file the run reads: the data files' own refusal.
      {"extra_links_to_input", "xfile (new) XOUT \"lnk\" ;\nxtransfer unread from file INFILE to file XOUT ;\n",
       "%% The same name has been given for files with\n   logical names 'XOUT' and 'INFILE'.", "(E-File name conflict)",
       {{"lnk", "trevo12in.har"}}},
      {"extra_is_command_file", "xfile (new) XOUT \"run.cmf\" ;\nxtransfer unread from file INFILE to file XOUT ;\n",
       "%% The output file 'run.cmf' is the same file as 'run.cmf', which this run reads.", kInput},
      {"display_is_input", shown + "display file = trevo12in.har ;\n",
       "%% The output file 'trevo12in.har' is the same file as 'trevo12in.har', which this run reads.", kInput},
      {"display_is_aux", shown + "display file = trevo12.axs ;\n", "which this run reads.", kInput},
      {"cvl_is_extra_input", "CVL file = in ;\nxfile (old) XIN \"in.cvl\" ;\n",
       "%% The output file 'in.cvl' is the same file as 'in.cvl', which this run reads.", kInput, {}, {"in.cvl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("alike_") + c.name);
    for (const auto& [link, target] : c.links) fs::create_symlink(target, dir / link);
    for (const std::string& copy : c.copies) fs::copy_file(dir / "trevo12in.har", dir / copy);
    write_command_file(dir, c.cmf);
    const auto before = regular_files(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr(c.line));
    EXPECT_THAT(p.out, HasSubstr(c.message));
    EXPECT_THAT(p.out, Not(HasSubstr(kDone)));
    // Nothing was made and nothing changed, but the run's transcript and
    // its temporary log.
    auto after = regular_files(dir);
    after.erase("run.out");
    std::erase_if(after, [&](const auto& f) { return f.first.starts_with("hvxx") && !before.count(f.first); });
    for (const auto& [name, bytes] : after) {
      EXPECT_TRUE(before.count(name) && before.at(name) == bytes) << name << " made or changed";
    }
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
  }
}

TEST(OutputFiles, DevicesAreWrittenThroughAndStayDevices) {
  const std::string xout = "xtransfer unread from file INFILE to file XOUT ;\n";
  struct Case {
    const char* name;
    std::string cmf;
    std::string words;
    unsigned minor_number;  // 3 null, 7 full
  };
  const Case cases[] = {
      {"data_null", "file OUTFILE = null ;\n", "", 3},
      {"data_full", "file OUTFILE = full ;\n", "", 7},
      {"log_null", "log file = null ;\n", "", 3},
      {"lon_null", "", "-lon null", 3},
      {"extra_null", "xfile (new) XOUT \"null\" ;\n" + xout, "", 3},
      {"log_full", "log file = full ;\n", "", 7},
      {"los_full", "", "-los full", 7},
      {"extra_full", "xfile (new) XOUT \"full\" ;\n" + xout, "", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutRun r = run(c.name, c.cmf, c.words);
    const std::string dev = c.minor_number == 3 ? "null" : "full";
    EXPECT_TRUE(is_char_device(r.dir / dev, c.minor_number));
    if (c.minor_number == 3) {
      EXPECT_EQ(r.status, 0) << r.out;
      if (c.words.empty()) {
        EXPECT_THAT(r.out, HasSubstr(kDone));
      }
    } else {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_THAT(r.out, HasSubstr("%% Unable to write to file '" + (r.dir / "full").string() +
                                   "': No space left on device."));
      EXPECT_THAT(r.out, HasSubstr("(E-Unable to write to an output file)"));
      EXPECT_THAT(r.out, Not(HasSubstr(kDone)));
    }
    // No temporary or replacement file was left beside the device.
    for (const auto& e : fs::directory_iterator(r.dir)) {
      EXPECT_FALSE(e.path().filename().string().starts_with(dev + ".")) << e.path();
    }
  }
}

// A folder fails to open as it always did, with the caller's report; a pipe
// is refused before it is opened.
TEST(OutputFiles, AFolderOrAPipeIsNoOutput) {
  const std::string xout = "xtransfer unread from file INFILE to file XOUT ;\n";
  struct Case {
    const char* name;
    std::string cmf;
    const char* line;
    const char* message;
  };
  const char* kFolder = "%% UNABLE TO CREATE NEW FILE 'adir'.";
  const char* kPipe = "%% The output file 'apipe' is a pipe, not a file.";
  const char* kNotRegular = "(E-Output file is not a regular file)";
  const Case cases[] = {
      {"data_folder", "file OUTFILE = adir ;\n", kFolder, "(E-"},
      {"data_pipe", "file OUTFILE = apipe ;\n", kPipe, kNotRegular},
      {"log_folder", "log file = adir ;\n", kFolder, "(E-Unable to open log file)"},
      {"log_pipe", "log file = apipe ;\n", kPipe, kNotRegular},
      {"extra_folder", "xfile (new) XOUT \"adir\" ;\n" + xout, kFolder, "(E-"},
      {"extra_pipe", "xfile (new) XOUT \"apipe\" ;\n" + xout, kPipe, kNotRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutRun r = run(c.name, c.cmf);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c.line));
    EXPECT_THAT(r.out, HasSubstr(c.message));
    EXPECT_THAT(r.out, Not(HasSubstr(kDone)));
    EXPECT_TRUE(fs::is_directory(r.dir / "adir"));
    EXPECT_TRUE(fs::is_empty(r.dir / "adir"));
    EXPECT_TRUE(fs::is_fifo(r.dir / "apipe"));
  }
}

}  // namespace
}  // namespace hv
