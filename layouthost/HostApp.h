#pragma once

#include "layouthost/HostDialogs.h"
#include "layouthost/HostDocuments.h"
#include "layouthost/HostExport.h"
#include "layouthost/HostMenus.h"
#include "layouthost/ScriptCalls.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>

namespace layouthost {

// The application side of the scripting model that every engine shares: the
// application's name and version, its script preferences, its open documents,
// menus and dialogs, and the alerts that scripts show. Scripts reach it through the "app" object
// and "alert".
class HostApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString appName READ AppName CONSTANT)
    Q_PROPERTY(QString appVersion READ AppVersion CONSTANT)
    Q_PROPERTY(QString os READ Os CONSTANT)
    Q_PROPERTY(double nothing READ Nothing CONSTANT)
    Q_PROPERTY(double neverInteract READ NeverInteract CONSTANT)
    Q_PROPERTY(double interactWithAlerts READ InteractWithAlerts CONSTANT)
    Q_PROPERTY(double interactWithAll READ InteractWithAll CONSTANT)
    Q_PROPERTY(double appleScriptLanguage READ AppleScriptLanguage CONSTANT)

public:
    struct Settings
    {
        QString name = QStringLiteral("Layouthost");
        QString version = QStringLiteral("7.0.4.553");
        bool fileMenu = true; // false: a main menu bar without a File menu
        // For tests: not empty, the host answers as on Mac OS X ("$.os",
        // File.fs), this folder standing for "/Volumes" (HostFiles).
        QString macVolumes = QString();
    };

    explicit HostApp(Settings settings, QObject* parent = nullptr);

    QString AppName() const { return m_settings.name; }
    QString AppVersion() const { return m_settings.version; }
    const QString& MacVolumes() const { return m_settings.macVolumes; }
    // The operating system as the "$" object tells it: "Mac..." only when the
    // host answers as on Mac OS X.
    QString Os() const;
    // Enumeration values as scripts see them.
    static double Nothing();
    static double NeverInteract();
    static double InteractWithAlerts();
    static double InteractWithAll();
    static double AppleScriptLanguage();

    double UserInteractionLevel() const { return m_interactionLevel; }
    double ScriptVersion() const { return m_scriptVersion; }
    bool RedrawEnabled() const { return m_redraw; }

    HostDocuments& Documents() { return m_documents; }
    HostMenus& Menus() { return m_menus; }
    HostDialogs& Dialogs() { return m_dialogs; }
    HostExport& Export() { return m_export; }

    // Collected alerts of the run so far, cleared by the call.
    QStringList TakeAlerts();

    // Called by the script prelude; the setters answer false for a value the
    // application refuses, and the prelude raises the error then.
    Q_INVOKABLE double userInteractionLevel() const { return m_interactionLevel; }
    Q_INVOKABLE bool setUserInteractionLevel(const QJSValue& value);
    Q_INVOKABLE double scriptVersion() const { return m_scriptVersion; }
    Q_INVOKABLE bool setScriptVersion(const QJSValue& value);
    Q_INVOKABLE bool enableRedraw() const { return m_redraw; }
    Q_INVOKABLE void setEnableRedraw(bool on) { m_redraw = on; }
    // Shown unless the interaction level is "never interact".
    Q_INVOKABLE void alert(const QString& message);
    // Runs the AppleScript program that opens a file with an application
    // (OpenWithApplication). Empty, or the error the prelude raises: for any
    // other language or program, and for an application that cannot start.
    Q_INVOKABLE QString doScript(const QString& script, double language);

private:
    Settings m_settings;
    double m_interactionLevel;
    double m_scriptVersion;
    bool m_redraw = true;
    QStringList m_alerts;
    OutOfMemoryGuarded<HostDocuments> m_documents;
    OutOfMemoryGuarded<HostMenus> m_menus;
    OutOfMemoryGuarded<HostDialogs> m_dialogs;
    OutOfMemoryGuarded<HostExport> m_export{m_documents};
};

} // namespace layouthost
