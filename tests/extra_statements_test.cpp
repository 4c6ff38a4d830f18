// Program-level tests of the extra statements of a Command file: runs of
// trevo12 with its model files (written here, with extras allowed
// unless said otherwise), its input file and a Command file, checking the
// reports, the exit status and the files left behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "compare/harparse.h"
#include "core/testing_child.h"
#include "fixture_model.h"
#include "sys/creation.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// `prepare` fills the two paths and `execute` the rest. The status stays -1 until the program has
// run, so a check for 0 or 1 fails on a run that was only prepared.
struct ExtraRun {
  fs::path dir, temp;
  int status = -1;
  std::string out;
};

// The folder of a run of trevo12 on `cmf` (after the auxiliary-files line):
// the program, the model files (extras allowed or not), the input file and
// a TEMP folder of its own.
ExtraRun prepare(const std::string& name, const std::string& cmf, bool allexs = true) {
  ExtraRun r;
  r.dir = fs::path(HV_BINARY_DIR) / "test-extra" / name;
  r.temp = r.dir / "temp";
  fixture::Model m = fixture::trevo12();
  // The flag goes into the model before trevo12_folder writes the files from it; set later, it
  // would not reach the program.
  m.head.flags[fixture::ALLEXS] = allexs;
  auxtest::trevo12_folder(r.dir, m);
  // The auxiliary-files line is statement 1, so the first statement of `cmf` is number 2 in the
  // program's reports. The stream is a temporary: the file is closed at the end of this statement,
  // before the program can read it.
  std::ofstream((r.dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n" << cmf
                                              << fixture::trevo12_file_statements();
  return r;
}

// Kept apart from `prepare` so that a test can read a file of the folder between the two and
// compare it after the run.
void execute(ExtraRun& r) {
  const auxtest::ProgramRun p = auxtest::run_in(r.dir, "./trevo12 -cmf run.cmf", r.temp);
  r.status = p.status;
  r.out = p.out;
}

ExtraRun run(const std::string& name, const std::string& cmf, bool allexs = true) {
  ExtraRun r = prepare(name, cmf, allexs);
  execute(r);
  return r;
}

// Counts the direct entries of the folder, subfolders included, without going down into them. A
// folder that does not exist throws, so a result of 0 also shows that the folder is still there.
std::size_t files_in(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(ExtraStatements, FaultyCommandFilesAreReportedThenStop) {
  struct Case {
    const char* name;
    const char* cmf;
    // Texts the output must hold, each looked for from the start of the one found before it.
    std::vector<const char*> present;  // in order
  };
  // In "file twice" XOUT is statement 2 and xout statement 3, so logical names clash whatever
  // their case. The second name starts at character 13 of "xfile (new) xout ;"; the echoed line is
  // indented by two, which puts the question mark in column 15. "two faults" and "unknown
  // qualifier" expect reports from statement 3 as well as from statement 2: checking goes on after
  // a first fault.
  const Case cases[] = {
      {"file twice",
       "xfile (new) XOUT \"xout.har\" ;\nxfile (new) xout ;\n",
       {"\n  xfile (new) xout ;\n              ?\n  %% Semantic error in Command file statement number 3 near\n"
        "       character number 13.\n",
        "  This has already been used as a logical file name.\n"}},
      {"two faults",
       "xfile (old,new) XA ;\nxtransfer \"ABCDE\" from file INFILE to file OUTFILE ;\n",
       {"File origin [OLD/NEW] has already been specified.",
        "statement number 3 near", "Headers are limited to 4 characters."}},
      {"comment mark", "xfile (new) XC \"xc.har\" !! ;\n",
       {"?\n", "MERQO-like comments are not allowed in \"extra\" statements."}},
      {"not updated",
       "xtransfer unread from file INFILE to updated file ;\n",
       {"\n %% Semantic problem. Nothing on file 'INFILE' is being\n    updated, so updated version of this file is  "
        ".\n   Hence transferring to updated version is not allowed.\n"}},
      {"unwritten to updated",
       "xtransfer unwritten from file INFILE to updated file ;\n",
       {"Transfer Unwritten from File xx to Updated File"}},
      {"old destination", "xtransfer \"FLOW\" from file INFILE to file INFILE ;\n", {"New file required here."}},
      {"vodurar without parentheses", "xvodurar begin ;\n", {"Expected '('."}},
      {"unknown qualifier", "xfile (text,new,sse,separator=\"ab\") T ;\nxfile (hdr) H ;\n",
       {"statement number 2 near", "statement number 3 near", "Expected file qualifier"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a folder of its own, so no case sees the files of another.
    const ExtraRun r = run(std::string("faulty-") + c.name, c.cmf);
    EXPECT_EQ(r.status, 1) << r.out;
    std::size_t from = 0;
    for (const char* line : c.present) {
      const std::size_t at = r.out.find(line, from);
      EXPECT_NE(at, std::string::npos) << line << "\n" << r.out;
      // A missing text leaves the start where it was, so the texts after it are still looked for
      // and reported on their own.
      if (at != std::string::npos) from = at;
    }
    EXPECT_THAT(r.out, HasSubstr("\n  %% Stopping because errors have been found in\n   the \"extra\" MERQO-like "
                                 "statements on the Command file.\n"));
    EXPECT_THAT(r.out, HasSubstr("E-Errors found in \"extra\" statements on Command file"));
    // The stop has to come before the model's own output file is made, and it must leave nothing
    // in the TEMP folder.
    EXPECT_FALSE(fs::exists(r.dir / "trevo12out.har"));
    EXPECT_EQ(files_in(r.temp), 0u);
  }
}

// The flag for extras is off here. Both statements are of kinds that other tests run without
// error, so the refusal comes from the model and not from their wording; hence no "Semantic error"
// may appear.
TEST(ExtraStatements, AModelWithoutExtrasRefusesTheFirst) {
  const ExtraRun r = run("plain", "xvodurar (begin) ;\nxfile (new) XOUT \"xout.har\" ;\n", false);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("\n  Cannot have \"extra\" statements here.\n  (These can only be allowed if you rerun "
                               "MERQO\n   without selecting option NXS at the Code stage.)\n"));
  EXPECT_THAT(r.out, HasSubstr("E-Extra statements not allowed"));
  EXPECT_THAT(r.out, Not(HasSubstr("Semantic error")));
}

TEST(ExtraStatements, AnExtraOutputFileMayNotReplaceTheInput) {
  ExtraRun r = prepare("replace", "xfile (new) X2 \"trevo12in.har\" ;\n");
  // Read between `prepare` and `execute`: the contents as they were before the program had a
  // chance to touch them.
  const std::string before = testing_child::read_file((r.dir / "trevo12in.har").string());
  execute(r);
  EXPECT_EQ(r.status, 1) << r.out;
  // The statement passes the checks of its wording, so the name conflict has to be found by a
  // separate comparison of the actual file names.
  EXPECT_THAT(r.out, HasSubstr("[Finished checking \"extra\" statements on the Command file.]"));
  EXPECT_THAT(r.out, HasSubstr("  %% The same name has been given for files with\n   logical names 'X2' and 'INFILE'."));
  EXPECT_THAT(r.out, HasSubstr("(E-File name conflict)"));
  EXPECT_EQ(testing_child::read_file((r.dir / "trevo12in.har").string()), before);
  EXPECT_EQ(files_in(r.temp), 0u);
}

// The Auxiliary files are named by their stem ("trevo12"); the files the
// run reads carry the suffixes, and an extra output naming one must stop.
TEST(ExtraStatements, AnExtraOutputFileMayNotReplaceAnAuxiliaryFile) {
  for (const char* name : {"trevo12.axt", "trevo12.axs"}) {
    SCOPED_TRACE(name);
    ExtraRun r = prepare(std::string("replace-") + name, std::string("xfile (new) X2 \"") + name + "\" ;\n");
    const std::string before = testing_child::read_file((r.dir / name).string());
    execute(r);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("E-Output file would replace an input file"));
    EXPECT_EQ(testing_child::read_file((r.dir / name).string()), before);
    EXPECT_EQ(files_in(r.temp), 0u);
  }
  // Nor may the log file.
  ExtraRun r = prepare("replace-by-log", "log file = trevo12.axt ;\n");
  // The log file is not named by an extra statement, yet it must meet the same stop, with the
  // auxiliary file left as it was.
  const std::string before = testing_child::read_file((r.dir / "trevo12.axt").string());
  execute(r);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("E-Output file would replace an input file"));
  EXPECT_EQ(testing_child::read_file((r.dir / "trevo12.axt").string()), before);
}

TEST(ExtraStatements, FileAndTransferCopyTheUnreadHeaders) {
  const ExtraRun r = run("transfer", "xfile (new) XOUT \"xout.har\" ;\nxtransfer unread from file INFILE to file XOUT ;\n");
  EXPECT_THAT(r.out, HasSubstr("\n  [Starting to check \"extra\" statements on the Command file.]\n"));
  EXPECT_THAT(r.out, HasSubstr("\n  [Finished checking \"extra\" statements on the Command file.]\n"));
  EXPECT_EQ(r.status, 0) << r.out;
  // What "unread" should mean here: the input file's headers without the "XX" ones and without
  // FLOW, the one the model reads.
  std::vector<std::string> unread;
  for (const std::string& h : vxparse::ParseFile((r.dir / "trevo12in.har").string()).Names())
    if (h.rfind("XX", 0) != 0 && h != "FLOW") unread.push_back(h);
  std::vector<std::string> copied;
  const vxparse::File out = vxparse::ParseFile((r.dir / "xout.har").string());
  // Stops the test here if the copy cannot be parsed, since its list of names would then say
  // nothing about the transfer.
  ASSERT_TRUE(out.ok) << out.error;
  // FLOW is not filtered out on this side, so a FLOW copied by mistake makes the lists differ. The
  // comparison also holds the headers to their order in the input file.
  for (const std::string& h : out.Names())
    if (h.rfind("XX", 0) != 0) copied.push_back(h);
  EXPECT_EQ(copied, unread);
  EXPECT_EQ(files_in(r.temp), 0u);
}

TEST(ExtraStatements, AVodurarBlockRunsItsPart) {
  const ExtraRun r = run("vodurar",
                    "xvodurar (begin) ;\nxfile (new) XOUT \"xout.har\" ;\n"
                    "xtransfer unread from file INFILE to file XOUT ;\nxvodurar (end) ;\n");
  EXPECT_THAT(r.out, HasSubstr("[Finished checking \"extra\" statements on the Command file.]"));
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string line = "There are no EQUATIONs or UPDATEs so the vodurar";
  const std::size_t first = r.out.find(line);
  EXPECT_NE(first, std::string::npos) << r.out;
  // The line must appear once only, so the block is run a single time. If it is missing
  // altogether, `first + 1` wraps round to 0 and this search finds nothing either, leaving just
  // the check above to fail.
  EXPECT_EQ(r.out.find(line, first + 1), std::string::npos);
  EXPECT_THAT(r.out, HasSubstr("(There was 1 general warning.)"));
}

}  // namespace
}  // namespace hv
