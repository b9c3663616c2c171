// Windows paths read by the system's rules: which are absolute, how a card path is taken from the
// start folder, what its folder is, and which names the system keeps for devices.
#include "cards/windows/windows_path.h"

#include <doctest/doctest.h>

#include <string>

using namespace tarvelo;

namespace {

// Turns wide text into something doctest can print. Each unit from 0x80 up becomes one '#', so
// "COM¹" reads "COM#", and a comparison made through this sees where such a character stands but
// not which one it is.
std::string shown(const std::wstring &text)
{
    std::string ascii;
    for (const wchar_t c : text)
        ascii += c < 0x80 ? char(c) : '#';
    return ascii;
}

} // namespace

// operator/ reads the right-hand path by its form: a relative one is appended, a rooted one keeps
// just the folder's root, a drive-relative one is appended only if the folder is on that drive,
// and the absolute ones replace the folder.
TEST_CASE("a path is taken from the start folder only where the system takes it as relative")
{
    const struct
    {
        // A separator at its end is optional: "C:\start" and "C:\start\" both join with a single
        // one.
        const wchar_t *folder;
        const wchar_t *path;
        // The parts are joined as text and ".." is not resolved, so it stays in
        // "C:\start\..\card.mem". Drive letters match in either case and the folder's spelling
        // wins: "c:\start" with "C:card.mem" gives "c:\start\card.mem".
        const wchar_t *taken;
    } cases[] = {
            {L"C:\\start", L"card.mem", L"C:\\start\\card.mem"},
            {L"C:\\start\\", L"..\\card.mem", L"C:\\start\\..\\card.mem"},
            {L"C:\\start", L"C:card.mem", L"C:\\start\\card.mem"},
            {L"c:\\start", L"C:card.mem", L"c:\\start\\card.mem"},
            // Another drive's current folder is that drive's own.
            {L"C:\\start", L"D:card.mem", L"D:card.mem"},
            {L"C:\\start", L"\\cards\\card.mem", L"C:\\cards\\card.mem"},
            {L"C:\\start", L"C:\\cards\\card.mem", L"C:\\cards\\card.mem"},
            {L"C:\\start", L"C:/cards/card.mem", L"C:/cards/card.mem"},
            // Shares and device paths are absolute, and nothing in them is changed.
            {L"C:\\start", L"\\\\nas\\cards\\x.mcr", L"\\\\nas\\cards\\x.mcr"},
            {L"C:\\start", L"//nas/cards/x.mcr", L"//nas/cards/x.mcr"},
            {L"C:\\start", L"\\\\?\\C:\\cards\\..\\card.mem", L"\\\\?\\C:\\cards\\..\\card.mem"},
            {L"C:\\start", L"\\\\?\\UNC\\nas\\cards\\x.mcr", L"\\\\?\\UNC\\nas\\cards\\x.mcr"},
            {L"C:\\start", L"\\\\.\\C:\\cards\\card.mem", L"\\\\.\\C:\\cards\\card.mem"},
            {L"C:\\start", L"\\??\\C:\\cards\\card.mem", L"\\??\\C:\\cards\\card.mem"},
            // A start folder on a share: its root is the share.
            {L"\\\\nas\\cards\\start", L"card.mem", L"\\\\nas\\cards\\start\\card.mem"},
            {L"\\\\nas\\cards\\start", L"\\card.mem", L"\\\\nas\\cards\\card.mem"},
            {L"\\\\nas\\cards\\start", L"C:card.mem", L"C:card.mem"},
            {L"\\\\?\\D:\\start", L"D:card.mem", L"\\\\?\\D:\\start\\card.mem"},
            {L"\\\\?\\D:\\start", L"\\card.mem", L"\\\\?\\D:\\card.mem"},
            {L"", L"card.mem", L"card.mem"},
    };
    for (const auto &c : cases) {
        CAPTURE(shown(c.folder));
        CAPTURE(shown(c.path));
        CHECK(shown((WindowsPath(c.folder) / WindowsPath(c.path)).native()) == shown(c.taken));
    }
}

// parent_path cuts the last part and the separators before it but leaves the root whole, so
// "C:\cards\\card.mem" gives "C:\cards" while "C:\" is its own folder.
TEST_CASE("the folder of a path stops at its root, which the system reads by its form")
{
    const struct
    {
        const wchar_t *path;
        // The device prefix decides before what follows it: "\\?\UNC\nas\cards\card.mem" is
        // Device, not Share, and "\\?" alone already counts.
        WindowsPathForm form;
        // A separator that belongs to the root stays: "\\nas\cards\card.mem" gives "\\nas\cards\",
        // but "\\nas\cards\x\card.mem" gives "\\nas\cards\x" without one.
        const wchar_t *folder;
        // False where the path is nothing but its root; in those rows the folder equals the path.
        bool hasRelativePath;
    } cases[] = {
            {L"card.mem", WindowsPathForm::Relative, L"", true},
            {L"cards\\card.mem", WindowsPathForm::Relative, L"cards", true},
            {L"C:card.mem", WindowsPathForm::DriveRelative, L"C:", true},
            {L"C:", WindowsPathForm::DriveRelative, L"C:", false},
            {L"\\card.mem", WindowsPathForm::Rooted, L"\\", true},
            {L"C:\\cards\\\\card.mem", WindowsPathForm::DriveAbsolute, L"C:\\cards", true},
            {L"C:\\cards\\", WindowsPathForm::DriveAbsolute, L"C:\\cards", true},
            {L"C:\\", WindowsPathForm::DriveAbsolute, L"C:\\", false},
            {L"\\\\nas\\cards\\x\\card.mem", WindowsPathForm::Share, L"\\\\nas\\cards\\x", true},
            {L"\\\\nas\\cards\\card.mem", WindowsPathForm::Share, L"\\\\nas\\cards\\", true},
            {L"\\\\nas\\cards\\", WindowsPathForm::Share, L"\\\\nas\\cards\\", false},
            {L"\\\\nas\\cards", WindowsPathForm::Share, L"\\\\nas\\cards", false},
            {L"\\\\?\\C:\\card.mem", WindowsPathForm::Device, L"\\\\?\\C:\\", true},
            {L"\\\\?\\C:\\", WindowsPathForm::Device, L"\\\\?\\C:\\", false},
            // In a \\?\ path "/" is no separator.
            {L"\\\\?\\C:\\a/b", WindowsPathForm::Device, L"\\\\?\\C:\\", true},
            {L"\\\\?\\UNC\\nas\\cards\\card.mem", WindowsPathForm::Device,
             L"\\\\?\\UNC\\nas\\cards\\", true},
            {L"\\\\?\\unc\\nas\\cards\\", WindowsPathForm::Device, L"\\\\?\\unc\\nas\\cards\\",
             false},
            {L"\\\\.\\C:\\cards\\card.mem", WindowsPathForm::Device, L"\\\\.\\C:\\cards", true},
            {L"\\\\.\\pipe\\x", WindowsPathForm::Device, L"\\\\.\\pipe\\", true},
            {L"\\\\?", WindowsPathForm::Device, L"\\\\?", false},
    };
    for (const auto &c : cases) {
        CAPTURE(shown(c.path));
        const WindowsPath path(c.path);
        CHECK(formOf(path.native()) == c.form);
        CHECK(shown(path.parent_path().native()) == shown(c.folder));
        CHECK(path.has_relative_path() == c.hasRelativePath);
    }
}

// shareOf returns the server and share as the path spells them, slashes included, without the
// separator that follows. A path that lies on no share gives an empty result.
TEST_CASE("the share a path lies on")
{
    CHECK(shown(shareOf(L"\\\\nas\\cards\\x\\card.mcr")) == "\\\\nas\\cards");
    CHECK(shown(shareOf(L"//nas/cards/card.mcr")) == "//nas/cards");
    // The "\\?\UNC\" prefix stays in the answer, which is therefore still in the device form.
    CHECK(shown(shareOf(L"\\\\?\\UNC\\nas\\cards\\card.mcr")) == "\\\\?\\UNC\\nas\\cards");
    // The prefix alone makes no share: without "UNC" a drive follows it here.
    CHECK(shareOf(L"\\\\?\\C:\\cards\\card.mcr").empty());
    CHECK(shareOf(L"\\\\.\\C:\\card.mcr").empty());
    // Behind a drive the same two names are plain folders.
    CHECK(shareOf(L"C:\\nas\\cards\\card.mcr").empty());
    CHECK(shareOf(L"card.mcr").empty());
}

// reservedDeviceName looks only at the last part of the path, so "con\card.mcr" is a file's name.
// It passes over a drive, stops at the first '.' or ':' and drops a space before that:
// "C:lpt1.mem" gives "lpt1", "Prn.tar.gz" gives "Prn" and "com1 .mcr" gives "com1".
TEST_CASE("the names the system keeps for devices, whatever follows them")
{
    const struct
    {
        const wchar_t *path;
        // Spelled as in the path, since names match in either case. COM and LPT need a single
        // digit other than 0, and the superscripts ¹, ² and ³ count as digits while ⁴ does not.
        const wchar_t *device; // empty: a file's name
    } cases[] = {
            {L"CON", L"CON"},
            {L"nul.mcr", L"nul"},
            {L"C:\\cards\\com1.mcr", L"com1"},
            {L"AUX.mcr", L"AUX"},
            {L"Prn.tar.gz", L"Prn"},
            {L"cards\\LPT9", L"LPT9"},
            {L"C:lpt1.mem", L"lpt1"},
            {L"com1 .mcr", L"com1"},
            {L"nul:stream", L"nul"},
            {L"COM\u00b9.mcr", L"COM\u00b9"},
            {L"lpt\u00b2", L"lpt\u00b2"},
            {L"LPT\u00b3.mem", L"LPT\u00b3"},
            {L"/cards/con.mcr", L"con"},
            // Not device names.
            {L"COM0.mcr", L""},
            {L"COM10.mcr", L""},
            {L"LPT\u2074.mcr", L""},
            {L"console.mcr", L""},
            {L"xcon.mcr", L""},
            {L"con\\card.mcr", L""},
            {L"C:\\cards\\card.mcr", L""},
            // The system maps no device names on a share or in the device forms.
            {L"\\\\nas\\cards\\con.mcr", L""},
            {L"\\\\?\\C:\\cards\\com1.mcr", L""},
            {L"\\\\.\\C:\\cards\\nul.mcr", L""},
    };
    for (const auto &c : cases) {
        CAPTURE(shown(c.path));
        CHECK(shown(reservedDeviceName(c.path)) == shown(c.device));
    }
}
