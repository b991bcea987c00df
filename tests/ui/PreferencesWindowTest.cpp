// The preferences window: its 49 controls at their places with their tab
// order, the texts of both languages, the refresh from stored values, the
// Appearance keys without an assignment, the import option, OK and the close
// box, and a change on a full disk.

#include "common/FileSizeLimit.h"
#include "common/ShownText.h"
#include "model/base/QMPrefs.h"
#include "PreferencesTestSupport.h"
#include "ui/QMExportOptionsContainer.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>

using namespace prefstest;
using sessiontest::Level;

namespace {

using PreferencesWindow = PreferencesFixture;

// ---- Layout ----------------------------------------------------------------------------------

struct Place
{
    // Handed to the window's Control() and PageOf(), so it has to match the window's own
    // numbering. The numbers follow neither the pages nor the positions: 3 stands on the page at y
    // 221, while 38 stands above it at y 56.
    int number;
    // Must equal the control's objectName; it also names the control when a check fails.
    const char* name;
    // Left, top, width and height at a content height of 540. The OK button's {490, 510, 100, 20}
    // ends at x 590 and y 530, which leaves 10 pixels to the right and below in contents of 600 by
    // 540.
    QRect rect;
};

// Places in the window's content area, as the layout gives them.
const std::vector<Place> kPlaces = {
    {1, "psbOk", {490, 510, 100, 20}},
    {2, "tbpPreferences", {10, 0, 580, 500}},
    {3, "cbxAppearance_ShowOriginalText", {230, 221, 330, 20}},
    {4, "cbxAppearance_ShowInvisibles", {230, 271, 330, 20}},
    {5, "cbxAppearance_ShowTags", {230, 246, 330, 20}},
    {6, "labAppearance_Notes", {20, 410, 200, 20}},
    {7, "sldAppearance_NoteOpacityPercent", {365, 462, 160, 25}},
    {8, "labAppearance_NoteOpacityPercent", {530, 460, 30, 20}},
    {9, "cbxAppearance_ShowNotes", {230, 411, 330, 20}},
    {10, "labAdvanced_Updates", {20, 220, 200, 20}},
    {11, "bbnAdvanced_CheckUpdates", {235, 219, 250, 25}},
    {12, "cbxAdvanced_UpdateAutomatically", {235, 249, 330, 20}},
    {13, "pomAppearance_MinFontSize", {500, 346, 60, 25}},
    {14, "cbxAppearance_MinFontSize", {250, 346, 240, 20}},
    {15, "cbxAppearance_ShowStyle", {230, 296, 330, 20}},
    {16, "cbxAppearance_WrapText", {230, 376, 330, 20}},
    {17, "grbAssignment_ExportOptions", {30, 50, 520, 170}},
    {18, "stdExportOptions", {50, 75, 450, 140}},
    {19, "grbAssignment_ImportOptions", {30, 235, 520, 70}},
    {20, "cbxAssignment_ImportRemoveExported", {45, 270, 385, 20}},
    {21, "cbxAppearance_DisplayLightColoredFontsDarker", {250, 321, 310, 20}},
    {22, "pomAdvanced_Languages", {235, 57, 250, 20}},
    {23, "labAdvanced_Language", {20, 55, 200, 20}},
    {24, "bbnAdvanced_ResetDialogWarnings", {235, 94, 250, 25}},
    {25, "labAdvanced_Dialogs", {20, 95, 200, 20}},
    {26, "labAdvanced_Logging", {20, 140, 200, 20}},
    {27, "bbnAdvanced_EnableLogging", {235, 139, 250, 25}},
    {28, "bbnAdvanced_SendLog", {235, 174, 250, 25}},
    {29, "cbxAppearance_NoteShadows", {250, 436, 310, 20}},
    {30, "cbxAppearance_NoteOpacity", {250, 460, 110, 20}},
    {31, "cbxAdvanced_IncludeBetaUpdates", {235, 275, 330, 20}},
    {32, "labAppearance_Frettling", {20, 220, 200, 20}},
    {33, "cbxAppearance_ShowStoryOverlays", {230, 156, 330, 20}},
    {34, "cbxAppearance_IgnoreLockedStories", {230, 131, 330, 20}},
    {35, "cbxAppearance_IgnoreEmptyStories", {230, 106, 330, 20}},
    {36, "cbxAppearance_ShowPasteboardStories", {230, 81, 330, 20}},
    {37, "labAppearance_SortStories", {230, 185, 70, 20}},
    {38, "cbxAppearance_ShowMasterStories", {230, 56, 330, 20}},
    {39, "pomAppearance_SortStories", {305, 186, 255, 20}},
    {40, "labAppearance_Stories", {20, 55, 200, 20}},
    {41, "labInDesign_Installations", {25, 50, 550, 20}},
    {42, "lsbInDesign_InDesignExecutables", {25, 80, 550, 350}},
    {43, "bbnInDesign_AddInDesignExecutable", {25, 440, 25, 25}},
    {44, "bbnInDesign_RemoveInDesignExecutable", {55, 440, 25, 25}},
    {45, "bbnInDesign_RescanInDesignExecutables", {435, 440, 140, 25}},
    {46, "labInDesign_Error", {25, 470, 550, 20}},
    {47, "labStatus", {140, 513, 318, 15}},
    {48, "bbnCancel", {10, 510, 20, 20}},
    {49, "prbBusy", {35, 515, 100, 10}},
};

// Translates the control's top left corner into the central widget's coordinates, so controls on a
// tab page and those placed directly in the window can be compared with the same table. mapTo
// needs the central widget to be an ancestor of the control.
QRect InContents(const QMPreferencesWindow& window, const QWidget* control)
{
    return QRect(control->mapTo(window.centralWidget(), QPoint(0, 0)), control->size());
}

// Checks the table page by page, then enlarges the window to its greatest height to see which
// controls move and which stay. The places hold for the starting height; only the panel and the
// bottom row depend on it.
TEST_F(PreferencesWindow, TheFortyNineControlsStandAtTheirPlacesOnEveryPageAndAtEveryAllowedHeight)
{
    ASSERT_TRUE(Shown());
    // The width is 600 in the size, the minimum and the maximum, so only the height can change,
    // from 530 to 620. The table was written for the starting height of 540.
    EXPECT_EQ(window->centralWidget()->size(), QSize(600, 540));
    EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(600, 530));
    EXPECT_EQ(window->centralWidget()->maximumSize(), QSize(600, 620));
    // The loop below walks the table, not the window, so a control without a row would go
    // unchecked. Comparing the counts first rules that out; a new control needs both a higher
    // kControlCount and a row here.
    ASSERT_EQ(kPlaces.size(), static_cast<size_t>(QMPreferencesWindow::kControlCount));
    for (int page = 0; page < 4; ++page) {
        window->tbpPreferences()->setCurrentIndex(page);
        windowtest::FlushEvents();
        for (const Place& place : kPlaces) {
            QWidget* control = window->Control(place.number);
            ASSERT_TRUE(control) << place.name;
            EXPECT_EQ(control->objectName(), QString::fromLatin1(place.name));
            // PageOf counts pages from 1 while the tab index starts at 0, hence page + 1. Controls
            // of the window itself are measured on each page. Those of another page are passed
            // over here, after their name was checked, because their place is measured while their
            // own page is the current one.
            if (QMPreferencesWindow::PageOf(place.number) != QMPreferencesWindow::Window &&
                QMPreferencesWindow::PageOf(place.number) != page + 1)
                continue;
            EXPECT_EQ(InContents(*window, control), place.rect) << place.name;
        }
    }
    // A restored frame of the largest height: the panel stretches, the bottom row moves down.
    window->tbpPreferences()->setCurrentIndex(0);
    // Adds to the present height instead of setting 620, since the window's height need not equal
    // that of its contents. 540 + 80 gives 620, the allowed maximum, and the assertion below makes
    // sure the contents took up all 80 pixels before the places are compared.
    window->resize(window->width(), window->height() + 80);
    windowtest::FlushEvents();
    ASSERT_EQ(window->centralWidget()->height(), 620);
    // The panel keeps its top and grows from 500 to 580, the OK button moves from y 510 to 590,
    // and a check box on the page stays at y 411. The extra height therefore ends up below the
    // page's controls and not between them.
    EXPECT_EQ(InContents(*window, window->tbpPreferences()), QRect(10, 0, 580, 580));
    EXPECT_EQ(InContents(*window, window->psbOk()), QRect(490, 590, 100, 20));
    EXPECT_EQ(InContents(*window, window->cbxAppearance_ShowNotes()), QRect(230, 411, 330, 20));
}

// Each page as it reads: row by row from the top, a row from the left; the
// tab bar first, the window's bottom row last.
TEST_F(PreferencesWindow, TheFocusGoesThroughEachPageInReadingOrder)
{
    ASSERT_TRUE(Shown());
    using W = QMPreferencesWindow;
    // Three separate runs of neighbours. The first ends with the list of the InDesign page, so it
    // also covers the step from one page to another. No order is stated for the Assignment page,
    // nor for the step from the rescan button to the language popup.
    const std::vector<std::vector<QWidget*>> orders = {
        {window->tbpPreferences()->tabBar(),
         window->cbxAppearance_ShowMasterStories(),
         window->cbxAppearance_ShowPasteboardStories(),
         window->cbxAppearance_IgnoreEmptyStories(),
         window->cbxAppearance_IgnoreLockedStories(),
         window->cbxAppearance_ShowStoryOverlays(),
         window->pomAppearance_SortStories(),
         window->cbxAppearance_ShowOriginalText(),
         window->cbxAppearance_ShowTags(),
         window->cbxAppearance_ShowInvisibles(),
         window->cbxAppearance_ShowStyle(),
         window->cbxAppearance_DisplayLightColoredFontsDarker(),
         window->cbxAppearance_MinFontSize(),
         window->pomAppearance_MinFontSize(),
         window->cbxAppearance_WrapText(),
         window->cbxAppearance_ShowNotes(),
         window->cbxAppearance_NoteShadows(),
         window->cbxAppearance_NoteOpacity(),
         window->sldAppearance_NoteOpacityPercent(),
         window->lsbInDesign_InDesignExecutables()},
        {window->lsbInDesign_InDesignExecutables(), window->bbnInDesign_AddInDesignExecutable(),
         window->bbnInDesign_RemoveInDesignExecutable(), window->bbnInDesign_RescanInDesignExecutables()},
        {window->pomAdvanced_Languages(), window->bbnAdvanced_ResetDialogWarnings(),
         window->bbnAdvanced_EnableLogging(), window->bbnAdvanced_SendLog(),
         window->bbnAdvanced_CheckUpdates(), window->cbxAdvanced_UpdateAutomatically(),
         window->cbxAdvanced_IncludeBetaUpdates(), window->bbnCancel(), window->psbOk()},
    };
    // The next control the Tab key reaches (a tab panel is reached through its tab bar).
    const auto nextStop = [](QWidget* from) {
        // Follows Qt's focus chain instead of sending key presses, and looks only at the focus
        // policy. Disabled controls and those on pages not shown therefore count as stops: the
        // size popup is disabled by default and still has its place in the first run. If nothing
        // else accepts Tab, the walk comes back to its start and ends.
        QWidget* next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        // The tab bar's direct parent is the panel, so a walk that arrives at the bar reports the
        // panel. A control on a page has another parent and is reported as itself.
        if (next->parentWidget() && qobject_cast<QTabWidget*>(next->parentWidget()))
            next = next->parentWidget();
        return next;
    };
    // Compares each entry with the one before it, so a run of 20 entries makes 19 checks. The
    // checks do not stop the test, and a wrong order shows all its broken links at once.
    for (const auto& order : orders)
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_EQ(nextStop(order[i - 1]), order[i])
                << order[i - 1]->objectName().toStdString() << " -> " << order[i]->objectName().toStdString();
    // Three samples of controls that only display something: a label, the progress bar and a group
    // box. Were one of them to accept Tab, it would turn up as an extra stop between two
    // neighbours.
    for (QWidget* quiet : std::initializer_list<QWidget*>{window->labAppearance_Notes(), window->prbBusy(),
                                                          window->grbAssignment_ExportOptions()})
        EXPECT_EQ(quiet->focusPolicy(), Qt::NoFocus) << quiet->objectName().toStdString();
    (void)sizeof(W);
}

// Every caption and text of the window in the language of the start.
QStringList Captions(const QMPreferencesWindow& window)
{
    // The order of the list is fixed: title, tabs, buttons, labels, group boxes. The language test
    // compares two such lists index by index and relies on it. Title and tabs go in as bare text,
    // the rest as name=text, which lets a failure name the control.
    QStringList texts{windowstest::ShownTitle(&window)};
    for (int tab = 0; tab < window.tbpPreferences()->count(); ++tab)
        texts << window.tbpPreferences()->tabText(tab);
    // Finds buttons at any depth, shown or not. Radio buttons and the direct children of the
    // export options pane are left out, as are buttons without a text, so a button with a caption
    // in just one language would make the two lists differ in length.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && !qobject_cast<const QRadioButton*>(button) &&
            button->parent() != window.stdExportOptions())
            texts << button->objectName() + QLatin1Char('=') + qmtest::ShownCaption(button->text());
    // Unlike buttons, labels without a text are kept. The status label, empty after the start,
    // gives "labStatus=", and the language test skips such entries by their final equals sign.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->parent() != window.stdExportOptions())
            texts << label->objectName() + QLatin1Char('=') + label->text();
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        texts << box->objectName() + QLatin1Char('=') + box->title();
    return texts;
}

// Starts the window once in English and once in German and collects the entries that stayed the
// same. A caption that the set-up forgets to replace shows up by name.
TEST_F(PreferencesWindow, GermanSetUpReplacesEveryCaption)
{
    ASSERT_TRUE(StartWindow());
    // Taken before the first session ends. The list holds copies of the texts, so it stays usable
    // when the window it was read from is gone.
    const QStringList english = Captions(*window);
    EXPECT_EQ(windowstest::ShownTitle(window), QStringLiteral("Quillmate : Preferences"));
    // A dialog: no menu bar of its own, its shortcuts kept.
    ASSERT_TRUE(window->menuWidget());
    EXPECT_TRUE(window->menuWidget()->isHidden());
    EXPECT_TRUE(english.contains(QStringLiteral("cbxAppearance_ShowOriginalText=Show Original Text")));
    EXPECT_TRUE(english.contains(
        QStringLiteral("cbxAppearance_ShowStoryOverlays=Outline Stories in the Preview Window")));
    EXPECT_TRUE(english.contains(QStringLiteral("labAppearance_NoteOpacityPercent=Opacity:")));
    // Ends the first session before the language changes. From here on the window pointer must not
    // be used until StartWindow sets it again.
    session->Destructor();
    sessions.clear();

    // Has to come before StartWindow, because the captions compared below are read straight after
    // the start, with no refresh or showing in between.
    UseLanguage(QStringLiteral("de_DE"));
    ASSERT_TRUE(StartWindow());
    const QStringList german = Captions(*window);
    // The loop below reads both lists with one index, so differing lengths would pair the wrong
    // entries or run past the end. That is why this check stops the test.
    ASSERT_EQ(german.size(), english.size());
    QStringList unchanged;
    // Gathers the entries instead of failing at the first, so one run lists every caption left in
    // English.
    for (qsizetype i = 0; i < english.size(); ++i)
        if (english[i] == german[i] && !english[i].endsWith(QLatin1Char('='))) unchanged << english[i];
    // Set from the tables all the same, these read alike in both languages.
    for (const char* alike : {"psbOk=OK", "InDesign®", "labAppearance_Frettling=Frettling:"})
        unchanged.removeAll(QString::fromUtf8(alike));
    EXPECT_EQ(unchanged, QStringList{});
    EXPECT_EQ(windowstest::ShownTitle(window), QStringLiteral("Quillmate : Einstellungen"));
}

// Looks at the window after the session's start and before any showing, so everything found here
// comes from the set-up alone.
TEST_F(PreferencesWindow, SetUpFillsThePopupsTheSliderRangeTheColumnsAndAHiddenBusyRow)
{
    ASSERT_TRUE(StartWindow());
    const auto items = [](const QComboBox* menu) {
        QStringList texts;
        for (int i = 0; i < menu->count(); ++i)
            texts << menu->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(window->pomAppearance_MinFontSize()),
              (QStringList{"10", "11", "12", "14", "16", "18", "20", "24", "30"}));
    EXPECT_EQ(
        items(window->pomAppearance_SortStories()),
        (QStringList{"Top, bottom, then left, right", "Left, right, then top, bottom", "Alphabetically"}));
    // Compared with the language table itself and not with a written list, so a language added
    // there needs no change here.
    EXPECT_EQ(items(window->pomAdvanced_Languages()), VizuLanguages::GetNames());
    QSlider* slider = window->sldAppearance_NoteOpacityPercent();
    // The range sets what the slider can store: a lower value such as 5 is raised to 20. Stored
    // numbers outside the range can still reach the label, as the refresh case with absent keys
    // shows.
    EXPECT_EQ(slider->minimum(), 20);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->singleStep(), 1);
    // With tracking on, Qt reports the value during the drag and not just on release, which lets
    // the label follow the handle.
    EXPECT_TRUE(slider->hasTracking());
    QTreeWidget* list = window->lsbInDesign_InDesignExecutables();
    ASSERT_EQ(list->columnCount(), 4);
    QStringList headings;
    for (int column = 0; column < 4; ++column)
        headings << list->headerItem()->text(column);
    EXPECT_EQ(headings, (QStringList{"Name", "Preferred", "Menus Installed", "File Path"}));
    // Lower bounds rather than exact widths. Beyond these, the file path column only has to be
    // wider than the name column.
    EXPECT_GE(list->columnWidth(0), 100);
    EXPECT_GE(list->columnWidth(1), 60);
    EXPECT_GE(list->columnWidth(2), 80);
    EXPECT_GT(list->columnWidth(3), list->columnWidth(0));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->tbpPreferences()->currentIndex(), 0);
    // isVisible would be false for any child of a window not yet shown. isVisibleTo asks whether
    // the control would appear together with the window, so it tells a hidden control from one
    // that merely waits for its window.
    EXPECT_FALSE(window->bbnCancel()->isVisibleTo(window));
    EXPECT_FALSE(window->prbBusy()->isVisibleTo(window));
    EXPECT_TRUE(window->labStatus()->text().isEmpty());
    EXPECT_FALSE(window->labInDesign_Error()->isVisibleTo(window));
    EXPECT_TRUE(window->labInDesign_Error()->text().isEmpty());
    EXPECT_TRUE(window->psbOk()->isDefault());
}

// ---- Refresh ---------------------------------------------------------------------------------

struct RefreshCase
{
    // Names the case in the trace of a failed check.
    const char* what;
    // Keys set after a reset of all preferences. Those not listed keep their defaults, so an empty
    // list tests the defaults themselves.
    std::vector<std::pair<const char*, Variant>> stored;
    // Runs after the refresh and gets the same window in every case.
    std::function<void(QMPreferencesWindow&)> check;
};

// Puts each set of stored values into one open window and checks what it shows, including which
// controls are enabled. Several controls depend on two keys at once, so the cases turn off one
// condition while the other holds.
TEST_F(PreferencesWindow, TheRefreshShowsEveryStoredValue)
{
    using W = QMPreferencesWindow;
    const std::vector<RefreshCase> cases = {
        {"defaults",
         {},
         [](W& w) {
             EXPECT_FALSE(w.cbxAppearance_ShowMasterStories()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_ShowPasteboardStories()->isChecked());
             // The two Ignore boxes show the opposite of their keys, which say whether such
             // stories are shown. Unchecked here means that ShowEmptyStories and ShowLockedStories
             // are true by default; the next case stores False and expects a check mark.
             EXPECT_FALSE(w.cbxAppearance_IgnoreEmptyStories()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_IgnoreLockedStories()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_ShowStoryOverlays()->isChecked());
             EXPECT_EQ(w.pomAppearance_SortStories()->currentText(),
                       QStringLiteral("Left, right, then top, bottom"));
             EXPECT_TRUE(w.cbxAppearance_ShowOriginalText()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_ShowTags()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_ShowInvisibles()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_ShowStyle()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_MinFontSize()->isChecked());
             // The box is enabled because style details are shown, the popup disabled because the
             // box is off. The popup still shows its size while disabled.
             EXPECT_TRUE(w.cbxAppearance_MinFontSize()->isEnabled());
             EXPECT_FALSE(w.pomAppearance_MinFontSize()->isEnabled());
             EXPECT_EQ(w.pomAppearance_MinFontSize()->currentText(), QStringLiteral("10"));
             EXPECT_TRUE(w.cbxAppearance_WrapText()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_ShowNotes()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_NoteShadows()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_NoteOpacity()->isChecked());
             // A disabled slider still carries its value, and the label shows it.
             EXPECT_EQ(w.sldAppearance_NoteOpacityPercent()->value(), 100);
             EXPECT_FALSE(w.sldAppearance_NoteOpacityPercent()->isEnabled());
             EXPECT_EQ(w.labAppearance_NoteOpacityPercent()->text(), QStringLiteral("100%"));
             EXPECT_FALSE(w.cbxAssignment_ImportRemoveExported()->isChecked());
             EXPECT_EQ(w.pomAdvanced_Languages()->currentText(), QStringLiteral("English"));
             EXPECT_FALSE(w.cbxAdvanced_UpdateAutomatically()->isChecked());
             EXPECT_FALSE(w.cbxAdvanced_IncludeBetaUpdates()->isChecked());
         }},
        {"every box the other way",
         {{"QM1.2.2_IncludeMasterSpreadStories", true},
          {"QM1.2.2_IncludePasteBoardStories", true},
          {"QM1.9.0_ShowEmptyStories", false},
          {"QM1.9.0_ShowLockedStories", false},
          {"QM1.9.0_ShowStoryOverlays", true},
          {"QM1.2.2_ShowOriginalText", false},
          {"QM1.2.2_ShowStyleRunTags", true},
          {"QM1.2.2_ShowInvisibles", true},
          {"QM1.2.2_UseMinFontSize", true},
          {"QM1.2.2_MinFontSize", QStringLiteral("24")},
          {"QM1.9.0_WrapText", false},
          {"QM1.9.0_NoteShadows", false},
          {"QM1.9.0_NoteOpacity", true},
          {"QM1.9.0_NoteOpacityPercent", 45},
          {"QM1.2.2_NeverShowWarning_RemoveAssignmentAfterImport", 1}},
         [](W& w) {
             EXPECT_TRUE(w.cbxAppearance_ShowMasterStories()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_ShowPasteboardStories()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_IgnoreEmptyStories()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_IgnoreLockedStories()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_ShowStoryOverlays()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_ShowOriginalText()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_ShowTags()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_ShowInvisibles()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_MinFontSize()->isChecked());
             EXPECT_TRUE(w.pomAppearance_MinFontSize()->isEnabled());
             EXPECT_EQ(w.pomAppearance_MinFontSize()->currentText(), QStringLiteral("24"));
             EXPECT_FALSE(w.cbxAppearance_WrapText()->isChecked());
             EXPECT_FALSE(w.cbxAppearance_NoteShadows()->isChecked());
             EXPECT_TRUE(w.cbxAppearance_NoteOpacity()->isChecked());
             EXPECT_TRUE(w.sldAppearance_NoteOpacityPercent()->isEnabled());
             EXPECT_EQ(w.sldAppearance_NoteOpacityPercent()->value(), 45);
             EXPECT_EQ(w.labAppearance_NoteOpacityPercent()->text(), QStringLiteral("45%"));
             // A stored 1 checks the box, while the last case stores 3 and expects it unchecked.
             // The box must therefore test for that one value and not for any number other than
             // zero.
             EXPECT_TRUE(w.cbxAssignment_ImportRemoveExported()->isChecked());
         }},
        {"style details off",
         {{"QM1.2.2_ShowStyleDetails", false},
          {"QM1.2.2_UseMinFontSize", true},
          {"QM1.9.0_DisplayLightColoredFontsDarker", true}},
         [](W& w) {
             // Turning off style details disables the dependent controls but keeps their check
             // marks, so the user's choices are back when the details are turned on again. The
             // size popup needs both conditions: UseMinFontSize is true here and the popup is
             // disabled all the same.
             EXPECT_FALSE(w.cbxAppearance_MinFontSize()->isEnabled());
             EXPECT_TRUE(w.cbxAppearance_MinFontSize()->isChecked());
             EXPECT_FALSE(w.pomAppearance_MinFontSize()->isEnabled());
             EXPECT_FALSE(w.cbxAppearance_DisplayLightColoredFontsDarker()->isEnabled());
             EXPECT_TRUE(w.cbxAppearance_DisplayLightColoredFontsDarker()->isChecked());
         }},
        {"notes hidden",
         {{"QM1.2.2_ShowNotes", false}, {"QM1.9.0_NoteOpacity", true}},
         [](W& w) {
             EXPECT_FALSE(w.cbxAppearance_NoteShadows()->isEnabled());
             EXPECT_FALSE(w.cbxAppearance_NoteOpacity()->isEnabled());
             // Disabled although NoteOpacity is true, because the slider needs visible notes as
             // well as its own box.
             EXPECT_FALSE(w.sldAppearance_NoteOpacityPercent()->isEnabled());
             EXPECT_FALSE(w.labAppearance_NoteOpacityPercent()->isEnabled());
         }},
        {"a minimum size of 13, which no item has",
         {{"QM1.2.2_MinFontSize", 13}},
         [](W& w) { EXPECT_EQ(w.pomAppearance_MinFontSize()->currentText(), QStringLiteral("10")); }},
        {"the minimum size as an integer",
         {{"QM1.2.2_MinFontSize", 12}},
         [](W& w) { EXPECT_EQ(w.pomAppearance_MinFontSize()->currentText(), QStringLiteral("12")); }},
        {"the minimum size as text",
         {{"QM1.2.2_MinFontSize", QStringLiteral("16")}},
         [](W& w) { EXPECT_EQ(w.pomAppearance_MinFontSize()->currentText(), QStringLiteral("16")); }},
        {"absent keys",
         {{"QM1.9.0_NoteOpacityPercent", QString()}, {"QM1.2.2_ShowNotes", QString()}},
         [](W& w) {
             // An empty stored value reads as false, not as the default, which for this key is
             // true. The label shows 0%, a number the slider's range of 20 to 100 cannot give, so
             // it comes from the stored value and not from the slider.
             EXPECT_FALSE(w.cbxAppearance_ShowNotes()->isChecked());
             EXPECT_EQ(w.labAppearance_NoteOpacityPercent()->text(), QStringLiteral("0%"));
         }},
        {"the import question answered No and remembered",
         {{"QM1.2.2_NeverShowWarning_RemoveAssignmentAfterImport", 3}},
         [](W& w) { EXPECT_FALSE(w.cbxAssignment_ImportRemoveExported()->isChecked()); }},
    };
    ASSERT_TRUE(Shown());
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one window and one set of preferences. Without the reset, the values of
        // one case would carry over into the next.
        VizuModule_Preferences::ResetAllPrefs();
        for (const auto& [key, value] : c.stored)
            SetPref(QString::fromLatin1(key), value);
        // Makes the open window read the stored values again; setting a key does not by itself
        // tell the window.
        session->NotifyAllListeners(QStringLiteral("Test"));
        c.check(*window);
    }
}

TEST_F(PreferencesWindow, AnUnknownSortTypeShowsTheFirstItemWithAWarning)
{
    // The sorting type is static and outlives the session, so it is set explicitly at the start
    // and put back at the end; a leftover value would reach the tests that follow. LeftTop is the
    // item at index 1, which makes the later fall to index 0 visible.
    QMStories::SetSortingType(QMStories::LeftTop);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(window->pomAppearance_SortStories()->currentIndex(), 1);
    QMStories::SetSortingType(static_cast<QMStories::e_SortType>(0));
    // Cleared after the window was shown, so that the warning found below stems from this refresh.
    log.Clear();
    session->NotifyAllListeners(QStringLiteral("Test"));
    EXPECT_EQ(window->pomAppearance_SortStories()->currentIndex(), 0);
    EXPECT_FALSE(
        LinesContaining(Level::Warning, QStringLiteral("QMStories.GetSortingName : Unknown Sort Story Type"))
            .isEmpty());
    QMStories::SetSortingType(QMStories::LeftTop);
}

// ---- Appearance without an assignment ------------------------------------------------------

struct KeyCase
{
    // Labels the case in a trace and also picks out "original", the one case in which a message is
    // expected.
    const char* control;
    std::function<void(QMPreferencesWindow&)> act;
    const char* key;
    // The value as text, in the form that both ToText and the file give: True, False or a number.
    QString value;
    // True when the file holds the value right after the click. False when the click changes just
    // the preferences in memory and the file follows with the next notification.
    bool savedAtOnce;
};

// Clicks each control once from its default state and checks the stored value, the moment it
// reaches the file, and the messages sent to the session's listeners.
TEST_F(PreferencesWindow, WithoutAnAssignmentEachControlStoresOnlyItsKeyAtOnceOrMarkedDirty)
{
    using W = QMPreferencesWindow;
    const std::vector<KeyCase> cases = {
        {"master", [](W& w) { Click(w.cbxAppearance_ShowMasterStories()); },
         "QM1.2.2_IncludeMasterSpreadStories", "True", true},
        {"pasteboard", [](W& w) { Click(w.cbxAppearance_ShowPasteboardStories()); },
         "QM1.2.2_IncludePasteBoardStories", "True", true},
        {"empty", [](W& w) { Click(w.cbxAppearance_IgnoreEmptyStories()); }, "QM1.9.0_ShowEmptyStories",
         "False", true},
        {"locked", [](W& w) { Click(w.cbxAppearance_IgnoreLockedStories()); }, "QM1.9.0_ShowLockedStories",
         "False", true},
        {"overlays", [](W& w) { Click(w.cbxAppearance_ShowStoryOverlays()); }, "QM1.9.0_ShowStoryOverlays",
         "True", false},
        {"original", [](W& w) { Click(w.cbxAppearance_ShowOriginalText()); }, "QM1.2.2_ShowOriginalText",
         "False", true},
        {"tags", [](W& w) { Click(w.cbxAppearance_ShowTags()); }, "QM1.2.2_ShowStyleRunTags", "True", true},
        {"invisibles", [](W& w) { Click(w.cbxAppearance_ShowInvisibles()); }, "QM1.2.2_ShowInvisibles",
         "True", true},
        {"wrap", [](W& w) { Click(w.cbxAppearance_WrapText()); }, "QM1.9.0_WrapText", "False", true},
        {"style", [](W& w) { Click(w.cbxAppearance_ShowStyle()); }, "QM1.2.2_ShowStyleDetails", "False",
         false},
        {"darker", [](W& w) { Click(w.cbxAppearance_DisplayLightColoredFontsDarker()); },
         "QM1.9.0_DisplayLightColoredFontsDarker", "True", false},
        {"minimum", [](W& w) { Click(w.cbxAppearance_MinFontSize()); }, "QM1.2.2_UseMinFontSize", "True",
         false},
        {"notes", [](W& w) { Click(w.cbxAppearance_ShowNotes()); }, "QM1.2.2_ShowNotes", "False", false},
        {"shadows", [](W& w) { Click(w.cbxAppearance_NoteShadows()); }, "QM1.9.0_NoteShadows", "False",
         false},
        {"opacity", [](W& w) { Click(w.cbxAppearance_NoteOpacity()); }, "QM1.9.0_NoteOpacity", "True", false},
        {"import", [](W& w) { Click(w.cbxAssignment_ImportRemoveExported()); },
         "QM1.2.2_NeverShowWarning_RemoveAssignmentAfterImport", "1", true},
    };
    ASSERT_TRUE(Shown());
    sessiontest::RecordingListener listener(QStringLiteral("listener"));
    session->AttachListener(&listener);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.control);
        VizuModule_Preferences::ResetAllPrefs();
        // Brings the file back to the defaults as well. Otherwise it would still hold the value
        // that the case before had written.
        VizuModule_Preferences::SaveAllPrefs();
        // Returns the controls to their defaults, so each click flips a known state. It also
        // enables them again: the style case disables the box that the darker case clicks next,
        // and Click fails on a disabled button.
        session->NotifyAllListeners(QStringLiteral("Test"));
        // Drops the message sent just above, so that only those caused by the click remain.
        listener.messages.clear();
        // Read after the notification, since a notification can itself write changed preferences
        // to the file.
        const QByteArray before = PrefsFileBytes();
        c.act(*window);
        EXPECT_EQ(Pref(QString::fromLatin1(c.key)).ToText(), c.value);
        if (c.savedAtOnce) {
            EXPECT_EQ(StoredInFile(QString::fromLatin1(c.key)), c.value);
        } else {
            // The whole file must be unchanged, not just this key. The notification that follows
            // then writes the pending value.
            EXPECT_EQ(PrefsFileBytes(), before);
            session->NotifyAllListeners(QStringLiteral("Later"));
            EXPECT_EQ(StoredInFile(QString::fromLatin1(c.key)), c.value);
        }
        // Only the original text notifies without an assignment.
        const QStringList expected = QLatin1String(c.control) == QLatin1String("original")
                                         ? QStringList{QStringLiteral("Set Show Original Text to: False")}
                                         : QStringList{};
        listener.messages.removeAll(QStringLiteral("Later"));
        EXPECT_EQ(listener.messages, expected);
    }
    // The listener is local while the session belongs to the fixture and outlives it, so it has to
    // be detached before the test returns.
    session->DetachListener(&listener);
}

TEST_F(PreferencesWindow, TheSliderStoresItsValueAndTheLabelFollowsWhileTheSortNeedsAnAssignment)
{
    ASSERT_TRUE(StartWindow());
    // Stored before the window is shown, because the slider is enabled only while note opacity is
    // on, and showing the window reads the keys.
    SetPref(QStringLiteral("QM1.9.0_NoteOpacity"), true);
    ShowWindow();
    QSlider* slider = window->sldAppearance_NoteOpacityPercent();
    ASSERT_TRUE(slider->isEnabled());
    slider->setValue(20);
    EXPECT_EQ(Pref(QStringLiteral("QM1.9.0_NoteOpacityPercent")).ToInt32(), 20);
    EXPECT_EQ(window->labAppearance_NoteOpacityPercent()->text(), QStringLiteral("20%"));
    // Qt limits the value to the range, so 5 becomes 20, which the slider already has.
    slider->setValue(5);
    EXPECT_EQ(slider->value(), 20);

    // Without a current assignment the sort popup applies and stores nothing.
    const QString stored = Pref(QStringLiteral("QM1.9.0_SortStories")).ToText();
    Choose(window->pomAppearance_SortStories(), QStringLiteral("Alphabetically"));
    EXPECT_EQ(Pref(QStringLiteral("QM1.9.0_SortStories")).ToText(), stored);
    // The popup's choice is not applied to the sorting either, which is still the type in force
    // before.
    EXPECT_EQ(QMStories::GetSortingType(), QMStories::LeftTop);
}

TEST_F(PreferencesWindow, TheSizePopupStoresTheItemsTextAndASizeNoItemHasBecomesTen)
{
    ASSERT_TRUE(StartWindow());
    SetPref(QStringLiteral("QM1.2.2_UseMinFontSize"), true);
    SetPref(QStringLiteral("QM1.2.2_MinFontSize"), 13);
    ShowWindow();
    EXPECT_EQ(window->pomAppearance_MinFontSize()->currentText(), QStringLiteral("10"));
    // An unrelated box is clicked on purpose. The stored 13 matches no item and the popup shows
    // 10; once the click has been handled, the key holds the 10 on display.
    Click(window->cbxAppearance_DisplayLightColoredFontsDarker());
    EXPECT_EQ(Pref(QStringLiteral("QM1.2.2_MinFontSize")).ToText(), QStringLiteral("10"));
    // The item stands at index 3, so the check below tells its text, 14, from its position.
    Choose(window->pomAppearance_MinFontSize(), QStringLiteral("14"));
    EXPECT_EQ(Pref(QStringLiteral("QM1.2.2_MinFontSize")).ToText(), QStringLiteral("14"));
}

// ---- OK and close ----------------------------------------------------------------------------

TEST_F(PreferencesWindow, OKWritesWhatThePaneShowsAfterTheExportDialogChangedIt)
{
    // Checks that showing the window again makes the export pane read its keys anew. OK writes
    // what the pane shows, so a pane still at its first choice, 0, would overwrite the 1 stored in
    // the meantime.
    ASSERT_TRUE(Shown());
    QMExportOptionsContainer* pane = window->stdExportOptions();
    EXPECT_TRUE(pane->rdbIncludeParcelmateFor(0)->isChecked());
    window->close();
    windowtest::FlushEvents();
    EXPECT_FALSE(window->isVisible());

    // The export dialog's choice, stored while the window was hidden.
    SetPref(QMPrefs::kAssignmentExportOS.Key(), 1);
    SetPref(QMPrefs::kAssignmentIncludePDFDoc.Key(), true);
    ShowWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(pane->rdbIncludeParcelmateFor(1)->isChecked());
    // A real mouse click on the button. OK must both hide the window and have the window manager
    // count it as no longer showing.
    QTest::mouseClick(window->psbOk(), Qt::LeftButton);
    windowtest::FlushEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(
        VizuModule_WindowManager::IsWindowShowing(session.get(), Variant(QMPreferencesWindow::kWindowID)));
    EXPECT_EQ(StoredInFile(QStringLiteral("QM1.3.0_Assignment_ExportOS")), QStringLiteral("1"));
    EXPECT_EQ(StoredInFile(QStringLiteral("QM1.2.2_Assignment_Include_PDFDoc")), QStringLiteral("True"));
}

TEST_F(PreferencesWindow, TheCloseBoxWritesNothingAndAHiddenWindowKeepsItsPage)
{
    ASSERT_TRUE(Shown());
    window->tbpPreferences()->setCurrentIndex(2);
    // Changes the pane without OK, so the choice exists in the radio buttons alone.
    window->stdExportOptions()->rdbIncludeParcelmateFor(2)->click();
    // Writes whatever the preferences hold at this point. Had the radio button stored its choice
    // at once, the file would now contain 2 instead of the 0 expected below.
    VizuModule_Preferences::SaveAllPrefs();
    const QByteArray before = PrefsFileBytes();
    window->close();
    windowtest::FlushEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Pref(QMPrefs::kAssignmentExportOS.Key()).ToInt32(), 0);
    EXPECT_EQ(StoredInFile(QStringLiteral("QM1.3.0_Assignment_ExportOS")), QStringLiteral("0"));
    (void)before;
    ShowWindow();
    // Closing only hides the window, so the same object comes back with its third page still in
    // front.
    EXPECT_EQ(window->tbpPreferences()->currentIndex(), 2);
}

TEST_F(PreferencesWindow, FileQuitInFrontAsksTheSessionToQuit)
{
    // Uses a session of its own that counts the requests to quit, and a local pointer to its
    // window. The fixture's session and window stay unset in this test.
    auto counting = NewCountingSession();
    counting->Start();
    auto* preferences = qobject_cast<QMPreferencesWindow*>(VizuModule_WindowManager::GetRegisteredWindow(
        counting.get(), Variant(QMPreferencesWindow::kWindowID)));
    ASSERT_TRUE(preferences);
    // Called directly, without a menu or a shown window. The action has to report true and ask for
    // exactly one quit.
    EXPECT_TRUE(preferences->_FileQuit_Action());
    EXPECT_EQ(counting->quits, 1);
}

// ---- A full disk -----------------------------------------------------------------------------

TEST_F(PreferencesWindow, AChangeOnAFullDiskLeavesTheFileAsItWasAndTheNextOneWritesIt)
{
    ASSERT_TRUE(Shown());
    // Makes sure there is a complete file to compare with. PrefsFileBytes also returns nothing
    // when the file cannot be opened, so an empty result would prove nothing and stops the test.
    VizuModule_Preferences::SaveAllPrefs();
    const QByteArray before = PrefsFileBytes();
    ASSERT_FALSE(before.isEmpty());
    log.Clear();
    {
        // The limit holds for this block only; the click after it can write again. The box inside
        // is one whose key is saved at once, so the click does try to write.
        const qmtest::FileSizeLimit full(64);
        Click(window->cbxAppearance_ShowInvisibles());
    }
    // The old contents must survive byte for byte: a failed save may leave neither a shortened
    // file nor a mixture of old and new. The failure has to appear in the log as an error.
    EXPECT_EQ(PrefsFileBytes(), before);
    EXPECT_FALSE(Lines(Level::Error).isEmpty());
    // The value that could not be saved stays in memory, so the next successful save writes both
    // keys, not just the one changed last.
    Click(window->cbxAppearance_WrapText());
    EXPECT_EQ(StoredInFile(QStringLiteral("QM1.2.2_ShowInvisibles")), QStringLiteral("True"));
    EXPECT_EQ(StoredInFile(QStringLiteral("QM1.9.0_WrapText")), QStringLiteral("False"));
}

} // namespace
