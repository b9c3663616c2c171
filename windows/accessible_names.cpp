#include "windows/accessible_names.h"

// Defines the annotation service's class, interface and property ids here, where they are used.
#include <initguid.h>

#include <oleacc.h>

namespace tarvelo {

AccessibleNames::AccessibleNames()
{
    void *services = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IAccPropServices, &services)))
        m_services = static_cast<IAccPropServices *>(services);
}

AccessibleNames::~AccessibleNames()
{
    clear();
    if (m_services)
        m_services->Release();
}

void AccessibleNames::name(HWND control, const wchar_t *name)
{
    if (m_services
        && SUCCEEDED(m_services->SetHwndPropStr(control, DWORD(OBJID_CLIENT), CHILDID_SELF,
                                                PROPID_ACC_NAME, name)))
        m_named.push_back(control);
}

void AccessibleNames::clear()
{
    MSAAPROPID name = PROPID_ACC_NAME;
    for (HWND control : m_named)
        m_services->ClearHwndProps(control, DWORD(OBJID_CLIENT), CHILDID_SELF, &name, 1);
    m_named.clear();
}

} // namespace tarvelo
