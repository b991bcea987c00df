// Loaded into a program through QT_QPA_GENERIC_PLUGINS=qmfirstpaint, it ends
// the program as soon as a window of the class named in QM_FIRST_PAINT_CLASS
// (any window when unset) has been painted once, so a benchmark can time a
// program from its start to its first window on the screen. A dialog of the
// class named in QM_FIRST_PAINT_REJECT is closed without an answer once it
// shows (a first start's questions).

#include <cstdlib>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(QObject* parent)
        : QObject(parent), wanted(qEnvironmentVariable("QM_FIRST_PAINT_CLASS")),
          rejected(qEnvironmentVariable("QM_FIRST_PAINT_REJECT"))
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
        QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }

private:
    const QString wanted;
    const QString rejected;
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
        auto* watch = new FirstPaintWatch(application);
        application->installEventFilter(watch);
        return watch;
    }
};

#include "FirstPaintPlugin.moc"
