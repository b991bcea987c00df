// The information window: the read-me in its viewer, links handed to the
// system's URL opener while the page stays, showing it again without a
// reload, no read-me, the viewer's margins and File > Quit.

#include "library/localization/VizuTextRows.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "tests/common/TestPaths.h"
#include "ui/QMInfoWindow.h"
#include "WindowsTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

using namespace windowstest;

namespace {

// Swaps the opener of external links for one that only records URLs, so that the tests can click
// links without starting another program and then compare what would have been opened.
class InfoWindow : public WindowsFixture
{
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // The opener is set on the class rather than on one window, and it captures this fixture,
        // so TearDown has to replace it before the fixture goes away.
        QMInfoWindow::SetURLOpener([this](const QUrl& url) { opened << url; });
    }
    void TearDown() override
    {
        QMInfoWindow::SetURLOpener({});
        WindowsFixture::TearDown();
    }

    // Writes a page with one absolute and one relative link, so that both ways of resolving a
    // target are covered. Call it before the session starts: the viewer already has its source
    // once Start returns, before the window is first shown.
    void WriteReadMe()
    {
        sessiontest::WriteText(
            Path(QStringLiteral("resources/Documentation/QuillmateReadMe.html/QuillmateReadMe.html")),
            QStringLiteral("<html><body><h1>Read me</h1>"
                           "<p><a href=\"https://example.org/help\">outside</a></p>"
                           "<p><a href=\"more.html\">beside</a></p></body></html>"));
    }

    // Gives null when no window is registered under this number for the session or when it is of
    // another class, so callers assert the result before using it.
    QMInfoWindow* Window(QMSession& session)
    {
        return qobject_cast<QMInfoWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(&session, Variant(2004)));
    }

    // Clicks the middle of the link's text in the viewer.
    static void ClickLink(QTextBrowser* browser, const QString& text)
    {
        const QTextCursor found = browser->document()->find(text);
        // A failed assertion here leaves only ClickLink. The calling test goes on and fails later,
        // when it compares the opened URLs.
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor middle(browser->document());
        // Half the length, rounded down, lands inside the word: for "outside", 7 / 2 puts the
        // cursor three characters after the start.
        middle.setPosition(found.selectionStart() + text.size() / 2);
        const QPoint at = browser->cursorRect(middle).center();
        // cursorRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the browser widget around it.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    }

    // The URLs in the order they were opened. A test that runs several rounds clears the list
    // itself.
    QList<QUrl> opened;
};

TEST_F(InfoWindow, WithoutAReadMeTheViewerIsEmptyUnderItsTitle)
{
    const auto session = NewSession();
    session->Start();
    QMInfoWindow* window = Window(*session);
    ASSERT_TRUE(window);
    EXPECT_EQ(ShownTitle(window), QStringLiteral("How to use Quillmate"));
    // A tool window: no menu bar of its own, its shortcuts kept.
    ASSERT_TRUE(window->menuWidget());
    // isVisible would be false for any child of a window not yet shown. isHidden tells that the
    // bar itself was hidden.
    EXPECT_TRUE(window->menuWidget()->isHidden());
    EXPECT_TRUE(window->browser()->source().isEmpty());
    EXPECT_TRUE(window->browser()->toPlainText().isEmpty());
}

TEST_F(InfoWindow, OnScreenTheViewerKeepsItsMarginsOfTenPixelsAtEverySize)
{
    SKIP_WITHOUT_X_SERVER();
    WriteReadMe();
    const auto session = NewSession();
    session->Start();
    QMInfoWindow* window = Window(*session);
    ASSERT_TRUE(window);
    window->_HelpInfo_Action();
    ASSERT_TRUE(windowtest::WaitFor([&] { return window->isVisible(); }));
    // The sizes shrink and then grow, so the layout has to follow in both directions. In a pane of
    // 600 by 400 the viewer must start at (10, 10) and measure 580 by 380.
    for (const QSize size : {QSize(600, 400), QSize(300, 200), QSize(900, 700)}) {
        window->resize(size);
        windowtest::WaitFor([&] { return window->size() == size; }, 2000);
        windowtest::FlushEvents();
        // Measured from the pane as it is now, not from the requested size, so the comparison also
        // holds where the window manager grants a different size.
        const QRect pane = window->centralWidget()->rect();
        EXPECT_EQ(window->browser()->geometry(), pane.adjusted(10, 10, -10, -10)) << size.width();
    }
}

TEST_F(InfoWindow, FileQuitFromItReachesTheSessionsQuit)
{
    const auto session = NewCountingSession();
    session->Start();
    QMInfoWindow* window = Window(*session);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->_FileQuit_Action());
    // Exactly one: the action must reach the session and must not trigger its quit twice.
    EXPECT_EQ(session->quits, 1);
}

TEST_F(InfoWindow, OnScreenTheReadMeStaysWhileItsLinksGoToTheSystem)
{
    SKIP_WITHOUT_X_SERVER();
    WriteReadMe();
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        UseLanguage(QString::fromLatin1(code));
        // The fixture outlives a turn of the loop, so links recorded for the previous language
        // would otherwise count here.
        opened.clear();
        const auto session = NewSession();
        session->Start();
        QMInfoWindow* window = Window(*session);
        ASSERT_TRUE(window);
        QTextBrowser* browser = window->browser();
        const QUrl page = browser->source();
        EXPECT_TRUE(page.toLocalFile().endsWith(QStringLiteral("QuillmateReadMe.html/QuillmateReadMe.html")));
        EXPECT_EQ(ShownTitle(window), QString::fromLatin1(code) == QStringLiteral("en_US")
                                          ? QStringLiteral("How to use Quillmate")
                                          : QStringLiteral("So verwenden Sie Quillmate"));
        // Starting the session creates the window and loads its page but leaves it off screen.
        // Only the help action below shows it.
        EXPECT_FALSE(window->isVisible());

        window->_HelpInfo_Action();
        ASSERT_TRUE(windowtest::WaitFor([&] { return window->isVisible(); }));
        windowtest::FlushEvents();
        const QString text = browser->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Read me")));
        // The short page shows whole, with no empty pane below it.
        EXPECT_LT(window->height(), 400);
        // A scroll range of zero means the whole document fits the viewport. Together with the
        // height limit it bounds the window from both sides: neither too small for the page nor
        // much too tall.
        EXPECT_EQ(browser->verticalScrollBar()->maximum(), 0);

        ClickLink(browser, QStringLiteral("outside"));
        ClickLink(browser, QStringLiteral("beside"));
        // The relative link must arrive already resolved against the page, as a file URL for
        // more.html in the read-me's own folder. The list comparison also checks the order and
        // that each click opened just one URL.
        EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/help")),
                                       page.resolved(QUrl(QStringLiteral("more.html")))}));
        // A QTextBrowser left to itself would load the clicked target. An unchanged source and
        // text show that the links were handed out instead.
        EXPECT_EQ(browser->source(), page);
        EXPECT_EQ(browser->toPlainText(), text);
        EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
        windowtest::SaveWindowScreenshot(*window, ShotName(QStringLiteral("information_window")));

        // Closed and shown again: the same page, not loaded again.
        QSignalSpy loads(browser, &QTextBrowser::sourceChanged);
        window->close();
        windowtest::FlushEvents();
        EXPECT_FALSE(window->isVisible());
        window->_HelpInfo_Action();
        ASSERT_TRUE(windowtest::WaitFor([&] { return window->isVisible(); }));
        EXPECT_EQ(loads.count(), 0);
        EXPECT_EQ(browser->toPlainText(), text);

        // Each turn ends its own session and lets pending events run before the next turn changes
        // the language and starts another.
        session->Destructor();
        sessions.clear();
        windowtest::FlushEvents();
    }
}

} // namespace

namespace {

// The program's read-me sends the reader to menu items ("<b>File &gt; Item</b>")
// by the names the English menus show.
TEST(QuillmateReadMe, NamesMenuItemsAsTheMenusShowThem)
{
    // Reads the read-me from the resources folder, not the small page that the fixture above
    // writes.
    QFile page(
        qmtest::paths::TestData(u"/../../resources/Documentation/QuillmateReadMe.html/QuillmateReadMe.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QStringList titles;
    // Library and program titles go into one list, without the ampersands that mark keyboard
    // mnemonics, because the read-me's prose has none.
    for (const auto rows : {VizuTextRows::LibraryMenuControls(), VizuTextRows::ProgramMenuControls()})
        for (const VizuMenuRow& row : rows)
            titles << QString::fromUtf8(row.english).remove(QLatin1Char('&'));
    // Matches the raw HTML, where the separator is still an entity. Bold text reading File &gt;
    // Quit gives the captures "File" and "Quit".
    static const QRegularExpression path(QStringLiteral("<b>([^<]+) &gt; ([^<]+)</b>"));
    int named = 0;
    for (auto match = path.globalMatch(html); match.hasNext(); ++named) {
        const QRegularExpressionMatch found = match.next();
        // Menu and item are looked up in the same flat list, so this checks that both names exist,
        // not that the item belongs to that menu.
        EXPECT_TRUE(titles.contains(found.captured(1))) << found.captured(1).toStdString();
        EXPECT_TRUE(titles.contains(found.captured(2))) << found.captured(2).toStdString();
    }
    // Without this, a read-me whose markup no longer fits the pattern would pass with nothing
    // checked.
    EXPECT_GT(named, 0);
}

} // namespace
