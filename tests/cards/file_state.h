#pragma once

#include "cards/utf8_path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvelo::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the test file " + utf8FromPath(path));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a new file; anything already at `path` is a fault of the test's set-up.
inline void writeFile(const fs::path &path, const std::string &bytes)
{
    std::error_code error;
    if (fs::symlink_status(path, error).type() != fs::file_type::not_found)
        throw std::runtime_error("the test file " + utf8FromPath(path) + " exists already");
    std::ofstream out(path, std::ios::binary);
    if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush())
        throw std::runtime_error("cannot write the test file " + utf8FromPath(path));
}

inline std::string hexOf(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xf];
    }
    return hex;
}

// What is at a path, as far as a rename could change it: the kind, the inode and its link count
// (where the system has them), and a file's bytes or a symlink's target. "nothing" where the
// look-up fails.
inline std::string entryAt(const fs::path &path)
{
#ifndef _WIN32
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return "nothing";
    const std::string inode = "inode " + std::to_string(status.st_dev) + ":"
            + std::to_string(status.st_ino) + ", " + std::to_string(status.st_nlink) + " links";
    if (S_ISLNK(status.st_mode)) {
        char target[4096];
        const ssize_t size = ::readlink(path.c_str(), target, sizeof target);
        return "symlink, " + inode + ", to " + std::string(target, size_t(size > 0 ? size : 0));
    }
    if (S_ISDIR(status.st_mode))
        return "folder, " + inode;
    if (!S_ISREG(status.st_mode) || ::access(path.c_str(), R_OK) != 0)
        return "other, " + inode;
    return "file, " + inode + ", bytes " + hexOf(readFile(path));
#else
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || status.type() == fs::file_type::not_found)
        return "nothing";
    if (fs::is_symlink(status))
        return "symlink, to " + utf8FromPath(fs::read_symlink(path, error));
    if (fs::is_directory(status))
        return "folder";
    if (!fs::is_regular_file(status))
        return "other";
    return "file, " + std::to_string(fs::hard_link_count(path, error)) + " links, bytes "
            + hexOf(readFile(path));
#endif
}

// Every entry below `root` (symlinks not followed), by its path relative to `root`.
using Tree = std::map<std::string, std::string>;

inline Tree treeOf(const fs::path &root)
{
    Tree tree;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root)) {
        std::string name = utf8FromPath(entry.path().lexically_relative(root));
        std::replace(name.begin(), name.end(), char(fs::path::preferred_separator), '/');
        tree[name] = entryAt(entry.path());
    }
    return tree;
}

} // namespace tarvelo::test
