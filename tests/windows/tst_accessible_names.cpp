// The accessible names are given to the annotation service on the first WM_GETOBJECT, whether
// the window or a control is asked first, once, and taken back before the controls go. Wine's
// service keeps no names (a client there reads the default ones), so a fake service records
// what the names would be.
#include "windows/accessible_names.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <string>
#include <vector>

using namespace tarvelo;

namespace {

// Records every name given and taken; the calls the names never make fail.
class FakeServices final : public IAccPropServices
{
public:
    // Kept in the order of the calls, each text copied, so a test can compare whole lists after
    // the caller's pointer is gone.
    std::vector<std::pair<HWND, std::wstring>> given;
    std::vector<HWND> cleared;
    // Counts the calls to makeFake, not objects: a second request for the service would show here
    // as 2, though both return the same fake.
    int made = 0;

    // COM requires the out pointer to be null when the interface is refused.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the fake is a static object: no Release may delete it, and it
    // does not track whether references balance.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND window, DWORD object, DWORD child,
                                             MSAAPROPID property, LPCWSTR text) override
    {
        // CHECK notes a failure and goes on. REQUIRE would throw, and this call can arrive from
        // inside a window procedure, which an exception must not leave.
        CHECK(object == DWORD(OBJID_CLIENT));
        CHECK(child == DWORD(CHILDID_SELF));
        CHECK(IsEqualGUID(property, PROPID_ACC_NAME));
        given.emplace_back(window, text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND window, DWORD, DWORD, const MSAAPROPID *,
                                             int) override
    {
        // Only the window is noted; which properties are cleared is not looked at.
        cleared.push_back(window);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE *, DWORD, MSAAPROPID, VARIANT) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE *, DWORD, const MSAAPROPID *, int,
                                            IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE *, DWORD, const MSAAPROPID *, int) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID *, int,
                                                IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE **,
                                                        DWORD *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE *, DWORD, HWND *, DWORD *,
                                                          DWORD *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID *, int,
                                                 IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID *, int) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE **, DWORD *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE *, DWORD, HMENU *,
                                                           DWORD *) override
    {
        return E_NOTIMPL;
    }
};

// Shared by both test cases and, being static, outlives every AccessibleNames that holds a pointer
// to it. Each round therefore has to reset it first.
FakeServices fake;

IAccPropServices *makeFake()
{
    ++fake.made;
    return &fake;
}

// A window standing in for the main one, which passes its own WM_GETOBJECT on, as the main
// window does.
AccessibleNames *windowNames = nullptr;
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is null while the window is being created and again once the names are cleared,
    // so messages at those times skip the names.
    if (message == WM_GETOBJECT && windowNames)
        windowNames->give();
    // WM_GETOBJECT goes on to the default handling too, so the client still gets its ordinary
    // answer.
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST_CASE("the accessible names are given when a client first asks, once")
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"AccessibleNamesTest";
    ::RegisterClassW(&windowClass);

    // With true the question goes to the button, whose procedure is not windowProc, so the names
    // must notice it by themselves. With false it goes through windowProc. The class is registered
    // once, before the loop, because a second registration under the same name would fail.
    for (const bool controlAskedFirst : {true, false}) {
        CAPTURE(controlAskedFirst);
        // Empties both lists and sets made to 0; without this the second round would count 2
        // services and 4 names.
        fake = {};
        HWND window
                = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0,
                                    100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        REQUIRE(window);
        HWND box = ::CreateWindowExW(0, WC_EDITW, L"", WS_CHILD, 0, 0, 50, 20, window, nullptr,
                                     windowClass.hInstance, nullptr);
        HWND button = ::CreateWindowExW(0, WC_BUTTONW, L"?", WS_CHILD, 0, 0, 20, 20, window,
                                        nullptr, windowClass.hInstance, nullptr);
        {
            // The inner block ends the life of names before DestroyWindow takes the window and its
            // controls.
            AccessibleNames names(&makeFake);
            windowNames = &names;
            names.name(box, L"VGS card path");
            names.name(button, L"Browse for the VGS card");
            // Naming a control only stores the text; the service is not requested yet.
            CHECK(fake.made == 0);

            ::SendMessageW(controlAskedFirst ? button : window, WM_GETOBJECT, 0,
                           LPARAM(OBJID_CLIENT));
            // SendMessageW to a window of the same thread returns after its procedure has run, so
            // the result can be checked without a message loop.
            CHECK(fake.made == 1);
            // One question gives the names of both controls, in the order they were registered,
            // whichever window was asked.
            const std::vector<std::pair<HWND, std::wstring>> expected{
                    {box, L"VGS card path"}, {button, L"Browse for the VGS card"}};
            CHECK(fake.given == expected);

            // Further questions, and the edit box's own text, change nothing.
            ::SendMessageW(box, WM_GETOBJECT, 0, LPARAM(OBJID_CLIENT));
            ::SendMessageW(window, WM_GETOBJECT, 0, LPARAM(OBJID_CLIENT));
            ::SetWindowTextW(box, L"card.mem");
            // Giving again on each question would raise these to as much as 3 services and 6
            // names.
            CHECK(fake.made == 1);
            CHECK(fake.given.size() == 2);

            // Called while both controls still exist, and in the same order as they were named.
            names.clear();
            CHECK(fake.cleared == std::vector<HWND>{box, button});
            // Must be reset before names goes out of scope, or a later WM_GETOBJECT would reach a
            // destroyed object.
            windowNames = nullptr;
        }
        ::DestroyWindow(window);
    }
}

TEST_CASE("without a client the annotation service is never made")
{
    fake = {};
    // A popup, since this edit box has no parent window to be a child of.
    HWND box = ::CreateWindowExW(0, WC_EDITW, L"", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    REQUIRE(box);
    {
        AccessibleNames names(&makeFake);
        names.name(box, L"Psemu card path");
        ::SetWindowTextW(box, L"card.mcr");
    }
    ::DestroyWindow(box);
    // The destructor has run by now without a clear() before it: with no names given, it neither
    // requests the service nor takes anything back.
    CHECK(fake.made == 0);
    CHECK(fake.cleared.empty());
}
