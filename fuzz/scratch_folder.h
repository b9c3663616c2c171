#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarvelo::fuzz {

// Everything in a folder, by path relative to it: "file:" and the contents for a regular file,
// "link:" and the target for a symlink, "dir" for a folder. Symlinks are not followed.
using Snapshot = std::map<std::string, std::string>;

// A folder holding a few card files, a subfolder with a card, a symlink to a card and a symlink
// to the subfolder. Both symlinks are relative and hold no "..", so wherever a rename moves
// them inside the folder they still point inside it (or nowhere).
class ScratchFolder
{
public:
    // Makes a new folder inside `parent`.
    explicit ScratchFolder(const std::filesystem::path &parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &root() const { return m_root; }
    // Empties the folder and puts the cards back.
    void reset() const;
    Snapshot snapshot() const;

private:
    std::filesystem::path m_root;
};

// The entries of a snapshot without their paths, sorted: what a rename must never change.
std::vector<std::string> contentsOf(const Snapshot &snapshot);

} // namespace tarvelo::fuzz
