/*
 * Keeps one stretch of text with a single look, edits it, measures it, paints it and writes it as
 * kit XML or RTF. Changes to text or look mostly end in reset, which forgets what was measured;
 * the next width, ascent or height asked for is measured again and kept. To keep a run small,
 * rarely needed data sits in a record made on demand and given up by dropEmptyRecords once it
 * holds nothing, while ascent, height and scale are shared between runs. Sub- and superscript runs
 * carry two sizes, the reduced one they are set at and the unreduced one they return to.
 */
#include "FTStyleRun.h"

#include "framework/Dictionary.h"
#include "framework/EndOfLine.h"
#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/lines/FTTextPositions.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/rtf/RTFStyleAttributes.h"
#include "textkit/rtf/RTFWriter.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <QHashFunctions>
#include <QRegularExpression>
#include <unordered_set>

namespace {

// Sub- and superscript text is set at this share of its unreduced size.
constexpr double kScriptSizeFactor = 0.66;
// A run keeps at most this many measured widths beyond the first (21 in all).
constexpr size_t kWidthCacheLimit = 20;
// At most this many different ascents, heights and scales are kept for runs.
constexpr size_t kSharedMetricsLimit = size_t{1} << 16;

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

// The first `count` characters; none for a count of 0 or less.
QString Leading(const QString& text, int32_t count)
{
    return count <= 0 ? QString() : text.left(count);
}

// The characters from the 0-based index on; all of them for an index below 0.
QString From(const QString& text, int32_t index)
{
    return index >= text.size() ? QString() : text.mid(std::max(index, 0));
}

// Counts UTF-16 units, as positions in a run do: a character outside the basic plane counts as 2.
int32_t Count(const QString& text)
{
    return static_cast<int32_t>(text.size());
}

QString BooleanText(bool value)
{
    return Variant(value).ToText();
}

// Whether two runs carry the same hyperlink, or both none. Hyperlinks with a
// "Self" id are the same by that id, others by every entry.
bool SameHyperlink(FTStyleRun& first, FTStyleRun& second)
{
    const DictionaryPtr one = QMModule_FTC::GetHyperlinkInfo(first);
    const DictionaryPtr other = QMModule_FTC::GetHyperlinkInfo(second);
    // Covers both the same dictionary and no hyperlink on either run.
    if (one == other) return true;
    if (!one || !other) return false;
    const QString self = QStringLiteral("Self");
    if (one->HasKey(self) || other->HasKey(self))
        return one->HasKey(self) && other->HasKey(self) && one->Value(self).Equals(other->Value(self));
    // With equal counts, looking up the keys of one side is enough: if each key of the first is
    // found in the second, the second has no room for another.
    if (one->Count() != other->Count()) return false;
    for (const auto& [key, value] : *one)
        if (!other->HasKey(key) || !other->Value(key).Equals(value)) return false;
    return true;
}

} // namespace

size_t FTStyleRun::WidthKeyHash::operator()(const WidthKey& key) const
{
    // Packs the range into one number, first in the upper half and last in the lower: 2 to 5 gives
    // 2 * 2^32 + 5 = 8589934597. Widening through int64_t and shifting unsigned keeps negative
    // positions well defined.
    const auto range = (static_cast<uint64_t>(static_cast<int64_t>(key.first)) << 32) +
                       static_cast<uint64_t>(static_cast<int64_t>(key.last));
    return std::hash<uint64_t>()(range) ^ (std::hash<double>()(key.scale) << 1);
}

// ---- Construction ------------------------------------------------------------------

FTStyleRun::FTStyleRun(FormattedText* control, bool newID) : FTObject(control, newID)
{
    reset();
}

FTStyleRun::FTStyleRun(FormattedText* control, const QString& newText, bool newID, int32_t newLength)
    : FTObject(control, newID)
{
    setText(newText, newLength);
}

FTStyleRun::FTStyleRun(FormattedText* control, const XmlNode& element, bool newID)
    : FTStyleRun(control, XmlAttributes(element), newID)
{
}

FTStyleRun::FTStyleRun(FormattedText* control, const XmlAttributes& attributes, bool newID)
    : FTObject(control, attributes, newID)
{
    const auto value = [&attributes](const char* name) { return attributes.Value(QLatin1StringView(name)); };
    bold = FTKitXml::boolean(value("b"));
    setFont(FTKitXml::sharedText(value("f")));
    italic = FTKitXml::boolean(value("i"));
    // setFontSize replaces a size of 0 or less by the control's default.
    setFontSize(Truncated(FTKitXml::number(value("s"))));
    setOriginalFontSize(FTKitXml::number(value("os")));
    characterStyle = Truncated(FTKitXml::number(value("cs")));
    // Superscript is asked first, so an element that carries both marks reads as superscript.
    if (FTKitXml::boolean(value("sps")))
        setScriptLevel(1);
    else if (FTKitXml::boolean(value("sbs")))
        setScriptLevel(-1);
    // "te" tells whether "t" holds Base64. xmlAttributes writes it so, but text stored as it is
    // can be read too.
    const char* stored = value("t");
    if (FTKitXml::boolean(value("te")))
        setText(FTKitXml::base64Text(stored), -1);
    else
        setText(FTKitXml::text(stored), -1);
}

FTBasePtr FTStyleRun::clone() const
{
    auto copy = std::make_shared<FTStyleRun>(parentControl(), false);
    FTObject::copy(*copy);
    copy->bold = bold;
    copy->setFont(font());
    copy->setFontSize(fontSize());
    copy->italic = italic;
    copy->setOriginalFontSize(originalFontSize());
    copy->setScriptLevel(getScriptLevel());
    // Copied after setFontSize, whose reset takes the mark off while the length is 0. The setText
    // below then clears it only for an empty run.
    copy->misspelled = misspelled;
    copy->characterStyle = characterStyle;
    // Passes the length along, since a run can be made with a length that differs from its text's
    // count. The typing tail is not carried over.
    copy->setText(text, length);
    // Comes after setText, whose reset would forget the ascent and height again. Only the pointer
    // is copied: the shared records are never destroyed or changed.
    copy->records.setMetrics(records.metrics());
    // The remembered look is cloned, so that the two runs do not share one style object.
    if (const Extras* own = foundExtras(); own && own->defaultCharacterStyle)
        copy->madeExtras().defaultCharacterStyle = own->defaultCharacterStyle->cloneAs<FTCharacterStyle>();
    return copy;
}

// ---- Font and size -----------------------------------------------------------------

QString FTStyleRun::font() const
{
    // An empty name is resolved through the control at the first reading and then kept, which is
    // why a const method may fill it.
    if (mfont.isEmpty()) mfont = FTFontName(requireControl().checkFontName(QString()));
    return mfont.text();
}

void FTStyleRun::setFont(const QString& name)
{
    mfont = FTFontName(requireControl().checkFontName(name));
}

int32_t FTStyleRun::fontSize() const
{
    // Quick way out for the usual sizes. The marker for a size kept elsewhere is negative, so it
    // falls through to storedFontSize. A size of 0 or less is replaced by the control's default
    // and stored.
    if (narrowFontSize > 0) return narrowFontSize;
    int32_t size = storedFontSize();
    if (size <= 0) {
        size = requireControl().DefaultFontSize();
        storeFontSize(size);
    }
    return size;
}

void FTStyleRun::setFontSize(int32_t size)
{
    // Stored before the reset, so that whatever is measured next is measured at the new size.
    storeFontSize(size > 0 ? size : requireControl().DefaultFontSize());
    reset();
}

// The lowest value of the narrow type is a marker: the real value then stands in Extras. The
// pointer is followed unchecked because storeNarrow makes Extras before setting the marker, and
// dropEmptyRecords keeps Extras while a wide value is not 0.
template <typename Narrow> int32_t FTStyleRun::readNarrow(Narrow field, int32_t Extras::*whole) const
{
    return field != std::numeric_limits<Narrow>::min() ? field : foundExtras()->*whole;
}

// Keeps a value in the small field when it fits and in Extras otherwise. With a 16-bit field,
// 40000 goes to Extras and the field becomes -32768; storing 12 afterwards puts 12 in the field,
// sets the wide value to 0 and may free the record.
template <typename Narrow>
void FTStyleRun::storeNarrow(Narrow& field, int32_t Extras::*whole, int32_t value) const
{
    constexpr Narrow wide = std::numeric_limits<Narrow>::min();
    // The lowest value itself counts as not fitting, as it is the marker. A value sent to Extras
    // is therefore never 0, which leaves 0 free to mean unused there.
    if (value <= wide || value > std::numeric_limits<Narrow>::max()) {
        // Extras comes first: should making it throw, the field still holds its earlier value and
        // no marker without a value behind it.
        madeExtras().*whole = value;
        field = wide;
        return;
    }
    field = static_cast<Narrow>(value);
    if (Extras* const own = foundExtras(); own && own->*whole != 0) {
        own->*whole = 0;
        dropEmptyRecords();
    }
}

// The size as stored, which may be 0 or less; fontSize is the one that puts the default in its
// place.
int32_t FTStyleRun::storedFontSize() const
{
    return readNarrow(narrowFontSize, &Extras::wideFontSize);
}

// Stores without a reset, so a caller that changes the look resets once itself. Const because
// fontSize fills in the default through it.
void FTStyleRun::storeFontSize(int32_t size) const
{
    storeNarrow(narrowFontSize, &Extras::wideFontSize, size);
}

int32_t FTStyleRun::getScriptLevel() const
{
    return readNarrow(narrowScriptLevel, &Extras::wideScriptLevel);
}

// Neither resets nor touches the font size: reducing or restoring the size is left to the caller,
// as changeStyle does.
void FTStyleRun::setScriptLevel(int32_t level)
{
    storeNarrow(narrowScriptLevel, &Extras::wideScriptLevel, level);
}

// ---- Text --------------------------------------------------------------------------

QString FTStyleRun::getText(bool) const
{
    return text;
}

// Positions are local, from 1, both ends included, and cut to the text: of "Hello", 2 to 4 gives
// "ell" and 0 to 99 the whole word. A reversed range gives an empty text.
QString FTStyleRun::getText(int32_t from, int32_t to) const
{
    const int32_t first = std::max(from, 1);
    const int32_t last = std::min(to, Count(text));
    return last < first ? QString() : text.mid(first - 1, last - first + 1);
}

// One UTF-16 unit, so possibly half of a surrogate pair. A position outside the text gives an
// empty string, which ends the loops that compare it with a blank.
QString FTStyleRun::getCharacter(int32_t index) const
{
    return index >= 1 && index <= Count(text) ? QString(text.at(index - 1)) : QString();
}

void FTStyleRun::setText(const QString& newText, int32_t newLength)
{
    text = newText;
    // A negative length means counting the text; another value is taken as given, even when it
    // differs from the count.
    length = newLength >= 0 ? newLength : Count(newText);
    reset();
    // The tail kept for typing was cut from the earlier text and would bring that text back at the
    // next insertion.
    dropTypingTail();
    saveRun = false;
}

// Looks without making anything: null when the run has no record or the record has no Extras.
// Reading through this instead of madeExtras keeps plain runs small.
FTStyleRun::Extras* FTStyleRun::foundExtras() const
{
    Measures* const own = records.find();
    return own ? own->extras.find() : nullptr;
}

void FTStyleRun::dropTypingTail()
{
    Extras* const own = foundExtras();
    if (!own || !own->typingTail) return;
    own->typingTail.reset();
    dropEmptyRecords();
}

// Gives up storage from the inside out: first Extras when all it can hold is unset, then the whole
// record when no measurement and no Extras is left. Pointers into either may dangle afterwards, so
// callers must not use theirs again.
void FTStyleRun::dropEmptyRecords() const
{
    Measures* const own = records.find();
    if (!own) return;
    if (const Extras* rare = own->extras.find(); rare && !rare->typingTail && !rare->defaultCharacterStyle &&
                                                 !rare->originalSize && rare->wideScriptLevel == 0 &&
                                                 rare->wideFontSize == 0)
        own->extras.reset();
    if (own->widths.empty() && !own->advances && !own->turnedPlaces && !own->extras.find()) records.reset();
}

// The single word holds either a plain pointer to shared metrics or, with the kOwned bit set, a
// pointer to a Measures block of the run's own. Once there is a block, the metrics pointer lives
// inside it.
void FTStyleRun::Records::setMetrics(const Metrics* value)
{
    if (Measures* const own = find())
        own->metrics = value;
    else
        m_word = reinterpret_cast<uintptr_t>(value);
}

FTStyleRun::Measures& FTStyleRun::Records::made()
{
    if (Measures* const own = find()) return *own;
    static_assert(alignof(Metrics) > kOwned && alignof(Measures) > kOwned, "the low bit is free");
    auto block = std::make_unique<Measures>();
    // Read before the word is overwritten, as until then the word itself is the metrics pointer.
    block->metrics = metrics();
    m_word = reinterpret_cast<uintptr_t>(block.release()) | kOwned;
    return *find();
}

void FTStyleRun::Records::reset()
{
    Measures* const own = find();
    if (!own) return;
    // Owns the block until the end of the method, so the metrics pointer can still be taken out of
    // it before it is deleted. Ascent, height and scale thus outlive the record.
    const std::unique_ptr<Measures> dropped(own);
    m_word = reinterpret_cast<uintptr_t>(dropped->metrics);
}

void FTStyleRun::dropMeasures()
{
    Measures* const own = records.find();
    if (!own) return;
    // Swapping with an empty map also gives back the buckets, which clear would keep for as long
    // as Extras holds the record.
    std::unordered_map<WidthKey, double, WidthKeyHash>().swap(own->widths);
    own->advances.reset();
    own->turnedPlaces.reset();
    dropEmptyRecords();
}

double FTStyleRun::originalFontSize() const
{
    // A value in Extras goes before the small field, so setOriginalFontSize has to remove it when
    // a whole size is stored.
    if (const Extras* own = foundExtras(); own && own->originalSize) return *own->originalSize;
    return wholeOriginalSize;
}

void FTStyleRun::setOriginalFontSize(double size)
{
    // Whole sizes from 0 to 32767 fit the small field: 12.0 is kept as 12, while 10.5 goes to
    // Extras. Negative zero is sent there too, as the field would lose its sign; NaN fails the
    // comparisons and follows it.
    const bool whole = size >= 0.0 && size <= std::numeric_limits<int16_t>::max() &&
                       size == std::trunc(size) && !std::signbit(size);
    if (whole) {
        wholeOriginalSize = static_cast<int16_t>(size);
        if (Extras* const own = foundExtras(); own && own->originalSize) {
            own->originalSize.reset();
            dropEmptyRecords();
        }
        return;
    }
    wholeOriginalSize = 0;
    madeExtras().originalSize = size;
}

void FTStyleRun::appendText(const QString& addition)
{
    // Adds to the length instead of counting afresh, so a length that differs from the text's
    // count keeps its difference.
    setText(text + addition, length + Count(addition));
}

void FTStyleRun::insertText(int32_t offset, const QString& addition)
{
    // The number of characters in front of the insertion. The offset is the paragraph position of
    // the character it follows: in a run starting at 5, offset 7 leaves 3 characters before it,
    // and offset 4 inserts at the front.
    const int32_t before = offset - getStartPosition() + 1;
    // The tail behind the caret is cut again whenever the run moved in its
    // paragraph or the insertion is not where the last one ended. An offset
    // outside the run inserts at its nearer end and keeps no tail.
    const bool inside = before >= 0 && before <= Count(text);
    if (inside && before == Count(text)) {
        // Nothing stands behind the caret, so there is no tail worth keeping:
        // each run a paste fills would carry one that no key uses.
        dropTypingTail();
        // Made exactly as long as it is (the first piece taken as it came).
        text = text.isEmpty() ? addition : text + addition;
        length += Count(addition);
        // New text can change the reading direction, so the direction and the character places
        // found for the old text are forgotten.
        turned = 0;
        if (Measures* const own = records.find()) own->turnedPlaces.reset();
        return;
    }
    std::optional<TypingTail>& kept = madeExtras().typingTail;
    if (!kept) kept = TypingTail{};
    TypingTail& tail = *kept;
    // Typing on in one place reuses the tail. In "abef" starting at 1, "c" at offset 2 cuts "ef"
    // and notes 3 as the next offset; "d" at offset 3 then joins "abc", "d" and the same "ef".
    if (!inside || offset != tail.offset || getStartPosition() != tail.start) tail.text = From(text, before);
    text = Leading(text, before) + addition + tail.text;
    length += Count(addition);
    tail.offset = inside ? offset + Count(addition) : -1;
    tail.start = getStartPosition();
    turned = 0;
    if (Measures* const own = records.find()) own->turnedPlaces.reset();
}

// Removes what stands before the index and keeps the character at it: "Hello" with 3 becomes
// "llo". An index of 0 or less changes nothing.
void FTStyleRun::deleteLeft(int32_t index)
{
    if (index <= 0 || length <= 0) return;
    // The base adjusts the selection first, while the run still has its old text and length.
    FTObject::deleteLeft(index);
    setText(From(text, index - 1), -1);
}

// Keeps first to last, both included: "abcdefgh" with 3 and 6 leaves "cdef". A last position
// beyond the length keeps everything up to the end.
void FTStyleRun::keepRange(int32_t first, int32_t last)
{
    // deleteRight(last), then deleteLeft(first), with one copy of the piece:
    // a line of a long run costs its own length, not the run's.
    int32_t kept = length;
    if (length > 0 && last <= length) {
        FTObject::deleteRight(last);
        kept = last;
    }
    // Taken from 1 at least for the cut, while the selection is only moved for a first position
    // above 0, as deleteLeft would do it.
    const int32_t from = std::max(first, 1);
    if (first > 0 && kept > 0) FTObject::deleteLeft(first);
    const QString piece = from > kept ? QString() : text.mid(from - 1, kept - from + 1);
    setText(piece, Count(piece));
}

void FTStyleRun::deleteMid(int32_t first, int32_t last)
{
    FTObject::deleteMid(first, last);
    // "Hello" with 2 and 3 becomes "H" + "lo". The max makes a reversed range remove nothing: with
    // 4 and 1 the parts are "Hel" and "lo".
    setText(Leading(text, first - 1) + From(text, std::max(last, first - 1)), -1);
}

void FTStyleRun::deleteRight(int32_t index)
{
    // The index is the last position kept. One beyond the length leaves the run and its
    // measurements alone.
    if (length <= 0 || length < index) return;
    FTObject::deleteRight(index);
    setText(Leading(text, index), -1);
}

// The position counts in the paragraph and names the character to remove: in a run starting at 5,
// position 7 removes the third. A position outside the run is ignored.
void FTStyleRun::deleteText(int32_t position)
{
    const int32_t before = position - getStartPosition();
    if (before < 0 || before >= Count(text)) return;
    setText(Leading(text, before) + From(text, before + 1), length - 1);
}

void FTStyleRun::removeLineEndings()
{
    // Every CR and LF goes, in pairs or alone. Runs nearly never hold one:
    // the text is then set again as it is, without a copy.
    const auto isLineEnd = [](QChar c) { return c == u'\r' || c == u'\n'; };
    if (std::none_of(text.cbegin(), text.cend(), isLineEnd)) {
        setText(text, -1);
        return;
    }
    QString joined = text;
    joined.removeIf(isLineEnd);
    setText(joined, -1);
}

std::vector<FTObjectPtr> FTStyleRun::splitOnTabs() const
{
    std::vector<FTObjectPtr> parts;
    if (text.isEmpty()) {
        parts.push_back(cloneAs<FTObject>());
        return parts;
    }
    const QStringList pieces = text.split(FTTab::tabCharacter());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Each piece starts as a clone, so it has the run's look, and then takes its own part of
        // the text.
        auto piece = cloneAs<FTStyleRun>();
        piece->setText(pieces.at(i), -1);
        parts.push_back(piece);
        // Tabs stand between pieces only: "a<tab>b" written with a real tab gives run, tab, run,
        // and a text of one tab gives an empty run on either side of it.
        if (i + 1 < pieces.size()) parts.push_back(std::make_shared<FTTab>(parentControl(), true));
    }
    return parts;
}

std::vector<FTObjectPtr> FTStyleRun::piecesOnTabs(std::shared_ptr<FTStyleRun> run)
{
    // Most runs hold no tab: taken as they are, not copied into one piece.
    static const QString tab = FTTab::tabCharacter();
    // An empty run also goes this way and comes back as a clone. Otherwise a run without tabs is
    // returned itself, so changing the result changes the caller's run.
    if (run->text.isEmpty() || run->text.contains(tab)) return run->splitOnTabs();
    std::vector<FTObjectPtr> pieces;
    pieces.push_back(std::move(run));
    return pieces;
}

// The index is the gap behind that character, and both neighbours must belong to a word. For "one
// two" and 5 the answer is 4 and 7: wordStart is the divider before the word, or 0 at the start of
// the text, and wordEnd its last character. On false both outputs are left untouched.
bool FTStyleRun::findWordBoundaryAtOffset(int32_t index, int32_t& wordStart, int32_t& wordEnd) const
{
    const int32_t count = Count(text);
    if (index <= 0 || index >= count) return false;
    const auto divider = [this](int32_t at) { return FTUtilities::isWordDivider(getCharacter(at)); };
    if (divider(index) || divider(index + 1)) return false;

    int32_t end = index;
    while (end + 1 <= count && !divider(end + 1))
        ++end;
    int32_t start = index;
    while (start >= 1 && !divider(start))
        --start;
    wordStart = start;
    wordEnd = end;
    return true;
}

// Strict asks for the length alone; otherwise a run of nothing but white space counts as empty
// too.
bool FTStyleRun::isEmpty(bool strict) const
{
    if (length == 0) return true;
    return !strict && text.trimmed().isEmpty();
}

// ---- Measuring ---------------------------------------------------------------------

void FTStyleRun::reset()
{
    // The scale stays: it is the one the next ascent and height are asked at.
    const Metrics* const known = records.metrics();
    // -1.0 stands for not measured. The shared record is not changed, since other runs may point
    // to it: the run moves to one with the same scale and nothing measured.
    if (known && (known->ascent != -1.0 || known->height != -1.0)) setMetrics(Metrics{known->scale});
    dropMeasures();
    turned = 0;
    if (length == 0) misspelled = false;
}

// Measured once and kept until the advances are dropped; a reference held across reset,
// dropMeasures or dropAdvances would dangle.
const FTTextAdvances& FTStyleRun::advances()
{
    std::optional<FTTextAdvances>& advances = records.made().advances;
    if (!advances) advances = FTUtilities::getStringAdvances(*this);
    return *advances;
}

double FTStyleRun::lookupWidth(int32_t first, int32_t last, double scale)
{
    const WidthKey key{first, last, scale};
    std::unordered_map<WidthKey, double, WidthKeyHash>& widths = records.made().widths;
    if (const auto found = widths.find(key); found != widths.end()) return found->second;
    const double width = FTUtilities::getStringWidth(*this, first, last, scale);
    // Once the limit is passed, new widths are measured each time and not stored. Nothing is
    // pushed out, so the first widths asked for stay until the next reset.
    if (widths.size() <= kWidthCacheLimit) widths.emplace(key, width);
    return width;
}

double FTStyleRun::Event_Width(double scale, double)
{
    return lookupWidth(1, length, scale);
}

double FTStyleRun::getNearWidth(double scale, double xOffset)
{
    // At scale 1.0 the running sums already hold the total as their last entry. They have one
    // entry more than the text has units; if not, the width is measured in the ordinary way.
    if (scale != 1.0) return getWidth(scale, xOffset);
    const std::vector<double>& sums = advances().setWidth;
    return sums.size() == static_cast<size_t>(text.size()) + 1 ? sums.back() : getWidth(scale, xOffset);
}

double FTStyleRun::Event_PartialWidth(int32_t from, int32_t to, double scale, double)
{
    return lookupWidth(from, to, scale);
}

const FTStyleRun::Metrics* FTStyleRun::sharedMetrics(const Metrics& value)
{
    // Alike bit for bit, so that what a run reads is what it measured.
    struct Same
    {
        bool operator()(const Metrics& one, const Metrics& other) const
        {
            // Comparing bytes tells 0.0 from -0.0 and finds a NaN equal to itself. The assertion
            // below rules out padding, whose bytes would be arbitrary.
            return std::memcmp(&one, &other, sizeof(Metrics)) == 0;
        }
    };
    struct Hash
    {
        size_t operator()(const Metrics& key) const { return qHashBits(&key, sizeof(Metrics)); }
    };
    static_assert(sizeof(Metrics) == 3 * sizeof(double), "compared bit for bit");
    // Runs are measured in long rows alike, each passing through a scale,
    // an ascent and a height: the last records found serve the next
    // without the lock.
    constexpr size_t kRecent = 4;
    thread_local std::array<const Metrics*, kRecent> recent{};
    thread_local size_t next = 0;
    for (const Metrics* known : recent)
        if (known && Same()(*known, value)) return known;
    static std::mutex lock;
    // Never destroyed, as runs may be measured until the program ends; the
    // records are as many as the fonts, sizes and scales measured.
    static auto* const records = new std::unordered_set<Metrics, Hash, Same>();
    const std::lock_guard guard(lock);
    auto found = records->find(value);
    if (found == records->end()) {
        // With the table full a new value gets null: the run then keeps no metrics and measures
        // again when next asked, which costs time but not correctness.
        if (records->size() >= kSharedMetricsLimit) return nullptr;
        found = records->insert(value).first;
    }
    // Elements of an unordered_set stay where they are when it grows, so this pointer and those
    // held by runs remain valid. The four places are filled in turn, the oldest giving way.
    recent[next] = &*found;
    next = (next + 1) % kRecent;
    return &*found;
}

const FTStyleRun::Metrics& FTStyleRun::readMetrics() const
{
    // Stands in for a run without metrics, so that callers can copy and change a record without
    // testing for null.
    static const Metrics none;
    const Metrics* const known = records.metrics();
    return known ? *known : none;
}

void FTStyleRun::checkScale(double scale)
{
    if (scale == readMetrics().scale) return;
    // The reset forgets ascent and height under the old scale, then the new scale is noted: a run
    // measured at 1.0 and asked at 1.5 goes on with 1.5 and two unmeasured values.
    reset();
    Metrics changed = readMetrics();
    changed.scale = scale;
    setMetrics(changed);
}

double FTStyleRun::Event_Ascent(double scale)
{
    checkScale(scale);
    if (const Metrics* const known = records.metrics(); known && known->ascent > -1.0) return known->ascent;
    // Measured first: measuring may drop what the run had measured.
    const double ascent = FTUtilities::getStringAscent(*this, scale);
    Metrics measuredNow = readMetrics();
    measuredNow.ascent = ascent;
    setMetrics(measuredNow);
    return ascent;
}

double FTStyleRun::Event_Height(double scale)
{
    checkScale(scale);
    if (const Metrics* const known = records.metrics(); known && known->height > -1.0) return known->height;
    const double height = FTUtilities::getStringHeight(*this, scale);
    // Read again after measuring and changed in one value only, so an ascent already known at this
    // scale stays beside the new height.
    Metrics measuredNow = readMetrics();
    measuredNow.height = height;
    setMetrics(measuredNow);
    return height;
}

// Sets the unreduced size for the moment, measures past the kept ascent and puts the reduced size
// back. Both calls of setFontSize reset the run, so widths, advances and places taken before are
// gone afterwards.
double FTStyleRun::getOriginalAscent(double scale)
{
    const int32_t reduced = fontSize();
    setFontSize(Truncated(originalFontSize()));
    const double ascent = FTUtilities::getStringAscent(*this, scale);
    setFontSize(reduced);
    return ascent;
}

double FTStyleRun::getOriginalDescent(double scale)
{
    const int32_t reduced = fontSize();
    setFontSize(Truncated(originalFontSize()));
    // The descent is what the height leaves below the ascent, both measured at the unreduced size.
    const double descent =
        Truncated(FTUtilities::getStringHeight(*this, scale) - FTUtilities::getStringAscent(*this, scale));
    setFontSize(reduced);
    return descent;
}

const std::vector<FTCharacterPlace>* FTStyleRun::rightToLeftPlaces(double scale)
{
    // 0 means not yet looked at, 1 left to right, 2 right to left; the text is examined once until
    // it changes.
    if (turned == 0) turned = FTTextMeasurer::runsRightToLeft(text) ? 2 : 1;
    if (turned == 1) return nullptr;
    std::unique_ptr<TurnedPlaces>& places = records.made().turnedPlaces;
    // Places are kept for one scale; asking at another replaces them, and a pointer returned
    // earlier is then no longer valid.
    if (!places || places->scale != scale)
        places = std::make_unique<TurnedPlaces>(
            TurnedPlaces{scale, FTUtilities::getCharacterPlaces(*this, scale)});
    return &places->places;
}

double FTStyleRun::advanceWidth(int32_t first, int32_t last)
{
    // Positions from 1 become unit indexes: characters 3 to 5 are asked for as 2 and 5. Rounding
    // down lets a stretch of 120.9 fit a line of 120, so a fraction of a pixel breaks no line.
    return std::floor(advances().width(std::max(first, 1) - 1, last));
}

void FTStyleRun::dropAdvances()
{
    Measures* const own = records.find();
    if (!own) return;
    own->advances.reset();
    // A run measured only to break lines keeps nothing: a long document's
    // runs would each hold an empty record. Its ascent and height stay.
    dropEmptyRecords();
}

int32_t FTStyleRun::seekEndPosition(int32_t first, int32_t availableWidth)
{
    if (availableWidth <= 0) return first;
    const auto widthTo = [this, first](int32_t last) { return advanceWidth(first, last); };

    // Start from a proportional guess; a run that measures nothing gives no
    // proportion, so the guess is the first index then.
    const double full = widthTo(length);
    // With 100 characters from 1, a full width of 500 and 200 available, the guess is 200 / 500 *
    // 99 = 39.6, rounded to 40, plus 1: 41. The walk from there is short where the characters are
    // of similar width.
    const int32_t guess =
        full > 0.0 ? static_cast<int32_t>(std::lround(availableWidth / full * (length - first))) + first
                   : first;

    // A stretch exactly as wide as the line fits, whichever side of it the
    // guess fell: so the answer never depends on the text beyond the line.
    int32_t end = guess;
    if (widthTo(guess) <= availableWidth) {
        // If no further character is too wide, end is left beyond the length, which tells that the
        // rest of the run fits.
        end = guess + 1;
        while (end <= length) {
            if (widthTo(end) > availableWidth) {
                --end;
                break;
            }
            ++end;
        }
    } else {
        end = guess - 1;
        while (end >= first && widthTo(end) > availableWidth)
            --end;
    }
    // Spaces at a break stay on the line.
    while (getCharacter(end + 1) == QLatin1String(" "))
        ++end;
    // The walk back can stop at first - 1 when not even one character fits. Raising it gives the
    // line at least that character, so breaking a text moves forward.
    end = std::max(end, first);
    // A line never ends between the halves of a surrogate pair.
    if (end >= 1 && end < Count(text) && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        ++end;
    return end;
}

bool FTStyleRun::drawPieces(FTGraphics& g, int32_t x, int32_t baseline, double from, double to)
{
    // Shorter runs are drawn whole: cutting them saves nothing.
    constexpr qsizetype kLongRun = 200;
    constexpr qsizetype kBlock = 32;
    // Text that runs right to left is set as a whole: its order on the line
    // is not the order of its characters.
    if (text.size() < kLongRun || FTTextMeasurer::runsRightToLeft(text)) return false;
    // The sums give each piece its x, so they must match the text unit for unit; otherwise nothing
    // is drawn and the caller draws the run whole.
    const std::vector<double>& sums = advances().setWidth;
    if (sums.size() != static_cast<size_t>(text.size()) + 1) return false;
    const auto sumAt = [&sums](qsizetype unit) { return sums[static_cast<size_t>(unit)]; };
    // What a glyph's ink may reach past its advances: an em is ample.
    const double reach = g.TextSize() + 1.0;
    // A cut falls behind a space and before a character that is neither a space nor a combining
    // mark, so words, marks and surrogate pairs stay in one piece.
    const auto cutBefore = [this](qsizetype unit) {
        return text.at(unit - 1) == QLatin1Char(' ') && text.at(unit) != QLatin1Char(' ') &&
               !text.at(unit).isMark();
    };
    // A block's first word start, or none.
    const auto cutIn = [this, &cutBefore](qsizetype block) -> qsizetype {
        // Cuts depend on the text alone and not on the columns drawn, so repainting a part of the
        // line uses the same pieces as painting all of it.
        const qsizetype end = std::min((block + 1) * kBlock, text.size());
        for (qsizetype unit = std::max<qsizetype>(block * kBlock, 1); unit < end; ++unit)
            if (cutBefore(unit)) return unit;
        return -1;
    };
    for (qsizetype first = 0; first < text.size();) {
        qsizetype end = -1;
        // Starts with the block after the one holding first, so each piece ends further on: from 0
        // units 32 to 63 are searched, from 40 units 64 to 95. A block without a cut passes the
        // search on to the next.
        for (qsizetype block = first / kBlock + 1; end < 0 && block * kBlock < text.size(); ++block)
            end = cutIn(block);
        if (end < 0) end = text.size();
        // Pieces follow each other to the right, so the first one starting past the drawn columns
        // ends the work; those ending before the columns are skipped one by one.
        if (x + sumAt(first) - reach > to) break;
        if (x + sumAt(end) + reach >= from)
            g.DrawString(text.mid(first, end - first), x + sumAt(first), baseline);
        first = end;
    }
    return true;
}

void FTStyleRun::drawMispelledIndicator(FTGraphics& g, int32_t x, int32_t y, bool printing, double)
{
    // The mark belongs to the screen: it is not printed, and the width below is therefore taken at
    // the display scale.
    if (!misspelled || printing || length <= 0) return;
    FormattedText& control = requireControl();
    const auto width = static_cast<int32_t>(std::lround(getWidth(control.getDisplayScale(), 0.0)));
    control.drawMisspelledIndicator(g, x, y + 1, x + width, y + 1);
}

void FTStyleRun::Event_PaintForeground(FTGraphics& g, int32_t x, int32_t y, int32_t, int32_t, double, double,
                                       bool printing, double printScale)
{
    const double scale = printing ? printScale : requireControl().getDisplayScale();
    int32_t baseline = y;
    const int32_t scriptLevel = getScriptLevel();
    // Shifts are shares of the unreduced size's measures: with y 100, an ascent of 20 raises a
    // superscript to 94, and a descent of 5 lowers a subscript by 3.5 before truncation.
    if (scriptLevel > 0)
        baseline = Truncated(y - getOriginalAscent(scale) * 0.3);
    else if (scriptLevel < 0)
        baseline = Truncated(y + getOriginalDescent(scale) * 0.7);
    // Measured after the baseline, as finding that resets a scripted run, and only when there is a
    // line to draw.
    const int32_t lineWidth = hasLines() ? Truncated(getWidth(scale, 0.0)) : 0;

    // Underline and mark come before the text and so lie beneath it; the strikethrough comes last
    // and crosses it.
    drawUnderline(g, lineWidth, x, baseline, printing, scale);
    drawMark(g, lineWidth, x, baseline, printing, scale);
    drawMispelledIndicator(g, x, baseline, printing, scale);

    g.SetTextFont(font());
    g.SetBold(bold);
    g.SetItalic(italic);
    g.SetForeColor(textColor);
    // Must be set before drawPieces, which takes its reach from the text size in g. The scaled
    // size is rounded: 11 at 1.5 is 16.5 and becomes 17.
    g.SetTextSize(static_cast<int>(std::lround(scale * fontSize())));
    // An unwrapped line may be thousands of pixels long: only what reaches
    // into the columns drawn is shaped.
    const std::optional<QRect> clip = g.Clip();
    const double from = clip ? clip->left() : 0.0;
    const double to = clip ? clip->left() + clip->width() : g.Width();
    // Pieces are placed by advances summed for scale 1.0, so printing and other scales draw the
    // text whole.
    if (printing || scale != 1.0 || !drawPieces(g, x, baseline, from, to)) g.DrawString(text, x, baseline);

    drawStrikethrough(g, lineWidth, x, baseline, printing, scale);
}

bool FTStyleRun::drawTurnedSelection(FTGraphics& g, int32_t x, int32_t rightEdge, double top, double height,
                                     bool printing)
{
    // False means nothing was painted and the caller highlights in the ordinary way; true means
    // the selection has been dealt with here.
    if (printing || !isSelected() || isEmptySelect()) return false;
    const std::vector<FTCharacterPlace>* places = rightToLeftPlaces(requireControl().getDisplayScale());
    if (!places) return false;
    int32_t first = 0;
    int32_t last = 0;
    getSelection(first, last);
    first = std::max(first, 1);
    // A selection may reach past the run's ends, while places has entries for its characters only.
    last = std::min(last, static_cast<int32_t>(places->size()));
    // The selected characters where they are drawn: stretches that meet
    // are one highlight.
    std::vector<std::pair<double, double>> spans;
    for (int32_t unit = first; unit <= last; ++unit) {
        const FTCharacterPlace& place = (*places)[static_cast<size_t>(unit - 1)];
        spans.emplace_back(place.left, place.right);
    }
    // Characters that follow each other in the text need not do so on the line, so the stretches
    // are ordered by their left edge before joining.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> joined;
    for (const auto& span : spans) {
        // Gaps up to half a pixel are closed: 0 to 10, 10.3 to 18 and 30 to 40 become 0 to 18 and
        // 30 to 40.
        if (!joined.empty() && span.first <= joined.back().second + 0.5)
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.push_back(span);
    }
    g.SetForeColor(getObjectColor());
    int32_t boxLeft = std::numeric_limits<int32_t>::max();
    int32_t boxRight = std::numeric_limits<int32_t>::min();
    for (const auto& [left, right] : joined) {
        const int32_t from = x + Truncated(left);
        // One more column takes in the fraction lost by truncation; the right edge still limits
        // the highlight.
        const int32_t to = std::min(x + Truncated(right) + 1, rightEdge);
        if (to <= from) continue;
        g.FillRect(from, Truncated(top), to - from, Truncated(height));
        boxLeft = std::min(boxLeft, from);
        boxRight = std::max(boxRight, to);
    }
    // The extremes set above remain when no rectangle was filled, and then nothing is saved.
    // Otherwise one box around all stretches is recorded, gaps included.
    if (boxLeft < boxRight)
        saveSelectDimensions(boxLeft, Truncated(top), boxRight - boxLeft, Truncated(height));
    return true;
}

void FTStyleRun::Event_PaintBackground(FTGraphics& g, int32_t x, int32_t, int32_t, int32_t rightEdge,
                                       double top, double height, bool printing, double printScale)
{
    if (isSelected() || useBackgroundColor()) {
        // The run's own background goes first, so that the selection is painted over it.
        drawObjectBackground(g, x, rightEdge, top, height, printing, printScale);
        if (!drawTurnedSelection(g, x, rightEdge, top, height, printing))
            drawSelectedBackground(g, x, rightEdge, top, height, printing);
    }
    // Measuring the run costs as much as drawing it: only for the tags.
    if (QMModule_FTC::g_EnableStyleRunTags)
        QMModule_FTC::DrawStyleInfo(*this, g, x, top, height, FTUtilities::getStringWidth(*this, text, 1.0));
}

// ---- Attributes --------------------------------------------------------------------

void FTStyleRun::changeStyle(int32_t kind, bool on)
{
    FTObject::changeStyle(kind, on);
    switch (kind) {
    case 0:
        // Back at normal script, the run is set at its unreduced size again.
        if (getScriptLevel() != 0) storeFontSize(Truncated(originalFontSize()));
        bold = false;
        italic = false;
        setScriptLevel(0);
        break;
    case 1:
        bold = on;
        break;
    case 2:
        italic = on;
        break;
    case 5:
    case 6:
        // The unreduced size is noted only from normal script. Going from superscript to subscript
        // at 12 keeps 12 as the original and reduces it again to 7.92 before truncation, instead
        // of reducing the reduced size.
        if (getScriptLevel() == 0) setOriginalFontSize(storedFontSize());
        if (on) {
            setScriptLevel(kind == 5 ? 1 : -1);
            storeFontSize(Truncated(originalFontSize() * kScriptSizeFactor));
        } else {
            setScriptLevel(0);
            // Switching off script that was not on changes no size: the line above has just noted
            // the stored size as the original.
            storeFontSize(Truncated(originalFontSize()));
        }
        break;
    default:
        break;
    }
    // One reset for all kinds, as the cases store sizes without one.
    reset();
}

void FTStyleRun::changeFont(const QString& name)
{
    setFont(name);
    // setFont itself does not reset, unlike setFontSize, so the measurements of the old font are
    // dropped here.
    reset();
}

void FTStyleRun::changeSize(int32_t size)
{
    setFontSize(size);
}

void FTStyleRun::changeCharacterStyle(int32_t id)
{
    FTCharacterStylePtr style;
    if (id != 0) {
        // Remembers the look as it is just before the style is applied, replacing one remembered
        // earlier; an id of 0 brings it back.
        saveDefaultCharacterStyle();
        style = requireDoc().getCharacterStyle(id);
    } else if (Extras* const own = foundExtras()) {
        // Moved out before the record may be freed, so the look stays alive in this method until
        // it has been applied.
        style = std::move(own->defaultCharacterStyle);
        own->defaultCharacterStyle.reset();
        dropEmptyRecords();
    }
    characterStyle = id;
    // A null style changes nothing, so the id is then the only thing that differs.
    updateWithStyle(style.get());
}

void FTStyleRun::saveDefaultCharacterStyle()
{
    FTCharacterStylePtr& look = madeExtras().defaultCharacterStyle;
    look = std::make_shared<FTCharacterStyle>(parentControl(), QString());
    copyStyleData(*look);
}

void FTStyleRun::updateWithStyle(const FTCharacterStyle* style)
{
    if (!style) return;
    FTObject::updateWithStyle(style);
    if (style->isBoldDefined()) bold = style->getBold();
    if (style->isItalicDefined()) italic = style->getItalic();
    if (style->isUnderlineDefined()) underline = style->getUnderline();
    if (style->isStrikeThroughDefined()) strikeThrough = style->getStrikeThrough();
    if (style->isScriptLevelDefined()) setScriptLevel(style->getScriptLevel());
    if (style->isFontNameDefined()) setFont(style->getFontName());
    if (style->isFontSizeDefined()) setFontSize(style->getFontSize());
    // Unlike the other attributes, the text colour does not stay when the style leaves it open: it
    // goes back to 0, black.
    textColor = style->isTextColorDefined() ? style->getTextColor() : 0;
    bool markOn = false;
    if (style->isMarkDefined(markOn)) {
        marked = markOn;
        setMarkColor(style->getMarkColor());
    }
    reset();
}

// Writes the resolved font and size, defaults filled in, and for a scripted run the reduced size.
void FTStyleRun::copyStyleData(FTCharacterStyle& style) const
{
    style.setBold(bold);
    style.setFontName(font());
    style.setFontSize(fontSize());
    style.setItalic(italic);
    style.setTextColor(textColor);
    style.setUnderline(underline);
    style.setStrikeThrough(strikeThrough);
    style.setScriptLevel(getScriptLevel());
}

// Hands over the look but neither text, character style id, background nor mark. The closing reset
// drops the other run's measurements and, if it is empty, the spelling mark just copied.
void FTStyleRun::copyStyleData(FTStyleRun& other) const
{
    other.bold = bold;
    other.setFont(font());
    other.setFontSize(fontSize());
    other.setOriginalFontSize(originalFontSize());
    other.italic = italic;
    other.textColor = textColor;
    other.underline = underline;
    other.strikeThrough = strikeThrough;
    other.setScriptLevel(getScriptLevel());
    other.misspelled = misspelled;
    other.reset();
}

void FTStyleRun::copyStyleData(const RTFStyleAttributes& attributes)
{
    bold = attributes.bold;
    characterStyle = attributes.characterStyle;
    setFont(attributes.font.font);
    italic = attributes.italic;
    setFontSize(attributes.fontSize);
    setOriginalFontSize(attributes.fontSize);
    strikeThrough = attributes.strikeThrough;
    underline = attributes.underline;
    // Colours are taken over only where the RTF states them; otherwise the run keeps its own.
    if (attributes.useForegroundColor) changeColor(attributes.textColor);
    if (attributes.useBackgroundColor) changeBackgroundColor(attributes.backgroundColor);
    setScriptLevel(attributes.scriptLevel);
    // RTF gives the unreduced size, stored as the original above; a scripted run is then set
    // smaller, 12 becoming 7.92 before truncation.
    if (attributes.scriptLevel != 0) setFontSize(Truncated(originalFontSize() * kScriptSizeFactor));
    reset();
}

bool FTStyleRun::isSameStyle(FTStyleRun& other)
{
    const int32_t mine = characterStyle;
    const int32_t theirs = other.characterStyle;
    // Different ids keep runs apart only when neither is negative: 3 and 5 differ at once, while
    // -1 and 5 go on to the comparison of their looks.
    if (mine >= 0 && theirs >= 0 && mine != theirs) return false;

    // A merged run keeps the earlier run's hyperlink, so text would silently
    // gain or lose one.
    if (!SameHyperlink(*this, other)) return false;

    // Runs that look different stay apart, so direct formatting and spelling
    // marks survive a merge.
    const bool sameBackground = useBackgroundColor() == other.useBackgroundColor() &&
                                (!useBackgroundColor() || getBackgroundColor() == other.getBackgroundColor());
    const bool sameMark = marked == other.marked && (!marked || getMarkColor() == other.getMarkColor());
    // Scripted runs of different unreduced sizes sit at different heights
    // and go back to different sizes: one merged run would lose a size.
    const int32_t scriptLevel = getScriptLevel();
    // Looking at this run's level is enough, since the levels must be equal as well.
    const bool sameUnreduced = scriptLevel == 0 || originalFontSize() == other.originalFontSize();
    return font().compare(other.font(), Qt::CaseInsensitive) == 0 && fontSize() == other.fontSize() &&
           bold == other.bold && italic == other.italic && underline == other.underline &&
           strikeThrough == other.strikeThrough && scriptLevel == other.getScriptLevel() &&
           textColor == other.textColor && misspelled == other.misspelled && sameBackground && sameMark &&
           sameUnreduced;
}

bool FTStyleRun::isSame(FTObject& other)
{
    auto* run = dynamic_cast<FTStyleRun*>(&other);
    // Both the text and, through isSameStyle, the font name are compared without regard to case.
    return run && isSameStyle(*run) && text.compare(run->text, Qt::CaseInsensitive) == 0;
}

std::vector<std::pair<QString, QString>> FTStyleRun::attributeTexts() const
{
    return {
        {QStringLiteral("bold: "), BooleanText(bold)},
        {QStringLiteral("font: "), font()},
        {QStringLiteral("italic: "), BooleanText(italic)},
        {QStringLiteral("fontSize: "), QString::number(fontSize())},
        {QStringLiteral("textColor: "), FTUtilities::colorToString(textColor)},
        {QStringLiteral("underline: "), BooleanText(underline)},
        {QStringLiteral("scriptLevel: "), QString::number(getScriptLevel())},
        {QStringLiteral("misspelled: "), BooleanText(misspelled)},
        {QStringLiteral("strikeThrough: "), BooleanText(strikeThrough)},
        {QStringLiteral("backgroundColor: "), FTUtilities::colorToString(getBackgroundColor())},
    };
}

QString FTStyleRun::findDifference(FTStyleRun& other)
{
    const auto mine = attributeTexts();
    const auto theirs = other.attributeTexts();
    QStringList lines;
    // Lists each attribute with both values, equal ones too. The pairs line up because both lists
    // come from attributeTexts in the same order.
    for (size_t i = 0; i < mine.size(); ++i)
        lines << mine[i].first + mine[i].second + QLatin1Char(' ') + theirs[i].second;
    return lines.join(EndOfLine());
}

// ---- Output ------------------------------------------------------------------------

template <typename Write> void FTStyleRun::forEachXmlPiece(const Write& write) const
{
    // A text beyond what a reader takes of one run is written as several
    // runs of the same look (never parting a surrogate pair), which a reader
    // joins again: whatever an edit can delete, kit XML can hold.
    qsizetype from = 0;
    // The body runs once even for an empty text, so an empty run is still written as an element.
    do {
        qsizetype size = std::min(text.size() - from, FTKitXml::maxRunText);
        // The pair moves whole into the next piece when the limit would fall between its halves.
        if (from + size < text.size() && FTTextPositions::splitsSurrogatePair(text, from + size)) --size;
        write(from == 0 && size == text.size() ? text : text.mid(from, size));
        from += size;
    } while (from < text.size());
}

void FTStyleRun::getXML(XmlDocument& document, const XmlNode& parent)
{
    forEachXmlPiece([&](const QString& piece) { writeXmlElement(document, parent, piece); });
}

void FTStyleRun::writeXML(FTKitXml::Writer& writer)
{
    forEachXmlPiece([&](const QString& piece) {
        // Fresh for each piece, since each element carries the full look and its own part of the
        // text.
        FTKitXml::Attributes attributes;
        xmlAttributes(attributes, piece);
        writer.emptyElement("FTStyleRun", attributes);
    });
}

void FTStyleRun::writeXmlElement(XmlDocument& document, const XmlNode& parent, const QString& piece)
{
    XmlNode element = document.CreateElement(QStringLiteral("FTStyleRun"));
    FTKitXml::Attributes attributes;
    xmlAttributes(attributes, piece);
    attributes.setOn(element);
    // The parent is const, so the child is appended through a copy of the node.
    XmlNode(parent).AppendChild(element);
}

// Serves both getXML and writeXML, so the two outputs agree; the names must match those the
// attribute constructor reads. Flags are written only when on, and of the script level only its
// sign, so a level of 2 reads back as 1.
void FTStyleRun::xmlAttributes(FTKitXml::Attributes& attributes, const QString& piece)
{
    baseXmlAttributes(attributes);
    const QByteArrayView yes("true");
    if (characterStyle != 0) attributes.add("cs", qint64{characterStyle});
    if (bold) attributes.add("b", yes);
    if (italic) attributes.add("i", yes);
    const int32_t scriptLevel = getScriptLevel();
    if (scriptLevel > 0) attributes.add("sps", yes);
    if (scriptLevel < 0) attributes.add("sbs", yes);
    attributes.add("f", font());
    attributes.add("s", qint64{fontSize()});
    attributes.addNumber("os", originalFontSize());
    // Base64 carries characters that XML itself does not allow in a document, such as most control
    // characters.
    attributes.add("te", yes);
    attributes.addBase64("t", piece);
}

void FTStyleRun::getRTF(RTFWriter& writer)
{
    // The group confines the formatting to this run, so nothing has to be switched off after the
    // text.
    writer.startGroup();
    if (characterStyle != 0) {
        // A style the document does not hold is not named.
        if (const FTCharacterStylePtr style = requireDoc().getCharacterStyle(characterStyle))
            writer.setCharacterStyle(style->getStyleName());
    }
    writer.setFont(font());
    writer.setFontSize(fontSize());
    if (bold) writer.setBold();
    if (italic) writer.setItalic();
    if (underline) writer.setUnderline();
    if (strikeThrough) writer.setStrikeThrough();
    if (textColor != 0) writer.setForegroundColor(textColor);
    // The writer is given the unreduced size with the script, while setFontSize above has given
    // the reduced one.
    if (const int32_t scriptLevel = getScriptLevel(); scriptLevel < 0)
        writer.setSubscript(Truncated(originalFontSize()));
    else if (scriptLevel > 0)
        writer.setSuperscript(Truncated(originalFontSize()));
    // The background has to come inside the group and ahead of the text it colours.
    FTObject::getRTF(writer);
    writer.setText(text);
    writer.endGroup();
}

void FTStyleRun::dump(QStringList& lines) const
{
    lines << QStringLiteral("Style Run") << QString();
    FTObject::dump(lines);
    for (const auto& [label, value] : attributeTexts())
        lines << label + value;
    lines << QString();
}
