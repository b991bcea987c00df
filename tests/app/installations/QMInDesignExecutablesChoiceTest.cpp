// The choice of installation per job against the user's preferred one, on
// real layout-host bundles of versions 7.0.4 (CS5), 7.5.3 (CS5.5) and 8.0.0
// (CS6), with the dialogs' texts in English and German.
#include "app/LayoutInstallationsSupport.h"
#include "framework/OpenDialog.h"

#include <QtEndian>

namespace {

using sessiontest::e_DialogResult;

// A test names the groups to install and the preferred one, hands the scanned list a document or a
// version text, and compares the group of the entry that comes back. The dialogs shown and the
// lines logged tell by which way the list reached its choice.
class InDesignChoiceTest : public sessiontest::InstallationsFixture
{
protected:
    // The bundles of the groups asked for, scanned; the preferred one named.
    std::shared_ptr<QMInDesignExecutables> ListOf(const QStringList& groups, const QString& preferred)
    {
        // Looked up with at(), which throws for a group outside these three, so a mistyped group
        // ends the test rather than installing a bundle without a version.
        const std::map<QString, QString> versions{{QStringLiteral("CS5"), QStringLiteral("7.0.4")},
                                                  {QStringLiteral("CS5.5"), QStringLiteral("7.5.3")},
                                                  {QStringLiteral("CS6"), QStringLiteral("8.0.0")}};
        for (const QString& group : groups)
            bundles[group] = Install(QStringLiteral("Layouthost ") + group, versions.at(group));
        // The scan comes after the last bundle is in place, because the count below expects one
        // entry per group asked for.
        auto list = ScannedList();
        EXPECT_EQ(list->GetDataValues().size(), static_cast<size_t>(groups.size()));
        // An empty name leaves the preference as the scan set it. Otherwise the group must be
        // among those installed: for another one, bundles[preferred] would insert and return an
        // empty path. The ID is read from the entry, so no test relies on the order in which the
        // scan numbers them.
        if (!preferred.isEmpty())
            list->SetPreferredInDesignExecutableID(EntryOf(list, bundles[preferred])->GetID().ToInt32());
        return list;
    }
    // A binary document of the version.
    FolderItemPtr Document(int32_t major, int32_t minor)
    {
        // The version follows 29 bytes of header: 16 zeros, the 8 letters, one byte of 1 and 4
        // zeros. Major and minor are 32-bit little-endian words at offsets 29 and 33, so 7.5 is
        // written as 07 00 00 00 05 00 00 00 and the file is 37 bytes long.
        QByteArray bytes(16, '\0');
        bytes += QByteArray("DOCUMENT") + '\x01' + QByteArray(4, '\0');
        char word[4];
        qToLittleEndian(major, word);
        bytes += QByteArray(word, 4);
        qToLittleEndian(minor, word);
        bytes += QByteArray(word, 4);
        // The version is part of the file name, so documents of several versions can stand side by
        // side in one test.
        const QString path = Path(QStringLiteral("docs/Brochure %1.%2.indd").arg(major).arg(minor));
        QDir().mkpath(Path(QStringLiteral("docs")));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes are flushed when the QFile goes out of scope at the return, which is before
        // the caller can pass the document on.
        file.write(bytes);
        return FolderItem::FromPath(path);
    }
    QString GroupOf(const QMInDesignExecutablePtr& entry)
    {
        // A refusal becomes the text "nil", so it can stand in the same comparison as a group name
        // and a null entry is not dereferenced.
        return entry ? entry->GetVersionGroup() : QStringLiteral("nil");
    }

    // The bundle path by group, filled by ListOf and used there to find the preferred entry.
    std::map<QString, QString> bundles;
};

TEST_F(InDesignChoiceTest, ANewerPreferredInstallationTakesAnOlderDocumentWithoutAsking)
{
    // CS5 would match version 7.0 exactly. Its presence shows that the preferred CS6 wins by
    // preference and not for want of an older one.
    const auto list = ListOf({"CS5", "CS5.5", "CS6"}, QStringLiteral("CS6"));
    EXPECT_EQ(GroupOf(list->GetInDesignExecutableForCreatingFrettleSet(Document(7, 0))),
              QStringLiteral("CS6"));
    EXPECT_EQ(GroupOf(list->GetInDesignExecutableForGeneratingDocument(QStringLiteral("7.0"))),
              QStringLiteral("CS6"));
    EXPECT_TRUE(dialogs.empty());
    // One line from the creating call and one from the generating call.
    EXPECT_EQ(
        LinesContaining(sessiontest::Level::Info, QStringLiteral(" : Using preferred InDesign executable."))
            .size(),
        2);
}

TEST_F(InDesignChoiceTest, AnOlderPreferredInstallationAsksBeforeANewerOneIsUsed)
{
    // Version 7.5 belongs to CS5.5, so the preferred CS5 (7.0) is too old for the document while a
    // fitting installation exists.
    const auto list = ListOf({"CS5", "CS5.5"}, QStringLiteral("CS5"));
    const FolderItemPtr document = Document(7, 5);
    struct Case
    {
        const char* what;
        std::optional<e_DialogResult> answer; // none: remembered OK, no dialog
        const char* chosen;
    };
    // The remembered answer comes last: once the preference is set it suppresses the dialog, and
    // the two cases that expect to be asked would fail after it.
    for (const Case& c :
         {Case{"OK", e_DialogResult::OK, "CS5.5"}, Case{"Cancel", e_DialogResult::Cancel, "nil"},
          Case{"remembered OK", std::nullopt, "CS5.5"}}) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        if (c.answer) {
            answers = {*c.answer};
        } else {
            VizuModule_Preferences::SetUserPref(
                QStringLiteral("QM1.9.6_NeverShowWarning_UsingInDesignVersionInstead"), false, true, 1);
        }
        // Cancel gives no installation at all; the list does not fall back to the preferred one.
        EXPECT_EQ(GroupOf(list->GetInDesignExecutableForCreatingFrettleSet(document)),
                  QString::fromLatin1(c.chosen));
        EXPECT_EQ(DialogKeys(),
                  c.answer ? QStringList{QStringLiteral("UsingInDesignVersionInstead")} : QStringList());
    }
}

TEST_F(InDesignChoiceTest, ADocumentNewerThanEveryInstallationIsRefusedWithItsGroup)
{
    const auto list = ListOf({"CS5", "CS5.5"}, QStringLiteral("CS5"));
    EXPECT_FALSE(list->GetInDesignExecutableForCreatingFrettleSet(Document(8, 0)));
    EXPECT_FALSE(list->GetInDesignExecutableForGeneratingDocument(QStringLiteral("8.0")));
    EXPECT_EQ(DialogKeys(), (QStringList{"NoInDesignVersionFound", "NoInDesignVersionFound"}));
    // The two ways word the version differently. The words 8 and 0 read from the document are
    // logged as "8", while the text passed for generating appears unchanged as "8.0". The closing
    // quote keeps one search from matching the other's line.
    EXPECT_EQ(LinesContaining(sessiontest::Level::Warning,
                              QStringLiteral(" : No InDesign executable found with version \"8\"."))
                  .size(),
              1);
    EXPECT_EQ(LinesContaining(sessiontest::Level::Warning,
                              QStringLiteral(" : No InDesign executable found with version \"8.0\"."))
                  .size(),
              1);
}

// Only versions 3 to 8 are read; the user learns whether the document is
// newer than that or unreadable.
TEST_F(InDesignChoiceTest, VersionsOutsideThreeToEightAreRefusedWithTheirCause)
{
    // The one installation is also the preferred one and the newest version accepted, so no
    // question about another installation can mix with the range check.
    const auto list = ListOf({"CS6"}, QStringLiteral("CS6"));
    struct Case
    {
        int32_t major;
        int32_t minor;
        const char* dialog; // empty: accepted
        const char* named;  // what the message names
    };
    // The rows sit on the edges: 3.0 and 8.0 are accepted, 2.9 is just below and 8.1 just above.
    // The last shows that the minor number counts at the upper end too.
    for (const Case& c :
         {Case{8, 0, "", ""}, Case{3, 0, "", ""},
          Case{8, 1, "CreateFrettleSetNewerDocument", "InDesign® version 8.1, which is newer"},
          Case{15, 1, "CreateFrettleSetNewerDocument", "InDesign® version 15.1, which is newer"},
          Case{2, 9, "CreateFrettleSetInvalidDocument", "could not determine the version"}}) {
        SCOPED_TRACE(testing::Message() << c.major << '.' << c.minor);
        dialogs.clear();
        const auto chosen = list->GetInDesignExecutableForCreatingFrettleSet(Document(c.major, c.minor));
        // A row that names a dialog expects no installation, a row with an empty name expects one.
        EXPECT_EQ(chosen == nullptr, *c.dialog != '\0');
        EXPECT_EQ(DialogKeys().join(QLatin1Char(',')), QString::fromLatin1(c.dialog));
        // QString::contains is true for an empty text, so this check passes for the accepted rows,
        // where the comparison of the dialog keys does the work. The expected text is read as
        // UTF-8 because it holds the ® sign.
        EXPECT_TRUE(DialogTexts().join(QLatin1Char('\n')).contains(QString::fromUtf8(c.named)))
            << DialogTexts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(InDesignChoiceTest, AnEmptyListChoosesNothingAndShowsNothing)
{
    const auto list = ScannedList();
    EXPECT_FALSE(list->GetInDesignExecutableForCreatingFrettleSet(Document(7, 0)));
    EXPECT_FALSE(list->GetInDesignExecutableForGeneratingDocument(QStringLiteral("7.0")));
    EXPECT_FALSE(list->GetInDesignExecutableForAssignment(QStringLiteral("7.0")));
    EXPECT_TRUE(dialogs.empty());
    // Three calls, three lines: creating, generating and assignment each log the empty list.
    EXPECT_EQ(
        LinesContaining(sessiontest::Level::Warning, QStringLiteral(" : No InDesign executables.")).size(),
        3);
}

TEST_F(InDesignChoiceTest, AssignmentsTakeTheBestInstallationWhateverIsPreferred)
{
    const auto list = ListOf({"CS5", "CS5.5", "CS6"}, QStringLiteral("CS5"));
    // An exact match is taken although CS5 is preferred and CS6 is newer.
    EXPECT_EQ(GroupOf(list->GetInDesignExecutableForAssignment(QStringLiteral("7.5"))),
              QStringLiteral("CS5.5"));
    // Nothing reaches version 9, yet the newest installation is handed out, where creating and
    // generating refuse a version above the newest one.
    EXPECT_EQ(GroupOf(list->GetInDesignExecutableForAssignment(QStringLiteral("9"))), QStringLiteral("CS6"));
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(InDesignChoiceTest, TheDialogsFillTheirGroupsInEnglishAndGerman)
{
    const auto list = ListOf({"CS5", "CS5.5"}, QStringLiteral("CS5"));
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        qmtest::UseProgramLanguages(german);
        dialogs.clear();
        answers = {e_DialogResult::Cancel};
        // The order fixes the indexes below. Version 7.5 asks whether CS5.5 may replace CS5 and
        // becomes dialogs[0]; version 8 finds nothing and becomes dialogs[1].
        list->GetInDesignExecutableForGeneratingDocument(QStringLiteral("7.5"));
        list->GetInDesignExecutableForGeneratingDocument(QStringLiteral("8"));
        ASSERT_EQ(dialogs.size(), 2u);
        for (const auto& dialog : dialogs) {
            EXPECT_EQ(dialog.width, 560);
            const QString texts = dialog.title + dialog.message + dialog.explanation;
            // A percent sign left in a text would be a placeholder such as %1 that was not filled.
            EXPECT_FALSE(texts.contains(QLatin1Char('%'))) << texts.toStdString();
        }
        if (german) {
            EXPECT_TRUE(dialogs[0].message.contains(QStringLiteral("CS5")) &&
                        dialogs[0].message.contains(QStringLiteral("CS5.5")));
            // The title names the group, so the version text "8" has been turned into CS6.
            EXPECT_TRUE(dialogs[1].title.startsWith(QStringLiteral("Kein InDesign® CS6 ")));
        } else {
            EXPECT_EQ(dialogs[0].message,
                      QStringLiteral("Quillmate cannot use your preferred InDesign CS5 with this "
                                     "document so instead it will use InDesign CS5.5."));
            EXPECT_EQ(dialogs[1].title, QStringLiteral("No InDesign® CS6 or higher found."));
            EXPECT_EQ(dialogs[0].cancelCaption, QStringLiteral("Cancel"));
            EXPECT_FALSE(dialogs[0].showAlternate);
        }
    }
}

} // namespace

namespace {

TEST_F(InDesignChoiceTest, AnApplicationPickedInTheOpenDialogIsAddedOnce)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.5.3"));
    const auto list = QMInDesignExecutables::GetNewInstance(7, false);
    NewSession();
    FolderItemPtr answer;
    // The script reads answer by reference each time the dialog opens, so assigning it between the
    // calls changes what the user "picks". It starts as null, a dialog closed without a choice.
    OpenDialog::SetTestScript([&](const OpenDialog::Request& request) {
        EXPECT_EQ(request.pick, OpenDialog::e_Pick::Bundle);
        return answer;
    });
    EXPECT_FALSE(list->AddInDesignExecutable());
    answer = FolderItem::FromPath(bundle);
    EXPECT_TRUE(list->AddInDesignExecutable());
    // Picking the same bundle again succeeds as well, but the list must still hold one entry at
    // the end.
    EXPECT_TRUE(list->AddInDesignExecutable());
    // An ordinary folder is refused, and the count below shows that it left no entry.
    answer = FolderItem::FromPath(Path(QStringLiteral("sets")));
    EXPECT_FALSE(list->AddInDesignExecutable());
    // The script refers to locals of this test, so it is removed before the first ASSERT that
    // could leave the function early.
    OpenDialog::SetTestScript({});
    ASSERT_EQ(list->GetDataValues().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QMInDesignExecutable>(list->GetDataValues().front()));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("prefs/Quillmate.InDesignVersions"))));
}

} // namespace
