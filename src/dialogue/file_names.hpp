// File names of the batch input file and the report file: a base name of at
// most eight characters followed by a four-character extension.
#pragma once

namespace varnoke {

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

}  // namespace varnoke
