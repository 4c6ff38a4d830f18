// Reading tokens back from a token stream (cells as written by `mqttk`):
// `mqnxpt2` reads one token, `mqnxpt` also folds five operator names
// ("BICE" to "BCE", "IMAXS" to "MAXS", "IMINS" to "MINS", "IPROD" to
// "RPROD", "ISUM" to "RSUM"); `mqnxtc` and `mqnxti` decode the text and the
// integer of a token; `mqnxt4` reads a token with the index arguments,
// element checks and set mappings that follow a coefficient, variable or
// position reference, or the index and set after a sum-like operator;
// `mqnxt3` is `mqnxt4` with the folding.
//
// Positions are 1-based; `maxpos` is the last position that may be read,
// and nothing beyond it (nor outside a memory store) is ever read. Kinds
// returned: "in" (letters I, J), "i*" (i, j), "el", "st", "vv", "ar", "rv",
// "ln", "ex", "df", "mp" (m, n), "op" (O, X), "rc", "fn", "hd", "lg", "$p";
// J, j and n are followed by an offset cell "o" returned in `tkos`. A long
// operator ("X") is restored from its three-letter stem.
//
// A malformed stream is an internal error: every stop is class prog_err_id.
// `caller` of `mqnxt4` is "merqo" (the compiler's parsers) or "mgdx" (a
// model program or the interpreter).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// A token store to read: unit 0 is the cell array `array` of `dim`
// elements (an element shorter than 4 characters reads blank-padded), any
// other unit a direct-access file of 4-character records.
struct TokenStore {
  std::int32_t unit = 0;
  std::int32_t dim = 0;
  std::span<const std::string> array;
};

// One token read.
struct TokenRead {
  std::int32_t nxtpos = 0;                       // position after the token
  std::string tktp = "  ";                       // kind, 2 characters
  std::int32_t tkint = 0;                        // integer (0 for text kinds)
  std::string tkop = std::string(6, ' ');        // operator (blank unless "op")
  std::int32_t tkos = 0;                         // offset of J, j, n
  std::string chr = std::string(24, ' ');        // text field; its size is the field length
  std::int32_t lchar = 0;                        // text length (1 for integer kinds)
};

inline constexpr std::size_t kMaxRefArgs = 7;  // index arguments of a reference

// A token with what follows it (`mqnxt4`).
struct RefToken : TokenRead {
  std::int32_t tkindn = 0;   // sum-like operator: index number (minus a pointer number)
  std::int32_t tksetn = 0;   // its set, or the set of "$p"
  bool tkcond = false;       // a condition ("BCOND") follows the operator's set
  std::int32_t tkvnie = 0;   // index arguments read
  std::array<char, kMaxRefArgs> isinel{};          // 'i' index, '*' pointer, 'e' element
  std::array<std::int32_t, kMaxRefArgs> ieint{};   // index, pointer or element number
  std::array<std::int32_t, kMaxRefArgs> ieos{};    // its offset
  std::array<std::int32_t, kMaxRefArgs> elstn{};   // set of an element (0 otherwise)
  std::array<std::int32_t, kMaxRefArgs> nstmap{};  // set mappings applied to the argument
  std::int32_t tstmap = 0;                         // mappings in all
  std::vector<std::int32_t> stmap, mapos;          // mapping numbers and offsets; capacity stmap.size()
  std::string dname = "DSTMAP";                    // name of that capacity in messages
};

// The model tables a reference is checked against (`csnind` per
// coefficient, `vcnind` per variable, and per set its element state, size
// and name; `numst` sets in use). Variable `mmnvc` + 1 is the zero
// variable, which has no arguments.
struct RefTables {
  std::span<const std::int32_t> csnind;
  std::int32_t mmnvc = 0;
  std::span<const std::int32_t> vcnind;
  std::int32_t numst = 0;
  std::span<const char> stelst;
  std::span<const std::int32_t> stszub;
  std::span<const std::string> stnam;
};

// The tables of the model description record (sizes from `ssz`).
RefTables ref_tables_of_model();

void mqnxpt2(const TokenStore& store, std::int32_t stpos, std::int32_t maxpos, TokenRead& tk, std::string& errmes);
void mqnxpt(const TokenStore& store, std::int32_t stpos, std::int32_t maxpos, TokenRead& tk, std::string& errmes);

// `curcon` holds the first cell on entry and serves as the cell buffer.
void mqnxtc(const TokenStore& store, std::int32_t stpos, std::int32_t maxpos, std::string& curcon, std::string& chr,
            std::int32_t& lchar, std::int32_t& nread, std::string& errmes);
void mqnxti(const TokenStore& store, std::int32_t stpos, std::int32_t maxpos, std::string& curcon,
            std::int32_t& tkint, std::int32_t& nread, std::string& errmes);

void mqnxt4(std::string_view caller, const TokenStore& store, std::int32_t stpos, std::int32_t maxpos,
            const RefTables& tables, RefToken& tk, std::string& errmes);
void mqnxt3(std::string_view caller, const TokenStore& store, std::int32_t stpos, std::int32_t maxpos,
            const RefTables& tables, RefToken& tk, std::string& errmes);

// The folding of `mqnxpt` and `mqnxt3` applied to an operator name.
void fold_operator(std::string& tkop);

}  // namespace hv
