/*
 * Builds a throwaway folder of known card files and reads its state back as a map that can be
 * compared. The constructor makes the folder and calls reset, which can be called again to undo
 * changes. snapshot records the tree by path, and contentsOf drops the paths.
 */
#include "fuzz/scratch_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tarvelo::fuzz {

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path &path, const std::string &contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

ScratchFolder::ScratchFolder(const fs::path &parent)
{
    std::string pattern = (parent / "tarvelo-fuzz.XXXXXX").string();
    // mkdtemp overwrites the X's in place, so afterwards pattern holds the name of the folder
    // made.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder in " + parent.string());
    // An absolute path still holds after the process changes its working directory.
    m_root = fs::canonical(pattern);
    reset();
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void ScratchFolder::reset() const
{
    // remove_all does not follow symlinks: only the folder's own entries go.
    for (const fs::directory_entry &entry : fs::directory_iterator(m_root))
        fs::remove_all(entry.path());
    writeFile(m_root / "card-a.mem", "VGS card A");
    writeFile(m_root / "card-b.mem", "VGS card B");
    writeFile(m_root / "card-c.mcr", "Psemu card C");
    fs::create_directory(m_root / "sub");
    writeFile(m_root / "sub" / "inner.mem", "VGS card inner");
    fs::create_symlink("card-a.mem", m_root / "link-file");
    fs::create_directory_symlink("sub", m_root / "link-dir");
}

Snapshot ScratchFolder::snapshot() const
{
    Snapshot entries;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(m_root)) {
        const std::string path = entry.path().lexically_relative(m_root).string();
        // Tested first because the other two tests follow links: link-dir would otherwise be
        // recorded as "dir".
        if (entry.is_symlink())
            entries[path] = "link:" + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[path] = "dir";
        else if (entry.is_regular_file())
            entries[path] = "file:" + readFile(entry.path());
        else
            entries[path] = "other";
    }
    return entries;
}

std::vector<std::string> contentsOf(const Snapshot &snapshot)
{
    std::vector<std::string> contents;
    contents.reserve(snapshot.size());
    for (const auto &[path, contentsOfPath] : snapshot)
        contents.push_back(contentsOfPath);
    // The map is ordered by path, so renaming card-a.mem to z.mem moves its contents to a later
    // place; sorting cancels that.
    std::sort(contents.begin(), contents.end());
    return contents;
}

} // namespace tarvelo::fuzz
