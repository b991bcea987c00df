// The road's Quillmate steps, driven through window kMain with the running layout
// host: a Frettle Set made from a sample, an assignment added, named and
// exported; later the recipient's ".qmas" imported with the Import button and
// the document generated. What each step leaves lies in the road's folder.
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/LayoutInstallationsSupport.h"
#include "common/FileContents.h"
#include "common/GuiTestHelpers.h"
#include "common/IdmlPackages.h"
#include "common/LayoutPackage.h"
#include "common/ProgramLanguages.h"
#include "common/TextFit.h"
#include "framework/AppBundle.h"
#include "framework/OpenDialog.h"
#include "framework/SaveDialog.h"
#include "framework/XmlDocument.h"
#include "idml/IDML_Story.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "road/quillmate/QuillmateRoad.h"
#include "road/quillmate/RoadPackages.h"
#include "road/RoadFolder.h"
#include "tests/common/TestPaths.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMModule_Windows.h"

#include <algorithm>
#include <map>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPolygonF>
#include <QProcess>
#include <QPushButton>
#include <QRectF>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTransform>
#include <QTreeWidget>
#include <QWindow>

namespace {

namespace WM = VizuModule_WindowManager;

// The package the road starts from: a sample's file name, "handmade" for
// the tests' own layout package, or "tagged" for that package with its first
// story's text opening with an XML element and a cross-reference source in
// it, where the recipient types. By default a sample whose text sits inside
// XML elements.
QString SampleName()
{
    const QByteArray chosen = qgetenv("QM_ROAD_SAMPLE");
    return chosen.isEmpty() ? QStringLiteral("article-nested-xml.idml") : QString::fromLocal8Bit(chosen);
}

// The layout document the road makes its set from, written at the path: the
// samples are read-only, so they are copied.
bool WriteLayoutDocument(const QString& path)
{
    if (SampleName() == QLatin1String("handmade")) return qmtest::WriteLayoutPackage(path);
    if (SampleName() == QLatin1String("tagged")) {
        std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
        for (qmtest::PackageEntry& entry : entries)
            if (entry.name == QLatin1String("Stories/Story_u300.xml"))
                entry.bytes.replace(
                    "<Content>Turned</Content>",
                    "<XMLElement Self=\"di2\" MarkupTag=\"XMLTag/article\"><CrossReferenceSource "
                    "Self=\"crs1\" "
                    "AppliedFormat=\"CrossReferenceFormat/u9\" Name=\"Ref\"><Content>5.5.</Content>"
                    "</CrossReferenceSource><Content>2 Turned</Content></XMLElement>");
        return qmtest::WritePackage(path, entries);
    }
    if (!QFile::copy(qmtest::paths::Samples(u"/idml/") + SampleName(), path)) return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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

using roadtest::Differing;
using roadtest::Entries;

// A name the notes objects are given, in the road's language.
QString NotesName(const char* what)
{
    return VizuConstUtil_Language::GetText(QStringLiteral("Title>>Script>>Notes") + QLatin1String(what),
                                           false);
}
QString NotesLayerName()
{
    return NotesName("LayerName");
}

QString XmlAttribute(const pugi::xml_node& element, const char* name)
{
    return QString::fromUtf8(element.attribute(name).value());
}

// What generating the document changed in "Frettled.idml" beyond placing the
// one note: its layer and story named in the document map, its frame added
// to one spread, the notes styles and swatches added; of what was there only
// the colour labels the export had set are emptied.
QStringList NotePlacingProblems(const std::map<QString, QByteArray>& frettled,
                                const std::map<QString, QByteArray>& generated)
{
    QStringList added;
    for (const auto& [name, bytes] : generated)
        if (!frettled.count(name)) added << name;
    if (added.size() != 1 || !added.front().startsWith(QLatin1String("Stories/Story_")))
        return {QStringLiteral("entries added: ") + added.join(QLatin1Char(','))};
    const QString story = added.front();
    const QString storyID = story.mid(QStringLiteral("Stories/Story_").size()).chopped(4);
    QStringList problems;
    QStringList spreads;
    for (const auto& [name, bytes] : frettled) {
        const auto found = generated.find(name);
        if (found == generated.end())
            problems << name + QStringLiteral(" is gone");
        else if (found->second == bytes)
            continue;
        else if (name.startsWith(QLatin1String("Spreads/")))
            spreads << name;
        else if (name != QLatin1String("designmap.xml") && name != QLatin1String("Resources/Styles.xml") &&
                 name != QLatin1String("Resources/Graphic.xml"))
            problems << name + QStringLiteral(" changed");
    }
    if (spreads.size() != 1) problems << QStringLiteral("spreads changed: ") + spreads.join(QLatin1Char(','));

    const roadtest::AttributeChange allowed = [&](const pugi::xml_node& element, const QString& attribute,
                                                  const QString& was, const QString& is) {
        const QString name = QString::fromUtf8(element.name());
        if (name == QLatin1String("Document") && attribute == QLatin1String("StoryList"))
            return is == was + QLatin1Char(' ') + storyID;
        return name == QLatin1String("KeyValuePair") && attribute == QLatin1String("Value") &&
               XmlAttribute(element, "Key") == QLatin1String("QM_RGB_VAL") && is.isEmpty();
    };
    // The elements the entry gains, each as "name|Name|Self|ParentStory|ItemLayer|src".
    const auto additions = [&](const QString& name) {
        pugi::xml_document before;
        pugi::xml_document after;
        const QByteArray& was = frettled.at(name);
        const QByteArray& is = generated.at(name);
        before.load_buffer(was.constData(), static_cast<size_t>(was.size()));
        after.load_buffer(is.constData(), static_cast<size_t>(is.size()));
        QString problem;
        std::vector<QStringList> found;
        for (const pugi::xml_node& element : roadtest::AddedElements(before, after, allowed, problem))
            found.push_back({QString::fromUtf8(element.name()), XmlAttribute(element, "Name"),
                             XmlAttribute(element, "Self"), XmlAttribute(element, "ParentStory"),
                             XmlAttribute(element, "ItemLayer"), XmlAttribute(element, "src")});
        if (!problem.isEmpty()) problems << name + QStringLiteral(": ") + problem;
        return found;
    };

    // The document map: the notes layer and the note's story.
    QString layer;
    QStringList map;
    for (const QStringList& element : additions(QStringLiteral("designmap.xml"))) {
        if (element[0] == QLatin1String("Layer") &&
            element[1].startsWith(NotesLayerName() + QStringLiteral(" - ")))
            layer = element[2];
        else if (element[0] != QLatin1String("idPkg:Story") || element[5] != story)
            map << element.join(QLatin1Char('|'));
    }
    if (layer.isEmpty()) problems << QStringLiteral("no notes layer");
    if (!map.isEmpty()) problems << QStringLiteral("designmap.xml gains ") + map.join(QLatin1Char(','));
    // The spread: the note's frame on that layer.
    if (spreads.size() == 1) {
        const std::vector<QStringList> frames = additions(spreads.front());
        if (frames.size() != 1 || frames.front()[0] != QLatin1String("TextFrame") ||
            frames.front()[3] != storyID || frames.front()[4] != layer)
            for (const QStringList& element : frames)
                problems << spreads.front() + QStringLiteral(" gains ") + element.join(QLatin1Char('|'));
    }
    // The styles and swatches: the notes groups and colours.
    const QStringList notes{NotesName("ObjectStyleGroupName"), NotesName("ParagraphStyleGroupName"),
                            NotesName("TextColorName"), NotesName("BackgroundColorName")};
    for (const char* entry : {"Resources/Styles.xml", "Resources/Graphic.xml"})
        for (const QStringList& element : additions(QLatin1String(entry)))
            if (std::none_of(notes.begin(), notes.end(),
                             [&](const QString& prefix) { return element[1].startsWith(prefix); }))
                problems << QLatin1String(entry) + QStringLiteral(" gains ") + element.join(QLatin1Char('|'));
    return problems;
}

// The item's corners as its transform places them in its spread.
QPolygonF Placed(const pugi::xml_node& item, const QPolygonF& corners)
{
    const QStringList m = XmlAttribute(item, "ItemTransform").split(QLatin1Char(' '));
    if (m.size() != 6) return {};
    const QTransform transform(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble(),
                               m[4].toDouble(), m[5].toDouble());
    return transform.map(corners);
}

// Where the frame of the story stands in the generated document, in points
// from the top left corner of its spread's pages; empty when there is none.
QRectF FrameOfStory(const std::map<QString, QByteArray>& generated, const QString& storyID)
{
    for (const auto& [name, bytes] : generated) {
        if (!name.startsWith(QLatin1String("Spreads/"))) continue;
        pugi::xml_document document;
        document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        const pugi::xml_node spread = document.document_element().child("Spread");
        const pugi::xml_node frame =
            spread.find_child_by_attribute("TextFrame", "ParentStory", qPrintable(storyID));
        if (!frame) continue;
        QPolygonF corners;
        const pugi::xml_node path =
            frame.child("Properties").child("PathGeometry").child("GeometryPathType").child("PathPointArray");
        for (const pugi::xml_node point : path.children("PathPointType"))
            corners << QPointF(XmlAttribute(point, "Anchor").section(QLatin1Char(' '), 0, 0).toDouble(),
                               XmlAttribute(point, "Anchor").section(QLatin1Char(' '), 1, 1).toDouble());
        QRectF pages;
        for (const pugi::xml_node page : spread.children("Page")) {
            // Geometric bounds run top, left, bottom, right.
            const QStringList bounds = XmlAttribute(page, "GeometricBounds").split(QLatin1Char(' '));
            if (bounds.size() != 4) return {};
            const QRectF box(QPointF(bounds[1].toDouble(), bounds[0].toDouble()),
                             QPointF(bounds[3].toDouble(), bounds[2].toDouble()));
            pages |= Placed(page, QPolygonF(box)).boundingRect();
        }
        return Placed(frame, corners).boundingRect().translated(-pages.topLeft());
    }
    return {};
}

class RoadQuillmate : public roadtest::QuillmateRoad
{
protected:
    void SetUp() override
    {
        QuillmateRoad::SetUp();
        if (HasFatalFailure()) return;
        shot.insert(window);
        // Each file dialog is shot, named by its kind: one may come at the
        // address of one before it.
        onFileDialog = [this](QFileDialog& dialog) {
            shot.insert(&dialog);
            QObject::connect(&dialog, &QObject::destroyed, &watcher,
                             [this, &dialog] { shot.remove(&dialog); });
            seen << QStringLiteral("QFileDialog");
            shooting = true;
            Shot(dialog,
                 step + (dialog.acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("_save_dialog")
                                                                        : QStringLiteral("_open_dialog")));
            shooting = false;
        };
        watcher.setInterval(40);
        QObject::connect(&watcher, &QTimer::timeout, [this] { ShootNewWindows(); });
        watcher.start();
    }
    void TearDown() override
    {
        watcher.stop();
        RecordProperty("windows", seen.join(QLatin1Char(',')).toStdString());
        QuillmateRoad::TearDown();
    }

    // A screenshot of the window at the step, its texts checked to fit.
    static void Shot(QWidget& shown, const QString& step)
    {
        windowtest::FlushEvents();
        QTest::qWait(100); // painted
        // A window its task has closed meanwhile is checked, not shot.
        if (shown.isVisible()) windowtest::SaveWindowScreenshot(shown, roadtest::ShotName(step));
        EXPECT_EQ(qmtest::TextFitProblems(shown), QStringList()) << step.toStdString();
    }
    void Shot(const QString& step) { Shot(*window, step); }
    // Any other window the road opens is shot once it has shown a moment, and
    // its texts checked, named after the step before it and its class.
    void ShootNewWindows()
    {
        if (shooting) return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed() ||
                shot.contains(top) || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
                continue;
            if (!waiting.contains(top)) {
                waiting.insert(top);
                // Another window may come at its address.
                QObject::connect(top, &QObject::destroyed, &watcher, [this, top] {
                    waiting.remove(top);
                    shot.remove(top);
                });
                continue;
            }
            ShootOnce(*top);
        }
    }
    void ShootOnce(QWidget& top)
    {
        if (shot.contains(&top)) return;
        shot.insert(&top);
        const QString name = QString::fromLatin1(top.metaObject()->className());
        seen << name;
        shooting = true;
        Shot(top, step + QLatin1Char('_') + name);
        shooting = false;
    }
    // Shoots the modal dialog once it shows and runs the action on it, from its own event loop.
    void WhenShown(const std::function<void(QDialog*)>& action)
    {
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this, timer, action] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // File dialogs are answered by the road's own answers.
            if (!dialog || !dialog->isVisible() || shooting || qobject_cast<QFileDialog*>(dialog)) return;
            timer->stop();
            timer->deleteLater();
            ShootOnce(*dialog);
            action(dialog);
        });
        timer->start();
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
        step = QStringLiteral("open");
        OpenSet(roadtest::In(QStringLiteral("Road.qmts")));
    }

    // The step the road is at, and the windows seen on it.
    QString step = QStringLiteral("start");
    QTimer watcher;
    QSet<QWidget*> waiting;
    QSet<QWidget*> shot;
    bool shooting = false;
    QStringList seen;
};

TEST_F(RoadQuillmate, MakeASetAddAnAssignmentAndExportIt)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    ASSERT_TRUE(QDir().mkpath(roadtest::In(QStringLiteral("docs"))));
    opened = roadtest::In(QStringLiteral("docs/Road.indd"));
    ASSERT_TRUE(WriteLayoutDocument(opened)) << SampleName().toStdString();
    saved = roadtest::In(QStringLiteral("Road.qmts"));
    Shot(QStringLiteral("empty_state"));
    step = QStringLiteral("create");
    ASSERT_EQ(ClickToEnd(window->bbnCreateFrettleSet(), QStringLiteral("CreateFrettleSet")),
              VizuModule_Tasks::e_TaskResult::Succeeded);
    ASSERT_TRUE(windowtest::WaitFor([&] { return set()->IsOpen(); }));
    Refresh();

    // Add: the new row's Name cell opens for typing.
    const size_t before = set()->GetDataKeys().size();
    step = QStringLiteral("add");
    Click(window->bbnAddAssignment());
    ASSERT_TRUE(windowtest::WaitFor(
        [&] { return AllTasksTold() && set()->GetDataKeys().size() == before + 1 && OpenEditor(); }, 60000));
    const auto member = set()->GetAssignmentByID(set()->GetDataKeys().back());
    ASSERT_TRUE(member);
    QLineEdit* editor = OpenEditor();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Road"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(windowtest::WaitFor(
        [&] {
            return AllTasksTold() && !set()->IsDirty() &&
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
    step = QStringLiteral("export");
    ClickToEnd(window->bbnExportAssignment(), QStringLiteral("ExportAssignment"));
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && member->IsExported(); }, 120000));
    const QStringList made = QDir(opened).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(qmtest::UnzipTestProblem(opened + QLatin1Char('/') + made.front()), QString());
    Refresh();
    Shot(QStringLiteral("exported"));
}

// A document newer than any a set is made from is refused at once, and the
// user is told its version.
TEST_F(RoadQuillmate, RefuseADocumentNewerThanAnySet)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    ASSERT_TRUE(QDir().mkpath(roadtest::In(QStringLiteral("docs"))));
    opened = roadtest::In(QStringLiteral("docs/Newer.indd"));
    QFile::remove(opened);
    ASSERT_TRUE(WriteLayoutDocument(opened)) << SampleName().toStdString();
    saved = roadtest::In(QStringLiteral("Newer.qmts"));
    step = QStringLiteral("refuse");
    EXPECT_EQ(ClickToEnd(window->bbnCreateFrettleSet(), QStringLiteral("CreateFrettleSet")),
              VizuModule_Tasks::e_TaskResult::None);
    EXPECT_TRUE(listener.messages.contains(QStringLiteral("Didn't Create Frettle Set")));
    ASSERT_EQ(DialogKeys(), QStringList{QStringLiteral("CreateFrettleSetNewerDocument")});
    EXPECT_TRUE(dialogs.front().message.contains(QStringLiteral("15.1")))
        << dialogs.front().message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(saved));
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
    step = QStringLiteral("import");
    ClickToEnd(window->bbnImportAssignment(), QStringLiteral("ImportAssignment"));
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
    EXPECT_EQ(qmtest::UnzipTestProblem(frettled), QString());
    EXPECT_EQ(qmtest::MimetypeHeaderProblem(frettled), QString());
    const QStringList changed = Differing(Entries(original), Entries(frettled));
    ASSERT_EQ(changed.size(), 1) << changed.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(changed.front().startsWith(QStringLiteral("Stories/")));
    const QString before = StoryTexts(original)[changed.front()];
    const QString after = StoryTexts(frettled)[changed.front()];
    EXPECT_EQ(QString(after).remove(roadtest::EditedText()), before) << after.toStdString();
    EXPECT_EQ(roadtest::InsertionProblem(Entries(original).at(changed.front()),
                                         Entries(frettled).at(changed.front()),
                                         roadtest::EditedText().toUtf8()),
              QString());
    // The note travels in the assignment's notes file.
    pugi::xml_document notes;
    ASSERT_TRUE(notes.load_file(qPrintable(folder + QStringLiteral("/Notes.xml"))));
    const pugi::xml_node note = notes.child("Notes").child("Note");
    EXPECT_EQ(QString::fromUtf8(note.text().get()), roadtest::NoteText());
    const QString colour =
        NotesName("BackgroundColorName") +
        QStringLiteral(" [%1,%2,%3]")
            .arg(XmlAttribute(note, "Red"), XmlAttribute(note, "Green"), XmlAttribute(note, "Blue"));

    // Generate Document through the running layout host.
    SelectOnly(member);
    saved = roadtest::In(QStringLiteral("Generated.indd"));
    QFile::remove(saved);
    // The first-time notice is taken, the question whether to open the
    // document answered No: the host runs the generating script alone.
    const QString openQuestion = QStringLiteral("GenerateDocument_OpenDocument");
    answerTo = {{openQuestion, VizuConstUtil_Dialog::e_DialogResult::Alternate}};
    const QString scriptRun =
        QStringLiteral("VizuInDesignExecutable.RunScript : Checking InDesign version is correct.");
    const qsizetype scriptsBefore = LogCount(scriptRun);
    dialogs.clear();
    step = QStringLiteral("generate");
    ASSERT_EQ(ClickToEnd(window->bbnGenerateDocument(), QStringLiteral("GenerateDocument")),
              VizuModule_Tasks::e_TaskResult::Succeeded);
    EXPECT_TRUE(DialogKeys().contains(openQuestion)) << DialogKeys().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(LogCount(scriptRun) - scriptsBefore, 1) << "the document is not opened";
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(qmtest::UnzipTestProblem(saved), QString());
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
                           "    if (frames[f].itemLayer.name.indexOf(\"%3\") == 0) "
                           "notes.push(frames[f].contents + \" in \" + frames[f].fillColor.name);\n"
                           "}\n"
                           "var edited = 0;\n"
                           "for (var i = 0; i < d.stories.length; i++)\n"
                           "  if (d.stories[i].contents.indexOf(\"%2\") >= 0) edited++;\n"
                           "d.close(SaveOptions.NO);\n"
                           "notes.join(\"|\") + \" edited \" + edited;")
                .arg(saved, roadtest::EditedText(), NotesLayerName()),
            120000),
        130000);
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.result,
              roadtest::NoteText() + QStringLiteral(" in ") + colour + QStringLiteral(" edited 1"));
    // Placing the note touches only the layers, the spread, its story, the styles and the swatches.
    EXPECT_EQ(NotePlacingProblems(Entries(frettled), Entries(saved)), QStringList());
    // The note's frame stands where it was placed on its spread.
    const QString noteStory =
        Differing(Entries(frettled), Entries(saved)).filter(QStringLiteral("Stories/")).value(0);
    const QRectF frame = FrameOfStory(Entries(saved), noteStory.mid(14).chopped(4));
    const QRectF placed(
        QPointF(XmlAttribute(note, "left").toDouble(), XmlAttribute(note, "top").toDouble()),
        QPointF(XmlAttribute(note, "right").toDouble(), XmlAttribute(note, "bottom").toDouble()));
    for (const auto& [got, wanted] :
         {std::pair{frame.left(), placed.left()}, std::pair{frame.top(), placed.top()},
          std::pair{frame.right(), placed.right()}, std::pair{frame.bottom(), placed.bottom()}})
        EXPECT_NEAR(got, wanted, 0.01) << noteStory.toStdString();
}

} // namespace
