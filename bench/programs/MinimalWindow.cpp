// The floor of a start: a Qt Widgets program that shows one window with a
// line of text and runs until it is ended.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("A window"));
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
