// Files as the system knows them: which file an open stream is, and opening
// files on descriptors above the standard ones.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace varnoke::dialogue {

// Device and inode: two names (links, paths) of one file have the same.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file behind an open stream; none for a stream without
// a descriptor (a memory stream) or one that cannot be examined.
std::optional<FileIdentity> identity_of(std::FILE* stream);

// Opens `name` for reading on a descriptor of 3 or above, so that a closed
// standard stream is never taken over by a file. Null when it cannot be opened.
std::FILE* open_for_reading(const char* name);

// Opens `name` for writing on a descriptor of 3 or above, creating it when it
// does not exist, and empties it only when it is none of `inputs`: a report
// that is a file being read (the batch input file, standard input) counts as
// not opened, and that file is left as it was. Null when it cannot be opened.
std::FILE* open_for_writing_unless(const char* name, const std::vector<FileIdentity>& inputs);

}  // namespace varnoke::dialogue
