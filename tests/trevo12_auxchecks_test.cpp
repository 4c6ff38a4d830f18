// The checks that the auxiliary files belong to trevo12 (creation dates,
// library generation, release, compiler, precision) and the informative
// identification built from the Table file, run on variants of the model's
// own pair.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "cmf/hvcm.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/textfield.h"
#include "model/aux_files.h"
#include "model/mgbas1.h"
#include "run/aux_checks.h"
#include "run/main_program.h"
#include "run/program_identity.h"
#include "sys/creation.h"

namespace hv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Fixture that keeps the units of the currently open pair between calls, so one test can open
// several variants of the model in turn. The tests change a fixture::Model in memory, have it
// written to the scratch directory and opened, and then run the checks on the Table file's unit.
class Trevo12AuxFiles : public auxtest::AuxFilesTest {
 protected:
  // The shared blocks are global, so they are reset for each test after the base set-up; all debug
  // switches start at 0, and a case turns on just the ones it lists.
  void SetUp() override {
    AuxFilesTest::SetUp();
    reset_hvcm();
    reset_mgbas1();
    mgbas1().ismgprog = true;
    mgdebg().debg.fill(0);
  }
  // Writes the model's pair (closing the pair opened before) and opens it;
  // returns the Table file's unit.
  std::int32_t open_pair(const fixture::Model& m) {
    // Unit 0 means not opened yet, so the first call closes nothing. Later calls must close the
    // old pair before write_model writes files of the same names again.
    for (std::int32_t u : {axsun_, axtun_})
      if (u != 0) close_keep(u);
    fixture::write_model(dir_.string(), m);
    // Both names start as the same path without a suffix, in separate strings, because the open
    // call takes one for each file.
    std::string axsfil = tf_fit(path(m.name), 512), axtfil = axsfil;
    bool axsop = false, axtop = false;
    std::string e(70, ' ');
    mgoaxf("mg", axsfil, axtfil, axsun_, axtun_, axsop, axtop, false, hvcm(), e);
    return axtun_;
  }
  std::int32_t axsun_ = 0, axtun_ = 0;
};

// One variant of the pair and what the run must show. Status 0 means the checks returned and the
// run reached its own end; status 1 means a check stopped it first.
struct CheckCase {
  const char* name;
  // Edits the model before it is written; null leaves it as fixture::trevo12() builds it.
  std::function<void(fixture::Model&)> change;
  std::vector<int> debug;
  int status;
  // Each entry must match from line start to line end, and the search moves forward only, so the
  // order of entries matters.
  std::vector<const char*> lines;   // whole lines, in order
  std::vector<const char*> absent;  // texts not printed
  // A case that fills this must also print the corrupted-data message; the default lets the other
  // cases leave it out.
  std::vector<const char*> texts = {};  // texts printed, within a line
};

TEST_F(Trevo12AuxFiles, ChecksOfTheSetUp) {
  // Changes the date in the Table file's facts but not head.datexs, so the two files disagree with
  // each other. The program_date case sets both alike, so they agree and differ only from the
  // program.
  const auto later = [](fixture::Model& m) { m.facts.dtxt = "at 09:00:00 on 29-SEP-2018"; };
  const CheckCase cases[] = {
      {"match",
       nullptr,
       {},
       0,
       {" [This MG-program was created by MERQO at 12:13:51 on 28-SEP-2018.]", " usedouble=0,0"},
       {}},
      {"axs_axt_dates",
       later,
       {},
       1,
       {" [This MG-program was created by MERQO at 12:13:51 on 28-SEP-2018.]",
        "  %% Auxiliary files were created at different times.",
        "  AXS file was created at 12:13:51 on 28-SEP-2018 while", "  AXT was created at 09:00:00 on 29-SEP-2018.",
        " (ERROR RETURN FROM ROUTINE:MGCAXD)", " (E-AX date problem)"},
       {}},
      {"program_date",
       [](fixture::Model& m) { m.facts.dtxt = m.head.datexs = "at 09:00:00 on 29-SEP-2018"; },
       {},
       1,
       {"  %% Program and Auxiliary files were created at different times.",
        "  Program was created at 12:13:51 on 28-SEP-2018 while",
        "  AXS,AXT files were created at 09:00:00 on 29-SEP-2018.", " (E-PG date problem)"},
       {"%% Auxiliary files were created"}},
      {"generation_n",
       [](fixture::Model& m) { m.facts.gen90 = 'n'; },
       {},
       1,
       {" (E-Program for Release 9 libraries linked with Release 10 libraries)"},
       {}},
      // Neither letter: a damaged file.
      {"generation_x",
       [](fixture::Model& m) { m.facts.gen90 = 'x'; },
       {},
       1,
       {},
       {"E-Unexpected CH90CD", "Release 9"},
       {"/trevo12.axt: header \"90CD\" entry 1 is 'x', not one of y n)\n"}},
      {"release",
       [](fixture::Model& m) { m.facts.release = 110000; },
       {},
       1,
       {"   [Merqo Release number=110000, MG-program Library Release number=120000.]",
        " (ERROR RETURN FROM ROUTINE:MGCGRN)", " (E-MERQO and libraries from different HOLVARD releases)"},
       {}},
      {"compiler",
       [](fixture::Model& m) { m.facts.compiler = "IF64"; },
       {},
       1,
       {"  %% The MERQO which wrote this MG-program was built with compiler IF64,",
        "     but the EXE of this MG-program was built with compiler GF64.",
        " (E-MERQO and EXE built with different compilers)"},
       {"Release number="}},
      // Debug switch 26 lets the dates pass, not the release.
      {"debug26_dates", later, {26}, 0, {" usedouble=0,0"}, {"This MG-program was created", "different times"}},
      {"debug26_release",
       [&](fixture::Model& m) {
         // The date is wrong here as well, so the absence of "different times" shows that the
         // switch passed over the dates in the same run that stops on the release.
         later(m);
         m.facts.release = 110000;
       },
       {26},
       1,
       {" (E-MERQO and libraries from different HOLVARD releases)"},
       {"different times"}},
      {"copr8", [](fixture::Model& m) { m.facts.copr = 8; }, {}, 0, {" usedouble=1,1"}, {}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::Model m = fixture::trevo12();
    if (c.change) c.change(m);
    // Runs inside the exit macro and ends its process, so switches set and units opened here do
    // not carry over to the next case.
    const auto check = [&] {
      init_callinfo(0.0f, false, 0);
      callinfo_push(mgprog::kCallName);
      std::string code(70, ' ');
      hvscmp(code);  // the build's compiler, as start-up records it
      for (int d : c.debug) mgdebg().at(d) = 1;
      const std::int32_t axtun = open_pair(m);
      std::string datext(40, ' '), e(70, ' ');
      // The header date comes from the changed model, while kGenerationDate stays fixed; a case
      // moves the files' dates against the program's by editing the model.
      mgchax(tf_fit(m.head.datexs, 40), datext, axtun, mgprog::kGenerationDate, e);
      // Reached only when mgchax returns, so this line in the output also proves that every check
      // passed.
      hv_to_out('t', 0, "usedouble=", std::to_string(mgbas1().usedoublec), ",", std::to_string(mgbas1().usedoubleu));
      end_process(0);
    };
    HV_EXPECT_EXIT_CAPTURED(check(), c.status, c.name);
    const std::string out = testing_child::read_captured(c.name).out;
    std::size_t at = 0;
    for (const char* line : c.lines) {
      const std::size_t p = out.find(std::string("\n") + line + "\n", at);
      EXPECT_NE(p, std::string::npos) << "missing or out of order: " << line << "\n" << out;
      // Steps past the leading newline only. The newline that ends this match stays available to
      // begin the next, so adjacent lines are both found.
      if (p != std::string::npos) at = p + 1;
    }
    for (const char* text : c.absent) EXPECT_THAT(out, Not(HasSubstr(text)));
    if (!c.texts.empty()) {
      EXPECT_THAT(out, HasSubstr("(E-Corrupted data: "));
    }
    for (const char* text : c.texts) EXPECT_THAT(out, HasSubstr(text));
  }
}

TEST_F(Trevo12AuxFiles, InformativeIdentification) {
  // 38 characters: 34 letters and the suffix.
  const std::string kdl38 = std::string(34, 'm') + ".kdl";
  struct Case {
    std::string model_file, sti_file;
    std::string result;
    // True where the "index #4" trace line must be printed; the other cases require its absence.
    bool index4 = false;
  };
  const std::string a = "<trevo12 28-SEP-2018>";  // 21 characters
  // The identification, blank, brackets take 24 of the 70 characters, leaving 46 for names. One
  // long name becomes 40 letters plus "...kdl", which is 46. With kdl38, a comma and "study.sti"
  // would need 48, so "<sti>" stands in and the names take 44. In the last case the 45-character
  // model name is cut to 40, because ",<sti>" needs the other 6.
  const Case cases[] = {
      {"/home/modeller/models/trevo12.kdl", "", a + " [trevo12.kdl]"},
      {"trevo12.kdl", "/home/modeller/trevo12.sti", a + " [trevo12.kdl,trevo12.sti]"},
      // The model file's name is cut on its suffix to fill 70 characters.
      {"/m/" + std::string(50, 'x') + ".kdl", "", a + " [" + std::string(40, 'x') + "...kdl]"},
      // So is the STI file's.
      {std::string(16, 'k') + ".kdl", std::string(26, 's') + ".sti",
       a + " [" + std::string(16, 'k') + ".kdl," + std::string(19, 's') + "...sti]"},
      {kdl38, "study.sti", a + " [" + kdl38 + ",<sti>]", true},
      {std::string(41, 'k') + ".kdl", "study.sti", a + " [" + std::string(34, 'k') + "...kdl,<sti>]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model_file + " / " + c.sti_file);
    fixture::Model m = fixture::trevo12();
    m.facts.model_file = c.model_file;
    m.facts.sti_file = c.sti_file;
    const std::int32_t axtun = open_pair(m);
    // Filled with '?' so that the comparison also shows the trailing blanks were written.
    std::string result(70, '?'), e(70, ' ');
    ::testing::internal::CaptureStdout();
    mgipnv("mg", tf_fit(mgprog::kProgNv, 70), axtun, result, e);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, tf_fit(c.result, 70));
    // Guards the table itself: an expected text over 70 characters would otherwise be compared
    // only in its fitted form.
    EXPECT_LE(c.result.size(), 70u);
    // The block keeps the full names even where the result shows them cut.
    EXPECT_EQ(tf_trim(mgbas1().kdlfilename), c.model_file);
    EXPECT_EQ(tf_trim(mgbas1().merqostifilename), c.sti_file);
    EXPECT_THAT(out, HasSubstr(" [MERQO file used here is \"" + c.model_file + "\".]\n"));
    EXPECT_THAT(out, HasSubstr(c.sti_file.empty() ? std::string(" [No MERQO STI file used when MERQO was run.]\n")
                                                  : " [MERQO STI file used here is \"" + c.sti_file + "\".]\n"));
    // Compares two truth values, so both a missing and an unexpected trace line fail.
    EXPECT_EQ(out.find("  MGIPNV: index #4\n") != std::string::npos, c.index4) << out;
  }
}

TEST_F(Trevo12AuxFiles, TableFileWithoutItsFileNames) {
  fixture::Model m = fixture::trevo12();
  // Opens the files itself, since open_pair would write the complete Table file again.
  const auto identify = [&] {
    std::vector<fixture::Header> hs = fixture::axt_headers(m);
    std::erase_if(hs, [](const fixture::Header& h) { return h.name == "TSFN"; });
    fixture::write_model(dir_.string(), m);
    // Must follow write_model, which writes a Table file with TSFN; this replaces it with the
    // reduced header list.
    fixture::write_axt(path("trevo12.axt"), hs);
    std::string axsfil = tf_fit(path(m.name), 512), axtfil = axsfil;
    std::int32_t axsun = 0, axtun = 0;
    bool axsop = false, axtop = false;
    std::string result(70, ' '), e(70, ' ');
    mgoaxf("mg", axsfil, axtfil, axsun, axtun, axsop, axtop, false, hvcm(), e);
    mgipnv("mg", mgprog::kProgNv, axtun, result, e);
  };
  HV_EXPECT_EXIT_CAPTURED(identify(), 1, "notsfn");
  EXPECT_THAT(testing_child::read_captured("notsfn").out, HasSubstr(" (E-Did not find TSFN on file)\n"));
  // The message must also name the Table file, not just the header that was sought.
  EXPECT_THAT(testing_child::read_captured("notsfn").out, testing::ContainsRegex("File is:  .*/trevo12.axt\n"));
}

}  // namespace
}  // namespace hv
