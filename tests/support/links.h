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
    // Turns a folder that is there, and that a program may hold open, into that link, as its owner
    // could: emptied, then made a mount point. Under Wine, replaced on the Unix side.
    struct InPlace {};
    FolderLink(const std::wstring& folder, const std::wstring& target, InPlace);
    ~FolderLink();
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

private:
    std::wstring link_;
};

} // namespace rig
