#pragma once

// What the tests of the preview's pointer, keys and note commands share: the
// hand-made package with two overlapping notes A and B over story A's frame
// on S1, the window shown on the test display with a canvas of 800 × 620,
// the remove question answered by a script, and pointer events sent as the
// platform sends them.

#include "library/ui/VizuCanvas.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMStoryPreview.h"
#include "PreviewWindowTestSupport.h"
#include "tests/common/GuiTestHelpers.h"
#include "tests/common/RecordingScript.h"
#include "tests/model/NotesTestSupport.h"

#include <cmath>
#include <mutex>
#include <QFile>
#include <QMouseEvent>

namespace previewtest {

// Note A (ID 1) lies over the right part of story A's frame; note B (ID 2),
// added later and so on top, overlaps A's lower right quarter. In points of
// S1 (612 × 792).
inline const char* const kTwoNotes =
    "<Notes><Note id=\"1\" SpreadIdx=\"1\" left=\"160\" top=\"80\" right=\"290\" bottom=\"210\" Red=\"255\" "
    "Green=\"233\" Blue=\"22\">A</Note><Note id=\"2\" SpreadIdx=\"1\" left=\"225\" top=\"145\" right=\"355\" "
    "bottom=\"275\" Red=\"120\" Green=\"200\" Blue=\"255\">B</Note></Notes>";

class PointerFixture : public PreviewFixture
{
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        if (HasFatalFailure()) return;
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        notestest::CascadeReset::Reset();
        assignment->Destructor();
        assignment = Load(QStringLiteral("pointer"), false);
        ASSERT_TRUE(assignment);
        QFile notes(assignment->GetFolderItem(QStringLiteral("NotesFile"))->NativePath());
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write(kTwoNotes);
        notes.close();
        ASSERT_TRUE(assignment->Load_Action());
        window = WindowOf(assignment);
        ASSERT_NE(window, nullptr);
        VizuGUIConstUtil_UI::Testing::SetDialogScript(qmtest::RecordingScript(
            asked, askedLock, [this](const VizuGUIConstUtil_UI::DialogRequest&) { return answer; }));
        ShowWindow();
        ResizeContent(820, 720);
        window->move(0, window->y());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_EQ(window->cnvPreview()->size(), QSize(800, 620));
        ASSERT_EQ(window->cnvPreview()->spreadIdx(), 1);
        // Clicks are far apart in time unless a test says otherwise.
        window->cnvPreview()->SetClock([this] { return now += 10000; });
        session->messages.clear();
    }

    std::shared_ptr<QMNotes> Notes() const { return assignment->cp_Notes(); }
    std::shared_ptr<QMActions> Actions() const { return assignment->cp_Actions(); }
    QMNotePtr Note(int32_t id) const
    {
        return std::dynamic_pointer_cast<QMNote>(Notes()->GetDataByID(Variant(id)));
    }
    // The note's box laid out for the drawn spread.
    QMNotePreviewPtr Box(int32_t id) const
    {
        const QMNotePtr note = Note(id);
        if (!note) return nullptr;
        const QMNotePreviewPtr box = note->cp_Preview();
        box->SetGraphicsWidth(window->cnvPreview()->drawWidth());
        box->SetGraphicsHeight(window->cnvPreview()->drawHeight());
        return box;
    }
    QRectF BoxRect(int32_t id) const
    {
        const QMNotePreviewPtr box = Box(id);
        return box ? QRectF(box->cp_ALeft(), box->cp_ATop(), box->cp_AWidth(), box->cp_AHeight()) : QRectF();
    }
    int32_t CurrentNote() const { return Notes()->HasCurrent() ? Notes()->GetCurrentID().ToInt32() : -1; }
    // The canvas point whose spread point, fraction dropped, is (x, y).
    QPoint At(double x, double y) const
    {
        return {static_cast<int>(std::ceil(x + window->cnvPreview()->previewOffsetX())),
                static_cast<int>(std::ceil(y + window->cnvPreview()->previewOffsetY()))};
    }
    // A point of story A's frame that no note covers, in points of S1.
    QPoint StoryPoint() const { return At(80 * Scale(), 150 * Scale()); }
    double Scale() const { return window->cnvPreview()->drawWidth() / 612.0; }
    VizuCanvas* Canvas() const { return window->cnvPreview(); }

    void Press(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(Canvas(), Qt::LeftButton, modifiers, at);
    }
    void Release(QPoint at) { QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, at); }
    void Click(QPoint at)
    {
        Press(at);
        Release(at);
    }
    // A move with the buttons given held, as the platform reports it.
    void Move(QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent event(QEvent::MouseMove, at, Canvas()->mapToGlobal(at), Qt::NoButton, buttons, {});
        QApplication::sendEvent(Canvas(), &event);
    }
    void Drag(QPoint from, std::initializer_list<QPoint> path)
    {
        Press(from);
        for (const QPoint& at : path)
            Move(at, Qt::LeftButton);
        Release(path.size() ? *(path.end() - 1) : from);
    }
    int Sent(const QString& message) const { return static_cast<int>(session->messages.count(message)); }

    std::vector<VizuGUIConstUtil_UI::DialogRequest> asked;
    std::mutex askedLock;
    VizuGUIConstUtil_UI::DialogAnswer answer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
    int64_t now = 0;
};

} // namespace previewtest
