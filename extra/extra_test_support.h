// Shared aids of the extra-statement tests: a fresh run with the parser
// state of the check, a statement store filled directly with given
// statements, model tables with a few logical files, reads and writes, and
// the terminal and information-file output bound to scratch streams.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/hvcm.h"
#include "core/testing_child.h"
#include "model/io_tables.h"
#include "model/mqmgcom1.h"
#include "model/render_test_support.h"
#include "model/semantic_error.h"
#include "sys/filetest_support.h"

namespace hv::extratest {

// The statements one after another in the store, each from its first
// character to its ";" (a taken one with `cmst` negative when its text
// begins with "-").
inline void store(const std::vector<std::string>& statements) {
  reset_hvcm();
  Hvcm& cm = hvcm();
  for (const std::string& s0 : statements) {
    const bool taken = !s0.empty() && s0[0] == '-';
    const std::string s = taken ? s0.substr(1) : s0;
    const auto first = static_cast<std::int32_t>(cm.cmch.size()) + 1;
    cm.cmch.insert(cm.cmch.end(), s.begin(), s.end());
    cm.cmst.push_back(taken ? -first : first);
    cm.cmen.push_back(static_cast<std::int32_t>(cm.cmch.size()));
  }
  cm.ncm = static_cast<std::int32_t>(statements.size());
  cm.mmcm = cm.ncm;
  cm.mmcmch = static_cast<std::int32_t>(cm.cmch.size());
  cm.store_held = true;
}

// The parser state as the check sets it before statement 1.
inline void fresh_parser() {
  testing_child::start_run_state();
  filetest::standard_switches();
  reset_parser_state();
  mqpflags().semchk = true;
}

// Positions the reader after the first `skip` characters of statement n.
inline void read_from(std::int32_t n, std::int32_t skip) {
  mqsdec().rdcpos = hvcm().start(n) + skip - 1;
  mqsdec().hvok = true;
  mqsdec().hvsyok = true;
}

// Logical files (name, type, form, updated), reads and writes of a small
// model: IN old Header Array (updated), OUT new Header Array, TXT old
// text, NEW2 new Header Array, ORIG old Header Array (not updated); a
// READ of "FLOW" from IN and a WRITE of "IO4D" to OUT.
inline void small_tables() {
  reset_mqmgcom1();
  std::string e(70, ' ');
  allfl(6, e);
  alltr(2, e);
  mgalwr(2, e);
  mgalrd(2, e);
  Mqmgcom1& m = mqmgcom1();
  struct F {
    const char* name;
    const char* typ;
    char fm;
    char ud;
  };
  const F files[] = {{"IN", "old", 'h', 'y'}, {"OUT", "new", 'h', 'n'}, {"TXT", "old", 't', 'n'},
                     {"NEW2", "new", 'h', 'n'}, {"ORIG", "old", 'h', 'n'}};
  for (const F& f : files) {
    const auto k = static_cast<std::size_t>(m.numfl++);
    m.fllnam[k] = tf_fit(f.name, 20);
    m.fltyp[k] = f.typ;
    m.flfm[k] = f.fm;
    m.fludst[k] = f.ud;
    m.flsm[k] = true;
  }
  m.numrd = 1;
  m.rdfln[0] = 1;
  m.rdhd[0] = "FLOW";
  m.numwr = 1;
  m.wrfln[0] = 2;
  m.wrhd[0] = "IO4D";
}

}  // namespace hv::extratest
