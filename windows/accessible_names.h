#pragma once

#include <vector>

#include <windows.h>

struct IAccPropServices;

namespace tarvelo {

// Gives controls the names that screen readers announce, where their own text says too little
// ("?") or nothing (a path box, a picture): the system's dynamic annotation. A system without it
// (Wine) keeps the default names; the window works the same.
class AccessibleNames
{
public:
    AccessibleNames();
    AccessibleNames(const AccessibleNames &) = delete;
    AccessibleNames &operator=(const AccessibleNames &) = delete;
    ~AccessibleNames();

    void name(HWND control, const wchar_t *name);
    // Takes the names away again, before the controls are destroyed.
    void clear();

private:
    IAccPropServices *m_services = nullptr;
    std::vector<HWND> m_named;
};

} // namespace tarvelo
