#pragma once

// The program's stores in English and German, the one menu bar localized as
// the session's user-interface set-up does it, and a window that carries the
// bar and answers some of its items.

#include "app/application/QMMenuBar.h"
#include "common/FakeGUISubject.h"
#include "common/GuiTestHelpers.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindow.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QLineEdit>
#include <QString>

static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace menutest {

// Every menu and named item shown, enabled and titled from the store;
// separators keep their built state.
inline void LocalizeMenus(const MenuItemPtr& menu)
{
    VizuGUIConstUtil_Menu::SetMenu(menu, menu->Name(), true, true, true);
    for (int32_t i = 0; i < menu->Count(); ++i) {
        const MenuItemPtr& child = menu->Item(i);
        if (child->IsSeparator()) continue;
        if (child->Count() > 0)
            LocalizeMenus(child);
        else
            VizuGUIConstUtil_Menu::SetMenuItem(menu, child->Name(), true, true, child->Tag(), true);
    }
}

inline std::shared_ptr<QMMenuBar> LocalizedBar()
{
    QMMenuBar::Release();
    const auto bar = QMMenuBar::Instance();
    for (int32_t i = 0; i < bar->Count(); ++i)
        LocalizeMenus(bar->Item(i));
    return bar;
}

class LocalizedMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
        VizuModule_WindowManager::Setup();
    }
    void TearDown() override
    {
        VizuModule_WindowManager::Takedown();
        windowtest::FlushEvents();
        QMMenuBar::Release();
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::LoadToolkitTranslations(QStringLiteral("en_US"));
        VizuLocalizationAlert::SetPresenter({});
    }
    // The program's texts and Qt's own (the names of keys in the menus) in the language.
    void UseLanguage(const QString& code)
    {
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::SetPreferredLanguage(code);
        VizuModule_Localization::LoadToolkitTranslations(code);
    }
};

// A text field that answers Copy, when told to.
class CopyingField : public QLineEdit
{
    Q_OBJECT

public:
    bool answer = true;
    int copies = 0;
    Q_INVOKABLE bool _EditCopy_Action()
    {
        ++copies;
        return answer;
    }
};

// A window with the bar: its menu update enables Open Frettle Set as told,
// and it answers Open Frettle Set and Copy itself.
class BarWindow : public VizuWindow
{
    Q_OBJECT

public:
    BarWindow()
    {
        resize(520, 240);
        setCentralWidget(field = new CopyingField);
    }

    CopyingField* field = nullptr;
    bool openEnabled = true;
    int updates = 0;
    int opens = 0;
    int copies = 0;

    Q_INVOKABLE bool _FileOpenFrettleSet_Action()
    {
        ++opens;
        return true;
    }
    Q_INVOKABLE bool _EditCopy_Action()
    {
        ++copies;
        return true;
    }

protected:
    void UpdateMenuBar(const MenuItemPtr& menuBar) override
    {
        ++updates;
        VizuGUIConstUtil_Menu::SetState(menuBar->Child(QStringLiteral("FileMenu")),
                                        QStringLiteral("FileOpenFrettleSet"), true, openEnabled, true);
    }
};

} // namespace menutest
