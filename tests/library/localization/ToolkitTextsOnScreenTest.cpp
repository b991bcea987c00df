// Qt's own file dialog and key names in the program's language, on a display
// server (Xvfb, xcb): the open dialog is grabbed from the screen in English
// and German. Offscreen the suite skips itself.
#include "common/GuiTestHelpers.h"
#include "common/TestHome.h"
#include "framework/OpenDialog.h"
#include "library/localization/VizuModule_Localization.h"
#include "tests/common/TestPaths.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QTimer>

namespace {

// Acts on the file dialog once it is on screen.
void WhenShown(const std::function<void(QFileDialog&)>& act)
{
    // Must be called before the dialog is opened, because opening it blocks; the timer then fires
    // inside the dialog's own event loop. The action is copied into the timer, but whatever it
    // captured by reference has to live until it runs.
    QTimer::singleShot(20, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            act(*dialog);
            return;
        }
        // The timer fires once only, so a dialog that isn't up yet needs a new one.
        WhenShown(act);
    });
}

QString LabelText(const QFileDialog& dialog, const char* name)
{
    // Finds the label by its Qt object name. A missing label gives a marker text, so the test
    // reports a mismatch instead of reading through a null pointer.
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label>");
}

QStringList ButtonTexts(const QFileDialog& dialog)
{
    QStringList texts;
    if (const auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (const QAbstractButton* button : box->buttons())
            texts << button->text();
    return texts;
}

class ToolkitTextsOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, but TearDown still runs.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        QDir().mkpath(qmtest::paths::Screenshots());
        folder = qmtest::MakeTempFolder(QStringLiteral("toolkit-texts"));
    }
    // The translations apply to the whole process and the test ends with German loaded, so English
    // is put back for whatever runs next.
    void TearDown() override { VizuModule_Localization::LoadToolkitTranslations(QStringLiteral("en_US")); }

    QString folder;
};

TEST_F(ToolkitTextsOnScreen, TheFileDialogAndKeyNamesSpeakTheProgramsLanguage)
{
    struct Case
    {
        const char* code;
        const char* lookIn;
        const char* fileName;
        const char* cancel;
        const char* save;
        const char* remove;
    };
    // The ampersands belong to the label texts: they mark the keyboard mnemonic, and Qt returns
    // them from text().
    const Case cases[] = {
        {"en_US", "Look in:", "File &name:", "Cancel", "Ctrl+S", "Del"},
        {"de_DE", "Suchen in:", "Datei&name:", "Abbrechen", "Strg+S", "Entf"},
    };
    for (const Case& one : cases) {
        const QString code = QString::fromLatin1(one.code);
        SCOPED_TRACE(one.code);
        ASSERT_TRUE(VizuModule_Localization::LoadToolkitTranslations(code));
        // NativeText is the translated form of a key sequence; PortableText would read the same in
        // both languages.
        EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText),
                  QString::fromLatin1(one.save));
        EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText),
                  QString::fromLatin1(one.remove));
        // Shows that the callback ran. Without it, the checks inside could be passed over
        // unnoticed.
        bool seen = false;
        WhenShown([&](QFileDialog& dialog) {
            seen = true;
            EXPECT_EQ(LabelText(dialog, "lookInLabel"), QString::fromUtf8(one.lookIn));
            EXPECT_EQ(LabelText(dialog, "fileNameLabel"), QString::fromUtf8(one.fileName));
            EXPECT_TRUE(ButtonTexts(dialog).contains(QString::fromUtf8(one.cancel)))
                << ButtonTexts(dialog).join(QLatin1Char(',')).toStdString();
            // The condition never holds, so this runs out its full time limit while events are
            // handled, which lets the dialog be painted before it is grabbed.
            windowtest::WaitFor([] { return false; }, 200);
            windowtest::SaveWindowScreenshot(dialog,
                                             QStringLiteral("library_file_dialog_%1").arg(code.left(2)));
            // Ends the modal loop. Without this ShowModal would keep waiting; the rejection is
            // also why it is expected to return false below.
            dialog.reject();
        });
        // The dialog's own captions: the ones Qt gives in the program's language.
        OpenDialog::Request request;
        request.initialFolder = FolderItem::FromPath(folder);
        EXPECT_FALSE(OpenDialog::ShowModal(request));
        EXPECT_TRUE(seen);
    }
}

} // namespace
