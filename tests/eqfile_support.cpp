// Test support: Equations and BCV files in both layouts (see eqfile_support.h).
#include "eqfile_support.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "sys/open.h"
#include "sys/units.h"

namespace hv::eqfile {

namespace {

// Shifting an unsigned copy puts the low byte first whatever the host's byte order: 258 becomes
// the bytes 02 01 00 00, and -1 becomes four FF bytes.
std::string le32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xffu);
  return s;
}
// Frames a payload as a Fortran sequential unformatted record, with its byte length both before
// and after it; an empty payload still yields two zero lengths.
std::string rec(const std::string& p) {
  return le32(static_cast<std::int32_t>(p.size())) + p + le32(static_cast<std::int32_t>(p.size()));
}
// Cuts or blank-pads to exactly n characters, which keeps fixed-width fields aligned.
std::string fit(const std::string& s, std::size_t n) {
  std::string r = s.substr(0, std::min(n, s.size()));
  r.resize(n, ' ');
  return r;
}
std::int32_t count(const Header& h) {
  if (h.chars) return static_cast<std::int32_t>(h.strings.size());
  return static_cast<std::int32_t>(h.real ? h.reals.size() : h.ints.size());
}
// Packs all values into a single record: four blanks, a 1, the count twice, then the data. Three
// integers make 4 + 12 + 12 = 28 bytes between the length words.
std::string block(const Header& h) {
  std::string values;
  if (h.chars) {
    for (const std::string& s : h.strings) values += fit(s, static_cast<std::size_t>(h.width));
  } else if (h.real) {
    for (float v : h.reals) {
      // The float's bit pattern is copied, not converted, so that le32 can order its bytes.
      std::int32_t bits = 0;
      std::memcpy(&bits, &v, 4);
      values += le32(bits);
    }
  } else {
    for (std::int32_t v : h.ints) values += le32(v);
  }
  return rec("    " + le32(1) + le32(count(h)) + le32(count(h)) + values);
}

}  // namespace

Header strings(const std::string& name, std::int32_t width, std::vector<std::string> values) {
  Header h;
  h.name = name;
  h.chars = true;
  h.width = width;
  h.strings = std::move(values);
  h.lname = "Header " + name;
  return h;
}

Header ints(const std::string& name, std::vector<std::int32_t> values) {
  Header h;
  h.name = name;
  h.rows = static_cast<std::int32_t>(values.size());
  h.ints = std::move(values);
  h.lname = "Header " + name;
  return h;
}

Header reals(const std::string& name, std::vector<float> values) {
  Header h;
  h.name = name;
  h.real = true;
  h.rows = static_cast<std::int32_t>(values.size());
  h.reals = std::move(values);
  h.lname = "Header " + name;
  return h;
}

// The order of the three strings matters: write() picks them by index and turns the second back
// into an integer.
Header model_id(const std::string& model, std::int32_t version, const std::string& id) {
  return strings("MODL", 60, {model, std::to_string(version), id});
}

// Layout "ha" puts an XXWT header first and leaves the rest to write_axt; any other layout gets
// hand-built binary records, where some headers have their own form.
void write(const std::string& path, const std::string& layout, const std::vector<Header>& headers) {
  if (layout == "ha") {
    std::vector<Header> hs;
    hs.push_back(strings("XXWT", 2, {"ha"}));
    hs.insert(hs.end(), headers.begin(), headers.end());
    fixture::write_axt(path, hs);
    return;
  }
  std::string bytes;
  for (const Header& h : headers) {
    // VNCP has no name record in this layout: its block follows that of VARS, so without a VARS
    // header it is not written.
    if (h.name == "VNCP") continue;
    if (h.name == "NROW") {
      bytes += rec("NROW") + rec("    " + le32(h.ints.at(0)));
      continue;
    }
    // One record of 4 + 8 + 4 + 60 = 76 bytes; a version text that is not a number makes std::stoi
    // throw.
    if (h.name == "MODL") {
      bytes += rec("MODL" + fit(h.strings.at(0), 8) + le32(std::stoi(h.strings.at(1))) + fit(h.strings.at(2), 60));
      continue;
    }
    bytes += rec(h.name == "SSLS" ? std::string("SSI1") : fit(h.name, 4)) + block(h);
    if (h.name == "VARS") {
      const auto v = std::find_if(headers.begin(), headers.end(), [](const Header& x) { return x.name == "VNCP"; });
      if (v != headers.end()) bytes += block(*v);
    }
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// The unit is left open for the caller; a failed open throws, so a returned unit is an opened one.
std::int32_t open_old(const std::string& path, const std::string& layout) {
  std::int32_t u = 0;
  std::string d = "EQFILE";
  std::string e(70, ' ');
  hvuni2("new", u, d, e);
  bool ok = false;
  opflpn(u, path, "old", layout == "ha" ? "header" : "unformatted", ok, e);
  if (!ok) throw std::runtime_error("eqfile: cannot open " + path);
  return u;
}

// Removes every header of that name and keeps the others in order; no match changes nothing.
void drop(std::vector<Header>& hs, const std::string& name) {
  hs.erase(std::remove_if(hs.begin(), hs.end(), [&](const Header& h) { return h.name == name; }), hs.end());
}

}  // namespace hv::eqfile
