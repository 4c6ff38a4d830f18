// Program-level tests of Vendrix comparing two Header Array files: each
// option alone and combined, the console lines and report, the output file's
// headers, values, history and record bytes, and the files on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "../../compare/testbytes.h"
#include "harparse.h"
#include "vxrun.h"

namespace fs = std::filesystem;
using vxtest::Bytes;
using vxtest::HarBytes;

namespace {

// One real array of a fixture file (file dimensions, dimension 1 fastest).
struct Arr {
    // The name is kept as typed: the fixtures use "ab", "AB" and "E F" so that the program has to
    // normalise names before it can pair them.
    std::string name;
    // May hold fewer than seven sizes; Dims7 fills in the rest. The length also tells the tests
    // where a "Compare" dimension would go.
    std::vector<int64_t> dims;
    // Must hold as many values as the product of dims: {2, 3} needs 6, and {0} needs an empty
    // list.
    std::vector<double> values;
    // set names and element names per dimension; empty: an "RL" header
    std::vector<std::string> sets;
    // Needs one list per entry of sets, because AddReal writes one name record for each list after
    // a set record that announces sets.size() sets.
    std::vector<std::vector<std::string>> elements;
};

// The records carry seven sizes, so shorter lists are filled with 1: {2, 3} becomes {2, 3, 1, 1,
// 1, 1, 1}. A list that already has seven entries is returned unchanged.
std::vector<int64_t> Dims7(const std::vector<int64_t>& d) {
    std::vector<int64_t> r = d;
    r.resize(7, 1);
    return r;
}

// Writes one real array as one block of full storage.
void AddReal(HarBytes& f, const Arr& a) {
    // The padded sizes serve the description, the first data record and the block bounds alike,
    // which keeps the three in agreement.
    const std::vector<int64_t> d = Dims7(a.dims);
    f.name(a.name);
    // The presence of set names alone decides the header type, and with it whether a set record
    // and element names come between the description and the data.
    const bool labelled = !a.sets.empty();
    f.desc(labelled ? "RE" : "RL", "FULL", "long name of " + a.name, {7, d[0], d[1], d[2], d[3], d[4], d[5], d[6]});
    if (labelled) {
        std::string status(a.sets.size(), 'k');
        f.setRecord(int(a.sets.size()), true, int(a.sets.size()), "coef" + a.name, true, a.sets, status,
                    std::vector<int64_t>(a.sets.size(), 0), {});
        // The element names follow the set record in the order of the sets and precede the data;
        // the byte-level test builds its expected records in the same order.
        for (const auto& e : a.elements) f.strings1C(e, 12);
    }
    f.realFirst(1, {d[0], d[1], d[2], d[3], d[4], d[5], d[6]});
    // Seven pairs of first and last index, counted from 1. As a single block covers the whole
    // array, {2, 3} gives 1,2, 1,3 and then five pairs 1,1.
    std::vector<int64_t> lohi;
    for (int64_t x : d) {
        lohi.push_back(1);
        lohi.push_back(x);
    }
    f.realBlock(2, lohi, a.values);
}

// Gives a file a header that is not a real array. The program must leave it out of its counts: the
// standard first file has six headers but reports five real arrays.
void AddStrings(HarBytes& f, const std::string& name, const std::vector<std::string>& s, int len) {
    f.name(name);
    f.desc("1C", "FULL", "strings", {2, int64_t(s.size()), len});
    f.strings1C(s, len);
}

// One block covers rows 1 to rows and columns 1 to cols, so v needs rows * cols values. Like the
// string header, it must not be counted or paired.
void AddInts(HarBytes& f, const std::string& name, int rows, int cols, const std::vector<int64_t>& v) {
    f.name(name);
    f.desc("2I", "FULL", "integers", {2, rows, cols});
    f.intBlock(1, rows, cols, 1, rows, 1, cols, v);
}

// Owns a fresh directory for one test. The destructor deletes it with everything in it, also when
// an ASSERT leaves the test early.
struct Folder {
    fs::path dir;
    Folder() {
        // Has to be a writable array rather than a pointer to a literal, since mkdtemp overwrites
        // the six X characters with the name it picked.
        char tmpl[] = "/tmp/vxcmpXXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Folder() { fs::remove_all(dir); }
    // Gives the full path for saving and parsing in the test itself. The program is run with bare
    // names and the directory passed separately, because its console text and history repeat the
    // names as given.
    std::string operator/(const std::string& n) const { return (dir / n).string(); }
};

// ---- measures computed here, from the definitions ---------------------------------

const double kMark = 1e10;

// Works out the expected value without using the program. For 6 against 8 the letters D, A, P and
// M give -2, 2, -2 * 100 / 8 = -25 and 2 / 6 = 0.33333.
double Measure(char m, double a, double b) {
    switch (m) {
    case 'D': return (a == kMark || b == kMark) ? kMark : a - b;
    case 'A': return (a == kMark || b == kMark) ? kMark : std::fabs(a - b);
    // The markers are tested before the zero divisor. With b == 0 the result is 0 even where a
    // differs, so a zero percentage does not prove that two values are equal.
    case 'P': return (a == kMark || b == kMark) ? kMark : b == 0 ? 0 : (a - b) * 100 / b;
    default: {
        // Equality comes first, so two equal markers give 0 here, whereas D, A and P give the
        // marker back.
        if (a == b) return 0;
        const double lo = std::min(std::fabs(a), std::fabs(b));
        // Dividing by the smaller magnitude only from 1 upwards avoids a division by zero: -2
        // against 0 gives 2, while 3 against 2 gives 1 / 2 = 0.5.
        return lo < 1 ? std::fabs(a - b) : std::fabs(a - b) / lo;
    }
    }
}

// The values an output array of 4-byte reals holds.
double Stored(double v) { return double(float(v)); }

// ---- the standard pair of inputs ----------------------------------------------------

const Arr kAB1{"ab", {2, 3}, {1, 2, 3, 4, 5, 6}, {"REG", "COM"}, {{"r1", "r2"}, {"c1", "c2", "c3"}}};
// Differs from its partner in the case of the name and in the last value alone, 8 against 6, so
// each largest value expected for this array comes from that one element.
const Arr kAB2{"AB", {2, 3}, {1, 2, 3, 4, 5, 8}, {"REG", "COM"}, {{"r1", "r2"}, {"c1", "c2", "c3"}}};
// Goes into both files unchanged and is therefore the one identical pair. Having no set names, it
// also exercises the generated ones.
const Arr kCD{"CD", {3}, {1, 0, 2.5}, {}, {}};
// Against kEF2 the ordinary differences are 2, 1, 0 and -2, and the percentages 25, 50, 0 and 0.
// The largest percentage thus comes from another element than the largest metric, which is 2 for
// -2 against 0.
const Arr kEF1{"EF", {2, 2}, {10, 3, 0, -2}, {}, {}};
// The blank inside the name has to disappear in normalisation, or this array would find no
// partner.
const Arr kEF2{"E F", {2, 2}, {8, 2, 0, 0}, {}, {}};
// Written to the first file only, so it is counted there but not compared.
const Arr kGH{"GH", {2}, {1, 2}, {}, {}};
const Arr kIJ1{"IJ", {3}, {1, 2, 3}, {}, {}};
// Same name as kIJ1 but four elements instead of three: equal names are not enough for a pair, the
// dimensions must agree too.
const Arr kIJ2{"IJ", {4}, {1, 2, 3, 4}, {}, {}};

// The two files hold their arrays in different orders. The expected report and output run AB, CD,
// EF, which is the order of the first file, so pairing by position or writing in the order of the
// second file would fail.
void WriteStandardInputs(const Folder& f) {
    HarBytes a;
    AddStrings(a, "ST", {"one", "two"}, 8);
    AddReal(a, kAB1);
    AddReal(a, kCD);
    AddReal(a, kEF1);
    AddReal(a, kGH);
    AddReal(a, kIJ1);
    a.save(f / "a.har");
    HarBytes b;
    AddReal(b, kIJ2);
    AddInts(b, "NN", 2, 1, {7, 8});
    AddReal(b, kEF2);
    AddReal(b, kCD);
    AddReal(b, kAB2);
    b.save(f / "b.har");
}

// The position of a letter here is also the index into kTags, kStrAB and kStrEF; all four must be
// kept in the same order.
const char* kMeasureLetters = "DAPM";
const char* kTags[4] = {" ord ", " abs ", " pct ", " met "};
// DiffStr texts of the largest values of each measure: AB, then EF.
const char* kStrAB[4] = {"-2.0000", " 2.0000", "-25.000", " 0.33333"};
// 50.000 is (3 - 2) * 100 / 2. The ordinary difference has 2 and -2 of equal size, and the text
// expected is that of -2.
const char* kStrEF[4] = {"-2.0000", " 2.0000", " 50.000", " 2.0000"};

// Text of 12 characters or more is returned unchanged. The size test is needed because 12 -
// s.size() is unsigned and would wrap to a huge count for longer text. "-2.0000" receives five
// blanks.
std::string Pad12(const std::string& s) { return s + std::string(s.size() < 12 ? 12 - s.size() : 0, ' '); }

// Expects capital option letters and lists the measures in the order D, A, P, M, whatever order
// opts has. The padding leaves trailing blanks, which belong to the expected text.
std::string Line(const std::string& head, const std::string& opts, const char* const* strs) {
    std::string line = "Diffs at header " + head;
    bool any = false;
    for (int k = 0; k < 4; ++k) any = any || opts.find(kMeasureLetters[k]) != std::string::npos;
    // With "O" alone there is no measure to report, so the line ends after the header name and the
    // word "largest" is left out.
    if (!any) return line;
    line += " largest";
    for (int k = 0; k < 4; ++k)
        if (opts.find(kMeasureLetters[k]) != std::string::npos) line += kTags[k] + Pad12(strs[k]);
    return line;
}

// The lines come in the fixed order O, D, A, P, M, so "MPA" gives the same text as "APM" would.
std::string ProgressLines(const std::string& opts) {
    std::string s;
    if (opts.find('O') != std::string::npos) s += "Displaying original values\n";
    if (opts.find('D') != std::string::npos) s += "Calculating ordinary change differences (file1 - file2)\n";
    if (opts.find('A') != std::string::npos) s += "Calculating absolute differences ABS(file1 - file2)\n";
    if (opts.find('P') != std::string::npos) s += "Calculating percentage differences\n";
    if (opts.find('M') != std::string::npos) s += "Calculating difference metrics\n";
    return s;
}

// Everything before the closing time line of a run.
std::string WithoutTimeLine(const std::string& out) {
    // The duration varies from run to run and cannot be compared. The search finds the text after
    // the number, then steps back to the preceding line break so that the number is cut off as
    // well.
    const size_t at = out.rfind(" milliseconds total execution time\n");
    if (at == std::string::npos) return out;
    const size_t lineStart = out.rfind('\n', at);
    return out.substr(0, lineStart == std::string::npos ? 0 : lineStart + 1);
}

}  // namespace

// Each option alone and in combinations: console, report, output headers,
// values and history.
TEST(VendrixCompareTest, OptionsAloneAndCombined) {
    Folder f;
    WriteStandardInputs(f);
    // These captions serve runs with a single measure; the summaries below serve the other runs.
    // The two wordings are not interchangeable: one says "percentage", the other "percent".
    const std::map<char, std::string> captions = {{'D', "ordinary difference"},
                                                  {'A', "absolute difference"},
                                                  {'P', "percentage difference"},
                                                  {'M', "difference metric"}};
    // The leading blanks are part of the expected text and make the equals signs of the four lines
    // stand in one column.
    const std::map<char, std::string> summaries = {{'D', "Largest ordinary difference overall = "},
                                                   {'A', "Largest absolute difference overall = "},
                                                   {'P', " Largest percent difference overall = "},
                                                   {'M', "  Largest difference metric overall = "}};
    // Each phrase starts with " and" so that they can be joined in a loop; the first four
    // characters of the joined text are dropped afterwards.
    const std::map<char, std::string> phrases = {{'O', " and original values"},
                                                 {'D', " and ordinary differences"},
                                                 {'A', " and absolute differences"},
                                                 {'P', " and percentage differences"},
                                                 {'M', " and difference metrics"}};
    // tally of each measure: its text and the array it names
    const std::map<char, std::pair<std::string, std::string>> tallies = {
        {'D', {"-2.0000", "AB  "}}, {'A', {" 2.0000", "AB  "}}, {'P', {" 50.000", "EF  "}}, {'M', {" 2.0000", "EF  "}}};

    // "mpa" checks two things at once: small letters are accepted, and the order in which options
    // are typed has no effect on the order of the results.
    for (const std::string opts : {"D", "A", "P", "M", "O", "DP", "OD", "ODAPM", "mpa"}) {
        SCOPED_TRACE(opts);
        std::string up = opts;
        // The cast matters because toupper is undefined for negative values, which a plain char
        // can have.
        for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
        const std::string outName = "out_" + opts + ".har";
        VxRun r = RunVendrixProgram({"a.har", "b.har", outName, opts}, f.dir.string());
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");

        int nMeasures = 0;
        for (char m : std::string("DAPM")) nMeasures += up.find(m) != std::string::npos;
        const bool O = up.find('O') != std::string::npos;
        // Exactly one measure without the original values gives an output array of the same shape
        // as the input. Everything else, "O" alone included, puts several slices along an added
        // "Compare" dimension and uses other report wording.
        const bool single = !O && nMeasures == 1;

        std::string contents;
        for (char m : std::string("ODAPM"))
            if (up.find(m) != std::string::npos) contents += phrases.at(m);
        // For "DP" the joined text is " and ordinary differences and percentage differences";
        // cutting four characters leaves the blank in front, which the console sentence needs
        // after "contains".
        contents = contents.substr(4) + ".";

        std::string expect = ProgressLines(up);
        expect += Line("AB  ", up, kStrAB) + "\n";
        expect += " SAME at header CD  \n";
        expect += Line("EF  ", up, kStrEF) + "\n";
        expect += "\n";
        expect += "File1: a.har\nFile2: b.har\n";
        // Strings and integers are left out of both counts: five of the six headers in the first
        // file are real arrays, four of the five in the second.
        expect += "File1 contained 5 real arrays with non-zero dimensions.\n";
        expect += "File2 contained 4 real arrays with non-zero dimensions.\n";
        // The three are AB, CD and EF. GH has no partner and the two IJ arrays differ in size.
        expect += "Found 3 mutual real arrays that had same dimensions and header.\n";
        expect += "The other arrays were not compared.";
        expect += single ? " Of the matching arrays:\n" : " Of the arrays compared:\n";
        expect += "1 had identical values,\n2 had different values.\n";
        for (char m : std::string("DAPM")) {
            if (up.find(m) == std::string::npos) continue;
            // AB and EF tie at 2 in size for the ordinary and absolute differences, and the
            // expected name is AB, the earlier one. A later array must be strictly larger to take
            // over, as EF does with 50 percent against 25.
            const auto& t = tallies.at(m);
            if (single)
                expect += "Largest " + captions.at(m) + " overall = " + t.first + "\n";
            else
                expect += summaries.at(m) + t.first + " for header " + t.second + "\n";
        }
        expect += "The output file contains" + contents + "\n";
        // Counts the compared arrays only; the four XX headers that the parsed output also holds
        // are not included.
        expect += "3 headers transferred to new file " + outName + "     flavour: New Fujitsu\n";
        EXPECT_EQ(WithoutTimeLine(r.out), expect);
        EXPECT_NE(r.out.find(" milliseconds total execution time\n"), std::string::npos);

        vxparse::File out = vxparse::ParseFile(f / outName);
        ASSERT_TRUE(out.ok) << out.error;
        // An ASSERT, because the lookups below dereference the result of Find and rely on these
        // headers being present.
        ASSERT_EQ(out.Names(), (std::vector<std::string>{"XXCD", "XXCR", "XXCP", "XXHS", "AB  ", "CD  ", "EF  "}));
        EXPECT_EQ(out.Find("XXCR")->Lines().at(0), "Vendrix");
        EXPECT_EQ(out.Find("XXCD")->Lines().at(0).substr(0, 3), "at ");

        // history: the compare's lines, then the command
        std::vector<std::string> history = out.Find("XXHS")->Lines();
        std::vector<std::string> want = {"This file compares the two files:", "a.har", "b.har", "Report contains:"};
        // texts longer than 60 characters are cut after a blank
        if (up == "ODAPM") {
            // This line has 53 characters, and the next word with its blank would make 65.
            // Continuation lines start with three blanks, which count towards the 60: the second
            // one has 56 and " metrics." would again make 65.
            want.push_back("original values and ordinary differences and absolute");
            want.push_back("   differences and percentage differences and difference");
            want.push_back("   metrics.");
        } else if (up == "MPA") {
            // 51 characters; adding " difference" would give 62, so the break comes before that
            // word.
            want.push_back("absolute differences and percentage differences and");
            want.push_back("   difference metrics.");
        } else {
            // Drops the leading blank that only the console sentence needs. The remaining option
            // sets all give texts that fit on one line.
            want.push_back(contents.substr(1));
        }
        want.push_back("This file was created by the command:");
        // The command is recorded with the options in capitals but with the file name as typed, so
        // "mpa" yields out_mpa.har followed by MPA.
        want.push_back("Vendrix a.har b.har " + outName + " " + up);
        EXPECT_EQ(history, want);
        // The line count has to match the lines actually stored, which varies with the cuts above.
        EXPECT_EQ(out.Find("XXHS")->descInts, (std::vector<int32_t>{2, int32_t(want.size()), 60}));

        const std::vector<std::pair<Arr, Arr>> pairs = {{kAB1, kAB2}, {kCD, kCD}, {kEF1, kEF2}};
        for (const auto& [a1, a2] : pairs) {
            const vxparse::Header* h = out.Find(a1.name == "ab" ? "AB" : a1.name);
            ASSERT_NE(h, nullptr);
            SCOPED_TRACE(h->name);
            // "long name of " has 13 characters, so 15 take in the two-letter name. For the first
            // pair that is "ab" in small letters, which shows that the long name is taken from
            // input 1.
            EXPECT_EQ(h->longName.substr(0, 15), "long name of " + a1.name.substr(0, 2));
            // the slices of the output, in order
            std::vector<char> slices;
            if (O) slices = {'1', '2'};
            for (char m : std::string("DAPM"))
                if (up.find(m) != std::string::npos) slices.push_back(m);
            const int64_t n = int64_t(a1.values.size());
            std::vector<int64_t> dims = Dims7(a1.dims);
            const size_t nd = a1.dims.size();
            // The added dimension takes the first unused place after the array's own: AB with
            // "ODAPM" becomes {2, 3, 6, 1, 1, 1, 1}. With one measure the sizes stay as they were.
            if (!single) dims[nd] = int64_t(slices.size());
            EXPECT_EQ(h->dims, dims);
            // Must stop the test on a mismatch, since the loops below index values by slice and
            // element.
            ASSERT_EQ(int64_t(h->values.size()), single ? n : n * int64_t(slices.size()));
            for (size_t s = 0; s < slices.size(); ++s) {
                for (int64_t e = 0; e < n; ++e) {
                    const double x = a1.values[size_t(e)], y = a2.values[size_t(e)];
                    const double want = slices[s] == '1' ? x : slices[s] == '2' ? y : Measure(slices[s], x, y);
                    // "Compare" is the slowest dimension, so slice s starts at s * n. For AB with
                    // "ODAPM", the last element of D is at 2 * 6 + 5 = 17. Rounding the expected
                    // value to 4 bytes first allows an exact comparison even for values such as
                    // 1/3.
                    EXPECT_EQ(h->values[size_t(int64_t(s) * n + e)], Stored(want)) << slices[s] << " element " << e;
                }
            }
            // the labels: those of input 1, then "Compare"
            ASSERT_TRUE(h->hasSetRecord);
            std::vector<std::string> sets = a1.sets;
            // An array without sets receives names made from its sizes; EF, being 2 x 2, therefore
            // gets "Unk2" twice.
            if (sets.empty())
                for (int64_t d : a1.dims) sets.push_back("Unk" + std::to_string(d));
            if (!single) sets.push_back("Compare");
            EXPECT_EQ(h->setNames, sets);
            if (!single) {
                std::vector<std::string> elements;
                for (char c : slices) {
                    static const std::map<char, std::string> names = {{'1', "File1"},   {'2', "File2"},
                                                                      {'D', "OrdDiff"}, {'A', "AbsDiff"},
                                                                      {'P', "PctDiff"}, {'M', "DiffMet"}};
                    elements.push_back(names.at(c));
                }
                // The names of the slices belong to the last set. They are checked in slice order,
                // so a label attached to the wrong slice of values would be noticed.
                EXPECT_EQ(h->elements.back(), elements);
            }
            // Only AB has element names to carry over, and the added dimension must not displace
            // them.
            if (!a1.sets.empty()) {
                EXPECT_EQ(h->elements[0], a1.elements[0]);
                EXPECT_EQ(h->elements[1], a1.elements[1]);
            }
        }
    }
}

// The records of output arrays, byte by byte against records built here:
// a labelled 5 x 3 array in one block; a vector of 10000 values cut into
// blocks of 7000 and 3000; a vector of 20000 elements of which 5000 differ
// (75 percent zero: sparse) in records of 2333, 2333 and 334 entries. With
// "USESPARSE" cleared the same array is written in full storage.
TEST(VendrixCompareTest, OutputRecordsByteByByte) {
    Folder f;
    Arr m1{"MM", {5, 3}, {}, {"ROW", "COL"}, {{"a", "b", "c", "d", "e"}, {"x", "y", "z"}}};
    // Copied while the values are still empty, so both arrays share name, sizes and labels and the
    // loops below fill in different values.
    Arr m2 = m1;
    Arr v1{"VV", {10000}, {}, {}, {}}, v2 = v1;
    Arr s1{"SP", {20000}, {}, {}, {}}, s2 = s1;
    for (int i = 0; i < 15; ++i) {
        m1.values.push_back(i + 1);
        // Each difference is at least 1.5, for example 1 + 0.5 at i = 0. With no zeros, this array
        // has to stay in full storage.
        m2.values.push_back(-(i % 4) - 0.5);
    }
    for (int i = 0; i < 10000; ++i) {
        v1.values.push_back(i % 97 + 1);
        v2.values.push_back(i % 13);
    }
    for (int i = 0; i < 20000; ++i) {
        s1.values.push_back(i + 1);
        // Every fourth value is halved, starting with the first: 1 - 0.5 = 0.5, then 5 - 2.5 =
        // 2.5. The other 15000 differences are exactly zero.
        s2.values.push_back(i % 4 == 0 ? 0.5 * (i + 1) : i + 1);
    }
    HarBytes a, b;
    for (const Arr* x : {&m1, &v1, &s1}) AddReal(a, *x);
    for (const Arr* x : {&m2, &v2, &s2}) AddReal(b, *x);
    a.save(f / "a.har");
    b.save(f / "b.har");
    // the setting absent: sparse storage where more than 60 percent are zero
    VxRun r = RunVendrixProgram({"a.har", "b.har", "d.har", "D"}, f.dir.string(), {"USESPARSE"});
    ASSERT_EQ(r.code, 0) << r.out;
    vxparse::File out = vxparse::ParseFile(f / "d.har");
    ASSERT_TRUE(out.ok) << out.error;
    // Runs the expected bytes through the same parser as the program's output, so the two are
    // compared record by record. EXPECT is used because a fatal assertion cannot stand in a
    // function that returns a value; the empty list covers a failed parse.
    auto records = [](const HarBytes& h) {
        vxparse::File parsed = vxparse::ParseBytes(h.out);
        EXPECT_TRUE(parsed.ok) << parsed.error;
        return parsed.headers.empty() ? std::vector<vxparse::Payload>{} : parsed.headers[0].records;
    };
    auto diffs = [](const Arr& x, const Arr& y) {
        std::vector<double> d;
        for (size_t i = 0; i < x.values.size(); ++i) d.push_back(x.values[i] - y.values[i]);
        return d;
    };
    {
        HarBytes want;
        want.name("MM");
        want.desc("RE", "FULL", "long name of MM", {7, 5, 3, 1, 1, 1, 1, 1});
        // Identical to the set record AddReal wrote for the input: with one measure the labels
        // pass through unchanged.
        want.setRecord(2, true, 2, "coefMM", true, {"ROW", "COL"}, "kk", {0, 0}, {});
        want.strings1C({"a", "b", "c", "d", "e"}, 12);
        want.strings1C({"x", "y", "z"}, 12);
        want.realFirst(1, {5, 3, 1, 1, 1, 1, 1});
        want.realBlock(2, {1, 5, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, diffs(m1, m2));
        EXPECT_EQ(out.Find("MM")->records, records(want));
    }
    {
        const std::vector<double> d = diffs(v1, v2);
        HarBytes want;
        want.name("VV");
        // The input header was of type "RL". The output is "RE" because it now carries a set
        // record with a generated name.
        want.desc("RE", "FULL", "long name of VV", {7, 10000, 1, 1, 1, 1, 1, 1});
        // A generated set has status "u" instead of "k", and no element-name record follows it.
        want.setRecord(0, true, 1, "", true, {"Unk10000"}, "u", {0}, {});
        want.realFirst(2, {10000, 1, 1, 1, 1, 1, 1});
        // With two blocks the leading numbers are 4 and then 2; a single block, as for MM, has
        // just 2. The bounds go on from 7000 to 7001, so the blocks join without gap or overlap.
        want.realBlock(4, {1, 7000, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                       std::vector<double>(d.begin(), d.begin() + 7000));
        want.realBlock(2, {7001, 10000, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                       std::vector<double>(d.begin() + 7000, d.end()));
        EXPECT_EQ(out.Find("VV")->records, records(want));
    }
    {
        std::vector<int64_t> pos;
        std::vector<double> vals;
        const std::vector<double> d = diffs(s1, s2);
        for (size_t i = 0; i < d.size(); ++i) {
            if (d[i] == 0) continue;
            // Positions count from 1, so the differing elements are at 1, 5, 9 and so on up to
            // 19997.
            pos.push_back(int64_t(i) + 1);
            vals.push_back(d[i]);
        }
        ASSERT_EQ(pos.size(), 5000u);
        HarBytes want;
        want.name("SP");
        want.desc("RE", "SPSE", "long name of SP", {7, 20000, 1, 1, 1, 1, 1, 1});
        want.setRecord(0, true, 1, "", true, {"Unk20000"}, "u", {0}, {});
        want.sparseFirst(5000, 4);
        // Bounds of half-open ranges into pos and vals: 0 to 2333, 2333 to 4666 and 4666 to 5000.
        // The loop numbers the records downwards, 3, 2, 1.
        const size_t cuts[4] = {0, 2333, 4666, 5000};
        for (int k = 0; k < 3; ++k)
            want.sparseBlock(3 - k, 5000, std::vector<int64_t>(pos.begin() + long(cuts[k]), pos.begin() + long(cuts[k + 1])),
                             std::vector<double>(vals.begin() + long(cuts[k]), vals.begin() + long(cuts[k + 1])));
        EXPECT_EQ(out.Find("SP")->records, records(want));
    }

    r = RunVendrixProgram({"a.har", "b.har", "full.har", "D"}, f.dir.string(), {"USESPARSE=0"});
    ASSERT_EQ(r.code, 0) << r.out;
    vxparse::File full = vxparse::ParseFile(f / "full.har");
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.Find("SP")->storage, "FULL");
    // The form of storage may change the records but not the values read back from them.
    EXPECT_EQ(full.Find("SP")->values, out.Find("SP")->values);
}

// Pairing rules seen from the console: names paired after normalisation,
// only the first of repeated names (with a warning), arrays of seven
// dimensions only with one measure, arrays with a zero-length dimension
// neither counted nor paired; an input in the Lahey record form.
TEST(VendrixCompareTest, PairingRules) {
    Folder f;
    // The second array is the same header once its name is normalised. Its values equal those of
    // the repeat in the other file, so picking the repeats would report "SAME" instead of a
    // difference.
    const Arr ab1{"AB", {2}, {1, 2}, {}, {}}, ab1b{"ab", {2}, {5, 5}, {}, {}};
    const Arr ab2{"AB", {2}, {1, 3}, {}, {}}, ab2b{"AB", {2}, {5, 5}, {}, {}};
    // Uses all seven dimensions, which leaves no place for another one.
    const Arr sv{"SV", {2, 1, 1, 1, 1, 1, 2}, {1, 2, 3, 4}, {}, {}};
    const Arr zr{"ZR", {0}, {}, {}, {}};
    HarBytes a(true);  // Lahey form
    // The repeat comes last here but directly after the first AB in the other file, so the choice
    // cannot depend on a fixed position.
    for (const Arr* x : {&ab1, &zr, &sv, &ab1b}) AddReal(a, *x);
    a.save(f / "a.har");
    HarBytes b;
    for (const Arr* x : {&ab2, &ab2b, &sv, &zr}) AddReal(b, *x);
    b.save(f / "b.har");
    const std::string warnings =
        "Warning: header AB appears more than once in a.har; only the first is compared\n"
        "Warning: header AB appears more than once in b.har; only the first is compared\n";

    VxRun r = RunVendrixProgram({"a.har", "b.har", "d.har", "D"}, f.dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // The count of three includes the repeated AB and SV but not ZR. Only two of them form pairs:
    // the first AB, with 2 - 3 = -1, and SV.
    EXPECT_EQ(WithoutTimeLine(r.out),
              "Calculating ordinary change differences (file1 - file2)\n" + warnings +
                  "Diffs at header AB   largest ord -1.0000     \n"
                  " SAME at header SV  \n"
                  "\n"
                  "File1: a.har\nFile2: b.har\n"
                  "Both files contained 3 real arrays with non-zero dimensions.\n"
                  "2 of these were mutual real arrays that had same dimensions and header.\n"
                  "The other arrays were not compared. Of the matching arrays:\n"
                  "1 had identical values,\n1 had different values.\n"
                  "Largest ordinary difference overall = -1.0000\n"
                  "The output file contains ordinary differences.\n"
                  "2 headers transferred to new file d.har     flavour: New Fujitsu\n");
    vxparse::File out = vxparse::ParseFile(f / "d.har");
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.Find("AB")->values, (std::vector<double>{0, -1}));
    EXPECT_EQ(out.Find("SV")->values, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(out.Find("SV")->dims, (std::vector<int64_t>{2, 1, 1, 1, 1, 1, 2}));

    // two slices: the seven-dimensional array has no room for "Compare"
    r = RunVendrixProgram({"a.har", "b.har", "dp.har", "DP"}, f.dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // SV drops out of the pairs but not out of the count of three. AB is left alone, so there is
    // no identical array to mention, and its percentage is (2 - 3) * 100 / 3 = -33.333.
    EXPECT_EQ(WithoutTimeLine(r.out),
              "Calculating ordinary change differences (file1 - file2)\n"
              "Calculating percentage differences\n" +
                  warnings +
                  "Diffs at header AB   largest ord -1.0000      pct -33.333     \n"
                  "\n"
                  "File1: a.har\nFile2: b.har\n"
                  "Both files contained 3 real arrays with non-zero dimensions.\n"
                  "1 of these were mutual real arrays that had same dimensions and header.\n"
                  "The other arrays were not compared.\n"
                  "All compared arrays had DIFFERENT values.\n"
                  "Largest ordinary difference overall = -1.0000 for header AB  \n"
                  " Largest percent difference overall = -33.333 for header AB  \n"
                  "The output file contains ordinary differences and percentage differences.\n"
                  "1 headers transferred to new file dp.har     flavour: New Fujitsu\n");
}

// Identity is decided by the inputs: equal marker values are equal, and a
// difference where input 2 holds 0 is a difference; the measures written
// are those of their definitions.
TEST(VendrixCompareTest, IdentityIsDecidedByTheInputs) {
    Folder f;
    HarBytes a, b;
    // D and P give the marker for the first element although the inputs are equal. A program that
    // judged by nonzero results would wrongly report a difference.
    AddReal(a, {"MK", {2}, {kMark, 5}, {}, {}});
    // The opposite case: 3 against 0 gives 0 percent, and 1 against 1 gives 0 as well, yet the
    // array must be reported as different.
    AddReal(a, {"PZ", {2}, {3, 1}, {}, {}});
    AddReal(b, {"MK", {2}, {kMark, 5}, {}, {}});
    AddReal(b, {"PZ", {2}, {0, 1}, {}, {}});
    a.save(f / "a.har");
    b.save(f / "b.har");
    // Holds one option with the console text it must produce and the values expected for MK and PZ
    // in the output.
    struct Case {
        std::string opt, lines, largest;
        std::vector<double> mk, pz;
    };
    const std::vector<Case> cases = {
        {"D", " SAME at header MK  \nDiffs at header PZ   largest ord  3.0000     \n",
         "Largest ordinary difference overall =  3.0000", {kMark, 0}, {3, 0}},
        {"P", " SAME at header MK  \nDiffs at header PZ   largest pct  0.0        \n",
         "Largest percentage difference overall =  0.0", {kMark, 0}, {0, 0}},
        {"M", " SAME at header MK  \nDiffs at header PZ   largest met  3.0000     \n",
         "Largest difference metric overall =  3.0000", {0, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opt);
        VxRun r = RunVendrixProgram({"a.har", "b.har", "o.har", c.opt}, f.dir.string());
        ASSERT_EQ(r.code, 0) << r.out;
        // The added line break requires an empty line right after these lines, so no further array
        // may be reported.
        EXPECT_NE(r.out.find(c.lines + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" Of the matching arrays:\n1 had identical values,\n1 had different values.\n" +
                             c.largest + "\n"),
                  std::string::npos)
            << r.out;
        vxparse::File out = vxparse::ParseFile(f / "o.har");
        ASSERT_TRUE(out.ok) << out.error;
        // Exact comparison works for the marker because 1e10 can be held in a 4-byte real without
        // rounding.
        EXPECT_EQ(out.Find("MK")->values, c.mk);
        EXPECT_EQ(out.Find("PZ")->values, c.pz);
    }
}

// Runs that find nothing to compare still succeed; the output may not
// replace an input; an output that cannot be created ends the run with one error
// line and no usage text, leaving nothing behind.
TEST(VendrixCompareTest, NothingToCompareInputAsOutputAndUnwritableOutput) {
    Folder f;
    HarBytes a, b;
    // One file has only strings and the other only integers, so both hold valid headers but no
    // real array.
    AddStrings(a, "S1", {"x"}, 4);
    AddInts(b, "I1", 1, 1, {3});
    a.save(f / "a.har");
    b.save(f / "b.har");
    VxRun r = RunVendrixProgram({"a.har", "b.har", "o.har", "A"}, f.dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // Both counts are 0 and so is the number of pairs, hence "All of these" is expected here,
    // followed by the two lines about finding nothing.
    EXPECT_EQ(WithoutTimeLine(r.out),
              "Calculating absolute differences ABS(file1 - file2)\n"
              "\n"
              "File1: a.har\nFile2: b.har\n"
              "Both files contained 0 real arrays with non-zero dimensions.\n"
              "All of these were mutual real arrays that had same dimensions and header.\n"
              "Found NO arrays to compare.\n"
              "NO arrays were compared !\n"
              "0 headers transferred to new file o.har     flavour: New Fujitsu\n");
    vxparse::File out = vxparse::ParseFile(f / "o.har");
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.Names(), (std::vector<std::string>{"XXCD", "XXCR", "XXCP", "XXHS"}));
    // Index 4 is the first line after the title, the two file names and "Report contains:". It
    // names the chosen measure even though nothing was compared.
    EXPECT_EQ(out.Find("XXHS")->Lines().at(4), "absolute differences.");

    // the output names input 1: refused before anything is read or written
    HarBytes c;
    AddReal(c, {"RR", {2}, {1, 2}, {}, {}});
    c.save(f / "c.har");
    // The same bytes under a second name give a valid pair of inputs, so the output name is the
    // only reason left for the run to fail.
    c.save(f / "c2.har");
    r = RunVendrixProgram({"c.har", "c2.har", "c.har", "D"}, f.dir.string());
    ASSERT_EQ(r.code, 1) << r.out;
    // Searching backwards from position 0 can match only at the very start, so this also checks
    // that no progress line was printed before the error.
    EXPECT_EQ(r.out.rfind("\nError: Output file would replace an input file: c.har\n\n", 0), 0u) << r.out;
    out = vxparse::ParseFile(f / "c.har");
    ASSERT_TRUE(out.ok) << out.error;
    // The input still holds its single header and none of the XX headers that an output file would
    // have.
    EXPECT_EQ(out.Names(), (std::vector<std::string>{"RR  "}));

    r = RunVendrixProgram({"c.har", "c2.har", "nodir/o.har", "D"}, f.dir.string());
    EXPECT_EQ(r.code, 1);
    // The text in the brackets describes the system's error and can differ between systems, so
    // only what stands before and after it is checked.
    const size_t at = r.out.find("Error: Can't create file: nodir/o.har (");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - std::string(") [CreateLaheyFile] [WriteHarFile]\n").size()),
              ") [CreateLaheyFile] [WriteHarFile]\n");
    EXPECT_EQ(r.out.find("Vendrix: computes"), std::string::npos);
    EXPECT_EQ(r.out.find("headers transferred"), std::string::npos);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(f.dir)) left.push_back(e.path().filename().string());
    // The order in which a directory is listed is unspecified, so the names are sorted before
    // comparing. The o.har expected here comes from the first run of this test.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.har", "b.har", "c.har", "c2.har", "o.har"}));
}

// An "RE" header with a coefficient name but no set information (written
// with the dimensions not known) is compared with every option that adds
// the "Compare" dimension: its sets get generated names, its coefficient
// name stays, and the other arrays are compared as well.
TEST(VendrixCompareTest, HeaderWithoutSetInformationTakesTheCompareDimension) {
    Folder f;
    // Builds both files with the same layout so that they differ only in the values of CF. The
    // records are written by hand because AddReal cannot produce an "RE" header without sets.
    auto write = [&](const std::string& file, const std::vector<double>& values) {
        HarBytes h;
        h.name("CF");
        h.desc("RE", "FULL", "no sets", {7, 2, 3, 1, 1, 1, 1, 1});
        h.setRecord(0, false, 0, "coefcf", false, {}, "", {}, {});
        h.realFirst(1, {2, 3, 1, 1, 1, 1, 1});
        h.realBlock(2, {1, 2, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, values);
        // values[0] is 1 in both files, so RR is {1, 1} each time and must be reported as the
        // same.
        AddReal(h, {"RR", {2}, {1, values[0]}, {}, {}});
        h.save(f / file);
    };
    const std::vector<double> x{1, 2, 3, 4, 5, 6}, y{1, 2, 3, 4, 5, 9};
    write("a.har", x);
    write("b.har", y);
    for (const std::string opts : {"O", "DP", "ODAPM"}) {
        SCOPED_TRACE(opts);
        VxRun r = RunVendrixProgram({"a.har", "b.har", "o.har", opts}, f.dir.string());
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Diffs at header CF  "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" SAME at header RR  "), std::string::npos) << r.out;
        vxparse::File out = vxparse::ParseFile(f / "o.har");
        ASSERT_TRUE(out.ok) << out.error;
        const vxparse::Header* h = out.Find("CF");
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->hasSetRecord);
        EXPECT_EQ(h->coeffName.substr(0, 6), "coefcf");
        EXPECT_EQ(h->setNames, (std::vector<std::string>{"Unk2", "Unk3", "Compare"}));
        // "O" stands for two slices, one for each file, and each measure for one: "O" gives 2,
        // "DP" gives 2 and "ODAPM" gives 6.
        const int64_t slices = int64_t(opts.size()) + (opts[0] == 'O' ? 1 : 0);
        EXPECT_EQ(h->dims, (std::vector<int64_t>{2, 3, slices, 1, 1, 1, 1}));
        ASSERT_EQ(h->values.size(), size_t(6 * slices));
        // The original values come first, the whole of input 1 and then the whole of input 2, each
        // taking six places.
        if (opts[0] == 'O') {
            EXPECT_EQ(std::vector<double>(h->values.begin(), h->values.begin() + 6), x);
            EXPECT_EQ(std::vector<double>(h->values.begin() + 6, h->values.begin() + 12), y);
        } else {
            // "DP" is the only option set that gets here. Its first slice is the ordinary
            // difference, and the last element is 6 - 9 = -3.
            EXPECT_EQ(h->values[5], -3);  // ordinary difference of the last element
        }
        EXPECT_NE(out.Find("RR"), nullptr);
    }
}
