// The insert commands of the story edit field.
#include "idml/IDML_Global.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "model/stories/QMStories.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "ui/QMEditField.h"

namespace {

using IDML_Global::LineEndingCode;
using LE = IDML_Global::e_IDML_LineEndingType;

// The content types the field inserts as markers, with the undo name.
QString ContentTypeName(int32_t type)
{
    using CT = IDML_Global::e_IDML_ContentType;
    // Casting is fine for a number the enum doesn't list: it matches no case and ends in the
    // default branch.
    switch (static_cast<CT>(type)) {
    case CT::AutoPageNumber:
        return QStringLiteral("Auto Page Number");
    case CT::NextPageNumber:
        return QStringLiteral("Next Page Number");
    case CT::PrevPageNumber:
        return QStringLiteral("Prev Page Number");
    case CT::TextVariableNumber:
        return QStringLiteral("Text Variable Number");
    case CT::SectionMarker:
        return QStringLiteral("Section Marker");
    case CT::RightIndentTab:
        return QStringLiteral("Right Indent Tab");
    case CT::IndentHereTab:
        return QStringLiteral("Indent To Here");
    case CT::EndNestedStyle:
        return QStringLiteral("End Nested Style Here");
    case CT::TextVariable:
        return QStringLiteral("Text Variable");
    default:
        // The empty name is the refusal signal. HandleEvent_InsertContentType tests for it and
        // logs the type instead of inserting, so a case added above must return a non-empty name
        // to take effect.
        return {};
    }
}

// Tells the break types from the marker types. The second test is a range, so it depends on the
// order of the enumerators: whatever stands between NextColumnBreak and NextEvenPageBreak counts
// as a break, and a type added there would be turned away by HandleEvent_InsertContentType.
// ParagraphBreak is compared by itself.
bool IsBreakContentType(int32_t type)
{
    using CT = IDML_Global::e_IDML_ContentType;
    const auto kind = static_cast<CT>(type);
    return kind == CT::ParagraphBreak || (kind >= CT::NextColumnBreak && kind <= CT::NextEvenPageBreak);
}

} // namespace

// Last step of the three insert handlers. Each clears m_textChanged, asks the control to insert
// and then calls this with its own message; the flag tells whether the control really changed the
// text in between.
void QMEditField::FinishInsert(const QString& message)
{
    // The control may leave the text as it was. Then the story must not be marked edited and no
    // listener may hear of an insertion.
    if (!m_textChanged) return;
    // The field holds the assignment only weakly, so it may be gone by now; the inserted text then
    // stays in the control and nobody is told.
    const auto assignment = m_assignment.lock();
    if (!assignment) return;
    // Marked before the listeners are told, so a listener that looks at the story during the
    // message already finds it edited. Without a stories object the message still goes out.
    if (const auto stories = assignment->cp_Stories()) stories->SetCurrentDirty(true);
    assignment->NotifyAllListeners(message);
}

// Refuses early or hands the text to the control, then lets FinishInsert decide whether it counted
// as an edit. The character commands below all end here.
void QMEditField::HandleEvent_InsertChar(const QString& text)
{
    // Tested before ReadOnly, so a field that ignores events neither logs nor warns.
    if (m_ignoreEvents) return;
    // The menus disable their insert groups for a read-only field, but the commands can also be
    // invoked without going through a menu item, so the lock is enforced here as well.
    if (ReadOnly) {
        VizuModule_Log::LogError(
            QStringLiteral("QMEditField.HandleEvent_InsertChar : EditField is read only."));
        WarnReadOnly();
        return;
    }
    // Every text change sets this flag, typing included. Left over from an earlier change, it
    // would make a refused insertion look like an edit.
    m_textChanged = false;
    callInsertChar(text);
    FinishInsert(QStringLiteral("Inserted Plain Character"));
}

// Works like HandleEvent_InsertChar, but passes a line-ending number for the control to turn into
// a break. The number isn't checked here, so callers should get it from LineEndingCode.
void QMEditField::HandleEvent_InsertLineEnding(int32_t type)
{
    if (m_ignoreEvents) return;
    if (ReadOnly) {
        VizuModule_Log::LogError(
            QStringLiteral("QMEditField.HandleEvent_InsertLineEnding : EditField is read only."));
        WarnReadOnly();
        return;
    }
    m_textChanged = false;
    callInsertLineEnding(type);
    FinishInsert(QStringLiteral("Inserted Break Character"));
}

// Inserts a marker object instead of text. The type must pass two tests first, not being a break
// and having a name, and that name goes to the control together with the marker.
void QMEditField::HandleEvent_InsertContentType(int32_t type)
{
    static const QString method = QStringLiteral("QMEditField.HandleEvent_InsertContentType : ");
    if (m_ignoreEvents) return;
    if (ReadOnly) {
        VizuModule_Log::LogError(method + QStringLiteral("EditField is read only."));
        WarnReadOnly();
        return;
    }
    // Breaks have no entry in ContentTypeName either and would be refused below anyway; testing
    // them first gives the log the more useful message, naming the handler to call.
    if (IsBreakContentType(type)) {
        VizuModule_Log::LogWarning(
            method + QStringLiteral("HandleEvent_InsertLineEnding should be used for break characters."));
        return;
    }
    const QString name = ContentTypeName(type);
    if (name.isEmpty()) {
        VizuModule_Log::LogWarning(method + QStringLiteral("Unprocessed Content Type: ") +
                                   QString::number(type));
        return;
    }
    // Built before the flag is cleared, so only what callInsertObject does to the text can count
    // as the edit.
    const auto marker = FTSpecialChar::CreateIDMLSpecialChar(
        nullptr, -1, this, static_cast<IDML_Global::e_IDML_ContentType>(type));
    m_textChanged = false;
    callInsertObject(marker, name);
    FinishInsert(QStringLiteral("Inserted Content"));
}

// ---- The commands --------------------------------------------------------------------------

bool QMEditField::_InsertBulletChar_Action()
{
    // The pattern of all the character commands: one code point as a one-character string. The
    // result says that the command was dealt with, not that text was inserted; in a read-only
    // field the user gets the warning and the answer is still true.
    HandleEvent_InsertChar(QString(QChar(0x2022)));
    return true;
}

bool QMEditField::_InsertCopyrightSymbol_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x00A9)));
    return true;
}

bool QMEditField::_InsertEllipsis_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2026)));
    return true;
}

bool QMEditField::_InsertParagraphSymbol_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x00B6)));
    return true;
}

bool QMEditField::_InsertRegisteredTrademarkSymbol_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x00AE)));
    return true;
}

bool QMEditField::_InsertSectionSymbol_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x00A7)));
    return true;
}

bool QMEditField::_InsertTrademarkSymbol_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2122)));
    return true;
}

bool QMEditField::_InsertCurrentPageNum_Action()
{
    // A page number depends on where the text ends up, so a marker goes in rather than digits.
    // Here ContentTypeName supplies "Auto Page Number".
    HandleEvent_InsertContentType(static_cast<int32_t>(IDML_Global::e_IDML_ContentType::AutoPageNumber));
    return true;
}

bool QMEditField::_InsertNextPageNum_Action()
{
    HandleEvent_InsertContentType(static_cast<int32_t>(IDML_Global::e_IDML_ContentType::NextPageNumber));
    return true;
}

bool QMEditField::_InsertPrevPageNum_Action()
{
    HandleEvent_InsertContentType(static_cast<int32_t>(IDML_Global::e_IDML_ContentType::PrevPageNumber));
    return true;
}

bool QMEditField::_InsertSectionMarker_Action()
{
    HandleEvent_InsertContentType(static_cast<int32_t>(IDML_Global::e_IDML_ContentType::SectionMarker));
    return true;
}

bool QMEditField::_InsertEmDash_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2014)));
    return true;
}

bool QMEditField::_InsertEnDash_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2013)));
    return true;
}

bool QMEditField::_InsertDiscretionaryHyphen_Action()
{
    // U+00AD is the soft hyphen, which normally shows only where a line breaks at it.
    HandleEvent_InsertChar(QString(QChar(0x00AD)));
    return true;
}

bool QMEditField::_InsertNonbreakingHyphen_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2011)));
    return true;
}

bool QMEditField::_InsertDoubleLeftQuotationMarks_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x201C)));
    return true;
}

bool QMEditField::_InsertDoubleRightQuotationMarks_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x201D)));
    return true;
}

bool QMEditField::_InsertSingleLeftQuotationMark_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2018)));
    return true;
}

bool QMEditField::_InsertSingleRightQuotationMark_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2019)));
    return true;
}

bool QMEditField::_InsertStraightDoubleQuotationMarks_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x0022)));
    return true;
}

bool QMEditField::_InsertStraightSingleQuotationMark_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x0027)));
    return true;
}

bool QMEditField::_InsertTab_Action()
{
    // An ordinary tab is a plain character, unlike the right indent tab and the indent-to-here
    // mark below, which are content-type markers.
    HandleEvent_InsertChar(QString(QChar(0x0009)));
    return true;
}

bool QMEditField::_InsertRightIndentTab_Action()
{
    HandleEvent_InsertContentType(static_cast<int32_t>(IDML_Global::e_IDML_ContentType::RightIndentTab));
    return true;
}

bool QMEditField::_InsertIndentToHere_Action()
{
    HandleEvent_InsertContentType(static_cast<int32_t>(IDML_Global::e_IDML_ContentType::IndentHereTab));
    return true;
}

bool QMEditField::_InsertEndNestedStyleHere_Action()
{
    HandleEvent_InsertContentType(static_cast<int32_t>(IDML_Global::e_IDML_ContentType::EndNestedStyle));
    return true;
}

bool QMEditField::_InsertNonJoiner_Action()
{
    // U+200C has no width; it only keeps its neighbours from joining, so nothing visible appears
    // at the caret.
    HandleEvent_InsertChar(QString(QChar(0x200C)));
    return true;
}

bool QMEditField::_InsertEmSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2003)));
    return true;
}

bool QMEditField::_InsertEnSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2002)));
    return true;
}

bool QMEditField::_InsertNonBreakingSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x00A0)));
    return true;
}

bool QMEditField::_InsertNonBreakingSpaceFixedWidth_Action()
{
    // U+202F, the narrow no-break space, keeps this command's result distinct from the U+00A0 of
    // the command above.
    HandleEvent_InsertChar(QString(QChar(0x202F)));
    return true;
}

bool QMEditField::_InsertHairSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x200A)));
    return true;
}

bool QMEditField::_InsertSixthSpace_Action()
{
    // The three fractional spaces have neighbouring codes that are easy to mix up: U+2004 is a
    // third of an em, U+2005 a quarter and U+2006 a sixth.
    HandleEvent_InsertChar(QString(QChar(0x2006)));
    return true;
}

bool QMEditField::_InsertThinSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2009)));
    return true;
}

bool QMEditField::_InsertQuarterSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2005)));
    return true;
}

bool QMEditField::_InsertThirdSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2004)));
    return true;
}

bool QMEditField::_InsertPunctuationSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2008)));
    return true;
}

bool QMEditField::_InsertFigureSpace_Action()
{
    HandleEvent_InsertChar(QString(QChar(0x2007)));
    return true;
}

bool QMEditField::_InsertFlushSpace_Action()
{
    // Unicode calls U+2001 the em quad. Here it stands for the flush space, so it must stay
    // different from the U+2003 of the em space command.
    HandleEvent_InsertChar(QString(QChar(0x2001)));
    return true;
}

bool QMEditField::_InsertColumnBreak_Action()
{
    // Breaks travel as line-ending types, a different enum from the content types;
    // HandleEvent_InsertContentType would refuse them.
    HandleEvent_InsertLineEnding(LineEndingCode(LE::ColumnBreak));
    return true;
}

bool QMEditField::_InsertFrameBreak_Action()
{
    HandleEvent_InsertLineEnding(LineEndingCode(LE::FrameBreak));
    return true;
}

bool QMEditField::_InsertPageBreak_Action()
{
    HandleEvent_InsertLineEnding(LineEndingCode(LE::PageBreak));
    return true;
}

bool QMEditField::_InsertOddPageBreak_Action()
{
    HandleEvent_InsertLineEnding(LineEndingCode(LE::OddPageBreak));
    return true;
}

bool QMEditField::_InsertEvenPageBreak_Action()
{
    HandleEvent_InsertLineEnding(LineEndingCode(LE::EvenPageBreak));
    return true;
}

bool QMEditField::_InsertParagraphReturn_Action()
{
    HandleEvent_InsertLineEnding(LineEndingCode(LE::ParagraphBreak));
    return true;
}

bool QMEditField::_InsertForcedLineBreak_Action()
{
    HandleEvent_InsertLineEnding(LineEndingCode(LE::LineBreak));
    return true;
}

bool QMEditField::_InsertDiscretionaryLineBreak_Action()
{
    // Despite its name this is a character, the zero-width space U+200B, and not a line ending.
    // Listeners therefore get "Inserted Plain Character" and not "Inserted Break Character".
    HandleEvent_InsertChar(QString(QChar(0x200B)));
    return true;
}
