// Master and servant runs: the names and folders of a master, the choice of
// its servants' calculations and its set-up checks; on the servant side the
// job, set and output files, the stop test and the files a fatal error
// leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "har/v3_arrays.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "model/ucx_names.h"
#include "run/master_setup.h"
#include "run/mgrjsl.h"
#include "run/mgrssl.h"
#include "run/mgslst.h"
#include "run/mslave.h"
#include "run/servant_launch.h"
#include "run/servant_names.h"
#include "run/servant_output.h"
#include "run/servant_stop.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using testing_child::read_captured;
using testing_child::read_file;
using ::testing::HasSubstr;

// A death test; the folder of the test again afterwards, which the child
// run may have changed.
#define DIES(statement, code, tag)                 \
  do {                                             \
    HV_EXPECT_EXIT_CAPTURED(statement, code, tag); \
    fs::current_path(dir_);                        \
  } while (0)

std::string trim(const std::string& s) { return std::string(tf_trim(s)); }

class ServantExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
    hvrun().pos(13) = 'n';  // no header echo
    os_state().sleep_seconds = [](std::int32_t) {};
    mslave() = MslaveState();
    mgdebg() = Mgdebg();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "test-servant-exchange" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(old_); }

  // A Header Array file made by `fill` on an open unit.
  template <class F>
  void header_file(const std::string& name, F fill) {
    std::int32_t u = filetest::new_unit("FIXT  ");
    bool ok = false;
    opflpn(u, name, "new", "header", ok, e_);
    ASSERT_TRUE(ok);
    fill(u);
    clseq(u, "keep", e_);
    hvunit("end", u, e_);
  }

  // The job file as the master writes it: pass 1 done by the master or
  // not, the master's Command file, subinterval `ksint` of 7 begun, the
  // shares of the simulation.
  void job_file(bool psp1, std::int32_t ksint, std::array<double, 3> sidn) {
    hvbas1().cmdfil = tf_fit("/m/master.cmf", 512);
    mslave().slavejobinfofile[0] = tf_fit("servant-job.ms0", 512);
    write_servant_job_file(1, ServantJob{ksint, 7, sidn[0], sidn[1], sidn[2], psp1}, e_);
    mslave().thisslavejobinfofile = tf_fit("servant-job.ms0", 512);
  }

  fs::path dir_, old_;
  std::string e_ = std::string(70, ' ');
};

// ---- master: names, folders, calculations, checks ---------------------------------

TEST_F(ServantExchange, MasterNamesFoldersAndFiles) {
  struct Case {
    const char* sln;
    int k;
    const char* folder;
  };
  const Case cases[] = {{"/w/sim1.sl4", 2, "sim1-ms2"},
                        {"my sim.sl4", 2, "my@sim-ms2"},
                        {"results", 1, "res-ms1"},
                        {"/x/abc", 1, "-ms1"},
                        {"abcd", 3, "-ms3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sln);
    masterslavefilenames("MGPROG", tf_fit(c.sln, 512), e_);
    const std::size_t i = static_cast<std::size_t>(c.k - 1);
    EXPECT_EQ(trim(mslave().slaveworkdir[i]), c.folder);
    EXPECT_EQ(trim(mslave().slavesetinfofile[i]), std::string(c.folder) + "/servant-set.ms0");
  }
  const MslaveState& sl = mslave();
  EXPECT_EQ(trim(sl.slavepnsfile[0]), "-ms1/servant-output.pn0");
  EXPECT_EQ(trim(sl.slaveensfile[0]), "-ms1/servant-output.en0");
  EXPECT_EQ(trim(sl.slaveiwkfile[1]), "-ms2/servant-output.iwk");
  EXPECT_EQ(trim(sl.masterstopfile[2]), "-ms3/master-stop");
  EXPECT_EQ(trim(sl.slavestandarderrorfile[2]), "-ms3/servant-stderror.ms0");
  EXPECT_TRUE(sl.masteruseshvisjobdone);

  masterslavefilenames("MGPROG", tf_fit("/w/sim1.sl4", 512), e_);
  std::string ucx(512, ' ');
  getservantucxfilename(3, 12, ucx, e_);
  EXPECT_EQ(trim(ucx), "sim1-ms3/servant-cmf-12-3.uc7");
  getservantucxfilename(2, 1, ucx, e_);
  EXPECT_EQ(trim(ucx), "sim1-ms2/servant-cmf-1-2.uc6");
  DIES(getservantucxfilename(5, 1, ucx, e_), 4, "k5");
  EXPECT_THAT(read_captured("k5").out, HasSubstr("E-Unexpected KMSTSL"));
}

TEST_F(ServantExchange, CalculationsGivenToServants) {
  struct Case {
    int servants, nmstsl;
    bool debug145;
    std::array<bool, 3> given;
  };
  const Case cases[] = {{1, 3, false, {false, false, true}}, {1, 2, false, {false, true, false}},
                        {1, 3, true, {false, true, false}},  {1, 2, true, {true, false, false}},
                        {2, 3, false, {false, true, true}},  {2, 3, true, {true, true, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.servants) + " " + std::to_string(c.nmstsl) + (c.debug145 ? " 145" : ""));
    mslave().numberslaves = c.servants;
    mgdebg().at(145) = c.debug145 ? 1 : 0;
    choose_servant_calculations(c.nmstsl);
    EXPECT_EQ(mslave().dokmstslbyslave, c.given);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(mslave().slavekmstsl[k - 1], c.given[k - 1] ? k : 0);
  }
}

TEST_F(ServantExchange, SetUpMakesTheFoldersOfItsServants) {
  mslave().ismaster = true;
  mslave().numberslaves = 2;
  mgbas1().slnfil = tf_fit("/w/sim1.sl4", 512);
  MasterSetupFacts f;
  f.simulates = true;
  f.nmstsl = 2;
  const std::string out = filetest::terminal_of([&] { mgmaster_setup(f, e_); });
  EXPECT_THAT(out, HasSubstr(" [Will only use one servant since only doing 2 multi-step calculations.]"));
  EXPECT_EQ(mslave().numberslaves, 1);
  EXPECT_TRUE(mslave().ismaster);
  EXPECT_TRUE(fs::is_directory("sim1-ms2"));
  EXPECT_FALSE(fs::exists("sim1-ms1"));
  EXPECT_FALSE(fs::exists("sim1-ms3"));
}

TEST_F(ServantExchange, SetUpChecks) {
  struct Case {
    const char* tag;
    void (*change)(MasterSetupFacts&);
    int status;  // 0: the run goes on without being a master
    const char* text;
  };
  const Case cases[] = {
      {"nosim", [](MasterSetupFacts& f) { f.simulates = false; }, 0, "since are not doing a simulation"},
      {"one", [](MasterSetupFacts& f) { f.nmstsl = 1; }, 0, "since only doing 1 multi-step"},
      {"share", [](MasterSetupFacts& f) { f.sharing_memory = true; }, 0, "since are sharing memory"},
      {"eqbcv", [](MasterSetupFacts& f) { f.existing_eq_bcv = true; }, 1,
       "E-Cannot be a master since are using existing EQ/BCV files"},
      {"noapprox",
       [](MasterSetupFacts& f) {
         f.complementarities = true;
         f.approx_run = false;
       },
       1, "E-Not be master. Are complementarities but not doing approx run"},
      {"noaccurate",
       [](MasterSetupFacts& f) {
         f.complementarities = true;
         f.accurate_run_skipped = true;
       },
       1, "E-Not a master. Complementarities but not doing accurate run"},
      {"subtots",
       [](MasterSetupFacts& f) {
         f.complementarities = true;
         f.subtotals = true;
         f.approx_run_subtotals = false;
       },
       1, "E-When a master, complement subtots must be done on approx run"},
  };
  mgbas1().slnfil = tf_fit("sim1.sl4", 512);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    mslave().ismaster = true;
    mslave().numberslaves = 1;
    MasterSetupFacts f;
    f.simulates = true;
    f.nmstsl = 3;
    c.change(f);
    if (c.status == 0) {
      const std::string out = filetest::terminal_of([&] { mgmaster_setup(f, e_); });
      EXPECT_THAT(out, HasSubstr(c.text));
      EXPECT_THAT(out, HasSubstr("[Will not be a master.]"));
      EXPECT_FALSE(mslave().ismaster);
    } else {
      DIES(mgmaster_setup(f, e_), c.status, c.tag);
      EXPECT_THAT(read_captured(c.tag).out, HasSubstr(c.text));
    }
  }
  EXPECT_FALSE(fs::exists("sim1-ms3"));
}

TEST_F(ServantExchange, AFolderThatIsALinkOrAFileIsRefused) {
  mslave().ismaster = true;
  mslave().numberslaves = 1;
  mgbas1().slnfil = tf_fit("sim1.sl4", 512);
  MasterSetupFacts f;
  f.simulates = true;
  f.nmstsl = 2;
  fs::create_directory("elsewhere");
  fs::create_directory_symlink("elsewhere", "sim1-ms2");
  DIES(mgmaster_setup(f, e_), 1, "link");
  EXPECT_THAT(read_captured("link").out, HasSubstr("E-Servant work folder cannot be used"));
  fs::remove("sim1-ms2");
  filetest::put("sim1-ms2", "x");
  DIES(mgmaster_setup(f, e_), 1, "file");
  EXPECT_THAT(read_captured("file").out, HasSubstr("E-Servant work folder cannot be used"));
}

// ---- servant: start, job file, set file, output, stop test, fatal error ----------

TEST_F(ServantExchange, ServantStartNamesItsFilesAndSaysItRuns) {
  fs::create_directory("w2");
  const std::string out = filetest::terminal_of([&] { servant_start(2, tf_fit("w2", 512), e_); });
  EXPECT_THAT(out, HasSubstr(" [Servant Running file created "));
  EXPECT_EQ(read_file("w2/servant-running.ms0"), "Running\n");
  EXPECT_FALSE(fs::exists("w2/servant-running.ms0.tmp"));
  const MslaveState& sl = mslave();
  EXPECT_TRUE(sl.isslave);
  EXPECT_EQ(sl.thisslavekmstsl, 2);
  EXPECT_EQ(trim(sl.thisslavejobinfofile), "w2/servant-job.ms0");
  EXPECT_EQ(trim(sl.thisslavexsfile), "w2/servant-xs");
  EXPECT_EQ(trim(sl.thisslavesbtfile), "w2/servant-output.sbt");
  EXPECT_EQ(trim(hvbas1().mgmnzworkfile), "w2/hvxxx.w5k");
  EXPECT_EQ(trim(hvbas1().cmdfil), "w2/servant-cmf.cmf");
  EXPECT_TRUE(hvbas1().cmfcml);
}

TEST_F(ServantExchange, AFatalErrorLeavesTheMasterStopThenTheFinishedFile) {
  fs::create_directory("w3");
  DIES(
      {
        std::string e(70, ' ');
        servant_start(3, tf_fit("w3", 512), e);
        tf_set_message(e, "E-Something went wrong");
        error_stop("TEST", e, user_err_id);
      },
      1, "fatal");
  // The death test may leave this process in another folder.
  const fs::path w3 = dir_ / "w3";
  EXPECT_EQ(read_file((w3 / "master-stop").string()), "E-Something went wrong\n");
  EXPECT_EQ(read_file((w3 / "servant-finished.ms0").string()), "Finished\n");
  EXPECT_FALSE(fs::exists(w3 / "servant-finished.ms0.tmp"));
  EXPECT_LE(fs::last_write_time(w3 / "master-stop"), fs::last_write_time(w3 / "servant-finished.ms0"));
}

TEST_F(ServantExchange, JobFileActions) {
  JobFileValues v;
  job_file(true, 2, {0.25, 0.25, 0.5});
  mgrjsl("psp1", 0, 3, v, e_);
  EXPECT_TRUE(v.masterdovodurarpass1);
  mgrjsl("cmffile", 0, 3, v, e_);
  EXPECT_EQ(trim(mslave().mastercmffile), "/m/master.cmf");
  mgrjsl("ksint", 0, 3, v, e_);
  EXPECT_EQ(v.ksinttodo, 2);
  EXPECT_EQ(mslave().thisslaveksint, 2);
  EXPECT_EQ(mslave().thisslaveksinta, 7);
  EXPECT_EQ(v.sidone, 0.25);
  EXPECT_EQ(v.silen, 0.25);
  EXPECT_EQ(v.sitot, 0.5);

  DIES(mgrjsl("other", 0, 3, v, e_), 4, "action");
  EXPECT_THAT(read_captured("action").out, HasSubstr("E-Unexpected ACTION: other"));
  // A pass-1 flag the master never writes.
  header_file("servant-job.ms0", [&](std::int32_t u) {
    const std::array<std::int32_t, 1> p{2};
    putim(u, "PSP1", p, 1, 1, 1, 1, "pass 1", e_);
  });
  DIES(mgrjsl("psp1", 0, 3, v, e_), 4, "psp1");
  EXPECT_THAT(read_captured("psp1").out, HasSubstr("E-Unexpected integer value for MasterDoVodurarPass1"));
  // What does not fit the run: a subinterval beyond it, shares out of order.
  struct Bad {
    const char* tag;
    std::int32_t ksint;
    std::array<double, 3> sidn;
  };
  for (const Bad& b : {Bad{"ks4", 4, {0, 0.5, 0.5}}, Bad{"ks0", 0, {0, 0.5, 0.5}},
                       Bad{"neg", 1, {-0.1, 0.5, 0.4}}, Bad{"order", 1, {0.6, 0.1, 0.5}},
                       Bad{"over", 1, {0.5, 0.6, 1.1}}}) {
    SCOPED_TRACE(b.tag);
    job_file(true, b.ksint, b.sidn);
    DIES(mgrjsl("ksint", 0, 3, v, e_), 1, b.tag);
    EXPECT_THAT(read_captured(b.tag).out, HasSubstr("E-Servant job file does not fit this run"));
  }
  fs::remove("servant-job.ms0");
  DIES(mgrjsl("ksint", 0, 3, v, e_), 1, "missing");
  EXPECT_THAT(read_captured("missing").out, HasSubstr("E-Unable to open Slave Job file"));
}

// Two sets (sizes 3 and 2), one subset: set 2 in set 1.
class SetFile : public ServantExchange {
 protected:
  void SetUp() override {
    ServantExchange::SetUp();
    model_state::reset_model_tables();
    Mqmgcom1& m = mqmgcom1();
    m.numst = m.mmnst = 2;
    m.ssz.assign(2, -1);
    m.stadd.assign(2, 0);
    m.numss = m.mmnss = 1;
    m.ssltsn = {2};
    m.ssbgsn = {1};
    m.ssios.assign(1, 0);
    m.ssmpst.assign(2, 0);
    m.numrd = 1;
    m.rdtxor.assign(1, ' ');
    allel("p", 2, e_);
    mslave().thisslavesetinfofile = tf_fit("servant-set.ms0", 512);
  }
  void write(const std::vector<std::int32_t>& map, const std::vector<std::int32_t>& starts) {
    header_file("servant-set.ms0", [&](std::int32_t u) {
      const std::vector<std::int32_t> ssz{3, 2}, elad{1, 4};
      putim(u, "SSZ ", ssz, 2, 1, 2, 1, "sizes", e_);
      putim(u, "ELAD", elad, 2, 1, 2, 1, "starts", e_);
      const std::vector<std::string> stel{"a", "b", "c", "b", "c"};
      std::vector<std::string> fitted;
      for (const auto& s : stel) fitted.push_back(tf_fit(s, 12));
      putcv(u, "STEL", fitted, 5, 1, 5, 12, "elements", e_);
      putim(u, "SSMP", map, static_cast<std::int32_t>(map.size()), 1, static_cast<std::int32_t>(map.size()), 1,
            "maps", e_);
      const std::vector<std::int32_t> ios{0};
      putim(u, "SSIO", ios, 1, 1, 1, 1, "in order", e_);
      putim(u, "SSMS", starts, 2, 1, 2, 1, "map starts", e_);
      const std::vector<std::string> rd{"y"};
      putcv(u, "RDTX", rd, 1, 1, 1, 1, "read order", e_);
    });
  }
};

TEST_F(SetFile, FillsTheTablesAndTheMapStore) {
  write({2, 3}, {1, 3});
  mgrssl(e_);
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.ssz, (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(m.stadd, (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(dxinc1().tpstel, 5);
  EXPECT_GE(dxinc3().mmel, 5);
  EXPECT_EQ(trim(dxinc3().stel[4]), "c");
  EXPECT_EQ(dxinc6().nssmp, 2);
  EXPECT_EQ(dxinc6().ssmp[0], 2);
  EXPECT_EQ(dxinc6().ssmp[1], 3);
  EXPECT_EQ(m.ssmpst[1], 3);
  EXPECT_EQ(m.rdtxor[0], 'y');
}

TEST_F(SetFile, WhatDoesNotFitThisModelIsRefused) {
  struct Bad {
    const char* tag;
    std::vector<std::int32_t> map, starts;
  };
  const Bad cases[] = {{"beyond_big_set", {2, 4}, {1, 3}},
                       {"zero_value", {0, 1}, {1, 3}},
                       {"starts_fall", {2, 3}, {3, 1}},
                       {"past_store", {2, 3}, {2, 4}}};
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.tag);
    write(b.map, b.starts);
    DIES(mgrssl(e_), 1, b.tag);
    EXPECT_THAT(read_captured(b.tag).out, HasSubstr("E-Servant set file does not fit this model"));
  }
}

TEST_F(ServantExchange, OutputFileCarriesTheSolutionAndTheLargerRatios) {
  // Servant of calculation 2: four rows, one subtotal.
  Dxinc5& d = dxinc5();
  d.nsubto = 1;
  d.mstsol.v.assign(4 * 2 * 3, 0.0f);
  d.mstsol.n1 = 4;
  d.mstsol.n2 = 2;
  d.mstsol.n3 = 3;
  d.mstsol.allocated = true;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 2; ++j) d.mstsol(i, j, 2) = static_cast<float>(10 * i + j);
  Mgbas1& a = mgbas1();
  a.maxresidrat1wholesim = 0.5f;
  a.maxresidrat2wholesim = 0.1f;
  a.maxresidrat3wholesim = 0.9f;
  mgbas1().slnfil = tf_fit("sim1.sl4", 512);
  masterslavefilenames("MGPROG", mgbas1().slnfil, e_);
  fs::create_directory("sim1-ms2");
  slavefilenames(2);
  mslave().thisslavekmstsl = 2;
  mgwslo(0, 3, e_);
  EXPECT_TRUE(fs::exists("sim1-ms2/servant-output"));
  EXPECT_FALSE(fs::exists("sim1-ms2/servant-output.tmp"));

  // The master: its own solution and ratios, the servant's UCX file.
  std::fill(d.mstsol.v.begin(), d.mstsol.v.end(), -1.0f);
  a.maxresidrat1wholesim = 0.7f;
  a.maxresidrat2wholesim = 0.0f;
  a.maxresidrat3wholesim = 0.2f;
  hvbas1().cmdfil = tf_fit("sim1.cmf", 512);
  mgbas1().origcmfname = tf_fit("sim1.cmf", 512);
  filetest::put("sim1-ms2/servant-cmf-1-2.uc6", "ucx bytes");
  mgrslo(2, 1, 0, 3, e_);
  EXPECT_EQ(d.mstsol(3, 2, 2), 32.0f);
  EXPECT_EQ(d.mstsol(1, 1, 2), 11.0f);
  EXPECT_EQ(d.mstsol(4, 1, 2), -1.0f) << "only the rows in use";
  EXPECT_EQ(d.mstsol(1, 1, 1), -1.0f) << "only the servant's calculation";
  EXPECT_EQ(a.maxresidrat1wholesim, 0.7f);
  EXPECT_EQ(a.maxresidrat2wholesim, 0.1f);
  EXPECT_EQ(a.maxresidrat3wholesim, 0.9f);
  std::string ucx(512, ' ');
  getucxfilename(2, 1, ucx, e_);
  EXPECT_EQ(read_file(trim(ucx)), "ucx bytes");

  fs::remove("sim1-ms2/servant-cmf-1-2.uc6");
  DIES(mgrslo(2, 1, 0, 3, e_), 1, "ucx");
  EXPECT_THAT(read_captured("ucx").out, HasSubstr("E-Unable to copy servant UCX file"));
}

TEST_F(ServantExchange, StopTestDeletesItsStopFile) {
  mgbas1().slnfil = tf_fit("sim1.sl4", 512);
  masterslavefilenames("MGPROG", mgbas1().slnfil, e_);
  fs::create_directory("sim1-ms3");
  slavefilenames(3);
  mslave().isslave = true;
  mslave().thisslavekmstsl = 3;
  bool stop = true;
  mgslst(stop, e_);
  EXPECT_FALSE(stop);
  mgcssf(3, e_);
  EXPECT_EQ(read_file("sim1-ms3/servant-stop"), "slave-stop\n");
  const std::string out = filetest::terminal_of([&] { mgslst(stop, e_); });
  EXPECT_TRUE(stop);
  EXPECT_FALSE(fs::exists("sim1-ms3/servant-stop"));
  EXPECT_THAT(out, HasSubstr(" [Servant running KMSTSL=3 has been told to stop by the master program.]"));
  mslave().isslave = false;
  DIES(mgslst(stop, e_), 4, "master");
  EXPECT_THAT(read_captured("master").out, HasSubstr("E-Non-servant should not call this routine"));
}

}  // namespace
}  // namespace hv
