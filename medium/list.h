#pragma once
// The list of the installation medium's files that this program carries as a resource, under its
// signature: for each file of the medium but this program, its path, its size and its SHA-256.
// scripts/catalogue.sh writes it when the medium's package is built.
#include "os/failure.h"
#include "os/hash.h"

#include <string>
#include <string_view>
#include <vector>

namespace medium {

struct Listed {
    // Relative to the medium's root, with backslashes.
    std::string path;
    unsigned long long size = 0;
    os::Sha256Digest sha256{};
};
using List = std::vector<Listed>;

// The list in its written form: one line a file, "SHA-256 SIZE PATH", the digest in lower-case
// hexadecimal, each line ended by a line feed.
os::Result<List> ReadList(std::string_view text);

// Two paths on the medium name the same file: letter case aside, as the file system matches them.
bool SamePath(std::string_view a, std::string_view b);

// Whether the medium was shipped with a file of that path: any, where the list is empty (a program
// built without one checks nothing).
bool Ships(const List& list, std::string_view path);

// This program's own list: empty when it was built without one, and then nothing is checked.
os::Result<List> ThisProgramsList();

} // namespace medium
