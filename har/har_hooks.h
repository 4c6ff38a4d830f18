// Wiring of the Header Array index and the data-file interface into the
// file layer: the opener builds a unit's header index when it opens a
// Header Array file and the closer drops it; the creation records and the
// reserved header XXWT write and read their strings through the character
// put and get. Registered once, before the first file is opened.
#pragma once

namespace hv {

// Sets the file layer's index hooks (idempotent).
void register_har_file_hooks();

}  // namespace hv
