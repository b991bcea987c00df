/*
 * Checks which errors the log guard turns into a log line and which it throws on, depending on the
 * rules it is given. A table pairs an error and its rules with either the expected line or the
 * kind that must escape, and its cases run through both forms of Guard, for work with and without
 * a value. Escaped names what got out, while a TestCapture holds what was logged. Further tests
 * cover work that succeeds, the Guarded wrapper with its plain boolean, and the rule that ends the
 * process.
 */
#include "framework/Exceptions.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace Log = VizuModule_Log;
using Log::e_Guard;

namespace {

// Must stay above kCases, which builds its expected lines from it: within one file such constants
// are set up in the order they are written.
const QString kMethod = QStringLiteral("QMActions.Add");

// What left the guard: nothing, or the kind of what was thrown on.
QString Escaped(const std::function<void()>& call)
{
    // The handlers are tried from top to bottom, so the particular kinds stand before the general
    // ones. A thrown int matches none of the typed handlers and ends up as "unknown".
    try {
        call();
    } catch (const EndException&) {
        return QStringLiteral("EndException");
    } catch (const ThreadEndException&) {
        return QStringLiteral("ThreadEndException");
    } catch (const RuntimeException& e) {
        return e.TypeName();
    } catch (const std::exception&) {
        return QStringLiteral("std::exception");
    } catch (...) {
        return QStringLiteral("unknown");
    }
    return {};
}

// A case fills in either logged or escaped, and the test chooses its checks by whether logged is
// empty.
struct Case
{
    const char* name;
    e_Guard rules;
    std::function<void()> raise;
    QString logged;  // the first line logged; empty when the error passes on
    QString escaped; // what passes on; empty when it is logged
};

// The same XmlException reads as "RunTimeException [#4, bad]" without rules and as "XML Exception
// [#4, bad]" under XmlForms. Handler covers the end of a thread and run-time errors, but lets a
// std::runtime_error pass. EndException gets through even with three rules combined.
const Case kCases[] = {
    {"run-time error",
     e_Guard::None,
     [] { throw NilObjectException(QStringLiteral("nil"), 3); },
     kMethod + " ~ NilObjectException [#3, nil].",
     {}},
    {"XML error in the run-time form",
     e_Guard::None,
     [] { throw XmlException(QStringLiteral("bad"), 4); },
     kMethod + " ~ RunTimeException [#4, bad].",
     {}},
    {"XML error in its own form",
     e_Guard::XmlForms,
     [] { throw XmlException(QStringLiteral("bad"), 4); },
     kMethod + " ~ XML Exception [#4, bad].",
     {}},
    {"XML DOM error in its own form",
     e_Guard::XmlForms,
     [] { throw XmlDomException(QStringLiteral("no node"), 5); },
     kMethod + " ~ XML Dom Exception [#5, no node].",
     {}},
    {"end passes", e_Guard::None, [] { throw EndException(); }, {}, "EndException"},
    {"end passes whatever is logged",
     e_Guard::LogThreadEnd | e_Guard::XmlForms | e_Guard::AnyError,
     [] { throw EndException(); },
     {},
     "EndException"},
    {"thread end passes", e_Guard::AnyError, [] { throw ThreadEndException(); }, {}, "ThreadEndException"},
    {"thread end logged",
     e_Guard::LogThreadEnd,
     [] { throw ThreadEndException(); },
     kMethod + " ~ Quitting thread.",
     {}},
    {"thread end logged by a handler",
     e_Guard::Handler,
     [] { throw ThreadEndException(); },
     kMethod + " ~ Quitting thread.",
     {}},
    {"run-time error logged by a handler",
     e_Guard::Handler,
     [] { throw IOException(QStringLiteral("gone"), 2); },
     kMethod + " ~ IOException [#2, gone].",
     {}},
    {"other error passes", e_Guard::Handler, [] { throw std::runtime_error("boom"); }, {}, "std::exception"},
    {"other error logged",
     e_Guard::AnyError,
     [] { throw std::runtime_error("boom"); },
     kMethod + " ~ RunTimeException [#0, boom].",
     {}},
    {"unknown throw passes", e_Guard::AnyError | e_Guard::LogThreadEnd, [] { throw 7; }, {}, "unknown"},
};

} // namespace

TEST(VizuLogGuard, LogsWhatItsRulesCoverAndPassesTheRestOn)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Work with a value makes Guard answer an optional, work without one a boolean, so both
        // forms are run.
        for (const bool withValue : {false, true}) {
            Log::TestCapture log;
            bool after = false;
            // Stays empty when the guard throws, because the assignment is then not reached. That
            // tells "passed on" from "answered false".
            std::optional<bool> answer;
            const QString escaped = Escaped([&] {
                if (withValue) {
                    const std::optional<int> value = Log::Guard(kMethod, c.rules, [&] {
                        c.raise();
                        after = true;
                        return 1;
                    });
                    answer = value.has_value();
                } else {
                    answer = Log::Guard(kMethod, c.rules, [&] {
                        c.raise();
                        after = true;
                    });
                }
            });
            // The work must have stopped at the throw in either outcome.
            EXPECT_FALSE(after);
            EXPECT_EQ(escaped, c.escaped);
            const QStringList lines = log.Messages();
            if (c.logged.isEmpty()) {
                EXPECT_FALSE(answer.has_value());
                EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
            } else {
                EXPECT_EQ(answer, std::optional<bool>(false));
                ASSERT_FALSE(lines.isEmpty());
                // Further lines may follow the first, such as one with the stack, so their number
                // is left open.
                EXPECT_EQ(lines.first(), c.logged);
            }
        }
    }
}

TEST(VizuLogGuard, WorkThatEndsWellAnswersAndLogsNothing)
{
    Log::TestCapture log;
    // The value of the work comes back inside the optional.
    EXPECT_EQ(Log::Guard(kMethod, e_Guard::Handler, [] { return QStringLiteral("read"); }),
              std::optional<QString>(QStringLiteral("read")));
    bool ran = false;
    EXPECT_TRUE(Log::Guard(kMethod, e_Guard::Handler, [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.Messages().isEmpty());
}

// A step that answers a boolean answers through the wrapper, one that
// answers nothing that it ran to its end; a logged error answers false.
// Unless told otherwise the rules are an event handler's: any error is logged.
TEST(VizuLogGuard, GuardedAnswersWhetherTheStepSucceeded)
{
    const struct
    {
        const char* name;
        std::function<bool()> step;
        bool answer;
        bool logged;
    } cases[] = {
        {"true", [] { return true; }, true, false},
        {"false", [] { return false; }, false, false},
        {"run-time error", []() -> bool { throw IOException(QStringLiteral("gone")); }, false, true},
        {"other error", []() -> bool { throw std::runtime_error("boom"); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::TestCapture log;
        EXPECT_EQ(Log::Guarded(kMethod, [&] { return c.step(); }), c.answer);
        // The step's own boolean is dropped here, so reaching its end counts as success. The
        // "false" step gives false || true, that is true, and a throwing step gives false ||
        // false.
        EXPECT_EQ(Log::Guarded(kMethod, [&] { c.step(); }), c.answer || !c.logged);
        // One check for the two calls above: neither may log when the step ends without an error.
        EXPECT_EQ(log.Messages().isEmpty(), !c.logged);
    }
    // Rules given: an error they do not cover passes on.
    EXPECT_EQ(
        Escaped([] { Log::Guarded(kMethod, e_Guard::Handler, [] { throw std::runtime_error("boom"); }); }),
        QStringLiteral("std::exception"));
}

TEST(VizuLogGuardDeathTest, QuitOnEndEndsTheProgramAtOnce)
{
    // The threadsafe style starts the test program afresh for the child process instead of going
    // on from a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit with 0 is reached if the guard swallows the error and returns, and it would then
    // fail the comparison with 255.
    EXPECT_EXIT(
        {
            Log::Guard(kMethod, e_Guard::QuitOnEnd, [] { throw EndException(); });
            std::exit(0);
        },
        testing::ExitedWithCode(255), "");
}
