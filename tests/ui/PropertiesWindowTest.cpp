// The properties window (window kProperties) and which of the assignment's windows
// hide while the assignment cannot be edited.

#include "ListWindowsTestSupport.h"

#include <QLabel>

namespace {

using listwindowstest::ListWindowsFixture;

TEST(PropertiesDocumentName, DropsWhatFollowsTheLastDot)
{
    // Only the last dot counts: "a.b.indd" keeps "a.b". A name without a dot stays whole, and
    // ".indd", whose only dot comes first, leaves nothing.
    const std::pair<const char*, const char*> cases[] = {{"Brochure.indd", "Brochure"},
                                                         {"a.b.indd", "a.b"},
                                                         {"Brochure", "Brochure"},
                                                         {".indd", ""},
                                                         {"", ""}};
    for (const auto& [file, shown] : cases)
        EXPECT_EQ(QMPropertiesWindow::DocumentName(QString::fromUtf8(file)), QString::fromUtf8(shown))
            << file;
}

class PropertiesFixture : public ListWindowsFixture
{
protected:
    void SetUp() override
    {
        ListWindowsFixture::SetUp();
        // The entries are loaded before the prefs are set, so the values below stand whatever the
        // sample holds for them.
        Load(assignmenttest::PackageEntries());
        assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Spring issue")));
        // Language and Comments are left empty on purpose, so that the window has to show its word
        // for unspecified values in both languages.
        assignment->SetPref(QStringLiteral("Language"), Variant(QString()));
        assignment->SetPref(QStringLiteral("Comments"), Variant(QString()));
        // Stored with its extension; the window is expected to show "Brochure" only.
        assignment->SetPref(QStringLiteral("DocumentFile"), Variant(QStringLiteral("Brochure.indd")));
        assignment->SetPref(QStringLiteral("QuillmateVersion"), Variant(QStringLiteral("1.9.7")));
        assignment->SetPref(QStringLiteral("InDesignVersion"), Variant(QStringLiteral("7.0")));
    }
    QMPropertiesWindow* Properties() const { return Window<QMPropertiesWindow>(); }
};

TEST_F(PropertiesFixture, SevenLinesInEitherLanguageWithUnspecifiedForEmptyValues)
{
    struct Case
    {
        bool german;
        QString title;
        // The message split at its newlines. The empty fifth entry is a blank line, and the empty
        // last one means that the text ends with a newline.
        QStringList lines;
    };
    const Case cases[] = {
        {false,
         "Properties",
         {"Name: Spring issue", "Language: Unspecified", "Comments: Unspecified", "Document: Brochure", "",
          "Created by Quillmate Version 1.9.7", "Using InDesign® Version 7.0", ""}},
        {true,
         "Eigenschaften",
         {"Name: Spring issue", "Sprache: Nicht spezifiziert", "Anmerkungen: Nicht spezifiziert",
          "Dokument: Brochure", "", "Erstellt mit Quillmate Version 1.9.7", "Mit InDesign® Version 7.0", ""}},
    };
    for (const Case& c : cases) {
        // The language changes before the window is shown again, so the second pass checks that a
        // window already used for English takes on the German texts.
        UseLanguage(c.german);
        ShowWindow(QMPropertiesWindow::kWindowID);
        ASSERT_TRUE(Properties()->isVisible());
        EXPECT_EQ(Properties()->labMessage()->text().split(QLatin1Char('\n')), c.lines) << c.german;
        EXPECT_EQ(Properties()->labTitle()->text(), c.title);
        // Qt keeps the "[*]" placeholder in the title it returns, so it is removed before
        // comparing.
        EXPECT_EQ(Properties()->windowTitle().remove(QStringLiteral("[*]")), c.title);
    }
}

TEST_F(PropertiesFixture, WhileTheAssignmentIsExportedTheListsHideAndThePropertiesStay)
{
    // Also registers the four windows; the lambda below uses the looked-up window without a null
    // check and depends on this.
    for (const int32_t id : {102, 103, 104, 105})
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), id, true, false);
    Notify(QStringLiteral("Shown"));
    const auto visible = [this](int32_t id) {
        return VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), id)->isVisible();
    };
    // Confirms that all four are visible to begin with, so that a window hidden later was hidden
    // by the export.
    for (const int32_t id : {102, 103, 104, 105})
        EXPECT_TRUE(visible(id)) << id;
    assignment->SetPref(QStringLiteral("Exported"), Variant(true));
    ASSERT_TRUE(assignment->IsExported());
    // The visibility is checked only after this notification; setting the pref changes the
    // assignment's state, and the notification tells the windows.
    Notify(QStringLiteral("Exported"));
    // 102 has to stay while 103, 104 and 105 hide, so hiding all the windows of the assignment
    // would fail here.
    EXPECT_TRUE(visible(102));
    for (const int32_t id : {103, 104, 105})
        EXPECT_FALSE(visible(id)) << id;
}

} // namespace
