// Message dialogs and an alert on a display server (Xvfb, xcb), opened as the
// program opens them, in English and German: each is grabbed from the screen,
// checked for text that would not fit its control or controls that overlap,
// and answered as a user would. Offscreen the suite skips itself; the
// program's "_on_screen" test runs it under xvfb-run.

#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuLink.h"
#include "library/ui/VizuModule_Alert.h"
#include "MessageDialogTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextLayout>

namespace {

using namespace qmtest;
namespace UI = VizuGUIConstUtil_UI;

class Named : public VizuPrintObj
{
public:
    explicit Named(QString name) : m_name(std::move(name)) {}
    QString ToString() override { return m_name; }

private:
    QString m_name;
};

// The height the label's text takes when drawn at the label's width in its own font.
double DrawnHeight(const QLabel* label)
{
    double height = 0;
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->width());
            height += line.height();
        }
        layout.endLayout();
    }
    return height;
}

void ExpectNothingClippedOrOverlapping(const VizuDialog_Message& window)
{
    std::vector<QWidget*> shown;
    for (QWidget* control :
         {static_cast<QWidget*>(window.labMessage()), static_cast<QWidget*>(window.cnvLogo()),
          static_cast<QWidget*>(window.labExplanation()), static_cast<QWidget*>(window.bbnOK()),
          static_cast<QWidget*>(window.bbnCancel()), static_cast<QWidget*>(window.bbnAlternate()),
          static_cast<QWidget*>(window.cbxNeverShowAgain()), static_cast<QWidget*>(window.linkURL())})
        if (!control->isHidden() && control->height() > 0) shown.push_back(control);
    for (QWidget* control : shown) {
        EXPECT_TRUE(window.rect().contains(control->geometry())) << control->metaObject()->className();
        for (QWidget* other : shown)
            if (other != control && control->geometry().intersects(other->geometry())) {
                ADD_FAILURE() << "overlap: " << control->geometry().x() << "," << control->geometry().y()
                              << " and " << other->geometry().x() << "," << other->geometry().y();
            }
    }
    for (const QLabel* label : {window.labMessage(), window.labExplanation()})
        EXPECT_LE(DrawnHeight(label), label->height()) << label->text().toStdString();
    for (const QPushButton* button : {window.bbnOK(), window.bbnCancel(), window.bbnAlternate()})
        if (!button->isHidden()) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
    if (!window.cbxNeverShowAgain()->isHidden()) {
        EXPECT_LE(window.cbxNeverShowAgain()->sizeHint().width(), window.cbxNeverShowAgain()->width());
    }
    if (!window.linkURL()->isHidden()) {
        EXPECT_EQ(window.linkURL()->DrawnText(), window.linkURL()->Text());
    }
}

class MessageDialogsOnScreen : public DialogFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        DialogFixture::SetUp();
        QDir().mkpath(QStringLiteral(QM_SCREENSHOT_DIR));
        // The program hands its own icons to the set-up; the platform's stand in.
        const auto icon = [](QStyle::StandardPixmap which) {
            return std::make_shared<Picture>(QApplication::style()->standardIcon(which).pixmap(64).toImage());
        };
        UI::g_Icon_Error = icon(QStyle::SP_MessageBoxCritical);
        UI::g_Icon_Warning = icon(QStyle::SP_MessageBoxWarning);
        UI::g_Icon_Info = icon(QStyle::SP_MessageBoxInformation);
        m_width = UI::g_AlertWidth;
        UI::g_AlertWidth = 500;
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        UI::g_Icon_Error.reset();
        UI::g_Icon_Warning.reset();
        UI::g_Icon_Info.reset();
        UI::g_AlertWidth = m_width;
        DialogFixture::TearDown();
    }

    // Once the window is on screen: checks it, saves its picture, then answers.
    void WhenShown(const QString& name, const QString& language,
                   std::function<void(VizuDialog_Message&)> answer)
    {
        WhenOpen([name, language, answer = std::move(answer)](VizuDialog_Message& window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(50);
            ExpectNothingClippedOrOverlapping(window);
            const QImage image =
                window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QString file =
                QStringLiteral(QM_SCREENSHOT_DIR "/library_message_%1_%2.png").arg(name, language.left(2));
            EXPECT_TRUE(image.save(file)) << file.toStdString();
            EXPECT_EQ(image.size(), window.size());
            answer(window);
        });
    }

private:
    int32_t m_width = 0;
};

TEST_F(MessageDialogsOnScreen, DialogsAndAnAlertInBothLanguages)
{
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        UseLanguage(language);

        WhenShown("revert", language, [](VizuDialog_Message& window) {
            QTest::mouseClick(window.bbnAlternate(), Qt::LeftButton);
        });
        EXPECT_EQ(UI::ShowDialog(500, UI::g_Icon_Warning, QStringLiteral("RevertAssignment"), true,
                                 QStringLiteral("Revert"), QStringLiteral("Don'tRevert"),
                                 QStringLiteral("Cancel")),
                  e_DialogResult::Alternate);

        QString title;
        WhenShown("noindesign", language, [&](VizuDialog_Message& window) {
            title = ShownTitle(window);
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        const auto values = std::make_shared<Dictionary>(std::initializer_list<std::pair<Variant, Variant>>{
            {QStringLiteral("%1%"), QStringLiteral("7.0")}});
        EXPECT_EQ(UI::ShowDialog(560, UI::g_Icon_Error, QStringLiteral("NoInDesignVersionFound"), true,
                                 QStringLiteral("OK"), QString(), QString(), values),
                  e_DialogResult::Cancel);
        EXPECT_TRUE(title.contains(QStringLiteral("InDesign® 7.0"))) << title.toStdString();

        VizuModule_Preferences::SetUserPref(NeverShowKey(), false, false, 0);
        WhenShown("optional", language, [](VizuDialog_Message& window) {
            QTest::mouseClick(window.cbxNeverShowAgain(), Qt::LeftButton, {}, QPoint(8, 10));
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        EXPECT_EQ(UI::ShowOptionalDialog(
                      550, UI::g_Icon_Warning, QStringLiteral("OverwriteAssignmentPackage"), true,
                      QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"), NeverShowKey(), false),
                  e_DialogResult::OK);
        EXPECT_EQ(Stored(), 1) << "the ticked box kept the answer";

        WhenShown("remove", language,
                  [](VizuDialog_Message& window) { QTest::mouseClick(window.bbnOK(), Qt::LeftButton); });
        const auto longName = std::make_shared<Named>(
            QStringLiteral("Chapter 12 - The long way home from the northern islands, second revised edition "
                           "(final_corrections_from_the_copy_editor_and_author)"));
        EXPECT_EQ(UI::ShowOptionalRemoveDialog(550, UI::g_Icon_Warning, QStringLiteral("RemoveAssignment"),
                                               true, longName, QString(), false),
                  e_DialogResult::OK);

        WhenShown("alert", language,
                  [](VizuDialog_Message& window) { QTest::mouseClick(window.bbnOK(), Qt::LeftButton); });
        VizuModule_Alert::AlertError(
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("BadInstallation"), false) +
                QStringLiteral("\n\nThe folder \"Resources\" could not be read."),
            true, QStringLiteral("https://example.org/support"), QStringLiteral("Got to webpage..."));
        EXPECT_TRUE(OpenMessageWindows().empty());
    }
}

} // namespace
