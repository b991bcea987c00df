#include "ui/QMNoteDialog.h"

#include "app/application/QMMenuBar.h"
#include "framework/Graphics.h"
#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuPushButton.h"
#include "library/ui/VizuSpellingTextArea.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMAction_Note_Remove.h"
#include "model/notes/QMAction_Note_SetPreview.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"

#include <functional>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

QMNoteDialog::ColorPicker& Picker()
{
    static QMNoteDialog::ColorPicker picker;
    return picker;
}

// The colour swatch: paints and answers presses through the dialog.
class ColorSwatch : public QWidget
{
public:
    ColorSwatch(QMNoteDialog* dialog, QWidget* parent) : QWidget(parent), m_Dialog(dialog) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        Graphics g(*this);
        m_Dialog->cnvColor_Paint(&g);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        if (!m_Dialog->cnvColor_MouseDown(at.x(), at.y())) event->ignore();
    }

private:
    QMNoteDialog* m_Dialog;
};

QLabel* MakeLabel(QWidget* parent, const QRect& rect, const QString& text, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    label->setFont(VizuModule_Graphics::LabelFont(13, true));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QRect& rect, const QString& text)
{
    auto* button = new VizuPushButton(text, parent);
    button->setGeometry(rect);
    button->setFont(VizuModule_Graphics::LabelFont(11, false));
    button->setAutoDefault(false);
    return button;
}

QString ButtonCaption(const char* key)
{
    return VizuModule_Localization::GetLocalizedButtonCaption(QString::fromLatin1(key), false, QString());
}

} // namespace

QMNoteDialog::QMNoteDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Layout();
    CreateControls();
}

QMNoteDialog::~QMNoteDialog() = default;

void QMNoteDialog::SetColorPicker(ColorPicker picker)
{
    Picker() = std::move(picker);
}

MenuItemPtr QMNoteDialog::MenuBar() const
{
    return m_MenuBarView ? m_MenuBarView->Model() : nullptr;
}

MenuItemPtr QMNoteDialog::MenuItemNamed(const QString& name) const
{
    const std::function<MenuItemPtr(const MenuItemPtr&)> find = [&](const MenuItemPtr& menu) -> MenuItemPtr {
        if (!menu) return nullptr;
        if (MenuItemPtr item = menu->Child(name)) return item;
        for (int32_t i = 0; i < menu->Count(); ++i)
            if (MenuItemPtr item = find(menu->Item(i))) return item;
        return nullptr;
    };
    return find(MenuBar());
}

// ---- Construction ---------------------------------------------------------------------

void QMNoteDialog::Layout()
{
    // A dialog shows no menu bar of its own; the bar's shortcuts (the Edit
    // commands on the note's text) keep working without it.
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    m_MenuBarView = new VizuMenuBarView(bar, QMMenuBar::Instance());
    m_MenuBarView->SetTriggerHandler([this](const QString& name) { MenuItemChosen(name); });
    bar->hide();
    m_MenuBarView->SetShortcutHost(this);

    setModal(true);
    setWindowTitle(VizuConstUtil_Language::GetTextTitle(QStringLiteral("Note"), false));
    setFixedSize(400, 260);
    m_Body = new QWidget(this);
    m_Body->setGeometry(0, 0, 400, 260);
}

void QMNoteDialog::CreateControls()
{
    _CreateControls0();
}

void QMNoteDialog::_CreateControls0()
{
    m_labText = MakeLabel(m_Body, QRect(20, 20, 140, 20), QStringLiteral("Note Text:"), Qt::AlignLeft);
    m_labText->setObjectName(QStringLiteral("labText"));

    m_psbOK = MakeButton(m_Body, QRect(280, 225, 100, 20), QStringLiteral("OK"));
    m_psbOK->setObjectName(QStringLiteral("psbOK"));
    m_psbOK->setDefault(true);

    m_teaInput = new VizuSpellingTextArea(m_Body);
    m_teaInput->setObjectName(QStringLiteral("teaInput"));
    m_teaInput->setGeometry(20, 50, 360, 165);
    m_teaInput->setTabChangesFocus(true);
    m_teaInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_teaInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont noteFont(k_Previews_Note_Font);
    noteFont.setStyleHint(QFont::SansSerif);
    noteFont.setPointSizeF(QApplication::font().pointSizeF());
    m_teaInput->setFont(noteFont);
    QPalette palette = m_teaInput->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_teaInput->setPalette(palette);

    m_psbRemove = MakeButton(m_Body, QRect(20, 225, 100, 20), QStringLiteral("Remove"));
    m_psbRemove->setObjectName(QStringLiteral("psbRemove"));

    m_cnvColor = new ColorSwatch(this, m_Body);
    m_cnvColor->setObjectName(QStringLiteral("cnvColor"));
    m_cnvColor->setGeometry(360, 20, 20, 20);
    m_cnvColor->setFocusPolicy(Qt::NoFocus);
    m_cnvColor->setAttribute(Qt::WA_OpaquePaintEvent);

    m_labColor = MakeLabel(m_Body, QRect(210, 20, 140, 20), QStringLiteral("Note Color:"), Qt::AlignRight);
    m_labColor->setObjectName(QStringLiteral("labColor"));

    setTabOrder(m_psbOK, m_teaInput);
    setTabOrder(m_teaInput, m_psbRemove);

    connect(m_psbOK, &QPushButton::clicked, this, [this] { psbOK_Action(); });
    connect(m_teaInput, &QPlainTextEdit::textChanged, this, [this] { teaInput_TextChange(); });
    connect(m_psbRemove, &QPushButton::clicked, this, [this] { psbRemove_Action(); });
}

// ---- Control events -------------------------------------------------------------------

void QMNoteDialog::psbOK_Action()
{
    HandleEvent_OK();
}

void QMNoteDialog::teaInput_TextChange()
{
    HandleEvent_TextChange();
}

void QMNoteDialog::psbRemove_Action()
{
    HandleEvent_Delete();
}

void QMNoteDialog::cnvColor_Paint(Graphics* g)
{
    HandleEvent_Paint(g);
}

bool QMNoteDialog::cnvColor_MouseDown(int x, int y)
{
    (void)x;
    (void)y;
    HandleEvent_ChooseColor();
    // The picker opens on the press itself; the press is not tracked further.
    return false;
}

// ---- Showing --------------------------------------------------------------------------

void QMNoteDialog::ShowModal(const std::shared_ptr<QMAssignment>& assignment,
                             const std::shared_ptr<QMNotePreview>& notePreview, bool isNew)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMNoteDialog.ShowModal"), Variant(notePreview),
                                              QStringLiteral("Note Preview"), true))
        return;
    p_IgnoreChanges = true;
    p_Assignment = assignment;
    p_NotePreview = notePreview;

    m_psbOK->setText(ButtonCaption("OK"));
    m_psbRemove->setText(ButtonCaption(isNew ? "Cancel" : "Remove"));
    m_labColor->setText(VizuConstUtil_Language::GetTextCaption(QStringLiteral("NoteColor"), false));
    m_labText->setText(VizuConstUtil_Language::GetTextCaption(QStringLiteral("NoteText"), false));
    m_cnvColor->update();

    const QString text = p_NotePreview->cp_Text();
    m_LineBreak = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
                  : text.contains(QLatin1Char('\r'))    ? QStringLiteral("\r")
                                                        : QStringLiteral("\n");
    m_teaInput->setPlainText(text);
    // The keyboard goes into the text area, the whole text selected.
    VizuModule_DialogKeys::Prepare(this, true);

    UpdateMenuBar();
    p_IgnoreChanges = false;
    NestedLoop::Exec(*this);
}

void QMNoteDialog::UpdateMenuBar()
{
    const MenuItemPtr bar = MenuBar();
    if (!bar) return;
    if (p_Assignment) p_Assignment->UpdateMenuBar(bar);
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    const bool selection = m_teaInput->textCursor().hasSelection();
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    const bool clipboardText = clipboard && clipboard->hasText();
    const auto set = [&edit](const char* name, bool shown, bool enabled) {
        VizuGUIConstUtil_Menu::SetState(edit, QString::fromLatin1(name), shown, enabled, true);
    };
    set("EditUndo", true, false);
    set("EditRedo", true, false);
    set("EditSep_Copy", true, true);
    set("EditCopy", true, selection);
    set("EditCut", true, selection);
    set("EditPaste", true, clipboardText);
    set("EditClear", true, selection);
    set("EditSep_Select", true, true);
    set("EditSelectAll", true, true);
    set("EditSep_Prefs", false, false);
    set("EditPreferences", false, false);
    m_MenuBarView->Sync();
}

void QMNoteDialog::MenuItemChosen(const QString& name)
{
    if (name == QStringLiteral("EditCut"))
        m_teaInput->cut();
    else if (name == QStringLiteral("EditCopy"))
        m_teaInput->copy();
    else if (name == QStringLiteral("EditPaste"))
        m_teaInput->paste();
    else if (name == QStringLiteral("EditClear"))
        m_teaInput->textCursor().removeSelectedText();
    else if (name == QStringLiteral("EditSelectAll"))
        m_teaInput->selectAll();
}

// ---- Handlers -------------------------------------------------------------------------

void QMNoteDialog::HandleEvent_TextChange()
{
    if (p_IgnoreChanges) return;
    p_Modified = true;
    // The raw text keeps non-breaking spaces; its breaks (Return and
    // Shift+Return alike) become the note's own line break.
    QString text = m_teaInput->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, m_LineBreak).replace(QChar::LineSeparator, m_LineBreak);
    p_NotePreview->cp_Text(text);
    NotifyPreview(QStringLiteral("Change Note Text"));
}

void QMNoteDialog::HandleEvent_ChooseColor()
{
    if (!p_NotePreview) return;
    const QColor initial = p_NotePreview->cp_Background().ToQColor();
    const QString prompt = VizuConstUtil_Language::GetTextMessage(QStringLiteral("ChooseColor"), false);
    const QColor chosen =
        Picker() ? Picker()(initial, this, prompt) : QColorDialog::getColor(initial, this, prompt);
    if (!chosen.isValid()) return;
    p_NotePreview->cp_Background(Color::FromQRgb(chosen.rgba()));
    p_Modified = true;
    m_cnvColor->update();
    NotifyPreview(QStringLiteral("Change Note Color"));
}

void QMNoteDialog::HandleEvent_Paint(Graphics* g)
{
    if (!p_NotePreview) return;
    const Color background = p_NotePreview->cp_Background();
    g->SetForeColor(background.Packed() & 0xFFFFFFu);
    g->FillRect(0, 0, g->Width(), g->Height());
    g->SetForeColor(0x000000u);
    g->DrawRect(0, 0, g->Width(), g->Height());
}

void QMNoteDialog::HandleEvent_OK()
{
    done(QDialog::Accepted);
}

void QMNoteDialog::HandleEvent_Delete()
{
    p_Deleted = true;
    done(QDialog::Rejected);
}

void QMNoteDialog::NotifyPreview(const QString& message)
{
    if (!p_Assignment) return;
    p_Assignment->SetChanged(QMAssignment::kChangedPreview, true);
    p_Assignment->NotifyAllListeners(message);
}

// ---- The preview's edit ---------------------------------------------------------------

void QMNoteDialog::EditNote(const std::shared_ptr<QMAssignment>& assignment,
                            const std::shared_ptr<QMNotePreview>& notePreview, bool isNew, QWidget* parent)
{
    if (!assignment || !notePreview) return;
    const auto notes = assignment->cp_Notes();
    const auto actions = assignment->cp_Actions();
    if (!notes || !actions) return;
    // The step back puts the copy on the current note, which must carry its
    // ID; the box on the page is given it only when it is drawn.
    const auto before = std::dynamic_pointer_cast<QMNotePreview>(notePreview->Clone());
    if (!before) return;
    const Variant noteID = notes->HasCurrent() ? notes->GetCurrentID() : Variant(-1);
    before->cp_NoteID(noteID.ToInt32());

    bool deleted = false;
    bool modified = false;
    {
        QMNoteDialog dialog(parent);
        dialog.ShowModal(assignment, notePreview, isNew);
        deleted = dialog.IsDeleted();
        modified = dialog.IsModified();
    }
    if (deleted) {
        if (isNew) {
            actions->Undo();
            return;
        }
        actions->Add(std::make_shared<QMAction_Note_Remove>(nullptr));
        // Declined: the note stays as the dialog left it, so its edits need
        // their way back as after OK.
        if (!notes->HasID(noteID)) return;
    }
    if (!modified) return;
    actions->AddUndo(std::make_shared<QMAction_Note_SetPreview>(before, nullptr));
    assignment->SetChanged(QMAssignment::kChangedPreview, true);
    assignment->SetDirty();
}
