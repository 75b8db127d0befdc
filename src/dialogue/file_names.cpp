// Drive and directory characters of a name count toward the eight like any
// other, so a path answer may leave only part of its directory.
#include "file_names.hpp"

#include <cstring>

namespace varnoke::dialogue {

void cut_base_name(char (&name)[NAME_BUFFER_SIZE]) {
    name[NAME_BUFFER_SIZE - 1] = '\0';  // a buffer is always a C string here
    std::size_t length = std::strcspn(name, ". ");
    if (length > BASE_NAME_MAX) length = BASE_NAME_MAX;
    name[length] = '\0';
    if (length == 0) std::strcpy(name, DEFAULT_BASE_NAME);
}

std::array<char, NAME_BUFFER_SIZE> shown_name(const char* name) {
    std::array<char, NAME_BUFFER_SIZE> shown{};
    for (std::size_t k = 0; k + 1 < shown.size() && name[k] != '\0'; ++k) {
        const auto byte = static_cast<unsigned char>(name[k]);
        shown[k] = byte < 0x20 || byte == 0x7F ? '?' : name[k];
    }
    return shown;
}

}  // namespace varnoke::dialogue
