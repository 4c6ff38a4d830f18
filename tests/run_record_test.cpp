// Program-level tests of the record of a run's files: a file the Command
// file names, in any spelling its reader accepts, is known before a log or
// a new Command file is made; the log named on the command line waits for
// those names, and a stop before then leaves the temporary log copied or
// kept and named; the options menu's files are checked like any output; a
// log another run holds is refused; over-long and empty names are refused,
// never cut. Every case compares the folder before and after the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <filesystem>
#include <string>
#include <vector>

#include "run_folder_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using runfolder::contents;
using runfolder::made_or_changed;
using runfolder::write_file;

constexpr char kDone[] = "(The program has completed without error.)";
constexpr char kInput[] = "E-Output file would replace an input file";

fs::path prepare(const std::string& name) { return runfolder::prepare("test-run-record", name); }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Only temporary logs of an early stop may be new.
void expect_only_temporary_logs(const std::vector<std::string>& changed) {
  for (const std::string& n : changed) {
    EXPECT_TRUE(n.starts_with("hvx") && n.ends_with(".log")) << n << " made or changed";
  }
}

// Every spelling of the input's statement that the Command file's reader
// takes names the input for every output chosen before the data files
// are opened: the run is refused before anything is written.
TEST(RunRecord, EverySpellingOfTheInputStatementProtectsTheInput) {
  struct Spelling {
    const char* name;
    std::string statement;  // {IN}: the input's name
    std::string words;      // more of the command line
    bool named_by_root = false;  // the Command file is named after the input
  };
  const Spelling spellings[] = {
      {"blanks", "file INFILE = {IN} ;", ""},
      {"no_blanks", "file INFILE={IN};", ""},
      {"blank_before", "file INFILE ={IN} ;", ""},
      {"blank_after", "file INFILE= {IN};", ""},
      {"tabs", "file\tINFILE\t=\t{IN}\t;", ""},
      {"quoted", "file INFILE = \"{IN}\" ;", ""},
      {"quoted_no_blanks", "file INFILE=\"{IN}\";", ""},
      {"case", "FILE infile = {IN} ;", ""},
      {"two_lines", "file INFILE =\n  {IN} ;", ""},
      {"parameter", "file INFILE = <p1> ;", "-p1={IN}"},
      {"parameter_no_blanks", "file INFILE=<p1>;", "-p1={IN}"},
      {"command_file_root", "file INFILE = <cmf>.{EXT} ;", "", true},
  };
  struct Target {
    const char* name;
    std::string input;  // the input's name
    std::string words;  // {IN}: the input's name
    std::string cmf;    // a further statement
    std::string shown = "'{IN}'";  // in the refusal
    const char* message = kInput;
  };
  const Target targets[] = {
      {"lon", "trevo12in.har", "-lon {IN}", ""},
      {"los", "trevo12in.har", "-los {IN}", ""},
      {"log", "trevo12in.har", "-log {IN}", ""},
      {"lon_cmf_form", "trevo12in.har", "-lon '#cmf.har'", ""},
      {"newcmf", "indata.cmf", "-newcmf={IN}", ""},
      {"log_only_statement", "trevo12in.har", "", "log only = {IN} ;\n"},
      // The data files' own refusal, which names the logical files.
      {"outfile_statement", "trevo12in.har", "", "file OUTFILE = {IN} ;\n", "logical names 'OUTFILE' and 'INFILE'",
       "(E-File name conflict)"},
  };
  for (const Target& t : targets) {
    for (const Spelling& sp : spellings) {
      const std::string in = t.input;
      const std::string stem = in.substr(0, in.rfind('.'));
      const std::string ext = in.substr(in.rfind('.') + 1);
      // The Command file is named after the input where the case needs it.
      const bool by_root = sp.named_by_root || std::string(t.name) == "lon_cmf_form";
      if (by_root && ext == "cmf") continue;
      SCOPED_TRACE(std::string(t.name) + " x " + sp.name);
      const fs::path dir = prepare(std::string(t.name) + "_" + sp.name);
      if (in != "trevo12in.har") fs::rename(dir / "trevo12in.har", dir / in);
      const std::string cmf_name = by_root ? stem + ".cmf" : "run.cmf";
      const std::string statement = replaced(replaced(sp.statement, "{IN}", in), "{EXT}", ext);
      runfolder::write_command_file(dir, statement + "\n" + replaced(t.cmf, "{IN}", in), cmf_name);
      const auto before = contents(dir);
      const std::string words = replaced(t.words + " " + sp.words, "{IN}", in);
      const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf " + cmf_name + " " + words, dir / "temp");
      EXPECT_EQ(p.status, 1) << p.out;
      // Seen on the terminal, -los or not.
      EXPECT_THAT(p.out, HasSubstr(t.message)) << p.out;
      EXPECT_THAT(p.out, HasSubstr(replaced(t.shown, "{IN}", in)));
      expect_only_temporary_logs(made_or_changed(before, contents(dir)));
    }
  }
}

// An extra file's role comes from the origin among its qualifiers (OLD
// when none is given), in any order and case, its name and information in
// either order; the words of its name and logical name play no part.
TEST(RunRecord, AnExtraFileIsReadOrWrittenAsItsQualifiersSay) {
  struct Case {
    const char* name;
    std::string statement;
    const char* role;  // as the refusal names it
    const char* message;
  };
  const char* other = "E-Output file would replace another output file";
  const Case cases[] = {
      {"old_named_new", "xfile (old) xnew x.har ;", "reads", kInput},
      {"no_qualifier", "xfile xnew \"x.har\" ;", "reads", kInput},
      {"form_only", "xfile (HEADER) XNEWER \"x.har\" #new data# ;", "reads", kInput},
      {"new_named_old", "xfile (new) xold \"x.har\" ;", "writes", other},
      {"new_after_form", "xfile (Text, New) XIN #old data# \"x.har\" ;", "writes", other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("xfile_") + c.name);
    runfolder::write_command_file(dir, c.statement + "\n");
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf -lon x.har", dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr(std::string("'x.har' is the same file as 'x.har', which this run ") + c.role + "."));
    EXPECT_THAT(p.out, HasSubstr(c.message));
    expect_only_temporary_logs(made_or_changed(before, contents(dir)));
  }
}

// The log named on the command line waits for the Command file's names:
// a stop before then copies the temporary log into it when it may be
// written, else keeps the temporary log and names it on the terminal; a
// log named like the temporary log takes it over.
TEST(RunRecord, TheCommandLineLogAfterAnEarlyStopOrNamedLikeTheTemporaryLog) {
  struct Case {
    const char* name;
    std::string cmf;
    std::string words;
    int status;
    std::vector<std::string> made;  // what the run leaves, in name order
    const char* log;                // the file holding the run's log
    const char* shown;              // on the terminal
  };
  const std::string bad = "no such statement here ;\n";
  const Case cases[] = {
      {"early_stop_lon", bad, "-lon run.log", 1, {"run.log"}, "run.log", ""},
      {"early_stop_los", bad, "-los run.log", 1, {"run.log"}, "run.log", ""},
      {"early_stop_log", bad, "-log run.log", 1, {"run.log"}, "run.log", "(E-Error in command file input)"},
      {"early_stop_los_refused", bad, "-los trevo12.axt", 1, {"hvxx1.log"}, "hvxx1.log",
       "(E-Error in command file input)"},
      {"refused_lon", "", "-lon trevo12.axs", 1, {"hvxx1.log"}, "hvxx1.log", "hvxx1.log"},
      {"missing_folder_los", "", "-los nowhere/run.log", 1, {"hvxx1.log"}, "hvxx1.log",
       "%% The log file 'nowhere/run.log' was not opened: the output is kept in the temporary log"},
      {"refused_los", "", "-los trevo12.axt", 1, {"hvxx1.log"}, "hvxx1.log", "(E-Output file would replace an input file)"},
      {"log_is_temporary_log", "", "-log hvxx1.log", 0, {"hvxx1.log", "trevo12out.har"}, "hvxx1.log", kDone},
      {"lon_is_temporary_log", "", "-lon hvxx1.log", 0, {"hvxx1.log", "trevo12out.har"}, "hvxx1.log", ""},
      {"statement_is_temporary_log", "log file = hvxx1.log ;\n", "", 0, {"hvxx1.log", "trevo12out.har"}, "hvxx1.log",
       kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("early_") + c.name);
    runfolder::write_command_file(dir, c.cmf);
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf " + c.words, dir / "temp");
    EXPECT_EQ(p.status, c.status) << p.out;
    EXPECT_THAT(p.out, HasSubstr(c.shown));
    const auto after = contents(dir);
    EXPECT_EQ(made_or_changed(before, after), c.made);
    const std::string log = after.count(c.log) ? after.at(c.log) : std::string();
    EXPECT_THAT(log, HasSubstr("This HOLVARD log file was created"));
    EXPECT_THAT(log, HasSubstr(c.status == 0 ? kDone : "(The program terminated with an error.)"));
    if (c.status == 0) {
      EXPECT_THAT(log, HasSubstr("IRIO4D"));
    }
  }
}

// The options menu's log, stored-inputs and report files, named from a
// Stored-input file, pass the check of every output: refused with the
// line naming both files, before anything is written over.
TEST(RunRecord, TheOptionsMenuFilesAreOutputsOfTheRun) {
  struct Case {
    const char* name;
    std::string answers;  // the Stored-input file, menu.sti
    const char* line;
    const char* message;
    std::vector<std::string> made;
  };
  const std::string cmf = "cmf\nrun.cmf\n";
  const char* other = "E-Output file would replace another output file";
  const Case cases[] = {
      {"log_is_table_file", "log\nb\ntrevo12.axt\n", "/trevo12.axt', which this run reads.", kInput, {}},
      {"sif_is_stored_input_file", "sif\nmenu.sti\n", "'menu.sti' is the same file as 'menu.sti', which this run reads.",
       kInput, {}},
      {"log_is_sif", "sif\nx.sif\nlog\nb\nx.sif\n", "'x.sif' is the same file as 'x.sif', which this run writes.",
       other, {"x.sif"}},
      {"outfile_is_sif", "sif\nx.sif\n" + cmf, "'x.sif' is the same file as 'x.sif', which this run writes.", other,
       {"x.sif"}},
      {"outfile_is_report", "rpt\nx.sif\n" + cmf, "'x.sif' is the same file as 'x.sif', which this run writes.",
       other, {"x.sif"}},
      {"outfile_is_log", "log\nb\nx.sif\n" + cmf, "'x.sif' is the same file as 'x.sif', which this run writes.",
       other, {"x.sif"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("menu_") + c.name);
    runfolder::write_command_file(dir, "file OUTFILE = x.sif ;\n");
    write_file(dir / "menu.sti", c.answers);
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -sti menu.sti", dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr(c.line));
    EXPECT_THAT(p.out, HasSubstr(c.message));
    EXPECT_THAT(p.out, Not(HasSubstr("Error termination")));
    EXPECT_THAT(p.out, Not(HasSubstr("There is no file connected to unit")));
    EXPECT_THAT(p.out, Not(HasSubstr(kDone)));
    std::vector<std::string> changed;
    for (const std::string& n : made_or_changed(before, contents(dir))) {
      if (!(n.starts_with("hvx") && n.ends_with(".log"))) changed.push_back(n);
    }
    EXPECT_EQ(changed, c.made);
  }
}

// A log another run holds (its lock taken here, by this process) is
// refused with a line naming it, and left as it was.
TEST(RunRecord, ALogHeldByAnotherRunIsRefused) {
  struct Case {
    const char* name;
    std::string cmf;
    std::string words;
  };
  const Case cases[] = {
      {"command_line_log", "", "-log held.log"},
      {"command_line_los", "", "-los held.log"},
      {"log_statement", "log file = held.log ;\n", ""},
      {"log_only_statement", "log only = held.log ;\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("held_") + c.name);
    runfolder::write_command_file(dir, c.cmf);
    write_file(dir / "held.log", "the other run's log\n");
    const int fd = ::open((dir / "held.log").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf " + c.words, dir / "temp");
    ::close(fd);
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr("%% The log file 'held.log' is in use by another run."));
    EXPECT_THAT(p.out, HasSubstr("(E-Log file in use by another run)"));
    expect_only_temporary_logs(made_or_changed(before, contents(dir)));
  }
}

// Two runs at once: the first, at its options menu, has chosen its log and
// waits for its next answer; the second, named the same log, stops with
// the line naming it, and the first run's log is still its own.
TEST(RunRecord, TwoRunsAtOnceNeverWriteOneLog) {
  const fs::path dir = prepare("two_runs");
  runfolder::write_command_file(dir, "");
  int answers[2];
  ASSERT_EQ(::pipe(answers), 0);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    ::dup2(answers[0], 0);
    ::close(answers[1]);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int out = ::open("first.out", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execl("./trevo12", "trevo12", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(answers[0]);
  const std::string typed = "log\nshared.log\n";
  ASSERT_EQ(::write(answers[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  // The first run holds its log once it has opened it.
  const auto held = [&] {
    const int fd = ::open((dir / "shared.log").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
  };
  bool locked = false;
  for (int tries = 0; tries < 6000 && !(locked = held()); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auxtest::ProgramRun second =
      locked ? auxtest::run_in(dir, "./trevo12 -cmf run.cmf -log shared.log", dir / "temp") : auxtest::ProgramRun{};
  ::close(answers[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  ASSERT_TRUE(locked) << testing_child::read_file((dir / "first.out").string());
  EXPECT_EQ(second.status, 1) << second.out;
  EXPECT_THAT(second.out, HasSubstr("%% The log file 'shared.log' is in use by another run."));
  EXPECT_THAT(second.out, HasSubstr("(E-Log file in use by another run)"));
  const std::string log = testing_child::read_file((dir / "shared.log").string());
  EXPECT_THAT(log, HasSubstr("This HOLVARD log file was created"));
  EXPECT_THAT(log, Not(HasSubstr("in use by another run")));
  EXPECT_FALSE(fs::exists(dir / "trevo12out.har"));
}

// Names are refused, never cut: a command-line name longer than the 512
// characters of the field, or with a part longer than the system allows;
// a quoted name of 255 characters in a statement is taken whole.
TEST(RunRecord, LongNamesAreRefusedOrTakenWhole) {
  const std::string long_name(513, 'n');
  const std::string long_part = "sub/" + std::string(300, 'p');
  struct Case {
    const char* name;
    std::string words;
    const char* line;
  };
  const Case refused[] = {
      {"log", "-log " + long_name, "%% The file name after \"-log\" on the command line has 513 characters: at most "
                                   "512 are allowed."},
      {"los", "-los " + long_name, "%% The file name after \"-los\" on the command line has 513 characters"},
      {"sti", "-sti " + long_name, "%% The file name after \"-sti\" on the command line has 513 characters"},
      {"cmf", "-cmf " + std::string(556, 'c'), "%% The file name after \"-cmf\" on the command line has 556 characters"},
      {"part_too_long", "-lon " + long_part, "%% The file name after \"-lon\" on the command line has a part of 300 "
                                             "characters"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("long_") + c.name);
    runfolder::write_command_file(dir, "");
    fs::create_directory(dir / "sub");
    const auto before = contents(dir);
    const std::string cmf = std::string(c.name) == "cmf" || std::string(c.name) == "sti" ? "" : "-cmf run.cmf ";
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 " + cmf + c.words, dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr(c.line));
    EXPECT_THAT(p.out, HasSubstr("(E-File name too long on command line)"));
    expect_only_temporary_logs(made_or_changed(before, contents(dir)));
  }
  // 255 characters, the longest name of a file here, in quotes.
  const std::string name = std::string(251, 'q') + ".log";
  for (const char* statement : {"log file", "log only"}) {
    SCOPED_TRACE(statement);
    const fs::path dir = prepare(std::string("long_quoted_") + (statement[4] == 'f' ? "file" : "only"));
    runfolder::write_command_file(dir, std::string(statement) + " = \"" + name + "\" ;\n");
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_THAT(testing_child::read_file((dir / name).string()), HasSubstr(kDone));
  }
}

// An empty file name stops the run with the statement shown; an unset
// parameter elsewhere is still removed.
TEST(RunRecord, EmptyFileNamesStopTheRun) {
  struct Case {
    const char* name;
    std::string cmf;
    const char* shown;  // the statement as stored
  };
  const Case cases[] = {
      {"removed_parameter", "file OUTFILE = <p1> ;\n", "\"file OUTFILE = ;\""},
      {"no_name", "file OUTFILE = ;\n", "\"file OUTFILE = ;\""},
      {"quoted_nothing", "file OUTFILE = \"\" ;\n", "\"file OUTFILE = \"\" ;\""},
      {"log_file", "log file = \"\" ;\n", "\"log file = \"\" ;\""},
      {"log_only", "log only = \"\" ;\n", "\"log only = \"\" ;\""},
      {"display_file", "display file = \"\" ;\n", "\"display file = \"\" ;\""},
      {"xfile", "xfile (new) XOUT \"\" ;\n", "\"xfile (new) XOUT \"\" ;\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("empty_") + c.name);
    runfolder::write_command_file(dir, c.cmf);
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr("%% The file name is empty in the Command-file statement"));
    EXPECT_THAT(p.out, HasSubstr(c.shown));
    EXPECT_THAT(p.out, HasSubstr("(E-Empty file name in Command file)"));
    expect_only_temporary_logs(made_or_changed(before, contents(dir)));
  }
  // Outside a file name an unset parameter is removed, as before.
  const fs::path dir = prepare("empty_parameter_elsewhere");
  runfolder::write_command_file(dir, "xdisplay IRIO4D <p2> ;\n");
  const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
  EXPECT_EQ(p.status, 0) << p.out;
}

// With a new Command file the Command file read stays an input: no output
// may replace it, and the new one is no name of an input either.
TEST(RunRecord, TheCommandFileReadStaysAnInputWithANewCommandFile) {
  struct Case {
    const char* name;
    std::string cmf;
    std::string words;
    const char* line;
  };
  const Case cases[] = {
      {"outfile_is_old_command_file", "file OUTFILE = run.cmf ;\n", "-newcmf=new",
       "'run.cmf' is the same file as 'run.cmf', which this run reads."},
      {"display_is_old_command_file", "xdisplay IRIO4D ;\ndisplay file = run.cmf ;\n", "-newcmf=new",
       "'run.cmf' is the same file as 'run.cmf', which this run reads."},
      {"log_statement_is_old_command_file", "log file = run.cmf ;\n", "-newcmf=new",
       "'run.cmf' is the same file as 'run.cmf', which this run reads."},
      {"newcmf_is_display", "xdisplay IRIO4D ;\ndisplay file = new.cmf ;\n", "-newcmf=new",
       "'new.cmf' is the same file as 'new.cmf', which this run writes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = prepare(std::string("newcmf_") + c.name);
    runfolder::write_command_file(dir, c.cmf);
    const auto before = contents(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf " + c.words, dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr(c.line));
    const auto after = contents(dir);
    EXPECT_EQ(after.at("run.cmf"), before.at("run.cmf"));
    for (const std::string& n : made_or_changed(before, after)) {
      EXPECT_TRUE(n == "new.cmf" || (n.starts_with("hvx") && n.ends_with(".log"))) << n;
    }
  }
}

}  // namespace
}  // namespace hv
