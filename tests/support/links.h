#pragma once
// Links that any local user could put where the program expects a folder.
#include <string>

namespace rig {

// A link at a folder's name, leading to another folder, for as long as the object lives: a
// junction, as any local user can make one.
class FolderLink {
public:
    // Throws when no link could be made.
    FolderLink(const std::wstring& link, const std::wstring& target);
    ~FolderLink();
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

private:
    std::wstring link_;
};

} // namespace rig
