/*
 * Keeps the application state that scripts read and change: interaction level, script version and
 * collected alerts. The setters check a script's value before storing it and answer false without
 * changing anything when it does not fit. The interaction level decides whether alert() collects a
 * message, and TakeAlerts() hands the collected ones over.
 */
#include "layouthost/HostApp.h"

#include "layouthost/HostEnumerations.h"
#include "layouthost/OpenWithApplication.h"

#include <cmath>
#include <QSysInfo>
#include <utility>

namespace layouthost {

namespace {

using HostEnumerations::FourCharCode;

double LeadingNumber(const QString& text)
{
    QString digits;
    bool point = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
        } else
            break;
    }
    return digits.toDouble();
}

} // namespace

// The other members read m_settings, not the moved-from parameter; this works because m_settings
// is declared first and so initialised first.
HostApp::HostApp(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_interactionLevel(InteractWithAll()),
      m_scriptVersion(LeadingNumber(m_settings.version)), m_menus(m_settings.fileMenu)
{
}

QString HostApp::Os() const
{
    if (!m_settings.macVolumes.isEmpty()) return QStringLiteral("Macintosh OS 10.6.8");
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

double HostApp::Nothing()
{
    return FourCharCode("nNth");
}

double HostApp::NeverInteract()
{
    return FourCharCode("uNvr");
}

double HostApp::InteractWithAlerts()
{
    return FourCharCode("uAlr");
}

double HostApp::InteractWithAll()
{
    return FourCharCode("uAll");
}

double HostApp::AppleScriptLanguage()
{
    return FourCharCode("lgAS");
}

QStringList HostApp::TakeAlerts()
{
    // The exchange leaves an empty list behind, so an alert is handed over once.
    return std::exchange(m_alerts, {});
}

bool HostApp::setUserInteractionLevel(const QJSValue& value)
{
    if (!value.isNumber()) return false;
    const double level = value.toNumber();
    // Comparing doubles exactly is fine here, as scripts get these same whole numbers from the
    // properties.
    if (level != NeverInteract() && level != InteractWithAlerts() && level != InteractWithAll()) return false;
    m_interactionLevel = level;
    return true;
}

bool HostApp::setScriptVersion(const QJSValue& value)
{
    const double version = value.isNumber() ? value.toNumber() : LeadingNumber(value.toString());
    if (!std::isfinite(version) || version < 2.0 || version > LeadingNumber(m_settings.version)) return false;
    m_scriptVersion = version;
    return true;
}

void HostApp::alert(const QString& message)
{
    // A message that arrives at this level is dropped, not kept for later.
    if (m_interactionLevel == NeverInteract()) return;
    m_alerts.append(message);
}

QString HostApp::doScript(const QString& script, double language)
{
    if (language != AppleScriptLanguage()) return QStringLiteral("app.doScript: only AppleScript runs here.");
    // The script text is not run as such: Start() gets just the request that Parse() recognised in
    // it.
    const auto request = OpenWithApplication::Parse(script);
    if (!request)
        return QStringLiteral(
            "app.doScript: the AppleScript program was refused; only the program that opens a "
            "file with an application runs here.");
    const QString problem = OpenWithApplication::Start(*request);
    return problem.isEmpty() ? QString() : QStringLiteral("app.doScript: ") + problem;
}

} // namespace layouthost
