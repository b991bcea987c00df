// Loaded into a program through QT_QPA_GENERIC_PLUGINS=qmfirstpaint, it ends
// the program as soon as a window of the class named in QM_FIRST_PAINT_CLASS
// (any window when unset) has been painted once, so a benchmark can time a
// program from its start to its first window on the screen. A dialog of the
// class named in QM_FIRST_PAINT_REJECT is closed without an answer once it
// shows (a first start's questions).
//
// With QM_FIRST_PAINT_TIME_FILE set, the moment of that paint (the steady
// clock, in nanoseconds) is written there and the program is quit as its user
// would, through its Quit command where it has one: a program killed at once
// leaves its session marker, and its next start would be a start after a crash.

#include <chrono>
#include <cstdlib>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(QObject* parent)
        : QObject(parent), wanted(qEnvironmentVariable("QM_FIRST_PAINT_CLASS")),
          rejected(qEnvironmentVariable("QM_FIRST_PAINT_REJECT")),
          timeFile(qEnvironmentVariable("QM_FIRST_PAINT_TIME_FILE"))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || ended) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        QWidget* window = widget->window();
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog && !rejected.isEmpty() && dialog->inherits(rejected.toLatin1().constData())) {
            QTimer::singleShot(0, dialog, &QDialog::reject);
            return false;
        }
        if (!wanted.isEmpty() && !window->inherits(wanted.toLatin1().constData())) return false;
        ended = true;
        // Ends once this paint and the flush to the screen that follows it are done.
        QTimer::singleShot(0, this, [this] { End(); });
        return false;
    }

private:
    void End() const
    {
        if (timeFile.isEmpty()) std::_Exit(0);
        const auto painted = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        QFile file(timeFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QByteArray::number(static_cast<qint64>(painted.count()))) < 0)
            std::_Exit(2);
        file.close();
        // A program that does not end by itself within seconds fails the run.
        QTimer::singleShot(10'000, [] { std::_Exit(3); });
        if (QAction* quit = QuitCommand()) {
            quit->trigger();
            return;
        }
        QCoreApplication::quit();
    }

    static QAction* QuitCommand()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            for (QAction* action : window->findChildren<QAction*>())
                if (action->menuRole() == QAction::QuitRole && action->isEnabled()) return action;
        return nullptr;
    }

    const QString wanted;
    const QString rejected;
    const QString timeFile;
    bool ended = false;
};

} // namespace

class FirstPaintPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintPlugin.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QStringLiteral("qmfirstpaint"), Qt::CaseInsensitive) != 0) return nullptr;
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return nullptr;
        // Without a parent: the application deletes the objects its generic plugins made.
        auto* watch = new FirstPaintWatch(nullptr);
        application->installEventFilter(watch);
        return watch;
    }
};

#include "FirstPaintPlugin.moc"
