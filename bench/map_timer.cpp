// Launches a program and reports how long it took from the launch until the program's first
// top-level window was mapped, and how much memory the program holds once that window is shown.
// Meant for an X server without a window manager, where a top-level window is mapped as soon as
// the program asks for it.
//
// Usage: map_timer [--settle-ms N] [--click X,Y] PROGRAM [ARGUMENT...]
// Prints one line: "map_ms=<float> rss_kib=<int> pss_kib=<int>". With --click, it then clicks
// at X,Y on the screen and adds how long until the program mapped its next window, and the
// memory once that is shown: " click_map_ms=<float> click_rss_kib=<int>". The program is ended
// with SIGTERM afterwards.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto mapTimeout = std::chrono::seconds(20);

template<typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

[[noreturn]] void die(const char *message)
{
    std::fprintf(stderr, "map_timer: %s\n", message);
    std::exit(2);
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie
            = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        die("cannot intern an atom");
    return reply->atom;
}

// The process id a window's owner recorded in _NET_WM_PID, or -1.
long windowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    const auto cookie = xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    const ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return -1;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}

// A "Key:   <number> kB" line of a /proc file, in KiB, or -1.
long procField(pid_t pid, const char *file, const std::string &key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}

void endChild(pid_t child)
{
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

double milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// When the child next maps a top-level window of its own (one whose _NET_WM_PID is the child).
Clock::time_point waitForMap(xcb_connection_t *connection, pid_t child, xcb_atom_t pidAtom)
{
    const Clock::time_point deadline = Clock::now() + mapTimeout;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const ReplyPtr<xcb_generic_event_t> owned(event, &std::free);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const Clock::time_point now = Clock::now();
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (!map->override_redirect && windowPid(connection, map->window, pidAtom) == child)
                return now;
        }
        if (xcb_connection_has_error(connection))
            die("lost the X server");
        if (waitpid(child, nullptr, WNOHANG) == child)
            die("the program ended before mapping a window");
        if (Clock::now() > deadline) {
            endChild(child);
            die("the program mapped no window in time");
        }
        poll(&watch, 1, 100);
    }
}

// Moves the pointer to a place on the screen and clicks the first button there (XTEST).
void click(xcb_connection_t *connection, xcb_window_t root, const std::string &place)
{
    const std::string::size_type comma = place.find(',');
    if (comma == std::string::npos)
        die("--click wants X,Y");
    const auto x = static_cast<int16_t>(std::stoi(place.substr(0, comma)));
    const auto y = static_cast<int16_t>(std::stoi(place.substr(comma + 1)));
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, x, y, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A round trip: the server has handled the click when the reply comes.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

int main(int argc, char **argv)
{
    int first = 1;
    long settleMs = 500;
    std::optional<std::string> clickAt;
    while (first + 1 < argc && argv[first][0] == '-') {
        if (std::strcmp(argv[first], "--settle-ms") == 0)
            settleMs = std::strtol(argv[first + 1], nullptr, 10);
        else if (std::strcmp(argv[first], "--click") == 0)
            clickAt = argv[first + 1];
        else
            break;
        first += 2;
    }
    if (first >= argc)
        die("usage: map_timer [--settle-ms N] [--click X,Y] PROGRAM [ARGUMENT...]");

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        die("cannot connect to the X server");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (auto *error = xcb_request_check(
                connection,
                xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        die("cannot watch the root window");
    }

    const Clock::time_point launched = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        die("fork failed");
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror("map_timer: exec");
        _exit(127);
    }

    const Clock::time_point mapped = waitForMap(connection, child, pidAtom);
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long rss = procField(child, "status", "VmRSS:");
    const long pss = procField(child, "smaps_rollup", "Pss:");
    std::printf("map_ms=%.2f rss_kib=%ld pss_kib=%ld", milliseconds(launched, mapped), rss, pss);

    if (clickAt) {
        const Clock::time_point clicked = Clock::now();
        click(connection, root, *clickAt);
        const Clock::time_point opened = waitForMap(connection, child, pidAtom);
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        std::printf(" click_map_ms=%.2f click_rss_kib=%ld", milliseconds(clicked, opened),
                    procField(child, "status", "VmRSS:"));
    }
    std::printf("\n");
    endChild(child);
    xcb_disconnect(connection);
    return 0;
}
