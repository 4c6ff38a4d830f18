// Test support: Equations and BCV files of a model description, written in
// both layouts from one list of headers. "ha": a Header Array file through
// the program's own writer, with XXWT "ha" first. "4b": bytes built here,
// each header a record holding its 4-character name followed by one
// blocked data record (4 blanks, records left 1, total, count, values);
// "NROW" is its name record followed by one record of 4 blanks and the
// integer, "MODL" one record of the name, the model name (8 characters),
// the version (4-byte integer) and the identifier (60), "VNCP" follows the
// "VARS" names without a header record of its own, and "SSLS" is called
// "SSI1". Character values are cut or padded to the header's width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_model.h"

namespace hv::eqfile {

using fixture::Header;

Header strings(const std::string& name, std::int32_t width, std::vector<std::string> values);
Header ints(const std::string& name, std::vector<std::int32_t> values);
Header reals(const std::string& name, std::vector<float> values);
// The model identification "MODL": name, version and identifier.
Header model_id(const std::string& model, std::int32_t version, const std::string& id);

// Writes the headers to `path` in `layout` ("ha" or "4b").
void write(const std::string& path, const std::string& layout, const std::vector<Header>& headers);

// Opens `path` old on a new unit: as a Header Array file ("ha") or as an
// unformatted sequential file ("4b").
std::int32_t open_old(const std::string& path, const std::string& layout);

// Removes the headers called `name`.
void drop(std::vector<Header>& hs, const std::string& name);

}  // namespace hv::eqfile
