#pragma once

// A session for the dialog service that shows no start-up screen: the
// service answers its optional dialogs only while a session is set up.

#include "library/core/VizuInterfaces.h"

class QuietGUISession : public VizuGUISessionObj
{
public:
    void ShowStartupScreen(bool) override {}
    void SetStartupScreenText(const QString&, bool) override {}
    void SetStartupScreenProgress(const std::shared_ptr<VizuProgressObj>&, bool) override {}
    void SetStartupScreenTitle(const QString&, bool) override {}
};
