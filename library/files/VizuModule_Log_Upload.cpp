/*
 * Sends the end of the log and the user's note to a web service as a form post, either through a
 * task or at once on the calling thread. A send at once holds a busy key, so a second one is
 * refused meanwhile. SendNow checks the set-up, the file and the address before it posts. A
 * success empties the log and deletes the kept note; a failed post leaves the log alone and stores
 * the note for GetKeptNote. The address and the test starter are shared between threads under one
 * mutex.
 */
#include "library/files/VizuModule_Log_Upload.h"

#include "framework/AppBundle.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Setup.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuModule_Alert.h"

#include <memory>
#include <mutex>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>

namespace VizuModule_Log {
namespace {

const QString kMethod = QStringLiteral("VizuModule_Log.SendLogToKelderan");
const QString kBusyKey = QStringLiteral("SendLogToKelderan");
using VizuModule_Tasks::kTaskSendLog;
// Both limits count QString characters, not bytes sent: a euro sign is one character here but nine
// bytes once percent-encoded.
constexpr qsizetype kMaxNoteLength = 5000;
constexpr qsizetype kMaxLogLength = 100000;
constexpr int kPostTimeOutMs = 20 * 1000;

// Guards the settings and the test seam.
std::mutex g_AddressLock;
QString g_WebServiceAddress = QStringLiteral("https://www.kelderan.com/services/");
Testing::TaskStarter g_TaskStarter;

// Frees the key on every way out, exceptions included. Make one only after SetBusy has succeeded,
// as the destructor would otherwise free a key that another upload holds.
class BusyKeyScope
{
public:
    explicit BusyKeyScope(QString key) : m_key(std::move(key)) {}
    ~BusyKeyScope() { VizuConstUtil_Busy::SetFree(m_key); }
    BusyKeyScope(const BusyKeyScope&) = delete;
    BusyKeyScope& operator=(const BusyKeyScope&) = delete;

private:
    QString m_key;
};

// Name and value are encoded apart, so that "&" and "=" inside the log can't split the form: "a&b"
// travels as "a%26b".
QByteArray FormField(const QString& name, const QString& value)
{
    return QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
}

// An https address, or plain http to this machine: the log must not travel in clear.
bool IsSafeAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// Posts the form and waits for the answer; true only for a success status.
bool PostForm(const QUrl& url, const QByteArray& body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    // Qt aborts the transfer when no bytes move for 20 seconds, which also finishes the reply and
    // so ends the wait below.
    request.setTransferTimeout(kPostTimeOutMs);
    // Declared after the manager, so the reply is destroyed first; the manager, its parent, then
    // has nothing left to delete twice.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that is already finished won't signal again, and the loop would then wait without
    // end.
    if (!reply->isFinished()) NestedLoop::Exec(loop);
    // Stays 0 when no HTTP answer came, as with a refused connection; the reason is then Qt's own
    // error text.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 200 && status < 300) return true;
    const QString reason =
        status > 0 ? QStringLiteral("the server answered ") + QString::number(status) : reply->errorString();
    LogError(kMethod + QStringLiteral(" : The log was not sent (") + reason +
             QStringLiteral("), it is kept."));
    return false;
}

// Beside the log, as long as the log it goes with is kept.
FolderItemPtr KeptNoteFile()
{
    const FolderItemPtr folder = VizuModule_FolderItem::g_LogFolder;
    return folder ? folder->Child(AppBundle::ProgramName() + QStringLiteral(" Log Note.txt")) : nullptr;
}

// A stored caption as it shows: its letter's mark gone, "&&" one "&".
QString Shown(const QString& stored)
{
    QString shown;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // Skips the mark and takes the next character whatever it is: "&Edit" gives "Edit" and "A
        // && B" gives "A & B". A mark at the very end has nothing after it and stays.
        if (stored.at(i) == QLatin1Char('&') && i + 1 < stored.size()) ++i;
        shown += stored.at(i);
    }
    return shown;
}

// The alert of a send that failed, with the way to send again in the words
// the menu and the preferences window show.
QString FailureText()
{
    const QString way =
        QStringList{
            Shown(VizuModule_Localization::GetLocalizedString(QStringLiteral("EditMenu>>MenuTitle"),
                                                              QString())),
            Shown(VizuModule_Localization::GetLocalizedString(
                QStringLiteral("EditPreferences>>MenuItemTitle"), QString())),
            VizuConstUtil_Language::GetTextTitle(QStringLiteral("Preferences>>Advanced"), false),
            Shown(VizuModule_Localization::GetLocalizedString(QStringLiteral("SendLog>>Caption"), QString()))}
            .join(QStringLiteral(" \u25B8 "));
    return VizuConstUtil_Language::GetTextMessage(QStringLiteral("SendLogFailed"), false)
        .replace(QStringLiteral("%1%"), way);
}

void KeepNote(const QString& note)
{
    const FolderItemPtr file = KeptNoteFile();
    // An empty note writes nothing, so a note kept earlier is not overwritten by it.
    if (note.isEmpty() || !file) return;
    if (!VizuModule_FolderItem::SetFileContents(file, note))
        LogError(kMethod + QStringLiteral(" : The note could not be kept."));
}

bool SendNow(const QString& note)
{
    if (!IsLoggingSetup()) {
        LogWarning(kMethod + QStringLiteral(" : Logging hasn't been setup correctly!"));
        return false;
    }
    const FolderItemPtr logFile = VizuModule_Setup::GetLogFile();
    if (!VizuModule_FolderItem::CheckFile(kMethod, logFile, QStringLiteral("Log File"),
                                          VizuModule_FolderItem::e_FolderItem_State::Readable))
        return false;
    // The script name is appended as it is, so the address has to end in a slash.
    const QUrl url(GetWebServiceAddress() + QStringLiteral("reportUsageLog.php"));
    if (!IsSafeAddress(url)) {
        LogError(kMethod + QStringLiteral(" : Refusing to send the log to an address that is not https: ") +
                 url.toString());
        return false;
    }
    // Written at once, so it is the last line of the text that is sent.
    LogInfo(kMethod + QStringLiteral(" : Sending log file to Kelderan."));

    // A long note keeps its beginning, while the log further down keeps its end, where the newest
    // lines are. A note of 5001 characters is sent as its first 5000 and three dots.
    const QString userString =
        note.size() > kMaxNoteLength ? note.left(kMaxNoteLength) + QStringLiteral("...") : note;
    QString logString = VizuModule_FolderItem::GetContents(logFile);
    if (logString.isEmpty()) return false;
    if (logString.size() > kMaxLogLength) logString = QStringLiteral("...") + logString.right(kMaxLogLength);
    logString += QLatin1Char('\n');

    const QByteArray body = FormField(QStringLiteral("UserString"), userString) + '&' +
                            FormField(QStringLiteral("LogString"), logString) + '&' +
                            FormField(QStringLiteral("Product"), AppBundle::ProgramName());
    if (!PostForm(url, body)) {
        // Stores the whole note, not the shortened text that was posted.
        KeepNote(note);
        VizuModule_Alert::AlertWarning(FailureText(), true, QString(), QString());
        return false;
    }
    // Must wait for the success status: emptied any earlier, the log would be lost with a failed
    // post.
    ResetLog();
    if (const FolderItemPtr kept = KeptNoteFile()) VizuModule_FolderItem::DeleteIfExists(kept, false);
    return true;
}

} // namespace

bool SendLogToKelderan(const QString& note, bool runNow)
{
    // On this path true means only that the task was handed over; whether the log was sent is not
    // known yet.
    if (!runNow) {
        auto data = std::make_shared<Dictionary>();
        data->SetValue(QStringLiteral("UserString"), note);
        const QString message =
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SendingLog"), false);
        Testing::TaskStarter starter;
        {
            // The starter is copied under the lock and called after its release. The mutex is not
            // recursive, so a starter that asked for the web address would otherwise block itself.
            const std::lock_guard lock(g_AddressLock);
            starter = g_TaskStarter;
        }
        if (starter)
            starter(kTaskSendLog, QStringLiteral("SendLog"), data, message, true);
        else
            VizuModule_Tasks::StartTask(kTaskSendLog, QStringLiteral("SendLog"), data, message, true);
        return true;
    }
    try {
        // SetBusy logs the refusal when another upload holds the key.
        if (!VizuConstUtil_Busy::SetBusy(kBusyKey)) return false;
        const BusyKeyScope busy(kBusyKey);
        return SendNow(note);
    } catch (const RuntimeException& e) {
        // The scope object has already freed the busy key when this handler runs, so a later send
        // can start.
        Print(e, kMethod);
        return false;
    }
}

QString GetKeptNote()
{
    const FolderItemPtr file = KeptNoteFile();
    if (!file || !file->Exists() || !file->IsRegularFile()) return {};
    return VizuModule_FolderItem::GetContents(file);
}

QString GetWebServiceAddress()
{
    const std::lock_guard lock(g_AddressLock);
    return g_WebServiceAddress;
}

void SetWebServiceAddress(const QString& address)
{
    const std::lock_guard lock(g_AddressLock);
    g_WebServiceAddress = address;
}

namespace Testing {

// An empty starter brings back the real StartTask.
void SetTaskStarter(TaskStarter starter)
{
    const std::lock_guard lock(g_AddressLock);
    g_TaskStarter = std::move(starter);
}

} // namespace Testing

} // namespace VizuModule_Log
