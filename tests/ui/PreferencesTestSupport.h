#pragma once

// What the preferences window's tests share: a started session with its
// window kPreferences, shown through the session as the Preferences command does,
// the user preference file on disk, and an open assignment whose stories,
// spreads and notes the Appearance page acts on.

#include "library/data/VizuModule_Preferences.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/stories/QMStories.h"
#include "tests/common/FileContents.h"
#include "ui/preferences/QMPreferencesWindow.h"
#include "WindowsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace prefstest {

inline Variant Pref(const QString& key)
{
    return VizuModule_Preferences::GetUserPref(key, false);
}

inline void SetPref(const QString& key, const Variant& value)
{
    VizuModule_Preferences::SetUserPref(key, false, false, value);
}

inline QString PrefsFilePath()
{
    return VizuModule_Preferences::GetUserPrefsFile()->NativePath();
}

inline QByteArray PrefsFileBytes()
{
    QFile file(PrefsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of the key as the file on disk holds it ("" when absent).
inline QString StoredInFile(const QString& key)
{
    for (const QString& line : QString::fromUtf8(PrefsFileBytes()).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    return {};
}

class PreferencesFixture : public windowstest::WindowsFixture
{
protected:
    // A started session with its windows; the preferences window not yet shown.
    QMPreferencesWindow* StartWindow()
    {
        session = NewSession();
        session->Start();
        window = qobject_cast<QMPreferencesWindow*>(VizuModule_WindowManager::GetRegisteredWindow(
            session.get(), Variant(QMPreferencesWindow::kWindowID)));
        EXPECT_TRUE(window);
        return window;
    }
    // Edit > Preferences.
    void ShowWindow()
    {
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), Variant(QMPreferencesWindow::kWindowID),
                                                      true, true);
        windowtest::FlushEvents();
    }
    QMPreferencesWindow* Shown()
    {
        StartWindow();
        if (window) ShowWindow();
        return window;
    }
    // The user's click on a check box.
    static void Click(QAbstractButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
        windowtest::FlushEvents();
    }
    // The user's choice of a popup item by its text.
    static void Choose(QComboBox* menu, const QString& text)
    {
        const int index = menu->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        menu->setCurrentIndex(index);
        windowtest::FlushEvents();
    }

    std::shared_ptr<QMSession> session;
    QMPreferencesWindow* window = nullptr;
};

} // namespace prefstest
