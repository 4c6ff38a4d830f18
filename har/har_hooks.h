// Wiring of the Header Array index into the file layer: the opener builds a
// unit's header index when it opens a Header Array file and the closer drops
// it. Registered once, before the first file is opened.
#pragma once

namespace hv {

// Sets the file layer's index hooks (idempotent).
void register_har_file_hooks();

}  // namespace hv
