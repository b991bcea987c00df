// The road's recipient step, taken as a recipient takes it: the package
// Quillmate exported is unpacked with the system's unzip and Parcelmate starts
// beside its "Assignment" folder. In the preview a double-click on a story's
// outline opens the Frettling window on it, the recipient types there, places
// a note with Add Note (its text and colour given in the note dialog), saves
// and packages the assignment with the preview's buttons into the road's
// folder. Each window is shot at each step and its texts checked for fit.
#include "app/application/QMApplication.h"
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/session/QMSession.h"
#include "common/FileContents.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "common/TestHome.h"
#include "common/TextFit.h"
#include "framework/FolderItem.h"
#include "framework/SaveDialog.h"
#include "framework/XmlDocument.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"
#include "library/plist/VizuFileTypes.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuDialogLabel.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindow.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/spreads/QMStoryPreview.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMSendBack.h"
#include "road/parcelmate/RecipientRoad.h"
#include "road/RoadFileDialogs.h"
#include "road/RoadFolder.h"
#include "tests/common/TestPaths.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMModule_Windows.h"
#include "ui/QMNoteDialog.h"
#include "ui/QMPreviewWindow.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

namespace WM = VizuModule_WindowManager;

// The colour the recipient picks for the note.
QColor NoteColor()
{
    return QColor(0x3C, 0x9D, 0xD0);
}

// The text of each note in the notes file, with its colour as written.
struct WrittenNote
{
    QString text;
    QColor color;
};
std::vector<WrittenNote> WrittenNotes(const QString& file)
{
    std::vector<WrittenNote> notes;
    const XmlDocumentPtr document = XmlDocument::Create();
    document->LoadXml(qmtest::ReadBytes(file));
    for (const XmlNode& note : document->DocumentElement().Children()) {
        if (note.Name() != QLatin1String("Note")) continue;
        QString text;
        for (const XmlNode& part : note.Children())
            text += part.Value();
        notes.push_back({text, QColor(note.GetAttribute(QStringLiteral("Red")).toInt(),
                                      note.GetAttribute(QStringLiteral("Green")).toInt(),
                                      note.GetAttribute(QStringLiteral("Blue")).toInt())});
    }
    return notes;
}

// A note dialog answered from its own event loop: the action runs once the
// dialog shows and has painted.
class WhenNoteDialogShown
{
public:
    explicit WhenNoteDialogShown(std::function<void(QMNoteDialog*)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QMNoteDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            m_timer.stop();
            ++shown;
            QTest::qWait(100);
            m_action(dialog);
        });
        m_timer.start();
    }
    int shown = 0;

private:
    std::function<void(QMNoteDialog*)> m_action;
    QTimer m_timer;
};

class RoadParcelmate : public roadtest::RecipientRoad
{
protected:
    void SetUp() override
    {
        RecipientRoad::SetUp();
        QMNoteDialog::SetColorPicker([this](const QColor& initial, QWidget*, const QString&) {
            pickedFrom << initial;
            return NoteColor();
        });
        QDir().mkpath(qmtest::paths::Screenshots());
    }
    void TearDown() override
    {
        QMNoteDialog::SetColorPicker({});
        RecipientRoad::TearDown();
    }

    // A click as a user gives it: once the control is shown and enabled (a
    // task that runs, such as a save, turns the buttons off meanwhile).
    static void Click(QWidget* control)
    {
        ASSERT_TRUE(
            windowtest::WaitFor([control] { return control->isVisible() && control->isEnabled(); }, 120000))
            << control->objectName().toStdString() << " stays off";
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // The window as it shows now, saved under the road's name for the step,
    // its texts checked for room. The library's dialog labels wrap their text
    // themselves: such a label fits when its wrapped lines do.
    static void Shot(QWidget& window, const QString& step)
    {
        windowtest::FlushEvents();
        QTest::qWait(100);
        windowtest::SaveWindowScreenshot(window, roadtest::ShotName(step));
        QStringList problems = qmtest::TextFitProblems(window);
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (dynamic_cast<const VizuDialogLabel*>(label) &&
                windowtest::DrawnHeight(label) <= label->height())
                problems.removeIf([label](const QString& line) { return line.contains(label->text()); });
        EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "") << step.toStdString();
    }

    // A story whose outline the preview shows on its current spread and whose
    // text the recipient may change, with a point inside its outline on the
    // canvas where the preview finds that story and nothing over it.
    struct StoryOnCanvas
    {
        QMStoryPtr story;
        QPoint point;
    };
    static StoryOnCanvas EditableStoryOn(QMPreviewWindow& preview, const std::shared_ptr<QMStories>& stories)
    {
        const QSize canvas = preview.cnvPreview()->size();
        for (const VizuDataObjPtr& value : stories->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(value);
            if (!story || !story->IsValid() || story->IsLocked() || story->IsFrettledEmpty()) continue;
            const auto found = story->cp_Previews().find(preview.cnvPreview()->spreadIdx());
            if (found == story->cp_Previews().end()) continue;
            const QMStoryPreviewPtr outline = found->second;
            for (const QMPreviewObjectPtr& frame : outline->GetObjects()) {
                // Across the frame's middle and down its left part, where text starts.
                for (const double fx : {0.5, 0.25, 0.1})
                    for (const double fy : {0.5, 0.25, 0.1, 0.75}) {
                        const double x = frame->cp_ALeft() + fx * frame->cp_AWidth();
                        const double y = frame->cp_ATop() + fy * frame->cp_AHeight();
                        const QPoint at(static_cast<int>(x + preview.cnvPreview()->previewOffsetX()),
                                        static_cast<int>(y + preview.cnvPreview()->previewOffsetY()));
                        if (!QRect(QPoint(0, QMPreviewCanvas::kTitleBarHeight), canvas).contains(at))
                            continue;
                        if (preview.cnvPreview()->GetPreviewObject(
                                at.x() - preview.cnvPreview()->previewOffsetX(),
                                at.y() - preview.cnvPreview()->previewOffsetY()) == outline)
                            return {story, at};
                    }
            }
        }
        return {};
    }

    QList<QColor> pickedFrom;
};

TEST_F(RoadParcelmate, EditAStoryAddANoteSaveAndSendBack)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    // Unpacked as a recipient would, with the program it carries beside "Assignment".
    const QString unpacked = roadtest::In(QStringLiteral("recipient"));
    roadtest::UnpackExported(unpacked);
    if (HasFatalFailure()) return;
    // The start opens the assignment in its preview.
    const auto assignment = StartBeside(unpacked);
    ASSERT_TRUE(assignment && assignment->IsLoaded());
    auto* preview =
        qobject_cast<QMPreviewWindow*>(WM::GetRegisteredWindow(assignment.get(), QMPreviewWindow::kWindowID));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(windowtest::WaitFor([&] { return preview->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    // At its first place it runs past the right edge of the road's screen; the recipient moves it.
    preview->move(20, 40);
    ASSERT_TRUE(windowtest::WaitFor(
        [&] { return Idle() && !preview->cnvPreview()->previewPicture().isNull(); }, 60000));
    Shot(*preview, QStringLiteral("preview"));

    // A story to edit, on this spread or one the recipient turns to.
    const auto stories = assignment->cp_Stories();
    const auto spreads = assignment->cp_Spreads();
    StoryOnCanvas target = EditableStoryOn(*preview, stories);
    for (int32_t turns = 0; !target.story && turns < spreads->GetDataBound(); ++turns) {
        const int32_t before = preview->cnvPreview()->spreadIdx();
        Click(preview->bbnNextSpread());
        ASSERT_TRUE(windowtest::WaitFor([&] {
            return Idle() && preview->cnvPreview()->spreadIdx() != before;
        })) << "the spreads run out at "
            << before;
        windowtest::FlushEvents();
        target = EditableStoryOn(*preview, stories);
    }
    ASSERT_TRUE(target.story) << "a story with text to edit on a spread";
    const int32_t storyLength = target.story->GetFrettledLength();

    // The double-click on its outline opens the Frettling window on it.
    QTest::mouseDClick(preview->cnvPreview(), Qt::LeftButton, {}, target.point);
    ASSERT_TRUE(windowtest::WaitFor(
        [&] { return WM::IsWindowShowing(assignment.get(), QMFrettlingWindow::kWindowID); }));
    auto* frettling = qobject_cast<QMFrettlingWindow*>(
        WM::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
    ASSERT_NE(frettling, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frettling));
    ASSERT_TRUE(stories->HasCurrent());
    EXPECT_EQ(stories->GetCurrentStory(), target.story);
    QMEditField* field = frettling->steFrettledContents();
    const int32_t length = field->GetTextLength();
    EXPECT_EQ(length, storyLength) << "the window shows the story clicked";
    Shot(*frettling, QStringLiteral("frettling"));

    // A click at the start of the text's first line puts the caret there; typed there.
    frettling->activateWindow();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, 4));
    ASSERT_TRUE(windowtest::WaitFor([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, roadtest::EditedText());
    EXPECT_TRUE(windowtest::WaitFor(
        [&] { return field->GetTextLength() == length + roadtest::EditedText().size(); }));
    // Handed to the story after the field's delay; other windows opening now must not drop it.
    QTest::qWait(QMEditField::kTextDelay * 4);
    Shot(*frettling, QStringLiteral("typed"));

    // Add Note on the preview: the dialog takes the note's text and colour.
    preview->raise();
    preview->activateWindow();
    windowtest::FlushEvents();
    const size_t notesBefore = assignment->cp_Notes()->GetDataValues().size();
    WhenNoteDialogShown dialog([&](QMNoteDialog* shownDialog) {
        Shot(*shownDialog, QStringLiteral("note_dialog"));
        QTest::keyClicks(shownDialog->teaInput(), roadtest::NoteText());
        Click(shownDialog->cnvColor());
        Shot(*shownDialog, QStringLiteral("note_dialog_filled"));
        Click(shownDialog->psbOK());
    });
    Click(preview->bbnAddNote());
    ASSERT_TRUE(windowtest::WaitFor([&] { return dialog.shown == 1; }, 20000));
    ASSERT_TRUE(windowtest::WaitFor([&] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(pickedFrom.size(), 1) << "the colour asked for once";
    const auto notes = assignment->cp_Notes()->GetDataValues();
    ASSERT_EQ(notes.size(), notesBefore + 1);
    const auto note = std::dynamic_pointer_cast<QMNote>(notes.back());
    ASSERT_TRUE(note && note->cp_Preview());
    EXPECT_EQ(note->cp_Preview()->cp_Text(), roadtest::NoteText());
    EXPECT_EQ(note->cp_Preview()->cp_Background().ToQColor().rgb(), NoteColor().rgb());
    Shot(*preview, QStringLiteral("note"));

    // Save with the preview's button.
    ASSERT_TRUE(assignment->IsDirty());
    Click(preview->bbnSaveAssignment());
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && !assignment->IsDirty(); }, 120000));
    EXPECT_EQ(target.story->GetFrettledLength(), storyLength + roadtest::EditedText().size());
    const QString folder = unpacked + QStringLiteral("/Assignment/");
    EXPECT_NE(qmtest::ReadBytes(folder + QStringLiteral("Frettled.idml")),
              qmtest::ReadBytes(folder + QStringLiteral("Original.idml")))
        << "the edit is saved";
    bool written = false;
    for (const WrittenNote& saved : WrittenNotes(folder + QStringLiteral("Notes.xml")))
        if (saved.text == roadtest::NoteText()) {
            written = true;
            EXPECT_EQ(saved.color.rgb(), NoteColor().rgb()) << "the note's colour is saved";
        }
    EXPECT_TRUE(written) << qmtest::ReadText(folder + QStringLiteral("Notes.xml")).toStdString();
    Shot(*preview, QStringLiteral("saved"));

    // "Package Assignment" writes the ".qmas" where the save dialog is answered.
    const QString returned = roadtest::In(QStringLiteral("Return.qmas"));
    QFile::remove(returned);
    QStringList offered;
    roadtest::FileDialogAnswers answers(
        [&](QFileDialog&) { return returned; },
        [&](QFileDialog& shownDialog) {
            offered << shownDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            Shot(shownDialog, QStringLiteral("package_dialog"));
            EXPECT_EQ(roadtest::FileDialogProblems(shownDialog), QStringList());
        });
    asked.clear();
    Click(preview->bbnSendBackAssignment());
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && QFile::exists(returned); }, 120000))
        << AskedKeys().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(offered, QStringList{assignment->GetName() + QStringLiteral(".qmas")});
    EXPECT_EQ(AskedKeys(), QStringList{QStringLiteral("SendBackAssignmentForFirstTime")}) << "saved already";
    EXPECT_EQ(shown, QStringList{roadtest::Folder()}) << "the folder it went to is shown";
    Shot(*preview, QStringLiteral("packaged"));
    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), returned});
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(test.readAll()).contains(QStringLiteral("No errors detected")));
}

} // namespace
