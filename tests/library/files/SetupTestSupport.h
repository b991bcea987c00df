/*
 * Stands in for what library code would otherwise take from the real machine: folder variables in
 * the environment, a person answering dialogs, and a web service. ScopedHome and DialogScript put
 * themselves in place when built and undo that when destroyed, so a test keeps them as locals
 * around the code it runs. LocalHttpServer replies from its thread's event loop, so that loop has
 * to turn while a request is under way. ResetLibrary deals with the process-wide globals, which
 * outlive a single test.
 */
#pragma once

#include "common/AccessRights.h"

// Shared by the tests of the library's set-up, crash marker, log upload and
// update checks: a fresh home per test, scripted dialogs and a local web server.

#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Setup.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "tests/common/FileContents.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <string>
#include <unistd.h>
#include <vector>

// It has to stand in the global namespace, where QString is declared: gtest finds a printer
// through the namespace of its argument.
static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace sttest {

using VizuConstUtil_Dialog::e_DialogResult;

using qmtest::ReadText;

// The path needs a folder part, as the text before its last slash is made first. A failed
// ASSERT_TRUE leaves this function alone, so the calling test carries on unless it checks for
// fatal failures itself.
inline void WriteText(const QString& path, const QString& text)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// Points the user's and the machine's folders at fresh folders for one test and
// puts them back afterwards.
class ScopedHome
{
public:
    // Build it before starting threads that read the environment: setenv is not safe against a
    // getenv running at the same time.
    ScopedHome()
    {
        m_root = qmtest::MakeTempFolder(QStringLiteral("home"));
        // mkpath makes the parents too, so "shared/data" also makes the "shared" folder named
        // below.
        for (const char* sub : {"config", "data", "state", "runtime", "shared/data"})
            QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(sub));
        // The runtime folder must be open to its owner alone; Qt checks these rights when it looks
        // the folder up.
        QFile::setPermissions(m_root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Set("XDG_CONFIG_HOME", m_root + QStringLiteral("/config"));
        Set("XDG_DATA_HOME", m_root + QStringLiteral("/data"));
        Set("XDG_STATE_HOME", m_root + QStringLiteral("/state"));
        Set("XDG_RUNTIME_DIR", m_root + QStringLiteral("/runtime"));
        Set("QM_SHARED_DIR", m_root + QStringLiteral("/shared"));
    }
    ~ScopedHome()
    {
        // A variable that did not exist before is removed again rather than set to an empty text,
        // since code can tell the two apart.
        for (const auto& [name, value] : m_saved) {
            if (value.has_value)
                ::setenv(name.c_str(), value.text.c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // A copy would put the environment back at its own end, while the first object still counts on
    // its folders.
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const QString& Root() const { return m_root; }
    QString Path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    // Changes a variable and remembers its old value the first time a name is seen. After Set("X",
    // "a") and Set("X", "b") the destructor therefore brings back what X held before "a".
    void Set(const char* name, const QString& value)
    {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied at once, because the pointer from getenv may no longer be valid
            // after the setenv that follows.
            m_saved[name] = {old != nullptr, old ? std::string(old) : std::string()};
        }
        ::setenv(name, value.toLocal8Bit().constData(), 1);
    }

private:
    struct Saved
    {
        bool has_value = false;
        std::string text;
    };
    QString m_root;
    std::map<std::string, Saved> m_saved;
};

// Answers message dialogs, alerts and input dialogs from a queue and records them.
class DialogScript
{
public:
    // Both scripts capture this object, so it must stay at its address and outlive the dialogs
    // asked of it. They draw from one queue: with two answers waiting, a message dialog takes the
    // first and an input dialog after it the second.
    DialogScript()
    {
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                const std::lock_guard lock(m_mutex);
                m_dialogs.push_back(request);
                VizuGUIConstUtil_UI::DialogAnswer answer;
                answer.result = Next();
                return answer;
            });
        VizuGUIConstUtil_UI::Testing::SetInputDialogScript(
            [this](const VizuGUIConstUtil_UI::InputDialogRequest& request) {
                const std::lock_guard lock(m_mutex);
                m_inputs.push_back(request);
                VizuGUIConstUtil_UI::InputDialogAnswer answer;
                answer.result = Next();
                // A null text leaves the initial one, while an empty text that is not null counts
                // as typed. The typed text is not used up and serves later input dialogs too.
                answer.input = m_typed.isNull() ? request.initialText : m_typed;
                return answer;
            });
    }
    ~DialogScript()
    {
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuGUIConstUtil_UI::Testing::SetInputDialogScript({});
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Answers for the coming dialogs, in order; Cancel once they are used up.
    void Answer(e_DialogResult result)
    {
        const std::lock_guard lock(m_mutex);
        m_answers.push_back(result);
    }
    // The text typed into input dialogs (null: the initial text is left).
    void Type(const QString& text)
    {
        const std::lock_guard lock(m_mutex);
        m_typed = text;
    }
    // Returns a copy made under the lock, so the caller can walk it while further dialogs are
    // recorded.
    std::vector<VizuGUIConstUtil_UI::DialogRequest> Dialogs() const
    {
        const std::lock_guard lock(m_mutex);
        return m_dialogs;
    }
    std::vector<VizuGUIConstUtil_UI::InputDialogRequest> Inputs() const
    {
        const std::lock_guard lock(m_mutex);
        return m_inputs;
    }
    QStringList AlertMessages() const
    {
        const std::lock_guard lock(m_mutex);
        QStringList messages;
        for (const auto& dialog : m_dialogs)
            if (dialog.kind == VizuGUIConstUtil_UI::DialogRequest::e_Kind::Alert) messages << dialog.message;
        return messages;
    }

private:
    // The caller already holds m_mutex. Locking here again would hang, as std::mutex cannot be
    // taken twice by one thread.
    e_DialogResult Next()
    {
        if (m_answers.empty()) return e_DialogResult::Cancel;
        const e_DialogResult result = m_answers.front();
        m_answers.erase(m_answers.begin());
        return result;
    }

    mutable std::mutex m_mutex;
    std::vector<e_DialogResult> m_answers;
    QString m_typed;
    std::vector<VizuGUIConstUtil_UI::DialogRequest> m_dialogs;
    std::vector<VizuGUIConstUtil_UI::InputDialogRequest> m_inputs;
};

// A web server on 127.0.0.1 that answers every request with one status and
// records what it was sent. It runs on the thread that made it.
class LocalHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    // Port 0 lets the system choose a free port, so test programs running side by side do not
    // clash. BaseAddress reads the chosen port back.
    explicit LocalHttpServer(int status, QByteArray content = QByteArrayLiteral("OK"))
        : m_status(status), m_content(std::move(content))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { Accept(); });
    }

    QString BaseAddress() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    std::vector<Request> Requests() const { return m_requests; }
    // The fields of the last form received.
    QString Field(const QString& name) const
    {
        if (m_requests.empty()) return {};
        QByteArray body = m_requests.back().body;
        // Plus signs become blanks before percent-decoding, so an encoded plus survives: "a+b%2Bc"
        // turns into "a b%2Bc" and then "a b+c".
        body.replace('+', ' ');
        for (const QByteArray& pair : body.split('&')) {
            const qsizetype equals = pair.indexOf('=');
            if (QUrl::fromPercentEncoding(pair.left(equals)) == name)
                return QUrl::fromPercentEncoding(pair.mid(equals + 1));
        }
        return {};
    }

private:
    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // A request may arrive in several pieces. The buffer belongs to one connection and
            // lives as long as the handler that captured it.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0) return;
                const QByteArray header = buffer->left(headerEnd);
                qsizetype length = 0;
                // Without a Content-Length line the length stays 0 and the request is complete at
                // the end of its header. The name with its colon is 15 characters long, and
                // trimmed also drops the carriage return.
                for (const QByteArray& line : header.split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                // The 4 is the blank line's "\r\n\r\n". With the header ending at 100 and a length
                // of 20, nothing is answered before 124 bytes are there.
                if (buffer->size() < headerEnd + 4 + length) return;
                // The request line "POST /log HTTP/1.1" gives method and path; value() yields an
                // empty text where a part is lacking.
                const QList<QByteArray> first = header.left(header.indexOf('\r')).split(' ');
                m_requests.push_back({first.value(0), first.value(1), buffer->mid(headerEnd + 4, length)});
                const QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) +
                                         " Status\r\nContent-Type: text/plain\r\nContent-Length: " +
                                         QByteArray::number(m_content.size()) +
                                         "\r\nConnection: close\r\n\r\n" + m_content;
                socket->write(reply);
                // Closes after the pending reply has been written, so a connection carries a
                // single request.
                socket->disconnectFromHost();
            });
            // The deletion is put off to the event loop, because the socket is still sending its
            // own signal here.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_content;
    std::vector<Request> m_requests;
};

// Puts the library's set-up, log and folder globals back to "never set up".
inline void ResetLibrary()
{
    // The takedown runs when at least one of these four folders is set, and before the globals are
    // cleared below.
    if (VizuModule_FolderItem::g_PrefsFolder || VizuModule_FolderItem::g_TempFolder ||
        VizuModule_FolderItem::g_AppResourcesFolder || VizuModule_FolderItem::g_GlobalPrefsFolder)
        VizuModule_Setup::TakedownVizu();
    VizuModule_Log::Takedown();
    // An earlier test may have switched logging off, and that must not carry over into the next
    // one.
    VizuModule_Log::EnableLogging(true);
    using namespace VizuModule_FolderItem;
    for (FolderItemPtr* global :
         {&g_LogFolder, &g_AppParentFolder, &g_AppFile, &g_TempFolder, &g_AppResourcesFolder,
          &g_CrashDetectFile, &g_PrefsFolder, &g_PersistentTempFolder, &g_GlobalPrefsFolder})
        global->reset();
}

} // namespace sttest
