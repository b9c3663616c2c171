#include "windows/common_file_open_dialog.h"

#include "cards/no_replace_rename.h"
#include "cards/utf8_path.h"
#include "windows/current_folder.h"
#include "windows/system_function.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvelo {

namespace {

// Room for the longest path the system takes (\\?\ paths included).
constexpr DWORD fileNameCapacity = 32768;

using CommonDialogLibrary
        = SystemFunctions<decltype(&::GetOpenFileNameW), decltype(&::CommDlgExtendedError)>;

// The common dialog library is loaded on the dialog's first use: with what it imports in turn
// (the shell and the print spooler among them) it would double the DLLs loaded at start.
const CommonDialogLibrary &commonDialogLibrary()
{
    static const CommonDialogLibrary library(L"comdlg32.dll",
                                             {"GetOpenFileNameW", "CommDlgExtendedError"});
    if (!library.loaded())
        throw library.failure("The file-open dialog");
    return library;
}

// The dialog may leave the current folder at the one the user picked, whatever the options say
// (Windows documents OFN_NOCHANGEDIR as having no effect on the open dialog), so it is put back
// where it can be. A folder that is gone cannot be returned to; nothing depends on it, since the
// window takes relative card paths against the folder it started in by that folder's path.
void restoreCurrentFolder(const std::wstring &folder)
{
    if (currentFolder() != folder)
        ::SetCurrentDirectoryW(folder.c_str());
}

} // namespace

std::wstring patternsOf(const std::wstring &filterText)
{
    std::string patterns;
    for (const std::string &word : wildcardWords(utf8FromWide(filterText)))
        patterns += (patterns.empty() ? "" : ";") + word;
    return patterns.empty() ? L"*" : wideFromUtf8(patterns);
}

void CommonFileOpenDialog::setFilter(const std::string &filter)
{
    m_filter = wideFromUtf8(filter);
}

void CommonFileOpenDialog::setFileName(const std::string &fileName)
{
    m_fileName = wideFromUtf8(fileName);
}

void CommonFileOpenDialog::setDefaultExt(const std::string &defaultExt)
{
    m_defaultExt = wideFromUtf8(defaultExt);
}

void CommonFileOpenDialog::showOpen()
{
    const auto [getOpenFileName, commDlgExtendedError] = commonDialogLibrary().functions();
    // One entry: the filter text is what the user sees, and its wildcard words pick the files.
    std::wstring filter = m_filter + L'\0' + patternsOf(m_filter) + L'\0';
    std::vector<wchar_t> file(fileNameCapacity, L'\0');
    m_fileName.copy(file.data(), file.size() - 1);

    const std::wstring folder = currentFolder();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = m_owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = fileNameCapacity;
    // It opens in the current folder rather than where an earlier run of any program left off.
    dialog.lpstrInitialDir = folder.c_str();
    const std::wstring title = wideFromUtf8(cardDialogTitle);
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = m_defaultExt.empty() ? nullptr : m_defaultExt.c_str();
    // Any name is taken, whether or not the file exists, and nothing is asked. The read-only
    // box would mean nothing here, and the chosen file is not added to the recent documents.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;

    const bool chosen = getOpenFileName(&dialog);
    const DWORD error = chosen ? 0 : commDlgExtendedError();
    restoreCurrentFolder(folder);
    if (chosen) {
        m_fileName = file.data();
        // The default extension is for a typed name, and not every implementation adds it
        // itself. A file that is there, as one picked from the listing is, keeps its name.
        if (lookUpEntry(WindowsPath(m_fileName)))
            m_fileName = wideFromUtf8(
                    withDefaultExtension(utf8FromWide(m_fileName), utf8FromWide(m_defaultExt)));
        return;
    }
    if (error) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04lX", static_cast<unsigned long>(error));
        throw std::runtime_error(std::string("The file-open dialog failed (error ") + code + ").");
    }
    // Cancelled: the name stays the one the dialog was given.
}

std::string CommonFileOpenDialog::fileName() const
{
    return utf8FromWide(m_fileName);
}

} // namespace tarvelo
