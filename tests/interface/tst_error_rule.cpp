// The error rule both windows run their click handlers under.
#include "interface/error_rule.h"

#include <doctest/doctest.h>

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvelo;

TEST_CASE("a failure in a handler is presented once, then the program ends with status 1")
{
    struct Case
    {
        const char *name;
        std::function<void()> failure; // thrown after the handler's first step
        std::optional<std::string> message; // none: nothing is presented and the program goes on
    };
    const Case cases[] = {
            {"no failure", [] {}, std::nullopt},
            {"a standard exception",
             [] { throw std::runtime_error("There is no file at \"a.mem\"."); },
             "There is no file at \"a.mem\"."},
            {"an empty message", [] { throw std::logic_error(""); }, ""},
            {"out of memory", [] { throw std::bad_alloc(); }, std::bad_alloc().what()},
            {"not a standard exception", [] { throw 42; }, "An unknown error occurred."},
            {"a text thrown", [] { throw std::string("a text"); }, "An unknown error occurred."},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        ProgramEnd programEnd;
        std::vector<std::string> steps;
        // Whether the program was already ending when the message was up: a close then ends
        // it with status 1 too.
        std::optional<int> endingWhilePresented;
        runUnderErrorRule(
                programEnd,
                [&] {
                    steps.emplace_back("first step");
                    c.failure();
                    steps.emplace_back("second step");
                },
                [&](const std::string &message) {
                    steps.push_back("present: " + message);
                    if (programEnd.isEnding())
                        endingWhilePresented = programEnd.status();
                },
                [&](int status) {
                    steps.push_back("end " + std::to_string(status));
                    programEnd.begin(status);
                });
        if (c.message) {
            CHECK(steps
                  == std::vector<std::string>{"first step", "present: " + *c.message, "end 1"});
            CHECK(endingWhilePresented == 1);
            CHECK(programEnd.isEnding());
            CHECK(programEnd.status() == 1);
        } else {
            CHECK(steps == std::vector<std::string>{"first step", "second step"});
            CHECK_FALSE(programEnd.isEnding());
        }
    }
}

TEST_CASE("no handler runs once the program is ending, however it ends")
{
    for (const int status : {0, 1}) {
        CAPTURE(status);
        ProgramEnd programEnd;
        int presented = 0;
        int ended = 0;
        int runs = 0;
        const auto present = [&](const std::string &) {
            ++presented;
        };
        const auto end = [&](int endStatus) {
            ++ended;
            programEnd.begin(endStatus);
        };
        // The first handler ends the program: by Exit (0), or by failing (1). The clicks queued
        // behind it find it ending.
        runUnderErrorRule(
                programEnd,
                [&] {
                    ++runs;
                    if (status == 0)
                        end(0);
                    else
                        throw std::runtime_error("failed");
                },
                present, end);
        for (int click = 0; click < 2; ++click)
            runUnderErrorRule(
                    programEnd,
                    [&] {
                        ++runs;
                        throw std::runtime_error("again");
                    },
                    present, end);
        CHECK(runs == 1);
        CHECK(presented == status);
        CHECK(ended == 1);
        CHECK(programEnd.status() == status);
    }
}

// The runner both windows hold: the window a failure is presented on is the one there is when
// the failure comes (a window closed meanwhile is none), and the toolkit is told to stop.
TEST_CASE("a window's runner presents on the window as it is then, and stops with the status")
{
    struct Presenter : ErrorPresenterOf<int>
    {
        std::vector<std::string> shown;
        void present(int window, const std::string &message) override
        {
            shown.push_back(std::to_string(window) + ": " + message);
        }
    } presenter;
    std::vector<int> stops;
    HandlerRunner<int> runner(presenter, [&](int status) { stops.push_back(status); });
    int window = 7;
    runner.run(window, [&] {
        window = 0;
        throw std::runtime_error("failed");
    });
    CHECK(presenter.shown == std::vector<std::string>{"0: failed"});
    CHECK(stops == std::vector<int>{1});
    CHECK(runner.status() == 1);
    runner.run(window, [] { FAIL("a handler ran once the program was ending"); });

    HandlerRunner<int> exited(presenter, [&](int status) { stops.push_back(status); });
    exited.run(window, [&] { exited.end(0); });
    CHECK(stops == std::vector<int>{1, 0});
    CHECK(exited.status() == 0);
    CHECK(presenter.shown.size() == 1);
}
