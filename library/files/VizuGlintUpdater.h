#pragma once

#include "framework/AppcastUpdater.h"
#include "library/core/VizuInterfaces.h"

#include <memory>

// The program's updater: logs the events of a check and remembers that an
// update was found.
class VizuGlintUpdater : public AppcastUpdater, public VizuValidObj
{
public:
    using AppcastUpdater::AppcastUpdater;

    void Event_didFindValidUpdate(const AppcastItem& item);
    void Event_didFinishLoadingAppcast(const AppcastFeed& feed);
    void Event_updaterDidNotFindUpdate();
    void Event_updaterWillRelaunchApplication();
    // A check that could not be made (no feed, an unreadable feed).
    void Event_didAbortWithError(const QString& error);
    bool IsValid() override { return true; }

    // Set by the first found update; stays set while the updater lives.
    bool pp_FoundUpdate = false;

protected:
    void DidFinishLoadingAppcast(const AppcastFeed& feed) override { Event_didFinishLoadingAppcast(feed); }
    void DidFindValidUpdate(const AppcastItem& item) override { Event_didFindValidUpdate(item); }
    void DidNotFindUpdate() override { Event_updaterDidNotFindUpdate(); }
    void DidAbortWithError(const QString& error) override { Event_didAbortWithError(error); }
    void WillRelaunchApplication() override { Event_updaterWillRelaunchApplication(); }
};

using VizuGlintUpdaterPtr = std::shared_ptr<VizuGlintUpdater>;
