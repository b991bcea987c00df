#pragma once

#include <functional>
#include <memory>
#include <QDateTime>
#include <QString>

class VizuGlintUpdater;

// Software update checks through the updater (an appcast feed reader): which
// feed is read, when a check starts and in which form, the one question
// whether checks run automatically, and whether an update has been found.
// Updates are only reported with where to get them; nothing is installed.
// Main thread only. Parcelmate sets up no updater: its queries answer false
// or nil.
namespace VizuModule_Update {

// Marks the module as set up.
void Setup();
// Creates the updater (at most two per run) with the session's preferences
// and the two feed addresses; lastCheckDate may be null.
void SetupGlint(bool autoUpdate, bool includeBeta, const QDateTime& lastCheckDate, const QString& appcastURL,
                const QString& betaAppcastURL);
bool IsGlintModeSetup();
bool CheckModuleIsSetup();
bool CheckGlintModeIsSetup();
// automatic: the check at the program's start (at most once a day, only when
// automatic checks are on); false: a check the user asked for. True when a
// check was started, and after a failure that was caught and logged.
bool CheckForUpdateWithGlint(bool automatic);
bool HasUpdate();
bool CheckForUpdatesIncludesBeta();
// Stored as user preferences (VizuPrefs::kAutoUpdated, kCheckForBetaUpdates)
// for the next save, and passed on to the updater when there is one.
void SetCheckForUpdatesAutomatically(bool on);
void SetCheckForBetaUpdates(bool on);
bool DebugCheckSelf();

// The program's web page, shown with the update alert.
QString GetWebPageAddress();
void SetWebPageAddress(const QString& address);

// True once an update has been found; the first call after a check started
// tells the user, unless the program is the frontmost application.
bool CheckUpdateAvailable();
bool IsUpdating();
bool CheckForUpdatesIsAutomatic();
// The updater's own date of its last check; null without an updater.
QDateTime GetLastUpdatedDate();
// Releases the updater and clears the set-up mark.
void Takedown();
// Whether Setup ran since the last Takedown.
bool IsSetup();

namespace Testing {
// Forgets everything, the count of created updaters included.
void Reset();
// Replaces how updaters are made (an empty function: the program's own).
void SetUpdaterFactory(std::function<std::shared_ptr<VizuGlintUpdater>()> factory);
// Replaces the test whether the program is the frontmost application.
void SetFrontmostTest(std::function<bool()> test);
std::shared_ptr<VizuGlintUpdater> GetUpdater();
} // namespace Testing

} // namespace VizuModule_Update
