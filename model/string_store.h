// The stores of string-valued coefficients. All values of the ordinary
// string-valued coefficients live in one character store (`dxinc4`), those
// of the VoduRar ones in a second (`psimmod2`). Coefficient c owns the
// block CSCHWKST(c) .. CSCHWKST(c) + N - 1 of its store, N its element
// count times CSCHLEN(c); within the block each value takes exactly
// CSCHLEN(c) characters, blank-filled on the right, in column order.
//
// - `allchcsmem` / `allchcsmemps`: the allocators ("p" prepare, "d"
//   re-create, "?" grow when too small; contents are lost on every
//   re-allocation, which marks the store's coefficients allocated).
// - `getoffset1vchcs`: the character offset of one element in its block.
// - `get1vchcs` / `put1vchcs`: read and store one value, every transfer
//   tested against both ends before a character moves.
// - `chcsblock`: the block of one coefficient, as `mgctp` hands it out.
// - `csucmemalloc`: the bytes held by allocated coefficients and their
//   updated copies, with both stores, for the memory report.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// One store: its characters, its dimension and the characters the
// coefficients need (set by the pre-run sizes).
struct ChcsStore {
  std::vector<char> mem;
  std::int64_t dim = 0;
  std::int64_t tp = 0;
  bool held = false;
};

struct StringStores {
  ChcsStore main;  // CHCSMEM, DIMCHCSMEM, TPCHCSMEM (`dxinc4`)
  ChcsStore ps;    // CHCSMEMPS, DIMCHCSMEMPS, TPCHCSMEMPS (`psimmod2`)
  // Memory-report totals in bytes (COEFFMEMALLOC, UPDATEDCOEFFMEMALLOC).
  float coeffmemalloc = 0.0f;
  float updatedcoeffmemalloc = 0.0f;
};
StringStores& string_stores();
// Test aid: both stores released, totals 0.
void reset_string_stores();

void allchcsmem(std::string_view action, std::int64_t n, std::string& errmes);
void allchcsmemps(std::string_view action, std::int64_t n, std::string& errmes);

// argarray: the element's position in each argument set (its first
// CSNIND(csno) entries are read).
void getoffset1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int64_t& thisoffset,
                     std::string& errmes);

// The value goes to outputarray(outputstartpos ..) (1-based; the area is
// `dimoutputarray` long); outputendpos: the position of its last character.
void get1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int64_t dimoutputarray,
               std::int64_t outputstartpos, std::span<char> outputarray, std::int64_t& outputendpos,
               std::string& errmes);

// Stores inputarray(inputstartpos .. ) (inputstrlength characters, cut or
// blank-filled to CSCHLEN); the input area is `diminputarray` long.
void put1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int64_t diminputarray,
               std::span<const char> inputarray, std::int64_t inputstartpos, std::int64_t inputstrlength,
               std::string& errmes);

// The block of string-valued coefficient csno in its store; a block that
// does not lie within the store stops the run under `routine`.
std::span<char> chcsblock(std::int32_t csno, std::string_view routine, std::string& errmes);

void csucmemalloc(std::string& errmes);

}  // namespace hv
