// The Windows front-end's own rules that the window does not show directly: which files the
// dialog lists for a filter text, and when the default extension is added.
#include "windows/common_file_open_dialog.h"

#include <doctest/doctest.h>

#include <string>

using namespace tarvelo;

TEST_CASE("the dialog lists files by the filter text's wildcard words")
{
    struct Case
    {
        std::wstring filterText;
        std::wstring patterns;
    };
    const Case cases[] = {
            {L"*.mem [VGS MemoryCard File]", L"*.mem"},
            {L"*.mcr [Psemu MemoryCard File]", L"*.mcr"},
            {L"cards *.mem  card?.mcr", L"*.mem;card?.mcr"},
            {L"VGS MemoryCard File", L"*"},
            {L"", L"*"},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.filterText.begin(), c.filterText.end()));
        CHECK(patternsOf(c.filterText) == c.patterns);
    }
}

TEST_CASE("the default extension goes only to a last part without one")
{
    struct Case
    {
        std::wstring fileName;
        std::wstring defaultExt;
        std::wstring result;
    };
    const Case cases[] = {
            {L"C:\\cards\\newcard", L"mem", L"C:\\cards\\newcard.mem"},
            {L"C:\\cards\\newcard.mem", L"mem", L"C:\\cards\\newcard.mem"},
            {L"C:\\cards\\newcard.bin", L"mem", L"C:\\cards\\newcard.bin"},
            {L"C:\\cards.old\\newcard", L"mem", L"C:\\cards.old\\newcard.mem"},
            {L"C:/cards.old/newcard", L"mem", L"C:/cards.old/newcard.mem"},
            {L"C:\\cards\\newcard", L"", L"C:\\cards\\newcard"},
            {L"*.mem", L"mem", L"*.mem"},
            {L"C:\\cards\\", L"mem", L"C:\\cards\\"},
            {L"", L"mem", L""},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.fileName.begin(), c.fileName.end()));
        CHECK(withDefaultExt(c.fileName, c.defaultExt) == c.result);
    }
}
