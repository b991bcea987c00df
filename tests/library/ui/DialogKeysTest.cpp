// The letters a dialog's captions are given as mnemonics, and the order Tab
// takes through a dialog's controls.
#include "library/ui/VizuModule_DialogKeys.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace {

TEST(DialogKeys, EachCaptionGetsAFreeLetterWordStartsFirst)
{
    struct Case
    {
        const char* taken;
        const char* caption;
        const char* marked;
        const char* takenAfter;
    };
    const Case cases[] = {
        {"", "Don't Save", "&Don't Save", "d"},
        {"d", "Don't show again.", "Don't &show again.", "ds"},
        {"dsa", "Don't show again.", "D&on't show again.", "dsao"},
        {"s", "Speichern", "S&peichern", "sp"},
        {"", "&Open", "&Open", "o"},
        {"o", "Rock && Roll", "&Rock && Roll", "or"},
        {"r", "R&&B", "R&&&B", "rb"},
        {"ok", "OK", "OK", "ok"},
        {"", "1) 2)", "1) 2)", ""},
        {"", "Übernehmen", "&Übernehmen", "ü"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QSet<QChar> taken;
        for (const QChar letter : QString::fromUtf8(c.taken))
            taken.insert(letter);
        EXPECT_EQ(VizuModule_DialogKeys::WithMnemonic(QString::fromUtf8(c.caption), taken).toStdString(),
                  c.marked);
        QSet<QChar> expected;
        for (const QChar letter : QString::fromUtf8(c.takenAfter))
            expected.insert(letter);
        EXPECT_EQ(taken, expected);
    }
}

// The controls are made in an order that reads neither way, and the middle
// of the lower row stands a little lower than its neighbours: Tab still goes
// along the rows as they read.
TEST(DialogKeys, TabGoesRowByRowFromTheTopEachRowFromTheLeft)
{
    QWidget window;
    auto* right = new QPushButton(QStringLiteral("Right"), &window);
    auto* middle = new QPushButton(QStringLiteral("Middle"), &window);
    auto* hidden = new QPushButton(QStringLiteral("Hidden"), &window);
    auto* box = new QCheckBox(QStringLiteral("Box"), &window);
    auto* left = new QPushButton(QStringLiteral("Left"), &window);
    right->setGeometry(240, 110, 100, 20);
    middle->setGeometry(130, 114, 100, 16);
    left->setGeometry(15, 110, 100, 20);
    box->setGeometry(135, 80, 200, 20);
    hidden->setGeometry(0, 0, 100, 20);
    hidden->hide();
    VizuModule_DialogKeys::TabInReadingOrder(&window);
    // One round of Tab from the top row's control.
    std::vector<QWidget*> order{box};
    for (QWidget* w = box->nextInFocusChain(); w != box && order.size() < 10; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && !w->isHidden()) order.push_back(w);
    EXPECT_EQ(order, (std::vector<QWidget*>{box, left, middle, right}));
}

TEST(DialogKeys, PushButtonsChooseBeforeBoxesAndMarkedLettersAreKept)
{
    QWidget window;
    auto* box = new QCheckBox(QStringLiteral("Open again"), &window);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    auto* open = new QPushButton(QStringLiteral("Open"), &window);
    auto* find = new QPushButton(QStringLiteral("F&ind"), &window);
    VizuModule_DialogKeys::GiveMnemonics(&window);
    EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(open->text(), QStringLiteral("&Open"));
    EXPECT_EQ(find->text(), QStringLiteral("F&ind"));
    EXPECT_EQ(box->text(), QStringLiteral("Open &again"));
}

// A shown menu bar's letter stays the bar's; a hidden bar claims none. The
// pages of a tab panel show one at a time: they may share a letter, never
// with a control outside the pages.
TEST(DialogKeys, MenuBarsKeepTheirLettersAndPagesShareTheirs)
{
    QMainWindow window;
    auto* bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("&Edit"));
    bar->addMenu(QStringLiteral("&Help"));
    window.setMenuBar(bar);
    auto* pane = new QWidget(&window);
    window.setCentralWidget(pane);
    auto* ok = new QPushButton(QStringLiteral("OK"), pane);
    auto* tabs = new QTabWidget(pane);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QStringLiteral("First"));
    tabs->addTab(second, QStringLiteral("Second"));
    auto* edit = new QCheckBox(QStringLiteral("Edit notes"), first);
    auto* open = new QCheckBox(QStringLiteral("Open notes"), first);
    auto* help = new QCheckBox(QStringLiteral("Help texts"), second);
    auto* opaque = new QCheckBox(QStringLiteral("Opaque"), second);
    VizuModule_DialogKeys::GiveMnemonics(&window);
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(edit->text(), QStringLiteral("Edit &notes"));
    EXPECT_EQ(open->text(), QStringLiteral("O&pen notes"));
    EXPECT_EQ(help->text(), QStringLiteral("Help &texts"));
    EXPECT_EQ(opaque->text(), QStringLiteral("O&paque")) << "the other page's letter is free here";

    bar->hide();
    auto* hiddenBar = new QPushButton(QStringLiteral("Edit"), pane);
    VizuModule_DialogKeys::GiveMnemonics(&window);
    EXPECT_EQ(hiddenBar->text(), QStringLiteral("&Edit"));
}

} // namespace
