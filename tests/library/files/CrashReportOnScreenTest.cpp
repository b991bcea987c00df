// The crash report as a user meets it at the start after a crash, on a
// display server, in English and German: the dialog opens with the keyboard
// in its text area, so what the user types at once, blanks and a new line
// among it, is the note; nothing is sent until the user chooses Send, and
// then the log goes with that note. The prepared sentence is the program's
// and no word of it is marked as misspelt, not even against the German
// dictionary.

#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "common/SpellingScenario.h"
#include "library/files/VizuModule_Log_Upload.h"
#include "library/ui/VizuDialog_Input.h"
#include "SetupTestSupport.h"
#include "tests/common/TestPaths.h"
#include "tests/library/ui/DialogWindowTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <vector>

namespace {

namespace Setup = VizuModule_Setup;

// A note a user writes, blanks and a new line among it, in each language.
struct Note
{
    const char* language;
    QString note;
};

std::vector<Note> Notes()
{
    return {{"en_US", QStringLiteral("I was exporting the proofs\nthen it froze")},
            {"de_DE", QStringLiteral("Ich habe die Fahnen exportiert\ndann hing es")}};
}

// A started library whose last run left its crash marker; upload requests are recorded.
class CrashReportOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        QDir().mkpath(qmtest::paths::Screenshots());
        sttest::ResetLibrary();
        VizuModule_Log::Testing::SetTaskStarter(
            [this](const Variant&, const QString&, const DictionaryPtr& data, const QString&, bool) {
                sent << data->Value(QStringLiteral("UserString")).ToText();
            });
        ASSERT_TRUE(Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true));
        // The library's set-up starts the stores afresh; the program's texts come after it.
        qmtest::SetupProgramLocalization();
        VizuGUIConstUtil_UI::g_Icon_Warning = std::make_shared<Picture>(
            QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64).toImage());
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        VizuModule_Log::Testing::SetTaskStarter({});
        sttest::ResetLibrary();
        VizuGUIConstUtil_UI::g_Icon_Warning.reset();
        VizuLanguages::Clear();
        qmtest::TakedownProgramLocalization();
    }
    // The previous run ended without its take-down.
    static void LeaveMarker()
    {
        sttest::WriteText(VizuModule_FolderItem::g_CrashDetectFile->NativePath(), QStringLiteral("Running"));
    }

    sttest::ScopedHome home;
    QStringList sent;
};

TEST_F(CrashReportOnScreen, WhatTheUserTypesAtOnceIsTheNoteAndOnlySendSendsIt)
{
    for (const Note& c : Notes()) {
        SCOPED_TRACE(c.language);
        const QString language = QString::fromLatin1(c.language);
        qmtest::UseBothTextSystems(language);
        sent.clear();
        LeaveMarker();
        qmtest::WhenOnScreen<VizuDialog_Input>([&](VizuDialog_Input& window) {
            VizuSpellingTextArea& area = qmtest::SpellingArea(window.teaInput());
            qmtest::SettleSpelling(area);
            EXPECT_EQ(qmtest::MarkedWords(area), QStringList()) << "the prepared text is the program's";
            windowtest::SaveWindowScreenshot(
                window, QStringLiteral("library_crashreport_opened_%1").arg(language.left(2)));

            windowtest::TypeIntoWindow(window.windowHandle(), c.note);
            EXPECT_TRUE(window.isVisible()) << "a key the user typed closed the report";
            EXPECT_TRUE(sent.isEmpty()) << "the log went while the user typed";
            EXPECT_EQ(area.toPlainText().toStdString(), c.note.toStdString());
            windowtest::SaveWindowScreenshot(
                window, QStringLiteral("library_crashreport_typed_%1").arg(language.left(2)));
            if (window.isVisible()) QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        Setup::CheckForCrash();
        EXPECT_EQ(sent.join(u'|').toStdString(), c.note.toStdString())
            << "Send sends the log once, with the typed note";
    }
}

// A report whose upload fails, in English and German: the alert says so and
// where to send again; the next start offers the report again with the
// note prepared, and Send sends that note.
TEST_F(CrashReportOnScreen, AReportThatCouldNotBeSentComesBackWithItsNote)
{
    const QString address = VizuModule_Log::GetWebServiceAddress();
    for (const Note& c : Notes()) {
        SCOPED_TRACE(c.language);
        const QString language = QString::fromLatin1(c.language);
        qmtest::UseBothTextSystems(language);
        sent.clear();
        QString told;
        windowtest::WhenShown([&](QDialog* alert) {
            windowtest::SaveWindowScreenshot(
                *alert, QStringLiteral("library_sendlog_failed_%1").arg(language.left(2)));
            for (const QLabel* label : alert->findChildren<QLabel*>())
                told += label->text() + QLatin1Char('\n');
            QTest::keyClick(alert, Qt::Key_Return);
        });
        {
            sttest::LocalHttpServer refusing(500);
            VizuModule_Log::SetWebServiceAddress(refusing.BaseAddress());
            EXPECT_FALSE(VizuModule_Log::SendLogToKelderan(c.note, true));
            VizuModule_Log::SetWebServiceAddress(address);
        }
        EXPECT_FALSE(told.isEmpty());
        // That run ended cleanly.
        QFile::remove(VizuModule_FolderItem::g_CrashDetectFile->NativePath());

        qmtest::WhenOnScreen<VizuDialog_Input>([&](VizuDialog_Input& window) {
            EXPECT_EQ(window.teaInput()->toPlainText(), c.note);
            windowtest::SaveWindowScreenshot(
                window, QStringLiteral("library_crashreport_kept_%1").arg(language.left(2)));
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        Setup::CheckForCrash();
        EXPECT_EQ(sent.join(u'|').toStdString(), c.note.toStdString());
    }
}

} // namespace
