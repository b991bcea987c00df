// The export-options dialog's least form: a remembered answer comes back
// unasked, a ticked box remembers the answer, and Cancel stores nothing.
#include "app/QMConstUtil_UI.h"
#include "SessionTestSupport.h"

using namespace sessiontest;

namespace {

using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

// The stored number under this key decides whether the dialog asks: 0 still asks, while a stored 1
// is given back as OK.
const QString kKey = QStringLiteral("QM1.3.0_NeverShowWarning_ExportAssignmentForOS");

class ExportOptionsDialog : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        session = NewSession();
    }
    // Each call replaces the fixture's script, but "shown" is never emptied, so its indexes count
    // dialogs across the whole test.
    void Answer(e_DialogResult result, bool neverShow)
    {
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this, result, neverShow](const auto& request) {
            shown.push_back(request);
            return VizuGUIConstUtil_UI::DialogAnswer{result, neverShow, true};
        });
    }
    std::shared_ptr<QMSession> session;
    std::vector<VizuGUIConstUtil_UI::DialogRequest> shown;
};

TEST_F(ExportOptionsDialog, ATickedBoxRemembersTheAnswerAndCancelStoresNothing)
{
    // Set to 1 because the session's default is 2: the dialog's details and the later check then
    // prove that this value was read and survived.
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.3.0_Assignment_ExportOS"), false, true,
                                        Variant(1));
    // The box is ticked here too, so the 0 below shows that Cancel outweighs the tick.
    Answer(e_DialogResult::Cancel, true);
    EXPECT_EQ(QMConstUtil_UI::ShowOptionalExportDialog(kKey, false), e_DialogResult::Cancel);
    EXPECT_EQ(VizuModule_Preferences::GetUserPref(kKey, false).ToInt32(), 0);
    // An assertion that stops the test, since shown[0] is read next and must exist.
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_TRUE(shown[0].showCheckBox);
    EXPECT_TRUE(shown[0].details.contains(QStringLiteral("QM1.3.0_Assignment_ExportOS: 1")));

    Answer(e_DialogResult::OK, true);
    EXPECT_EQ(QMConstUtil_UI::ShowOptionalExportDialog(kKey, false), e_DialogResult::OK);
    EXPECT_EQ(VizuModule_Preferences::GetUserPref(kKey, false).ToInt32(), 1);
    EXPECT_EQ(
        VizuModule_Preferences::GetUserPref(QStringLiteral("QM1.3.0_Assignment_ExportOS"), false).ToInt32(),
        1);

    // Remembered: no dialog; forced: the dialog without the box.
    EXPECT_EQ(QMConstUtil_UI::ShowOptionalExportDialog(kKey, false), e_DialogResult::OK);
    // Still 2, from the Cancel and the first OK: the third call came back without running the
    // script.
    EXPECT_EQ(shown.size(), 2U);
    EXPECT_EQ(QMConstUtil_UI::ShowOptionalExportDialog(kKey, true), e_DialogResult::OK);
    ASSERT_EQ(shown.size(), 3U);
    EXPECT_FALSE(shown[2].showCheckBox);
}

} // namespace
