// Tests of header metadata for callers: compiled metadata, the basic and
// the set and element records, the coefficient text, copies, size tests
// and the stops, over sub-header structures put into a unit's index.
#include "har/metadata.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "har/container.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/header_info.h"
#include "core/state.h"
#include "har/build_header.h"
#include "har/write_header.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

// Builds sub-header structures by hand in the index of one unit, has the metadata routines compile
// them, and checks the resulting records field by field. A test creates a Fixture, which puts one
// header into the index, adds sub-headers to it, and ties them to "DATA" through friends lists and
// the name pairs in "SetElStruc". Because the unit number is shared, the fixture's destructor
// drops the index again, so no header leaks into the next test. Structures that must be refused
// are checked by the stop code and a piece of the message. The class near the end works on a real
// file instead, to show data being fetched into the index later.
constexpr std::int32_t kUnit = 871;

// Builds one header's sub-headers in the index of kUnit.
struct Fixture {
  header_index* hx = nullptr;
  explicit Fixture(const char* name, std::int32_t version = 3) {
    if (!unit_has_har_index(kUnit)) ensure_har_file_index(kUnit);
    header_index_init(hx);
    hx->header_name = str(name);
    hx->headerversion = version;
    add_header_to_har_file(kUnit, hx);
  }
  ~Fixture() {
    header_index_release(hx);
    remove_har_file_index(kUnit);
  }
  // The returned pointer carries no reference of its own. It is valid only while the header's
  // dictionary holds the entry, so callers must not release it.
  header_info* sub(const char* name, const char* role = "") {
    header_info* h = nullptr;
    header_info_init(h);
    h->role = str(role);
    dict_str_header_info_set(hx->hinfo_dict, str(name), h);
    header_info* kept = h;
    header_info_release(h);  // the dictionary keeps it alive
    return kept;
  }
  // The strings go straight into in_data as a one-dimensional array, so compiling the metadata
  // needs no file behind the unit.
  header_info* strings(const char* name, const char* role, const std::vector<std::string>& v) {
    header_info* h = sub(name, role);
    auto s = make_owned<str>(static_cast<std::int64_t>(v.size()));
    for (std::size_t k = 0; k < v.size(); ++k) (*s)[k] = str(v[k]);
    const std::vector<std::int64_t> dd = {static_cast<std::int64_t>(v.size())};
    set_data(h->in_data, owned_args(s), true, &dd);
    h->data_type = 'c';
    return h;
  }
  // Only the on-file description is filled and in_data stays empty: the sizes the tests expect
  // come from onfile_dim, not from values in memory.
  header_info* data(const std::vector<std::int64_t>& dims, char type = 'r', const char* dtype = "03") {
    header_info* h = sub("DATA");
    h->data_type = type;
    h->onfile_dim = dims;
    h->onfile_dtype = dtype;
    h->onfile_storage = "FULL";
    return h;
  }
  static void befriend(header_info* h, const char* friend_name) { list_str_append(h->friends_list, str(friend_name)); }
  // The value goes into an "ElAddress" sub-header of its own, which becomes a friend of sub-header
  // `ind`. That sub-header must be added first, because befriend writes to the entry looked up
  // here. The lookup hands out a reference, hence the release at the end.
  void address(const char* ind, const char* addr_name, std::int32_t value) {
    header_info* a = sub(addr_name, "ElAddress");
    auto v = make_owned<std::int32_t>(1, value);
    const std::vector<std::int64_t> one = {1};
    set_data(a->in_data, owned_args(v), true, &one);
    header_info* e = nullptr;
    dict_str_header_info_get(hx->hinfo_dict, str(ind), e);
    befriend(e, addr_name);
    header_info_release(e);
  }
};

// C(REG, NUM, "usa":DST): REG all of 3 elements, NUM an integer set of 2,
// usa element 2 of DST; with long name and coefficient name.
void coefficient(Fixture& f) {
  // The extents have to agree with the sets below: 3 for the three names of REG, 2 for NUM, which
  // has no names to compare with, and 1 for DST, since a single element takes one position.
  header_info* d = f.data({3, 2, 1});
  f.strings("0001", "LongName", {"The long name"});
  f.strings("0002", "SymName", {"C"});
  // The strings come in pairs, one pair for each dimension in order: the set name, then the
  // sub-header that describes the argument.
  f.strings("0003", "SetElStruc", {"REG", "0004", "NUM", "0005", "DST", "0006"});
  f.strings("0004", "ElementSet", {"north", "south", "east"});
  f.sub("0005", "IntegerSet");
  f.strings("0006", "ElementInd", {"usa"});
  f.address("0006", "0007", 2);
  Fixture::befriend(d, "0001");
  Fixture::befriend(d, "0002");
  Fixture::befriend(d, "0003");
}

TEST(Metadata, CoefficientWithSetsSubsetAndElement) {
  Fixture f("IRIO");
  coefficient(f);
  har_meta_type m;
  // The header was added as "IRIO" and is asked for in lower case, so this also checks that the
  // case of the name does not matter.
  compile_har_meta_data(kUnit, str("irio"), str("DATA"), m);
  EXPECT_EQ(m.longname.chars(), "The long name");
  EXPECT_EQ(m.symname.chars(), "C");
  ASSERT_TRUE(m.setnames);
  EXPECT_EQ(m.argstatus, (std::vector<char>{'k', 'u', 'e'}));
  // Positions in the pool count from 1. REG takes slots 1 to 3, NUM has no names and gets 0, and
  // usa follows in slot 4, which makes the pool size 4.
  EXPECT_EQ(m.startinstel, (std::vector<std::int32_t>{1, 0, 4}));
  // The 2 is the value stored by address(): the place of usa within DST, not its place in the
  // pool. Arguments that are not elements have 0.
  EXPECT_EQ(m.argpos, (std::vector<std::int32_t>{0, 0, 2}));
  EXPECT_EQ(list_str_size(m.stel), 4);
  EXPECT_EQ(m.maxsetlen, 3);
  EXPECT_EQ(m.maxellen, 5);
  destroy_meta(m);
  EXPECT_FALSE(m.setnames);

  tphabasicinfo b;
  tphasetandeltinfo s;
  translate_header_info(kUnit, str("IRIO"), std::nullopt, &b, &s);
  EXPECT_EQ(b.header, hartest::pad("IRIO", 40));
  EXPECT_EQ(b.datatype, "re");
  EXPECT_EQ(b.stmeth, "FULL");
  EXPECT_EQ(b.numdims, 3);
  EXPECT_EQ(b.totalarraysizei8, 6);
  // Entries beyond numdims are 1 rather than 0, so a product over more dimensions than the header
  // has still gives 6.
  EXPECT_EQ(b.sizearrayi8[3], 1);
  EXPECT_EQ(b.sizearrayi8[14], 1);
  EXPECT_TRUE(b.knownumsetandelt);
  EXPECT_EQ(b.numseteltherei8, 4);
  EXPECT_EQ(b.longname, hartest::pad("The long name", 1024));

  EXPECT_TRUE(s.coeffdimknown);
  EXPECT_TRUE(s.setinfoknown);
  EXPECT_EQ(s.coeffdim, 3);
  EXPECT_EQ(s.csname, hartest::pad("C", 40));
  EXPECT_EQ(s.setnames[2], hartest::pad("DST", 40));
  EXPECT_EQ(s.argelno[2], 2);
  EXPECT_EQ(s.argelad[2], 4);
  EXPECT_EQ(s.argelad[1], 0);
  // argeltnames is filled in the order of the element arguments, not by argument number: usa
  // belongs to the third argument but sits in entry 0, while argelno and argelad use entry 2.
  EXPECT_EQ(s.argeltnames[0], hartest::pad("usa", 40));
  // Still the initial value: translating a header does not work out this count.
  EXPECT_EQ(s.numsetargwitheltshere, -1);
  EXPECT_EQ(s.lenstringsinstel, 5);
  EXPECT_EQ(s.numstringsinstel, 4);
  EXPECT_EQ(s.totalsizestel, 20);
  // Each name takes a slot as wide as the longest one, 5 characters, so "east" gets one blank and
  // "usa" two, and 4 slots make 20 characters.
  EXPECT_EQ(*s.stel, "northsoutheast usa  ");
  EXPECT_EQ(s.coeffplusargsasstring, hartest::pad("C(REG,NUM,\"usa\":DST)", 128));
}

TEST(Metadata, HeaderWithoutSetInformation) {
  Fixture f("ABCD");
  header_info* d = f.data({3, 4}, 'i');
  f.strings("0001", "LongName", {"A rather long name"});
  Fixture::befriend(d, "0001");
  tphabasicinfo b;
  tphasetandeltinfo s;
  translate_header_info(kUnit, str("ABCD"), std::nullopt, &b, &s);
  EXPECT_EQ(b.datatype, "il");
  EXPECT_EQ(b.numdims, 2);
  EXPECT_EQ(b.totalarraysizei8, 12);
  EXPECT_EQ(b.sizearrayi8[2], 1);
  EXPECT_FALSE(b.knownumsetandelt);
  EXPECT_FALSE(s.coeffdimknown);
  EXPECT_FALSE(s.setinfoknown);
  EXPECT_EQ(s.coeffdim, -1);
  EXPECT_EQ(s.coeffplusargsasstring, std::string(128, ' '));

  // Six characters are too few for the long name, so the result must be cut to "A rath" and the
  // length kept.
  std::string lname(6, '*');
  std::optional<std::vector<std::int32_t>> dims;
  // The starting values differ from the expected 0 and 3, so an output that is never set would
  // fail the checks.
  std::int32_t clen = -1, version = 0;
  char type = ' ';
  std::string dtype = "  ";
  get_header_info(kUnit, str("ABCD"), std::nullopt, &lname, &dims, &clen, &type, &dtype, &version);
  EXPECT_EQ(lname, "A rath");
  ASSERT_TRUE(dims);
  EXPECT_EQ(*dims, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(clen, 0);
  EXPECT_EQ(type, 'i');
  EXPECT_EQ(dtype, "03");
  EXPECT_EQ(version, 3);
}

TEST(Metadata, VersionOneCodeAndRepeatedSetNames) {
  Fixture f("V1RE", 1);
  // REG twice: all elements, then one element of REG with its own sub-header.
  header_info* d = f.data({2, 1}, 'r', "RE");
  f.strings("0001", "SetElStruc", {"REG", "0002", "REG", "0003"});
  f.strings("0002", "ElementSet", {"a", "b"});
  f.strings("0003", "ElementInd", {"b"});
  f.address("0003", "0004", 2);
  Fixture::befriend(d, "0001");
  tphabasicinfo b;
  tphasetandeltinfo s;
  translate_header_info(kUnit, str("V1RE"), std::nullopt, &b, &s);
  EXPECT_EQ(b.datatype, "RE");
  EXPECT_EQ(b.numdims, 2);
  EXPECT_TRUE(b.knownumsetandelt);
  EXPECT_EQ(s.argstatus[0], 'k');
  EXPECT_EQ(s.argstatus[1], 'e');
  EXPECT_EQ(s.argelno[1], 2);
  // The second REG is an element and the first is the whole set, so nothing is shared: a and b
  // take slots 1 and 2, and b is stored again in slot 3.
  EXPECT_EQ(s.argelad[1], 3);
  EXPECT_EQ(s.numstringsinstel, 3);
  // No coefficient name: the text starts after one blank.
  EXPECT_EQ(s.coeffplusargsasstring, hartest::pad(" (REG,\"b\":REG)", 128));
}

// A set repeated with the same status and the same names shares the
// earlier argument's names in the pool; other repeats add their own.
TEST(Metadata, RepeatedSetsArePooledOnce) {
  // The set names in these cases are single letters, so a slot is one character wide and the
  // length of `stel` is also the number of strings in the pool.
  struct Case {
    const char* what;
    std::vector<std::string> struc;  // SetElStruc strings
    std::vector<std::int64_t> dims;
    std::vector<std::int32_t> startinstel;
    std::string stel;
    std::vector<std::string> argeltnames;  // of the element arguments, in order
    std::string text;
  };
  // Sharing needs the same set, status and names. Sub-headers 0003 and 0005 both hold "b", so the
  // repeat shares slot 1 although the sub-headers differ. In the fourth case the element b is
  // added in slot 3 even though slot 2 already holds b, and the third argument goes back to slot
  // 1. REG and RGN have equal names but are different sets, which gives "abab".
  const Case cases[] = {
      {"all of REG twice, one sub-header", {"REG", "0002", "REG", "0002"}, {2, 2}, {1, 1}, "ab", {},
       "C(REG,REG)"},
      {"the same element twice", {"REG", "0003", "REG", "0005"}, {1, 1}, {1, 1}, "b", {"b", "b"},
       "C(\"b\":REG,\"b\":REG)"},
      {"two elements of one set", {"REG", "0003", "REG", "0004"}, {1, 1}, {1, 2}, "ba", {"b", "a"},
       "C(\"b\":REG,\"a\":REG)"},
      {"all, an element, all again", {"REG", "0002", "REG", "0003", "REG", "0002"}, {2, 1, 2}, {1, 3, 1}, "abb",
       {"b"}, "C(REG,\"b\":REG,REG)"},
      {"two sets of the same names", {"REG", "0002", "RGN", "0006"}, {2, 2}, {1, 3}, "abab", {}, "C(REG,RGN)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created inside the loop, so each case starts from an empty index. All sub-headers are added
    // every time, and only those named by the case's SetElStruc should have an effect.
    Fixture f("REPT");
    header_info* d = f.data(c.dims);
    f.strings("0001", "SetElStruc", c.struc);
    f.strings("0002", "ElementSet", {"a", "b"});
    f.strings("0003", "ElementInd", {"b"});
    f.address("0003", "0007", 2);
    f.strings("0004", "ElementInd", {"a"});
    f.address("0004", "0008", 1);
    f.strings("0005", "ElementInd", {"b"});
    f.address("0005", "0009", 2);
    f.strings("0006", "ElementSet", {"a", "b"});
    f.strings("0010", "SymName", {"C"});
    Fixture::befriend(d, "0001");
    Fixture::befriend(d, "0010");
    har_meta_type m;
    compile_har_meta_data(kUnit, str("REPT"), str("DATA"), m);
    EXPECT_EQ(m.startinstel, c.startinstel);
    destroy_meta(m);
    tphasetandeltinfo s;
    translate_header_info(kUnit, str("REPT"), std::nullopt, nullptr, &s);
    EXPECT_EQ(s.numstringsinstel, static_cast<std::int64_t>(c.stel.size()));
    ASSERT_TRUE(s.stel);
    EXPECT_EQ(*s.stel, c.stel);
    for (std::size_t k = 0; k < c.startinstel.size(); ++k) EXPECT_EQ(s.argelad[k], c.startinstel[k]) << k;
    for (std::size_t k = 0; k < c.argeltnames.size(); ++k) EXPECT_EQ(s.argeltnames[k], hartest::pad(c.argeltnames[k], 40));
    EXPECT_EQ(s.coeffplusargsasstring, hartest::pad(c.text, 128));
  }
}

TEST(Metadata, CoefficientTextCutAndBlankElement) {
  // The record is filled by hand without any header, because the text is made from the record
  // alone. The element name is left unset to show that a blank name appears as one blank between
  // quotes.
  tphasetandeltinfo s;
  s.coeffdimknown = s.setinfoknown = true;
  s.coeffdim = 2;
  s.csname = hartest::pad("C", 40);
  s.setnames[0] = hartest::pad("REG", 40);
  s.argstatus[0] = 'k';
  s.setnames[1] = hartest::pad("DST", 40);
  s.argstatus[1] = 'e';
  std::string errmes(70, ' ');
  std::string t(40, '?');
  workoutcoeffplusargsasstring(s, t, errmes);
  EXPECT_EQ(t, hartest::pad("C(REG,\" \":DST)", 40));
  // Six characters hold just "C(REG,", so the text is cut in the middle without a stop.
  std::string shortt(6, '?');
  workoutcoeffplusargsasstring(s, shortt, errmes);
  EXPECT_EQ(shortt, "C(REG,");
  s.argstatus[1] = 'x';
  HAR_EXPECT_STOP(workoutcoeffplusargsasstring(s, t, errmes), 4, "E-Unexpected ArgStatus: x");
}

TEST(Metadata, CopiesAndSizeTests) {
  tphasetandeltinfo a;
  a.coeffdim = 2;
  a.stel = "abcdef";
  a.totalsizestel = 6;
  tphasetandeltinfo b;
  b.stel = "zz";
  std::string errmes(70, ' ');
  copyhasetandeltinfo(a, false, b, errmes);
  EXPECT_EQ(b.coeffdim, 2);
  EXPECT_EQ(*b.stel, "zz");
  // The record b never had its size set, so 2 is not an old value kept by the copy: it is the
  // length of the pool "zz" that b holds on to when copystel is false.
  EXPECT_EQ(b.totalsizestel, 2);
  copyhasetandeltinfo(a, true, b, errmes);
  EXPECT_EQ(*b.stel, "abcdef");
  EXPECT_EQ(b.totalsizestel, 6);
  inithasetandeltinfo(b, errmes);
  EXPECT_EQ(b.totalsizestel, 6);  // the pool stays
  EXPECT_EQ(b.coeffdim, -1);

  tphabasicinfo bi;
  bi.numdims = 2;
  bi.sizearrayi8.fill(1);
  bi.sizearrayi8[1] = 70000;
  // 70000 times 70000 is 4900000000, above the 32-bit limit of 2147483647, although each extent
  // fits. The LL suffix keeps the product itself from being computed in 32 bits.
  bi.totalarraysizei8 = 70000LL * 70000LL;
  EXPECT_TRUE(hasizebiggerthani4(bi, errmes));
  bi.totalarraysizei8 = 70000;
  EXPECT_FALSE(hasizebiggerthani4(bi, errmes));
  // Index 2 is the third dimension and numdims is 2.
  bi.sizearrayi8[2] = 3000000000LL;  // beyond numdims: not looked at
  EXPECT_FALSE(hasizebiggerthani4(bi, errmes));
  a.totalsizestel = 3000000000LL;
  EXPECT_TRUE(haeltsizebiggerthani4(a, errmes));
}

TEST(Metadata, StopsOnBadStructures) {
  struct Case {
    const char* msg;
    std::function<void(Fixture&)> build;
  };
  const Case cases[] = {
      {"Dim does not match set size",
       [](Fixture& f) {
         // DATA has extent 3 but REG lists two names.
         header_info* d = f.data({3});
         f.strings("0001", "SetElStruc", {"REG", "0002"});
         f.strings("0002", "ElementSet", {"a", "b"});
         Fixture::befriend(d, "0001");
       }},
      {"Element Index with dim /= 1",
       [](Fixture& f) {
         // The element has its address, so the extent 2 is the only thing wrong here: an element
         // argument must have extent 1.
         header_info* d = f.data({2});
         f.strings("0001", "SetElStruc", {"REG", "0002"});
         f.strings("0002", "ElementInd", {"a"});
         f.address("0002", "0003", 1);
         Fixture::befriend(d, "0001");
       }},
      {"Element without address",
       [](Fixture& f) {
         // The extent is right this time, but sub-header 0002 has no "ElAddress" friend to give
         // the place of the element in its set.
         header_info* d = f.data({1});
         f.strings("0001", "SetElStruc", {"REG", "0002"});
         f.strings("0002", "ElementInd", {"a"});
         Fixture::befriend(d, "0001");
       }},
  };
  for (const Case& c : cases) {
    HAR_EXPECT_STOP(
        {
          Fixture f("BADS");
          c.build(f);
          tphasetandeltinfo s;
          translate_header_info(kUnit, str("BADS"), std::nullopt, nullptr, &s);
        },
        4, c.msg);
  }
  // The header exists and has "DATA"; only the sub-header asked for is absent.
  HAR_EXPECT_STOP(
      {
        Fixture f("NOSB");
        f.data({1});
        har_meta_type m;
        compile_har_meta_data(kUnit, str("NOSB"), str("0009"), m);
      },
      4, "Subheader does not exist");
}

TEST(Metadata, StructureCopyAndVersion) {
  Fixture f("COPY", 1);
  f.data({2});
  // The copy goes into an index that is already there, so the second unit gets one first. The
  // fixture knows nothing of this unit, which is why the test removes its index itself at the end.
  ensure_har_file_index(kUnit + 1);
  copy_header_structure(str("COPY"), kUnit, kUnit + 1);
  EXPECT_TRUE(file_has_header(kUnit + 1, str("COPY"), str("DATA")));
  convert_to_v3(kUnit + 1, str("COPY"));
  std::int32_t version = 0;
  get_header_info(kUnit + 1, str("COPY"), std::nullopt, nullptr, nullptr, nullptr, nullptr, nullptr, &version);
  EXPECT_EQ(version, 3);
  // Changing the version of the copy leaves the source at 1, which shows that the two units do not
  // share the header entry.
  EXPECT_EQ(f.hx->headerversion, 1);
  // The first copy is still in the target index, so the same call now has to stop instead of
  // replacing it.
  HAR_EXPECT_STOP(copy_header_structure(str("COPY"), kUnit, kUnit + 1), 4, "Header already on out file");
  remove_har_file_index(kUnit + 1);
}

class MetadataOnFile : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    open_state().hooks.rcrepw = nullptr;
  }
  // Each call takes a new unit but the same path, so a later open with "old" finds what an earlier
  // one wrote.
  std::int32_t open(const char* status) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path("m.har"), status, "header", ok, e);
    EXPECT_TRUE(ok);
    return u;
  }
};

TEST_F(MetadataOnFile, UnreadDataIsReadIntoTheIndex) {
  std::vector<float> v = {1.5f, 0.0f, 2.5f, 3.5f, 0.0f, 4.5f};
  const std::vector<std::int64_t> dims = {3, 2, 1};
  std::int32_t u = open("new");
  data_args a;
  a.rdat = array_view<float>(v);
  set_header_data_obj(u, str("VALS"), "r", a, nullptr, &dims);
  write_header_to_file(u, str("VALS"));
  std::string e(70, ' ');
  // The file is closed and opened again on a new unit, so the values checked below have to come
  // from the file and not from the arrays set above.
  clseq(u, "keep", e);

  u = open("old");
  header_info* d = nullptr;
  get_subheader_info(u, str("VALS"), d);
  // A blank means that no data are in memory: opening the file has indexed the header without
  // reading its values.
  EXPECT_EQ(d->in_data.thisdata, ' ');
  read_unread_data(u, str("VALS"));
  // The pointer was fetched before the read, so this also shows that the existing entry is filled
  // in place and not replaced.
  ASSERT_EQ(d->in_data.thisdata, 'r');
  ASSERT_EQ(d->in_data.r_dat.extent, 6);
  // r_dat counts from 1 and the vector from 0, hence the k - 1. The six values are the extents 3,
  // 2 and 1 multiplied.
  for (std::int64_t k = 1; k <= 6; ++k) EXPECT_EQ(d->in_data.r_dat(k), v[static_cast<std::size_t>(k - 1)]);
  header_info_release(d);
  clseq(u, "keep", e);
}

}  // namespace
}  // namespace hv
