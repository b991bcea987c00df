#pragma once

// What the notes' tests share: an assignment of a recording session whose
// spreads are a master spread and two spreads of Letter pages, with the
// notes' preferences, the remove question answered by a script, and a box
// drawn on a white surface.

#include "framework/Graphics.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "ModelTestSupport.h"
#include "NotesPreferences.h"
#include "SpreadFixtures.h"
#include "tests/common/QuietGUISession.h"
#include "tests/common/RecordingScript.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>
#include <mutex>
#include <QImage>
#include <vector>

namespace notestest {

using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;

// Starts the default boxes' cascade over, as at the start of the program.
struct CascadeReset : QMNotePreview
{
    static void Reset() { ResetCascade(); }
};

// Spread 0: master "A" of one page (612 × 792); spread 1: page "1"
// (612 × 792); spread 2: pages "2" and "3" (1224 × 792).
inline QStringList ThreeSpreads()
{
    return {modeltest::LetterSpreadXml(QStringLiteral("ud0"), {QStringLiteral("A")}, {}, true),
            modeltest::LetterSpreadXml(QStringLiteral("ub0"), {QStringLiteral("1")}),
            modeltest::LetterSpreadXml(QStringLiteral("uc0"), {QStringLiteral("2"), QStringLiteral("3")})};
}

// An assignment with its notes, its undo stacks and the three spreads, in
// English, the remove question answered as the test says and recorded.
class NotesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modeltest::UseLanguage(false);
        CascadeReset::Reset();
        ASSERT_TRUE(Spreads()->LoadArray(ThreeSpreads()));
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::SetPreferredLanguage(QStringLiteral("en_US"));
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            qmtest::RecordingScript(asked, m_askedLock, [this](const DialogRequest&) { return answer; }));
        session->messages.clear();
    }
    void TearDown() override
    {
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuGUIConstUtil_UI::Takedown();
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
        assignment->Destructor();
        VizuLanguages::Clear();
    }

public:
    std::shared_ptr<QMNotes> Notes() const { return assignment->cp_Notes(); }
    std::shared_ptr<QMSpreads> Spreads() const { return assignment->cp_Spreads(); }
    std::shared_ptr<QMActions> Actions() const { return assignment->cp_Actions(); }

    // A note as read from its element.
    QMNotePtr Read(const QString& element) const
    {
        const auto parsed = modeltest::Parse(element);
        return QMNote::New(parsed.element, Spreads());
    }
    // A new note on the spread, added with a fresh ID as the add action does.
    QMNotePtr AddNew(int32_t spreadIdx) const
    {
        const QMNotePtr note = QMNote::New(spreadIdx, Spreads());
        Notes()->AddData(note, true);
        return note;
    }

    modeltest::LetterDocument document;
    NotePreferences preferences;
    std::shared_ptr<modeltest::RecordingSession> session = std::make_shared<modeltest::RecordingSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
    DialogAnswer answer{e_DialogResult::OK, false, true};
    std::mutex m_askedLock;
    std::vector<DialogRequest> asked;
};

// A white surface of the size with the box drawn at (left, top).
inline QImage DrawnBox(const QMNotePreviewPtr& box, int width, int height, double left, double top,
                       int32_t opacity, bool shadows)
{
    QImage surface(width, height, QImage::Format_ARGB32);
    surface.fill(Qt::white);
    {
        Graphics g(surface);
        box->Draw(&g, left, top, opacity, shadows);
    }
    return surface;
}

} // namespace notestest
