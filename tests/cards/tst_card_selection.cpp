/*
 * Checks how a card file is picked, from the set-up of the open dialog to the name that comes
 * back. browseForCard gets a dialog that logs its calls in order and keeps its file name between
 * browses, so both a wrong order and a value left from an earlier browse show up. The other tests
 * hand plain strings to the helpers for wildcards and default extensions and compare the answers
 * with tables. Where Windows and other systems split a name differently, the table holds both
 * answers and the build picks one.
 */
#include "cards/card_selection.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace tarvelo;

namespace {

using Calls = std::vector<std::string>;

// Records every call made on it, and answers ShowOpen with a scripted result.
class RecordingDialog : public FileOpenDialog
{
public:
    // Mutable because fileName() is const and must still log its read.
    mutable Calls calls;
    std::string chosen; // what the user picks; empty means a cancel

    void setFilter(const std::string &filter) override { calls.push_back("Filter=" + filter); }
    void setFileName(const std::string &fileName) override
    {
        calls.push_back("FileName=" + fileName);
        m_fileName = fileName;
    }
    void setDefaultExt(const std::string &defaultExt) override
    {
        calls.push_back("DefaultExt=" + defaultExt);
    }
    // Works on the name setFileName left: a choice replaces it and a cancel keeps it, so
    // fileName() after a cancel gives back the initial name.
    void showOpen() override
    {
        calls.push_back("ShowOpen");
        if (!chosen.empty())
            m_fileName = chosen;
    }
    std::string fileName() const override
    {
        calls.push_back("get FileName");
        return m_fileName;
    }

private:
    std::string m_fileName;
};

struct Kind
{
    const char *name;
    CardKindSettings settings;
};

} // namespace

TEST_CASE("browse sets up the dialog in order")
{
    struct Row
    {
        Kind kind;
        Calls expectedCalls;
    };
    const Row rows[] = {
            {{"VGS card", vgsCardSettings()},
             {"Filter=*.mem [VGS MemoryCard File]", "FileName=*.mem", "DefaultExt=mem", "ShowOpen",
              "get FileName"}},
            {{"Psemu card", psemuCardSettings()},
             {"Filter=*.mcr [Psemu MemoryCard File]", "FileName=*.mcr", "DefaultExt=", "ShowOpen",
              "get FileName"}},
    };
    for (const Row &row : rows) {
        // doctest runs the test case again for each subcase and tells those on one line apart by
        // name, so two rows with the same name would count as one.
        SUBCASE(row.kind.name)
        {
            RecordingDialog dialog;
            dialog.chosen = "/cards/chosen";
            // The choice comes back without an extension even for the VGS card, whose default is
            // "mem": browseForCard passes the default to the dialog and adds nothing itself.
            CHECK(browseForCard(dialog, row.kind.settings) == "/cards/chosen");
            CHECK(dialog.calls == row.expectedCalls);
        }
    }
}

TEST_CASE("nothing carries over between kinds")
{
    struct Row
    {
        const char *name;
        CardKindSettings first;
        CardKindSettings second;
        Calls secondSetUp;
    };
    const Row rows[] = {
            {"VGS after Psemu",
             psemuCardSettings(),
             vgsCardSettings(),
             {"Filter=*.mem [VGS MemoryCard File]", "FileName=*.mem", "DefaultExt=mem"}},
            {"Psemu after VGS",
             vgsCardSettings(),
             psemuCardSettings(),
             {"Filter=*.mcr [Psemu MemoryCard File]", "FileName=*.mcr", "DefaultExt="}},
    };
    for (const Row &row : rows) {
        SUBCASE(row.name)
        {
            RecordingDialog dialog;
            dialog.chosen = "/cards/first choice";
            browseForCard(dialog, row.first);
            dialog.calls.clear();
            dialog.chosen.clear();
            // The dialog still held "/cards/first choice" from the first browse, so this name can
            // come back only if browseForCard set it anew before the cancel.
            CHECK(browseForCard(dialog, row.second) == row.second.initialFileName);
            // The first three calls are the set-up before ShowOpen; the range needs at least that
            // many in the log.
            CHECK(Calls(dialog.calls.begin(), dialog.calls.begin() + 3) == row.secondSetUp);
        }
    }
}

TEST_CASE("a cancel still yields the dialog's file name")
{
    RecordingDialog dialog; // chooses nothing
    CHECK(browseForCard(dialog, vgsCardSettings()) == "*.mem");
    CHECK(browseForCard(dialog, psemuCardSettings()) == "*.mcr");
}

TEST_CASE("a filter text's wildcard words are the patterns its files are listed by")
{
    struct Case
    {
        std::string filterText;
        // In the order of the text. Words part at spaces and tabs, and those without a wildcard
        // drop out, such as "cards" or "[VGS".
        std::vector<std::string> words;
    };
    const Case cases[] = {
            {"*.mem [VGS MemoryCard File]", {"*.mem"}},
            {"*.mcr [Psemu MemoryCard File]", {"*.mcr"}},
            {"  cards *.mem\tcard?.mcr  ", {"*.mem", "card?.mcr"}},
            {"karte-ä*.mem", {"karte-ä*.mem"}},
            {"VGS MemoryCard File", {}},
            {"", {}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.filterText);
        CHECK(wildcardWords(c.filterText) == c.words);
    }
}

TEST_CASE("a name holds a wildcard where it holds a '*' or a '?'")
{
    struct Case
    {
        std::string text;
        // A byte offset, not a count of characters: "karte-ä?.mcr" gives 8 because 'ä' takes two
        // bytes in UTF-8.
        size_t firstWildcard;
    };
    constexpr size_t none = std::string::npos;
    const Case cases[] = {
            {"*.mem", 0}, {"card?.mcr", 4},     {"cards/a*b?.mcr", 7}, {"card.mcr", none},
            {"", none},   {"[card].mcr", none}, {"karte-ä?.mcr", 8},   {"card.mcr*", 8},
    };
    for (const Case &c : cases) {
        CAPTURE(c.text);
        CHECK(firstWildcard(c.text) == c.firstWildcard);
        CHECK(hasWildcard(c.text) == (c.firstWildcard != none));
    }
}

TEST_CASE("the default extension goes only to a last part without one")
{
    // Where the systems take a name's parts apart differently, each has its own answer.
    struct Case
    {
        std::string fileName;
        std::string defaultExt;
        // Backslashes and the drive's colon part a name here, so the last part of
        // "C:\cards.old\newcard" is "newcard", which gains ".mem".
        std::string onWindows;
        // Only '/' parts a name here. The dot of "C:\cards.old\newcard" then lies in the last part
        // and nothing is added, while "C:\cards\" is one name without a dot and becomes
        // "C:\cards\.mem".
        std::string elsewhere;
    };
    // A dot at the start or end of the last part is enough to leave it alone, as in
    // "/cards/.hidden" and "/cards/newcard.".
    const Case cases[] = {
            {"C:\\cards\\newcard", "mem", "C:\\cards\\newcard.mem", "C:\\cards\\newcard.mem"},
            {"C:\\cards\\newcard.mem", "mem", "C:\\cards\\newcard.mem", "C:\\cards\\newcard.mem"},
            {"C:\\cards\\newcard.bin", "mem", "C:\\cards\\newcard.bin", "C:\\cards\\newcard.bin"},
            {"C:\\cards.old\\newcard", "mem", "C:\\cards.old\\newcard.mem",
             "C:\\cards.old\\newcard"},
            {"C:/cards.old/newcard", "mem", "C:/cards.old/newcard.mem", "C:/cards.old/newcard.mem"},
            {"/cards.old/newcard", "mem", "/cards.old/newcard.mem", "/cards.old/newcard.mem"},
            {"D:newcard", "mem", "D:newcard.mem", "D:newcard.mem"},
            {"D:.cards/newcard", "mem", "D:.cards/newcard.mem", "D:.cards/newcard.mem"},
            {"cards.old:newcard", "mem", "cards.old:newcard.mem", "cards.old:newcard"},
            {"C:\\cards\\newcard", "", "C:\\cards\\newcard", "C:\\cards\\newcard"},
            {"/cards/newcard", "", "/cards/newcard", "/cards/newcard"},
            {"/cards/newcard.", "mem", "/cards/newcard.", "/cards/newcard."},
            {"/cards/.hidden", "mem", "/cards/.hidden", "/cards/.hidden"},
            {"/cards/karte-ä", "mem", "/cards/karte-ä.mem", "/cards/karte-ä.mem"},
            {"*.mem", "mem", "*.mem", "*.mem"},
            {"C:\\cards\\", "mem", "C:\\cards\\", "C:\\cards\\.mem"},
            {"/cards/", "mem", "/cards/", "/cards/"},
            {"", "mem", "", ""},
    };
    for (const Case &c : cases) {
        CAPTURE(c.fileName);
#ifdef _WIN32
        CHECK(withDefaultExtension(c.fileName, c.defaultExt) == c.onWindows);
#else
        CHECK(withDefaultExtension(c.fileName, c.defaultExt) == c.elsewhere);
#endif
    }
}
