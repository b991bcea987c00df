// The crash report's input dialog and a script's error list on a display
// server (Xvfb, xcb), opened as the program opens them, in English and German:
// each is grabbed from the screen, checked for text that would not fit and
// controls that overlap, and answered as a user would. Offscreen the suite
// skips itself; the program's "_on_screen" test runs it under xvfb-run.

#include "library/ui/VizuDialog_Details.h"
#include "library/ui/VizuDialog_Input.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "MessageDialogTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>

namespace {

using namespace qmtest;
namespace UI = VizuGUIConstUtil_UI;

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

void ExpectNothingClippedOrOverlapping(const QWidget& window, const std::vector<QWidget*>& controls,
                                       const std::vector<const QLabel*>& labels)
{
    std::vector<QWidget*> shown;
    for (QWidget* control : controls)
        if (!control->isHidden() && control->height() > 0) shown.push_back(control);
    for (QWidget* control : shown) {
        EXPECT_TRUE(window.rect().contains(control->geometry())) << control->metaObject()->className();
        for (QWidget* other : shown)
            if (other != control && control->geometry().intersects(other->geometry())) {
                ADD_FAILURE() << "overlap: " << control->metaObject()->className() << " and "
                              << other->metaObject()->className();
            }
        if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
    }
    for (const QLabel* label : labels)
        EXPECT_LE(DrawnHeight(label), label->height()) << label->text().toStdString();
}

// Runs the action on the modal window of the kind once it is on screen.
template <class Window> void WhenShown(std::function<void(Window&)> action)
{
    auto* poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(50);
        action(*window);
    });
    poll->start();
}

void SaveScreenshot(QWidget& window, const QString& name, const QString& language)
{
    const QImage image =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QStringLiteral(QM_SCREENSHOT_DIR "/library_%1_%2.png").arg(name, language.left(2));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    EXPECT_EQ(image.size(), window.size());
}

class InputDetailsDialogsOnScreen : public DialogFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        DialogFixture::SetUp();
        QDir().mkpath(QStringLiteral(QM_SCREENSHOT_DIR));
        const auto icon = [](QStyle::StandardPixmap which) {
            return std::make_shared<Picture>(QApplication::style()->standardIcon(which).pixmap(64).toImage());
        };
        UI::g_Icon_Error = icon(QStyle::SP_MessageBoxCritical);
        UI::g_Icon_Warning = icon(QStyle::SP_MessageBoxWarning);
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        UI::g_Icon_Error.reset();
        UI::g_Icon_Warning.reset();
        DialogFixture::TearDown();
    }
};

TEST_F(InputDetailsDialogsOnScreen, CrashReportInBothLanguages)
{
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        UseLanguage(language);
        QString prepared;
        WhenShown<VizuDialog_Input>([&](VizuDialog_Input& window) {
            ExpectNothingClippedOrOverlapping(window,
                                              {window.labMessage(), window.labExplanation(),
                                               window.teaInput(), window.cbxNeverShowAgain(), window.bbnOK(),
                                               window.bbnCancel(), window.bbnAlternate(), window.cnvLogo()},
                                              {window.labMessage(), window.labExplanation()});
            EXPECT_EQ(window.width(), 600);
            EXPECT_GE(window.teaInput()->height(), 150);
            prepared = window.teaInput()->toPlainText();
            SaveScreenshot(window, QStringLiteral("input_crashreport"), language);
            // The user adds a line below the prepared text and sends it.
            QTest::mouseClick(window.teaInput()->viewport(), Qt::LeftButton);
            QTest::keyClick(window.teaInput(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(window.teaInput(), Qt::Key_Return);
            QTest::keyClicks(window.teaInput(), QStringLiteral("I was exporting."));
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        QString note;
        EXPECT_EQ(UI::ShowInputDialog(600, 300, UI::g_Icon_Warning, QStringLiteral("CrashDetected"), true,
                                      QStringLiteral("SendLog"), QString(), QStringLiteral("Cancel"), note,
                                      QStringLiteral("Please give us some information about what you were "
                                                     "doing..."),
                                      nullptr),
                  e_DialogResult::OK);
        EXPECT_EQ(note, prepared + QStringLiteral("\nI was exporting."));
    }
}

TEST_F(InputDetailsDialogsOnScreen, ScriptErrorsWithAnOverWideLineInBothLanguages)
{
    const QString wide = QStringLiteral(
        "Error 48 in Create.jsx, line 212: the folder \"/Users/editor/Documents/Jobs/2011/Spring "
        "catalogue/Assignments/Chapter 12 - The long way home/Previews\" could not be created.");
    const QStringList lines{QStringLiteral("Error 21 in Create.jsx, line 87: undefined is not an object."),
                            wide,
                            QStringLiteral("Error 30614 in Export.jsx, line 5: the document is not open.")};
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        UseLanguage(language);
        VizuModule_Preferences::SetUserPref(NeverShowKey(), false, false, 0);
        WhenShown<VizuDialog_Details>([&](VizuDialog_Details& window) {
            ExpectNothingClippedOrOverlapping(window,
                                              {window.labMessage(), window.lsbDetails(),
                                               window.cbxNeverShowAgain(), window.bbnOK(), window.bbnCancel(),
                                               window.bbnAlternate(), window.cnvLogo()},
                                              {window.labMessage()});
            EXPECT_EQ(window.size(), QSize(650, 200));
            QTreeWidget* list = window.lsbDetails();
            EXPECT_EQ(list->topLevelItemCount(), 3);
            EXPECT_GE(list->columnWidth(0), QFontMetricsF(list->font()).horizontalAdvance(wide) + 10);
            EXPECT_TRUE(list->horizontalScrollBar()->isVisible()) << "the over-wide line scrolls";
            EXPECT_LE(window.cbxNeverShowAgain()->sizeHint().width(), window.cbxNeverShowAgain()->width());
            SaveScreenshot(window, QStringLiteral("details_scripterrors"), language);
            // The user scrolls to the line's end, looks, and closes with the box ticked.
            list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
            QTest::mouseClick(window.cbxNeverShowAgain(), Qt::LeftButton, {}, QPoint(8, 10));
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        EXPECT_EQ(UI::ShowOptionalDetailsDialog(650, 200, UI::g_Icon_Error, QStringLiteral("ScriptErrors"),
                                                lines, QStringLiteral("OK"), QString(), QString(),
                                                NeverShowKey(), false),
                  e_DialogResult::OK);
        EXPECT_EQ(Stored(), 1) << "the ticked box kept the answer";
    }
}

TEST_F(InputDetailsDialogsOnScreen, TheUserResizesTheDetailsWindow)
{
    WhenShown<VizuDialog_Details>([&](VizuDialog_Details& window) {
        const QRect list = window.lsbDetails()->geometry();
        const QRect ok = window.bbnOK()->geometry();
        const QSize before = window.size();
        window.resize(before.width() + 150, before.height() + 120);
        QTest::qWait(50);
        ASSERT_EQ(window.size(), before + QSize(150, 120));
        EXPECT_EQ(window.lsbDetails()->geometry(), list.adjusted(0, 0, 150, 120));
        EXPECT_EQ(window.bbnOK()->geometry(), ok.translated(150, 120));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(UI::ShowDetailsDialog(650, UI::g_Icon_Error, QStringLiteral("ScriptErrors"),
                                    {QStringLiteral("one")}, QStringLiteral("OK"), QString(), QString()),
              e_DialogResult::Cancel);
}

} // namespace
