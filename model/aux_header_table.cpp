// The rows of what each Auxiliary Table file header holds and the checks
// of its entries, the places the file gives each table's size, the tables
// the statement groups index by kind, and the codes of derived sets.
#include "model/aux_header_table.h"

#include <algorithm>
#include <array>
#include <limits>

#include "model/aux_table_rules_checks.h"

namespace hv {

namespace {

using K = AuxHeaderKind;
using T = AuxTable;
using R = AuxRule;
using S = AuxStage;

constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kDerivedCodes = derived_set::ranked;  // the lowest code of a derived set in "STIS" and "STIE"

constexpr AuxHeaderRow kRows[] = {
    // Written by the compiler for the release checks.
    {"90CD", K::letters, T::none, 1, "y|n", 1, {}, "library generation",
     {R{aux_rules::generation_letter, S::read, 0, "library generation"}}},
    {"XXPR", K::relational, T::none, 1, {}, 0, "release: entry 2 equals the program's", "version and release"},
    {"COPR", K::unconstrained, T::none, 1, {}, 0, {}, "precision of stored values (8 or other)"},
    // Read by the main program before and after the tables.
    {"TPCR", K::relational, T::none, 1, {}, 0, "count: the entries of CSRT", "number of range-test letters"},
    {"PGCN", K::relational, T::none, 1, {}, 0, "count: entry 11 the entries of UDTP", "program counts"},
    {"UDTP", K::unconstrained, T::none, 1, {}, 1, {}, "kind of each update"},
    {"UDLC", K::indexes, T::coefficient, 1, {}, 0, {}, "coefficient each update updates",
     {R{aux_rules::update_coefficients, S::tables, 72, "coefficient each update updates"}}},
    {"UDNC", K::relational, T::none, 1, {}, 0, "lengths: the updates' lists in UDCV", "list length of each update",
     {R{aux_rules::update_lengths, S::read, 0, "lengths of the updates' lists in UDCV"}}},
    {"UDCP", K::unconstrained, T::none, 1, {}, 0, {}, "start of each update's list in UDCV"},
    {"UDCV", K::unconstrained, T::none, 1, {}, 0, {}, "coefficients and variables of the updates' formulas"},
    {"NOMF", K::relational, T::none, 1, {}, 0, "count: the entries of MFDM and MFCD", "number of set mappings"},
    {"MFDM", K::indexes, T::set, 1, {}, 0, {}, "domain of each set mapping",
     {R{aux_rules::mapping_domain_sets, S::tables, 70, "domain of each set mapping"}}},
    {"MFCD", K::indexes, T::set, 1, {}, 0, {}, "codomain of each set mapping",
     {R{aux_rules::mapping_codomain_sets, S::tables, 71, "codomain of each set mapping"}}},
    {"MFMD", K::letters, T::none, 1, "m|d| ", 1, {}, "kind of program that needs each mapping",
     {R{aux_rules::mapping_letters, S::read, 0, "kind of program that needs each mapping"}}},
    {"CITS", K::unconstrained, T::none, 1, {}, 1, {}, "integer sums converted (y or other)"},
    {"SVFM", K::unconstrained, T::none, 1, {}, 1, {}, "evaluation stores wanted (y or other)"},
    {"MXDP", K::unconstrained, T::none, 1, {}, 0, {}, "largest pointer dimension"},
    // Statement groups.
    {"IGTP", K::letters, T::none, 1, "rd|wr|ds|fm|st|ss|tr|mf|lp|zd", 2, {}, "kind of each group",
     {R{aux_rules::group_kinds, S::tables, 1, "kind of each group"}}},
    {"IGLN", K::unconstrained, T::none, 1, {}, 0, {}, "line of each group's statement"},
    {"IGCN", K::unconstrained, T::none, 1, {}, 0, {}, "column of each group's statement"},
    {"NCSR", K::relational, T::none, 1, {}, 0, "lengths: the groups' lists fill CSRI", "list length of each group",
     {R{aux_rules::group_list_lengths, S::read, 0, "lengths of the groups' lists in CSRI"},
      R{aux_rules::group_list_total, S::tables, 4, "the groups' lists fill CSRI"}}},
    {"CSRI", K::indexes, T::coefficient, kLeast, {}, 0,
     "list heads: what each group reads, computes, writes or shows", "coefficients (codes below 1) of the groups",
     {R{aux_rules::group_list_numbers, S::tables, 5, "coefficients (or codes below 1)"},
      R{aux_rules::group_list_heads, S::tables, 76,
        "what each group lists first: the coefficient it reads, computes, writes or shows"}}},
    {"IGPS", K::letters, T::none, 1, "y|n", 1,
     "VoduRar parts: a SET or SUBSET statement's letter is its set's or subset's", "VoduRar letter of each group",
     {R{aux_rules::group_parts, S::tables, 2, "VoduRar letter of each group"},
      R{aux_rules::vodurar_parts, S::tables, 48,
        "VoduRar letters of SET and SUBSET statements and of the coefficients the others list"}}},
    {"IGTN", K::indexes, T::by_group_kind, 1, {}, 0,
     "one group per entry of a table, a group for every DISPLAY; SUBSET statements after the SET statements of their sets",
     "entry of each group in the table of its kind",
     {R{aux_rules::group_tables, S::tables, 3, "entry of the table of the group's kind, one group each"},
      R{aux_rules::subset_order, S::tables, 47, "SUBSET statements after the SET statements of their sets"}}},
    // Formulas.
    {"FMHR", K::letters, T::none, 1, "n|y|Y", 1, {}, "RAS letter of each formula",
     {R{aux_rules::formula_ras_letters, S::tables, 6, "RAS letter of each formula"}}},
    {"FSLM", K::relational, T::none, 1, {}, 0, "lengths: the formulas' records in FMLM",
     "length of each formula's left-hand-side record",
     {R{aux_rules::formula_map_lengths, S::read, 0, "lengths of the formulas' records in FMLM"}}},
    {"FMLM", K::relational, T::set, 1, {}, 0,
     "left-hand-side records: each argument's set, through the mappings, within the coefficient's",
     "left-hand-side mapping records",
     {R{aux_rules::formula_lhs_maps, S::tables, 77,
        "each formula's left-hand-side record, its sets reaching the coefficient's"}}},
    {"FMIN", K::letters, T::none, 1, "y|n", 1, {}, "yes/no letter of each formula",
     {R{aux_rules::formula_init_letters, S::tables, 7, "yes/no letter of each formula"}}},
    {"FMLC", K::indexes, T::coefficient, 0, {}, 0, {}, "coefficient on each formula's left-hand side",
     {R{aux_rules::formula_coefficients, S::tables, 10, "coefficient on each formula's left-hand side"}}},
    {"FMTP", K::letters, T::none, 1, "u|e", 1, {}, "kind of each formula",
     {R{aux_rules::formula_kind_letters, S::tables, 8, "kind of each formula"}}},
    {"FMRA", K::letters, T::none, 1, "y|n", 1, {}, "random-number letter of each formula",
     {R{aux_rules::formula_random_letters, S::tables, 9, "random-number letter of each formula"}}},
    // Loops.
    {"NMLP", K::relational, T::none, 1, {}, 0, "count: the loop marks, at most 600", "number of loop marks"},
    {"LPIG", K::indexes, T::group, 1, {}, 0, {}, "group of each loop mark",
     {R{aux_rules::loop_groups, S::tables, 11, "group of each loop mark"}}},
    {"LPIN", K::indexes, T::index_name, 1, {}, 0, {}, "index of each loop mark",
     {R{aux_rules::loop_indexes, S::tables, 12, "index name of each loop mark"}}},
    {"LPSN", K::indexes, T::set, 1, {}, 0, {}, "set of each loop mark",
     {R{aux_rules::loop_sets, S::tables, 13, "set of each loop mark"}}},
    {"LPMI", K::indexes, T::group, 1, {}, 0, {}, "group of the matching mark",
     {R{aux_rules::loop_matches, S::tables, 14, "group of each loop mark's match"}}},
    {"LPBE", K::letters, T::none, 1, "b|e", 1, "loop marks: begins and ends nest, one begin per loop file",
     "begin or end of each loop mark",
     {R{aux_rules::loop_marks, S::read, 0, "loop begins and ends, paired with the Statement file's loops"}}},
    {"LPLV", K::unconstrained, T::none, 1, {}, 0, {}, "nesting level of each loop mark"},
    // Coefficients.
    {"CNIN", K::relational, T::none, 1, {}, 0, "lengths: 0 to 7 arguments, the lists in CSTN",
     "number of arguments of each coefficient",
     {R{aux_rules::coefficient_arg_counts, S::read, 0, "numbers of arguments, the lengths of their lists in CSTN"}}},
    {"CSTN", K::indexes, T::set, 1, {}, 0, {}, "argument sets of the coefficients",
     {R{aux_rules::coefficient_arg_sets, S::tables, 15, "argument sets"}}},
    {"CSOW", K::letters, T::none, 1, "y|n", 1, {}, "ownership letter of each coefficient",
     {R{aux_rules::coefficient_marks, S::read, 0, "ownership letter of each coefficient"}}},
    {"CSTP", K::letters, T::none, 1, "r|i|s", 1, {}, "value type of each coefficient",
     {R{aux_rules::coefficient_types, S::tables, 22, "value type of each coefficient"}}},
    {"CSAS", K::letters, T::none, 1, "a|s|n", 1, {}, "how far each coefficient is assigned",
     {R{aux_rules::coefficient_assigned, S::tables, 23, "how far each coefficient is assigned"}}},
    {"CSSM", K::unconstrained, T::none, 1, {}, 1, {}, "letter of the all-coefficients write (n or other)"},
    {"CSVT", K::unconstrained, T::none, 1, {}, 1, {}, "type letter of each coefficient"},
    {"CSCL", K::relational, T::none, 1, {}, 0, "a length: 0 or more", "string length of each coefficient",
     {R{aux_rules::coefficient_lengths, S::tables, 16, "string lengths"}}},
    {"CSNU", K::unconstrained, T::none, 1, {}, 1, {}, "work-file letter of each coefficient (y or other)"},
    {"CSMD", K::indexes, T::set, 0, {}, 0, "projections: a product of two sets onto one of them",
     "domain of each coefficient that is a mapping, 0 for none",
     {R{aux_rules::mapping_domains, S::tables, 17, "domain set of each mapping"},
      R{aux_rules::projections, S::tables, 39, "projections from the product of two sets onto one of them"}}},
    {"CSMC", K::indexes, T::set, 0, {}, 0, "mappings: a mapping maps into a set",
     "codomain of each coefficient that is a mapping, 0 for none",
     {R{aux_rules::mapping_codomains, S::tables, 18, "codomain set of each mapping"}}},
    {"CSIU", K::letters, T::none, 1, "y|n", 1, {}, "updated-values letter of each coefficient",
     {R{aux_rules::coefficient_update_letters, S::tables, 24, "updated-values letter of each coefficient"}}},
    {"CSDI", K::unconstrained, T::none, 1, {}, 0, {}, "compiler's attribute of each coefficient"},
    {"CSRP", K::relational, T::range_letter, 1, {}, 0,
     "range tests: minus or plus a place in CSRT where one or two tests stand", "first range-test letter",
     {R{aux_rules::range_positions, S::tables, 19, "first range-test letter in CSRT"}}},
    {"CSRT", K::unconstrained, T::none, 1, {}, 1, "range tests: read where CSRP points", "range-test letters",
     {R{aux_rules::range_tests, S::tables, 20, "range tests"}}},
    {"CSRC", K::unconstrained, T::none, 1, {}, 1, {}, "letter of the initial range tests (n or other)"},
    {"NUCS", K::unconstrained, T::none, 1, {}, 0, {}, "count returned to the run loop"},
    {"CSPI", K::letters, T::none, 1, "y|n", 1,
     "VoduRar parts: a statement outside the VoduRar part lists no 'y' coefficient",
     "VoduRar letter of each coefficient",
     {R{aux_rules::coefficient_vodurar_letters, S::tables, 21, "VoduRar letter of each coefficient"}}},
    {"CSMT", K::relational, T::none, 1, {}, 2, "mappings: the first letter 'o' or '?' where CSMD names a domain",
     "kind of each mapping",
     {R{aux_rules::mapping_kinds, S::tables, 25, "kind of each mapping, onto a set"}}},
    // Sets.
    {"SZUB", K::relational, T::none, 1, {}, 0,
     "set sizes: 0 or more; an intertemporal set's the length of its index range; a fixed subset's at most its "
     "fixed superset's", "size bound of each set",
     {R{aux_rules::set_size_bounds, S::tables, 30, "sizes"},
      R{aux_rules::subset_sizes, S::tables, 50, "a subset of fixed size no larger than its superset of fixed size"}}},
    {"ELAD", K::relational, T::element, 0, {}, 0,
     "element places: the listed sets' blocks one after another, none for the others",
     "place of each set's element names in STEL",
     {R{aux_rules::set_element_places, S::tables, 31, "element places"},
      R{aux_rules::set_names, S::tables, 36, "places of the element names in STEL, set after set"}}},
    {"STEF", K::indexes, T::file, 0, {}, 0, "set files: a set whose names are read names a file the model reads",
     "file of each set's element names, 0 for none",
     {R{aux_rules::set_file_numbers, S::tables, 32, "files of the sets' element names"},
      R{aux_rules::set_files, S::tables, 37, "data file of each set whose names are read"}}},
    {"ELST", K::letters, T::none, 1, "k|f|u|r|E|=|p|F|R|i", 1,
     "set kinds: an intertemporal set not derived from others has f or i, a complement u; a product's sets are not u; "
     "element places: the names of k sets stand in STEL as those of f sets",
     "element status of each set",
     {R{aux_rules::set_status_letters, S::tables, 26, "element status of each set"}}},
    {"STTP", K::letters, T::none, 1, "n|i", 1, {}, "type of each set",
     {R{aux_rules::set_type_letters, S::tables, 27, "type of each set"},
      R{aux_rules::subset_kinds, S::tables, 46, "the two sets of each subset relation of one type"}}},
    {"STIS", K::indexes, T::coefficient, kDerivedCodes, {}, 0,
     "derived sets: a code below 0 the kind of the set, the same in STIE; set coefficients: an intertemporal "
     "set's coefficient of its first index, an integer one its SET statement lists",
     "coefficient added to each set's first index, or the kind of a derived set",
     {R{aux_rules::set_first_coefficients, S::tables, 34, "first-index coefficients and derived-set codes"},
      R{aux_rules::set_coefficients, S::tables, 49,
        "coefficients a set's build takes values from, listed by its SET statement"}}},
    {"STIE", K::indexes, T::coefficient, kDerivedCodes, {}, 0,
     "derived sets: as STIS; an intertemporal set's coefficient of its last index",
     "coefficient added to each set's last index, or the kind of a derived set",
     {R{aux_rules::set_last_coefficients, S::tables, 35, "last-index coefficients and derived-set codes"}}},
    {"STSI", K::relational, T::set, 1, {}, 0,
     "derived sets: the first set a derived set is made of; an intertemporal set's first index",
     "first index or first set of each set",
     {R{aux_rules::derived_sets, S::tables, 38, "sets a derived set is made of"}}},
    {"STEI", K::relational, T::set, 1, {}, 0,
     "derived sets: the second set a derived set is made of, a condition set's subset, a ranked set's coefficient "
     "(or minus its variable); an intertemporal set's last index",
     "last index or second set of each set"},
    {"STZC", K::indexes, T::coefficient, 0, {}, 0,
     "set coefficients: a set sized by a coefficient names an integer one its SET statement lists",
     "coefficient giving each set's size, 0 for none",
     {R{aux_rules::set_size_coefficients, S::tables, 33, "size coefficients"}}},
    {"STZS", K::letters, T::none, 1, "f|c|e|u", 1, "set kinds: a plain set not derived from others has f, c or e",
     "how each set's size is known",
     {R{aux_rules::set_size_letters, S::tables, 28, "how each set's size is known"}}},
    {"STPS", K::letters, T::none, 1, "y|n", 1, {}, "VoduRar letter of each set",
     {R{aux_rules::set_vodurar_letters, S::tables, 29, "VoduRar letter of each set"}}},
    // Set expressions.
    {"NTSE", K::relational, T::none, 1, {}, 0, "lengths: the set expressions' terms in SXPA",
     "number of terms of each set's expression"},
    {"SXPA", K::relational, T::none, 1, {}, 0, "set expressions: checked as the expression is worked out",
     "terms of the set expressions"},
    {"NSSG", K::relational, T::none, 1, {}, 0, "lengths: the singleton names in SSGA",
     "number of one-element names of each set"},
    // Subsets.
    {"SSLS", K::indexes, T::set, 1, {}, 0, {}, "small set of each subset relation",
     {R{aux_rules::subset_small_sets, S::tables, 42, "small set of each subset"}}},
    {"SSBS", K::indexes, T::set, 1, {}, 0, {}, "big set of each subset relation",
     {R{aux_rules::subset_big_sets, S::tables, 43, "big set of each subset"}}},
    {"SSEF", K::indexes, T::file, 0, {}, 0,
     "subset files: a subset by numbers names a file the model reads, the others none",
     "file of each subset's element numbers, 0 for none",
     {R{aux_rules::subset_file_numbers, S::tables, 44, "file of each subset"},
      R{aux_rules::subset_files, S::tables, 45,
        "file of each subset by numbers: a Header Array file the model reads"}}},
    {"SSPS", K::letters, T::none, 1, "y|n", 1, {}, "VoduRar letter of each subset",
     {R{aux_rules::subset_vodurar_letters, S::tables, 40, "VoduRar letter of each subset"}}},
    {"SSTP", K::letters, T::none, 1, "e|n|s|f|C", 1,
     "subset kinds: by names (e) between sets with names, a complement (C) of a complement set, one that follows (s) "
     "through two or more of the subsets before it",
     "kind of each subset relation",
     {R{aux_rules::subset_kind_letters, S::tables, 41, "kind of each subset"}}},
    // Logical files.
    {"FLSM", K::relational, T::none, 1, {}, 1, "used files: a file the statements use has 'y'",
     "in-use letter of each file ('y' or other)",
     {R{aux_rules::used_files, S::tables, 69, "files the statements read and write are in use"}}},
    {"FLTP", K::letters, T::none, 1, "old|new|wuv", 3, {}, "kind of each file",
     {R{aux_rules::file_kinds, S::tables, 51, "kind of each file"}}},
    {"FLST", K::unconstrained, T::none, 1, {}, 1, "actual names: 'a' where FLAN gives one",
     "status letter of each file",
     {R{aux_rules::file_actual_names, S::tables, 53, "an actual name where the status says so"}}},
    {"FLFM", K::letters, T::none, 1, "h|t|g", 1, {}, "form of each file",
     {R{aux_rules::file_forms, S::tables, 52, "form of each file"}}},
    {"FLTO", K::unconstrained, T::none, 1, "row|col|sse|sso", 3,
     "text writes: row, col, sse or sso where a WRITE writes the file as text", "order of a new text file",
     {R{aux_rules::text_orders, S::tables, 61, "the order of each file a WRITE writes as text"}}},
    {"FLSP", K::unconstrained, T::none, 1, {}, 1, {}, "separator of a spreadsheet text file"},
    {"FLUS", K::unconstrained, T::none, 1, {}, 1, {}, "letters of the run configuration"},
    // READ statements.
    {"RDFN", K::indexes, T::file, -1, {}, 0, "file kinds: the terminal (-1) or a file the model reads",
     "file each READ reads",
     {R{aux_rules::read_files, S::tables, 54, "file each READ reads: one the model reads, or the terminal"}}},
    {"RDAG", K::relational, T::set, 1, {}, 0,
     "arguments: a set within the coefficient's, or minus an element of the set in RDEI", "READ arguments",
     {R{aux_rules::read_args, S::tables, 57, "sets and elements of each READ's arguments"},
      R{aux_rules::read_sets, S::tables, 78, "sets of each READ's arguments within the coefficient's"}}},
    {"RDEI", K::relational, T::set, 0, {}, 0, "arguments: the set of an element argument",
     "sets of the READ arguments that are elements"},
    {"RDIN", K::letters, T::none, 1, "y|n", 1, {}, "yes/no letter of each READ",
     {R{aux_rules::read_init_letters, S::tables, 55, "yes/no letter of each READ"}}},
    {"RDTP", K::unconstrained, T::none, 1, {}, 1, "set mappings: 'e' reads an integer set mapping",
     "kind of each READ",
     {R{aux_rules::read_mapping_kinds, S::tables, 56, "a read of a set mapping reads an integer set mapping"}}},
    {"RDIH", K::unconstrained, T::none, 1, {}, 1, {}, "read only when the header exists (y or other)"},
    // TRANSFER statements.
    {"TRF1", K::relational, T::file, 1, {}, 0, "transfer files: a Header Array file the model reads",
     "file each TRANSFER copies from",
     {R{aux_rules::transfer_files, S::tables, 58, "files each TRANSFER copies from and to"}}},
    {"TRF2", K::relational, T::file, 1, {}, 0,
     "transfer files: a Header Array file the model writes, or minus TRF1 for its update", "file it copies to"},
    {"TRIH", K::unconstrained, T::none, 1, {}, 1, {}, "skipped when the header is missing (y or other)"},
    // WRITE statements.
    {"WRFN", K::indexes, T::file, -1, {}, 0, "file kinds: the terminal (-1) or a file the model writes",
     "file each WRITE writes",
     {R{aux_rules::write_file_numbers, S::tables, 59,
        "file each WRITE writes: one the model writes, or the terminal"}}},
    {"WRVL", K::letters, T::none, 1, "c|v", 1, "written objects: v exactly where WRVR has y",
     "coefficient or variable written",
     {R{aux_rules::write_object_letters, S::tables, 60, "coefficient or variable letter of each WRITE"},
      R{aux_rules::write_letters, S::tables, 62,
        "variables written where WRVR says so; table types of the WRITEs run"}}},
    {"WRAG", K::relational, T::set, 1, {}, 0,
     "arguments: a set within the coefficient's, a loop, or minus an element of the set in WREI",
     "WRITE arguments",
     {R{aux_rules::write_args, S::tables, 63, "sets, elements and loops of each WRITE's arguments"},
      R{aux_rules::write_sets, S::tables, 79, "sets of each WRITE's arguments within the coefficient's"}}},
    {"WREI", K::relational, T::set, 0, {}, 0, "arguments: the set of an element argument or of a loop",
     "sets of the WRITE arguments that are elements or loops"},
    {"WRCN", K::relational, T::coefficient, 1, {}, 0,
     "written objects: a coefficient, a variable, minus a set, a set mapping or 0 for all sets",
     "what each WRITE writes",
     {R{aux_rules::write_objects, S::tables, 64, "coefficient, variable or set each WRITE writes"}}},
    {"WRTB", K::relational, T::none, 1, {}, 1,
     "table writes: n, S, L or N for a WRITE a statement group runs; any other letter still counts as a table write",
     "table-write letter (n or other)"},
    {"WRTN", K::relational, T::none, 1, {}, 0, "lengths: the table writes' lists in WRCV",
     "list length of each table write",
     {R{aux_rules::write_table_lengths, S::read, 0, "lengths of the table writes' lists in WRCV"}}},
    {"WRCV", K::indexes, T::coefficient, kLeast, {}, 0, "table writes: variables where the write writes them",
     "coefficients or variables of the table writes",
     {R{aux_rules::write_tables, S::tables, 66, "coefficients or variables of the table writes"}}},
    {"WRVR", K::letters, T::none, 1, "y|n", 1, {}, "variable letter of each WRITE",
     {R{aux_rules::write_variable_letters, S::read, 0, "variable letter of each WRITE"}}},
    {"WRTP", K::unconstrained, T::none, 1, {}, 1, "written objects: 's' writes minus a set, or a set mapping",
     "kind of each WRITE",
     {R{aux_rules::write_kinds, S::tables, 65, "what each WRITE of one set or set mapping writes"}}},
    {"WRMT", K::unconstrained, T::none, 1, {}, 1, "written objects: not blank for a set mapping of one argument",
     "form of a written set mapping"},
    // DISPLAY statements.
    {"DSAG", K::relational, T::set, 1, {}, 0,
     "arguments: a set within the coefficient's, or minus an element of the set in DSEI", "DISPLAY arguments",
     {R{aux_rules::display_args, S::tables, 67, "sets and elements of each DISPLAY's arguments"},
      R{aux_rules::display_sets, S::tables, 80, "sets of each DISPLAY's arguments within the coefficient's"}}},
    {"DSEI", K::relational, T::set, 0, {}, 0, "arguments: the set of an element argument",
     "sets of the DISPLAY arguments that are elements"},
    {"DSCN", K::relational, T::coefficient, 1, {}, 0, "shown objects: a coefficient or minus a variable",
     "what each DISPLAY shows",
     {R{aux_rules::display_objects, S::tables, 68, "coefficient or variable each DISPLAY shows"}}},
    // Variables, equations and complementarities.
    {"VNIN", K::relational, T::none, 1, {}, 0, "lengths: 0 to 7 arguments, the lists in VSTN",
     "number of arguments of each variable",
     {R{aux_rules::variable_arg_counts, S::read, 0, "numbers of arguments, the lengths of their lists in VSTN"}}},
    {"VSTN", K::indexes, T::set, 1, {}, 0, {}, "argument sets of the variables",
     {R{aux_rules::variable_arg_sets, S::tables, 73, "argument sets"}}},
    {"NCSV", K::relational, T::none, 1, {}, 0, "lengths: the variables' lists in CSMV",
     "list length of each variable",
     {R{aux_rules::variable_list_lengths, S::read, 0, "lengths of the variables' lists in CSMV"}}},
    {"CSMV", K::indexes, T::coefficient, kLeast, {}, 0, {}, "coefficients (codes below 1) of the variables",
     {R{aux_rules::variable_coefficients, S::tables, 74, "coefficients (or codes below 1)"}}},
    {"VCLV", K::unconstrained, T::none, 1, {}, 0, {}, "levels number of each variable"},
    {"VCBE", K::unconstrained, T::none, 1, {}, 0, {}, "equation a backsolved variable comes from"},
    {"VCST", K::unconstrained, T::none, 1, {}, 1, {}, "status of each variable"},
    {"VCTP", K::unconstrained, T::none, 1, {}, 1, {}, "kind of each variable"},
    {"VCPG", K::unconstrained, T::none, 1, {}, 1, {}, "letter read with each variable"},
    {"VCVT", K::unconstrained, T::none, 1, {}, 1, {}, "type letter of each variable"},
    {"VCHO", K::unconstrained, T::none, 1, {}, 1, {}, "yes/no letter of each variable"},
    {"CVTP", K::unconstrained, T::none, 1, {}, 1, {}, "kind of each condensed variable"},
    {"BVTP", K::unconstrained, T::none, 1, {}, 1, {}, "kind of each backsolved variable"},
    {"EQST", K::unconstrained, T::none, 1, {}, 1, {}, "status of each equation"},
    {"EQPG", K::unconstrained, T::none, 1, {}, 1, {}, "letter read with each equation"},
    {"ENIN", K::relational, T::none, 1, {}, 0, "lengths: 0 to 7 arguments, the lists in ESTN",
     "number of arguments of each equation",
     {R{aux_rules::equation_arg_counts, S::read, 0, "numbers of arguments, the lengths of their lists in ESTN"}}},
    {"ESTN", K::indexes, T::set, 1, {}, 0, {}, "argument sets of the equations",
     {R{aux_rules::equation_arg_sets, S::tables, 75, "argument sets"}}},
    {"ENSB", K::unconstrained, T::none, 1, {}, 0, {}, "number of submatrices of each equation"},
    {"EOIN", K::unconstrained, T::none, 1, {}, 0, {}, "occurrences in the equations"},
    {"VOIN", K::unconstrained, T::none, 1, {}, 0, {}, "occurrences of the variables"},
    {"VOSI", K::unconstrained, T::none, 1, {}, 0, {}, "occurrences of the variables, by submatrix"},
    {"CPIN", K::unconstrained, T::none, 1, {}, 0, {}, "complementarity numbers"},
};

constexpr AuxDerivedSet kDerivedSets[] = {
    {derived_set::complement, 'u'}, {derived_set::equal, '='},     {derived_set::product, 'p'},
    {derived_set::expression, 'E'}, {derived_set::condition, 'F'}, {derived_set::ranked, 'R'},
};

constexpr AuxTableSize kSizes[] = {
    {T::set, "STNM"},          {T::subset, "SSEH"},       {T::coefficient, "CSNM"},
    {T::file, "FLTP"},         {T::group, "IGTP"},        {T::formula, "FMHR"},
    {T::read, "RDHD"},         {T::write, "WRHD"},        {T::display, "DSLB"},
    {T::transfer, "TRHD"},     {T::mapping, "NOMF", AuxSizeBy::first_value},
    {T::loop, "LPBE"},         {T::index_name, "INNM"},   {T::element, "STEL"},
    {T::variable, "VCNM"},     {T::equation, "EQNM"},     {T::range_letter, "CSRT"},
    {T::update, "UDTP"},
};

constexpr AuxGroupKindTable kGroupKinds[] = {
    {"st", T::set},   {"ss", T::subset},  {"rd", T::read},     {"wr", T::write}, {"ds", T::display},
    {"fm", T::formula}, {"tr", T::transfer}, {"mf", T::mapping}, {"lp", T::loop},
};

constexpr std::pair<AuxTable, std::string_view> kNames[] = {
    {T::none, "none"},           {T::set, "sets"},
    {T::subset, "subsets"},      {T::coefficient, "coefficients"},
    {T::file, "files"},          {T::group, "statement groups"},
    {T::formula, "formulas"},    {T::read, "READ statements"},
    {T::write, "WRITE statements"}, {T::display, "DISPLAY statements"},
    {T::transfer, "TRANSFER statements"}, {T::mapping, "set mappings"},
    {T::loop, "loop marks"},     {T::index_name, "index names"},
    {T::element, "element names"}, {T::variable, "variables"},
    {T::equation, "equations"},  {T::range_letter, "range-test letters"},
    {T::update, "updates"},      {T::by_group_kind, "the table of the group's kind"},
};

}  // namespace

std::span<const AuxHeaderRow> aux_header_rows() { return kRows; }

const AuxHeaderRow* aux_header_row(std::string_view header) {
  const auto it = std::find_if(std::begin(kRows), std::end(kRows),
                               [&](const AuxHeaderRow& r) { return r.header == header; });
  return it == std::end(kRows) ? nullptr : &*it;
}

std::vector<std::string_view> aux_row_values(const AuxHeaderRow& row) {
  std::vector<std::string_view> out;
  std::string_view v = row.values;
  while (true) {
    const auto bar = v.find('|');
    out.push_back(v.substr(0, bar));
    if (bar == std::string_view::npos) break;
    v.remove_prefix(bar + 1);
  }
  return out;
}

AuxTableSize aux_table_size_source(AuxTable table) {
  for (const AuxTableSize& s : kSizes)
    if (s.table == table) return s;
  return {table, {}, AuxSizeBy::entries};
}

std::span<const AuxGroupKindTable> aux_group_kind_tables() { return kGroupKinds; }

AuxTable aux_group_kind_table(std::string_view kind) {
  for (const AuxGroupKindTable& g : kGroupKinds)
    if (g.kind == kind) return g.table;
  return T::none;
}

std::span<const AuxDerivedSet> aux_derived_sets() { return kDerivedSets; }

std::string_view aux_table_name(AuxTable table) {
  for (const auto& [t, name] : kNames)
    if (t == table) return name;
  return "none";
}

}  // namespace hv
