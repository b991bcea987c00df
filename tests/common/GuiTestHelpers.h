#pragma once

// Helpers of tests with windows: letting events run, waiting for a state,
// skipping where no X server runs, saving screenshots, controls at their
// places and text that fits its label.

#include "tests/common/TestPaths.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSizeF>
#include <QString>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <thread>
#include <utility>
#include <vector>

namespace windowtest {

// Lets posted events, deferred deletes among them, run.
inline void FlushEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Lets events flow until the condition holds (false when it never did),
// resting a moment between looks so that other threads get on.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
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

// Runs the action on the modal dialog once it shows, from the dialog's own
// event loop (never from inside its show). An action ended by a fatal
// failure closes the dialog, so that the test goes on and reports it.
inline void WhenShown(const std::function<void(QDialog*)>& action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
        if (::testing::Test::HasFatalFailure() && dialog && dialog->isVisible()) dialog->reject();
    });
    timer->start();
}

// Saves the window as it shows on screen as "<build>/screenshots/<name>.png",
// expecting the file written and the picture as large as the window.
inline void SaveWindowScreenshot(QWidget& window, const QString& name)
{
    const QImage image =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = qmtest::paths::Screenshots(u"/%1.png").arg(name);
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    EXPECT_EQ(image.size(), (QSizeF(window.size()) * window.devicePixelRatioF()).toSize());
}

// Types ASCII text as the keyboard does: each key goes to the window, which
// hands it to whichever control has the focus; a line end is the Return key.
inline void TypeIntoWindow(QWindow* window, const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::keyClick(window, char(c.unicode()));
    }
}

// A control's expected place: the name it is listed under, and its rectangle.
struct Box
{
    const char* name;
    QRect rect;
};
using NamedControls = std::vector<std::pair<const char*, const QWidget*>>;

// Each expected control stands at its rectangle.
inline void ExpectRects(const NamedControls& controls, const std::vector<Box>& expected)
{
    for (const Box& box : expected)
        for (const auto& [name, control] : controls)
            if (QLatin1String(name) == QLatin1String(box.name)) {
                EXPECT_EQ(control->geometry(), box.rect) << box.name;
            }
}

// The height the label's text takes when drawn at the label's width in its
// own font, each line of the text wrapped on its own.
inline double DrawnHeight(const QLabel* label)
{
    double height = 0;
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->width());
            height += line.height();
        }
        layout.endLayout();
    }
    return height;
}

// Real windows need the xcb platform (the tests run under Xvfb for them).
#define SKIP_WITHOUT_X_SERVER()                                                                              \
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))                                            \
    GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)"

} // namespace windowtest
