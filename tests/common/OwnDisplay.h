#pragma once

// A display server of the test's own: Xvfb on a display number it finds free,
// for a program whose display is to end under it.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace qmtest {

class OwnDisplay
{
public:
    OwnDisplay()
    {
        // The server writes its number once it takes connections.
        m_Server.setStandardErrorFile(QProcess::nullDevice());
        m_Server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (!m_Server.waitForStarted()) return;
        QByteArray number;
        while (!number.contains('\n') && m_Server.waitForReadyRead(30000))
            number += m_Server.readAllStandardOutput();
        if (number.contains('\n')) m_Name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~OwnDisplay() { End(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // ":<number>"; empty when no server could be started.
    const QString& Name() const { return m_Name; }

    // Ends the server, as a logout ends the desktop's.
    void End()
    {
        if (m_Server.state() == QProcess::NotRunning) return;
        m_Server.terminate();
        if (!m_Server.waitForFinished(30000)) {
            m_Server.kill();
            m_Server.waitForFinished();
        }
    }

private:
    QProcess m_Server;
    QString m_Name;
};

} // namespace qmtest
