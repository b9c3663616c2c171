#include "windows/accessible_names.h"

// Defines the annotation service's class, interface and property ids here, where they are used.
#include <initguid.h>

#include <commctrl.h>
#include <oleacc.h>

namespace tarvelo {

IAccPropServices *AccessibleNames::systemServices()
{
    void *services = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IAccPropServices, &services)))
        return nullptr;
    return static_cast<IAccPropServices *>(services);
}

AccessibleNames::~AccessibleNames()
{
    clear();
    if (m_services)
        m_services->Release();
}

void AccessibleNames::name(HWND control, const wchar_t *name)
{
    m_pending.emplace_back(control, name);
    ::SetWindowSubclass(control, &AccessibleNames::watchControl, 0,
                        reinterpret_cast<DWORD_PTR>(this));
}

void AccessibleNames::give()
{
    if (m_given)
        return;
    m_given = true;
    m_services = m_makeServices();
    if (!m_services)
        return;
    for (const auto &[control, name] : m_pending)
        if (SUCCEEDED(m_services->SetHwndPropStr(control, DWORD(OBJID_CLIENT), CHILDID_SELF,
                                                 PROPID_ACC_NAME, name)))
            m_named.push_back(control);
}

void AccessibleNames::clear()
{
    MSAAPROPID name = PROPID_ACC_NAME;
    for (HWND control : m_named)
        m_services->ClearHwndProps(control, DWORD(OBJID_CLIENT), CHILDID_SELF, &name, 1);
    m_named.clear();
    for (const auto &[control, name] : m_pending)
        ::RemoveWindowSubclass(control, &AccessibleNames::watchControl, 0);
    m_pending.clear();
}

// A client asking a control first, say for the one with the focus, gets its name too: the names
// are given before the control answers.
LRESULT CALLBACK AccessibleNames::watchControl(HWND control, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR names)
{
    if (message == WM_GETOBJECT)
        reinterpret_cast<AccessibleNames *>(names)->give();
    return ::DefSubclassProc(control, message, wParam, lParam);
}

} // namespace tarvelo
