// The assignment's list and property windows on a sample's assignment, on a
// display server, in English and German: their texts fit, and screenshots
// are saved to be looked at.

#include "app/application/QMMenuBar.h"
#include "common/Samples.h"
#include "framework/ZipArchive.h"
#include "idml/IDML_Global.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "ListWindowsTestSupport.h"
#include "model/base/QMWindowIDs.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyles.h"
#include "tests/common/ShownText.h"
#include "tests/common/TestPaths.h"
#include "tests/common/TextFit.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

namespace {

using listwindowstest::ListPreferences;
using listwindowstest::ListWindowsFixture;

// A page preview for every page of the package: a pale page with a band and
// a block of grey lines, so that the thumbnails show pages.
void WritePagePreviews(const QString& package, const QString& folder)
{
    // Finds a page only when Self is the first attribute of its element. The capture is the page's
    // identifier.
    static const QRegularExpression page(QStringLiteral("<Page Self=\"([^\"]+)\""));
    const auto reader = ZipReader::OpenFile(package);
    // Counts pages across all entries of the package, so the colours keep changing from one
    // spread's file to the next.
    int index = 0;
    // The reader is tested in the loop condition, so a package that cannot be opened yields no
    // previews instead of a crash.
    for (int64_t i = 0; reader && i < reader->Count(); ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // An entry that cannot be extracted is skipped and the rest are still searched. No entry
        // is chosen by name: each one is read as text and simply yields no match if it holds no
        // page.
        if (!reader->Extract(i, buffer, int64_t{64} * 1024 * 1024)) continue;
        auto matches = page.globalMatch(QString::fromUtf8(bytes));
        while (matches.hasNext()) {
            QImage picture(612, 792, QImage::Format_RGB32);
            picture.fill(QColor(0xF4, 0xF1, 0xE8));
            QPainter painter(&picture);
            // The hue moves 67 degrees per page and wraps at 360: pages 0, 1 and 2 get 0, 67 and
            // 134, and page 6 gets 402 % 360 = 42. Neighbouring thumbnails are therefore easy to
            // tell apart.
            painter.fillRect(40, 40, 532, 160, QColor::fromHsv((index++ * 67) % 360, 120, 200));
            // The last of the 24 lines starts at 240 + 23 * 20 = 700, within the picture's height
            // of 792. Every fifth line is shorter, like the end of a paragraph.
            for (int line = 0; line < 24; ++line)
                painter.fillRect(40, 240 + line * 20, line % 5 == 4 ? 300 : 532, 8, QColor(0x90, 0x90, 0x90));
            // Painting has to be finished before the picture is saved.
            painter.end();
            // The file is named after the number that GetIDMLID derives from the page's
            // identifier. QImage::save creates no folders, so Previews must already exist inside
            // the given folder.
            picture.save(folder + QStringLiteral("/Previews/") +
                         QString::number(IDML_Global::GetIDMLID(matches.next().captured(1))) +
                         QStringLiteral(".jpg"));
        }
    }
}

// Every menu and named item shown, enabled and titled, as the session's
// user-interface set-up does it.
void LocalizeMenus(const MenuItemPtr& menu)
{
    // The menu itself comes first, then its children. A child with items of its own is handled as
    // a menu by recursion, while a leaf is addressed through its parent and its name.
    VizuGUIConstUtil_Menu::SetMenu(menu, menu->Name(), true, true, true);
    for (int32_t i = 0; i < menu->Count(); ++i) {
        const MenuItemPtr& child = menu->Item(i);
        // Separators have no title to set.
        if (child->IsSeparator()) continue;
        if (child->Count() > 0)
            LocalizeMenus(child);
        else
            VizuGUIConstUtil_Menu::SetMenuItem(menu, child->Name(), true, true, child->Tag(), true);
    }
}

// Runs each test once per language: the parameter is true for German and false for English.
class ListWindowsOnScreen : public ListWindowsFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        ListWindowsFixture::SetUp();
        QDir().mkpath(qmtest::paths::Screenshots());
    }
    void TearDown() override
    {
        ListWindowsFixture::TearDown();
        // The menu bar is shared by the whole process. Releasing it after the base's tear-down
        // keeps this language's titles from reaching the next test.
        QMMenuBar::Release();
    }
    QString ShotName(const char* name) const
    {
        // The suffix keeps the two runs from overwriting each other's pictures:
        // "story_list_window" becomes "story_list_window_de" or "story_list_window_en".
        return QLatin1String(name) + (GetParam() ? QStringLiteral("_de") : QStringLiteral("_en"));
    }
    // A failed assertion leaves only this function, so the caller still checks its remaining
    // windows. The name in each message tells which one failed.
    void Check(QWidget* window, const char* name)
    {
        ASSERT_NE(window, nullptr) << name;
        ASSERT_TRUE(window->isVisible()) << name;
        // The window must be exposed and its pending events handled before its texts are measured
        // and its picture is taken, or both could reflect an unfinished layout.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << name;
        windowtest::FlushEvents();
        EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList()) << name;
        windowtest::SaveWindowScreenshot(*window, ShotName(name));
    }
};

TEST_P(ListWindowsOnScreen, TheFourWindowsOfASamplesAssignmentFitTheirTexts)
{
    SKIP_WITHOUT_X_SERVER();
    SKIP_WITHOUT_SAMPLE("interview.idml");
    // The order matters from here to the load: choose the language, drop any existing menu bar,
    // title the new one, and only then load, since loading creates the windows that take the bar.
    UseLanguage(GetParam());
    // The windows take the shared menu bar when the load makes them.
    QMMenuBar::Release();
    const auto bar = QMMenuBar::Instance();
    for (int32_t i = 0; i < bar->Count(); ++i)
        LocalizeMenus(bar->Item(i));
    // Set ahead of the load, as are the previews, so that both are in place when the sample is
    // read.
    ListPreferences::Set(QStringLiteral("QM1.2.2_IncludeMasterSpreadStories"), true);
    WritePagePreviews(qmtest::paths::Samples(u"/idml/interview.idml"), folder);
    LoadSample(QStringLiteral("interview.idml"));
    assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Interview")));
    assignment->SetPref(QStringLiteral("DocumentFile"), Variant(QStringLiteral("Interview.indd")));
    // A story locked, a style selected and another copied, so that every kind of row and detail shows.
    const std::vector<VizuDataObjPtr> stories = Stories()->GetDataValues();
    // The lines below use the stories at indexes 1 and 2.
    ASSERT_GE(stories.size(), 3u);
    // The lock and the selection go to different stories, so a locked row and a current row can
    // both be seen.
    std::dynamic_pointer_cast<QMStory>(stories[1])->SetLocked(true);
    Stories()->SelectStoryByID(Variant(std::dynamic_pointer_cast<QMStory>(stories[2])->cp_ID()));
    const auto styles = assignment->cp_CombStyles();
    // Style 0 is copied, then the selection moves on to style 2, or to the last one if there are
    // fewer. With two or more styles, the copied and the current one therefore differ.
    styles->SelectCurrentByIdx(0);
    styles->Copy_CurrentStyle();
    styles->SelectCurrentByIdx(std::min(2, styles->GetDataBound()));
    for (const int32_t id : {102, 103, 104, 105})
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), id, true, false);
    Notify(QStringLiteral("Shown"));
    // Opened for the first time, the palettes lie side by side within the screen, and none
    // carries a menu bar of its own.
    const QList<QWidget*> palettes = {Window<QMPropertiesWindow>(), Window<QMStoryListWindow>(),
                                      Window<QMStyleListWindow>(), Window<QMSpreadListWindow>()};
    // The available geometry leaves out areas such as task bars and panels.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (int i = 0; i < palettes.size(); ++i) {
        EXPECT_TRUE(screen.contains(palettes[i]->frameGeometry().topLeft())) << i;
        EXPECT_LE(palettes[i]->geometry().right(), screen.right()) << i;
        // Starting at i + 1 compares each pair once, six pairs for the four palettes. The frame
        // geometry is used so that title bars may not overlap either.
        for (int j = i + 1; j < palettes.size(); ++j)
            EXPECT_FALSE(palettes[i]->frameGeometry().intersects(palettes[j]->frameGeometry()))
                << i << " " << j;
        const auto* palette = qobject_cast<QMainWindow*>(palettes[i]);
        // The bar must exist and yet be hidden, because the shortcut tried at the end of this test
        // comes from it.
        ASSERT_TRUE(palette && palette->menuWidget()) << i;
        EXPECT_TRUE(palette->menuWidget()->isHidden()) << i;
    }
    // Side by side, so that none covers another's screenshot.
    Window<QMPropertiesWindow>()->move(20, 40);
    Window<QMStoryListWindow>()->move(340, 40);
    Window<QMStyleListWindow>()->move(610, 40);
    Window<QMSpreadListWindow>()->move(880, 40);
    Check(Window<QMPropertiesWindow>(), "properties_window");
    Check(Window<QMStoryListWindow>(), "story_list_window");
    Check(Window<QMStyleListWindow>(), "style_list_window");
    Check(Window<QMSpreadListWindow>(), "spread_list_window");
    // The menu bar's shortcuts work without a bar to show them: Ctrl+W closes the palette in front.
    QWidget* storyList = Window<QMStoryListWindow>();
    storyList->activateWindow();
    // Shortcuts are delivered only in the active window, so the key press has to wait for the
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(storyList));
    QTest::keyClick(storyList, Qt::Key_W, Qt::ControlModifier);
    windowtest::FlushEvents();
    // Checks both the window manager's own record and the widget, which have to agree after the
    // palette closes.
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMWindowID::kStoryList));
    EXPECT_FALSE(storyList->isVisible());
}

TEST_P(ListWindowsOnScreen, MarkupInTheUsersAndTheDocumentsNamesShowsAsWritten)
{
    SKIP_WITHOUT_X_SERVER();
    UseLanguage(GetParam());
    QMMenuBar::Release();
    const auto bar = QMMenuBar::Instance();
    for (int32_t i = 0; i < bar->Count(); ++i)
        LocalizeMenus(bar->Item(i));
    // Holds tags as well as an ampersand, so a label that took it for rich text would show
    // something else than this exact string.
    const QString styleName = QStringLiteral("<b>Body</b> & <i>co</i>");
    std::vector<qmtest::PackageEntry> entries = assignmenttest::PackageEntries();
    for (qmtest::PackageEntry& entry : entries) {
        // Escaping keeps the XML attribute well formed, and parsing it gives the original name
        // back. If the entry did not contain the name sought, the replacement would change nothing
        // and the search for the marked style below would fail.
        if (entry.name == QLatin1String("Resources/Styles.xml"))
            entry.bytes.replace("Name=\"Body\"", "Name=\"" + styleName.toHtmlEscaped().toUtf8() + '"');
        // The story's one paragraph uses the renamed style, so that selecting story u1 later has
        // the marked-up name in use.
        if (entry.name == QLatin1String("Stories/Story_u1.xml"))
            entry.bytes =
                storytest::StoryFile(storiestest::Paragraph(storiestest::Content(QStringLiteral("Marked up")),
                                                            QStringLiteral("Text%3aBody%3aBody")),
                                     QStringLiteral("u1"))
                    .toUtf8();
    }
    Load(entries);
    // One table serves both for setting the preferences and for checking that each value appears
    // in the properties window.
    const std::vector<std::pair<QString, QString>> fields = {
        {QStringLiteral("Name"), QStringLiteral("<b>Spring</b> issue")},
        {QStringLiteral("Language"), QStringLiteral("<i>English</i>")},
        {QStringLiteral("Comments"), QStringLiteral("<font color=\"red\">late</font><br>again")},
        // A file name holds no slash.
        {QStringLiteral("DocumentFile"), QStringLiteral("<u>Spring & co.indd")},
    };
    for (const auto& [key, value] : fields)
        assignment->SetPref(key, Variant(value));
    // The style of that name current and copied, its story current.
    const auto styles = assignment->cp_CombStyles();
    // Stays at -1 when no style bears the name, which the assertion after the loop catches.
    int32_t marked = -1;
    for (int32_t index = 0; index <= styles->GetDataBound(); ++index)
        if (styles->GetStyleName(index + 1).contains(QStringLiteral("<b>Body</b>"))) marked = index;
    ASSERT_GE(marked, 0);
    // The same style is made current and copied, which is why its name is expected twice in the
    // style list window.
    styles->SelectCurrentByIdx(marked);
    styles->Copy_CurrentStyle();
    Stories()->SelectStoryByID(Variant(QStringLiteral("u1")));
    // Reports labels that would interpret markup, then returns the window's texts. The lambda
    // returns a value, so it can use EXPECT but not ASSERT.
    const auto shownIn = [](QWidget* window) {
        EXPECT_EQ(qmtest::LabelsTakingMarkup(*window), QStringList()) << window->metaObject()->className();
        return qmtest::ShownTexts(*window);
    };
    for (const int32_t id : {QMPropertiesWindow::kWindowID, QMStyleListWindow::kWindowID})
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), id, true, false);
    Notify(QStringLiteral("Shown"));
    Window<QMPropertiesWindow>()->move(20, 40);
    Window<QMStyleListWindow>()->move(340, 40);
    const QString properties = shownIn(Window<QMPropertiesWindow>());
    // The extension is cut off before the search, so the file name is found whether or not the
    // window shows it. The other values do not contain it and stay whole.
    for (const auto& [key, value] : fields)
        EXPECT_TRUE(properties.contains(QString(value).remove(QStringLiteral(".indd")))) << key.toStdString();
    EXPECT_EQ(shownIn(Window<QMStyleListWindow>()).count(styleName), 2) << "the current and the copied style";
    Check(Window<QMPropertiesWindow>(), "properties_window_markup");
    Check(Window<QMStyleListWindow>(), "style_list_window_markup");

    // The frettling window's tool tips of Copy Style and Paste Style name the copied style.
    for (const int32_t id : {QMPropertiesWindow::kWindowID, QMStyleListWindow::kWindowID})
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), id, false, false);
    VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true,
                                                  false);
    Notify(QStringLiteral("Shown"));
    Window<QMFrettlingWindow>()->move(20, 40);
    // A lower bound, since the name may also appear in further texts of this window.
    EXPECT_GE(shownIn(Window<QMFrettlingWindow>()).count(styleName), 2) << "the paste button and its label";
    Check(Window<QMFrettlingWindow>(), "frettling_window_markup");
}

// Bool supplies false and true, and the generator turns them into the test name endings "en" and
// "de".
INSTANTIATE_TEST_SUITE_P(Languages, ListWindowsOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

} // namespace
