// Program-level tests of trevo12's set-up: runs of the program
// with the model's auxiliary files and input file beside it (the build's
// pair, or a variant written by the test), checked up to the end of the
// set-up; what the run does after it is left to the tests of the run loops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "fixture_model.h"
#include "model/mgbas1.h"
#include "run/master_setup.h"
#include "run/mslave.h"
#include "run/servant_launch.h"
#include "run/trevo12_numbers.h"
#include "servant_fixture.h"
#include "sys/creation.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The last line of the set-up: the last data file is open.
constexpr char kSetUpEnd[] = " (Opened new header file '<dir>/trevo12out.har'.)\n";

// A folder of the test's own with a copy of the program, the build's pair
// and input file, and "run.cmf" naming the pair followed by `cmf`.
fs::path program_folder(const std::string& name, const std::string& cmf) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-setup" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
  for (const char* f : {"trevo12.axs", "trevo12.axt", "trevo12in.har"})
    fs::copy_file(fs::path(HV_BINARY_DIR) / f, dir / f);
  std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n"
                                              << fixture::trevo12_file_statements() << cmf;
  return dir;
}

// The output with the lines that depend on the machine masked.
std::string masked(std::string out, const fs::path& dir) {
  for (std::size_t p; (p = out.find(dir.string())) != std::string::npos;) out.replace(p, dir.string().size(), "<dir>");
  // Long folder names wrap the lines that show them.
  out = std::regex_replace(out, std::regex("\n +'<dir>"), " '<dir>");
  out = std::regex_replace(out, std::regex("\n  Compiler = [^\n]*"), "\n  Compiler = <masked>");
  return std::regex_replace(out, std::regex("\n  OPENMP number of threads: [^\n]*"),
                            "\n  OPENMP number of threads: <masked>");
}

// The output up to the end of the set-up; all of it when the set-up did
// not end.
std::string set_up_part(const std::string& out) {
  const std::size_t p = out.find(kSetUpEnd);
  return p == std::string::npos ? out : out.substr(0, p + std::string(kSetUpEnd).size());
}

void expect_lines_in_order(const std::string& out, const std::vector<const char*>& lines) {
  std::size_t at = 0;
  for (const char* line : lines) {
    const std::size_t p = out.find(std::string("\n") + line + "\n", at);
    EXPECT_NE(p, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    if (p != std::string::npos) at = p + 1;
  }
}

TEST(Trevo12Setup, GoldenTranscript) {
  const fs::path dir = program_folder("golden", "");
  const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
  const std::string golden =
      testing_child::read_file((fs::path(HV_SOURCE_DIR) / "tests/golden/trevo12/setup.txt").string());
  EXPECT_EQ(set_up_part(masked(r.out, dir)), golden);
  EXPECT_TRUE(fs::exists(dir / "trevo12out.har"));
}

TEST(Trevo12Setup, CommandFileVariants) {
  struct Case {
    const char* name;
    const char* cmf;
    const char* words;
    bool set_up;  // the set-up ends
    std::vector<const char*> present;  // whole lines, in order
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"dimension report", "", "-deb=81", true,
       {"  [NUMST=7, MMNST=57]", "  [NUMSS=2, MMNSS=52]", "  [NUMIG=21, MMNIG=121]", "  [NUMFL=2, MMNFL=5]",
        "  [NUMWR=1, MMNWR=1]", "  [NUMTR=0, MMNTR=1]", " ", "  ",
        " ++++++++++++++++++++++++++++++++++++++++++++++++++"},
       {}},
      {"low memory answered yes", "data job low memory = yes ;\n", "", true,
       {"  (Using low memory for data jobs.)"},
       {}},
      {"low memory answered no", "data job low memory = no ;\n", "", true,
       {"  (Not using low memory for data jobs.)"},
       {}},
      {"servants", "servants = 1 ;\n", "", true,
       {"  %% INFORMATION. Ignoring servants statement in Command file since are not doing a simulation.  [Will "
        "not be a master.]"},
       {}},
      // The command-line flags applied after the Command file, in their order.
      {"command-line flags", "", "-nps -nosim -m28 -nrp", true,
       {" [Will not reuse pivots (command line)]", " [Will use SU12 (command line)]",
        " [Not doing a simulation (command line)]", " [Vodurar processing suppressed (from command line)]"},
       {}},
      {"transpose with SU12", "", "-tr -m28", false,
       {" [Will LU decompose transpose (command line)]", " [Will use SU12 (command line)]",
        "  %% Sorry. You cannot LU decompose the tranpose of the LHS Matrix",
        " (E-Cannot LU decomp tranpose if using SU12)"},
       {}},
      {"no write", "nwr = yes ;\n", "", false,
       {"  This run of the MERQO-generated program", "      o can carry out no actions (as yet)",
        "  %% Stopping because are no actions to carry out.", " (E-No actions to carry out)"},
       {"Data file with logical name"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = program_folder("variants", c.cmf);
    const auxtest::ProgramRun r = auxtest::run_in(dir, std::string("./trevo12 -cmf run.cmf ") + c.words, dir);
    const std::string out = masked(r.out, dir);
    EXPECT_EQ(out.find(kSetUpEnd) != std::string::npos, c.set_up) << out;
    if (!c.set_up) {
      EXPECT_EQ(r.status, 1);
    }
    expect_lines_in_order(out, c.present);
    for (const char* line : c.absent) EXPECT_THAT(out, Not(HasSubstr(line)));
  }
}

// "-newcmf=" writes the Command file with the command-line parameters in
// place, and the run goes on with it.
TEST(Trevo12Setup, NewCommandFileFromParameters) {
  const fs::path dir = program_folder("newcmf", "");
  std::ofstream((dir / "par.cmf").string())
      << "auxiliary files = <p1> ;\nnwr = <p2> ;\nfile INFILE = <p1>in.har ;\nfile OUTFILE = trevo12out.har ;\n";
  const auxtest::ProgramRun r =
      auxtest::run_in(dir, "./trevo12 -cmf par.cmf -p1=trevo12 -newcmf=new -p2=no", dir);
  EXPECT_EQ(testing_child::read_file((dir / "new.cmf").string()),
            "auxiliary files = trevo12 ;\nnwr = no ;\n" + fixture::trevo12_file_statements());
  EXPECT_THAT(masked(r.out, dir), HasSubstr(kSetUpEnd)) << r.out;
}

// Runs on variants of the model's pair, written beside the program.
class Trevo12SetupVariants : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    std::string code(70, ' ');
    hvscmp(code);  // the build's compiler, as the program's start-up records it
  }
};

TEST_F(Trevo12SetupVariants, AuxiliaryFilesOfAnotherProgram) {
  const auto later = [](fixture::Model& m) { m.facts.dtxt = "at 09:00:00 on 29-SEP-2018"; };
  struct Case {
    const char* name;
    std::function<void(fixture::Model&)> change;
    const char* words;
    int status;  // -1: the set-up ends
    std::vector<const char*> lines;  // whole lines, in order
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"axs_axt_dates", later, "", 1,
       {" [This MG-program was created by MERQO at 12:13:51 on 28-SEP-2018.]",
        "  %% Auxiliary files were created at different times.",
        "  AXS file was created at 12:13:51 on 28-SEP-2018 while", "  AXT was created at 09:00:00 on 29-SEP-2018.",
        " (E-AX date problem)"},
       {}},
      {"program_date", [](fixture::Model& m) { m.facts.dtxt = m.head.datexs = "at 09:00:00 on 29-SEP-2018"; }, "", 1,
       {"  %% Program and Auxiliary files were created at different times.", " (E-PG date problem)"},
       {"%% Auxiliary files were created"}},
      {"generation_n", [](fixture::Model& m) { m.facts.gen90 = 'n'; }, "", 1,
       {" (E-Program for Release 9 libraries linked with Release 10 libraries)"},
       {}},
      // Neither letter: a damaged Table file.
      {"generation_x", [](fixture::Model& m) { m.facts.gen90 = 'x'; }, "", 1, {}, {"E-Unexpected CH90CD"}},
      {"release", [](fixture::Model& m) { m.facts.release = 110000; }, "", 1,
       {"   [Merqo Release number=110000, MG-program Library Release number=120000.]",
        " (E-MERQO and libraries from different HOLVARD releases)"},
       {}},
      {"compiler", [](fixture::Model& m) { m.facts.compiler = "IF64"; }, "", 1,
       {" (E-MERQO and EXE built with different compilers)"},
       {}},
      // Debug switch 26 lets the dates pass and nothing else.
      {"debug26_dates", later, "-deb=26", -1, {"      o can carry out 1 WRITEs"}, {"different times"}},
      {"debug26_release",
       [&](fixture::Model& m) {
         later(m);
         m.facts.release = 110000;
       },
       "-deb=26", 1, {" (E-MERQO and libraries from different HOLVARD releases)"}, {"different times"}},
      // Values stored in double precision: the module's arrays are single.
      {"copr8", [](fixture::Model& m) { m.facts.copr = 8; }, "", 1,
       {"  %% The Auxiliary Table file does not describe the coefficients", " (ERROR RETURN FROM ROUTINE:MGPROG)",
        " (E-Auxiliary files do not fit this program)"},
       {"This run of the MERQO-generated program"}},
      // A coefficient of another rank, let past the dates.
      {"rank",
       [&](fixture::Model& m) {
         later(m);
         m.coefficients[5].args.pop_back();
       },
       "-deb=26", 1, {" (E-Auxiliary files do not fit this program)"}, {}},
      {"type", [](fixture::Model& m) { m.coefficients[4].tp = 'i'; }, "", 1,
       {" (E-Auxiliary files do not fit this program)"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = program_folder("aux-variants", "");
    fixture::Model m = fixture::trevo12();
    c.change(m);
    fixture::write_model(dir.string(), m);
    const auxtest::ProgramRun r = auxtest::run_in(dir, std::string("./trevo12 -cmf run.cmf ") + c.words, dir);
    const std::string out = masked(r.out, dir);
    if (c.status >= 0) {
      EXPECT_EQ(r.status, c.status) << out;
      EXPECT_THAT(out, Not(HasSubstr(kSetUpEnd)));
    } else {
      EXPECT_THAT(out, HasSubstr(kSetUpEnd)) << out;
    }
    expect_lines_in_order(out, c.lines);
    for (const char* text : c.absent) EXPECT_THAT(out, Not(HasSubstr(text)));
  }
}

// What the run does with the statements it cannot carry out.
TEST_F(Trevo12SetupVariants, WhatTheRunDoes) {
  const auto vodurar_write = [](fixture::Model& m) { m.groups[trevo12::kWriteGroup - 1].vodurar = 'y'; };
  struct Case {
    const char* name;
    std::function<void(fixture::Model&)> change;
    const char* cmf;
    bool set_up;  // the set-up ends
    std::vector<const char*> lines;  // whole lines, in order
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"vodurar without equations", vodurar_write, "", true,
       {"  %%WARNING. ", "     There are no EQUATIONs or UPDATEs so the vodurar", "      statements will be ignored."},
       {"Are not doing a simulation"}},
      {"vodurar without a simulation",
       [&](fixture::Model& m) {
         vodurar_write(m);
         m.head.flags[fixture::PGDSIM] = true;
       },
       "", true,
       {"  %%WARNING. ", "     Are not doing a simulation so the vodurar", "      statements will be ignored."},
       {"no EQUATIONs"}},
      {"newton without its variable", nullptr, "NWT = yes ;\n", false,
       {"  %% The Newton variable \"$del_Newton\" is not in the model.",
        "    Did you use option NWT when you ran MERQO?", " (E-Newton variable not found)"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = program_folder("what-the-run-does", c.cmf);
    fixture::Model m = fixture::trevo12();
    if (c.change) c.change(m);
    fixture::write_model(dir.string(), m);
    const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
    const std::string out = masked(r.out, dir);
    EXPECT_EQ(out.find(kSetUpEnd) != std::string::npos, c.set_up) << out;
    if (!c.set_up) {
      EXPECT_EQ(r.status, 1);
    }
    expect_lines_in_order(out, c.lines);
    for (const char* text : c.absent) EXPECT_THAT(out, Not(HasSubstr(text)));
  }
}

// In the current folder: a master of one servant set up for a simulation
// whose second calculation the servant makes.
void set_up_master_of_one_servant(std::string& e) {
  hvbas1().cmdfil = tf_fit("run.cmf", 512);
  mgbas1().axsfil = tf_fit("trevo12", 512);
  mgbas1().axtfil = tf_fit("trevo12", 512);
  mgbas1().slnfil = tf_fit("sim1.sl4", 512);
  mslave() = MslaveState();
  mslave().ismaster = true;
  mslave().numberslaves = 1;
  servant_fixture::model_tables(true, e);
  MasterSetupFacts f;
  f.simulates = true;
  f.nmstsl = 2;
  mgmaster_setup(f, e);
}

// A servant whose folder the launcher's writers filled, all but the job
// file: it starts, sets itself up and stops when it reads the job file,
// telling its master why.
TEST_F(Trevo12SetupVariants, ServantWithoutItsJobFile) {
  const fs::path dir = program_folder("servant-nojob", "");
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  std::string e(70, ' ');
  set_up_master_of_one_servant(e);
  ASSERT_TRUE(mslave().dokmstslbyslave[1]);
  write_servant_set_file(2, e);
  write_servant_inputs(2, e);
  fs::current_path(old);

  const fs::path work = dir / "sim1-ms2";
  for (const char* f : {"servant-set.ms0", "servant-cmf.cmf", "servant-xs.axs", "servant-xt.axt", "servant-slc.ms0"})
    EXPECT_TRUE(fs::exists(work / f)) << f;
  ASSERT_FALSE(fs::exists(work / "servant-job.ms0"));

  const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -servant2=sim1-ms2", dir);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(testing_child::read_file((work / "servant-running.ms0").string()), HasSubstr("Running"));
  EXPECT_EQ(testing_child::read_file((work / "master-stop").string()), "E-Unable to open Slave Job file\n");
  EXPECT_TRUE(fs::exists(work / "servant-finished.ms0"));
  // The servant's set-up came as far as what its run can do.
  EXPECT_THAT(r.out, HasSubstr("\n      o can carry out 1 WRITEs\n"));
}

// A servant with its job file: its preliminary pass reads the master's set
// file in place of the statement pass and the pass's file handling (no
// statement of the model runs in it), then sizes the model.
TEST_F(Trevo12SetupVariants, ServantPreliminaryPassReadsTheSetFile) {
  const fs::path dir = program_folder("servant-prelim", "");
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  std::string e(70, ' ');
  set_up_master_of_one_servant(e);
  write_servant_inputs(2, e);
  write_servant_job_file(2, ServantJob{}, e);
  fs::current_path(old);
  // trevo12's sets and subset maps as a master sends them.
  const auto ints = [](const char* name, std::vector<std::int32_t> v) {
    fixture::Header h;
    h.name = name;
    h.rows = static_cast<std::int32_t>(v.size());
    h.ints = std::move(v);
    return h;
  };
  const auto strings = [](const char* name, std::int32_t width, std::vector<std::string> v) {
    fixture::Header h;
    h.name = name;
    h.chars = true;
    h.width = width;
    h.strings = std::move(v);
    return h;
  };
  fixture::write_axt((dir / "sim1-ms2" / "servant-set.ms0").string(),
                     {ints("SSZ ", {2, 2, 2, 4, 2, 4, 4}), ints("ELAD", {1, 3, 5, 7, 11, 13, 17}),
                      strings("STEL", 12,
                              {"c1", "c2", "dom", "imp", "i1", "i2", "c1", "c2", "i1", "i2", "hou", "exp", "dom_i1",
                               "imp_i1", "dom_i2", "imp_i2", "c1_hou", "c2_hou", "c1_exp", "c2_exp"}),
                      ints("SSMP", {1, 2, 3, 4}), ints("SSIO", {0, 0}), ints("SSMS", {1, 3, 5}),
                      strings("RDTX", 1, {" "})});

  const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -servant2=sim1-ms2", dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("(The program has completed without error.)"));
  const std::size_t prelim = r.out.find("--->  Beginning the preliminary pass (aimed at sets and subsets).");
  ASSERT_NE(prelim, std::string::npos) << r.out;
  const std::size_t set_file = r.out.find("servant-set.ms0", prelim);
  ASSERT_NE(set_file, std::string::npos) << r.out;
  // Nothing of the statement pass before the set file, nor after it in this pass.
  for (const char* statement : {"as a subset of", "Projection mapping from", "Reading FLOW"})
    EXPECT_EQ(r.out.find(statement, prelim), std::string::npos) << statement << r.out;
}

}  // namespace
}  // namespace hv
