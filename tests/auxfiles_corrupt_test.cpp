// Program-level tests of damaged auxiliary files: trevo12's own pair, as
// the fixture writer makes it, with one count, number or letter of the
// Statement head or of a Table-file header changed. Each run must stop
// with "E-Corrupted data: " and the damaged file's name, status 1, before
// anything is sized from the bad value; never a crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "fixture_model.h"
#include "sys/creation.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Field `field` (from 0, after the 4 leading characters) of record `rec`
// (from 1) of the Statement-head group `marker` becomes `value`.
void set_head(std::vector<std::string>& records, const std::string& marker, std::size_t rec, std::size_t field,
              std::int32_t value) {
  // The group is found by the first record whose first four characters equal the marker, so the
  // marker must be exactly four characters long. The marker's own record counts as record 0 of its
  // group, which is why rec starts from 1.
  for (std::size_t k = 0; k < records.size(); ++k) {
    if (records[k].compare(0, 4, marker) != 0) continue;
    // For set_head(r, "BPNF", 2, 4, 33554434) this is the second record after the marker's own.
    // The index is checked: a group with too few records throws here instead of writing past the
    // vector.
    std::string& p = records.at(k + rec);
    // The shifts below work on the unsigned form, so a negative count keeps its two's complement
    // bits: -1 becomes 0xffffffff, four bytes of 0xff.
    const auto u = static_cast<std::uint32_t>(value);
    // A number is stored low byte first, in the four bytes from 4 + 4 * field. With field 4 and
    // value 33554434 (0x02000002), bytes 20 to 23 become 02 00 00 02. The bytes are replaced in
    // place and never appended, so the record keeps its length; a field beyond its end throws.
    for (std::size_t b = 0; b < 4; ++b) p.at(4 + 4 * field + b) = static_cast<char>((u >> (8 * b)) & 0xff);
    // Only the first group with this marker is changed; a later record that starts with the same
    // four characters stays as it is.
    return;
  }
  // Reached when no record starts with the marker. FAIL marks the test failed and returns from
  // this function only, so the caller still goes on to write the pair and run the program.
  FAIL() << "no marker " << marker;
}

// Entry `k` (from 1) of integer header `name` becomes `value`.
std::function<void(std::vector<fixture::Header>&)> table_int(const char* name, std::size_t k, std::int32_t value) {
  // The change is returned as a function, not made here, because the table of cases is built
  // before any model exists; run applies it to the headers it has just made. The lambda holds a
  // copy of the pointer name, not of its text, so name has to outlive it, as a string literal
  // does.
  return [=](std::vector<fixture::Header>& hs) {
    fixture::Header* h = fixture::find_header(hs, name);
    // The assertion returns from the lambda, which therefore has to return void. A header missing
    // from the model fails the case and leaves the headers as they were.
    ASSERT_NE(h, nullptr) << name;
    // Entries count from 1 to agree with the program's messages: table_int("IGTN", 12, 0) sets
    // ints[11], and the message expected for it speaks of entry 12. A k of 0 wraps to the greatest
    // index, which at() refuses with an exception.
    h->ints.at(k - 1) = value;
  };
}

// One damaged pair and the stop expected of it. The rows are filled in by position, so the order
// of the members is part of every row; the last two have defaults and may be left out. A row that
// needs another model but the usual message gives nullptr for message to get to the last place.
struct CorruptCase {
  // Names the case in the test's trace and is also the name of its folder, so it has to be usable
  // in a path and should differ from the names in all three tests; run empties the folder before
  // it uses it.
  const char* name;
  // An empty function, given as nullptr, leaves that file as the fixture makes it.
  std::function<void(std::vector<std::string>&)> axs;       // change of the Statement file
  std::function<void(std::vector<fixture::Header>&)> axt;   // change of the Table file
  // Written with its dot, ".axs" or ".axt", since it is appended directly to the path ending in
  // trevo12.
  const char* file;                                         // suffix of the file named
  // The text that follows the file's name in the message. It is matched as a beginning, so a row
  // may break off before a part it does not want to fix, such as the range after "not in". A text
  // ending in " of " gets a further check, of the second file's name. It is left empty where
  // message is set.
  const char* what;                                         // what the message says is wrong
  const char* message = nullptr;  // the stop message, where it is not "E-Corrupted data: ..."
  // A function, not a model, so that a model is built only when its case runs. The entry numbers,
  // limits and counts in a row hold for this model alone: trevo12 has 2 files, while the variant
  // with set sources has 3.
  fixture::Model (*model)() = fixture::trevo12;  // the model whose pair is damaged
};

// String `k` (from 1) of text header `name` becomes `value`.
std::function<void(std::vector<fixture::Header>&)> table_text(const char* name, std::size_t k, std::string value) {
  // The new text is held by value in the lambda and copied into the header when it is called, so
  // the temporary string a row passes in may be gone by then.
  return [=](std::vector<fixture::Header>& hs) {
    fixture::Header* h = fixture::find_header(hs, name);
    ASSERT_NE(h, nullptr) << name;
    // The text is stored at the length given, without padding to the header's width.
    h->strings.at(k - 1) = value;
  };
}

// The Statement file's group `marker` renamed, so that no reader finds it.
std::function<void(std::vector<std::string>&)> without_group(const char* marker) {
  // All records that start with the marker are renamed, not just the first. Four characters
  // replace four, so the number of records and their lengths stay the same and nothing but the
  // lookup by name changes.
  return [=](std::vector<std::string>& records) {
    for (std::string& r : records) {
      if (r.compare(0, 4, marker) == 0) r.replace(0, 4, "ZZZZ");
    }
  };
}

// The Table file without header `name`.
std::function<void(std::vector<fixture::Header>&)> without_header(const char* name) {
  return [=](std::vector<fixture::Header>& hs) {
    // Every header of that name goes, and the others keep their order. A name the model does not
    // hold removes nothing and raises no failure here.
    std::erase_if(hs, [&](const fixture::Header& h) { return h.name == name; });
  };
}

// Gives the tests one way to make and run a pair. The change is made on the records and headers in
// memory and the fixture writers then produce the files, so a case can alter a count or an entry
// without knowing where it stands in the file.
class AuxFilesCorrupt : public auxtest::AuxFilesTest {
 protected:
  // A folder with the program, the damaged pair, the input file and a
  // Command file naming the pair; returns the run's output and status.
  auxtest::ProgramRun run(const CorruptCase& c, fs::path& dir) {
    // The folder goes back to the caller through dir, because the tests need the full path to
    // build the file names they expect in the output.
    dir = fs::path(HV_BINARY_DIR) / "test-aux-corrupt" / c.name;
    // Starting from an empty folder keeps the files of an earlier run out of this one: an output
    // file found afterwards was made by this run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
    // The build's compiler, as the model program's start-up records it.
    std::string e(70, ' ');
    // The string e is not read afterwards. The call stands before the records and headers are
    // made, and should stay there, since those are what record the compiler.
    hvscmp(e);
    const fixture::Model m = c.model();
    // Both halves come from the same model, so they agree with each other until the case changes
    // one of them; a stop can then be put down to that change.
    std::vector<std::string> records = fixture::axs_records(m);
    std::vector<fixture::Header> headers = fixture::axt_headers(m);
    // An empty std::function tests as false. Without these tests a row with nullptr would throw
    // std::bad_function_call.
    if (c.axs) c.axs(records);
    if (c.axt) c.axt(headers);
    fixture::write_axs((dir / "trevo12.axs").string(), records);
    fixture::write_axt((dir / "trevo12.axt").string(), headers);
    fixture::write_data_files(dir.string(), m);
    // Read after the data files are written and before the program starts, so that a comparison
    // after the run shows whether the program touched its input.
    input_ = testing_child::read_file((dir / "trevo12in.har").string());
    // The stream is a temporary, closed at the end of this statement, so the Command file is
    // complete on disk before the program opens it.
    std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements();
    return auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
  }
  // Replaced by each call of run, so it has to be compared with the file in that call's folder
  // before the next case runs.
  std::string input_;  // the model's input file as written
};

// The pairs the damaged cases start from run whole.
TEST_F(AuxFilesCorrupt, UndamagedPairRuns) {
  using Make = fixture::Model (*)();
  // The two models used by nearly all the damaged cases are run here without a change. If one of
  // them did not run whole, a stop in a damaged case would prove nothing about the damage.
  for (const auto& [name, model] : {std::pair<const char*, Make>{"undamaged", fixture::trevo12},
                                    std::pair<const char*, Make>{"undamaged_set_sources",
                                                                 fixture::trevo12_with_set_sources}}) {
    SCOPED_TRACE(name);
    fs::path dir;
    // Both changes are nullptr, so run writes the pair as made. The empty file and what are not
    // looked at, since run uses only the name, the two changes and the model.
    const auxtest::ProgramRun r = run(CorruptCase{name, nullptr, nullptr, "", "", nullptr, model}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("(The program has completed without error.)"));
    // The folder was emptied before the run, so the output file shows that the program got as far
    // as writing, beyond reading and checking the pair.
    EXPECT_TRUE(fs::exists(dir / "trevo12out.har"));
    EXPECT_THAT(r.out, Not(HasSubstr("Corrupted")));
  }
}

// Runs the program once for each row. The loop uses expectations that do not end the test, so one
// case that goes wrong does not hide the results of those after it.
TEST_F(AuxFilesCorrupt, DamagedValuesStopTheRun) {
  using Records = std::vector<std::string>;
  // The two ends of the 32-bit range show up arithmetic done too narrowly. For indices 1 to
  // -2147483648 the usual count, last - first + 1, already leaves the range at the subtraction;
  // the message expected for that case gives 0 of them.
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kGreatest = std::numeric_limits<std::int32_t>::max();
  // Passed as the last member of a row to damage this variant's pair in place of trevo12's. The
  // same header holds other numbers there, so a row cannot be moved between the models without
  // working out its entry and message again.
  const auto sources = fixture::trevo12_with_set_sources;
  // A row breaks one relation and expects the check of that relation to speak. Where an earlier
  // check would see the change first, the row alters further entries to satisfy that one. The
  // limits quoted are those of the fixture models: "1 to 7" is the number of trevo12's sets, so a
  // set added to the fixture changes these texts.
  const CorruptCase cases[] = {
      // The Statement head: counts against the headers they size.
      // The Statement file's counts: the file they are read from is named,
      // the header they are compared with by its own file.
      {"numst_huge", [](Records& r) { set_head(r, "BPNF", 2, 4, 33554434); }, nullptr, ".axs",
       "NUMST 33554434 is more than header \"STNM\" of "},
      {"numig_negative", [](Records& r) { set_head(r, "BENF", 2, 0, -1); }, nullptr, ".axs", "NUMIG -1 is negative"},
      {"numss_beyond", [](Records& r) { set_head(r, "BPNF", 2, 5, 40); }, nullptr, ".axs",
       "NUMSS 40 is more than header \"SSLS\" of "},
      {"tcsrig_beyond", [](Records& r) { set_head(r, "BENF", 2, 1, 1000000); }, nullptr, ".axs",
       "TCSRIG 1000000 is more than header \"CSRI\" of "},
      {"variables_beyond", [](Records& r) { set_head(r, "BPNF", 2, 1, 3); }, nullptr, ".axs",
       "NUMVC 3 is more than header \"VCNM\" of "},
      {"string_store_huge", [](Records& r) { set_head(r, "DXEN", 1, 8, 2000000000); }, nullptr, ".axs",
       "MXDXSTR 2000000000 is more than the files hold"},
      // The Table file: numbers against what they index.
      {"group_table_number_0", nullptr, table_int("IGTN", 12, 0), ".axt",
       "header \"IGTN\" entry 12 is 0, not a \"mf\" table number (1 to 4)"},
      {"set_group_beyond", nullptr, table_int("IGTN", 3, 8), ".axt",
       "header \"IGTN\" entry 3 is 8, not a \"st\" table number (1 to 7)"},
      {"coefficient_list_past_end", nullptr, table_int("NCSR", 17, 12), ".axt",
       "header \"NCSR\" asks for 24 entries of header \"CSRI\", which has 13"},
      {"read_without_coefficient",
       nullptr,
       [](std::vector<fixture::Header>& hs) {
         // NCSR holds how many entries of CSRI each statement group lists, and the counts must add
         // up to the 13 that CSRI has. Group 17 lists one. Setting its count to 12, as the row
         // before does, asks for 13 - 1 + 12 = 24; setting it to 0 alone would give 12 and stop on
         // the total as well.
         table_int("NCSR", 17, 0)(hs);
         // Group 18 takes over the one entry that group 17 gave up. The total stays 13, so the run
         // gets past that check to the one that a READ group has a coefficient.
         table_int("NCSR", 18, 1)(hs);
       },
       ".axt", "READ group 17 has no coefficient in header \"NCSR\""},
      {"coefficient_number_beyond", nullptr, table_int("CSRI", 1, 7), ".axt",
       "header \"CSRI\" entry 1 is 7, not in"},
      {"argument_count_past_list", nullptr, table_int("CNIN", 6, 7), ".axt",
       "header \"CNIN\" asks for"},
      {"argument_set_beyond", nullptr, table_int("CSTN", 1, 99), ".axt", "header \"CSTN\" entry 1 is 99, not in 1 to 7"},
      {"mapping_domain_beyond", nullptr, table_int("CSMD", 1, 8), ".axt", "header \"CSMD\" entry 1 is 8, not in 0 to 7"},
      {"product_second_set", nullptr, table_int("STEI", 6, 9), ".axt", "set 6: header \"STEI\" names set 9"},
      {"set_size_huge", nullptr, table_int("SZUB", 1, 2000000000), ".axt",
       "set 1: header \"SZUB\" asks for more element names than header \"STEL\" holds (12)"},
      {"set_names_outside", nullptr, table_int("ELAD", 2, 12), ".axt",
       "set 2: header \"ELAD\" places its names at 12, outside header \"STEL\""},
      {"projection_from_plain_set", nullptr, table_int("CSMD", 1, 1), ".axt",
       "coefficient 1: projection from set 1, which is not made of two sets"},
      {"read_argument_set_beyond", nullptr, table_int("RDAG", 1, 99), ".axt",
       "header \"RDAG\" row 1 argument 1 is 99, beyond 7"},
      {"read_argument_element_beyond",
       nullptr,
       [](std::vector<fixture::Header>& hs) {
         // A positive argument names a set and a negative one an element, so -5 means element 5.
         // The row before this one uses 99, which is taken as a set and refused as beyond 7.
         table_int("RDAG", 1, -5)(hs);
         // Names set 1 as the one the element belongs to. The check needs it to have a size to
         // hold element 5 against.
         table_int("RDEI", 1, 1)(hs);
       },
       ".axt", "header \"RDAG\" row 1 argument 1 is element 5 of set 1, beyond its size"},
      {"subset_small_set_0", nullptr, table_int("SSLS", 1, 0), ".axt", "header \"SSLS\" entry 1 is 0, not in 1 to 7"},
      {"lhs_map_huge", nullptr, table_int("FSLM", 2, 2000000000), ".axt",
       "header \"FSLM\" asks for 2000000000 entries of header \"FMLM\""},
      {"read_file_beyond", nullptr, table_int("RDFN", 1, 9), ".axt", "header \"RDFN\" entry 1 is 9, not in 1 to 2"},
      {"mappings_huge", nullptr, table_int("NOMF", 1, 100000000), ".axt",
       "header \"NOMF\" 100000000 is more than header \"MFDM\" holds (4)"},
      {"range_letters_huge", nullptr, table_int("TPCR", 1, 100000000), ".axt",
       "header \"TPCR\" 100000000 is more than header \"CSRT\" holds"},
      {"mapping_codomain_beyond", nullptr, table_int("MFCD", 2, 0), ".axt",
       "header \"MFCD\" entry 2 is 0, not in 1 to 7"},
      {"expression_terms_huge", nullptr, table_int("NTSE", 1, 1000000), ".axt",
       "header \"NTSE\" entry 1 is 1000000, not in 0 to 0"},
      {"range_test_position_beyond", nullptr, table_int("CSRP", 1, std::numeric_limits<std::int32_t>::min()), ".axt",
       "header \"CSRP\" entry 1 is -2147483648, not in 0 to 0"},
      {"range_test_letters",
       nullptr,
       [](std::vector<fixture::Header>& hs) {
         // The count is raised along with the letters below. With the model's own count, position
         // 1 would already be refused as outside 0 to 0, the stop that the case before this one
         // expects.
         table_int("TPCR", 1, 3)(hs);
         // Points coefficient 2 at position 1 of CSRT, which is now within the count.
         table_int("CSRP", 2, 1)(hs);
         fixture::Header* h = fixture::find_header(hs, "CSRT");
         ASSERT_NE(h, nullptr);
         // Three entries match the count of 3, so the check that CSRT holds enough passes too.
         // What is left to refuse is the content: these three letters do not form a range test.
         h->strings = {"G", "X", "0"};
       },
       ".axt", "coefficient 2: header \"CSRT\" holds no range test at 1"},
      {"group_kind_damaged", nullptr, table_text("IGTP", 17, std::string("r\x15")), ".axt",
       "header \"IGTP\" entry 17 is \"r\x15\", not a kind of group"},
      {"set_part_letter", nullptr, table_text("STPS", 1, "o"), ".axt", "header \"STPS\" entry 1 is 'o', not one of y n"},
      {"set_elements_beyond_names", nullptr, table_int("ELAD", 7, 33554432), ".axt",
       "set 7: header \"ELAD\" places its elements at 33554432, beyond the 12 names of the sets read with names"},
      {"formula_map_index_unknown", nullptr, table_int("FMLM", 10, 1), ".axt",
       "header \"FMLM\": Expect FOUND to be true"},
      {"formula_map_index_huge", nullptr, table_int("FMLM", 22, 134217734), ".axt",
       "header \"FMLM\": FMLHSMAPINFO index out of range"},
      {"write_argument_0", nullptr, table_int("WRAG", 3, 0), ".axt",
       "header \"WRAG\" row 1 argument 3 is 0, not a set or an element"},
      {"set_kind_letter", nullptr, table_text("STTP", 1, "f"), ".axt", "header \"STTP\" entry 1 is 'f', not one of n i"},
      {"subset_kind_letter", nullptr, table_text("SSTP", 1, "a"), ".axt",
       "header \"SSTP\" entry 1 is 'a', not one of e n s f C"},
      {"file_form_letter", nullptr, table_text("FLFM", 1, "("), ".axt", "header \"FLFM\" entry 1 is '(', not one of h t g"},
      {"mapping_kind", nullptr, table_text("CSMT", 4, "xp"), ".axt", "header \"CSMT\" entry 4 is \"xp\", not the kind of a mapping"},
      {"names_read_from_no_file", nullptr, table_text("ELST", 7, "r"), ".axt",
       "set 7: header \"STEF\" names file 0 to read its element names from"},
      {"group_kind_swapped", nullptr, table_text("IGTP", 17, "zd"), ".axt", "", "(E-Auxiliary files do not fit this program)"},
      {"argument_set_swapped", nullptr, table_int("CSTN", 7, 1), ".axt",
       "header \"FMLM\": formula 2 argument 1: set 3 is not within set 1"},
      {"header_holds_fewer",
       nullptr,
       [](std::vector<fixture::Header>& hs) {
         fixture::Header* h = fixture::find_header(hs, "STIS");
         ASSERT_NE(h, nullptr);
         // The row count and the values are cut together so that the two agree. The damage is then
         // that the header holds 3 values where the model's 7 sets ask for 7.
         h->rows = 3;
         h->ints.resize(3);
       },
       ".axt", "header \"STIS\" holds 3 values, not the 7 asked for"},
      {"mapping_into_no_set", nullptr, table_int("CSMC", 3, 0), ".axt",
       "header \"CSMC\" entry 3 is 0, but the mapping needs a set to map into"},
      {"formula_list_negative", nullptr, table_int("CSRI", 12, -318767100), ".axt",
       "header \"CSRI\": statement group 20 lists -318767100, not a coefficient, outside the VoduRar passes"},
      {"write_to_no_file", nullptr, table_int("WRFN", 1, 0), ".axt", "header \"WRFN\" row 1 names no file"},
      {"derived_set_code_huge", nullptr, table_int("STIS", 7, -16777216), ".axt",
       "header \"STIS\" entry 7 is -16777216, not in -210 to 6"},
      {"derived_set_codes_differ", nullptr, table_int("STIE", 7, -67), ".axt",
       "set 7: headers \"STIS\" and \"STIE\" hold -140 and -67, not the kind of a derived set"},
      {"loop_marks_huge", nullptr, table_int("NMLP", 1, 16777216), ".axt",
       "header \"NMLP\" 16777216 is more than header \"LPIG\" holds (0)"},
      {"group_lists_short", nullptr, table_int("NCSR", 13, 0), ".axt",
       "header \"NCSR\" gives 12 entries of header \"CSRI\", which has 13"},
      {"coefficient_mark_letter", nullptr, table_text("CSOW", 2, "f"), ".axt", "header \"CSOW\" entry 2 is 'f', not one of y n"},
      {"file_kind_damaged", nullptr, table_text("FLTP", 2, "nuw"), ".axt",
       "header \"FLTP\" entry 2 is \"nuw\", not old, new or wuv"},
      // A kind of file or of group that does not fit what uses it.
      {"write_to_updates_only_file", nullptr, table_text("FLTP", 2, "wuv"), ".axt",
       "header \"WRFN\" row 1 names file 2 (\"wuv\"), which the model does not write"},
      {"display_without_its_group", nullptr, table_text("IGTP", 24, "zd"), ".axt",
       "header \"IGTP\": DISPLAY 2 has no \"ds\" group", nullptr, fixture::trevo12_with_displays},
      // What the groups name and list, and the sets the statements run over.
      {"set_built_twice", nullptr, table_int("IGTN", 4, 1), ".axt",
       "header \"IGTN\" entries 3 and 4 both name \"st\" 1"},
      {"read_reads_no_coefficient", nullptr, table_int("CSRI", 5, 0), ".axt",
       "header \"CSRI\": READ statement group 17 reads 0, not a coefficient"},
      {"formula_lists_nothing",
       nullptr,
       [](std::vector<fixture::Header>& hs) {
         // Group 19 also lists one entry, the coefficient its formula computes. As in the READ
         // case above, the count is moved to group 18 and not dropped, which keeps the total at 13
         // and lets the check of the formula's own list be reached.
         table_int("NCSR", 19, 0)(hs);
         table_int("NCSR", 18, 1)(hs);
       },
       ".axt", "header \"NCSR\": FORMULA statement group 19 lists nothing"},
      {"formula_computes_0", nullptr, table_int("CSRI", 6, 0), ".axt",
       "header \"CSRI\": FORMULA statement group 19 computes 0, not a coefficient"},
      {"write_lists_another", nullptr, table_int("CSRI", 13, 5), ".axt",
       "header \"CSRI\": WRITE statement group 21 lists 5, not coefficient 6"},
      {"write_coefficient_0", nullptr, table_int("WRCN", 1, 0), ".axt", "header \"WRCN\" entry 1 is 0, not in 1 to 6"},
      {"write_another_coefficient", nullptr, table_int("WRCN", 1, 2), ".axt",
       "header \"CSRI\": WRITE statement group 21 lists 6, not coefficient 2"},
      {"write_into_input", nullptr, table_int("WRFN", 1, 1), ".axt",
       "header \"WRFN\" row 1 names file 1 (\"old\"), which the model does not write"},
      {"write_past_files", nullptr, table_int("WRFN", 1, 3), ".axt", "header \"WRFN\" entry 1 is 3, not in 1 to 2"},
      {"read_from_output", nullptr, table_int("RDFN", 1, 2), ".axt",
       "header \"RDFN\" row 1 names file 2 (\"new\"), which the model does not read"},
      {"write_set_not_within", nullptr, table_int("WRAG", 1, 1), ".axt",
       "header \"WRAG\" row 1 argument 1: set 1 is not within set 3 of coefficient 6"},
      {"read_set_not_within", nullptr, table_int("RDAG", 1, 7), ".axt",
       "header \"RDAG\" row 1 argument 1: set 7 is not within set 6 of coefficient 5"},
      {"formula_map_not_within", nullptr, table_int("FMLM", 3, 1), ".axt",
       "header \"FMLM\": formula 2 argument 1: set 1 is not within set 6"},
      {"subset_of_a_later_set", nullptr, table_int("SSLS", 1, 6), ".axt",
       "header \"IGTN\": SUBSET statement group 8 comes before set 6 is built (group 10)"},
      {"fewer_names_than_the_file", nullptr, table_int("SZUB", 5, 1), ".axt",
       "the sets read with names have 11 of them, header \"STEL\" holds 12"},
      {"empty_set_out_of_place", nullptr, table_int("ELAD", fixture::kDisplayNone, 0), ".axt",
       "set 8: header \"ELAD\" places its names at 0, not at 13 after those of the sets before it", nullptr,
       fixture::trevo12_with_displays},
      {"names_out_of_order", nullptr, table_int("ELAD", 2, 1), ".axt",
       "set 2: header \"ELAD\" places its names at 1, not at"},
      {"product_of_one_set", nullptr, table_int("STEI", 6, 2), ".axt",
       "coefficient 1: projection from set 6, which is not made of two sets"},
      {"projection_onto_other_set", nullptr, table_int("STEI", 6, 1), ".axt",
       "coefficient 2: projection from set 6 onto set 3, not one of the sets it is made of"},
      // A group's list names another coefficient than the formula uses.
      {"formula_coefficient_left_out", nullptr, table_int("CSRI", 7, 2), ".axt",
       "coefficient IRIO4D has no values for the formula of statement group 20 (headers \"NCSR\" and \"CSRI\")"},
      // Values that break what the statements rely on, in trevo12 and in
      // its variant with sets of every source and subsets by numbers.
      {"lhs_element_least", nullptr, table_int("FMLM", 10, kLeast), ".axt",
       "header \"FMLM\": FMLHSMAPINFO element out of range"},
      {"lhs_element_0", nullptr, table_int("FMLM", 16, 0), ".axt", "header \"FMLM\": FMLHSMAPINFO element out of range"},
      {"product_of_unnamed_set", nullptr, table_int("STSI", 6, 4), ".axt",
       "set 6: a product of set 4, which has no element names", nullptr, sources},
      {"read_file_not_in_use", nullptr, table_text("FLSM", 1, "n"), ".axt",
       "header \"FLSM\" entry 1 is not 'y', but file 1 is used by READ 1"},
      {"subset_of_another_type", nullptr, table_int("SSLS", 1, 1), ".axt",
       "subset 1: set 1 is of type 'i' in header \"STTP\", its superset, set 4, of type 'n'", nullptr, sources},
      {"time_last_index_least", nullptr, table_int("STEI", 1, kLeast), ".axt",
       "set 1: headers \"STSI\" and \"STEI\" give indices 1 to -2147483648, 0 of them, where header \"SZUB\" fixes 2",
       nullptr, sources},
      {"time_first_index_greatest", nullptr, table_int("STSI", 1, kGreatest), ".axt",
       "set 1: headers \"STSI\" and \"STEI\" give indices 2147483647 to 2, 0 of them", nullptr, sources},
      {"time_last_index_past", nullptr, table_int("STEI", 1, 3), ".axt", "set 1: headers \"STSI\" and \"STEI\" give indices 1 to 3, 3 of them", nullptr,
       sources},
      {"time_size_bound", nullptr, table_int("SZUB", 1, 65536), ".axt",
       "set 1: headers \"STSI\" and \"STEI\" give indices 1 to 2, 2 of them, where header \"SZUB\" fixes 65536", nullptr, sources},
      {"time_size_least", nullptr, table_int("SZUB", 1, kLeast), ".axt",
       "header \"SZUB\" entry 1 is -2147483648, not in 0 to 2147483647", nullptr, sources},
      {"time_coefficient_unlisted", nullptr, table_int("STIS", 1, 1), ".axt",
       "set 1: header \"STIS\" names coefficient 1, which its SET statement group 3 does not list in header \"CSRI\"",
       nullptr, sources},
      {"time_coefficient_real", nullptr, table_int("STIE", 1, 5), ".axt",
       "set 1: header \"STIE\" names coefficient 5, which does not hold integers", nullptr, sources},
      {"subset_file_0", nullptr, table_int("SSEF", 1, 0), ".axt",
       "subset 1: header \"SSEF\" names no file to read its element numbers from", nullptr, sources},
      {"subset_file_past", nullptr, table_int("SSEF", 2, 4), ".axt", "header \"SSEF\" entry 2 is 4, not in 0 to 3",
       nullptr, sources},
      {"subset_file_output", nullptr, table_int("SSEF", 1, 2), ".axt",
       "subset 1: header \"SSEF\" names file 2 (\"new\", form 'h') to read its element numbers from, not a Header "
       "Array file the model reads",
       nullptr, sources},
      {"unnamed_set_placed_1", nullptr, table_int("ELAD", 4, 1), ".axt",
       "set 4: header \"ELAD\" places its names at 1, but the set has no element names", nullptr, sources},
      {"unnamed_set_placed_2", nullptr, table_int("ELAD", 4, 2), ".axt", "set 4: header \"ELAD\" places its", nullptr,
       sources},
      {"sets_file_not_in_use", nullptr, table_text("FLSM", 3, "n"), ".axt",
       "header \"FLSM\" entry 3 is not 'y', but file 3 is used by set 5", nullptr, sources},
      {"names_from_output", nullptr, table_int("STEF", 5, 2), ".axt",
       "set 5: header \"STEF\" names file 2 (\"new\", form 'h') to read its element names from", nullptr, sources},
      {"names_from_text_file", nullptr, table_text("FLFM", 3, "t"), ".axt",
       "set 5: header \"STEF\" names file 3 (\"old\", form 't') to read its element names from", nullptr, sources},
      // Letters that ask a later routine for what the other tables do not
      // hold.
      {"subset_by_names_of_unnamed", nullptr, table_text("SSTP", 1, "e"), ".axt",
       "subset 1 (header \"SSTP\" 'e'): set 4 has no element names", nullptr, sources},
      {"subset_complement_of_plain", nullptr, table_text("SSTP", 1, "C"), ".axt",
       "subset 1 (header \"SSTP\" 'C'): set 1 is not a complement set"},
      {"file_status_without_name", nullptr, table_text("FLST", 1, "a"), ".axt",
       "header \"FLST\" entry 1 is 'a', but header \"FLAN\" gives file 1 no actual name"},
      {"read_of_mapping_values", nullptr, table_text("RDTP", 1, "e"), ".axt",
       "header \"RDTP\" entry 1 is 'e', but READ 1 reads coefficient 5, not a set mapping"},
      {"write_one_set_of_coefficient", nullptr, table_text("WRTP", 1, "s"), ".axt",
       "header \"WRTP\" entry 1 is 's', but WRITE 1 writes 6, not minus a set"},
      {"write_mapping_form", nullptr, table_text("WRMT", 1, "c"), ".axt",
       "header \"WRMT\" entry 1 is 'c', but WRITE 1 writes 6, not a set mapping of one argument"},
      {"plain_set_condition_names", nullptr, table_text("ELST", 5, "F"), ".axt",
       "set 5: header \"ELST\" is 'F', the names of another kind of set", nullptr, sources},
      {"plain_set_index_names", nullptr, table_text("ELST", 5, "i"), ".axt",
       "set 5: header \"ELST\" is 'i', the names of another kind of set", nullptr, sources},
      {"product_ranked_names", nullptr, table_text("ELST", 6, "R"), ".axt",
       "set 6: header \"ELST\" is 'R', not the names of a set of kind -140"},
      {"listed_names_size_found", nullptr, table_text("STZS", 2, "e"), ".axt",
       "set 2: header \"STZS\" is 'e', but the set's names and size are on the Table file"},
      // Letters that a run reaches only through what the other tables
      // cannot give: VoduRar marks outside a VoduRar part, a subset that
      // follows from no chain, a variable written where there are none.
      {"vodurar_mapping_in_plain_formula", nullptr, table_text("CSPI", 1, "y"), ".axt", "header \"CSPI\" entry 1 is 'y', but statement group 12, outside the VoduRar part, lists coefficient 1"},
      {"vodurar_set_statement", nullptr, table_text("IGPS", 3, "y"), ".axt", "header \"IGPS\" entry 3 is 'y', but set 1 of its SET statement has 'n' in header \"STPS\""},
      {"vodurar_product_statement", nullptr, table_text("IGPS", 10, "y"), ".axt", "header \"IGPS\" entry 10 is 'y', but set 6 of its SET statement has 'n'"},
      {"subset_from_no_chain", nullptr, table_text("SSTP", 1, "s"), ".axt", "subset 1 (header \"SSTP\" 's'): set 1 is not a subset of set 4 through two or more of the subsets before it"},
      {"write_of_no_variable", nullptr, table_text("WRVL", 1, "v"), ".axt", "header \"WRVL\" entry 1 is 'v', but header \"WRVR\" has WRITE 1 write no variable"},
      {"output_as_text", nullptr, table_text("FLFM", 2, "t"), ".axt", "header \"FLTO\" entry 2 is \"\", but WRITE 1 writes file 2 as text: not row, col, sse or sso"},
      {"listed_set_status_k", nullptr, table_text("ELST", 1, "k"), ".axt",
       "set 5: header \"ELAD\" places its elements at 11, beyond the 10 names of the sets read with names"},
      {"unnamed_set_status_k", nullptr, table_text("ELST", 4, "k"), ".axt", "set 4: header \"SZUB\" asks for more element names than header \"STEL\" holds (4)", nullptr, sources},
      {"table_write_without_columns", nullptr, table_text("WRTB", 1, "S"), ".axt",
       "header \"WRCV\": table WRITE 1 of statement group 21 has no coefficient or variable in its first column"},
      {"table_write_type", nullptr, table_text("WRTB", 1, "y"), ".axt", "header \"WRTB\" entry 1 is 'y', not n, S, L or N, for WRITE 1 of statement group 21"},
      // A group or header the set-up needs is missing: its reader's own
      // stop, a data error naming the file.
      {"statement_groups_missing", without_group("BCBC"), nullptr, ".axs", "", "(E-Header \"BCBC\" not found)"},
      {"statement_head_missing", without_group("BPNF"), nullptr, ".axs", "", "(E-Header \"BPNF\" not found)"},
      {"table_source_names_missing", nullptr, without_header("TSFN"), ".axt", "", "(E-Did not find TSFN on file)"},
      {"table_set_sizes_missing", nullptr, without_header("SZUB"), ".axt", "", "E-"},
      // Flags of the Statement head that no model's pair holds together.
      {"shared_memory_flag", [](Records& r) { set_head(r, "BPNF", 1, 12, 1); }, nullptr, ".axs", "",
       "(E-Expect UCSHM false)"},
      {"low_memory_flag", [](Records& r) { set_head(r, "BPNF", 1, 1, 1); }, nullptr, ".axs", "",
       "(E-Program flag inconsistency)"},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir;
    const auxtest::ProgramRun r = run(c, dir);
    // The full path is expected, not just the file's name, so the message has to name the file of
    // this case's folder.
    const std::string file = (dir / "trevo12").string() + c.file;
    // At most the last 600 characters, for the failure text. The comparison guards the unsigned
    // subtraction: an output of 200 characters starts from 0, one of 1000 from 400.
    const std::string tail = r.out.substr(r.out.size() > 600 ? r.out.size() - 600 : 0);
    EXPECT_EQ(r.status, 1) << tail;
    // A stop with its own message does not carry the file's name in the same text, so the two are
    // looked for separately and may stand anywhere in the output. This is looser than the other
    // branch.
    if (c.message != nullptr) {
      EXPECT_THAT(r.out, HasSubstr(c.message)) << tail;
      EXPECT_THAT(r.out, HasSubstr(file)) << tail;
    } else {
      // One unbroken text, so the file and the complaint must belong to the same message. For
      // group_table_number_0 it is "E-Corrupted data: ", the path ending in trevo12.axt, ": " and
      // then the words about entry 12 of IGTN.
      EXPECT_THAT(r.out, HasSubstr("E-Corrupted data: " + file + ": " + c.what)) << tail;
    }
    EXPECT_THAT(r.out, Not(HasSubstr("completed without error")));
    // A sanitizer may print its report and let the program go on to the expected stop, in which
    // case the status and the message alone would not show it.
    EXPECT_THAT(r.out, Not(HasSubstr("Sanitizer")));
    // A refused pair must leave the user's data alone: the input file is compared whole with what
    // was written before the run.
    EXPECT_EQ(testing_child::read_file((dir / "trevo12in.har").string()), input_) << "input changed";
    // In these rows a count of the Statement file is too big for a header of the Table file, and
    // the message names both. The second path depends on the build folder and cannot stand in the
    // table, so it is added here. For numst_huge the text ends with header "STNM" of, the path of
    // trevo12.axt and "holds (". The number after the bracket is not compared.
    if (std::string_view(c.what).ends_with(" of ")) {
      EXPECT_THAT(r.out, HasSubstr(c.what + (dir / "trevo12").string() + ".axt holds (")) << tail;
    }
  }
}

// Refusals with a message of their own: the lines just before the stop
// name the file(s) whose values break the relation.
TEST_F(AuxFilesCorrupt, OwnRefusalsNameTheFilesNearTheStop) {
  using Records = std::vector<std::string>;
  // Uses CorruptCase for the change and the model, but this test does not read its file and what;
  // the files expected are those in named. The message must be set in each row, since it is
  // searched for as a C string.
  struct NamedCase {
    CorruptCase c;
    std::vector<const char*> named;  // suffixes of the files the lines before the stop name
  };
  // The relation decides which files are named. In table_bigger_than_count the Statement file's
  // count falls to 1 while the Table file holds 6 values; either could be the damaged one, so both
  // are expected. In mappings_fewer_than_held the count 1 and the 4 values are both in the Table
  // file, so it alone is.
  const NamedCase cases[] = {
      {{"table_bigger_than_count", [](Records& r) { set_head(r, "BPNF", 2, 0, 1); }, nullptr, ".axt", "", "holds 6 values, room for 1"},
       {".axs", ".axt"}},
      {{"group_lists_count_0", [](Records& r) { set_head(r, "BENF", 2, 1, 0); }, nullptr, ".axt", "",
        "header \"NCSR\" entry"},
       {".axs", ".axt"}},
      {{"mappings_fewer_than_held", nullptr, table_int("NOMF", 1, 1), ".axt", "", "header \"MFDM\" holds 4 values, room for 1"},
       {".axt"}},
      {{"merqo_release", nullptr, table_int("XXPR", 2, 0), ".axt", "", "(E-MERQO and libraries from different HOLVARD releases)"},
       {".axt"}},
      {{"statement_version", [](Records& r) { set_head(r, "XSVN", 1, 0, 0); }, nullptr, ".axs", "",
        "(E-Incompatible Auxiliary files)"},
       {".axs"}},
      {{"module_does_not_fit", nullptr, table_int("CNIN", 6, 0), ".axt", "", "(E-Auxiliary files do not fit this program)"},
       {".axs", ".axt"}},
      {{"low_memory_and_runtss", [](Records& r) { set_head(r, "BPNF", 1, 6, -1); }, nullptr, ".axs", "",
        "(E-LOWMEM and RUNTSS incompatible)"},
       {".axs"}},
      {{"no_actions", [](Records& r) { set_head(r, "BPNF", 3, 2, 0); }, nullptr, ".axs", "", "(E-No actions to carry out)"},
       {".axs"}},
      {{"subset_not_satisfied", nullptr, table_int("SSBS", 2, 1), ".axt", "", "(E-Subset declaration not satisfied)"},
       {".axt"}},
      {{"lhs_map_outside_set", nullptr, table_int("FMLM", 9, -1), ".axt", "", "(E-Argument out of range)"}, {".axt"}},
  };
  for (const NamedCase& n : cases) {
    SCOPED_TRACE(n.c.name);
    fs::path dir;
    const auxtest::ProgramRun r = run(n.c, dir);
    // The position of the message, not just its presence, is needed: the file names are looked for
    // close to it.
    const std::size_t stop = r.out.find(n.c.message);
    if (stop == std::string::npos) {
      ADD_FAILURE() << r.out.substr(r.out.size() > 600 ? r.out.size() - 600 : 0);
      // Without the message there is no place to look around, so the case ends here with the end
      // of the output as its failure text, and the next one runs.
      continue;
    }
    EXPECT_EQ(r.status, 1);
    // The stop's line and the few before it.
    std::size_t from = stop;
    for (int k = 0; k < 8 && from > 0; ++k) from = r.out.rfind('\n', from - 1);
    const std::string near = r.out.substr(from == std::string::npos ? 0 : from, stop - from + 80);
    // The names are looked for in the excerpt and not in the whole output, so a path printed much
    // earlier in the run does not count as naming the file at the stop.
    for (const char* suffix : n.named) EXPECT_THAT(near, HasSubstr((dir / "trevo12").string() + suffix)) << near;
    // Compared after each run, while input_ still holds the file written for this case.
    EXPECT_EQ(testing_child::read_file((dir / "trevo12in.har").string()), input_) << "input changed";
  }
}

}  // namespace
}  // namespace hv
