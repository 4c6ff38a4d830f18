// Shared aids of the text-array writer tests: a coefficient with its set
// tables and subset maps, written through the coefficient front end
// (`rwrictxss` with "w") to a text unit and read back through it ("r").
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "har/text_write.h"
#include "textdata_support.h"

namespace hv::textwrite {

using textdata::Sizes;
using textdata::sizes;

// The set tables of a call: names, status letters, first element
// positions and element names.
struct Sets {
  std::vector<std::string> stnm = {"REG", "COM"};
  std::string stelst = "kk";
  std::vector<std::int64_t> elad = {1, 3};
  std::vector<std::string> stel = {"r1", "r2", "c1", "c2", "c3"};
};

// One call: the array's D, S and N, the style and the switches, and the
// subset chains of its dimensions.
struct Call {
  std::int32_t csdim = 2;
  Sizes dims = sizes({});
  Sizes start = sizes({});
  Sizes count = sizes({});
  std::string style = "row";
  std::string datsep = ",";
  std::int32_t mcprow = 0;
  bool usesei = false;
  bool fixdim = false;
  bool neltx = false;
  std::string csname = "A";
  std::array<std::int32_t, 15> setno{};
  Sizes eltno{};
  Sets sets;
  std::int32_t lenmem = 0, charstpos = 1, lenfile = 0;  // strings
  std::array<std::int32_t, 15> nssmap{};
  std::vector<std::int64_t> ssmpsk{0}, ssmp{0}, ssios{0};
  bool report = false;
  bool wrhdln = false;
  std::string header = " ", longname = " ";
};

// Reads ("r") or writes ("w") `arr` through `rwrictxss` on `unit`;
// returns `doneok`.
template <class T>
bool transfer(std::string_view act, std::int32_t unit, Call& c, std::vector<T>& arr) {
  textdata::KindSpans<T> k(arr);
  std::string dftopt = c.style;
  std::string e(70, ' ');
  bool doneok = false;
  rwrictxss(
      act, unit, true, c.fixdim, c.csdim, c.dims, c.start, c.count, std::is_same_v<T, float>,
      static_cast<std::int64_t>(k.ss.size()), k.ss, std::is_same_v<T, double>, static_cast<std::int64_t>(k.ds.size()),
      k.ds, std::is_same_v<T, std::int32_t>, static_cast<std::int64_t>(k.is.size()), k.is, std::is_same_v<T, char>,
      static_cast<std::int64_t>(k.cs.size()), k.cs, c.lenmem, c.charstpos, c.lenfile, dftopt, c.datsep, false, c.mcprow,
      c.nssmap, static_cast<std::int32_t>(c.ssmpsk.size()), c.ssmpsk, static_cast<std::int64_t>(c.ssmp.size()), c.ssmp,
      static_cast<std::int32_t>(c.ssios.size()), c.ssios, c.neltx, c.usesei, c.csname, c.setno, c.eltno,
      static_cast<std::int32_t>(c.sets.stnm.size()), c.sets.stnm, c.sets.stelst, c.sets.elad, 12,
      static_cast<std::int64_t>(c.sets.stel.size()), c.sets.stel, c.report, doneok, c.wrhdln, c.header, c.longname, e);
  return doneok;
}

}  // namespace hv::textwrite
