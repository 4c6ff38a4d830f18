// Program-level tests of the files trevo12 makes for itself and of what it
// reads first: the RDT file and the file of assertion and arithmetic
// failures never take over a name that a file, a folder or an output of
// the run already has; a LOG file or a new Command file named on the
// command line never replaces the program, an Auxiliary file or a data
// input; a run that stops on an error leaves none of its scratch files and
// no new data file it had not written; a Command or Stored-input file with
// an endless line and a Statement file that is no Statement file are
// refused at their first bad record. Devices are made in the tests' own
// folders, never under /dev.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"
#include "resultfiles_support.h"
#include "run_folder_support.h"
#include "sys/fileio.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kDone[] = "(The program has completed without error.)";
constexpr char kInput[] = "E-Output file would replace an input file";

fs::path prepare(const std::string& name) { return runfolder::prepare("test-own-files", name); }
using runfolder::contents;
using runfolder::made_or_changed;
using runfolder::write_command_file;
using runfolder::write_file;

bool is_char_device(const fs::path& p, unsigned minor_number) {
  struct stat sb {};
  return ::lstat(p.c_str(), &sb) == 0 && S_ISCHR(sb.st_mode) && major(sb.st_rdev) == 1 &&
         minor(sb.st_rdev) == minor_number;
}

// Every numbered temporary name with `suffix`.
std::vector<std::string> numbered_names(const std::string& suffix) {
  std::vector<std::string> names;
  for (int i = 1; i <= 99; ++i) {
    const std::string num = std::to_string(i);
    names.push_back(std::string("hvxxx").substr(0, 5 - num.size()) + num + suffix);
  }
  return names;
}

// The RDT and failure files are taken by a file, a folder or an output of
// the run: the run uses another name, ends as usual, and what had the name
// is as it was (an output the run writes under it is the run's output).
TEST(OwnFiles, TakenNamesAreLeftAndTheRunUsesAnother) {
  const std::string shown = "xdisplay IRIO4D ;\n";
  const std::vector<std::string> usual = {"trevo12out.har"};
  struct Case {
    const char* name;
    std::string cmf;
    std::function<void(const fs::path&)> setup;
    std::vector<std::string> made;  // what the run leaves, in name order
  };
  const Case cases[] = {
      {"data_is_rdt", "file OUTFILE = run.rdt ;\n", {}, {"run.rdt"}},
      {"data_is_failure_file", "file OUTFILE = run-assert-arith-fail.har ;\n", {}, {"run-assert-arith-fail.har"}},
      {"display_is_rdt", shown + "display file = run.rdt ;\n", {}, {"run.rdt", "trevo12out.har"}},
      {"extra_output_is_rdt", "xfile (new) XOUT \"run.rdt\" ;\nxtransfer unread from file INFILE to file XOUT ;\n",
       {}, {"run.rdt", "trevo12out.har"}},
      {"users_rdt_file", "", [](const fs::path& d) { write_file(d / "run.rdt", "mine"); }, usual},
      {"users_failure_file", "", [](const fs::path& d) { write_file(d / "run-assert-arith-fail.har", "mine"); },
       usual},
      {"rdt_folder", "", [](const fs::path& d) { fs::create_directory(d / "run.rdt"); }, usual},
      {"rdt_dangling_link", "", [](const fs::path& d) { fs::create_symlink("nowhere", d / "run.rdt"); }, usual},
      {"first_temporary_names_taken", "",
       [](const fs::path& d) {
         fs::create_directory(d / "run.rdt");
         write_file(d / "hvxx1.rdt", "mine");
         write_file(d / "hvxx2-assert-arith-fail.har", "mine");
       },
       usual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("taken_") + c.name);
    write_command_file(dir, c.cmf);
    if (c.setup) c.setup(dir);
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_THAT(p.out, HasSubstr(kDone));
    EXPECT_THAT(p.out, Not(HasSubstr("(E-")));
    // The outputs, and nothing else: the scratch files went at the end.
    const auto after = contents(dir);
    EXPECT_EQ(made_or_changed(before, after), c.made);
    if (c.cmf.find("display file = run.rdt") != std::string::npos) {
      EXPECT_THAT(after.at("run.rdt"), HasSubstr("IRIO4D"));
    }
    for (const std::string& n : c.made) EXPECT_FALSE(after.at(n).empty()) << n;
  }
}

// The element scratch file and the extra-statement work files of the TEMP
// folder take no name that an output of the Command file gives: the output
// named like the first free numbered scratch name, or made in the TEMP
// folder, is the run's output, and the scratch files went at the end.
TEST(OwnFiles, SetUpScratchFilesPassOverNamedOutputs) {
  struct Case {
    const char* name;
    std::string cmf;
    std::vector<std::string> made;  // in the run's folder, in name order
    std::vector<std::string> temp;  // in the TEMP folder
    const char* header;             // in the named output
  };
  const Case cases[] = {
      {"data_is_element_scratch", "file OUTFILE = hvxx1.el2 ;\n", {"hvxx1.el2"}, {}, "IRIO4D"},
      {"display_is_element_scratch", "xdisplay IRIO4D ;\ndisplay file = hvxx1.el2 ;\n",
       {"hvxx1.el2", "trevo12out.har"}, {}, "IRIO4D"},
      {"data_in_temp_folder", "file OUTFILE = temp/hv0000.exs ;\n", {}, {"hv0000.exs"}, "IRIO4D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("setup_scratch_") + c.name);
    write_command_file(dir, c.cmf);
    fs::create_directories(dir / "temp");
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_THAT(p.out, HasSubstr(kDone));
    const auto after = contents(dir);
    EXPECT_EQ(made_or_changed(before, after), c.made);
    std::vector<std::string> temp;
    for (const auto& e : fs::directory_iterator(dir / "temp")) temp.push_back(e.path().filename().string());
    std::sort(temp.begin(), temp.end());
    EXPECT_EQ(temp, c.temp);
    const fs::path named = c.made.empty() ? dir / "temp" / c.temp.front() : dir / c.made.front();
    EXPECT_THAT(testing_child::read_file(named.string()), HasSubstr(c.header));
  }
}

// When the name and every temporary name are taken, the run stops at once
// with the line naming the file, and nothing that had those names changes.
TEST(OwnFiles, NoFreeNameStopsTheRunAtOnce) {
  struct Case {
    const char* name;
    std::string taken;   // the scratch file's own name
    std::string suffix;  // of its temporary names
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"rdt", "run.rdt", ".rdt", "%% The name 'run.rdt' for the RDT file is taken, and no temporary name ending in "
                                 "'.rdt' is free.",
       "(E-Unable to open RDT file)"},
      {"failure_file", "run-assert-arith-fail.har", "-assert-arith-fail.har",
       "%% The name 'run-assert-arith-fail.har' for the file of assertion and arithmetic failures is taken, and no "
       "temporary name ending in '-assert-arith-fail.har' is free.",
       "(E-Unable to open Assert Fail file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("no_free_name_") + c.name);
    write_command_file(dir, "");
    fs::create_directory(dir / c.taken);
    for (const std::string& n : numbered_names(c.suffix)) write_file(dir / n, "mine");
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr(c.line));
    EXPECT_THAT(p.out, HasSubstr(c.message));
    // The temporary log of the early stop is all the run leaves.
    for (const std::string& n : made_or_changed(before, contents(dir))) {
      EXPECT_TRUE(n.starts_with("hvx") && n.ends_with(".log")) << n;
    }
  }
}

// A refusal of the system when a scratch file is made (a permission, say)
// is not tried again under the same name or another: the run stops at
// once with the line naming the file.
TEST(OwnFiles, ARefusedScratchFileIsTriedOnce) {
  struct Case {
    const char* name;
    const char* file;
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"rdt", "sim.rdt", "%% Unable to create the RDT file 'sim.rdt'.", "(E-Unable to open RDT file)"},
      {"failure_file", "sim-assert-arith-fail.har",
       "%% Unable to create the file of assertion and arithmetic failures 'sim-assert-arith-fail.har'.",
       "(E-Unable to open Assert Fail file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.file;
    // Each refused opening leaves its mark in the run's output.
    fio::state().fault = [file](fio::Op op, int, std::string_view name) {
      if (op != fio::Op::open || !name.ends_with(file)) return 0;
      std::fputs("[refused opening]\n", stdout);
      return EACCES;
    };
    resultfiles::RunSpec r(std::string("own-refused-") + c.name,
                           {"method = gragg ;", "steps = 2 4 6 ;", "subintervals = 2 ;"}, 1);
    const resultfiles::Outcome o = resultfiles::drive(r);
    fio::clear_injected_failures();
    EXPECT_THAT(o.out, HasSubstr(c.line));
    EXPECT_THAT(o.out, HasSubstr(c.message));
    std::size_t tries = 0;
    for (std::size_t at = 0; (at = o.out.find("[refused opening]", at)) != std::string::npos; ++at) ++tries;
    EXPECT_EQ(tries, 1u) << o.out;
  }
}

// A LOG file or a new Command file named on the command line (or a LOG
// file of the Command file) that is the program, an Auxiliary file or the
// data input, by name or through a link, and any output named like the
// program: refused before anything is written.
TEST(OwnFiles, OutputsNeverReplaceTheProgramOrWhatTheRunReadsFirst) {
  struct Case {
    const char* name;
    std::string words;
    std::string cmf;
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    const char* line;
    bool auxiliary_statement = true;  // the Command file names the Auxiliary files
  };
  const Case cases[] = {
      {"log_is_statement_file", "-log trevo12.axs", "", {},
       "%% The output file 'trevo12.axs' is the same file as 'trevo12.axs', which this run reads."},
      {"lon_is_table_file", "-lon trevo12.axt", "", {},
       "%% The output file 'trevo12.axt' is the same file as 'trevo12.axt', which this run reads."},
      {"los_links_to_statement_file", "-los lnk", "", {{"lnk", "trevo12.axs"}},
       "%% The output file 'lnk' is the same file as 'trevo12.axs', which this run reads."},
      {"log_is_program", "-log trevo12", "", {}, "%% The output file 'trevo12' is the same file as '"},
      // The pair beside the program, which it reads without the statement.
      {"log_is_statement_file_beside_program", "-log trevo12.axs", "", {}, "which this run reads.", false},
      {"log_statement_is_table_file", "", "log file = trevo12.axt ;\n", {}, "which this run reads."},
      {"newcmf_links_to_data_input", "-newcmf=lnk.cmf", "", {{"lnk.cmf", "trevo12in.har"}},
       "%% The output file 'lnk.cmf' is the same file as 'trevo12in.har', which this run reads."},
      // Refused before the Command file is read: the Statement file beside the
      // program is named by its full name.
      {"newcmf_links_to_statement_file", "-newcmf=lnk.cmf", "", {{"lnk.cmf", "trevo12.axs"}},
       "/trevo12.axs', which this run reads."},
      {"data_output_is_program", "", "file OUTFILE = trevo12 ;\n", {},
       "%% The output file 'trevo12' is the same file as '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("cmdline_") + c.name);
    write_command_file(dir, c.cmf);
    if (!c.auxiliary_statement) {
      std::string text = testing_child::read_file((dir / "run.cmf").string());
      write_file(dir / "run.cmf", text.substr(text.find('\n') + 1));
    }
    for (const auto& [link, target] : c.links) fs::create_symlink(target, dir / link);
    const auto before = contents(dir);
    const std::string program = testing_child::read_file((dir / "trevo12").string());
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf " + c.words, dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr(c.line));
    EXPECT_THAT(p.out, HasSubstr(kInput));
    EXPECT_EQ(testing_child::read_file((dir / "trevo12").string()), program);
    for (const std::string& n : made_or_changed(before, contents(dir))) {
      EXPECT_TRUE(n.starts_with("hvx") && n.ends_with(".log")) << n << " made or changed";
    }
  }
}

// A run that stops on an error after its files are open leaves no RDT
// file, no empty failure file and no new data file it had not written,
// whichever read failed; a device and a file that was there before stay.
TEST(OwnFiles, AFailedRunLeavesNoScratchFilesAndNoUnwrittenNewFile) {
  const auto truncate_input = [](const fs::path& d) {
    const std::string bytes = testing_child::read_file((d / "trevo12in.har").string());
    write_file(d / "trevo12in.har", bytes.substr(0, bytes.size() / 2));
  };
  const auto rename_header = [](const fs::path& d) {
    std::string bytes = testing_child::read_file((d / "trevo12in.har").string());
    for (std::size_t at = 0; (at = bytes.find("FLOW", at)) != std::string::npos;) bytes.replace(at, 4, "FLOX");
    write_file(d / "trevo12in.har", bytes);
  };
  struct Case {
    const char* name;
    std::string cmf;
    std::function<void(const fs::path&)> setup;
    const char* message;
    const char* kept;  // a file or device that must still be there
  };
  const Case cases[] = {
      {"damaged_input", "", truncate_input, "(E-", nullptr},
      {"missing_header", "", rename_header, "(E-HEADER NOT FOUND)", nullptr},
      {"full_device_as_output", "file OUTFILE = full ;\n",
       [](const fs::path& d) { ASSERT_EQ(::mknod((d / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0); },
       "(E-Unable to write to an output file)", "full"},
      {"missing_header_output_there_before", "",
       [&](const fs::path& d) {
         rename_header(d);
         write_file(d / "trevo12out.har", "earlier");
       },
       "(E-HEADER NOT FOUND)", "trevo12out.har"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("failed_") + c.name);
    write_command_file(dir, c.cmf);
    if (c.setup) c.setup(dir);
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr(c.message));
    const auto after = contents(dir);
    for (const std::string& n : made_or_changed(before, after)) {
      if (c.kept != nullptr && n == c.kept) continue;
      EXPECT_TRUE(n.starts_with("hvx") && n.ends_with(".log")) << n << " left by the failed run";
    }
    if (c.kept != nullptr) {
      EXPECT_TRUE(after.count(c.kept)) << c.kept;
    }
    if (c.kept != nullptr && std::string(c.kept) == "full") {
      EXPECT_TRUE(is_char_device(dir / "full", 7));
    }
  }
}

// Writes the Command file's first line and then characters without a line
// end to the pipe `path`, for every reader that opens it, until stopped.
class EndlessSource {
 public:
  explicit EndlessSource(fs::path path) : path_(std::move(path)) {
    std::signal(SIGPIPE, SIG_IGN);
    writer_ = std::thread([this] {
      const std::string first = "auxiliary files = trevo12 ;\n";
      const std::string chunk(65536, 'x');
      while (!stop_) {
        const int fd = ::open(path_.c_str(), O_WRONLY);
        if (fd < 0) break;
        if (stop_) {
          ::close(fd);
          break;
        }
        bool ok = ::write(fd, first.data(), first.size()) > 0;
        while (ok && !stop_) ok = ::write(fd, chunk.data(), chunk.size()) > 0;
        ::close(fd);
      }
    });
  }
  ~EndlessSource() {
    stop_ = true;
    // A writer waiting for a reader is let go by one.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    writer_.join();
    if (fd >= 0) ::close(fd);
  }

 private:
  fs::path path_;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

// Lines of a Command or Stored-input file beyond 1 MiB stop the run with the
// file and the line number, an endless one as well; lines up to that stay
// valid, and the limit of a statement's text keeps its own message. A
// Statement file that is no Statement file stops at its first record.
TEST(OwnFiles, InputsAreReadNoFurtherThanTheirFirstBadLineOrRecord) {
  const std::string mib(std::size_t{1} << 20, 'x');
  struct Case {
    const char* name;
    std::string cmf;      // after the auxiliary and data files
    std::string sti;      // a Stored-input file instead, when not empty
    std::string axs;      // the Statement file's bytes, when not empty
    bool endless = false;
    int status;
    std::vector<std::string> lines;
  };
  const std::string stored = "bat\ncmf\n";
  const Case cases[] = {
      {"comment_of_1_mib", "!" + mib.substr(1) + "\n", "", "", false, 0, {kDone}},
      {"comment_over_1_mib", "!" + mib + "\n", "", "", false, 1,
       {"%% Line 4 of the Command file 'run.cmf' is longer than 1048576 characters.",
        "(E-Input line longer than 1 MiB)"}},
      {"statement_over_500", "xwrite IRIO4D to file OUTFILE header \"" + std::string(600, 'A') + "\" ;\n", "", "",
       false, 1, {"(E-Line too long)"}},
      {"endless_command_file", "", "", "", true, 1,
       {"of the Command file 'end.cmf' is longer than 1048576 characters.", "(E-Input line longer than 1 MiB)"}},
      {"stored_input_over_1_mib", "", stored + mib + "x\n", "", false, 1,
       {"%% Line 3 of the Stored-input file '", "' is longer than 1048576 characters.",
        "(E-Input line longer than 1 MiB)"}},
      {"statement_file_of_zeros", "", "", std::string(std::size_t{16} << 20, '\0'), false, 1,
       {"Bad Read in axs file ", "trevo12.axs", "(E-Read error)"}},
      {"statement_file_of_short_records", "", "", std::string("\x02\0\0\0ab\x02\0\0\0", 10), false, 1,
       {"Bad Read in axs file ", "(E-Read error)"}},
      // The version record of another version: refused as it goes by, by
      // the splitter, before the rest of the file is copied.
      {"statement_file_of_another_version", "", "",
       fixture::frame_records({"XSVN", std::string("    \x3d\0\0\0", 8)}) + std::string(std::size_t{16} << 20, 'x'),
       false, 1,
       {" [RQVNO=62 but version number on AXS/DXS file is 61.]", "(ERROR RETURN FROM ROUTINE:split_axs_loops)",
        "(E-Incompatible Auxiliary files)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("bounded_") + c.name);
    write_command_file(dir, c.cmf);
    if (!c.axs.empty()) write_file(dir / "trevo12.axs", c.axs);
    std::string words = "-cmf run.cmf";
    if (!c.sti.empty()) {
      write_file(dir / "in.sti", c.sti);
      words = "-sti in.sti";
    }
    std::unique_ptr<EndlessSource> source;
    if (c.endless) {
      ASSERT_EQ(::mkfifo((dir / "end.cmf").c_str(), 0644), 0);
      source = std::make_unique<EndlessSource>(dir / "end.cmf");
      words = "-cmf end.cmf";
    }
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 " + words, dir / "temp");
    source.reset();
    EXPECT_EQ(p.status, c.status) << p.out.substr(0, 4000);
    for (const std::string& l : c.lines) EXPECT_THAT(p.out, HasSubstr(l));
    // The split copies of the Statement file went with the stop.
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
  }
}

}  // namespace
}  // namespace hv
