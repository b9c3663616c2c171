#pragma once

namespace tarvelo {

// Makes the calling thread, the window's, a single-threaded COM apartment, the first time only;
// the file-open dialog and the accessible names' service need it. Done when first needed rather
// than at start: setting COM up costs every start, under Wine about a tenth of the window's.
void joinComApartment();

} // namespace tarvelo
