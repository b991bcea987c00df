#include "layouthost/HostFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

namespace layouthost {

namespace {

bool IsBinary(const QString& encoding)
{
    const QString e = encoding.toUpper();
    return e == QLatin1String("BINARY");
}

bool IsLatin1(const QString& encoding)
{
    const QString e = encoding.toUpper();
    return IsBinary(e) || e == QLatin1String("ASCII") || e == QLatin1String("ISO-8859-1") ||
           e == QLatin1String("LATIN1") || e == QLatin1String("X-LATIN1");
}

QString Decode(const QByteArray& bytes, const QString& encoding)
{
    if (IsLatin1(encoding)) return QString::fromLatin1(bytes);
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    return QString::fromUtf8(data);
}

QByteArray Encode(const QString& text, const QString& encoding)
{
    return IsLatin1(encoding) ? text.toLatin1() : text.toUtf8();
}

QString LineEnd(const QString& lineFeed)
{
    const QString kind = lineFeed.toLower();
    if (kind == QLatin1String("windows")) return QStringLiteral("\r\n");
    if (kind == QLatin1String("macintosh")) return QStringLiteral("\r");
    return QStringLiteral("\n");
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

HostFiles::HostFiles(QObject* parent) : QObject(parent) {}

HostFiles::~HostFiles() = default;

QString HostFiles::decode(const QString& text) const
{
    QByteArray bytes;
    QString run; // characters between escapes, converted together to keep surrogate pairs whole
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            bytes.append(run.toUtf8());
            run.clear();
            bytes.append(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            run += text[i];
        }
    }
    bytes.append(run.toUtf8());
    return QString::fromUtf8(bytes);
}

QString HostFiles::encode(const QString& path) const
{
    static const QByteArray kept("-_.!~*'()/");
    QString result;
    for (const char c : path.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || kept.contains(c))
            result += QLatin1Char(c);
        else
            result += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return result;
}

QString HostFiles::resolve(const QString& path) const
{
    QString plain = decode(path);
    if (plain.isEmpty()) return {};
    if (plain == QLatin1String("~") || plain.startsWith(QLatin1String("~/")))
        plain = QDir::homePath() + plain.mid(1);
    return QDir::cleanPath(QDir::current().absoluteFilePath(plain));
}

bool HostFiles::exists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool HostFiles::isFolder(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString HostFiles::tempPath() const
{
    return QDir::cleanPath(QDir::tempPath());
}

QString HostFiles::homePath() const
{
    return QDir::cleanPath(QDir::homePath());
}

int HostFiles::open(const QString& path, const QString& mode)
{
    if (path.isEmpty() || QFileInfo(path).isDir()) return 0;
    QIODevice::OpenMode flags;
    const QString m = mode.left(1).toLower();
    if (m == QLatin1String("r"))
        flags = QIODevice::ReadOnly;
    else if (m == QLatin1String("w"))
        flags = QIODevice::ReadWrite | QIODevice::Truncate;
    else if (m == QLatin1String("e"))
        flags = QIODevice::ReadWrite;
    else if (m == QLatin1String("a"))
        flags = QIODevice::ReadWrite | QIODevice::Append;
    else
        return 0;
    auto file = std::make_unique<QFile>(path);
    if (m == QLatin1String("r") && !file->exists()) return 0;
    if (!file->open(flags)) return 0;
    const int handle = m_nextHandle++;
    m_files.emplace(handle, std::move(file));
    return handle;
}

QFile* HostFiles::File(int handle) const
{
    const auto found = m_files.find(handle);
    return found == m_files.end() ? nullptr : found->second.get();
}

QString HostFiles::read(int handle, const QString& encoding)
{
    QFile* file = File(handle);
    if (!file) return {};
    QString text = Decode(file->readAll(), encoding);
    if (!IsBinary(encoding)) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

bool HostFiles::write(int handle, const QString& text, const QString& encoding, const QString& lineFeed)
{
    QFile* file = File(handle);
    if (!file || !file->isWritable()) return false;
    QString converted = text;
    if (!IsBinary(encoding)) converted.replace(QLatin1Char('\n'), LineEnd(lineFeed));
    const QByteArray bytes = Encode(converted, encoding);
    if (file->write(bytes) != bytes.size()) return false;
    return file->flush();
}

bool HostFiles::seek(int handle, double position, int mode)
{
    QFile* file = File(handle);
    if (!file) return false;
    qint64 target = static_cast<qint64>(position);
    if (mode == 1)
        target += file->pos();
    else if (mode == 2)
        target += file->size();
    if (target < 0) return false;
    return file->seek(target);
}

double HostFiles::tell(int handle) const
{
    const QFile* file = File(handle);
    return file ? static_cast<double>(file->pos()) : 0.0;
}

bool HostFiles::eof(int handle) const
{
    const QFile* file = File(handle);
    return !file || file->atEnd();
}

bool HostFiles::close(int handle)
{
    const auto found = m_files.find(handle);
    if (found == m_files.end()) return false;
    found->second->close();
    m_files.erase(found);
    return true;
}

bool HostFiles::remove(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) return QDir().rmdir(path);
    return QFile::remove(path);
}

bool HostFiles::createFolder(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

} // namespace layouthost
