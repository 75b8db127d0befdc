// Drive and directory characters of a name count toward the eight like any
// other, so a path answer may leave only part of its directory.
#include "file_names.hpp"

#include <cstring>

namespace varnoke {

void cut_base_name(char (&name)[NAME_BUFFER_SIZE]) {
    name[NAME_BUFFER_SIZE - 1] = '\0';  // a buffer is always a C string here
    std::size_t length = std::strcspn(name, ". ");
    if (length > BASE_NAME_MAX) length = BASE_NAME_MAX;
    name[length] = '\0';
    if (length == 0) std::strcpy(name, DEFAULT_BASE_NAME);
}

}  // namespace varnoke
