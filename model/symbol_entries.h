// The symbol-table side of the model tables (module `table`), shared with
// the model-language compiler: the record of the module's own lists (omitted
// and backsolved variables, index names with their marks, zero-divide
// records) with the code-name flag `doubleprechere`; the entry makers that
// give a new set, update, variable, coefficient, equation, formula, READ
// statement or statement group its default fields; and the growers of the
// module's lists and of some lists of `mqmgcom1`.
//
// Growers with a minimum (`mqalvcoccinfo` ... `mqanin`) take an action
// ("p" prepare, "d" grow keeping the entries, "dnc" grow keeping nothing),
// the desired capacity and the capacity to fall back to when the desired
// one cannot be had; the two occurrence growers do nothing for an action
// other than "p" when the capacity already reaches the desired one. The
// re-allocators (`mqavst`, `mqalzd`) keep nothing: "d" releases the lists
// first, every action then obtains them at the desired capacity. Failures
// follow the convention of model/table_alloc.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct TableLists {
  // Code names of generated code carry "DBL" (model/intersection_sets.h).
  bool doubleprechere = false;

  // Omitted variables.
  std::int32_t mmnomt = 0, numomt = 0;
  bool omt_held = false;
  std::vector<std::int32_t> omtvrn;

  // Backsolved variables with their equations.
  std::int32_t mmnbst = 0, numbst = 0;
  bool bst_held = false;
  std::vector<std::int32_t> bstvrn, bsteqn;
  std::vector<char> bsttp;

  // Index names with their marks.
  std::int32_t mmnin = 0, numin = 0;
  bool in_held = false;
  std::vector<std::string> innam;  // c12
  std::vector<char> inocsm, indexinloop;
  std::vector<std::int32_t> inmap, inlsbn, inblsbn, extin;

  // Zero-divide records.
  std::int32_t mmnzd = 0, numzd = 0;
  bool zd_held = false;
  std::vector<std::string> zdtype;  // c2
  std::vector<std::int32_t> zdcsn;
  std::vector<std::string> zdrc;    // c20
};

TableLists& table_lists();

// Test aid: the record as at the start of the process.
void reset_table_lists();

// ---- entry makers (the caller has made room for entry n) ----

void mqnewst(std::int32_t stno);
void mqnewud(std::int32_t udno);
void mqnewvc(std::int32_t vcno);
void mqnewcs(std::int32_t csno);
void mqneweq(std::int32_t eqno);
void mqnewfm(std::int32_t fmno);
void mqnewrd(std::int32_t rdno);
void mqnewig(std::int32_t igno);

// ---- growers with a minimum ----

void mqalvcoccinfo(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqaleqoccinfo(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqaomt(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqabst(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqacsf(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqasmv(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqavrs(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqacst(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqanin(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);

// ---- re-allocators ----

void mqavst(std::string_view action, std::int32_t desval, std::string& errmes);
void mqalzd(std::string_view action, std::int32_t desval, std::string& errmes);

}  // namespace hv
