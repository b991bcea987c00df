// A nested loop run from inside a handler: an object whose deletion an event
// of the nested loop asks for lives until the handler is done, whatever kind
// of nested loop it is.
#include "framework/NestedLoop.h"

#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

struct NestedKind
{
    const char* what;
    std::function<void()> run; // runs the nested loop briefly
};

const NestedKind kKinds[] = {
    {"processEvents", [] { NestedLoop::ProcessEvents(QEventLoop::AllEvents, 50); }},
    {"a local loop",
     [] {
         QEventLoop loop;
         QTimer::singleShot(50, &loop, &QEventLoop::quit);
         NestedLoop::Exec(loop);
     }},
    {"a modal dialog",
     [] {
         QDialog dialog;
         QTimer::singleShot(50, &dialog, &QDialog::reject);
         NestedLoop::Exec(dialog);
     }},
};

// Runs the body as a handler of the main loop, as a menu command runs.
void AsHandler(const std::function<void()>& body)
{
    QEventLoop main;
    QTimer::singleShot(0, &main, [&] {
        body();
        main.quit();
    });
    main.exec();
}

TEST(NestedLoopGuard, ADeletionAskedForInsideANestedLoopWaitsForTheHandler)
{
    for (const NestedKind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        QPointer<QObject> used = new QObject;
        bool aliveAfterLoop = false;
        AsHandler([&] {
            // An event the nested loop delivers drops the object the handler uses.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { used->deleteLater(); }, Qt::QueuedConnection);
            kind.run();
            aliveAfterLoop = !used.isNull();
            EXPECT_FALSE(NestedLoopGuard::IsActive());
        });
        EXPECT_TRUE(aliveAfterLoop);
        QCoreApplication::processEvents();
        EXPECT_TRUE(used.isNull()) << "deleted once the handler returned";
    }
}

TEST(NestedLoopGuard, OnlyTheOutermostGuardLetsTheDeletionsGoAndGoneObjectsAreSkipped)
{
    QPointer<QObject> held = new QObject;
    QPointer<QObject> deletedMeanwhile = new QObject;
    bool aliveAfterInner = false;
    AsHandler([&] {
        const NestedLoopGuard outer;
        {
            const NestedLoopGuard inner;
            held->deleteLater();
            deletedMeanwhile->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveAfterInner = !held.isNull();
        delete deletedMeanwhile.data();
    });
    EXPECT_TRUE(aliveAfterInner);
    QCoreApplication::processEvents();
    EXPECT_TRUE(held.isNull());
}

// Runs the main loop long enough to deliver what is waiting.
void RunMainLoopBriefly()
{
    QEventLoop main;
    QTimer::singleShot(20, &main, &QEventLoop::quit);
    main.exec();
}

// A closed window still has events waiting when its held deletion is asked
// for again, and Qt drops a second deletion asked for an object that has one
// already; the deletion must still happen, also when it comes due inside a
// later guarded loop, as at start-up where dialogs run before the main loop.
TEST(NestedLoopGuard, AHeldDeletionOfAnObjectWithEventsWaitingStillHappens)
{
    const std::pair<const char*, bool> kCases[] = {
        {"held inside a handler", false},
        {"held before the main loop, due inside a later dialog", true},
    };
    for (const auto& [what, beforeTheMainLoop] : kCases) {
        SCOPED_TRACE(what);
        QPointer<QObject> closed = new QObject;
        const auto holdTheDeletion = [&] {
            const NestedLoopGuard guard;
            closed->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::postEvent(closed, new QEvent(QEvent::User));
        };
        if (beforeTheMainLoop) {
            holdTheDeletion();
            QEventLoop dialog;
            QTimer::singleShot(20, &dialog, &QEventLoop::quit);
            NestedLoop::Exec(dialog);
        } else {
            AsHandler(holdTheDeletion);
        }
        EXPECT_FALSE(closed.isNull()) << "kept while a guard may still use it";
        RunMainLoopBriefly();
        EXPECT_TRUE(closed.isNull()) << "deleted once back in the main loop";
        delete closed.data();
    }
}

} // namespace
