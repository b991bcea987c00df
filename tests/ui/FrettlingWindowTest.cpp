// The Frettling window on a real assignment: made by the assignment's window
// factory, filled by its first update, and laid out for the window's size.

#include "EditFieldTestSupport.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "model/QMAssignmentWindow.h"
#include "tests/common/GuiTestHelpers.h"
#include "tests/common/TextFit.h"
#include "textkit/control/FTScrollbar.h"
#include "ui/QMFrettlingWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

using editfieldtest::EditFieldFixture;
using editfieldtest::FieldPreferences;

QWidget* MakeWindow(int32_t id, int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment)
{
    if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
    return new QMAssignmentWindow(id, assignment);
}

class FrettlingWindowFixture : public EditFieldFixture
{
protected:
    void SetUp() override
    {
        QMAssignmentWindow::SetFactory(MakeWindow);
        EditFieldFixture::SetUp();
        if (HasFatalFailure()) return;
        // The window holds the fields here, not the fixture's stand-in host.
        host.reset();
        window = qobject_cast<QMFrettlingWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        EditFieldFixture::TearDown();
        QMAssignmentWindow::SetFactory({});
    }

    // Marks the window showing, which sets its codes, and notifies it.
    void ShowWindow()
    {
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true,
                                                      false);
        Notify(QStringLiteral("Set Frettling window to be showing."));
    }
    // As the session delivers a notification to its current assignment's windows.
    void Notify(const QString& message)
    {
        const std::vector<VizuListenerObj*> listeners = assignment->GetListeners();
        for (VizuListenerObj* listener : listeners)
            listener->Notify(message);
        assignment->SetChanged(1000, false);
        QApplication::processEvents();
    }
    void ResizeContent(int width, int height)
    {
        const int bar = window->height() - window->ContentSize().height();
        window->resize(width, height + bar);
        QApplication::processEvents();
    }

    QMFrettlingWindow* window = nullptr;
};

TEST_F(FrettlingWindowFixture, TheAssignmentMakesItAsWindow106AtItsDesignPlaces)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->ContentSize(), QSize(815, 450));
    EXPECT_EQ(window->steOriginalContents()->geometry(), QRect(10, 92, 390, 330));
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(415, 92, 390, 330));
    EXPECT_EQ(window->cnvOriginalContentsTitle()->geometry(), QRect(10, 65, 390, 25));
    EXPECT_EQ(window->cnvFrettledContentsTitle()->geometry(), QRect(415, 65, 390, 25));
    EXPECT_EQ(window->bbnToggleLockStory()->geometry(), QRect(591, 7, 30, 24));
    EXPECT_EQ(window->labPasteStyle()->geometry(), QRect(520, 34, 50, 30));
    // The set-up: busy row hidden and empty, pages of a sane width.
    EXPECT_TRUE(window->bbnCancel()->isHidden());
    EXPECT_TRUE(window->prbBusy()->isHidden());
    EXPECT_EQ(window->prbBusy()->maximum(), 0);
    EXPECT_EQ(window->labStatus()->text(), QString());
    EXPECT_DOUBLE_EQ(window->steFrettledContents()->PageWidth, 8.5);
    EXPECT_TRUE(window->steFrettledContents()->IsFrettledText());
    EXPECT_FALSE(window->steOriginalContents()->IsFrettledText());
    // The other windows keep their least form until they are built.
    for (const int32_t id : {101, 102, 103, 104, 105})
        EXPECT_NE(dynamic_cast<QMAssignmentWindow*>(
                      VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), id)),
                  nullptr)
            << id;
}

TEST_F(FrettlingWindowFixture, TheFirstUpdateFillsBothPanesInEditViewWithTheDefaultToolbar)
{
    ShowWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Frettling Window")))
        << window->windowTitle().toStdString();
    const auto story = Stories()->GetCurrentStory();
    ASSERT_TRUE(story);
    for (QMEditField* field : {window->steOriginalContents(), window->steFrettledContents()}) {
        EXPECT_GT(field->GetTextLength(), 0);
        EXPECT_EQ(field->getViewMode(), FormattedText::ViewMode::Edit);
        EXPECT_FALSE(field->ShowInvisibles);
        EXPECT_TRUE(field->isEnabled());
    }
    EXPECT_TRUE(window->steOriginalContents()->ReadOnly);
    EXPECT_EQ(story->cp_Document(), window->steFrettledContents()->getDoc());
    for (const int32_t code : {0, 1, 2})
        EXPECT_FALSE(assignment->HasChangedFor(code)) << code;

    const std::pair<VizuButton*, bool> toggles[] = {
        {window->bbnToggleOriginalContents(), true},
        {window->bbnToggleStyle(), true},
        {window->bbnToggleWrap(), true},
        {window->bbnToggleTags(), false},
        {window->bbnToggleInvisibles(), false},
        {window->bbnToggleLockStory(), false},
    };
    for (const auto& [button, pressed] : toggles) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->Value(), pressed);
    }
    EXPECT_EQ(window->bbnGoBack()->isEnabled(), Stories()->CanGoBack());
    EXPECT_EQ(window->bbnGoForward()->isEnabled(), Stories()->CanGoFoward());
    // Nothing focused: neither copy nor paste.
    EXPECT_FALSE(window->bbnCopyStyle()->isEnabled());
    EXPECT_FALSE(window->bbnPasteStyle()->isEnabled());

    const QString ratio = QStringLiteral("Character Ratio: %1/%2")
                              .arg(window->steFrettledContents()->GetTextLength())
                              .arg(story->GetOriginalLength());
    EXPECT_EQ(window->ratioText(), ratio);
    EXPECT_EQ(window->frettledTitlePicture().size(), QSize(390, 25));
    EXPECT_EQ(window->originalTitlePicture().pixelColor(2, 2), QColor::fromRgb(0x42619C));
    EXPECT_EQ(window->frettledTitlePicture().pixelColor(2, 2), QColor::fromRgb(0x4A8B49));
    EXPECT_TRUE(window->bbnCancel()->isHidden());
    EXPECT_TRUE(window->labStatus()->isHidden());
}

TEST_F(FrettlingWindowFixture, NoCurrentStoryHidesTheWindowAndLeavesThePanes)
{
    ShowWindow();
    const int32_t length = window->steFrettledContents()->GetTextLength();
    Stories()->SelectNothing();
    Notify(QStringLiteral("Selected Nothing"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->steFrettledContents()->GetTextLength(), length);
}

struct LayoutCase
{
    const char* name;
    QSize content;
    bool originalShown;
    int paneWidth;
    int frettledLeft;
};

class FrettlingWindowLayoutOnScreen : public FrettlingWindowFixture,
                                      public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(FrettlingWindowLayoutOnScreen, PanesFollowTheWindowSizeAndTheOriginalsVisibility)
{
    SKIP_WITHOUT_X_SERVER();
    const LayoutCase& c = GetParam();
    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowOriginalText"), c.originalShown);
    ShowWindow();
    ResizeContent(c.content.width(), c.content.height());
    ASSERT_EQ(window->ContentSize(), c.content);
    const int height = c.content.height() - 120;
    EXPECT_EQ(window->steOriginalContents()->isHidden(), !c.originalShown);
    EXPECT_EQ(window->cnvOriginalContentsTitle()->isHidden(), !c.originalShown);
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(c.frettledLeft, 92, c.paneWidth, height));
    EXPECT_EQ(window->cnvFrettledContentsTitle()->geometry(), QRect(c.frettledLeft, 65, c.paneWidth, 25));
    if (c.originalShown) {
        EXPECT_EQ(window->steOriginalContents()->geometry(), QRect(10, 92, c.paneWidth, height));
        EXPECT_EQ(window->cnvOriginalContentsTitle()->geometry(), QRect(10, 65, c.paneWidth, 25));
    }
    // The title pictures follow the bars' new width.
    EXPECT_EQ(window->frettledTitlePicture().width(), c.paneWidth);
    // Each field drives its own scroll bars, at its own edges.
    EXPECT_EQ(window->scbFrettledContents()->parentWidget(), window->steFrettledContents());
    EXPECT_EQ(window->scbOriginalContentsX()->parentWidget(), window->steOriginalContents());
    // The busy row keeps its distance from the bottom.
    EXPECT_EQ(window->labStatus()->geometry().bottom(), c.content.height() - 8);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrettlingWindowLayoutOnScreen,
                         ::testing::Values(LayoutCase{"Design", {815, 450}, true, 390, 415},
                                           LayoutCase{"Minimum", {635, 450}, true, 300, 325},
                                           LayoutCase{"OddSpare", {816, 450}, true, 390, 415},
                                           LayoutCase{"Taller", {900, 600}, true, 432, 457},
                                           LayoutCase{"OriginalHidden", {815, 450}, false, 795, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrettlingWindowFixture, TheOriginalPaneHiddenAndShownAgainIsLaidOutAndRefilled)
{
    ShowWindow();
    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowOriginalText"), false);
    Notify(QStringLiteral("Toggle Original"));
    EXPECT_TRUE(window->steOriginalContents()->isHidden());
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(10, 92, 795, 330));
    EXPECT_EQ(window->steOriginalContents()->GetTextLength(), 0);

    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowOriginalText"), true);
    Notify(QStringLiteral("Toggle Original"));
    EXPECT_FALSE(window->steOriginalContents()->isHidden());
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(415, 92, 390, 330));
    // Rebuilt though code 1 was not set.
    EXPECT_GT(window->steOriginalContents()->GetTextLength(), 0);
}

TEST_F(FrettlingWindowFixture, AnUnchangedSizeRedrawsNothingAndAHiddenWindowLaysNothingOut)
{
    ShowWindow();
    const QImage before = window->frettledTitlePicture();
    window->ResizeEditFields();
    // The same picture object: nothing was redrawn.
    EXPECT_EQ(window->frettledTitlePicture().cacheKey(), before.cacheKey());

    window->hide();
    ResizeContent(635, 450);
    window->ResizeEditFields();
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(415, 92, 390, 330));
}

} // namespace

namespace {

class FrettlingWindowLanguageOnScreen : public FrettlingWindowFixture,
                                        public ::testing::WithParamInterface<bool>
{
protected:
    // The window again, made in the language of the test.
    void RemakeWindow()
    {
        UseLanguage(GetParam());
        VizuModule_WindowManager::UnregisterWindow(assignment.get(), QMFrettlingWindow::kWindowID);
        window = QMFrettlingWindow::New(15, 300, assignment);
        VizuModule_WindowManager::RegisterWindow(assignment.get(), QMFrettlingWindow::kWindowID, window);
    }
    QString ShotName(const char* name) const
    {
        return QStringLiteral("frettling_window_") + QLatin1String(name) +
               (GetParam() ? QStringLiteral("_de") : QStringLiteral("_en"));
    }
};

TEST_P(FrettlingWindowLanguageOnScreen, AStyledStoryAndOneWithTagsAndInvisiblesFitTheirTexts)
{
    SKIP_WITHOUT_X_SERVER();
    RemakeWindow();
    ShowWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
    windowtest::SaveWindowScreenshot(*window, ShotName("styled"));

    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowStyleRunTags"), true);
    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowInvisibles"), true);
    assignment->SetChanged(0, true);
    Notify(QStringLiteral("Toggle Invisibles"));
    EXPECT_TRUE(window->steFrettledContents()->ShowInvisibles);
    EXPECT_TRUE(window->bbnToggleInvisibles()->Value());
    windowtest::SaveWindowScreenshot(*window, ShotName("tags_invisibles"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FrettlingWindowLanguageOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

} // namespace
