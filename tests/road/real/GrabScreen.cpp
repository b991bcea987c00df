// Saves a picture of the whole X screen as a person at it sees it:
//   qm_grabscreen <picture.png> [<x> <y> <width> <height>]
// The rectangle is a window on that screen. Windows are drawn a moment after
// they are shown, so the screen is taken again until the rectangle (else the
// whole screen) holds more than one colour; one colour after the wait means
// nothing was drawn, and the program fails. QM_GRAB_WAIT_MS shortens the wait
// for a caller that looks for the window again when it went away meanwhile.

#include <cstdio>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QThread>

namespace {

constexpr int kWaitMs = 60000;

int WaitMs()
{
    bool ok = false;
    const int chosen = qEnvironmentVariableIntValue("QM_GRAB_WAIT_MS", &ok);
    return ok && chosen > 0 ? chosen : kWaitMs;
}
constexpr int kPauseMs = 250;

bool OneColour(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty()) return true;
    const QRgb first = image.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

bool ReadArea(const QStringList& arguments, QRect& area)
{
    if (arguments.size() == 2) return true;
    if (arguments.size() != 6) return false;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = arguments.at(2 + i).toInt(&ok);
        if (!ok) return false;
    }
    area = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return area.isValid();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QRect area;
    if (!ReadArea(arguments, area)) {
        std::fprintf(stderr, "usage: qm_grabscreen <picture.png> [<x> <y> <width> <height>]\n");
        return 2;
    }
    QScreen* const screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "qm_grabscreen: no screen\n");
        return 2;
    }
    const QDeadlineTimer deadline(WaitMs());
    QImage shot;
    bool drawn = false;
    while (!drawn) {
        shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        if (shot.isNull()) break;
        drawn = !OneColour(shot, area.isNull() ? shot.rect() : area);
        if (drawn || deadline.hasExpired()) break;
        QThread::msleep(kPauseMs);
    }
    if (shot.isNull() || !shot.save(arguments.at(1), "PNG")) {
        std::fprintf(stderr, "qm_grabscreen: cannot take or save the screen\n");
        return 1;
    }
    if (!drawn) {
        std::fprintf(stderr, "qm_grabscreen: the screen shows one colour only: nothing was drawn\n");
        return 1;
    }
    return 0;
}
