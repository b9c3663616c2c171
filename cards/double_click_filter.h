#pragma once

#include <chrono>
#include <optional>

namespace tarvelo {

// A double-click, or a burst of clicks, on Convert reaches a program as several presses. Each
// press that comes within the system's double-click time of the press before it is part of the
// same press: after the burst's first press converted the card, the rest are to be ignored,
// where handling them would find the card gone and fail. A press later than that is a press of
// its own.
// Times are those of the input events that made the presses (when the user pressed, however
// long a conversion before them took), on any clock that counts milliseconds. A press without
// one (an assistive tool's action) is a press of its own, and starts no burst.
class DoubleClickFilter
{
public:
    explicit DoubleClickFilter(std::chrono::milliseconds doubleClickTime)
        : m_doubleClickTime(doubleClickTime)
    { }

    // Whether the press at `time` is part of a burst whose first press converted the card.
    bool ignores(std::optional<std::chrono::milliseconds> time)
    {
        // A clock that went back (X's wraps after 49 days) starts a burst too.
        const bool sameBurst = time && m_hasPrevious && *time >= m_previous
                && *time - m_previous <= m_doubleClickTime;
        m_hasPrevious = time.has_value();
        m_previous = time.value_or(std::chrono::milliseconds(0));
        if (!sameBurst)
            m_burstConverted = false;
        return sameBurst && m_burstConverted;
    }

    // The press just let through converted the card.
    void converted() { m_burstConverted = true; }

private:
    std::chrono::milliseconds m_doubleClickTime;
    // The time of the press before, where it had one.
    bool m_hasPrevious = false;
    std::chrono::milliseconds m_previous{0};
    bool m_burstConverted = false;
};

} // namespace tarvelo
