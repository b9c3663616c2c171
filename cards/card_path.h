#pragma once

#include "cards/path_inspection.h"
#include "cards/system_path.h"

#include <string>
#include <utility>

namespace tarvelo {

// A card path as its box holds it, and as it goes to the system.
class CardPath
{
public:
    CardPath(SystemPath given, const SystemPath &relativeTo, const char *box)
        : m_given(std::move(given)),
          m_used(relativeTo.empty() || m_given.empty() ? m_given : relativeTo / m_given),
          m_relativeTo(relativeTo),
          m_box(box)
    { }

    // The path as given, which messages show.
    const SystemPath &given() const { return m_given; }
    const SystemPath &used() const { return m_used; }
    // The name of its box, for the messages.
    const char *box() const { return m_box; }
    // `path`, a part of this one or another spelling of it, as it goes to the system.
    SystemPath used(const SystemPath &path) const
    {
        return m_relativeTo.empty() ? path : m_relativeTo / path;
    }
    // The folder that the last name is in, as given.
    SystemPath folder() const { return folderOf(m_given); }

private:
    SystemPath m_given;
    SystemPath m_used;
    SystemPath m_relativeTo;
    const char *m_box;
};

// The last name in the path as given, in UTF-8; empty when it ends in a separator.
std::string fileNameOf(const SystemPath &path);

bool endsInSeparator(const SystemPath &path);

} // namespace tarvelo
