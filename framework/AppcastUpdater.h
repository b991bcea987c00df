#pragma once

#include "Object.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

// One release announced by an update feed (an RSS "appcast").
struct AppcastItem
{
    QString title;
    // The version that is compared ("sparkle:version").
    QString version;
    // The version shown to people ("sparkle:shortVersionString", else version).
    QString displayVersion;
    // The enclosure's "sparkle:edSignature" (or "sparkle:dsaSignature").
    QString signature;
    // Where the release can be had; never fetched by the program.
    QUrl downloadURL;
    // The release's page.
    QUrl infoURL;
};

struct AppcastFeed
{
    QString title;
    std::vector<AppcastItem> items;
};

namespace Appcast {

// Reads the items of a feed; false with the reason for text that is no feed.
// Items without a version are left out.
bool ParseFeed(const QByteArray& xml, AppcastFeed& feed, QString& error);
// Orders two version texts as release numbers: below 0 when a is older, 0 when
// equal, above 0 when newer. Numbers compare as numbers; a text suffix marks a
// pre-release ("1.9.7b" is older than "1.9.7" and newer than "1.9.6").
int CompareVersions(const QString& a, const QString& b);
// The item with the highest version above currentVersion; nullptr when none.
const AppcastItem* FindNewerItem(const AppcastFeed& feed, const QString& currentVersion);

} // namespace Appcast

// Looks for a newer version of the program in an update feed and tells the
// user what it found. Updates are only reported, never downloaded, installed
// or run. The automatic-check flag and the date of the last check are kept in
// a small settings file of the updater's own. Main thread only.
class AppcastUpdater : public virtual Object
{
public:
    // The updater of this program: its version, its settings file among the
    // user's preferences.
    AppcastUpdater();
    AppcastUpdater(const QString& currentVersion, const QString& settingsFile);
    ~AppcastUpdater() override;
    AppcastUpdater(const AppcastUpdater&) = delete;
    AppcastUpdater& operator=(const AppcastUpdater&) = delete;

    const QString& CurrentVersion() const { return m_currentVersion; }

    // https, file, or http to this machine; anything else fails the check.
    void SetFeedURL(const QString& address) { m_feedURL = address; }
    const QString& FeedURL() const { return m_feedURL; }

    bool AutomaticallyChecksForUpdates() const;
    void SetAutomaticallyChecksForUpdates(bool on);
    // The start of the last check; the first start of the program counts as one.
    QDateTime LastUpdateCheckDate() const;

    // From the start of a check until its outcome has been reported.
    bool UpdateInProgress() const { return m_inProgress; }
    // A check whose every outcome is shown to the user.
    void CheckForUpdates();
    // A check that only shows a found update.
    void CheckForUpdatesInBackground();

    // What the user is told of a check.
    enum class e_Outcome { UpdateFound, UpToDate, Failed };
    struct Notice
    {
        e_Outcome outcome = e_Outcome::UpToDate;
        AppcastItem item;
        QString currentVersion;
        QString error;
    };
    using Presenter = std::function<void(const Notice&)>;
    // Replaces what shows the notices (an empty function restores the message
    // boxes) and returns the one it replaces.
    static Presenter SetPresenter(Presenter presenter);

protected:
    // Events of a check, in this order: the feed loaded, then an update found
    // or not; or the check failed.
    virtual void DidFinishLoadingAppcast(const AppcastFeed&) {}
    virtual void DidFindValidUpdate(const AppcastItem&) {}
    virtual void DidNotFindUpdate() {}
    virtual void DidAbortWithError(const QString&) {}
    // Never raised: nothing is installed, so the program is never relaunched.
    virtual void WillRelaunchApplication() {}

private:
    void StartCheck(bool background);
    void OnFinished(QNetworkReply* reply, bool background);
    void Fail(const QString& error, bool background);

    QString m_currentVersion;
    QString m_settingsFile;
    QString m_feedURL;
    bool m_inProgress = false;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // Owns the connections of the running check; gone with the updater.
    std::unique_ptr<QObject> m_context;
};
