#pragma once

// What the note dialog's tests share: an assignment on three Letter spreads
// whose session records each notification with whether kChangedPreview was
// set when it came (and clears the code, as the preview does when it
// redraws), one loaded note "A" on spread 1 made current, the remove
// question answered by a script, both text systems in a language, and a
// scripted colour picker.

#include "app/application/QMMenuBar.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMAction_Note_Add.h"
#include "model/notes/QMNote.h"
#include "tests/model/NotesTestSupport.h"
#include "ui/QMNoteDialog.h"

#include <functional>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <utility>
#include <vector>

namespace notedialogtest {

using notestest::DialogAnswer;
using notestest::DialogRequest;
using notestest::e_DialogResult;

// A notification as the session saw it.
struct Sent
{
    QString message;
    bool code3 = false;
    bool operator==(const Sent&) const = default;
};

class PreviewSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString& message) override
    {
        const auto owner = assignment.lock();
        sent.push_back({message, owner && owner->HasChangedFor(3)});
        if (owner) owner->SetChanged(QMAssignment::kChangedPreview, false);
    }
    void SetChanged(const Variant&, bool) override {}
    void AddRecentFrettleSet(const QString&, const FolderItemPtr&) override {}

    std::weak_ptr<QMAssignment> assignment;
    std::vector<Sent> sent;
};

// Runs the action on the note dialog once it is the modal window, from its
// own event loop; stops looking when it goes out of scope.
class WhenShown
{
public:
    explicit WhenShown(std::function<void(QMNoteDialog*)> action) : m_Action(std::move(action))
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QMNoteDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            m_Timer.stop();
            ++shown;
            m_Action(dialog);
        });
        m_Timer.start();
    }
    int shown = 0;

private:
    std::function<void(QMNoteDialog*)> m_Action;
    QTimer m_Timer;
};

class NoteDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qmtest::SetupProgramLocalization();
        UseLanguage(QStringLiteral("en_US"));
        notestest::CascadeReset::Reset();
        session = std::make_shared<PreviewSession>();
        assignment = QMAssignment::New(session);
        session->assignment = assignment;
        asked.clear();
        picked = {};
        pickerPrompts.clear();
        answer = DialogAnswer{e_DialogResult::OK, false, true};
        ASSERT_TRUE(Spreads()->LoadArray(notestest::ThreeSpreads()));
        Spreads()->SelectCurrentByID(QStringLiteral("ub0"));
        ASSERT_TRUE(Notes()->Load(QStringLiteral(
            "<Notes><Note id=\"0\" SpreadIdx=\"1\" left=\"100\" top=\"100\" right=\"200\" bottom=\"200\" "
            "Red=\"255\" Green=\"0\" Blue=\"0\">A</Note></Notes>")));
        Notes()->SelectNoteByID(0, QMNotes::SelectedNote);
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            qmtest::RecordingScript(asked, m_AskedLock, [this](const DialogRequest&) { return answer; }));
        QMNoteDialog::SetColorPicker([this](const QColor& initial, QWidget*, const QString& prompt) {
            pickerPrompts << prompt;
            return picked ? picked(initial) : QColor();
        });
        session->sent.clear();
        assignment->ClearChanges();
    }
    void TearDown() override
    {
        QMNoteDialog::SetColorPicker({});
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuGUIConstUtil_UI::Takedown();
        qmtest::TakedownProgramLocalization();
        assignment->Destructor();
        VizuLanguages::Clear();
        windowtest::FlushEvents();
        // The dialog sets the shared bar's Edit menu: the next test starts with a new one.
        QMMenuBar::Release();
    }

public:
    void UseLanguage(const QString& code)
    {
        m_Language = code;
        qmtest::UseBothTextSystems(code);
    }
    QString ShotName(const QString& name) const { return name + QLatin1Char('_') + m_Language.left(2); }

    std::shared_ptr<QMNotes> Notes() const { return assignment->cp_Notes(); }
    std::shared_ptr<QMSpreads> Spreads() const { return assignment->cp_Spreads(); }
    std::shared_ptr<QMActions> Actions() const { return assignment->cp_Actions(); }
    QMNotePtr Note(int32_t id) const
    {
        return Notes()->HasID(id) ? std::dynamic_pointer_cast<QMNote>(Notes()->GetDataByID(id)) : nullptr;
    }
    // The box on the page of the note, the one the preview hands the dialog.
    QMNotePreviewPtr Box(int32_t id) const
    {
        const QMNotePtr note = Note(id);
        return note ? note->cp_Preview() : nullptr;
    }
    // A new note on spread 1 as the preview adds it; answers its ID.
    int32_t AddNote() const
    {
        Actions()->Add(std::make_shared<QMAction_Note_Add>(QMNote::New(1, Spreads()), nullptr));
        return Notes()->GetCurrentID().ToInt32();
    }

    notestest::NotePreferences preferences;
    modeltest::LetterDocument document;
    // Made afresh by each SetUp.
    std::shared_ptr<PreviewSession> session;
    std::shared_ptr<QMAssignment> assignment;
    DialogAnswer answer{e_DialogResult::OK, false, true};
    std::vector<DialogRequest> asked;
    // What the scripted colour picker answers for the starting colour; nil cancels.
    std::function<QColor(const QColor&)> picked;
    QStringList pickerPrompts;

private:
    std::mutex m_AskedLock;
    QString m_Language;
};

} // namespace notedialogtest
