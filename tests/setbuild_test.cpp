// The set builder on fixture models, through the set-build driver in a
// child process: trevo12's preliminary pass against its golden transcript
// and dump (tests/golden/setbuild), every source of element names with
// its exact lines, the stops, and a VoduRar set built after later sets.
// HV_UPDATE_GOLDEN=1 rewrites the golden files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "model/mqmgcom1.h"
#include "model/subset_map_store.h"
#include "setbuild_driver.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using fixture::Model;
using fixture::Set;

void check_golden(const std::string& name, const std::string& got) {
  const fs::path p = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "setbuild" / (name + ".txt");
  const char* update = std::getenv("HV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << got;
    return;
  }
  ASSERT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(got, testing_child::read_file(p.string())) << name;
}

class SetBuild : public auxtest::AuxFilesTest {
 protected:
  // A folder named after the test, so that the child (which runs the test
  // again from its start) and the parent share it.
  void SetUp() override {
    AuxFilesTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(HV_BINARY_DIR) / "setbuild" / info->name();
    if (!testing::internal::InDeathTestChild()) fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  // Runs the driver in a child in the test folder; the transcript from the
  // first set on, and the dump when the run got that far.
  void run(const Model& m, const setbuild::Run& r, int status, const std::string& tag = "run") {
    const std::string folder = folder_.string();
    HV_EXPECT_EXIT_CAPTURED(
        {
          fs::current_path(folder);
          setbuild::run(folder, m, r);
        },
        status, tag);
    const testing_child::Captured c = testing_child::read_captured(tag);
    out_ = setbuild::transcript(c.out);
    // The folder's name varies between checkouts.
    for (std::size_t k; (k = out_.find(folder)) != std::string::npos;) out_.replace(k, folder.size(), "<folder>");
    dump_ = testing_child::read_file((folder_ / "sets.txt").string());
    fs::remove(folder_ / "sets.txt");
  }
  bool has_line(const std::string& line) const { return out_.find(line + "\n") != std::string::npos; }
  fs::path folder_;
  std::string out_, dump_;
};

TEST_F(SetBuild, Trevo12PreliminaryPassMatchesItsGoldenTranscript) {
  run(fixture::trevo12(), setbuild::Run{}, 0);
  check_golden("trevo12", out_ + "----\n" + dump_);
  // The scratch file of the names is gone.
  for (const auto& e : fs::directory_iterator(folder_)) EXPECT_NE(e.path().extension(), ".el2") << e.path();
}

// The sets model's run: the condition holds for BIG's elements 2 and 4,
// NSZ is 3 and the ranking values over BIG are 3, 1, 2, 4.
setbuild::Run sources_run() {
  setbuild::Run r;
  r.sertab = true;
  r.int_values = {{1, {3}}};
  r.real_values = {{2, {3.0f, 1.0f, 2.0f, 4.0f}}};
  r.before_sets = [] {
    std::string e(70, ' ');
    mqmgcom1().ssmpst[0] = 1;
    allssm("d", 4, e);
    dxinc6().ssmp = {0, 1, 0, 1};
    dxinc6().nssmp = 4;
  };
  return r;
}

TEST_F(SetBuild, EverySourceOfNamesMatchesItsGoldenTranscript) {
  run(fixture::sets_model(), sources_run(), 0);
  check_golden("sources", out_ + "----\n" + dump_);
  EXPECT_TRUE(has_line("   [Converting intertemporal set to non-intertemporal]")) << out_;
  EXPECT_TRUE(has_line("   [Converting non-intertemporal set to intertemporal]")) << out_;
  // The condition kept b and d; the map of subset 1 is compacted.
  EXPECT_NE(dump_.find("set 6 CND SSZ 2 "), std::string::npos) << dump_;
}

// Values of the Table file that no set of the model can be built from:
// stopped as damage of the file, naming it, before any set is built.
TEST_F(SetBuild, TablesNoSetCanBeBuiltFromStopBeforeAnySet) {
  struct Damage {
    const char* name;
    std::size_t set;  // from 0
    void (*change)(fixture::Set&);
    const char* what;
  };
  const Damage damages[] = {
      {"condition of another subset", 5, [](fixture::Set& s) { s.iein = 2; },
       "set 6: header \"STEI\" names subset 2, not the subset of set 6 in set 1"},
      {"ranked by nothing", 6, [](fixture::Set& s) { s.iein = 0; },
       "set 7: header \"STEI\" holds 0, neither a coefficient (1 to 2) nor minus a variable (1 to 0)"},
      {"ranked by the least integer", 7, [](fixture::Set& s) { s.iein = std::numeric_limits<std::int32_t>::min(); },
       "set 8: header \"STEI\" holds -2147483648, neither"},
      {"ranked neither up nor down", 6, [](fixture::Set& s) { s.istm = "x"; },
       "set 7: header \"STTM\" holds \"x\", not u or d for a ranked set"},
      {"plain set without a size", 0, [](fixture::Set& s) { s.szst = 'u'; },
       "set 1: header \"STZS\" is 'u', no size for a set not derived from others"},
      {"intertemporal set without names", 2, [](fixture::Set& s) { s.elst = 'u'; },
       "set 3: header \"ELST\" is 'u', no names for an intertemporal set not derived from others"},
      {"intertemporal product", 12, [](fixture::Set& s) { s.tp = 'i'; },
       "set 13: a set of kind -140, which is not intertemporal"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Model m = fixture::sets_model();
    d.change(m.sets[d.set]);
    run(m, sources_run(), 1, d.name);
    const std::string out = testing_child::read_captured(d.name).out;
    EXPECT_NE(out.find("(E-Corrupted data: " + (folder_ / "setsrc.axt").string() + ": " + d.what), std::string::npos)
        << out;
    EXPECT_EQ(out_, "");
  }
}

// The sets model cut to BIG and NAMES, with other names on the file.
Model names_model(std::vector<std::string> names, std::int32_t szub = 4) {
  Model m = fixture::sets_model();
  m.sets.resize(2);
  m.sets[1].szub = szub;
  m.subsets.clear();
  m.groups.resize(2);
  m.data_files[0].strings[0].values = std::move(names);
  m.data_files[0].strings[0].width = 12;
  return m;
}

struct StopCase {
  std::string name;
  Model model;
  bool sertab = true;
  bool runtsz = true;
  int status = 1;
  std::vector<std::string> lines;  // in this order in the transcript
  std::map<std::int32_t, std::vector<std::int32_t>> int_values = {};
};

std::vector<StopCase> stop_cases() {
  std::vector<StopCase> cs;
  const std::string flexible =
      "  If you wish to use this element name, add the statement\n    \"set elements read style = flexible ;\" \n  "
      "to your Command file.";
  const std::string sentence = "  Normally characters must be letters, digits, \"_\" or \"@\".";
  cs.push_back({"space", names_model({"ok", "ab cd"}), true, true, 1,
                {"  Element number 2 \"ab cd\" has a space in its name.", sentence, flexible,
                 "E-Illegal element name (MERQO style)"}});
  cs.push_back({"digit first", names_model({"1a"}), true, true, 1,
                {"  Element number 1 \"1a\" does not begin with a letter.", "   This is normally not allowed.",
                 "E-Illegal element name (MERQO style)"}});
  cs.push_back({"full stop", names_model({"a.b"}), true, true, 1,
                {"  Element number 1 \"a.b\" contains character \".\".", sentence,
                 "E-Illegal element name (MERQO style)"}});
  cs.push_back({"relaxed style", names_model({"ab cd", "1a", "a.b"}), false, true, 0, {"   [Set has size 3.]"}});
  cs.push_back({"blank", names_model({"a", " "}), false, true, 1,
                {"   Element name number 2 is all blanks.", "   This is not allowed.", "E-One name blank"}});
  cs.push_back({"duplicate", names_model({"Ab", "x", "aB"}), false, true, 1,
                {"   Element numbers 1 and 3 are the same 'Ab' (ignoring case).", "   This is not allowed.",
                 "E-Duplicate names"}});
  cs.push_back({"too many", names_model({"a", "b", "c"}, 2), true, false, 1,
                {"   At header 'NAMS' expected at most 2 names but found 3.", "E-Too many names"}});
  {
    Model m = names_model({"a", "b", "c"});
    m.sets[1].szst = 'f';
    cs.push_back({"count", m, false, true, 1,
                  {"   At header 'NAMS' expected 4 names but found 3.", "E-Unexpected number of names"}});
  }
  {
    Model m = names_model({"a"});
    m.sets[1] = fixture::sets_model().sets[2];
    m.sets[1].istm = "abcdef";
    m.sets[1].isin = 1;
    m.sets[1].iein = 1000000;
    m.sets[1].szub = 1000000;
    cs.push_back({"stem too long", m, false, true, 4, {"E-ISTEM too long"}});
  }
  {
    // The last index of TIME moved by the value of NSZ to the largest
    // 4-byte integer: a set past 4-byte sizes, which no memory can hold.
    Model m = names_model({"a"});
    m.sets[1] = fixture::sets_model().sets[2];
    m.sets[1].iecn = 1;
    m.groups[1].coefs = {1};  // its SET statement lists NSZ
    cs.push_back({"index moved past 4-byte sizes", m, false, true, 1,
                  {" Set 'TIME'", "  %% Unable to allocate sufficient memory.", "E-Insufficient memory"},
                  {{1, {2147483647}}}});
  }
  {
    // Ten elements of LIST against names of five characters: only LIST is
    // shortened, to 6 characters, and elements 1 and 10 both give L10xxx.
    Model m = names_model({"a"});
    fixture::Set list = m.sets[0];
    list.name = "LIST";
    list.szub = 10;
    list.elements = {"0xxxxxxx", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "xxxxxxxx"};
    list.long_elements.clear();
    fixture::Set five = m.sets[0];
    five.name = "FIVE";
    five.szub = 1;
    five.elements = {"abcde"};
    five.long_elements.clear();
    fixture::Set prd = fixture::sets_model().sets[12];
    prd.iein = 2;
    prd.szub = 10;
    m.sets = {list, five, prd};
    m.groups.push_back(m.groups[0]);
    m.groups[2].number = 3;
    cs.push_back({"product clash", m, false, true, 1,
                  {"  Unable to assign names for elements of Set product.",
                   "  [Problem occurs with elements \"0xxxxxxx    \" (number 1 and",
                   "    \"xxxxxxxx    \" (number 10) of the first  set.",
                   "   When trying to assign elements, these elements are both", "    truncated to \"L10xxx\".]",
                   "E-Product not set up"}});
  }
  return cs;
}

TEST_F(SetBuild, StopsNameTheirCauseInTheTranscript) {
  for (const StopCase& c : stop_cases()) {
    SCOPED_TRACE(c.name);
    setbuild::Run r;
    r.sertab = c.sertab;
    r.runtsz = c.runtsz;
    r.int_values = c.int_values;
    run(c.model, r, c.status, c.name);
    std::size_t from = 0;
    for (const std::string& line : c.lines) {
      const std::size_t k = out_.find(line, from);
      ASSERT_NE(k, std::string::npos) << "missing: " << line << "\n" << out_;
      from = k + line.size();
    }
  }
}

TEST_F(SetBuild, VoduRarSetBuiltAfterLaterSetsIsInsertedBeforeThem) {
  // A (names on the Table file), V (VoduRar, v[1] v[2]), B (b[1] .. b[3]).
  Model m = names_model({"a"});
  m.data_files.clear();
  m.files.clear();
  m.sets = {fixture::sets_model().sets[0], fixture::sets_model().sets[2], fixture::sets_model().sets[2]};
  m.sets[1].name = "V";
  m.sets[1].istm = "v";
  m.sets[1].isin = 1;
  m.sets[1].iein = 2;
  m.sets[1].vodurar = 'y';
  m.sets[2].name = "B";
  m.sets[2].istm = "b";
  m.sets[2].isin = 1;
  m.sets[2].iein = 3;
  m.groups = {fixture::sets_model().groups[0], fixture::sets_model().groups[1], fixture::sets_model().groups[2]};
  m.groups[1].vodurar = 'y';
  setbuild::Run r;
  r.vodurar_pass = true;
  run(m, r, 0);
  // The preliminary pass builds BIG and B; the VoduRar pass V alone.
  EXPECT_EQ(out_,
            " Set 'BIG'\n   [Set has size 4.]\n Set 'B'\n   [Set has size 3.]\n Set 'V'\n   [Set has size 2.]\n");
  EXPECT_EQ(dump_,
            "TPSTEL 9\n"
            "set 1 BIG SSZ 4 STADD 1 STSZUB 4 STIST 0 STELST k\n"
            "set 2 V SSZ 2 STADD 5 STSZUB 2 STIST 1 STELST k\n"
            "set 3 B SSZ 3 STADD 7 STSZUB 3 STIST 1 STELST k\n"
            "1 |a           |The first|\n2 |b           |b|\n3 |c           |c|\n4 |d           |d|\n"
            "5 |v[1]        |v[1]|\n6 |v[2]        |v[2]|\n"
            "7 |b[1]        |b[1]|\n8 |b[2]        |b[2]|\n9 |b[3]        |b[3]|\n");
}

TEST_F(SetBuild, ElementScratchFile) {
  // Without a planned preliminary pass the names are read back set by set.
  setbuild::Run r;
  r.dopre = false;
  run(fixture::trevo12(), r, 0, "by set");
  EXPECT_EQ(out_ + "----\n" + dump_,
            testing_child::read_file((fs::path(HV_SOURCE_DIR) / "tests/golden/setbuild/trevo12.txt").string()));
  // A model without names on the Table file: an empty file, deleted.
  Model none = names_model({"a"});
  none.sets.erase(none.sets.begin());
  none.groups.resize(1);
  run(none, setbuild::Run{}, 0, "none");
  EXPECT_EQ(dump_, "TPSTEL 1\nset 1 NAMES SSZ 1 STADD 1 STSZUB 1 STIST 0 STELST k\n1 |a           |a|\n");
  for (const auto& e : fs::directory_iterator(folder_)) EXPECT_NE(e.path().extension(), ".el2") << e.path();
  // A set whose block lies beyond the names on the Table file: a damaged
  // file, refused as the set table is read.
  r = setbuild::Run{};
  r.alter_axt = [](std::vector<fixture::Header>& hs) { fixture::find_header(hs, "ELAD")->ints[4] = 12; };
  run(fixture::trevo12(), r, 1, "beyond");
  const std::string out = testing_child::read_captured("beyond").out;
  EXPECT_NE(out.find("trevo12.axt: set 5: header \"ELAD\" places its names at 12, outside header \"STEL\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("E-Corrupted data: "), std::string::npos);
  // The stop deleted the scratch file it had opened.
  for (const auto& e : fs::directory_iterator(folder_)) EXPECT_NE(e.path().extension(), ".el2") << e.path();
}

TEST_F(SetBuild, ScratchFileThatCannotBeOpenedStopsTheRun) {
  const std::string folder = folder_.string();
  HV_EXPECT_EXIT_CAPTURED(
      {
        // The current folder is gone: no file can be made in it.
        fs::create_directories(folder + "/gone");
        fs::current_path(folder + "/gone");
        fs::remove(folder + "/gone");
        setbuild::run(folder, fixture::trevo12(), setbuild::Run{});
      },
      1, "gone");
  const std::string out = testing_child::read_captured("gone").out;
  EXPECT_NE(out.find("UNABLE TO OPEN FILE"), std::string::npos) << out;
  EXPECT_NE(out.find("hvxx1.el2"), std::string::npos) << out;
  EXPECT_NE(out.find("E-EL2UN not open"), std::string::npos) << out;
}

}  // namespace
}  // namespace hv
