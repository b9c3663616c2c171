// Launches a program and reports how long it took from the launch until the program's first
// top-level window was on screen, and until the program had first drawn into it, and how much
// memory the program holds once that window is shown.
//
// A window counts as the program's when the X server says (X-Resource extension) that the
// client owning it is the launched process or one of its descendants. "On screen" means
// viewable: the window and every window it lies in are mapped. Under a window manager the
// window is first put into a frame of the manager's and the frame is mapped later, so both
// the window's own map and the mapping of any top-level window are watched. "Drawn" is the
// first change of the window's contents that the X server reports (DAMAGE extension): the
// program's first paint reaching the screen.
//
// Usage: map_timer [--settle-ms N] [--click X,Y] PROGRAM [ARGUMENT...]
// Prints one line: "map_ms=<float> cpu_ms=<float> rss_kib=<int> paint_ms=<float>
// paint_cpu_ms=<float>", each processor time being what the program had used when its window
// came on screen, and when it had been drawn. With --click, it then clicks at X,Y
// inside the window and adds how long until the program had another window on screen, and the
// memory once that is shown: " click_map_ms=<float> click_rss_kib=<int>". The program is
// ended with SIGTERM afterwards.

#include <xcb/damage.h>
#include <xcb/res.h>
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
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

// The parent of a process, from /proc/PID/stat, or 0.
pid_t parentOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The name in parentheses may hold blanks; the state and the parent follow its end.
    const std::string::size_type end = stat.rfind(')');
    if (end == std::string::npos || end + 4 > stat.size())
        return 0;
    return static_cast<pid_t>(std::strtol(stat.c_str() + end + 4, nullptr, 10));
}

bool descendsFrom(pid_t pid, pid_t ancestor)
{
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = parentOf(pid)) {
        if (pid == ancestor)
            return true;
    }
    return false;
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

// The processor time the process has used so far, all its threads together, in milliseconds
// (the scheduler's own count, in nanoseconds, not the 10 ms ticks of /proc/PID/stat).
double cpuMilliseconds(pid_t pid)
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    double total = 0;
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double nanoseconds = 0;
        if (in >> nanoseconds)
            total += nanoseconds;
    }
    return total / 1e6;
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

class WindowWatch
{
public:
    WindowWatch(xcb_connection_t *connection, xcb_window_t root, pid_t child, uint8_t damageEvent)
        : m_connection(connection), m_root(root), m_child(child), m_damageEvent(damageEvent)
    { }

    // When the program first drew into `window`, and the processor time it had used then.
    std::pair<Clock::time_point, double> waitForPaint(xcb_window_t window)
    {
        const Clock::time_point deadline = Clock::now() + mapTimeout;
        pollfd watch{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!m_painted.contains(window)) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const ReplyPtr<xcb_generic_event_t> owned(event, &std::free);
                handle(event);
            }
            if (m_painted.contains(window))
                break;
            if (xcb_connection_has_error(m_connection))
                die("lost the X server");
            if (Clock::now() > deadline) {
                endChild(m_child);
                die("the program drew nothing into its window in time");
            }
            poll(&watch, 1, 100);
        }
        return m_painted.at(window);
    }

    // When one of the program's top-level windows that was not on screen before comes on
    // screen; returns that window too.
    std::pair<Clock::time_point, xcb_window_t> waitForNewWindow()
    {
        const Clock::time_point deadline = Clock::now() + mapTimeout;
        pollfd watch{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const ReplyPtr<xcb_generic_event_t> owned(event, &std::free);
                const Clock::time_point now = Clock::now();
                if (const auto shown = handle(event)) {
                    m_shown.insert(*shown);
                    return {now, *shown};
                }
            }
            if (xcb_connection_has_error(m_connection))
                die("lost the X server");
            if (waitpid(m_child, nullptr, WNOHANG) == m_child)
                die("the program ended before showing a window");
            if (Clock::now() > deadline) {
                endChild(m_child);
                die("the program showed no window in time");
            }
            poll(&watch, 1, 100);
        }
    }

private:
    // A window of the program's that this event has brought on screen, if any.
    std::optional<xcb_window_t> handle(const xcb_generic_event_t *event)
    {
        if ((event->response_type & 0x7f) == m_damageEvent) {
            // Timed and counted as it comes in: the program goes on meanwhile.
            const auto *damage = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            if (!m_painted.contains(damage->drawable))
                m_painted.emplace(damage->drawable,
                                  std::pair(Clock::now(), cpuMilliseconds(m_child)));
            return std::nullopt;
        }
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto *create = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            if (create->parent == m_root && !create->override_redirect
                && ownedByProgram(create->window)) {
                m_windows.insert(create->window);
                // Its own map, wherever the window manager puts it.
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(m_connection, create->window, XCB_CW_EVENT_MASK,
                                             &mask);
                // One report, at the first change of its contents.
                xcb_damage_create(m_connection, xcb_generate_id(m_connection), create->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(m_connection);
            }
            return std::nullopt;
        }
        case XCB_MAP_NOTIFY:
            // The program's window, or a frame it lies in, was mapped.
            for (const xcb_window_t window : m_windows) {
                if (!m_shown.contains(window) && viewable(window))
                    return window;
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    bool ownedByProgram(xcb_window_t window)
    {
        xcb_res_client_id_spec_t wanted{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        const ReplyPtr<xcb_res_query_client_ids_reply_t> reply(
                xcb_res_query_client_ids_reply(
                        m_connection, xcb_res_query_client_ids(m_connection, 1, &wanted), nullptr),
                &std::free);
        if (!reply)
            return false;
        for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem;
             xcb_res_client_id_value_next(&ids)) {
            if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0
                && xcb_res_client_id_value_value_length(ids.data) == 1) {
                const auto pid = static_cast<pid_t>(*xcb_res_client_id_value_value(ids.data));
                return descendsFrom(pid, m_child);
            }
        }
        return false;
    }

    bool viewable(xcb_window_t window)
    {
        const ReplyPtr<xcb_get_window_attributes_reply_t> reply(
                xcb_get_window_attributes_reply(
                        m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
                &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    pid_t m_child;
    std::set<xcb_window_t> m_windows; // the program's top-level windows
    std::set<xcb_window_t> m_shown;
    uint8_t m_damageEvent;
    std::map<xcb_window_t, std::pair<Clock::time_point, double>> m_painted;
};

// Moves the pointer to X,Y inside a window and clicks the first button there (XTEST).
void click(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
           const std::string &place)
{
    const std::string::size_type comma = place.find(',');
    if (comma == std::string::npos)
        die("--click wants X,Y");
    const ReplyPtr<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(
                    connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr),
            &std::free);
    if (!origin)
        die("cannot find the window on the screen");
    const auto x = static_cast<int16_t>(origin->dst_x + std::stoi(place.substr(0, comma)));
    const auto y = static_cast<int16_t>(origin->dst_y + std::stoi(place.substr(comma + 1)));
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
    const xcb_query_extension_reply_t *resource = xcb_get_extension_data(connection, &xcb_res_id);
    if (!resource || !resource->present)
        die("the X server has no X-Resource extension");
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        die("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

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

    WindowWatch watch(connection, root, child,
                      static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY));
    const auto [mapped, window] = watch.waitForNewWindow();
    const double cpuMs = cpuMilliseconds(child);
    const auto [painted, paintCpuMs] = watch.waitForPaint(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    std::printf("map_ms=%.2f cpu_ms=%.2f rss_kib=%ld paint_ms=%.2f paint_cpu_ms=%.2f",
                milliseconds(launched, mapped), cpuMs, procField(child, "status", "VmRSS:"),
                milliseconds(launched, painted), paintCpuMs);

    if (clickAt) {
        const Clock::time_point clicked = Clock::now();
        click(connection, root, window, *clickAt);
        const Clock::time_point opened = watch.waitForNewWindow().first;
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        std::printf(" click_map_ms=%.2f click_rss_kib=%ld", milliseconds(clicked, opened),
                    procField(child, "status", "VmRSS:"));
    }
    std::printf("\n");
    endChild(child);
    xcb_disconnect(connection);
    return 0;
}
