#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvelo::fuzz {

// Reads fuzz bytes one at a time; past the end it reads zeros.
class FuzzBytes
{
public:
    FuzzBytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) { }

    bool atEnd() const { return m_next >= m_size; }
    uint8_t next() { return atEnd() ? 0 : m_data[m_next++]; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_next = 0;
};

// The names a path is made of: those the scratch folder holds, names it does not hold, dot
// names, names with a NUL, and names too long for the file system. None is "..", none starts
// with a slash, none is empty, and no prefix of one before a NUL is "..".
const std::vector<std::string> &pathComponents();

// A relative path (its bytes) made from the next bytes: one to four components joined by one or two
// slashes, perhaps with a trailing slash, or now and then the empty path. By construction it
// names nothing outside the folder it is taken against.
std::string buildPath(FuzzBytes &bytes);

} // namespace tarvelo::fuzz
