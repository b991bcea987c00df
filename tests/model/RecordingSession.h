#pragma once

#include "model/base/QMSessionObj.h"

#include <QString>
#include <QStringList>

namespace modeltest {

// The session's side of notifications, kept for the test to read.
class RecordingSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString& message) override { messages << message; }
    void SetChanged(const Variant&, bool) override {}
    void AddRecentFrettleSet(const QString&, const FolderItemPtr&) override {}
    QStringList messages;
};

} // namespace modeltest
