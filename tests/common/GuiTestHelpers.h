#pragma once

// Helpers of tests with windows: letting events run, waiting for a state,
// skipping where no X server runs, and saving screenshots.

#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>

namespace windowtest {

// Lets posted events, deferred deletes among them, run.
inline void FlushEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Lets events flow until the condition holds (false when it never did).
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Saves the part of the screen as "<build>/screenshots/<name>.png"; the path
// of the file, or empty text when it could not be written.
inline QString SaveScreenshot(const QString& name, const QRect& area)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    if (!folder.mkpath(QStringLiteral("."))) return {};
    const QString path = folder.absoluteFilePath(name + QStringLiteral(".png"));
    return shot.save(path) ? path : QString();
}

// Real windows need the xcb platform (the tests run under Xvfb for them).
#define SKIP_WITHOUT_X_SERVER()                                                                              \
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))                                            \
    GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)"

} // namespace windowtest
