/*
 * Turns failure templates and rename results into the finished messages that the user reads. A
 * FailureMaker fills a template with its two paths and yields a ConversionError. The other two
 * functions add to that: stepText gives sentences about a rename made in steps, beginning with a
 * blank so that they can follow a message, and withRelativeFolder rebuilds an error with one more
 * sentence. Paths taken from a SystemPath are quoted by one helper, and withRelativeFolder relies
 * on this to find them again in a finished message.
 */
#include "cards/failure_texts.h"

#include "cards/path_inspection.h"
#include "cards/utf8_path.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace tarvelo {

namespace {

// A placeholder of a failure's text, and what stands there.
using Fill = std::pair<std::string_view, std::string>;

// `text` with each placeholder of `fills` filled in.
std::string filledIn(std::string_view text, std::span<const Fill> fills)
{
    std::string message;
    // One pass over the template, never over the text put in: a card named "{psemu}" keeps that
    // name in the message instead of having it replaced by the other path.
    for (size_t at = 0; at < text.size();) {
        const auto fill = std::find_if(fills.begin(), fills.end(), [&](const Fill &f) {
            return text.substr(at).starts_with(f.first);
        });
        // A character that starts no known placeholder is copied as it stands, so a placeholder
        // missing from `fills` stays visible in the message.
        if (fill == fills.end()) {
            message += text[at++];
            continue;
        }
        message += fill->second;
        at += fill->first.size();
    }
    return message;
}

// The path as the user can read it, in quotes.
std::string shown(const SystemPath &path)
{
    std::string text = "\"";
    // A NUL would end the message early, so it is spelt out.
    for (const char c : utf8FromPath(path)) {
        if (c == '\0')
            text += "\\0";
        else
            text += c;
    }
    return text + '"';
}

} // namespace

ConversionError FailureMaker::operator()(const FailureText &text, const CardPath &atFault,
                                         const FailureDetails &details) const
{
    // Every value is built for every text, whether the text uses it or not. A text with {part} or
    // {reason} needs the matching detail from the caller: an empty part shows as a bare pair of
    // quotation marks, and an empty reason as nothing.
    const Fill fills[] = {
            {"{vgs}", shown(m_vgs.given())},    {"{psemu}", shown(m_psemu.given())},
            {"{path}", shown(atFault.given())}, {"{name}", '"' + fileNameOf(atFault.given()) + '"'},
            {"{box}", atFault.box()},           {"{part}", shown(details.part)},
            {"{reason}", details.reason},
    };
    return {text.failure, filledIn(text.text, fills)};
}

ConversionError failureOfPathText(const FailureText &text, std::string_view path)
{
    // Only {path} is filled here, so `text` must be one that uses no other placeholder. The path
    // comes in readable form already and is just put in quotes.
    const Fill fills[] = {{"{path}", '"' + std::string(path) + '"'}};
    return {text.failure, filledIn(text.text, fills)};
}

std::string stepText(const RenameResult &result, const SystemPath &vgsPath,
                     const SystemPath &psemuPath)
{
    std::string step;
    bool touched = false; // whether the card had a second name before the step failed
    switch (result.step) {
    case FailedStep::Whole:
    case FailedStep::NameInOtherCase:
        // These two results involve no sequence of steps to tell about, so the caller gets an
        // empty text.
        return {};
    case FailedStep::SecondName:
        step = "giving the card the second name " + shown(psemuPath);
        break;
    case FailedStep::RemoveOldName:
        step = "removing its old name " + shown(vgsPath) + " after it had been given the new one";
        touched = true;
        break;
    case FailedStep::Placeholder:
        step = "creating an empty placeholder at " + shown(psemuPath);
        break;
    case FailedStep::CheckPlaceholder:
        step = "checking, before renaming it there, the empty placeholder made at "
                + shown(psemuPath);
        break;
    case FailedStep::RenameOntoPlaceholder:
        step = "renaming it onto the empty placeholder made at " + shown(psemuPath);
        break;
    case FailedStep::RenameAfterPlaceholder:
        // The closing comma is needed because " failed: ..." or " was answered as done, ..."
        // follows directly.
        step = "renaming it to " + shown(psemuPath)
                + ", after the volume had refused to rename it onto an empty placeholder there,";
        break;
    }
    // The system's own answer, which can differ from the error the step is told by.
    const std::error_code answered = result.answered.value_or(result.error);
    // `answered` may hold a code that means success: the call reported no error, yet the step
    // counts as failed. The second wording is for that case, since there are no system words to
    // quote.
    std::string text = " This volume cannot rename without the risk of replacing, so the card was "
                       "being moved in steps, and "
            + step
            + (answered ? " failed: " + systemErrorText(answered) + "."
                        : " was answered as done, but what the volume showed there afterwards "
                          "was not the card.");
    switch (result.leftBehind) {
    // Even with nothing left over, the card counts as touched when removing the old name failed,
    // because it had a second name for a while; the text then says only that it is where it was.
    case LeftBehind::Nothing:
        return text
                + (touched ? " The card is still at " + shown(vgsPath) + ", as it was."
                           : " The card was not touched.");
    case LeftBehind::SecondName:
        return text + " The card is still at " + shown(vgsPath) + ", but the second name "
                + shown(psemuPath) + " that it was given on the way could not be removed again.";
    case LeftBehind::MaybeSecondName:
        return text + " The card is still at " + shown(vgsPath) + ". " + shown(psemuPath)
                + " may be a second name of it made on the way, or another program's file: "
                  "nothing the volume shows tells them apart, so it was left as it is.";
    case LeftBehind::EmptyFile:
        return text + " The card is still at " + shown(vgsPath) + ", but the empty file made at "
                + shown(psemuPath) + " on the way could not be removed again.";
    case LeftBehind::EmptyFolder:
        return text + " The card is still at " + shown(vgsPath) + ", but the empty folder made at "
                + shown(psemuPath) + " on the way could not be removed again.";
    case LeftBehind::MaybePlaceholder:
        // What can be said of the card depends on how far the steps got. A failed check comes
        // before the rename and a failed creation before that, so in both cases the card is surely
        // at its old path. For the remaining steps the rename itself may have gone through, and
        // both places are named.
        if (result.step == FailedStep::CheckPlaceholder)
            return text + " The volume did not answer whether the empty placeholder made at "
                    + shown(psemuPath) + " on the way is still there, so it may be. The card is "
                    + "still at " + shown(vgsPath) + ": it was not renamed.";
        if (result.step == FailedStep::Placeholder)
            return text
                    + " The volume stopped answering, so it did not say whether an empty "
                      "placeholder was made at "
                    + shown(psemuPath) + ": one may be there. The card is still at "
                    + shown(vgsPath) + ".";
        return text + " The volume did not answer whether the empty placeholder made at "
                + shown(psemuPath) + " on the way is still there, so it may be. The card is at "
                + shown(vgsPath) + ", or at " + shown(psemuPath)
                + " if the volume made the rename before it stopped answering.";
    case LeftBehind::MovedMeanwhile:
        return text + " The card is at " + shown(psemuPath)
                + " now all the same: another conversion of it moved it there at the same time, "
                  "or this one did and the volume lost its reply.";
    }
    // Reached only with a value that no case above names; the failed step is still told.
    return text;
}

ConversionError withRelativeFolder(const ConversionError &failure, const FailureMaker &failures,
                                   const SystemPath &relativeTo)
{
    const std::string message = failure.what();
    std::vector<std::string> relative;
    for (const CardPath *path : {&failures.vgs(), &failures.psemu()}) {
        const std::string shownPath = shown(path->given());
        // The search includes the quotation marks, so "card.mcr" is not found inside
        // "saves/card.mcr". A path counts only if the message shows it, and two equal paths are
        // listed once, which leaves at most two entries.
        if (isTakenInTheCurrentFolder(path->given()) && message.find(shownPath) != std::string::npos
            && std::find(relative.begin(), relative.end(), shownPath) == relative.end())
            relative.push_back(shownPath);
    }
    const SystemPath folder = relativeTo.empty() ? currentFolder() : relativeTo;
    // This return also guards front() and back() below, which need at least one entry. If the
    // folder cannot be told, the failure goes back unchanged.
    if (relative.empty() || folder.empty())
        return failure;
    const std::string paths = relative.size() == 1
            ? relative.front() + " is a relative path, taken"
            : relative.front() + " and " + relative.back() + " are relative paths, taken";
    // The kind of failure is kept and only the message grows, for example by: "card.mcr" is a
    // relative path, taken in the folder "/home/cards".
    return {failure.failure(), message + ' ' + paths + " in the folder " + shown(folder) + '.'};
}

} // namespace tarvelo
