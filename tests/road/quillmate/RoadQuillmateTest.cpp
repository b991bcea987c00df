// The road's Quillmate steps, driven through window 1 with the running layout
// host: a Frettle Set made from a sample, an assignment added, named and
// exported; later the recipient's ".qmas" imported with the Import button and
// the document generated. What each step leaves lies in the road's folder.
#include "app/LayoutInstallationsSupport.h"
#include "app/QMFileType.h"
#include "app/QMFolderType.h"
#include "common/FileContents.h"
#include "common/GuiTestHelpers.h"
#include "common/IdmlPackages.h"
#include "common/ProgramLanguages.h"
#include "common/TextFit.h"
#include "framework/OpenDialog.h"
#include "framework/SaveDialog.h"
#include "framework/XmlDocument.h"
#include "idml/IDML_Story.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/QMAssignment.h"
#include "model/QMFrettleSet.h"
#include "road/RoadFolder.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMModule_Windows.h"

#include <map>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

namespace WM = VizuModule_WindowManager;

// The sample the road starts from: its text sits inside XML elements.
QString SampleName()
{
    const QByteArray chosen = qgetenv("QM_ROAD_SAMPLE");
    return chosen.isEmpty() ? QStringLiteral("article-nested-xml.idml") : QString::fromLocal8Bit(chosen);
}

// Runs the action on the modal dialog once it shows, from its own event loop.
void WhenShown(const std::function<void(QDialog*)>& action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

// Empty when "unzip -t" finds the archive sound, else what it said.
QString UnzipTestProblem(const QString& archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    if (!unzip.waitForFinished(60000)) return QStringLiteral("unzip did not finish");
    const QString output = QString::fromUtf8(unzip.readAll());
    return unzip.exitCode() == 0 && output.contains(QStringLiteral("No errors detected")) ? QString()
                                                                                          : output;
}

// Each story's text as the program's IDML model reads it, by entry name.
std::map<QString, QString> StoryTexts(const QString& package)
{
    std::map<QString, QString> texts;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(package)) {
        if (!entry.name.startsWith(QLatin1String("Stories/"))) continue;
        const XmlDocumentPtr document = XmlDocument::Create();
        document->LoadXml(entry.bytes);
        const XmlNode story = document->DocumentElement().FirstChildNamed(QStringLiteral("Story"));
        if (story) texts[entry.name] = IDML_Story::New(story)->ToString();
    }
    return texts;
}

std::map<QString, QByteArray> Entries(const QString& package)
{
    std::map<QString, QByteArray> entries;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(package))
        entries[entry.name] = entry.bytes;
    return entries;
}

// The names of the entries that differ between the packages or lie in one only.
QStringList Differing(const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b)
{
    QStringList names;
    for (const auto& [name, bytes] : a)
        if (const auto found = b.find(name); found == b.end() || found->second != bytes) names << name;
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names << name;
    return names;
}

class RoadQuillmate : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        QMFileType::Setup();
        QMFolderType::Setup();
        qmtest::SetupProgramLocalization();
        qmtest::UseBothTextSystems(QStringLiteral("en_US"));
        QMModule_Windows::Setup();
        VizuConstUtil_Busy::Setup();
        QDir().mkpath(QStringLiteral(QM_SCREENSHOT_DIR));
        bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("8.0.0"));
        const auto list = ScannedList();
        session = sessions.front();
        const auto entry = EntryOf(list, bundle);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(Run(entry));
        session->AttachListener(&listener);
        OpenDialog::SetTestScript(
            [this](const OpenDialog::Request&) { return FolderItem::FromPath(opened); });
        SaveDialog::SetTestScript([this](const SaveDialog::Request&) { return FolderItem::FromPath(saved); });
        session->SetupUI();
        WM::ShowWindowAndNotify(session.get(), 1, true, true);
        window = qobject_cast<QMAssignmentsWindow*>(WM::GetRegisteredWindow(session.get(), 1));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
    }
    void TearDown() override
    {
        if (session) session->DetachListener(&listener);
        OpenDialog::SetTestScript({});
        SaveDialog::SetTestScript({});
        Quit();
        InstallationsFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        QMFolderType::Takedown();
        QMFileType::Takedown();
    }

    std::shared_ptr<QMFrettleSet> set() { return session->GetCurrentFrettleSet(); }
    static bool Idle() { return !VizuModule_Tasks::IsTaskRunning(); }
    static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5)); }
    // Clicks the button and waits for the task it starts to end; the task's result.
    VizuModule_Tasks::e_TaskResult ClickToEnd(VizuButton* button)
    {
        const qsizetype before = listener.messages.count(QStringLiteral("Finished Task"));
        EXPECT_TRUE(button->isEnabled());
        Click(button);
        EXPECT_TRUE(windowtest::WaitFor(
            [&] { return listener.messages.count(QStringLiteral("Finished Task")) > before && Idle(); },
            240000))
            << log.Messages().join("\n").toStdString();
        return VizuTask::GetLastTaskResult();
    }
    void Refresh()
    {
        session->SetChanged(Variant(0), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
    }
    void SelectOnly(const std::shared_ptr<QMAssignment>& member)
    {
        set()->SetSelected({member->GetID()});
        session->SetChanged(Variant(1), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
    }
    void Shot(const QString& name)
    {
        windowtest::FlushEvents();
        QTest::qWait(50);
        windowtest::SaveWindowScreenshot(*window, QStringLiteral("road_") + name + QStringLiteral("_en"));
        EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList()) << name.toStdString();
    }
    std::shared_ptr<QMAssignment> MemberNamed(const QString& name)
    {
        for (const Variant& id : set()->GetDataKeys())
            if (const auto member = set()->GetAssignmentByID(id);
                member->GetPref(QStringLiteral("Name")).ToText() == name)
                return member;
        return nullptr;
    }
    // The cell editor open in the list, if any.
    QLineEdit* OpenEditor() const
    {
        for (QLineEdit* editor : window->lsbAssignments()->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    void OpenTheRoadsSet()
    {
        opened = roadtest::In(QStringLiteral("Road.qmts"));
        Click(window->bbnOpenFrettleSet());
        ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && set()->IsOpen() && set()->HasData(); }, 60000))
            << log.Messages().join("\n").toStdString();
        Refresh();
    }

    QString bundle;
    std::shared_ptr<QMSession> session;
    QMAssignmentsWindow* window = nullptr;
    sessiontest::RecordingListener listener{QStringLiteral("road")};
    QString opened;
    QString saved;
};

TEST_F(RoadQuillmate, MakeASetAddAnAssignmentAndExportIt)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    // The samples are read-only: the layout document is a copy.
    ASSERT_TRUE(QDir().mkpath(roadtest::In(QStringLiteral("docs"))));
    opened = roadtest::In(QStringLiteral("docs/Road.indd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SAMPLES_DIR "/idml/") + SampleName(), opened));
    QFile::setPermissions(opened, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    saved = roadtest::In(QStringLiteral("Road.qmts"));
    Shot(QStringLiteral("empty_state"));
    ASSERT_EQ(ClickToEnd(window->bbnCreateFrettleSet()), VizuModule_Tasks::e_TaskResult::Succeeded);
    ASSERT_TRUE(windowtest::WaitFor([&] { return set()->IsOpen(); }));
    Refresh();

    // Add: the new row's Name cell opens for typing.
    const size_t before = set()->GetDataKeys().size();
    Click(window->bbnAddAssignment());
    ASSERT_TRUE(windowtest::WaitFor(
        [&] { return Idle() && set()->GetDataKeys().size() == before + 1 && OpenEditor(); }, 60000));
    const auto member = set()->GetAssignmentByID(set()->GetDataKeys().back());
    ASSERT_TRUE(member);
    QLineEdit* editor = OpenEditor();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Road"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(windowtest::WaitFor(
        [&] {
            return Idle() && !set()->IsDirty() &&
                   member->GetPref(QStringLiteral("Name")).ToText() == QStringLiteral("Road");
        },
        20000));
    Shot(QStringLiteral("named"));

    // Export through the button, the export dialog answered with its default.
    SelectOnly(member);
    opened = roadtest::In(QStringLiteral("export"));
    ASSERT_TRUE(QDir().mkpath(opened));
    WhenShown([](QDialog* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isDefault()) button->click();
    });
    ClickToEnd(window->bbnExportAssignment());
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && member->IsExported(); }, 120000));
    const QStringList made = QDir(opened).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(UnzipTestProblem(opened + QLatin1Char('/') + made.front()), QString());
    Refresh();
    Shot(QStringLiteral("exported"));
}

TEST_F(RoadQuillmate, ImportTheReturnAndGenerateTheDocument)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    OpenTheRoadsSet();
    const auto member = MemberNamed(QStringLiteral("Road"));
    ASSERT_TRUE(member);
    ASSERT_TRUE(member->IsExported());
    const QString folder = member->GetFolder()->NativePath();
    const QString returned = roadtest::In(QStringLiteral("Return.qmas"));
    const std::map<QString, QByteArray> sent = Entries(returned);
    ASSERT_FALSE(sent.empty());

    // Import with the button.
    SelectOnly(member);
    opened = returned;
    ClickToEnd(window->bbnImportAssignment());
    ASSERT_TRUE(windowtest::WaitFor([&] {
        const auto now = set()->GetAssignmentByID(member->GetID());
        return Idle() && now && !now->IsExported();
    })) << log.Messages().filter(QStringLiteral("mport")).join(QLatin1Char('\n')).toStdString();
    Refresh();
    Shot(QStringLiteral("imported"));

    // The returned assignment's other files are those that were exported.
    const QStringList exported = QDir(roadtest::In(QStringLiteral("export"))).entryList(QDir::Files);
    ASSERT_EQ(exported.size(), 1);
    const std::map<QString, QByteArray> package =
        Entries(roadtest::In(QStringLiteral("export/")) + exported.front());
    for (const auto& [name, bytes] : sent) {
        if (name == QLatin1String("Original.idml") || name.startsWith(QLatin1String("Previews/"))) {
            EXPECT_EQ(bytes, package.at(QStringLiteral("Assignment/") + name)) << name.toStdString();
        }
    }
    EXPECT_EQ(qmtest::ReadBytes(folder + QStringLiteral("/Frettled.idml")),
              sent.at(QStringLiteral("Frettled.idml")));
    // "Frettled.idml" against "Original.idml": one story differs, by the edit.
    const QString frettled = folder + QStringLiteral("/Frettled.idml");
    const QString original = roadtest::In(QStringLiteral("Road.qmts/Base/Original.idml"));
    EXPECT_EQ(UnzipTestProblem(frettled), QString());
    EXPECT_EQ(qmtest::MimetypeHeaderProblem(frettled), QString());
    const QStringList changed = Differing(Entries(original), Entries(frettled));
    ASSERT_EQ(changed.size(), 1) << changed.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(changed.front().startsWith(QStringLiteral("Stories/")));
    const QString before = StoryTexts(original)[changed.front()];
    const QString after = StoryTexts(frettled)[changed.front()];
    EXPECT_EQ(QString(after).remove(roadtest::EditedText()), before) << after.toStdString();
    // The note travels in the assignment's notes file.
    EXPECT_TRUE(qmtest::ReadText(folder + QStringLiteral("/Notes.xml")).contains(roadtest::NoteText()));

    // Generate Document through the running layout host.
    SelectOnly(member);
    saved = roadtest::In(QStringLiteral("Generated.indd"));
    QFile::remove(saved);
    answers = {VizuConstUtil_Dialog::e_DialogResult::Alternate}; // not opened afterwards
    ASSERT_EQ(ClickToEnd(window->bbnGenerateDocument()), VizuModule_Tasks::e_TaskResult::Succeeded);
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(UnzipTestProblem(saved), QString());
    const std::map<QString, QString> texts = StoryTexts(saved);
    EXPECT_EQ(texts.at(changed.front()), after) << "the edit comes out as typed";
    QStringList added;
    const std::map<QString, QString> edited = StoryTexts(frettled);
    for (const auto& [name, text] : texts)
        if (!edited.count(name)) added << text;
    EXPECT_EQ(added, QStringList{roadtest::NoteText()}) << "the note's frame holds the one new story";
    // The running host opens it: the edited text, and the note as a frame on the notes layer.
    const ScriptResult reply = ScriptClient::Send(
        ScriptSocket::NameForBundle(bundle),
        ScriptProtocol::Request(
            QStringLiteral("var d = app.open(File(\"%1\"), false);\n"
                           "var notes = [];\n"
                           "var spreads = d.spreads.everyItem().getElements();\n"
                           "for (var s = 0; s < spreads.length; s++) {\n"
                           "  var frames = spreads[s].textFrames.everyItem().getElements();\n"
                           "  for (var f = 0; f < frames.length; f++)\n"
                           "    if (frames[f].itemLayer.name.indexOf(\"Quillmate Notes\") == 0) "
                           "notes.push(frames[f].contents);\n"
                           "}\n"
                           "var edited = 0;\n"
                           "for (var i = 0; i < d.stories.length; i++)\n"
                           "  if (d.stories[i].contents.indexOf(\"%2\") >= 0) edited++;\n"
                           "d.close(SaveOptions.NO);\n"
                           "notes.join(\"|\") + \" edited \" + edited;")
                .arg(saved, roadtest::EditedText()),
            120000),
        130000);
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.result, roadtest::NoteText() + QStringLiteral(" edited 1"));
    // Placing the note touches only the layers, the spread, its story, the styles and the swatches.
    for (const QString& name : Differing(Entries(frettled), Entries(saved)))
        EXPECT_TRUE(name == QLatin1String("designmap.xml") || name.startsWith(QLatin1String("Spreads/")) ||
                    name.startsWith(QLatin1String("Stories/")) ||
                    name == QLatin1String("Resources/Styles.xml") ||
                    name == QLatin1String("Resources/Graphic.xml"))
            << name.toStdString();
}

} // namespace
