#pragma once

#include "library/files/VizuModule_Log.h"

#include <QString>
#include <QStringList>

namespace qmtest {

// Collects log lines (every level) for the lifetime of the object.
class LocalizationLogCapture
{
public:
    QStringList Lines() const { return m_capture.Messages(); }
    // How many lines contain the text.
    int Count(const QString& text) const
    {
        int n = 0;
        for (const auto& line : m_capture.Messages())
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    void Reset() { m_capture.Clear(); }

private:
    VizuModule_Log::TestCapture m_capture;
};

} // namespace qmtest
