/*
 * Runs a tool with raised rights through pkexec and turns the result into m_lastError. Execute
 * waits for the tool to end.
 */
#include "Authorization.h"

#include "Shell.h"

#include <QStandardPaths>

namespace {
// pkexec's own exit codes for a dismissed and a refused request.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;
} // namespace

// Looked up once per object; the path is empty when pkexec is not found.
Authorization::Authorization() : m_tool(QStandardPaths::findExecutable(QStringLiteral("pkexec"))) {}

bool Authorization::NewAuthorization()
{
    m_lastError = Available() ? kSuccess : kNotAvailable;
    return Available();
}

// Only records the right's name and whether pkexec is there; no question is asked yet.
void Authorization::Authorize(const QString& rightName)
{
    m_rightName = rightName;
    m_lastError = Available() ? kSuccess : kNotAvailable;
}

void Authorization::Execute(const QString& tool, const QStringList& arguments)
{
    if (!Available()) {
        m_lastError = kNotAvailable;
        return;
    }
    Shell shell;
    shell.SetMode(Shell::kSynchronous);
    shell.Execute(m_tool, QStringList{tool} + arguments);
    // Read before the shell is closed. Other codes pass through, so a tool ending with 3 leaves 3.
    const int status = shell.ErrorCode();
    shell.Close();
    if (status == kPkexecDismissed)
        m_lastError = kCanceled;
    else if (status == kPkexecNotAuthorized)
        m_lastError = kDenied;
    else
        m_lastError = status;
}
