#include "windows/com_apartment.h"

#include <objbase.h>

namespace tarvelo {

void joinComApartment()
{
    // Once joined, the thread stays in its apartment until the process ends.
    static const HRESULT joined
            = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    static_cast<void>(joined);
}

} // namespace tarvelo
