// Checks of the manual-reference store: one build per run, the search of
// help ids, the printed dates, and the stops on what the table may give.
#include "help/manual_store.h"

#include <string>

#include "help/test_support.h"

namespace hv::manref {
namespace {

using testing::in_child;
using testing::stopped;

// Each test starts and ends with a fresh store, so a test may swap routines in `table` or
// overwrite rows without affecting the next. The counters are public statics because the free
// functions below, which the store calls through plain function pointers, can't capture a test
// object.
class ManualStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // In this style the child process runs the test again from its start up to the stop being
    // checked, so the statements ahead of an EXPECT_EXIT must give the same state each time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    hvmanref() = Hvmanref{};
    // A static outlives the test object and isn't part of `Hvmanref`, so the reset above doesn't
    // clear it.
    builds = 0;
  }
  void TearDown() override { hvmanref() = Hvmanref{}; }

 public:
  static inline int builds = 0;
  static inline std::int32_t fake_count = 0;
  static inline std::int32_t fake_date = 0;
};

// Counts the call and then hands on to the built-in routine, so the store is still built from the
// real table.
void counting_getnhelpid(std::int32_t& n) {
  ++ManualStore::builds;
  manual::getnhelpid(n);
}
void fake_getnhelpid(std::int32_t& n) { n = ManualStore::fake_count; }
void fake_gethelpdate(std::int32_t& d) { d = ManualStore::fake_date; }
// Fills that write every row up to the count they are given.
template <std::size_t W>
void fill_all(std::span<std::array<char, W>> out, const std::int32_t& n) {
  // The second bound keeps a count of 2001 inside a span of 2000 elements; a zero or negative
  // count writes nothing.
  for (std::int32_t i = 0; i < n && i < static_cast<std::int32_t>(out.size()); ++i)
    out[static_cast<std::size_t>(i)].fill('x');
}

TEST_F(ManualStore, IsBuiltOnceAndNotRebuilt) {
  Hvmanref& st = hvmanref();
  st.table.getnhelpid = counting_getnhelpid;
  hvmanref_ready("");
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(st.hvrefinitialised);
  EXPECT_EQ(st.nmanref, 1401);
  EXPECT_EQ(st.manref_creation_date, 20180927);
  EXPECT_EQ(st.mr_cd_pstring, "27 September 2018");
  EXPECT_EQ(st.len_mr_cd_pstring, 17);
  EXPECT_FALSE(st.havehtmmanrefs);
  EXPECT_EQ(field_text(st.manref_text[0]), "Introduction");
  // Element 1401 is row 1402, the first after the table, and must still hold NULs.
  EXPECT_EQ(st.manref_id[1401], ManrefId{});

  // Marks row 1 so that a second fill would show: it would put the title back over the z's, even
  // if the counter missed it.
  st.manref_text[0].fill('z');
  hvmanref_ready("");
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(st.manref_text[0][0], 'z');
}

TEST_F(ManualStore, FindsHelpIdsByWholeIdIgnoringTrailingBlanks) {
  hvmanref_ready("");
  const Hvmanref& st = hvmanref();
  struct Case { const char* id; const char* sec; const char* title; };
  const Case cases[] = {
      {"hvd3.7.5", "26.5", "Newton's method for levels models"},
      {"hvd3.7.5      ", "26.5", "Newton's method for levels models"},
      {"cmfparm", "20.9", "Replaceable parameters in CMF files"},
      {"newcmf", "20.9.1", "The newcmf= option"},
      {"hvd3.2", "20", "Command (CMF) files"},
      {"hvd3.2.7", "20.7", "General points about command file statements"},
      {"hvd1.1", "1", "Introduction"},
      {"docend", "85", "End of document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Starts at -1 because 0 is what the search leaves when its stop returns; the assertion below
    // also protects the index `row - 1`.
    std::int32_t row = -1;
    hvfindmanrefid(c.id, row, "");
    ASSERT_GE(row, 1);
    EXPECT_EQ(field_text(st.manref_sectionno[static_cast<std::size_t>(row - 1)]), c.sec);
    EXPECT_EQ(field_text(st.manref_text[static_cast<std::size_t>(row - 1)]), c.title);
  }
}

TEST_F(ManualStore, UnknownHelpIdStopsTheRun) {
  hvmanref_ready("");
  // One id differs only in case, one has an extra full stop after an existing id, and one isn't in
  // the table.
  for (const char* id : {"HVD3.7.5", "hvd3.7.5.", "hvd7.1"}) {
    std::int32_t row = 0;
    EXPECT_EXIT(in_child([&] { hvfindmanrefid(id, row, ""); }), ::testing::ExitedWithCode(4),
                stopped("HVFindManRefID", std::string("E-ManRef identifier not found:") + id));
  }
}

TEST_F(ManualStore, PrintsEditionDates) {
  struct Case { std::int32_t date; const char* text; std::int32_t len; };
  const Case cases[] = {
      {20180927, "27 September 2018", 17},
      {20190305, "05 March 2019    ", 13},
      {20190200, "00 February 2019 ", 16},
      {20190145, "45 January 2019  ", 15},
      {21110101, "01 January 2111  ", 15},
      {10001231, "31 December 1000 ", 16},
  };
  for (const Case& c : cases) {
    // Starts shorter than 17 characters, so the comparison also shows that the routine sets the
    // string's size. The dates with day 00 and 45 are accepted: only the digit count and the month
    // are checked.
    std::string p = "junk";
    std::int32_t len = -1;
    hvmrcdps(c.date, p, len, "");
    EXPECT_EQ(p, c.text) << c.date;
    EXPECT_EQ(len, c.len) << c.date;
  }
}

TEST_F(ManualStore, BadDatesStopTheRun) {
  struct Case { std::int32_t date; const char* routine; const char* message; };
  const Case cases[] = {
      {2019035, "HVMRCDPS", "E-DateInt must be exactly 8 digits"},
      {201903051, "HVMRCDPS", "E-DateInt must be exactly 8 digits"},
      {0, "HVMRCDPS", "E-DateInt must be exactly 8 digits"},
      {20191305, "HVMRCDPS", "E-Month identifier must be one of 01,...,12"},
      {20190005, "HVMRCDPS", "E-Month identifier must be one of 01,...,12"},
      {-20180927, "HVPITC", "E-At line __LINE__: Negative integer not allowed in hvpitc"},
  };
  // Seven digits, nine digits and 0 fail the length check, months 13 and 00 the month check. A
  // negative date stops earlier, in the conversion to text, so the routine named is HVPITC.
  for (const Case& c : cases) {
    std::string p;
    std::int32_t len = 0;
    EXPECT_EXIT(in_child([&] { hvmrcdps(c.date, p, len, ""); }), ::testing::ExitedWithCode(4),
                stopped(c.routine, c.message))
        << c.date;
  }
}

TEST_F(ManualStore, ChecksWhatTheTableGives) {
  Hvmanref& st = hvmanref();
  // Accepted limits: the count 2000 and the dates 20110101 and 21110101.
  for (std::int32_t date : {20110101, 21110101}) {
    st = Hvmanref{};
    fake_count = 2000;
    fake_date = date;
    st.table.getnhelpid = fake_getnhelpid;
    st.table.gethelpdate = fake_gethelpdate;
    // The built-in fills write 1401 rows only; a count of 2000 needs fills that reach the last
    // row, or the check for NULL rows would stop the build.
    st.table.setmanref_id = fill_all<20>;
    st.table.setmanref_sectionno = fill_all<12>;
    st.table.setmanref_text = fill_all<70>;
    hvimanrefs("");
    EXPECT_EQ(st.nmanref, 2000);
    EXPECT_EQ(st.manref_creation_date, date);
  }

  // The flags choose which columns get a fill that reaches the given count. With count 1402 a
  // built-in fill leaves row 1402 as NULs, so each flag set moves the stop on to the next column:
  // id, then section number, then text.
  struct Case {
    std::int32_t count, date;
    bool all_ids, all_secs;
    const char* routine;
    const char* message;
  };
  const Case cases[] = {
      {2001, 20180927, true, true, "HVIHVMANREFS", "E-Bad NManRef value: 2001"},
      {0, 20180927, true, true, "HVIHVMANREFS", "E-Bad NManRef value: 0"},
      {-5, 20180927, true, true, "HVPITC", "Negative integer not allowed in hvpitc"},
      {1401, 20101231, true, true, "HVIHVMANREFS", "E-Bad ManRef_Creation_Date value: 20101231"},
      {1401, 21110102, true, true, "HVIHVMANREFS", "E-Bad ManRef_Creation_Date value: 21110102"},
      {1401, -1, true, true, "HVPITC", "Negative integer not allowed in hvpitc"},
      {1402, 20180927, false, false, "HVIHVMANREFS", "E-ManRef_ID(1402) is NULL"},
      {1402, 20180927, true, false, "HVIHVMANREFS", "E-ManRef_SectionNo(1402) is NULL"},
      {1402, 20180927, true, true, "HVIHVMANREFS", "E-ManRef_Text(1402) is NULL"},
  };
  for (const Case& c : cases) {
    st = Hvmanref{};
    fake_count = c.count;
    fake_date = c.date;
    st.table.getnhelpid = fake_getnhelpid;
    st.table.gethelpdate = fake_gethelpdate;
    if (c.all_ids) st.table.setmanref_id = fill_all<20>;
    if (c.all_secs) st.table.setmanref_sectionno = fill_all<12>;
    EXPECT_EXIT(in_child([] { hvimanrefs(""); }), ::testing::ExitedWithCode(4),
                stopped(c.routine, c.message))
        << c.message;
  }
}

}  // namespace
}  // namespace hv::manref
