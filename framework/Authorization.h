#pragma once

#include "Object.h"

#include <memory>
#include <QString>
#include <QStringList>

// Running a tool with administrator rights. Here that is pkexec: it asks the
// user (through the desktop's authentication agent) each time a tool runs, so
// an authorization holds no credentials of its own. Without pkexec nothing is
// available.
class Authorization : public Object
{
public:
    // Result codes, as the authorization services give them.
    static constexpr int kSuccess = 0;
    static constexpr int kCanceled = -60006;
    static constexpr int kDenied = -60005;
    static constexpr int kNotAvailable = -60008;

    Authorization();

    bool Available() const { return !m_tool.isEmpty(); }
    // Prepares the authorization; false when it is not available.
    bool NewAuthorization();
    // Asks for the named right. pkexec asks when a tool runs, so this only
    // records the right; LastError tells the outcome.
    void Authorize(const QString& rightName);
    // Runs the tool with its arguments (an argument list, no shell line) with
    // administrator rights and waits for its end; LastError is 0 when it ran
    // and succeeded, kCanceled when the user dismissed the request.
    void Execute(const QString& tool, const QStringList& arguments);
    int LastError() const { return m_lastError; }
    QString RightName() const { return m_rightName; }

private:
    QString m_tool;
    QString m_rightName;
    int m_lastError = kSuccess;
};

using AuthorizationPtr = std::shared_ptr<Authorization>;
