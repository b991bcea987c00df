// The export options pane and the export decision: the pane between the user
// preferences and its controls, and whether the export dialog shows, what it
// answers and what it remembers, on the real dialog.

#include "app/application/QMConstUtil_UI.h"
#include "library/data/VizuModule_Preferences.h"
#include "model/base/QMPrefs.h"
#include "ui/QMExportDialog.h"
#include "ui/QMExportOptionsContainer.h"
#include "ui/QMMacStartupScreen.h"
#include "WindowsTestSupport.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>

using namespace windowstest;
using sessiontest::Level;

namespace {

// The never-show answer is stored under this key. ResetDialogs makes the dialog show again for it.
const QString kNeverShowKey = QStringLiteral("QM1.3.0_NeverShowWarning_ExportAssignmentForOS");
const QString kExportOS = QMPrefs::kAssignmentExportOS.Key();
const QString kIDDoc = QMPrefs::kAssignmentIncludeIDDoc.Key();
const QString kPDFDoc = QMPrefs::kAssignmentIncludePDFDoc.Key();

// Reads the value held in memory, which may be newer than the file. PrefsFileText shows what has
// reached the disk.
Variant Pref(const QString& key)
{
    return VizuModule_Preferences::GetUserPref(key, false);
}

QString PrefsFileText()
{
    return qmtest::ReadText(VizuModule_Preferences::GetUserPrefsFile()->NativePath());
}

using ExportOptions = WindowsFixture;

// By default the package carries the one Parcelmate this installation has,
// named by the system it runs on.
TEST_F(ExportOptions, DefaultsSelectThisSystemWithBothBoxesClear)
{
    const auto session = NewSession();
    QMExportOptionsContainer pane;
    pane.Setup(session);
    pane.Load();
    EXPECT_TRUE(pane.rdbIncludeParcelmateFor(0)->isChecked());
    // QSysInfo::kernelType() gives a lower-case name such as "linux", so the label is lowered
    // before the two are compared.
    EXPECT_EQ(pane.rdbIncludeParcelmateFor(0)->text().toLower(), QSysInfo::kernelType());
    EXPECT_FALSE(pane.cbxAssignment_Include_IDDoc()->isChecked());
    EXPECT_FALSE(pane.cbxAssignment_Include_PDFDoc()->isChecked());
    // Index 0 is this system, 1 is Windows and 2 is both. The same numbers are stored as the
    // preference.
    EXPECT_EQ(pane.RadioGroup()->buttons().size(), 3);
    EXPECT_TRUE(pane.RadioGroup()->exclusive());
    // One help tag on all three.
    const QString tag = pane.rdbIncludeParcelmateFor(0)->toolTip();
    EXPECT_TRUE(tag.startsWith(QStringLiteral("Choosing to export for Linux or Windows only")));
    for (int index = 1; index < 3; ++index)
        EXPECT_EQ(pane.rdbIncludeParcelmateFor(index)->toolTip(), tag);
}

// Each case starts from what the case before stored and must differ from it in at least one value,
// or the file would not change at the end. The first differs from the defaults by the PDF box
// alone, the second in all three values, the third in the system and the PDF box, the fourth in
// all three again.
TEST_F(ExportOptions, SaveStoresTheChoicesMarkedDirtyWithoutWritingTheFile)
{
    struct Case
    {
        int radio;
        bool pdf;
        bool indesign;
    };
    const auto session = NewSession();
    // Brings the file up to date first, so that the change seen in the first case comes from the
    // pane's choices and not from older unwritten settings.
    VizuModule_Preferences::SaveUserPrefs();
    for (const Case& c :
         {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{1, false, false}}) {
        SCOPED_TRACE(c.radio);
        QMExportOptionsContainer pane;
        pane.Setup(session);
        pane.Load();
        pane.rdbIncludeParcelmateFor(c.radio)->click();
        pane.cbxAssignment_Include_PDFDoc()->setChecked(c.pdf);
        pane.cbxAssignment_Include_IDDoc()->setChecked(c.indesign);
        // Taken after the controls are set and just before Save, so the comparison below covers
        // Save alone.
        const QString before = PrefsFileText();
        pane.Save();
        EXPECT_EQ(Pref(kExportOS).ToInt32(), c.radio);
        EXPECT_EQ(Pref(kPDFDoc).ToBool(), c.pdf);
        EXPECT_EQ(Pref(kIDDoc).ToBool(), c.indesign);
        EXPECT_EQ(PrefsFileText(), before);
        // This writes only when something is marked dirty, so a changed file proves that Save set
        // the mark as well as the values.
        VizuModule_Preferences::SaveDirtyPrefs();
        EXPECT_NE(PrefsFileText(), before) << "the preferences were marked dirty";
    }
}

TEST_F(ExportOptions, AStoredSystemOutsideTheThreeShowsTheDefaultWithAWarning)
{
    const auto session = NewSession();
    // The radio buttons cover 0 to 2. With 7 stored, Load falls back to button 0 and logs a
    // warning.
    VizuModule_Preferences::SetUserPref(kExportOS, false, false, Variant(7));
    QMExportOptionsContainer pane;
    pane.Setup(session);
    pane.Load();
    EXPECT_TRUE(pane.rdbIncludeParcelmateFor(0)->isChecked());
    EXPECT_FALSE(LinesContaining(Level::Warning, QStringLiteral("QMExportOptionsContainer.Load")).isEmpty());
}

TEST_F(ExportOptions, GermanTextsIncludeBeide)
{
    // The language is chosen before the session and the pane exist, because Setup fills in the
    // texts. Load is not needed to check them.
    UseLanguage(QStringLiteral("de_DE"));
    const auto session = NewSession();
    QMExportOptionsContainer pane;
    pane.Setup(session);
    EXPECT_EQ(pane.rdbIncludeParcelmateFor(2)->text(), QStringLiteral("Beide"));
    EXPECT_EQ(pane.labIncludeParcelmate()->text(), QStringLiteral("Parcelmate-Programm beilegen für:"));
    EXPECT_EQ(pane.cbxAssignment_Include_PDFDoc()->text(), QStringLiteral("Original-PDF-Dokument"));
}

// ---- The export decision ----------------------------------------------------------------------

// What the user does in the dialog when it shows: pick Windows, tick (and
// perhaps clear) the box, and press a button (none: a close without one).
struct Act
{
    bool tick = false;
    bool clearAgain = false;
    // 1 is OK, 2 is Cancel and 0 is no button; 1 and 2 are also the numbers of the expected
    // results.
    int press = 1;
};

// Replaces only the running of the dialog: the runner builds the real dialog, carries out the
// test's act on it by clicks and hands back its answer, so no user or modal loop is needed.
class ExportDecision : public WindowsFixture
{
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // The runner captures this fixture and reads act when it is called, so a test can change
        // act between two calls.
        QMModule_WindowFactory::SetExportDialogRunner([this](const std::shared_ptr<QMSession>& session) {
            ++shown;
            QMExportDialog dialog(session);
            // Windows is picked on every showing, so whether the stored system changes depends
            // only on how the dialog is closed.
            dialog.stdExportOptions()->rdbIncludeParcelmateFor(1)->click();
            if (act.tick) dialog.cbxNeverShowAgain()->click();
            // A click toggles the box, so this second one clears what the first ticked.
            if (act.clearAgain) dialog.cbxNeverShowAgain()->click();
            if (act.press == 1) dialog.bbnOK()->click();
            if (act.press == 2) dialog.bbnCancel()->click();
            return QMModule_WindowFactory::ExportAnswer{static_cast<int32_t>(dialog.GetButton()),
                                                        dialog.NeverShow()};
        });
    }

    static bool StartupScreenShowing()
    {
        // Qt lists hidden top-level widgets too, so finding the screen is not enough; it must also
        // be visible.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMMacStartupScreen*>(widget) && widget->isVisible()) return true;
        return false;
    }

    int shown = 0;
    Act act;
};

// Each row gives the stored state, the call's arguments and the user's act, then the expected
// result. In "stored 1" the act would press Cancel, but the dialog does not show, so the result is
// 1 (OK), the act never runs and the stored system stays 2.
TEST_F(ExportDecision, TheDialogShowsAnswersAndRemembersAsTheCaseSays)
{
    struct Case
    {
        const char* name;
        int stored; // under the never-show key; -1: nothing
        // Asks without a key: the ticked box then has nowhere to be remembered, and the value
        // under the usual key stays 0.
        bool emptyKey;
        // Shows the dialog even though 1 is stored.
        bool alwaysShow;
        Act act;
        int result;
        bool shows;
        int storedAfter;
    };
    const Case cases[] = {
        {"first export, OK", -1, false, false, {false, false, 1}, 1, true, 0},
        {"ticked, OK", -1, false, false, {true, false, 1}, 1, true, 1},
        {"ticked, Cancel", -1, false, false, {true, false, 2}, 2, true, 0},
        {"ticked then cleared, OK", -1, false, false, {true, true, 1}, 1, true, 0},
        {"stored 0 after a reset", 0, false, false, {false, false, 1}, 1, true, 0},
        {"stored 1", 1, false, false, {true, false, 2}, 1, false, 1},
        {"empty key, ticked, OK", -1, true, false, {true, false, 1}, 1, true, 0},
        {"always shown, ticked, OK", 1, false, true, {true, false, 1}, 1, true, 1},
        {"closed without a button", -1, false, false, {true, false, 0}, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto session = NewSession();
        // The file of the case before is read again: each case sets both keys.
        VizuModule_Preferences::SetUserPref(kNeverShowKey, false, true, Variant(std::max(c.stored, 0)));
        // Starts from 2 (both), which differs from the 1 the runner picks, so a kept choice can be
        // told from an untouched one.
        VizuModule_Preferences::SetUserPref(kExportOS, false, true, Variant(2));
        shown = 0;
        act = c.act;
        // The log is cleared along with the count, so that a line from an earlier case cannot
        // satisfy the check for an error below.
        log.Clear();
        session->ShowStartupScreen(true);
        const auto result =
            QMConstUtil_UI::ShowOptionalExportDialog(c.emptyKey ? QString() : kNeverShowKey, c.alwaysShow);
        EXPECT_EQ(static_cast<int>(result), c.result);
        EXPECT_EQ(shown, c.shows ? 1 : 0);
        // The start-up screen is hidden before the dialog, and only then.
        EXPECT_EQ(StartupScreenShowing(), !c.shows);
        // A row with -1 was set up as 0, so 0 here means that nothing was remembered.
        EXPECT_EQ(Pref(kNeverShowKey).ToInt32(), c.storedAfter);
        // The pane's choice (Windows) is kept by OK alone.
        EXPECT_EQ(Pref(kExportOS).ToInt32(), c.shows && c.act.press == 1 ? 1 : 2);
        // Without a pressed button GetButton logs an error, and the call's answer is Cancel (2).
        if (c.act.press == 0) {
            EXPECT_FALSE(LinesContaining(Level::Error, QStringLiteral("QMExportDialog.GetButton")).isEmpty());
        }
        // The session must be gone before the next case. "stored 1" leaves its start-up screen
        // visible, and a leftover one would be found in the "empty key" case after it, where none
        // may show.
        session->Destructor();
        sessions.clear();
        windowtest::FlushEvents();
    }
}

TEST_F(ExportDecision, ATickedOKIsWrittenAtOnceAndAResetShowsTheDialogAgain)
{
    const auto session = NewSession();
    act = {true, false, 1};
    EXPECT_EQ(QMConstUtil_UI::ShowOptionalExportDialog(kNeverShowKey, false),
              VizuConstUtil_Dialog::e_DialogResult::OK);
    // No save is called here: unlike the pane's Save, a ticked OK reaches the file by itself.
    EXPECT_TRUE(PrefsFileText().contains(kNeverShowKey));
    // Answered from the stored value, so the count of showings stays at 1.
    EXPECT_EQ(QMConstUtil_UI::ShowOptionalExportDialog(kNeverShowKey, false),
              VizuConstUtil_Dialog::e_DialogResult::OK);
    EXPECT_EQ(shown, 1);
    VizuModule_Preferences::ResetDialogs();
    // Cancel this time, so the answer can only come from the dialog and not from the OK remembered
    // earlier.
    act = {false, false, 2};
    EXPECT_EQ(QMConstUtil_UI::ShowOptionalExportDialog(kNeverShowKey, false),
              VizuConstUtil_Dialog::e_DialogResult::Cancel);
    EXPECT_EQ(shown, 2);
}

TEST_F(ExportDecision, WithoutASessionTheAnswerIsCancelAndNoDialogShows)
{
    const auto session = NewSession();
    // Takes the session away from QMConstUtil_UI although one was made. The call must then log an
    // error and answer Cancel without reaching the runner.
    QMConstUtil_UI::Takedown();
    EXPECT_EQ(QMConstUtil_UI::ShowOptionalExportDialog(kNeverShowKey, false),
              VizuConstUtil_Dialog::e_DialogResult::Cancel);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(
        LinesContaining(Level::Error, QStringLiteral("QMConstUtil_UI.ShowOptionalExportDialog")).isEmpty());
}

} // namespace
