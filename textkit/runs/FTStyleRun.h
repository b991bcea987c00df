#pragma once

#include "textkit/base/FTLazyBlock.h"
#include "textkit/graphics/FTTextMeasurer.h"
#include "textkit/runs/FTFontName.h"
#include "textkit/runs/FTObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QString>
#include <unordered_map>
#include <vector>

// The paragraph item that carries text: characters in one set of character
// attributes (font, size, bold, italic, script level, colours, lines, mark,
// misspelling) and, optionally, the id of a document character style.
//
// Indices into the run's text count from 1; paragraph positions from 1
// (startPosition); paragraph offsets, the characters before a point, from 0.
// Substrings are cut to the text, never past it. The font and size resolve
// on first read (the kit's default typeface, the control's default size) and
// stay as read.
class RTFStyleAttributes;

class FTStyleRun : public FTObject
{
public:
    // An empty run.
    FTStyleRun(FormattedText* control, bool newID);
    // A run of the text; a negative length counts its characters.
    FTStyleRun(FormattedText* control, const QString& text, bool newID, int32_t length);
    // From a kit XML "FTStyleRun" element.
    FTStyleRun(FormattedText* control, const XmlNode& element, bool newID);
    // The same of the element's attributes taken once.
    FTStyleRun(FormattedText* control, const XmlAttributes& attributes, bool newID);

    // A copy with the same id, attributes, text and measured ascent and
    // height; it measures its widths again and starts without a tail cache.
    FTBasePtr clone() const override;

    // ---- Font and size -------------------------------------------------------

    // The stored font name; the kit's default typeface, then stored, when unset.
    QString font() const;
    // Stores the name as the control resolves it; caches are kept.
    void setFont(const QString& name);
    // The stored size in points; the control's default size, then stored,
    // when unset.
    int32_t fontSize() const;
    // A size of 0 or less stores the control's default size; then reset.
    void setFontSize(int32_t size);
    int32_t getFontSize() const { return fontSize(); }

    // ---- Text ----------------------------------------------------------------

    int32_t getLength() const override { return length; }
    QString getText(bool flag) const override;
    QString getText(int32_t from, int32_t to) const override;
    // The text without a share of it, for walks that only read it.
    QStringView textView() const { return text; }
    QString getCharacter(int32_t index) const override;
    // Replaces the text; a negative length counts it. Drops caches, the tail
    // cache and the keep-while-empty flag.
    void setText(const QString& newText, int32_t newLength);
    void appendText(const QString& addition);
    // Inserts at a paragraph offset, keeping the text behind the caret
    // between keystrokes. Always the same as a plain insertion.
    void insertText(int32_t offset, const QString& addition) override;
    void deleteLeft(int32_t index) override;
    void deleteMid(int32_t first, int32_t last) override;
    void deleteRight(int32_t index) override;
    // deleteRight(last) then deleteLeft(first) in one step, copying only the
    // characters kept.
    void keepRange(int32_t first, int32_t last);
    // Removes the character at a paragraph position.
    void deleteText(int32_t position) override;
    void removeLineEndings();
    // The run cut at its tab characters: runs (clones) with tab items between
    // them; one clone for an empty text. The run itself is unchanged.
    std::vector<FTObjectPtr> splitOnTabs() const;
    // What a run just made for a paragraph stands for there: the run itself
    // when its text holds no tab (nothing else holds it yet), else splitOnTabs.
    static std::vector<FTObjectPtr> piecesOnTabs(std::shared_ptr<FTStyleRun> run);
    // The word around the point between characters index and index + 1, as
    // run-local offsets: wordStart before its first character, wordEnd
    // behind its last. False, nothing set, at a word divider or outside.
    bool findWordBoundaryAtOffset(int32_t index, int32_t& wordStart, int32_t& wordEnd) const;
    bool isEmpty(bool strict) const override;
    bool isMonolithic() const override { return false; }

    // ---- Measuring -----------------------------------------------------------

    void reset() override;
    // The last index from `first` on whose text fits the width at scale 1
    // (a stretch exactly as wide fits), then the blanks right behind it;
    // never inside a surrogate pair, never below `first`.
    int32_t seekEndPosition(int32_t first, int32_t availableWidth) override;
    // The width at scale 1 of the characters first to last (from 1, cut to
    // the text), rounded down, from the running widths of the whole text: it
    // is set once and kept until reset, so line breaking measures every
    // stretch of a long run without setting the text again.
    double advanceWidth(int32_t first, int32_t last);
    // The sum of the characters' advances, as setting the lines measures them.
    double getNearWidth(double scale, double xOffset) override;
    // Lets the running widths go once the paragraph's lines are made: only
    // line breaking reads them, and a paragraph is laid out again only after
    // a change, which resets its runs anyway. A long text would otherwise
    // hold 8 bytes a character for them.
    void dropAdvances();
    // Where each character stands as the text is drawn at the scale, when
    // some character runs right to left; none otherwise, since the width of
    // the text before a place says where it stands.
    const std::vector<FTCharacterPlace>* rightToLeftPlaces(double scale);
    virtual void drawMispelledIndicator(FTGraphics& g, int32_t x, int32_t y, bool printing, double scale);

    // ---- Attributes ------------------------------------------------------------

    void changeStyle(int32_t kind, bool on) override;
    void changeFont(const QString& name);
    void changeSize(int32_t size);
    void changeMisspelledWord(bool flag) { misspelled = flag; }
    // Applies the document's character style of that id, keeping the run's
    // own look to come back to; id 0 goes back to that look.
    void changeCharacterStyle(int32_t id);
    void saveDefaultCharacterStyle();
    void updateWithStyle(const FTCharacterStyle* style) override;
    // The run's look into the style (defining what it sets).
    void copyStyleData(FTCharacterStyle& style) const;
    // The run's look into the other run.
    void copyStyleData(FTStyleRun& other) const;
    // The RTF reader's attributes into the run, its character style among them.
    void copyStyleData(const RTFStyleAttributes& attributes);
    int32_t getCharacterStyle() const { return characterStyle; }
    // 0 normal, above 0 superscript, below 0 subscript.
    int32_t getScriptLevel() const;
    void setScriptLevel(int32_t level);
    bool isSaved() const { return saveRun; }
    void setSaveState(bool keep) { saveRun = keep; }

    // Whether the paragraph may merge the two runs: the same character style
    // (a negative id matches any), the same hyperlink, and the same look
    // (font, size, bold, italic, lines, script level, colours, mark,
    // background and misspelling).
    bool isSameStyle(FTStyleRun& other);
    // A run of the same style and the same text, letter case aside.
    bool isSame(FTObject& other) override;
    // Diagnostic: the ten attributes of both runs, one per line.
    QString findDifference(FTStyleRun& other);

    // ---- Output ------------------------------------------------------------------

    // The run's element; a text longer than a reader takes of one run as
    // several elements of the same look.
    void getXML(XmlDocument& document, const XmlNode& parent) override;
    void writeXML(FTKitXml::Writer& writer) override;
    // One group: the character style's name (when the document has it), the
    // run's attributes and its text.
    void getRTF(RTFWriter& writer) override;
    using FTObject::getRTF;
    void dump(QStringList& lines) const override;

protected:
    double Event_Ascent(double scale) override;
    double Event_Height(double scale) override;
    void Event_PaintBackground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t rightEdge,
                               double top, double height, bool printing, double printScale) override;
    void Event_PaintForeground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t rightEdge,
                               double spaceBefore, double spaceAfter, bool printing,
                               double printScale) override;
    double Event_PartialWidth(int32_t from, int32_t to, double scale, double xOffset) override;
    void Event_ScaleChanged() override { reset(); }
    double Event_Width(double scale, double xOffset) override;

private:
    // One element with the run's attributes and the piece of its text.
    void writeXmlElement(XmlDocument& document, const XmlNode& parent, const QString& piece);
    // The element's attributes for the piece of the text, in their order.
    void xmlAttributes(FTKitXml::Attributes& attributes, const QString& piece);
    // The pieces of the text, each written as one element.
    template <typename Write> void forEachXmlPiece(const Write& write) const;
    // A measured range at a scale.
    struct WidthKey
    {
        int32_t first = 0;
        int32_t last = 0;
        double scale = 0.0;
        bool operator==(const WidthKey&) const = default;
    };
    struct WidthKeyHash
    {
        size_t operator()(const WidthKey& key) const;
    };

    double lookupWidth(int32_t first, int32_t last, double scale);
    // A long run is drawn in pieces cut at fixed places of its text (the
    // first word start in each block of units), each shaped on its own at
    // its distance from the run's start: whichever columns a drawing covers,
    // a character comes from the same piece at the same place, and only the
    // pieces that reach into those columns (from to to) are shaped. False,
    // and nothing drawn, when the run is short, runs right to left anywhere,
    // or cannot be cut: it is drawn whole then.
    bool drawPieces(FTGraphics& g, int32_t x, int32_t baseline, double from, double to);
    // The highlight of the selected characters of a run whose characters
    // run right to left somewhere, stretch by stretch as they are drawn;
    // false when the run is no such run (or shows no highlight of its own).
    bool drawTurnedSelection(FTGraphics& g, int32_t x, int32_t rightEdge, double top, double height,
                             bool printing);
    void checkScale(double scale);
    double getOriginalAscent(double scale);
    double getOriginalDescent(double scale);
    // The size before scripting ("os"), kept exactly as set.
    double originalFontSize() const;
    void setOriginalFontSize(double size);
    // The ten attributes of findDifference and dump, labelled, in their order.
    std::vector<std::pair<QString, QString>> attributeTexts() const;

public:
    // The small members first, the flags in the byte right behind the
    // item's flags, so that a long text's runs weigh little more than their
    // characters. Public: the kit reads and sets these directly.
    bool bold : 1 = false;
    bool italic : 1 = false;
    bool misspelled : 1 = false;

private:
    bool saveRun : 1 = false;
    // Whether some character runs right to left: 0 not known yet, 1 no, 2 yes.
    uint8_t turned : 2 = 0;

    // The script level and the size stand in narrow fields, wide enough for
    // what files and edits give; a value beyond is kept whole in the
    // extras, and the field holds its type's least value.
    int8_t narrowScriptLevel = 0;
    // The stored size; 0 or less while unset.
    mutable int16_t narrowFontSize = 0;
    // The size before scripting when whole and narrow, as nearly every run
    // has it; any other value is kept in the extras, and this is 0.
    int16_t wholeOriginalSize = 0;
    int32_t length = 0;
    int32_t characterStyle = 0;
    QString text;
    mutable FTFontName mfont;
    // The stored size as set, 0 or less while unset.
    int32_t storedFontSize() const;
    void storeFontSize(int32_t size) const;
    // The ascent and height with the scale they were measured at: every
    // piece of a composed line is asked for them, and little else. Kept
    // once for all runs measured alike (a long text's pieces hold few
    // different ones) and never changed there: a run that measures anew
    // points to another.
    struct Metrics
    {
        double scale = 0.0;
        double ascent = -1.0;
        double height = -1.0;
    };
    // The shared record of the value; none once the kit holds too many
    // different ones (the run then measures again when asked).
    static const Metrics* sharedMetrics(const Metrics& value);
    const Metrics& readMetrics() const;
    void setMetrics(const Metrics& value) { records.setMetrics(sharedMetrics(value)); }
    struct TurnedPlaces
    {
        double scale = 0.0;
        std::vector<FTCharacterPlace> places;
    };
    // The text behind the caret while typing goes on at one place.
    struct TypingTail
    {
        QString text;
        int32_t offset = -1;
        int32_t start = 0; // startPosition when the tail was cut
    };
    // What few runs carry: the typing tail, the run's own look while a
    // character style is applied, a size before scripting that is not whole.
    struct Extras
    {
        std::optional<TypingTail> typingTail;
        FTCharacterStylePtr defaultCharacterStyle;
        std::optional<double> originalSize;
        int32_t wideScriptLevel = 0;
        int32_t wideFontSize = 0;
    };
    // What measuring learnt of the text besides the metrics, made when first
    // measured and dropped with the measures, and the extras beside it: a
    // long text holds many runs never measured, and a run's size counts
    // there.
    struct Measures
    {
        std::unordered_map<WidthKey, double, WidthKeyHash> widths;
        std::optional<FTTextAdvances> advances; // at scale 1, for line breaking
        // Apart: only text that runs right to left has them.
        std::unique_ptr<TurnedPlaces> turnedPlaces;
        FTLazyBlock<Extras> extras;
        const Metrics* metrics = nullptr;
    };
    // The metrics and the measures in one word: a run asked only for its
    // ascent and height (every piece of a composed line) points to the
    // shared metrics; a run that holds measures owns them, and they point
    // to the metrics. The low bit tells which.
    class Records
    {
    public:
        Records() = default;
        Records(const Records&) = delete;
        Records& operator=(const Records&) = delete;
        ~Records() { reset(); }
        const Metrics* metrics() const
        {
            const Measures* const own = find();
            return own ? own->metrics : reinterpret_cast<const Metrics*>(m_word);
        }
        void setMetrics(const Metrics* value);
        Measures* find() const
        {
            return (m_word & kOwned) != 0 ? reinterpret_cast<Measures*>(m_word & ~kOwned) : nullptr;
        }
        // The measures, made now when missing.
        Measures& made();
        // Drops the measures; the metrics stay.
        void reset();

    private:
        static constexpr uintptr_t kOwned = 1;
        uintptr_t m_word = 0;
    };
    const FTTextAdvances& advances();
    mutable Records records;
    Extras& madeExtras() const { return records.made().extras.made(); }
    template <typename Narrow> int32_t readNarrow(Narrow field, int32_t Extras::*whole) const;
    template <typename Narrow> void storeNarrow(Narrow& field, int32_t Extras::*whole, int32_t value) const;
    Extras* foundExtras() const;
    // Drops what measuring learnt of the text; the extras stay.
    void dropMeasures();
    // Drops the typing tail.
    void dropTypingTail();
    // Lets the records go once they hold nothing.
    void dropEmptyRecords() const;
};
