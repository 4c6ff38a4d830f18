// Tests of the header-file checks and the header lists they use: type
// checks, header search and lists on sequential files, header metadata,
// set-element counts, duplicate headers and closing a new file under each
// duplicate-header policy.
#include "har/file_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/header_info.h"
#include "har/header_lists.h"
#include "sys/end_policies.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

using hartest::i4;
using hartest::rec;

// Exercises the header checks on small files and hand-made indexes. Record files are built byte by
// byte, opened on this unit and searched or listed; metadata tests fill the unit's index directly
// and need no file. Calls expected to stop run through HAR_EXPECT_STOP, which is given an exit
// code and a piece of output. The closing tests take fresh units and set the policy before each
// close. Because this one unit serves several tests, each use must close it or remove its index
// before the next.
constexpr int kUnit = 891;

// Ends a child after a call that returns, so that its output can be checked.
[[noreturn]] void leave(int code) {
  // _Exit runs no exit handlers and need not flush open streams, so the output is flushed first;
  // otherwise the text to be checked could be lost.
  std::fflush(nullptr);
  std::_Exit(code);
}

void open_seq(const std::string& path, fio::Access access = fio::Access::sequential) {
  fio::OpenSpec s;
  s.unit = kUnit;
  s.name = path;
  // The file must already exist, so put_file comes before this call.
  s.status = fio::Status::old;
  s.access = access;
  s.form = fio::Form::unformatted;
  // A failed assertion here leaves only this helper; the calling test goes on with the unit not
  // open.
  ASSERT_EQ(fio::open(s), 0);
}

// A header in the unit's index with a DATA sub-header.
void index_header(std::int32_t unit, const char* name, std::vector<std::int64_t> dims, char type,
                  const char* dtype = "03") {
  // The index is made only when missing, so repeated calls add headers to one index. That is also
  // why a test must remove it before the unit is used for other headers.
  if (!unit_has_har_index(unit)) ensure_har_file_index(unit);
  header_index* hx = nullptr;
  header_index_init(hx);
  hx->header_name = str(name);
  // Only "03" gives version 3; another type such as "1C" gives version 1.
  hx->headerversion = std::string(dtype) == "03" ? 3 : 1;
  header_info* d = nullptr;
  header_info_init(d);
  d->data_type = type;
  d->onfile_dim = std::move(dims);
  d->onfile_dtype = dtype;
  dict_str_header_info_set(hx->hinfo_dict, str("DATA"), d);
  header_info_release(d);
  add_header_to_har_file(unit, hx);
  header_index_release(hx);
  // The name is recorded in file order separately from the index entry, so the calls of
  // index_header set the order of the list.
  record_header_in_file_order(unit, str(name));
}

TEST(FileChecks, DataTypeChecks) {
  std::string errmes(70, ' ');
  bool ok = false;
  hvcdt2(false, "d", "r", ok, errmes);
  EXPECT_TRUE(ok);
  hvcdt2(true, "i", "i", ok, errmes);
  EXPECT_TRUE(ok);
  // The call should return, not stop, so the child turns dtok into its exit code. dtok starts as
  // true, hence code 8 shows that the call itself set it to false.
  HAR_EXPECT_STOP(
      {
        bool dtok = true;
        std::string e(70, ' ');
        hvcdt2(true, "d", "r", dtok, e);
        leave(dtok ? 7 : 8);
      },
      8, "Expected double precision data but found real data on the file.");
  // The two types are equal, yet hvcdt stops, because it refuses "d" before any comparison. The
  // stops made with prog_err_id are expected to end with code 4.
  HAR_EXPECT_STOP(hvcdt("d", "d", ok, errmes), 4, "E-Unexpected EXTP: d");
  HAR_EXPECT_STOP(hvcdt2(true, "r", "x", ok, errmes), 4, "E-Unexpected NEWTP: x");
}

TEST(FileChecks, SearchAndListOnSequentialFile) {
  const std::string path = hartest::scratch_dir() + "/seq.bin";
  // Two headers, each a record with the name followed by a data record that opens with four
  // blanks.
  hartest::put_file(path, rec("ABCD") + rec("    " + i4(1) + i4(1)) + rec("EFGH") + rec("    xyz"));
  open_seq(path);
  std::string errmes(70, ' ');
  std::string work(4, ' ');
  bool found = false;
  psfils(kUnit, "EFGH", work, found, errmes);
  EXPECT_TRUE(found);
  // ABCD lies before the current position: found after one rewind.
  psfils(kUnit, "ABCD", work, found, errmes);
  EXPECT_TRUE(found);
  std::string r;
  // After a successful search the next record is the data of the header found, not its name.
  ASSERT_EQ(fio::read_record(kUnit, r), 0);
  EXPECT_EQ(r.substr(0, 4), "    ");
  psfils(kUnit, "ZZZZ", work, found, errmes);
  EXPECT_FALSE(found);
  ASSERT_EQ(fio::read_record(kUnit, r), 0);  // rewound
  EXPECT_EQ(r, "ABCD");

  std::int32_t nhead = -1;
  lsthd2(kUnit, true, false, 0, "MMHEAD", {}, nhead, errmes);
  EXPECT_EQ(nhead, 2);
  // The strings start full of asterisks, so the comparison with blank-padded names proves that all
  // 40 characters are written.
  std::vector<std::string> head(2, std::string(40, '*'));
  lsthd2(kUnit, false, false, 2, "MMHEAD", head, nhead, errmes);
  EXPECT_EQ(head[0], hartest::pad("ABCD", 40));
  EXPECT_EQ(head[1], hartest::pad("EFGH", 40));
  // Listing leaves the file rewound, so the first name is read again.
  ASSERT_EQ(fio::read_record(kUnit, r), 0);
  EXPECT_EQ(r, "ABCD");
  hartest::close_unit(kUnit);

  // The work string must be as long as the name sought: 5 characters against 4 stop the run.
  std::string w5(5, ' ');
  HAR_EXPECT_STOP(psfils(kUnit, "ABCD", w5, found, errmes), 4, "CHAR and TMPCH not the same length");
  std::vector<std::string> shorty(2, std::string(12, ' '));
  HAR_EXPECT_STOP(lsthd2(kUnit, false, false, 2, "MMHEAD", shorty, nhead, errmes), 4,
                  "E-Strings in HEAD() array may be too short");
}

// On a stream unit the list walks the record framing itself: a damaged
// length running past the end of the file ends the list there, before any
// room is taken for the record.
TEST(FileChecks, ListOnStreamEndsAtALengthBeyondTheFile) {
  const std::string path = hartest::scratch_dir() + "/stream.bin";
  // The third record claims 2,000,000,000 bytes but only the 4 of EFGH follow, so ABCD alone is
  // counted and nhead is 1.
  hartest::put_file(path, rec("ABCD") + rec("    " + i4(1)) + i4(2000000000) + "EFGH");
  open_seq(path, fio::Access::stream);
  std::string errmes(70, ' ');
  std::int32_t nhead = -1;
  lsthd2(kUnit, true, false, 0, "MMHEAD", {}, nhead, errmes);
  EXPECT_EQ(nhead, 1);
  hartest::close_unit(kUnit);
}

TEST(FileChecks, HeaderMetadataCounts) {
  index_header(kUnit, "STRS", {3, 4}, 'c');
  index_header(kUnit, "1CHD", {12}, 'c', "1C");
  index_header(kUnit, "DBLE", {2, 5}, 'd');
  std::string errmes(70, ' ');
  std::int32_t n = 0;
  // The size is the product of the dimensions: 3 x 4 = 12.
  hahmd1(kUnit, str("STRS"), n, errmes);
  EXPECT_EQ(n, 12);
  hahmd0(kUnit, str("1CHD"), n, errmes);
  EXPECT_EQ(n, 12);
  char found = ' ';
  std::int32_t numdim = 0;
  std::array<std::int32_t, 15> dimsz{};
  // The stored type "d" is reported as "r". The two dimensions 2 and 5 give n = 10, and the entry
  // after them is set to 1, not left at its initial 0.
  hahmd7(kUnit, str("DBLE"), true, false, false, ' ', found, numdim, dimsz, n, errmes);
  EXPECT_EQ(found, 'r');
  EXPECT_EQ(numdim, 2);
  EXPECT_EQ(dimsz[1], 5);
  EXPECT_EQ(dimsz[2], 1);
  EXPECT_EQ(n, 10);
  // r and d are taken for one another; integers for reals are not.
  hahmd7(kUnit, str("DBLE"), true, false, true, 'r', found, numdim, dimsz, n, errmes);
  HAR_EXPECT_STOP(hahmd7(kUnit, str("DBLE"), true, false, true, 'i', found, numdim, dimsz, n, errmes), 1,
                  "E-Unexpected data type");
  // Without this the next test would add its headers to this index, since index_header keeps one
  // that exists.
  remove_har_file_index(kUnit);
}

TEST(FileChecks, SetElementCounts) {
  std::string errmes(70, ' ');
  bool stelav = false;
  std::string stelst(3, ' ');
  std::int32_t size = -1;
  const std::vector<std::int32_t> ssz = {3, 5, -1};
  // STEL has size 25 while the non-negative sizes in ssz add up to 8, so the result shows which
  // source was used.
  index_header(kUnit, "STEL", {25}, 'c');
  hvhmel(kUnit, "ha", 3, 3, ssz, stelav, stelst, size, errmes);
  EXPECT_TRUE(stelav);
  EXPECT_EQ(size, 25);
  // STEL has to be gone before the ELST part begins on the same unit.
  remove_har_file_index(kUnit);

  const std::string path = hartest::scratch_dir() + "/elst.bin";
  hartest::put_file(path, rec("ELST") + rec("    " + i4(1) + i4(3) + i4(3) + "kuk"));
  open_seq(path);
  hvhmel(kUnit, "4b", 3, 3, ssz, stelav, stelst, size, errmes);
  EXPECT_TRUE(stelav);
  EXPECT_EQ(stelst, "kuk");
  // Only the first set counts: the second is marked "u", and the third is "k" but has size -1.
  EXPECT_EQ(size, 3);
  hartest::close_unit(kUnit);
  // Opened anew so that the search for the headers starts at the beginning of the file.
  open_seq(path);
  HAR_EXPECT_STOP(hvhmel(kUnit, "4b", 3, 2, ssz, stelav, stelst, size, errmes), 4, "E-NUMST problem");
  hartest::close_unit(kUnit);

  hartest::put_file(path, rec("XXXX"));
  open_seq(path);
  // Neither header is present. stelav and size still hold true and 3 from the earlier call, so
  // false and 0 must come from this one.
  hvhmel(kUnit, "4b", 3, 3, ssz, stelav, stelst, size, errmes);
  EXPECT_FALSE(stelav);
  EXPECT_EQ(size, 0);
  hartest::close_unit(kUnit);
}

TEST(FileChecks, DuplicateHeaders) {
  auto mixed_case = [] {
    const std::vector<std::string> h = {"A", "b", "C", "B"};
    bool dist = true;
    std::string e(70, ' ');
    duphd(4, 4, h, dist, e);
    // Code 9 requires both results at once, the cleared flag and the warning text; the output is
    // then compared for the positions 2 and 4.
    leave(!dist && e.substr(0, 19) == "W-Duplicate headers" ? 9 : 8);
  };
  HAR_EXPECT_STOP(mixed_case(), 9, "        2                  b\n        4                  B\n");
  auto three_times = [] {
    // The third copy is the last name, which the outer loop never reaches as a starting point; it
    // has to be listed under position 1.
    const std::vector<std::string> h = {"abcd", "x", "y", "z", "ABCD", "p", "q", "r", "Abcd"};
    bool dist = true;
    std::string e(70, ' ');
    duphd(9, 9, h, dist, e);
    leave(9);
  };
  HAR_EXPECT_STOP(three_times(), 9,
                  "HEADER\n        1                  abcd\n        5                  ABCD\n        9                  "
                  "Abcd\n");
  const std::vector<std::string> h = {"A", "B"};
  // Starts as false, so true must be set by the call. The message stays blank when there are no
  // duplicates.
  bool dist = false;
  std::string e(70, ' ');
  duphd(2, 2, h, dist, e);
  EXPECT_TRUE(dist);
  EXPECT_EQ(e, std::string(70, ' '));
}

// A new Header Array file, opened by the openers on a unit of the
// registry, whose headers are A, b, C, B (or none).
struct NewFile {
  std::int32_t unit = 0;
  std::string path;
};
// Removes a file left by an earlier step, since it is opened as new, and returns with the unit
// still open for clnw4bh4 to close. The path is the same each time. The index is made even without
// headers, and the duplicates "b" and "B" exist only there, not as records in the file.
NewFile new_file(bool duplicates) {
  NewFile f;
  f.path = hartest::scratch_dir() + "/new.har";
  std::filesystem::remove(f.path);
  f.unit = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(f.unit, f.path, "new", "header", ok, e);
  EXPECT_TRUE(ok);
  ensure_har_file_index(f.unit);
  if (duplicates) {
    for (const char* n : {"A", "b", "C", "B"}) index_header(f.unit, n, {1}, 'r');
  }
  return f;
}

void set_policy(char p) {
  // The occurrence is passed as "n", the counterpart of the "y" that clnw4bh4 hands over when it
  // finds duplicates.
  std::string fat(1, p), occ(1, 'n'), e(70, ' ');
  hvdphs("s", fat, occ, 0, e);
}

class ClosingNewFile : public filetest::FileTest {};

TEST_F(ClosingNewFile, UnderEachPolicy) {
  std::string errmes(70, ' ');
  // Policies w and i: the warning, the file kept, "W-Duplicate headers" returned.
  NewFile f;
  for (const char policy : {'w', 'i'}) {
    set_policy(policy);
    f = new_file(true);
    errmes.assign(70, ' ');
    // The close runs inside terminal_of so that its report is captured as text.
    const std::string out = filetest::terminal_of([&] { clnw4bh4(f.unit, "keep", true, errmes); });
    EXPECT_NE(out.find("Headers above are on file"), std::string::npos) << policy;
    EXPECT_TRUE(std::filesystem::exists(f.path)) << policy;
    EXPECT_FALSE(fio::is_open(f.unit)) << policy;
    // The warning set by duphd must still be in errmes after the policy call and the final close,
    // both of which come later.
    EXPECT_EQ(errmes.substr(0, 19), "W-Duplicate headers") << policy;
  }
  // Status DELETE: closed and deleted without a list.
  f = new_file(true);
  // Written in capitals to check that the status is recognised in either case.
  clnw4bh4(f.unit, "DELETE", true, errmes);
  EXPECT_FALSE(std::filesystem::exists(f.path));
  // No headers: no warning.
  f = new_file(false);
  std::string quiet(70, ' ');
  clnw4bh4(f.unit, "keep", true, quiet);
  EXPECT_EQ(quiet, std::string(70, ' '));
  EXPECT_TRUE(std::filesystem::exists(f.path));

  // Policies d and k end the run; the file is deleted or kept first.
  auto close_under = [](char policy) {
    set_policy(policy);
    // The file is made inside the child, under the same path as f.path, so the parent can check
    // afterwards whether it was kept or deleted.
    const NewFile g = new_file(true);
    std::string em(70, ' ');
    clnw4bh4(g.unit, "keep", true, em);
  };
  HAR_EXPECT_STOP(close_under('d'), 1, "This new Header Array file deleted because of the above errors.");
  EXPECT_FALSE(std::filesystem::exists(f.path));
  HAR_EXPECT_STOP(close_under('k'), 1, "This new Header Array file kept despite the above errors.");
  EXPECT_TRUE(std::filesystem::exists(f.path));
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

class EchoLine : public filetest::FileTest {};

TEST_F(EchoLine, SizesHeaderAndSwitch) {
  std::string errmes(70, ' ');
  hvseha("on", errmes);
  // The three shapes test how sizes are shortened: 4, 1, 5 keeps its inner 1 and gives 4x1x5; 6, 1
  // drops the trailing 1 and gives 6; 1, 1, 1 still shows a single 1.
  const std::vector<std::int64_t> s1 = {4, 1, 5};
  const std::vector<std::int64_t> s2 = {6, 1};
  const std::vector<std::int64_t> s3 = {1, 1, 1};
  std::string out = filetest::terminal_of([&] {
    rprwhsv3("w", "i", 3, s1, 1, true, "ABCD", 78, errmes);
    // The header flag is false, so the line has no header part.
    rprwhsv3("r", "r", 2, s2, 1, false, "", 78, errmes);
    // The 12 is the string length, which appears in the line for character data only.
    rprwhsv3("r", "c", 3, s3, 12, true, "NAME", 78, errmes);
  });
  EXPECT_EQ(out,
            " (Written integer array, size 4x1x5, header \"ABCD\".)\n"
            " (Read real array, size 6.)\n"
            " (Read array of strings, each of length 12, size 1, header \"NAME\".)\n");
  // A line beyond the width limit is written whole.
  out = filetest::terminal_of([&] { rprwhsv3("w", "r", 3, s1, 1, true, "ABCD", 30, errmes); });
  EXPECT_EQ(out, " (Written real array, size 4x1x5, header \"ABCD\".)\n");
  hvseha("off", errmes);
  // With the echo off, even the unknown action "x" and type "zz" must pass without output or a
  // stop.
  out = filetest::terminal_of([&] { rprwhsv3("x", "zz", 3, s1, 1, true, "ABCD", 1, errmes); });
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace hv
