/*
 * Checks the option reader at two levels: the splitting of one word, and whole runs of mgcmdopts
 * over a list of words. The fixture clears the run-wide records, and its take helper fills in the
 * words as start-up would, runs the reader and hands back the printed text. The tests then look at
 * the records the options wrote to. The last test follows parameters through loading and rewriting
 * a Command file, in a child process because that path ends in an exit.
 */
#include "run/command_line_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cmf/load.h"
#include "core/callstack.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "model/mgbas1.h"
#include "run/main_program.h"
#include "run/mslave.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class CommandLineOptions : public ::testing::Test {
 protected:
  // The options write into records shared by the whole process, so they are cleared before each
  // test; otherwise a flag set by one test would still be on in the next.
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
    filetest::reset_registry();
    reset_mgbas1();
    reset_main_program();
    mgdebg().debg.fill(0);
    mslave() = MslaveState{};
  }
  // The words as start-up leaves them, then the options read; returns what
  // was printed.
  static std::string take(const std::vector<std::string>& words, bool cmf = true) {
    // Clears nothing itself, so several calls in one test add up. With cmf left true, the options
    // are accepted without a servant option in front.
    Hvbas1Variables& bas = hvbas1();
    bas.cmfcml = cmf;
    bas.pgnumotherwordscommandline = static_cast<std::int32_t>(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      bas.pgotherwordscommandline[i] = tf_fit(words[i], 512);
      // The length is that of the typed word, not of the padded 512 characters, since the
      // parameter length is worked out from it.
      bas.lenpgotherwordscmdline[i] = static_cast<std::int32_t>(words[i].size());
    }
    ::testing::internal::CaptureStdout();
    mgcmdopts();
    return ::testing::internal::GetCapturedStdout();
  }
};

// Runs the first pass alone, so no shared state is needed and a plain TEST is enough.
TEST(OptionWord, NameValueAndIntegerOfEachWord) {
  struct Case {
    const char* word;
    bool isopt, hasval;
    const char* name;
    const char* value;
    bool isint;
    std::int32_t ival;
  };
  // The rows cover the edges of the integer test: 2147483647 is the largest 4-byte value and is
  // accepted, one more is not. A sign, a decimal point or an empty value also leave isint false
  // and ival at -1.
  const Case cases[] = {
      {"plain", false, false, "", "", false, -1},
      // Without "=" the name keeps its case, with it the name is lower case.
      {"-NOSIM", true, false, "NOSIM", "", false, -1},
      {"-NOSIM=1", true, true, "nosim", "1", true, 1},
      {"-P2=Census", true, true, "p2", "Census", false, -1},
      {"-si=2.5", true, true, "si", "2.5", false, -1},
      {"-si=-3", true, true, "si", "-3", false, -1},
      {"-si=", true, true, "si", "", false, -1},
      {"-deb=2147483648", true, true, "deb", "2147483648", false, -1},
      {"-deb=2147483647", true, true, "deb", "2147483647", true, 2147483647},
      {"-a=b=c", true, true, "a", "b=c", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const OptionWord w = split_option_word(c.word);
    EXPECT_EQ(w.isopt, c.isopt);
    EXPECT_EQ(w.hasval, c.hasval);
    EXPECT_EQ(std::string(tf_trim(w.name)), c.name);
    // The name has to keep its full width, because other code indexes into it past the typed
    // characters.
    EXPECT_EQ(w.name.size(), 512u);
    EXPECT_EQ(std::string(tf_trim(w.value)), c.value);
    EXPECT_EQ(w.isint, c.isint);
    EXPECT_EQ(w.ival, c.ival);
  }
}

TEST_F(CommandLineOptions, EveryOptionRecordsItsValueForItsReader) {
  // At most 15 words a run: the options in two runs of the reader.
  std::string out = take({"-p1=10.5", "-P2=census", "-newcmf=new", "-si=3", "-meth=gragg2xyz", "-shm", "-nrp", "-aa",
                          "-ap=2.5", "-af=5", "-ac=relative12345", "-minvf", "-mindf=4", "-minoallvf=3",
                          "-minoalldf=2"});
  // The records are not cleared between the two runs, so the checks below see the options of both.
  out += take({"-aaflsia=3", "-aafllast", "-csifludexsi=7", "-csiflud=2,3", "-tr", "-m28", "-NOSIM=1", "-nps", "-udc",
               "-steps=2,4,6", "-msc=1234567", "-deb=400", "-serv2", "-likeserv1"});
  const Mgbas1& b = mgbas1();
  EXPECT_EQ(std::string(tf_trim(b.cmfparam[1])), "10.5");
  EXPECT_TRUE(b.cmfparamset[1]);
  EXPECT_EQ(b.lencmfparam[1], 4);
  EXPECT_EQ(std::string(tf_trim(b.cmfparam[2])), "census");
  // "-P2=census" has 10 characters, of which 4 belong to the prefix. The capital P also shows that
  // the name was lowered.
  EXPECT_EQ(b.lencmfparam[2], 6);
  EXPECT_FALSE(b.cmfparamset[3]);
  EXPECT_TRUE(b.newcmfsetcommandline);
  EXPECT_EQ(std::string(tf_trim(b.newcmfnamecommandline)), "new");

  const MainProgram& mp = main_program();
  const SolutionCommandLine& cl = mp.ondf.cl;
  EXPECT_TRUE(cl.numsubintset);
  EXPECT_EQ(cl.numsubint, 3);
  EXPECT_TRUE(cl.solutionmethodset);
  // Values longer than their field lose their end: six characters stay here, ten for the criterion
  // below and six of the seven digits for multistepcalcs.
  EXPECT_EQ(cl.solutionmethod, "gragg2");
  EXPECT_TRUE(cl.automaticaccuracyset);
  EXPECT_TRUE(cl.autaccpercentset);
  EXPECT_FLOAT_EQ(cl.autaccpercent, 2.5f);
  EXPECT_TRUE(cl.autaccfiguresset);
  EXPECT_EQ(cl.autaccfigures, 5);
  EXPECT_EQ(cl.autacccriterion, "relative12");
  EXPECT_TRUE(cl.stepsset);
  EXPECT_EQ(std::string(tf_trim(cl.steps)), "2,4,6");
  EXPECT_EQ(cl.steps.size(), 40u);
  EXPECT_EQ(cl.multistepcalcs, "123456");
  EXPECT_TRUE(cl.udcset);
  EXPECT_TRUE(mp.clflags.norupiv && mp.clflags.usesu12 && mp.clflags.lutrans && mp.clflags.nosim &&
              mp.clflags.novodurar);
  EXPECT_TRUE(mp.cmfargs.ismastersetcommandline);
  EXPECT_EQ(mp.cmfargs.numberslavessetcommandline, 2);

  EXPECT_TRUE(b.minvfacesetcommandline);
  // "-minvf" came without a value, so the flag is on and the number is -1.
  EXPECT_EQ(b.minvfaceintcommandline, -1);
  EXPECT_EQ(b.mindfaceintcommandline, 4);
  EXPECT_EQ(b.minoallvfaceintcommandline, 3);
  EXPECT_EQ(b.minoalldfaceintcommandline, 2);
  EXPECT_TRUE(mgdebg().on(400));
  EXPECT_FALSE(mgdebg().on(399));

  // Also shows which options stay silent, as the whole text is compared. Output starts each line
  // with one blank of its own, which is why texts that begin with a blank show two.
  EXPECT_EQ(out,
            "  [Set MinVFaceInt=-1 on command line]\n"
            "  [Set MinDFaceInt=4 on command line]\n"
            "  [Set MinOALLVFaceInt=3 on command line]\n"
            "  [Set MinOALLDFaceInt=2 on command line]\n"
            "  [CSIFLUDEXSI set to 7 (command line)]\n"
            "  [CSIFLUD set to KSINT=2, KMSTSL=3 (command line)]\n"
            " [DEBG(400) set (from command line)]\n");
}

// Covers the three cases: neither of switches 100 and 148 on, both on, and one alone.
TEST_F(CommandLineOptions, DebugSwitch47TellsWhichReuseOfPivots) {
  EXPECT_THAT(take({"-deb=47"}), HasSubstr(" ** [Now using Release 10 reuse of pivots strategy.] **\n"));
  EXPECT_THAT(take({"-deb=47", "-deb=100", "-deb=148"}),
              HasSubstr(" ** DEBG(100,148) set so get Rel 9 reuse of pivots strategy. **\n"));
  // Switches from the earlier calls are still on, and 100 has to be off for the last case.
  mgdebg().debg.fill(0);
  EXPECT_THAT(take({"-deb=47", "-deb=148"}), Not(HasSubstr("**")));
}

// The parameters reach the Command file: substituted when it is loaded and
// written to the new Command file.
TEST_F(CommandLineOptions, ParametersAreSubstitutedIntoTheNewCommandFile) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-cmdline-options" / "newcmf";
  // Removes the results of an earlier run, so that an old new.cmf cannot make the test pass.
  fs::remove_all(dir);
  fs::create_directories(dir);
  filetest::put((dir / "run.cmf").string(), "auxiliary files = <p1> ;\nsubintervals = <p2> ;\n");
  const auto load = [&] {
    // The file names used below are relative, so the child has to work inside the test folder.
    fs::current_path(dir);
    init_callinfo(0.0f, false, 0);
    callinfo_push("MG_PROGRAM");
    // Must come before mgrwcmf, which substitutes the parameters as it loads the file.
    take({"-p1=trevo12", "-newcmf=new", "-p2=10.5"});
    std::string errmes(70, ' ');
    std::string newname(512, ' ');
    mgrwcmf("run.cmf", newname, errmes);
    write_new_command_file(errmes);
    // The parent process cannot see the child's records, so the flag travels as text on the error
    // stream and is looked for there.
    std::fprintf(stderr, "written=%d\n", mgbas1().newcmffilewritten ? 1 : 0);
    std::exit(0);
  };
  HV_EXPECT_EXIT_CAPTURED(load(), 0, "newcmf");
  EXPECT_THAT(testing_child::read_captured("newcmf").err, HasSubstr("written=1"));
  // "-newcmf=new" named the file without its ending. Both markers are replaced, and the rest of
  // each line comes through unchanged.
  EXPECT_EQ(filetest::slurp((dir / "new.cmf").string()), "auxiliary files = trevo12 ;\nsubintervals = 10.5 ;\n");
}

}  // namespace
}  // namespace hv
