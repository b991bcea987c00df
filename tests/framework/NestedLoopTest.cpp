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

} // namespace
