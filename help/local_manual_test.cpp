// Checks of the local manual's reader: where the file is looked for, the
// markers, counts and field rules of the block, the warning on a damaged
// block (which never ends the run), and the search of help ids.
#include "help/local_manual.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/textfield.h"
#include "help/manual_test_support.h"
#include "sys/fileio.h"
#include "sys/open.h"

namespace hv::manref {
namespace {

using testing::entry;
using testing::header;

// Sums the flags in `unitalloc`. Taken before and after a read, the two counts show whether the
// unit the reader takes for the manual was given back on the path under test.
int units_in_use() {
  int n = 0;
  for (bool b : hvbas1().unitalloc) n += b ? 1 : 0;
  return n;
}

// What one run of the reader leaves behind: its `readok`, the text it wrote to standard output,
// and the number of units in use on either side of the call.
struct Read {
  bool readok = false;
  std::string out;
  int units_before = 0, units_after = 0;
};

// Runs the reader once on whatever folders and store state the test has set up. Neither is reset
// here, so a test that loops over cases must clear `hvmanref()` itself before each call.
Read read_manual() {
  Read r;
  r.units_before = units_in_use();
  ::testing::internal::CaptureStdout();
  hvreadhtmmanrefs(r.readok, "");
  r.out = ::testing::internal::GetCapturedStdout();
  r.units_after = units_in_use();
  return r;
}

// Looks for the first of the two warning messages only; the full wording and layout are checked in
// WarningOnADamagedBlock.
bool warned(const Read& r) {
  return r.out.find("%%WARNING. Corrupt HVMANUAL.HTM file. An error occurred reading") !=
         std::string::npos;
}

class LocalManual : public testing::ManualFixture {};

TEST_F(LocalManual, NoFileToReadIsPassedOverQuietly) {
  // HVDIR: unset, blank, or the test's folder (`folder`), which then is
  // also the suite folder the run knows.
  struct Case { const char* what; bool set; bool blank; bool folder; };
  const Case cases[] = {
      {"HVDIR unset", false, false, false},
      {"HVDIR blank", true, true, false},
      {"no manual in the folder", true, false, false},
      {"hvmanual.htm is a folder", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reader writes into the shared store, so counts left by an earlier case would otherwise
    // pass for values read in this one.
    hvmanref() = Hvmanref{};
    // `remove_all` takes away a file or a folder alike and accepts a path that does not exist, so
    // each case starts with nothing under the manual's name.
    std::filesystem::remove_all(manual_path());
    if (c.folder) std::filesystem::create_directory(manual_path());
    hvdir_ = c.set ? std::optional<std::string>(c.blank ? std::string("  ") : dir_) : std::nullopt;
    know_suite_folder(hvdir_);
    const Read r = read_manual();
    EXPECT_FALSE(r.readok);
    EXPECT_EQ(r.out, "");
    // The reader takes its unit before it looks for the file, so the unit has to be released even
    // when no place yields a manual.
    EXPECT_EQ(r.units_after, r.units_before);
    EXPECT_EQ(hvmanref().htm_nmanref, 0);
  }
}

// The two places: the suite folder once the run knows it, then the folder
// HVDIR names when the manual is looked for. Each folder's manual has a
// date of its own, which tells which file was read.
TEST_F(LocalManual, PlacesTriedInOrder) {
  const std::string suite = dir_ + "/suite", other = dir_ + "/other";
  struct Case {
    const char* what;
    bool suite_known;
    const char* suite_manual;  // "valid", "damaged", "unopenable" or "" (none)
    bool other_manual;
    bool readok;
    int date;  // the date read, 0: none
    bool warning;
  };
  // A manual that is absent or cannot be opened lets the search go on, while one that opens ends
  // it, even if its block is bad. Hence the damaged case expects the suite folder's date and
  // `readok` false, although a valid manual waits in the other folder.
  const Case cases[] = {
      {"suite folder not known: only HVDIR's folder", false, "valid", true, true, 20200202, false},
      {"suite folder first", true, "valid", true, true, 20190101, false},
      {"no manual in the suite folder", true, "", true, true, 20200202, false},
      {"suite folder's manual does not open", true, "unopenable", true, true, 20200202, false},
      {"damaged manual in the suite folder: HVDIR's not tried", true, "damaged", true, false, 20190101, true},
      {"only the suite folder's manual", true, "valid", false, true, 20190101, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hvmanref() = Hvmanref{};
    std::filesystem::remove_all(suite);
    std::filesystem::remove_all(other);
    std::filesystem::create_directories(suite);
    std::filesystem::create_directories(other);
    const std::string sc = c.suite_manual;
    // The damaged variant announces 1 entry but has none, so "EndHelpIDs" is read as the entry;
    // its 10 characters are below the minimum of 33 and the block is corrupt. The header was
    // stored before that, which is why 20190101 can still be seen.
    if (!sc.empty())
      write_manual({"BeginHelpIDs", header(sc == "damaged" ? 1 : 0, 20190101), "EndHelpIDs"}, "\n", suite);
    if (c.other_manual) write_manual({"BeginHelpIDs", header(0, 20200202), "EndHelpIDs"}, "\n", other);
    if (c.suite_known) know_suite_folder(suite);
    else hvbas1().envvaluehvdirknown = false;
    hvdir_ = other;
    const std::string refused = suite + "/hvmanual.htm";
    if (sc == "unopenable") {
      // The file stays in place and only its opening fails with EACCES, so the refusal itself is
      // tested, not a missing file. The path is captured by value and compared in full, which
      // leaves the other folder's manual readable.
      fio::state().fault = [refused](fio::Op op, int, std::string_view name) {
        return op == fio::Op::open && name == refused ? EACCES : 0;
      };
    }
    const Read r = read_manual();
    // Must be cleared before the next case: that one uses the same suite path, and a refusal still
    // in force would send the reader on to the other folder.
    fio::state().fault = nullptr;
    EXPECT_EQ(r.readok, c.readok);
    EXPECT_EQ(warned(r), c.warning) << r.out;
    EXPECT_EQ(r.units_after, r.units_before);
    EXPECT_EQ(hvmanref().htm_manref_creation_date, c.date);
  }
}

TEST_F(LocalManual, BlockLayouts) {
  const std::string date = header(2, 20180927);
  const std::string e1 = entry("pivots", "30.3.1", "Pivots kept");
  const std::string e2 = entry("newcmf", "20.9.1", "The newcmf= option");
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool readok;
    int count;  // the count read, -99: not checked
  };
  // The count is stored before it is checked, so failing cases still show it, as with 2001. A
  // negative count skips the entry loop, and the end line is then expected right after the header.
  // With count 1 and two entries, the second entry stands where the end line should be; with count
  // 3, the end line is taken as the third entry and is too short. A title of one character puts
  // the last character in column 33, the shortest length accepted.
  const std::vector<Case> cases = {
      {"plain block", {"<p>", "BeginHelpIDs", date, e1, e2, "EndHelpIDs"}, true, 2},
      {"markers inside other text",
       {"<!-- x BeginHelpIDs y -->", date, e1, e2, "<!-- EndHelpIDs -->", "junk"}, true, 2},
      {"begin marker beyond column 200",
       {std::string(200, ' ') + "BeginHelpIDs", date, e1, e2, "EndHelpIDs"}, false, 0},
      {"begin marker in another case", {"beginhelpids", date, e1, e2, "EndHelpIDs"}, false, 0},
      {"end marker in another case", {"BeginHelpIDs", date, e1, e2, "endHelpIDs"}, false, 2},
      {"count 0", {"BeginHelpIDs", header(0, 20180927), "EndHelpIDs"}, true, 0},
      {"negative count", {"BeginHelpIDs", header(-3, 20180927), "EndHelpIDs"}, true, -3},
      {"blank count", {"BeginHelpIDs", "      20180927", "EndHelpIDs"}, true, 0},
      {"count 2001", {"BeginHelpIDs", header(2001, 20180927), e1, "EndHelpIDs"}, false, 2001},
      {"entry ending in column 32",
       {"BeginHelpIDs", header(1, 20180927), entry("pivots", "30.3.1", ""), "EndHelpIDs"}, false, 1},
      {"entry with one title character",
       {"BeginHelpIDs", header(1, 20180927), entry("pivots", "30.3.1", "P"), "EndHelpIDs"}, true, 1},
      {"count smaller than the entries",
       {"BeginHelpIDs", header(1, 20180927), e1, e2, "EndHelpIDs"}, false, 1},
      {"count larger: short end line taken as an entry",
       {"BeginHelpIDs", header(3, 20180927), e1, e2, "EndHelpIDs", e1, "EndHelpIDs"}, false, 3},
      {"file ends inside the entries", {"BeginHelpIDs", header(3, 20180927), e1, e2}, false, 3},
      {"file ends at the header", {"x", "BeginHelpIDs"}, false, 0},
      {"file ends at the end line", {"BeginHelpIDs", date, e1, e2}, false, 2},
      {"letter in the count", {"BeginHelpIDs", "   x  20180927", "EndHelpIDs"}, false, -99},
      {"letter in the date", {"BeginHelpIDs", "   0  2018O927", "EndHelpIDs"}, false, 0},
      {"no file content", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hvmanref() = Hvmanref{};
    write_manual(c.lines);
    const Read r = read_manual();
    EXPECT_EQ(r.readok, c.readok);
    // Once a file has opened, each failure gives the warning, an empty file included; only a
    // manual that is not found or not opened is passed over in silence.
    EXPECT_EQ(warned(r), !c.readok) << r.out;
    EXPECT_EQ(r.units_after, r.units_before);
    if (c.count != -99) {
      EXPECT_EQ(hvmanref().htm_nmanref, c.count);
    }
  }
}

TEST_F(LocalManual, HeaderLineFields) {
  struct Case {
    const char* what;
    std::string header;
    bool readok;
    int count, date, w1, w2, w3;
  };
  // Fields are cut at fixed columns and stored one by one, so a bad field keeps the values before
  // it and leaves the later ones at 0. Blanks inside a field are dropped, not read as zeros: "2018
  // 927" gives 2018927.
  const Case cases[] = {
      {"plain", "   0  20180927  20  12  70", true, 0, 20180927, 20, 12, 70},
      {"signs and blanks inside fields", "  +0  2018 927  -1  +2   7", true, 0, 2018927, -1, 2, 7},
      {"short line reads as blank filled", "   0  20180927", true, 0, 20180927, 0, 0, 0},
      {"text beyond column 26 ignored", "   0  20180927  20  12  70<p>BeginHelpIDs x", true, 0,
       20180927, 20, 12, 70},
      {"letter in a width field", "   0  20180927  2O  12  70", false, 0, 20180927, 0, 0, 0},
      {"sign after a digit", "  0-  20180927", false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hvmanref() = Hvmanref{};
    // Each header here has count 0 where it can be read, so the end line may follow at once and
    // only the header decides the outcome.
    write_manual({"BeginHelpIDs", c.header, "EndHelpIDs"});
    const Read r = read_manual();
    const Hvmanref& st = hvmanref();
    EXPECT_EQ(r.readok, c.readok);
    EXPECT_EQ(warned(r), !c.readok);
    EXPECT_EQ(st.htm_nmanref, c.count);
    EXPECT_EQ(st.htm_manref_creation_date, c.date);
    EXPECT_EQ(st.htm_manref_id_fwidth, c.w1);
    EXPECT_EQ(st.htm_manref_sectionno_fwidth, c.w2);
    EXPECT_EQ(st.htm_manref_text_fwidth, c.w3);
  }
}

TEST_F(LocalManual, FieldsAreTakenByColumns) {
  // The three fields take 20 + 12 + 70 = 102 columns; the 48 letters Z lie beyond them and must
  // not reach the table.
  const std::string long_line = entry("hvd3.7.5", " 26.5", std::string(70, 'T')) + std::string(48, 'Z');
  ASSERT_EQ(long_line.size(), 150u);
  write_block(3, 20190305,
              {long_line, entry("Mixed Case Id", "1", "  two  blanks kept  "),
               entry("pivots", "30.3.1", "Title")},
              "\r\n");
  const Read r = read_manual();
  ASSERT_TRUE(r.readok);
  const Hvmanref& st = hvmanref();
  EXPECT_EQ(st.htm_manref_creation_date, 20190305);
  EXPECT_EQ(st.htm_manref_id_fwidth, 20);
  EXPECT_EQ(st.htm_manref_sectionno_fwidth, 12);
  EXPECT_EQ(st.htm_manref_text_fwidth, 70);
  EXPECT_EQ(std::string(st.htm_manref_id[0].data(), 20), "hvd3.7.5            ");
  EXPECT_EQ(std::string(st.htm_manref_sectionno[0].data(), 12), " 26.5       ");
  EXPECT_EQ(std::string(st.htm_manref_text[0].data(), 70), std::string(70, 'T'));
  EXPECT_EQ(std::string(st.htm_manref_id[1].data(), 20), "Mixed Case Id       ");
  // Leading and inner blanks belong to the title: 18 characters up to the last letter, then 52
  // blanks of fill make up the width of 70.
  EXPECT_EQ(std::string(st.htm_manref_text[1].data(), 70), "  two  blanks kept" + std::string(52, ' '));
  EXPECT_EQ(field_text(st.htm_manref_text[2]), "Title");  // no carriage return kept
  EXPECT_EQ(st.lenfullnamehvhtm, static_cast<std::int32_t>(manual_path().size()));
  EXPECT_EQ(std::string(tf_trim(st.fullnamehvhtmmanfile)), manual_path());
}

TEST_F(LocalManual, WarningOnADamagedBlock) {
  // The entry "short" has 5 characters, fewer than the 33 an entry needs, so the block is corrupt
  // after a good header.
  write_manual({"BeginHelpIDs", header(1, 20180927), "short", "EndHelpIDs"});
  const Read r = read_manual();
  EXPECT_FALSE(r.readok);
  const std::string& w = hvmanref().hvmanwebaddress;
  // Output puts one blank before each line, so every line here has one more than the message text:
  // the four blanks before the file name become five.
  const std::string lines =
      " \n"
      "  %%WARNING. Corrupt HVMANUAL.HTM file. An error occurred reading\n"
      "     " + manual_path() +
      ".  To fix this please re-install the manual using the hvmanual.exe install\n"
      "   program. You can download the HOLVARD manual from\n"
      "     " + w + ".\n";
  // An assertion, not an expectation, because the checks below start at `lines.size()` and need
  // output at least that long.
  ASSERT_EQ(r.out.substr(0, lines.size()), lines);
  // Then only the empty line of the closing new-line escape.
  EXPECT_EQ(r.out.find_first_not_of(" \n", lines.size()), std::string::npos);
  EXPECT_EQ(std::count(r.out.begin() + static_cast<long>(lines.size()), r.out.end(), '\n'), 1);
  // The expected text was built from the same stored address, so a wrong one would match itself;
  // this checks its content separately.
  EXPECT_NE(w.find("hvmanual-archive.htm"), std::string::npos);
}

TEST_F(LocalManual, LookupOfHelpIds) {
  // The last entry's id runs to 21 letters: the first 20, "a" to "t", fill the id field and "u"
  // falls into the section number. The 11 blanks then bring the title to column 33.
  write_block(4, 20190305,
              {entry("newcmf", "1", "First"), entry("pivots", "2", "Second"),
               entry("pivots", "3", "Third"), "abcdefghijklmnopqrstu" + std::string(11, ' ') + "Long id"});
  ASSERT_TRUE(read_manual().readok);
  struct Case { const char* id; bool found; int at; };
  // The search compares whole ids and returns the first match, so "pivots" gives 2 although entry
  // 3 has the same id. The 21-letter id finds nothing, while its first 20 letters find entry 4.
  const Case cases[] = {
      {"pivots", true, 2},   {"pivots     ", true, 2}, {"Pivots", false, 0},
      {"newcmf", true, 1},   {"pivot", false, 0},      {"abcdefghijklmnopqrstu", false, 0},
      {"abcdefghijklmnopqrst", true, 4},
  };
  for (const Case& c : cases) {
    // Both results start with values the search must overwrite, so a call that left either one
    // untouched would fail the case.
    bool found = !c.found;
    std::int32_t at = -1;
    hvfindhtmmanrefid(c.id, found, at, "");
    EXPECT_EQ(found, c.found) << c.id;
    EXPECT_EQ(at, c.at) << c.id;
  }
}

}  // namespace
}  // namespace hv::manref
