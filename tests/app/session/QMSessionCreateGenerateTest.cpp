// The session's half of creating a Frettle Set and of generating a document:
// the questions asked, their order, and what ends the command before a task
// starts. No layout host runs here: the commands end at the choice of the
// installation or earlier.
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/LayoutInstallationsSupport.h"
#include "common/ProgramLanguages.h"
#include "common/Samples.h"
#include "framework/OpenDialog.h"
#include "framework/SaveDialog.h"
#include "library/core/VizuConstUtil_Language.h"
#include "tests/common/TestPaths.h"

namespace {

class SessionCreateGenerateTest : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        QMFileType::Setup();
        QMFolderType::Setup();
        Install(QStringLiteral("Layouthost"), QStringLiteral("8.0.0"));
        list = ScannedList();
        session = sessions.front();
        session->AttachListener(&listener);
        OpenDialog::SetTestScript([this](const OpenDialog::Request& request) {
            opened.push_back(request);
            return openAnswer;
        });
        SaveDialog::SetTestScript([this](const SaveDialog::Request& request) {
            saved.push_back(request);
            if (saveAnswers.empty()) return FolderItemPtr();
            const QString path = saveAnswers.front();
            saveAnswers.pop_front();
            return FolderItem::FromPath(path);
        });
    }
    void TearDown() override
    {
        OpenDialog::SetTestScript({});
        SaveDialog::SetTestScript({});
        session->DetachListener(&listener);
        VizuConstUtil_Busy::SetFree(QStringLiteral("InDesignTask"));
        QMFileType::Takedown();
        QMFolderType::Takedown();
        InstallationsFixture::TearDown();
    }

    // A sample package copied under the name, as a layout document.
    FolderItemPtr Document(const QString& name)
    {
        QDir().mkpath(Path(QStringLiteral("docs")));
        const QString path = Path(QStringLiteral("docs/") + name);
        EXPECT_TRUE(QFile::copy(qmtest::paths::Samples(u"/idml/four-pages-layers.idml"), path));
        return FolderItem::FromPath(path);
    }
    QStringList Told(const QString& prefix) const { return listener.messages.filter(prefix); }

    std::shared_ptr<QMInDesignExecutables> list;
    std::shared_ptr<QMSession> session;
    sessiontest::RecordingListener listener{QStringLiteral("window")};
    std::vector<OpenDialog::Request> opened;
    std::vector<SaveDialog::Request> saved;
    FolderItemPtr openAnswer;
    std::deque<QString> saveAnswers;
};

TEST_F(SessionCreateGenerateTest, ACancelledDocumentDialogEndsTheCreateWithItsNotice)
{
    session->CreateFrettleSet();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().title, QStringLiteral("Quillmate : Select File"));
    EXPECT_EQ(opened.front().filter, QStringLiteral("InDesign Document (*.indd *.indt *.indb)"));
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(Told(QStringLiteral("Didn't")), QStringList{"Didn't Create Frettle Set"});
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("InDesignTask")));
}

// A German dialog names the kinds of file it offers in German too.
TEST_F(SessionCreateGenerateTest, TheFileTypesAreNamedInTheProgramsLanguage)
{
    struct Case
    {
        const char* code;
        FileTypePtr type;
        const char* filter;
    };
    const Case cases[] = {
        {"en_US", QMFileType::InDesignDocument(), "InDesign Document (*.indd *.indt *.indb)"},
        {"de_DE", QMFileType::InDesignDocument(), "InDesign-Dokument (*.indd *.indt *.indb)"},
        {"de_DE", QMFileType::QuillmateFrettleSet(), "Quillmate-Frettle-Set (*.qmts)"},
        {"de_DE", QMFolderType::QuillmateFrettleSet(), "Quillmate-Frettle-Set (*.qmts)"},
    };
    for (const Case& c : cases) {
        qmtest::UseProgramLanguages(QString::fromLatin1(c.code));
        EXPECT_EQ(QMSession::DialogFilter(c.type), QString::fromUtf8(c.filter)) << c.code;
    }
    qmtest::UseProgramLanguages(QStringLiteral("en_US"));
}

TEST_F(SessionCreateGenerateTest, AnInvalidDocumentShowsItsAlertAndNoFolderDialog)
{
    sessiontest::WriteText(Path(QStringLiteral("docs/Bad.indd")), QStringLiteral("not a layout document"));
    openAnswer = FolderItem::FromPath(Path(QStringLiteral("docs/Bad.indd")));
    session->CreateFrettleSet();
    EXPECT_TRUE(saved.empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().message,
              VizuConstUtil_Language::GetTextMessage(QStringLiteral("DocumentNotCompatible"), false));
    EXPECT_EQ(Told(QStringLiteral("Didn't")), QStringList{"Didn't Create Frettle Set"});
}

TEST_F(SessionCreateGenerateTest, TheSetFolderDialogSuggestsTheTitleAndAsksAgainWhileThePlaceIsNotWritable)
{
    SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
    openAnswer = Document(QStringLiteral("Brochure.indd"));
    // A place inside a file can be neither written nor made.
    saveAnswers = {Path(QStringLiteral("docs/Brochure.indd/Brochure.qmts"))};
    session->CreateFrettleSet();

    ASSERT_EQ(saved.size(), 2u) << "asked again after the refusal, then cancelled";
    EXPECT_EQ(saved.front().fileName, QStringLiteral("Brochure.qmts"));
    EXPECT_EQ(saved.front().title, QStringLiteral("Create Frettle Set"));
    EXPECT_EQ(saved.front().saveCaption, QStringLiteral("Create"));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().message,
              VizuConstUtil_Language::GetTextMessage(QStringLiteral("ParentFolderNotWritable"), false));
    // The document's folder is where the next document dialog starts.
    EXPECT_EQ(session->GetDialogInitialDirectory(QStringLiteral("QM1.2.2_InitDir_CreateFrettleSet_Doc"))
                  ->NativePath(),
              Path(QStringLiteral("docs")));
    EXPECT_EQ(Told(QStringLiteral("Didn't")), QStringList{"Didn't Create Frettle Set"});
}

TEST_F(SessionCreateGenerateTest, AHeldLayoutTaskKeyMakesBothCommandsDoNothing)
{
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("InDesignTask")));
    VizuModule_Log::TestCapture quiet;
    session->CreateFrettleSet();
    session->GenerateDocument();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(listener.messages.isEmpty());
    EXPECT_TRUE(VizuConstUtil_Busy::IsBusy(QStringLiteral("InDesignTask")));
}

TEST_F(SessionCreateGenerateTest, APlaceNamedByACommandFileIsNeverReplaced)
{
    SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
    const FolderItemPtr document = Document(QStringLiteral("Brochure.indd"));
    const QString place = Path(QStringLiteral("sets/Brochure.qmts"));
    sessiontest::WriteText(place + QStringLiteral("/keep.txt"), QStringLiteral("mine"));
    EXPECT_FALSE(
        session->CreateFrettleSetFromDocument(FolderItem::FromPath(place), document, QString(), false));
    EXPECT_EQ(qmtest::ReadText(place + QStringLiteral("/keep.txt")), QStringLiteral("mine"));
    EXPECT_EQ(log.Messages(sessiontest::Level::Error).filter(QStringLiteral("CreateFrettleSetFromDocument")),
              (QStringList{"QMSession.CreateFrettleSetFromDocument : Something already exists at " + place +
                               ", not replacing it.",
                           "QMSession.CreateFrettleSetFromDocument : Didn't create Frettle Set."}));
}

TEST_F(SessionCreateGenerateTest, ThePreferencesAreWrittenWithTheirChecksumLine)
{
    const QString folder = Path(QStringLiteral("sets/New.qmts/Base"));
    QDir().mkpath(folder);
    const auto prefs = std::make_shared<Dictionary>(Dictionary{{"QuillmateVersion", "1.9.7b"},
                                                               {"InDesignVersion", "8.0.0"},
                                                               {"Name", "New"},
                                                               {"PDFFile", "New.pdf"},
                                                               {"DocumentFile", "New.indd"},
                                                               {"DocumentMD5", "00AB"},
                                                               {"PreviewsFolder", "Previews"},
                                                               {"OriginalFile", "Original.idml"},
                                                               {"FrettledFile", "Frettled.idml"}});
    ASSERT_TRUE(session->InstallPreferences(FolderItem::FromPath(folder), prefs));
    QStringList keys;
    for (const QString& line : qmtest::ReadText(folder + QStringLiteral("/Preferences.qmp"))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        keys << line.section(QLatin1Char('='), 0, 0);
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"DocumentFile", "DocumentMD5", "FrettledFile", "InDesignVersion", "MD5",
                                 "Name", "OriginalFile", "PDFFile", "PreviewsFolder", "QuillmateVersion"}));
    EXPECT_TRUE(prefs->HasKey(QStringLiteral("MD5"))) << "the table gains its checksum";
    EXPECT_FALSE(
        session->InstallPreferences(FolderItem::FromPath(Path(QStringLiteral("sets/Missing"))), prefs));
}

class SessionGenerateTest : public SessionCreateGenerateTest
{
protected:
    // An open set with two members, the second one selected.
    void OpenSet(const QString& madeBy)
    {
        const FolderItemPtr folder = MakeFrettleSet(QStringLiteral("Brochure"), {QStringLiteral("m1")});
        const auto set = session->GetCurrentFrettleSet();
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(set->OpenFolder(folder, false));
        set->GetBaseAssignment()->SetPref(QStringLiteral("InDesignVersion"), Variant(madeBy));
        set->GetBaseAssignment()->SetPref(QStringLiteral("DocumentFile"),
                                          Variant(QStringLiteral("Brochure.indt")));
    }
    void Select()
    {
        const auto set = session->GetCurrentFrettleSet();
        ASSERT_FALSE(set->GetDataValues().empty());
        set->SetSelected({std::dynamic_pointer_cast<QMAssignment>(set->GetDataValues().front())->GetID()});
    }
};

TEST_F(SessionGenerateTest, NothingSelectedOnlyNotifies)
{
    OpenSet(QStringLiteral("7.5"));
    session->GenerateDocument();
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(Told(QStringLiteral("Didn't")), QStringList{"Didn't Generate Document"});
}

TEST_F(SessionGenerateTest, TheFirstTimeNoticeComesOnceARunAfterTheFileWasChosen)
{
    // A set made by a version no installation here has: the choice ends the command.
    OpenSet(QStringLiteral("99.0"));
    Select();
    const QString target = Path(QStringLiteral("out/Out.indd"));
    sessiontest::WriteText(target, QStringLiteral("the old document"));
    saveAnswers = {target, target};
    session->GenerateDocument();
    session->GenerateDocument();

    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved.front().fileName, QStringLiteral("Brochure.indd"));
    // Titled by what it does, not by the question whether to save changes.
    EXPECT_EQ(saved.front().title, QStringLiteral("Generate Document"));
    EXPECT_EQ(saved.front().saveCaption, QStringLiteral("Save"));
    EXPECT_EQ(DialogKeys().filter(QStringLiteral("GenerateDocumentForFirstTime")).size(), 1);
    EXPECT_EQ(DialogKeys().filter(QStringLiteral("NoInDesignVersionFound")).size(), 2);
    EXPECT_EQ(qmtest::ReadText(target), QStringLiteral("the old document"))
        << "kept while nothing replaced it";
    EXPECT_EQ(Told(QStringLiteral("Didn't")),
              (QStringList{"Didn't Generate Document", "Didn't Generate Document"}));
}

TEST_F(SessionGenerateTest, TheNoteOpacityIsAHundredWhileItsSwitchIsOff)
{
    struct Case
    {
        bool on;
        int percent;
        int expected;
    };
    for (const Case c : {Case{false, 40, 100}, Case{true, 40, 40}, Case{true, 100, 100}}) {
        VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.9.0_NoteOpacity"), false, true,
                                            Variant(c.on));
        VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.9.0_NoteOpacityPercent"), false, true,
                                            Variant(c.percent));
        EXPECT_EQ(QMSession::NoteOpacityForGenerating(), c.expected) << c.on << " " << c.percent;
    }
}

} // namespace
