/*
 * Keeps the editor control's settings and zoom, and carries events from the document and its
 * objects to the host's handlers. A bridge normally reports to eventRaised first, then calls the
 * handler if one is set, and otherwise answers an empty value. callInsertionPointChangedEvent and
 * callXmlDecodeTag can return before either step. The word count and cloning need a document and
 * go through FTRequire, while the tab stop and zoom setters also work without one.
 */
#include "FormattedText.h"

#include "framework/XmlNode.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"

#include <QByteArray>

namespace {

constexpr int32_t kFallbackFontSize = 12;
constexpr double kFallbackTabStop = 0.5;
// Packed as 0xRRGGBB: red 255, green and blue 127.
constexpr FTColor kMisspelledColour = 0xFF7F7F;

// Capitalised text for event arguments; FTUtilities::booleanToString writes the lower-case form
// used in the kit's XML.
QString BooleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// The deleter does nothing, so m_self only lends a reference count to the weak links and the
// control's real owner still destroys it. A locked link does not keep the control alive and must
// not be stored.
FormattedText::FormattedText() : m_self(this, [](FormattedText*) {}) {}

// The reset must come in the body, before the members are destroyed. m_self is declared first and
// would otherwise go last, so objects released along with m_doc could still reach a control that
// is half gone.
FormattedText::~FormattedText()
{
    // Kit objects that outlive the control see it gone from here on.
    m_self.reset();
}

void FormattedText::setDefaultFont(const QString& name)
{
    // The default typeface is looked up now and stored as a plain name; a later
    // FTUtilities::setDefaultFontName does not change it.
    m_defaultFont = checkFontName(name);
}

void FormattedText::setDefaultFontSize(int32_t size)
{
    m_defaultFontSize = size > 0 ? size : kFallbackFontSize;
}

void FormattedText::setDefaultTabStop(double interval)
{
    m_defaultTabStop = interval > 0.0 ? interval : kFallbackTabStop;
    // The document receives the corrected interval, not the raw argument. Without a document the
    // value is only stored.
    if (m_doc) m_doc->addDefaultTabStops(1, m_defaultTabStop);
}

QString FormattedText::checkFontName(const QString& name) const
{
    const QString trimmed = name.trimmed();
    const bool systemName = trimmed.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ||
                            trimmed.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0;
    if (trimmed.isEmpty() || systemName) return FTUtilities::getDefaultFontName();
    return trimmed;
}

int32_t FormattedText::getWordCount() const
{
    return FTRequire(m_doc, QStringLiteral("FormattedText.getWordCount: the document")).getWordCount();
}

FTDocumentPtr FormattedText::clone(FormattedText& target) const
{
    return FTRequire(m_doc, QStringLiteral("FormattedText.clone: the document")).clone(&target);
}

// Returning the old setting lets calls nest: keep the answer, and pass it back at the end instead
// of false. Lifting the inhibition does not itself run the updates that were skipped meanwhile.
bool FormattedText::setInhibitUpdates(bool inhibit)
{
    const bool previous = m_inhibitUpdates;
    m_inhibitUpdates = inhibit;
    return previous;
}

void FormattedText::setScale(double scale, bool notify)
{
    if (scale <= 0.0 || isEditViewMode() || isSingleViewMode()) return;
    m_scale = scale;
    // A zoom of 0.5 gives a display scale of 1.0, while 1.5 gives 1.5 for both.
    m_displayScale = scale < 1.0 ? 1.0 : scale;
    // Without notify the new scales are merely stored, and the caller has to bring layout and
    // display up to date.
    if (!notify) return;
    // The items keep images at the display scale: they are told before the
    // full update lays everything out again.
    if (m_doc) m_doc->scale();
    update(true, true, 0);
}

void FormattedText::drawMisspelledIndicator(FTGraphics& g, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2) const
{
    // Pen and colour are left changed on g, so the caller must set its own again before drawing
    // anything else.
    g.SetPenWidth(1);
    g.SetPenHeight(2);
    g.SetForeColor(kMisspelledColour);
    g.DrawLine(x1, y1, x2, y2);
}

// Does nothing here; it exists to be overridden, and callers do not depend on any effect.
void FormattedText::eventRaised(const QString&, const QStringList&) {}

FTParagraphStylePtr FormattedText::callDefaultParagraphStyle()
{
    eventRaised(QStringLiteral("DefaultParagraphStyle"), {});
    return m_hostEvents.DefaultParagraphStyle ? m_hostEvents.DefaultParagraphStyle() : nullptr;
}

FTPagePtr FormattedText::callNewPage()
{
    eventRaised(QStringLiteral("NewPage"), {});
    return m_hostEvents.NewPage ? m_hostEvents.NewPage() : nullptr;
}

void FormattedText::callSelectionChangedEvent()
{
    eventRaised(QStringLiteral("SelectionChanged"), {});
    if (m_hostEvents.SelectionChanged) m_hostEvents.SelectionChanged();
}

void FormattedText::callTextChanged()
{
    eventRaised(QStringLiteral("TextChanged"), {});
    if (m_hostEvents.TextChanged) m_hostEvents.TextChanged();
}

void FormattedText::callInsertionPointChangedEvent(const FTInsertionOffsetPtr& previous,
                                                   const FTInsertionOffsetPtr& current)
{
    // Until the control is set up, neither the host nor the spelling check hears of caret moves.
    if (!m_initialized) return;
    eventRaised(QStringLiteral("InsertionPointChanged"), {});
    if (m_hostEvents.InsertionPointChanged) m_hostEvents.InsertionPointChanged(previous, current);
    // Runs after the handler, so the check sees whatever the host changed in response, and it runs
    // even when no handler is set.
    checkSpellingLive(previous, current);
}

QString FormattedText::callXmlEncodeTag(FTBase& object)
{
    eventRaised(QStringLiteral("XmlEncodeTag"), {});
    return m_hostEvents.XmlEncodeTag ? m_hostEvents.XmlEncodeTag(object) : QString();
}

void FormattedText::callXmlDecodeTag(const QString& text, FTBase& object)
{
    // With no text or no handler there is nothing to decode for, and eventRaised is not reached
    // either.
    if (text.isEmpty() || !m_hostEvents.XmlDecodeTag) return;
    // The strict option matters: by default Qt skips characters that are not Base64 and would hand
    // the host damaged text. "SGk=" decodes to "Hi".
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        // Only the first 40 characters are logged, so a large tag cannot flood the log.
        VizuModule_Log::LogError(
            QStringLiteral("FormattedText.callXmlDecodeTag : The tag data is not Base64: ") + text.left(40));
        return;
    }
    const QString tagText = QString::fromUtf8(*decoded);
    eventRaised(QStringLiteral("XmlDecodeTag"), {tagText});
    m_hostEvents.XmlDecodeTag(tagText, object);
}

FTObjectPtr FormattedText::callXmlObjectCreate(const XmlNode& element)
{
    eventRaised(QStringLiteral("XmlObjectCreate"), {element.Name()});
    // Null tells the caller that the host made no object for this element.
    return m_hostEvents.XmlObjectCreate ? m_hostEvents.XmlObjectCreate(element) : nullptr;
}

void FormattedText::callUnrecognizedXmlObject(const XmlNode& element)
{
    eventRaised(QStringLiteral("UnrecognizedXmlObject"), {element.Name()});
    if (m_hostEvents.UnrecognizedXmlObject) m_hostEvents.UnrecognizedXmlObject(element);
}

std::vector<FTSpellCheckWord> FormattedText::callSpellCheckParagraphEvent(const QString& text)
{
    eventRaised(QStringLiteral("SpellCheckParagraph"), {text});
    if (!m_hostEvents.SpellCheckParagraph) return {};
    return m_hostEvents.SpellCheckParagraph(text);
}

void FormattedText::callPrePageDraw(FTGraphics& g, const FTPagePtr& page, bool printing, double scale)
{
    // The trace receives only what can be written as text, here the printing flag and the scale;
    // graphics and page go to the handler alone.
    eventRaised(QStringLiteral("PrePageDraw"), {BooleanText(printing), QString::number(scale)});
    if (m_hostEvents.PrePageDraw) m_hostEvents.PrePageDraw(g, page, printing, scale);
}

void FormattedText::callPostPageDraw(FTGraphics& g, const FTPagePtr& page, bool printing, double scale)
{
    eventRaised(QStringLiteral("PostPageDraw"), {BooleanText(printing), QString::number(scale)});
    if (m_hostEvents.PostPageDraw) m_hostEvents.PostPageDraw(g, page, printing, scale);
}

bool FormattedText::checkPicture(const FTPicturePtr& picture)
{
    eventRaised(QStringLiteral("InsertImage"), {});
    // False, also without a handler, means the host did not take the picture over.
    return m_hostEvents.InsertImage ? m_hostEvents.InsertImage(picture) : false;
}
