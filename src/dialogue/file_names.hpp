// File names of the batch input file and the report file: a base name of at
// most eight characters followed by a four-character extension.
#pragma once

#include <array>

namespace varnoke::dialogue {

// A name buffer: eight characters of base name, four of extension and the
// terminator.
inline constexpr int NAME_BUFFER_SIZE = 13;
inline constexpr int BASE_NAME_MAX = 8;

// Base name given when an answer leaves none.
inline constexpr const char* DEFAULT_BASE_NAME = "varnoke";
inline constexpr const char* BATCH_EXTENSION = ".inp";
inline constexpr const char* REPORT_EXTENSION = ".out";
// The one name tried when the report's own name cannot be opened: the
// default base name with the report extension.
inline constexpr const char* FALLBACK_REPORT_NAME = "varnoke.out";

// Cuts a file-name answer, in place, to its base name: what stands before the
// first "." or blank, at most BASE_NAME_MAX characters; "varnoke" when
// nothing is left.
void cut_base_name(char (&name)[NAME_BUFFER_SIZE]);

// A file name as the console shows it: each control byte (below 0x20, and
// 0x7F) as "?", so that a name cannot drive the user's terminal. The file
// itself is opened under the name as given. The cut to eight counts bytes,
// so a multi-byte character may be split; such bytes are shown as they are.
std::array<char, NAME_BUFFER_SIZE> shown_name(const char* name);

}  // namespace varnoke::dialogue
