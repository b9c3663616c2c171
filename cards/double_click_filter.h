#pragma once

#include <chrono>
#include <optional>

namespace tarvelo {

// A double-click on Convert reaches a program as two presses. The second one is part of the
// same press when it comes within the system's double-click time of a press that converted the
// card: it is to be ignored, where handling it would find the card gone and fail. A press after
// a failure, or later than that, or a third one, is a press of its own. Times are those of the
// presses' events, on any clock that counts milliseconds.
class DoubleClickFilter
{
public:
    explicit DoubleClickFilter(std::chrono::milliseconds doubleClickTime)
        : m_doubleClickTime(doubleClickTime)
    { }

    // Whether the press at `time` is the second click of one whose first click converted the
    // card. Answers true at most once for each conversion.
    bool ignores(std::chrono::milliseconds time)
    {
        const std::optional<std::chrono::milliseconds> converted = m_converted;
        m_converted.reset();
        return converted && time >= *converted && time - *converted <= m_doubleClickTime;
    }

    // The press at `time` converted the card.
    void converted(std::chrono::milliseconds time) { m_converted = time; }

private:
    std::chrono::milliseconds m_doubleClickTime;
    std::optional<std::chrono::milliseconds> m_converted;
};

} // namespace tarvelo
