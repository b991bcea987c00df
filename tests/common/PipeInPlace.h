#pragma once

// A pipe that nobody writes, standing in a file's place for a scope, as a
// user or a shared drive can leave one: whatever stood there is put aside and
// put back after. Reading the pipe would wait for ever, so a test asks only
// whether it is still there.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/stat.h>
#include <utility>

namespace qmtest {

class PipeInPlace
{
public:
    explicit PipeInPlace(QString path) : m_Path(std::move(path)), m_Aside(m_Path + QStringLiteral(".aside"))
    {
        m_HadFile = QFileInfo::exists(m_Path) && QFile::rename(m_Path, m_Aside);
        QDir().mkpath(QFileInfo(m_Path).path());
        m_Made = ::mkfifo(QFile::encodeName(m_Path).constData(), 0600) == 0;
    }
    ~PipeInPlace()
    {
        QFile::remove(m_Path);
        if (m_HadFile) QFile::rename(m_Aside, m_Path);
    }
    PipeInPlace(const PipeInPlace&) = delete;
    PipeInPlace& operator=(const PipeInPlace&) = delete;

    bool Made() const { return m_Made; }
    // The pipe still stands there: nothing was written in its place.
    bool StillThere() const
    {
        struct stat held = {};
        return ::lstat(QFile::encodeName(m_Path).constData(), &held) == 0 && S_ISFIFO(held.st_mode);
    }

private:
    QString m_Path;
    QString m_Aside;
    bool m_HadFile = false;
    bool m_Made = false;
};

} // namespace qmtest
