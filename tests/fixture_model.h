// Test support: the model fixture writer. A model is described once, as
// lists of its objects (sets, subsets, coefficients, mappings, logical
// files, statement groups with their coefficient lists and statement rows,
// loops, index names, formulas, optional variables, equations, updates and
// complementarities, data files); an object's number is its place in its
// list (from 1), so no two tables can disagree. From it the writer derives
// every count, list total and derived header and builds
//   - the Auxiliary Statement file as a list of record payloads (head
//     groups "XSVN", "BENF", "DXEN", "BPNF", the marker "BCBC", one record
//     per statement group, 11-byte records for loop marks), and
//   - the Auxiliary Table file as a list of headers (every header the model
//     program reads, also at count 0),
// which tests may alter before writing them: the records framed as
// unformatted sequential records, the headers through the program's own
// Header Array writer. Data files are written the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/mapping_tables.h"

namespace hv::fixture {

using Args = std::array<std::int32_t, 7>;

struct Set {
  std::string name;
  std::string label;
  char tp = 'n';      // "n" plain, "i" intertemporal
  char szst = 'f';    // how the size is known
  std::int32_t szub = 0;
  std::int32_t szcn = 0;
  char elst = 'f';    // element status; "f": names carried on the Table file
  std::vector<std::string> elements;       // short names ("f" sets)
  std::vector<std::string> long_elements;  // long names; blank when missing
  std::int32_t elfn = 0;
  std::string elhd = "    ";
  std::int32_t iscn = 0, iecn = 0, isin = 0, iein = 0;
  std::string istm;
  char vodurar = 'n';
  std::vector<std::int32_t> setexp;        // set-expression terms
  std::vector<std::string> singletons;     // single elements of the expression
};

struct Subset {
  std::int32_t small = 0, big = 0;
  std::int32_t enfn = 0;
  std::string enhd = "    ";
  char vodurar = 'n';
  char tp = 'e';
};

struct Coefficient {
  std::string name;
  std::string label;
  std::vector<std::int32_t> args;  // argument set numbers
  char owner = 'y';                // "CSOW" letter
  char smch = 'n';
  char tp = 'r';
  char as = 'n';
  char vtype = 'n';
  std::int32_t chlen = 0;
  char nud = 'n';
  std::int32_t mpdm = 0, mpcd = 0;  // a set mapping's domain and codomain
  char iufm = 'n';
  std::int32_t dif = 0;
  std::int32_t vrp = 0;
  char vodurar = 'n';
  std::string mptp = "  ";
};

struct Mapping {
  std::int32_t domain = 0, codomain = 0;
  char needed = kMappingForModelProgram;
};

struct File {
  std::string lname;   // logical name (20)
  std::string tp = "old";
  char stat = 'a';     // "a": the model gives the actual name; "u": the Command file does
  std::string aname;   // actual name (40)
  char fm = 'h';
  std::string too = "   ";
  char spsp = 'n';
  char sm = 'y';
  char udst = 'n';
};

struct Read {
  std::int32_t file = 0;
  std::string header;
  Args args{};
  Args eltisin{};
  char init = 'n';
  char tp = 'h';
  std::string lname;
  char ifheader = 'n';
};

struct Transfer {
  std::int32_t file1 = 0, file2 = 0;
  std::string header;
  char ifheader = 'n';
};

struct Write {
  std::int32_t file = 0;
  std::string header;
  char vltp = 'n';
  std::string lname;
  std::string label;
  Args args{};
  Args eltisin{};
  std::int32_t csn = 0;
  char tabletype = 'n';
  std::vector<std::int32_t> cvtable;
  char var = 'n';
  char tp = 'c';
  char maptp = ' ';  // blank: not a set mapping
};

struct Display {
  std::string label;
  Args args{};
  Args eltisin{};
  std::int32_t csn = 0;
};

struct Formula {
  char hasras = 'n';
  std::vector<std::int32_t> lhsmap;  // left-hand-side mapping list
  char init = 'n';
  std::int32_t lscn = 0;             // left-hand-side coefficient
  char tp = 'n';
  char random = 'n';
  std::vector<std::string> tokens;   // token cells of its "FM<n>" header
};

// One statement group: its kind, its number in the table of that kind, its
// place in the model file, its coefficient list. The number of an "lp"
// group (its loop record) is worked out from the loops.
struct Group {
  std::string kind;  // "st", "ss", "rd", "wr", "ds", "fm", "tr", "mf", "zd", "lp"
  std::int32_t number = 0;
  std::int32_t line = 0, col = 1;
  std::vector<std::int32_t> coefs;
  char vodurar = 'n';
};

struct Loop {
  std::string name;
  std::int32_t begin_group = 0, end_group = 0;  // group numbers of the marks
  std::int32_t index = 0;                       // index-name number
  std::int32_t set = 0;
  std::int32_t level = 1;
};

struct Variable {
  std::string name;
  char stat = 'n';
  std::vector<std::int32_t> args;
  char pg = 'y';
  std::string label;
  std::vector<std::int32_t> coefs;
  std::int32_t lev = 0;
  std::string levc;
  char vtype = 'n';
  std::int32_t bseq = 0;
  char tp = 'n';
  char hasios = 'n';
};

struct Equation {
  std::string name;
  std::string label;
  char stat = 'n';
  std::vector<std::int32_t> args;
  char pg = 'y';
  std::int32_t nsubmat = 0;
};

struct Update {
  char tp = 'c';
  std::int32_t lscn = 0;
  std::vector<std::int32_t> cvi;
};

struct Complementarity {
  std::array<std::int32_t, 11> ints{};
  std::string text;  // 63 characters
};

// A real array of a data file: dimensions in order, values column-major.
// With `sets` (one name per dimension) the header carries the coefficient
// name and the set and element information: `elements` gives each
// dimension's element names (as many as its size).
struct DataArray {
  std::string header;
  std::string lname;
  std::int32_t rows = 1, cols = 1;
  std::vector<float> values;
  std::string coefficient;
  std::vector<std::string> sets;
  std::vector<std::vector<std::string>> elements;
};
// A header of strings of one length on a data file (element names).
struct DataStrings {
  std::string header;
  std::int32_t width = 12;
  std::vector<std::string> values;
  std::string lname;
};
// A header of integers on a data file (element numbers), one column.
struct DataInts {
  std::string header;
  std::vector<std::int32_t> values;
  std::string lname;
};
struct DataFile {
  std::string name;  // file name, relative to the output folder
  std::vector<DataArray> arrays;
  std::vector<DataStrings> strings;  // written after the arrays
  std::vector<DataInts> ints;        // written after the strings
};

// The head switches and figures of the Statement file, in file order.
struct Head {
  std::int32_t version = 62;
  std::int32_t xcvcsn = 0, xbvcsn = 0;
  std::int32_t numcvc = 0, numbvc = 0;
  std::array<std::int32_t, 9> dx{};  // MXDXRS .. MXDXNS, MXDXSTR
  // PGDODS PGDOEQ PGDOUD SKPSMD PGDSIM PGDOST LOWMEM PGDOWR NDEWK EXTUF
  // EXTIF ANYINU UCSHM PCSHM OLDTX PGDOAS ALLEXS
  std::array<bool, 17> flags{};
  std::int32_t numas = 0;
  std::int32_t neqpg = 0, ndspg = 0, nwrpg = 0, tnumce = 0, neqstp = 0;
  std::string inffil;
  std::string datexs;
  std::int32_t topeqoccinfo = 0, topvcoccinfo = 0;
  std::int32_t tcsmvc = 0;
};
enum HeadFlag { PGDODS, PGDOEQ, PGDOUD, SKPSMD, PGDSIM, PGDOST, LOWMEM, PGDOWR, NDEWK, EXTUF, EXTIF, ANYINU,
                UCSHM, PCSHM, OLDTX, PGDOAS, ALLEXS };

// Table-file figures that belong to no object list.
struct TableFacts {
  std::string dtxt;            // creation text (40)
  std::int32_t copr = 4;       // precision of stored values
  std::int32_t tpcsvr = 0;
  std::vector<char> csvrst;    // range-check letters, TPCSVR of them
  std::int32_t nucs = 0;
  char cits = 'n', svfm = 'n';
  std::int32_t mxdp = 0;
  char gen90 = 'y';
  std::int32_t release = 120000;
  std::string compiler;        // 6 characters; blank: this build's compiler
  std::string model_file, sti_file;  // "TSFN"
  std::array<std::int32_t, 13> pgcn{};  // entry 11 is set from the updates
};

struct Model {
  std::string name;
  Head head;
  TableFacts facts;
  std::vector<Set> sets;
  std::vector<Subset> subsets;
  std::vector<Coefficient> coefficients;
  std::vector<Mapping> mappings;
  std::vector<File> files;
  std::vector<Read> reads;
  std::vector<Transfer> transfers;
  std::vector<Write> writes;
  std::vector<Display> displays;
  std::vector<Formula> formulas;
  std::vector<Group> groups;  // loop marks are added by the writer
  std::vector<Loop> loops;
  std::vector<std::string> index_names;
  std::vector<Variable> variables;
  std::vector<Equation> equations;
  std::vector<Update> updates;
  std::vector<Complementarity> complementarities;
  std::vector<DataFile> data_files;
};

// The loop records in group order: (group, 'b' or 'e', loop index in
// `loops`, from 0).
struct LoopMark {
  std::int32_t group = 0;
  char be = 'b';
  std::size_t loop = 0;
};
std::vector<LoopMark> loop_marks(const Model& m);

// ---- Auxiliary Statement file ----------------------------------------------
std::vector<std::string> axs_records(const Model& m);
// Framed records: 4-byte length, payload, length.
std::string frame_records(const std::vector<std::string>& payloads);

// ---- Auxiliary Table file ---------------------------------------------------
struct Header {
  std::string name;
  bool chars = false;               // strings, else an integer matrix
  std::int32_t width = 0;           // string length
  std::vector<std::string> strings;
  std::int32_t rows = 0, cols = 1;  // integer matrix, column-major
  std::vector<std::int32_t> ints;
  std::string lname;
  bool real = false;                // a real vector in `reals` (when not chars)
  std::vector<float> reals;
};
std::vector<Header> axt_headers(const Model& m);
Header* find_header(std::vector<Header>& hs, const std::string& name);

// ---- writing ----------------------------------------------------------------
// Each writes through the program's file layer and Header Array writer; the
// run state they need (unit registry, switches) is set up on first use.
void write_axs(const std::string& path, const std::vector<std::string>& payloads);
void write_axt(const std::string& path, const std::vector<Header>& headers);
void write_data_files(const std::string& folder, const Model& m);
// The model's pair <folder>/<name>.axs and .axt, and its data files.
void write_model(const std::string& folder, const Model& m);

// ---- model descriptions -----------------------------------------------------
Model trevo12();
// trevo12 with COM, SRC, IND and DST of `n` elements each (ALL of 2n, the
// product sets of n^2), so that FLOW and IRIO4D hold n^4 values; FLOW holds
// 1, 2, 3, ... (first index fastest). Element names are stems with numbers
// ("c1", "s1", "i1", "d1", ...).
Model trevo12_scaled(std::int32_t n);
// The actual names the example's Command file gives trevo12's logical
// files, in file order: INFILE "trevo12in.har", OUTFILE "trevo12out.har".
const std::vector<std::pair<std::string, std::string>>& trevo12_file_names();
// trevo12 whose model gives both actual names itself (those above), so
// that the Command file's file statements are not consulted for them.
Model trevo12_fixed_names();
// The Command file's statements that give those names, one a line:
// "file INFILE = trevo12in.har ;" and "file OUTFILE = trevo12out.har ;".
std::string trevo12_file_statements();
// The Command file of the bundled example run of trevo12 (with the file
// statements above).
std::string trevo12_command_file();
// trevo12 with a loop, set expressions, variables, equations and a
// complementarity.
Model second_model();
// A model of sets only, one of every source of element names: names on the
// Table file, from a data file, stems with indices (from -2), equal sets
// both ways between ordinary and intertemporal, a condition set, rankings
// up and down, an expression, a size from a coefficient, an empty set and
// products with and without it.
Model sets_model();

// The token streams of trevo12's two formulas as the compiler stores them
// in the Table file (headers "FM1", "FM2"; cells as in the token-cell
// format, NUL padding included):
//   1  (ALL,d1,IND)(ALL,d2,SRC)(ALL,d3,DST)(ALL,d4,COM) IRIO4D(d1,d2,d3,d4) = 0
//   2  (ALL,i,SRCIND)(ALL,j,COMDST)
//        IRIO4D(SI2IND(i),SI2SRC(i),CD2DST(j),CD2COM(j)) = FLOW(i,j)
std::vector<std::string> trevo12_formula_cells(int formula);
// trevo12 with both streams in its formulas.
Model trevo12_with_formula_streams();

// trevo12 with DISPLAY statements after its WRITE, and what they show: set
// 8 NONE (no elements); coefficients 7 X(ALL,SRC,DST), 8 SHARE(ALL,DST)
// and 9 NODATA(NONE,SRC), real; groups 22 (SET statement of NONE) and 23
// to 29, the displays of X, IRIO4D, X(COM,SRC,DST), IRIO4D(IND,SRC,DST,"c2"),
// SI2SRC, SHARE and NODATA.
enum : std::int32_t { kDisplayNone = 8 };
enum : std::int32_t { kDisplayX = 7, kDisplayShare = 8, kDisplayNodata = 9 };
Model trevo12_with_displays();

// trevo12 as the display driver runs it: two more sets (DOMIND, the
// domestic elements of SRCIND; NONE, empty), their SUBSET statements and
// six DISPLAY statements after the WRITE: FLOW; IRIO4D; FLOW over DOMIND;
// IRIO4D at the element "c2" of COM; the integer mapping SI2SRC; FLOW over
// NONE (the statement numbers those of display_driver/display_numbers.h).
Model trevo12_display_run();

// trevo12 with its sets' element names from the other sources and its
// subsets by element numbers: COM intertemporal (stem "c", indices 1 and
// 2: c[1], c[2]; FLOW's element information names them so), ALL without element names, DST's names read from header "DSTN" of
// logical file 3 SETFILE (trevo12sets.har, named by the model), COM and
// IND in ALL by the element numbers of headers "COMN" and "INDN" of
// SETFILE.
enum : std::int32_t { kSourceSetFile = 3 };
Model trevo12_with_set_sources();

}  // namespace hv::fixture
