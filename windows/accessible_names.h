#pragma once

#include <utility>
#include <vector>

#include <windows.h>

struct IAccPropServices;

namespace tarvelo {

// Gives controls the names that screen readers announce, where their own text says too little
// ("?") or nothing (a path box, a picture): the system's dynamic annotation. The annotation
// service is created, and the names given, only when a client first asks the window or one of
// the named controls for its accessible object (WM_GETOBJECT): most starts have no screen
// reader, and the service would cost every one of them. A system without the service (Wine)
// keeps the default names; the window works the same.
class AccessibleNames
{
public:
    // Makes the annotation service, or answers null where the system has none.
    using ServiceFactory = IAccPropServices *(*)();
    static IAccPropServices *systemServices();

    explicit AccessibleNames(ServiceFactory makeServices = &systemServices)
        : m_makeServices(makeServices)
    { }
    AccessibleNames(const AccessibleNames &) = delete;
    AccessibleNames &operator=(const AccessibleNames &) = delete;
    ~AccessibleNames();

    // Names `control` once a client asks (`name` must outlive this object); the control's own
    // WM_GETOBJECT is watched from here on.
    void name(HWND control, const wchar_t *name);
    // Gives every name, the first time only. The window calls it for its own WM_GETOBJECT.
    void give();
    // Takes the names away again, before the controls are destroyed.
    void clear();

private:
    static LRESULT CALLBACK watchControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR names);

    ServiceFactory m_makeServices;
    IAccPropServices *m_services = nullptr;
    bool m_given = false;
    std::vector<std::pair<HWND, const wchar_t *>> m_pending;
    std::vector<HWND> m_named;
};

} // namespace tarvelo
