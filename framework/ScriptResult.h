#pragma once

#include <QString>
#include <QStringList>

// What one script run in the layout host gives back: the value of its last
// statement as text (empty for undefined), or the text of an error that no
// catch took, and the alerts the script showed.
struct ScriptResult
{
    bool ok = true;
    QString result;
    QString error;
    QStringList alerts;

    // A run that failed for that reason.
    static ScriptResult Failure(const QString& error)
    {
        ScriptResult result;
        result.ok = false;
        result.error = error;
        return result;
    }
};
