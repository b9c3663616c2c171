#pragma once

#include "cards/card_selection.h"

#include <string>

#include <windows.h>

namespace tarvelo {

// The file-open dialog of the system's common dialog library, modal to its owner window.
class CommonFileOpenDialog : public FileOpenDialog
{
public:
    void setOwner(HWND owner) { m_owner = owner; }

    void setFilter(const std::string &filter) override;
    void setFileName(const std::string &fileName) override;
    void setDefaultExt(const std::string &defaultExt) override;
    // Throws std::runtime_error when the dialog itself fails; a cancel is no failure.
    void showOpen() override;
    std::string fileName() const override;

private:
    HWND m_owner = nullptr;
    std::wstring m_filter;
    std::wstring m_fileName;
    std::wstring m_defaultExt;
};

// The patterns the dialog lists files by, for a filter text that has no pattern part of its
// own: its words that hold a wildcard, joined by ';', or "*" when it has none.
std::wstring patternsOf(const std::wstring &filterText);

} // namespace tarvelo
