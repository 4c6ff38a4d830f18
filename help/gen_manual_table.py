#!/usr/bin/env python3
"""Writes help/manual_table.cpp, the built-in table of the manual's sections.

The table describes one edition of the HOLVARD Manual: 1401 rows of help id,
section number and title, in the manual's document order.  The rows that the
program's messages cite (and a few others with fixed ids or titles) are given
below as they stand in that edition; the rest of the table of contents is
laid out by a deterministic generator with neutral titles, following the
numbering rules of the manual:

  * section numbers are one to four numbers joined by "." (at most 9
    characters), every chapter 1..85 has a row, and each row's number is the
    first subsection of the row before (a 0 in the places of headings that
    come before subsection 1), the next number at the same level, or the
    next number at a higher level;
  * help ids are unique, lower case, of 4 to 20 characters: "hvd", a
    document digit and one to four numbers of the older documents (each 0 to
    22), optionally with a suffix; or a mnemonic word.

Run from anywhere:  python3 help/gen_manual_table.py
The output is deterministic; re-running it reproduces the committed file.
"""

import os
import re
import sys

NROWS = 1401
EDITION_DATE = 20180927
ID_W, SEC_W, TEXT_W = 20, 12, 70
MAX_SEC_CHARS = 9
MAX_CHILDREN = 12

# Rows cited by the program's messages: help id, section number, title.
CITED = [
    ("hvd1.2.8.1", "3.8.1", "Specifying a simulation via a HOLVARD command file"),
    ("hvd1.2.13.2", "3.12.2", "Johansen solutions"),
    ("hvd2.3.1", "10.1", "SET"),
    ("hvd2.4.2.1", "11.2.1", "Names"),
    ("hvd2.4.2.4", "11.2.5", "Index expressions with elements from run-time sets"),
    ("hvd2.4.6.9", "11.7.10", "Reading set elements from a file"),
    ("hvd2.4.6.10", "11.7.11", "Creating element names for set products"),
    ("hvd2.7.2.1", "16.2.1", "Set size and set elements - fixed or determined at run time"),
    ("hvd2.7.4", "16.4", "Enhancements to semantics for intertemporal models"),
    ("hvd3.2", "20", "Command (CMF) files"),
    ("hvd3.2.7", "20.7", "General points about command file statements"),
    ("cmfparm", "20.9", "Replaceable parameters in CMF files"),
    ("newcmf", "20.9.1", "The newcmf= option"),
    ("hvd3.4.4", "22.4", "Checking set and element information when reading data"),
    ("hvd3.6.1", "25.1", "Possible actions in DORPAX and MERQO-generated programs"),
    ("hvd3.7.2.3", "26.2.3", "Extrapolation accuracy files"),
    ("hvd3.7.2.4", "26.2.6", "Command file statements affecting extrapolation accuracy reports"),
    ("hvd3.7.3", "26.3", "Splitting a simulation into several subintervals"),
    ("hvd3.7.5", "26.5", "Newton's method for levels models"),
    ("hvd3.7.7.1", "26.7.1", "Saving solutions or updated data after each multi-step calculation"),
    ("hvd3.12.1", "30.1", "How HOLVARD programs solve linear equations"),
    ("hvd9.7.6", "30.1.4", "Accuracy warnings from iterative refinement"),
    ("hvd3.12.2", "30.2", "Gragg's method and the midpoint method"),
    ("hvd3.12.3", "30.3", "Reusing pivots"),
    ("hvd3.12.5", "30.4", "Ignoring/keeping zero coefficients"),
    ("hvd3.12.6.1", "30.6.1", "Warnings about equations not being satisfied very accurately"),
    ("hvd3.12.6.2", "30.6.2", "Warnings about variation between passes in endogenous results"),
    ("hvd3.13.3", "32.3", "MMNZ: Allocating memory for the LU decomposition"),
    ("hvd3.14", "33", "Options for DORPAX and MERQO-generated programs"),
    ("hvd3.14.2", "33.2", "Options affecting extrapolation accuracy summaries and files"),
    ("hvd3.14.4", "33.4", "Options affecting the actions carried out"),
    ("hvd3.15.1", "34.1", "Simulation fails because of a singular LHS matrix"),
    ("hvd3.15.2", "34.2", "Structurally singular matrices"),
    ("hvd9.7.4", "34.3", "Reporting arithmetic errors"),
    ("hvd3.18", "35", "Summary of command file statements"),
    ("hvd4.6", "38", "Syntax of HOLVARD text data files"),
    ("hvd1.5.3", "49.3", "Interactive and batch operation, stored-input and log files"),
    ("hvd1.5.3.3", "49.3.3", "Terminal output and log files"),
    ("hvd1.5.4", "49.4", "Other program options"),
    ("hvd9.4.1.1", "50.3.4", "Other size limits"),
    ("hvd9.4.1.2", "50.3.5", "Limits for DORPAX"),
    ("hvd3.16.5.6", "52.5.6", "Omitting the accurate run"),
    ("hvd5.5.2.1", "62.2.3.1", "Compressions if using new SU24A routine"),
    ("hvd5.5.2.2", "62.2.3.2", "Reallocations if using the new SU24 routines"),
    ("hvd1.1", "1", "Introduction"),
    ("docend", "85", "End of document"),
]

# Further rows of the edition with a fixed help id and/or title
# (None: made by the generator).  The en dash is byte 0x96.
EXTRA = [
    ("hvd2.3.1.0", "10.1.1", None),
    ("hvd2.3.1.2b", "10.1.2.2",
     "Converting Non-Intertemporal Sets to Intertemporal Sets and vice versa"),
    ("hvd2.3.16_17_18", "10.12", None),
    ("homotest", "15", "Homogeneity tests of models and data"),
    ("aut-homosim", "15.3", "Automatic homogeneity simulations"),
    ("hvd3.5.textfile", "23.4", "Text files as data for a simulation"),
    ("pivots", "30.3.1", "Pivots kept from an earlier step"),
    ("hvd9.7.22", "34.4", None),
    ("hvd4.3.2a", "36.2.1", None),
    ("hvd4.3.2b", "36.2.2", None),
    ("hvd4.8.9nel", "40.9", None),
    ("hvd4.15.0", "45.0.0.1", None),
    ("hvd6.11.14.2.summary", "68.5.2", None),
    (None, "20.9.2", "Using &lt;CMF&gt; in command files"),
    (None, "38.3", "Ranges &amp; limits written on text data files"),
    (None, "41.4.2", "Conditions with &gt; in data checks"),
    (None, "27.6", "Levels results \x96 a worked example"),
    (None, "12.3", "Sets and  subsets in one statement"),
    (None, "11.9.4", "Fine print"),
    (None, "26.8.2", "Fine print"),
    (None, "52.6", "Fine print"),
    (None, "64.4.3", "Fine print"),
    (None, "4.5", "Reading the header arrays of two or more data files into a coefficient"),
    (None, "13.6.2", "Writing the values of one coefficient over several subsets of its sets"),
    (None, "21.3", "Differences between the results of two runs that use one data file too"),
    (None, "29.2.1", "Reporting the results of each step of a multi-step calculation in full"),
    (None, "43.7", "Element names of sets read from a data file and checked against others"),
    (None, "55.2.4", "Memory needed by the arrays of a model with many large sets and arrays"),
    (None, "73.1", "Files written by the program when a run ends with an error of the data"),
]

# Placeholder levels (a 0 before subsection 1): node -> rows under its 0-child.
ZERO_GROUPS = {"5": ("5.0", 5), "6.1": ("6.1.0", 2), "45": ("45.0.0", 1)}
REQUIRED = ["5.1", "6.1.1", "45.1"]

# Chapter origins: (document, chapter of the older document) or a mnemonic
# (chapter id, stem of the ids of its sections).
ORIGIN = {
    1: (1, 1), 2: ("manualoutline", "outline"), 3: (1, 2), 4: (1, 3), 5: (1, 4),
    6: (1, 6), 7: (1, 7), 8: (1, 8), 9: (1, 9), 10: (2, 3), 11: (2, 4),
    12: (2, 5), 13: (2, 6), 14: ("models", "models"), 15: ("homotest", "homotest"),
    16: (2, 7), 17: (2, 8), 18: (2, 9), 19: (2, 10), 20: (3, 2), 21: (3, 3),
    22: (3, 4), 23: (3, 5), 24: ("textdata", "textdat"), 25: (3, 6), 26: (3, 7),
    27: (3, 8), 28: (3, 9), 29: (3, 10), 30: (3, 12), 31: (3, 11), 32: (3, 13),
    33: (3, 14), 34: (3, 15), 35: (3, 18), 36: (4, 3), 37: (4, 5), 38: (4, 6),
    39: (4, 7), 40: (4, 8), 41: (4, 9), 42: (4, 10), 43: (4, 11), 44: (4, 12),
    45: (4, 15), 46: (4, 13), 47: (4, 14), 48: ("harfiles", "harfile"),
    49: (1, 5), 50: (9, 4), 51: (3, 17), 52: (3, 16), 53: (5, 1), 54: (5, 2),
    55: (5, 3), 56: (5, 4), 57: (5, 6), 58: (5, 7), 59: (5, 8), 60: (5, 9),
    61: (5, 10), 62: (5, 5), 63: (6, 1), 64: (6, 2), 65: (6, 3), 66: (6, 4),
    67: (6, 5), 68: (6, 11), 69: (6, 7), 70: (6, 8), 71: (8, 1), 72: (8, 2),
    73: (8, 3), 74: (8, 4), 75: (8, 5), 76: (8, 6), 77: (8, 7), 78: (8, 8),
    79: (9, 1), 80: (9, 2), 81: (9, 3), 82: (9, 5), 83: (9, 6),
    84: ("glossary", "gloss"), 85: ("docend", None),
}

# Neutral chapter titles (the cited chapters keep their own).
CHAPTER_TITLES = [
    "Introduction", "Outline of this manual", "Getting started with simulations",
    "Data files and their contents", "Model files", "Installing the software",
    "Working with example models", "Model programs and their files",
    "Solving a model", "Sets", "Coefficients, variables and equations",
    "Subsets and set operations", "Reads, writes and displays", "Model design",
    "Homogeneity tests", "Intertemporal models", "Levels and linear forms",
    "Checking a model description", "Conditional expressions",
    "Command (CMF) files", "Comparing results", "Reading data",
    "Data for a simulation", "Text data in practice", "Actions of a run",
    "Multi-step solution methods", "Worked examples of simulations",
    "Subtotals", "Reports of a simulation", "Solving linear equations",
    "Closures", "Memory for a simulation", "Options for DORPAX and MERQO-generated programs",
    "Troubleshooting a simulation", "Summary of command file statements",
    "Header array files", "Files of arrays", "Syntax of HOLVARD text data files",
    "Editing data files", "Aggregating data", "Checking data",
    "Labels and histories", "Set and element information on files",
    "Long names of arrays", "Data of several types", "Converting data files",
    "Splitting and joining files", "Header array tools", "Running programs",
    "Size limits", "Updated data", "Accurate and quick runs", "Memory management",
    "Sparse matrices", "Memory figures", "Speed of a simulation",
    "Results on files", "Solution files", "Summaries of results",
    "Levels results", "Results for charts", "Reallocations and compressions",
    "Programs of the suite", "Utilities", "Batch runs", "Files of a batch run",
    "Several runs at once", "Servant processes", "Master processes",
    "Errors and warnings", "Messages of a run", "Exit codes", "Run files",
    "Logs of a run", "Stored-input files", "Terminal dialogue",
    "Program options", "Older features", "Older file formats",
    "Older documents", "Changes in this edition", "Notes on this edition",
    "Glossary", "End of document",
]

# Words of the generated section titles.
TOPICS = [
    "data files", "set mappings", "coefficients", "result files", "closures",
    "shock statements", "run options", "log files", "solution methods",
    "element names", "subsets", "formulas", "updated data", "header arrays",
    "reports", "work files", "steps and subintervals", "accuracy checks",
    "text files", "model tables", "set expressions", "warnings", "arrays",
    "histories", "labels", "levels values", "subtotals", "memory figures",
]
KINDS = [
    "Overview of", "Examples of", "Details of", "Restrictions on",
    "Special cases of", "Syntax of", "Meaning of", "Checks of",
    "Messages about", "Options for", "Defaults for", "Names of",
    "Reading", "Writing", "Changing", "Limits on", "Uses of", "Notes on",
]

REQUIRED_NUMBERED = re.compile(r"^hvd[1-689](\.(0|[1-9][0-9]*)){1,4}")


class Rng:
    """A small linear congruential generator (deterministic everywhere)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def parse(sec):
    return tuple(int(p) for p in sec.split("."))


def fmt(num):
    return ".".join(str(p) for p in num)


class Tree:
    def __init__(self):
        self.children = {(): 85}  # node -> number of children 1..k
        self.zero = {}           # node -> (placeholder path, rows under it)

    def count(self, node):
        return self.children.get(node, 0)

    def ensure(self, num):
        """Makes the node and everything the numbering rules put before it."""
        for depth in range(1, len(num) + 1):
            parent, last = num[:depth - 1], num[depth - 1]
            if last == 0:
                continue
            if self.count(parent) < last:
                self.children[parent] = last

    def rows(self):
        out = []

        def walk(node):
            if node:
                out.append(node)
            if node in self.zero:
                path, k = self.zero[node]
                for i in range(1, k + 1):
                    walk(path + (i,))
            for i in range(1, self.count(node) + 1):
                walk(node + (i,))

        walk(())
        return out


def build_tree():
    tree = Tree()
    for node, (path, k) in ZERO_GROUPS.items():
        tree.zero[parse(node)] = (parse(path), k)
        tree.ensure(parse(node))
    for sec in REQUIRED + [s for _, s, _ in CITED] + [s for _, s, _ in EXTRA]:
        num = parse(sec)
        if any(num[:len(p)] == p and len(num) > len(p) for p in
               (parse(v[0]) for v in ZERO_GROUPS.values())):
            continue
        tree.ensure(num)
    rng = Rng(EDITION_DATE)
    while len(tree.rows()) < NROWS:
        node = (1 + rng.below(84),)
        while True:
            k = tree.count(node)
            if k and rng.below(3) != 0 and len(node) < 3:
                node = node + (1 + rng.below(k),)
                continue
            break
        if len(node) >= 4 or k >= MAX_CHILDREN:
            continue
        if len(fmt(node + (k + 1,))) > MAX_SEC_CHARS:
            continue
        tree.children[node] = k + 1
    assert len(tree.rows()) == NROWS
    return tree


def make_id(num, used):
    origin = ORIGIN[num[0]]
    rest = num[1:]
    if isinstance(origin[0], str):
        if not rest:
            return origin[0]
        cand = origin[1] + fmt(rest)
        if len(cand) <= 15 and cand not in used:
            return cand
    else:
        doc, old = origin
        base = "hvd%d.%d" % (doc, old) + "".join("." + str(p) for p in rest)
        if all(p <= 22 for p in rest):
            for suffix in ("", "a", "b", "c", "s", "x"):
                if base + suffix not in used:
                    return base + suffix
    raise SystemExit("no help id for section " + fmt(num))


def make_title(num):
    if len(num) == 1:
        return CHAPTER_TITLES[num[0] - 1]
    h = 0
    for p in num:
        h = (h * 31 + p * 7 + 3) % 1000003
    return "%s %s" % (KINDS[h % len(KINDS)], TOPICS[(h // 7) % len(TOPICS)])


def c_literal(text):
    out = ['"']
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= code < 127:
            out.append(ch)
        else:
            out.append("\\%03o" % code)
    out.append('"')
    return "".join(out)


def main():
    tree = build_tree()
    fixed = {}
    for hid, sec, title in CITED + EXTRA:
        old = fixed.get(parse(sec), (None, None))
        fixed[parse(sec)] = (hid or old[0], title or old[1])
    used = {v[0] for v in fixed.values() if v[0]}
    rows = []
    for num in tree.rows():
        hid, title = fixed.get(num, (None, None))
        if hid is None:
            hid = make_id(num, used)
            used.add(hid)
        if title is None:
            title = make_title(num)
        rows.append((hid, fmt(num), title))
    missing = [s for s in fixed if s not in set(tree.rows())]
    assert not missing, missing
    assert len({r[0] for r in rows}) == NROWS
    for hid, sec, title in rows:
        assert 4 <= len(hid) <= ID_W and len(sec) <= MAX_SEC_CHARS, (hid, sec)
        assert len(title) <= TEXT_W, title
    assert sum(len(r[2]) == TEXT_W for r in rows) == 8
    assert sum(len(r[0]) == ID_W for r in rows) == 1

    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "manual_table.cpp")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(HEAD)
        for name, col in (("kHelpIds", 0), ("kSectionNos", 1), ("kTitles", 2)):
            f.write("constexpr const char* %s[kRows] = {\n" % name)
            for row in rows:
                f.write("    %s,\n" % c_literal(row[col]))
            f.write("};\n\n")
        f.write(TAIL)
    print("wrote", path, file=sys.stderr)


HEAD = """\
// The built-in table of the manual's sections: help id, section number and
// title of every section of one edition of the HOLVARD Manual, with the
// number of rows and the edition's date. Generated by
// help/gen_manual_table.py; change the generator, not this file.
#include "help/manual_table.h"

#include <algorithm>
#include <cstring>

namespace hv::manual {
namespace {

constexpr int kRows = %d;
constexpr int kDate = %d;

""" % (NROWS, EDITION_DATE)

TAIL = """\
// Row i of a column into element i: the value, then blanks to the width.
template <std::size_t W>
void fill(std::span<std::array<char, W>> out, const char* const* column) {
  const std::size_t rows = std::min<std::size_t>(out.size(), kRows);
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t len = std::min(std::strlen(column[i]), W);
    std::memcpy(out[i].data(), column[i], len);
    std::memset(out[i].data() + len, ' ', W - len);
  }
}

}  // namespace

void getnhelpid(std::int32_t& n) { n = kRows; }

void gethelpdate(std::int32_t& d) { d = kDate; }

void setmanref_id(std::span<ManrefId> ids, const std::int32_t& /*n*/) {
  fill(ids, kHelpIds);
}

void setmanref_sectionno(std::span<ManrefSectionNo> secs, const std::int32_t& /*n*/) {
  fill(secs, kSectionNos);
}

void setmanref_text(std::span<ManrefText> titles, const std::int32_t& /*n*/) {
  fill(titles, kTitles);
}

}  // namespace hv::manual
"""

if __name__ == "__main__":
    main()
