/*
 * Loads an RSS feed, picks the highest release above the current version and reports the outcome.
 * A check runs from StartCheck through the network reply to OnFinished, which parses the feed,
 * compares versions and calls the event methods before any notice is shown; failures leave through
 * Fail instead. m_inProgress is set for that whole span and holds off a second check. The notices
 * go to a process-wide presenter, or to message boxes when none is set.
 */
#include "AppcastUpdater.h"

#include "AppBundle.h"
#include "AppVersion.h"
#include "NestedLoop.h"
#include "SpecialFolder.h"

#include <mutex>
#include <pugixml.hpp>
#include <QApplication>
#include <QHostAddress>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

namespace Appcast {
namespace {

enum class SegmentType { Number, Period, String };

struct Segment
{
    SegmentType type;
    QString text;
};

// Whatever is neither digit nor period counts as text, so a hyphen does too: "1.0-1" splits into 1
// . 0 - 1 and ranks below "1.0".
SegmentType TypeOf(QChar c)
{
    if (c.isDigit()) return SegmentType::Number;
    if (c == QLatin1Char('.')) return SegmentType::Period;
    return SegmentType::String;
}

// "1.10b2" -> 1 . 10 b 2; white space only ends a segment ("1.0 beta" -> 1 . 0 beta).
std::vector<Segment> SplitVersion(const QString& version)
{
    std::vector<Segment> segments;
    // False at the start, which also keeps segments.back() from being called on an empty vector.
    bool joinable = false;
    for (const QChar c : version) {
        if (c.isSpace()) {
            joinable = false;
            continue;
        }
        const SegmentType type = TypeOf(c);
        // Periods never merge, so "1..2" keeps two period segments.
        if (joinable && segments.back().type == type && type != SegmentType::Period)
            segments.back().text += c;
        else
            segments.push_back({type, QString(c)});
        joinable = true;
    }
    return segments;
}

// Compares digit strings without converting them, so a long build number cannot overflow. "010"
// against "9" becomes "10" against "9", and the longer one wins; "000" keeps its last digit and
// becomes "0".
int CompareNumbers(QString a, QString b)
{
    // Any length: leading zeros dropped, then the longer number is the larger.
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // At equal length the order of the characters is the order of the numbers.
    return a.compare(b);
}

// Drops a namespace prefix, "sparkle:version" to "version". The prefix is not compared, so a feed
// may bind another one.
QString LocalName(const char* name)
{
    const QString full = QString::fromUtf8(name);
    const qsizetype colon = full.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? full : full.mid(colon + 1);
}

// Returns the first matching element, or a null node. pugixml lets a null node be queried like an
// empty one, so ChildText and Attribute need no check of their own.
pugi::xml_node Child(const pugi::xml_node& parent, const QString& localName)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && LocalName(node.name()) == localName) return node;
    return {};
}

QString ChildText(const pugi::xml_node& parent, const QString& localName)
{
    return QString::fromUtf8(Child(parent, localName).text().get()).trimmed();
}

QString Attribute(const pugi::xml_node& node, const QString& localName)
{
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute())
        if (LocalName(attribute.name()) == localName) return QString::fromUtf8(attribute.value()).trimmed();
    return {};
}

// Values on the enclosure win over child elements of the same name. An item without an enclosure
// still gets its version from a child element, but has no download address.
AppcastItem ReadItem(const pugi::xml_node& node)
{
    AppcastItem item;
    item.title = ChildText(node, QStringLiteral("title"));
    item.infoURL = QUrl(ChildText(node, QStringLiteral("link")));
    const pugi::xml_node enclosure = Child(node, QStringLiteral("enclosure"));
    item.downloadURL = QUrl(Attribute(enclosure, QStringLiteral("url")));
    item.version = Attribute(enclosure, QStringLiteral("version"));
    if (item.version.isEmpty()) item.version = ChildText(node, QStringLiteral("version"));
    item.displayVersion = Attribute(enclosure, QStringLiteral("shortVersionString"));
    if (item.displayVersion.isEmpty())
        item.displayVersion = ChildText(node, QStringLiteral("shortVersionString"));
    // Runs after the version has been settled, so the shown version is empty only when the
    // compared one is.
    if (item.displayVersion.isEmpty()) item.displayVersion = item.version;
    item.signature = Attribute(enclosure, QStringLiteral("edSignature"));
    if (item.signature.isEmpty()) item.signature = Attribute(enclosure, QStringLiteral("dsaSignature"));
    return item;
}

} // namespace

bool ParseFeed(const QByteArray& xml, AppcastFeed& feed, QString& error)
{
    // Cleared first, so a failed parse leaves an empty feed and not the items of an earlier one.
    feed = {};
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.constData(), size_t(xml.size()));
    if (!parsed) {
        error =
            QStringLiteral("%1 at byte %2").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset);
        return false;
    }
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node channel = LocalName(root.name()) == QLatin1String("rss")
                                       ? Child(root, QStringLiteral("channel"))
                                       : pugi::xml_node();
    if (!channel) {
        error = QStringLiteral("no RSS channel");
        return false;
    }
    feed.title = ChildText(channel, QStringLiteral("title"));
    for (pugi::xml_node node = channel.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || LocalName(node.name()) != QLatin1String("item")) continue;
        AppcastItem item = ReadItem(node);
        // Without a version there is nothing to compare, so the item could never be offered.
        if (!item.version.isEmpty()) feed.items.push_back(std::move(item));
    }
    return true;
}

int CompareVersions(const QString& a, const QString& b)
{
    const std::vector<Segment> segmentsA = SplitVersion(a);
    const std::vector<Segment> segmentsB = SplitVersion(b);
    const size_t common = std::min(segmentsA.size(), segmentsB.size());
    for (size_t i = 0; i < common; ++i) {
        const Segment& pa = segmentsA[i];
        const Segment& pb = segmentsB[i];
        if (pa.type == pb.type) {
            int order = 0;
            if (pa.type == SegmentType::Number) order = CompareNumbers(pa.text, pb.text);
            // Plain character order with case: "beta" comes before "rc", and any ASCII capital
            // before a small letter.
            if (pa.type == SegmentType::String) order = pa.text.compare(pb.text);
            if (order != 0) return order < 0 ? -1 : 1;
            continue;
        }
        // A text segment is a pre-release mark: whatever is not text is newer.
        if (pb.type == SegmentType::String) return 1;
        if (pa.type == SegmentType::String) return -1;
        // Only a number against a period is left here, and the number is newer: "1.2" ranks above
        // "1..".
        return pa.type == SegmentType::Number ? 1 : -1;
    }
    if (segmentsA.size() == segmentsB.size()) return 0;
    // Equal so far: a longer version is newer, unless it goes on with a text segment.
    const bool aLonger = segmentsA.size() > segmentsB.size();
    const Segment& next = aLonger ? segmentsA[common] : segmentsB[common];
    const int longerWins = aLonger ? 1 : -1;
    return next.type == SegmentType::String ? -longerWins : longerWins;
}

// The feed's order does not matter, and among equal versions the first item stays. The pointer
// leads into feed.items, so it holds only while the feed lives unchanged.
const AppcastItem* FindNewerItem(const AppcastFeed& feed, const QString& currentVersion)
{
    const AppcastItem* best = nullptr;
    for (const AppcastItem& item : feed.items) {
        if (CompareVersions(item.version, currentVersion) <= 0) continue;
        if (!best || CompareVersions(item.version, best->version) > 0) best = &item;
    }
    return best;
}

} // namespace Appcast

namespace {

constexpr int kTimeOutMs = 30 * 1000;
// 4 MiB, or 4,194,304 bytes; a feed of exactly this size is still accepted.
constexpr qint64 kMaxFeedBytes = 4 * 1024 * 1024;
const QString kAutomaticKey = QStringLiteral("AutomaticallyChecksForUpdates");
const QString kLastCheckKey = QStringLiteral("LastUpdateCheckTime");

// Guards g_Presenter, which all updaters of the process share.
std::mutex g_PresenterLock;
AppcastUpdater::Presenter g_Presenter;

bool IsAllowedFeed(const QUrl& url)
{
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("file")) return true;
    // A feed read in clear could be changed on the way; only this machine may serve one so.
    const QString host = url.host().toLower();
    return scheme == QLatin1String("http") &&
           (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}

void ShowMessageBox(const AppcastUpdater::Notice& notice)
{
    // A message box needs a QApplication; in a program without one the notice is dropped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    const QString program = AppBundle::ProgramName();
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Software Update"));
    switch (notice.outcome) {
    case AppcastUpdater::e_Outcome::UpdateFound: {
        // The release's page is preferred, with the download address as the fallback for an item
        // without a usable link.
        const QUrl link = notice.item.infoURL.isValid() && !notice.item.infoURL.isEmpty()
                              ? notice.item.infoURL
                              : notice.item.downloadURL;
        box.setIcon(QMessageBox::Information);
        box.setText(QStringLiteral("A new version of %1 is available!").arg(program));
        box.setTextFormat(Qt::RichText);
        // The text is markup, so each inserted value is escaped first. One arg call with all four
        // values also keeps a "%2" inside a value from being taken for a place marker.
        box.setInformativeText(
            QStringLiteral("%1 %2 is now available, you have %3.<br><br>It is not installed "
                           "for you: get it from <a href=\"%4\">%4</a>")
                .arg(program.toHtmlEscaped(), notice.item.displayVersion.toHtmlEscaped(),
                     notice.currentVersion.toHtmlEscaped(),
                     link.toString(QUrl::FullyEncoded).toHtmlEscaped()));
        break;
    }
    case AppcastUpdater::e_Outcome::UpToDate:
        box.setIcon(QMessageBox::Information);
        box.setText(QStringLiteral("You're up-to-date!"));
        box.setInformativeText(QStringLiteral("%1 %2 is currently the newest version available.")
                                   .arg(program, notice.currentVersion));
        break;
    case AppcastUpdater::e_Outcome::Failed:
        box.setIcon(QMessageBox::Warning);
        box.setText(QStringLiteral("Update Error!"));
        box.setInformativeText(
            QStringLiteral("An error occurred in retrieving update information. Please try again later."));
        break;
    }
    NestedLoop::Exec(box);
}

// Copies the presenter under the lock but calls it after the lock is released. A presenter may
// therefore call SetPresenter itself without a deadlock, and a replacement does not destroy the
// function while it runs.
void Present(const AppcastUpdater::Notice& notice)
{
    AppcastUpdater::Presenter presenter;
    {
        const std::lock_guard lock(g_PresenterLock);
        presenter = g_Presenter;
    }
    if (presenter)
        presenter(notice);
    else
        ShowMessageBox(notice);
}

} // namespace

// The program name in the file name gives each edition its own flag and date.
AppcastUpdater::AppcastUpdater()
    : AppcastUpdater(AppVersion::VersionText(), SpecialFolder::Preferences()->NativePath() +
                                                    QStringLiteral("/Kelderan/") + AppBundle::ProgramName() +
                                                    QStringLiteral(" Updater.ini"))
{
}

AppcastUpdater::AppcastUpdater(const QString& currentVersion, const QString& settingsFile)
    : m_currentVersion(currentVersion), m_settingsFile(settingsFile)
{
    // The first start counts as the first check, so a program that keeps its
    // own record of checks can tell that this one has not been recorded yet.
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    // Written only when missing, so later starts do not move the date of the last check.
    if (!settings.contains(kLastCheckKey))
        settings.setValue(kLastCheckKey, QDateTime::currentDateTime().toString(Qt::ISODate));
}

// Defined here because the header only forward-declares the classes held by the unique_ptr
// members, and their deletion needs the full types.
AppcastUpdater::~AppcastUpdater() = default;

bool AppcastUpdater::AutomaticallyChecksForUpdates() const
{
    // The file is opened anew on each call; until the flag has been stored, automatic checks are
    // off.
    return QSettings(m_settingsFile, QSettings::IniFormat).value(kAutomaticKey, false).toBool();
}

void AppcastUpdater::SetAutomaticallyChecksForUpdates(bool on)
{
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(kAutomaticKey, on);
}

QDateTime AppcastUpdater::LastUpdateCheckDate() const
{
    const QString text = QSettings(m_settingsFile, QSettings::IniFormat).value(kLastCheckKey).toString();
    // Without a stored date the result is an invalid QDateTime. The stored text has whole seconds
    // only.
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate).toLocalTime();
}

void AppcastUpdater::CheckForUpdates()
{
    StartCheck(false);
}

void AppcastUpdater::CheckForUpdatesInBackground()
{
    StartCheck(true);
}

// After the swap the parameter holds the former presenter, which the caller can keep and set again
// later.
AppcastUpdater::Presenter AppcastUpdater::SetPresenter(Presenter presenter)
{
    const std::lock_guard lock(g_PresenterLock);
    std::swap(g_Presenter, presenter);
    return presenter;
}

void AppcastUpdater::StartCheck(bool background)
{
    // A request during a running check is dropped without a notice or an event.
    if (m_inProgress) return;
    m_inProgress = true;
    {
        // The date is stored before the address is looked at, so a check that fails counts as
        // well. The inner block closes the settings, which writes them out, before the check goes
        // on.
        QSettings settings(m_settingsFile, QSettings::IniFormat);
        settings.setValue(kLastCheckKey, QDateTime::currentDateTime().toString(Qt::ISODate));
    }
    const QUrl url(m_feedURL);
    if (!IsAllowedFeed(url)) {
        // This failure is reported before StartCheck returns, while network outcomes arrive later
        // from the event loop.
        Fail(QStringLiteral("The update feed address is not allowed: ") + m_feedURL, background);
        return;
    }
    if (!m_network) m_network = std::make_unique<QNetworkAccessManager>();
    // A new context for each check; replacing the old one removes its connections and any reply
    // still parented to it. Destroying the updater does the same, so the lambdas that capture this
    // cannot run afterwards. It is declared after m_network and so is destroyed first, taking the
    // reply away before its manager.
    m_context = std::make_unique<QObject>();
    QNetworkRequest request(url);
    // The limit is on time without any data moving, not on the whole download.
    request.setTransferTimeout(kTimeOutMs);
    QNetworkReply* reply = m_network->get(request);
    reply->setParent(m_context.get());
    QObject::connect(reply, &QNetworkReply::downloadProgress, m_context.get(),
                     [reply](qint64 received, qint64) {
                         // Aborting makes the reply emit finished with an error, so an oversized
                         // feed ends in OnFinished and Fail like other network errors.
                         if (received > kMaxFeedBytes) reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, m_context.get(),
                     [this, reply, background] { OnFinished(reply, background); });
}

void AppcastUpdater::OnFinished(QNetworkReply* reply, bool background)
{
    // Deletion is deferred because the reply is still emitting its signal and is read below.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A file address has no HTTP status, so the attribute reads as 0 and only the reply's error
    // counts.
    if (reply->error() != QNetworkReply::NoError || (status != 0 && (status < 200 || status >= 300))) {
        Fail(QStringLiteral("The update feed could not be loaded: ") + reply->errorString(), background);
        return;
    }
    // The one extra byte tells a feed of exactly the limit from a larger one.
    const QByteArray xml = reply->read(kMaxFeedBytes + 1);
    AppcastFeed feed;
    QString error;
    if (xml.size() > kMaxFeedBytes) {
        Fail(QStringLiteral("The update feed is too large."), background);
        return;
    }
    if (!Appcast::ParseFeed(xml, feed, error)) {
        Fail(QStringLiteral("The update feed could not be read: ") + error, background);
        return;
    }
    DidFinishLoadingAppcast(feed);
    Notice notice;
    notice.currentVersion = m_currentVersion;
    if (const AppcastItem* newer = Appcast::FindNewerItem(feed, m_currentVersion)) {
        DidFindValidUpdate(*newer);
        notice.outcome = e_Outcome::UpdateFound;
        // Copied, because newer points into the local feed.
        notice.item = *newer;
        Present(notice);
    } else {
        DidNotFindUpdate();
        notice.outcome = e_Outcome::UpToDate;
        if (!background) Present(notice);
    }
    // Cleared only after the notice has been presented. A check requested while a message box is
    // open is therefore ignored and cannot replace the context under this call.
    m_inProgress = false;
}

// The event is raised for every failure, the notice only for a check the user asked for. The
// reason travels in Notice::error; the built-in message box shows a general text instead.
void AppcastUpdater::Fail(const QString& error, bool background)
{
    DidAbortWithError(error);
    if (!background) {
        Notice notice;
        notice.outcome = e_Outcome::Failed;
        notice.currentVersion = m_currentVersion;
        notice.error = error;
        Present(notice);
    }
    m_inProgress = false;
}
