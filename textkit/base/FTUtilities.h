#pragma once

#include "framework/FolderItem.h"
#include "textkit/base/FTForward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QString>
#include <vector>

class FTStyleRun;
class FTTextMeasurer;
struct FTTextAdvances;
struct FTCharacterPlace;
struct FTInkExtent;

// The kit's shared functions and value records: colour and Boolean texts of
// the kit XML, the identifier counter, inches to pixels, text measuring, word
// dividers, preparation of inserted text, and the records that documents,
// paragraphs, undo records and the control hold.
namespace FTUtilities {

// ---- Value records: copied whole, all fields 0 (False) until set ----------

// Saved automatic enabling of the six standard Edit menu items.
struct AutoEnableData
{
    bool undo = false;
    bool redo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool clear = false;
    bool operator==(const AutoEnableData&) const = default;
};

// Page margins, inches.
struct DisplayMargins
{
    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;
    bool operator==(const DisplayMargins&) const = default;
};

// Page size, inches.
struct DocumentMargins
{
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    bool operator==(const DocumentMargins&) const = default;
};

// What printing adds to each margin, inches.
struct PrintMarginOffset
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    bool operator==(const PrintMarginOffset&) const = default;
};

// One cached value with the scale it belongs to; scale 0 means empty.
struct DoubleCache
{
    double scale = 0.0;
    double value = 0.0;
    bool operator==(const DoubleCache&) const = default;
};

// All attributes of one paragraph; lengths in inches.
struct ParagraphAttributes
{
    int32_t alignment = 0;
    double lineSpacing = 0.0;
    int32_t paragraphStyle = 0;
    double afterSpace = 0.0;
    double beforeSpace = 0.0;
    double firstIndent = 0.0;
    double leftMargin = 0.0;
    double rightMargin = 0.0;
    FTColor backgroundColor = 0; // 0xFFFFFF means none
    bool pageBreak = false;
    bool operator==(const ParagraphAttributes&) const = default;
};

// ---- Kit XML texts -------------------------------------------------------

// "true" or "false".
QString booleanToString(bool value);
// True only for "true" in any letter case.
bool stringToBoolean(const QString& text);
// Red, green and blue in decimal joined by single blanks ("16 32 48").
QString colorToString(FTColor colour);
// The colour of a text made by colorToString: fields split at single blanks,
// each read by its leading number (0 when none) and held to 0-255; the default
// when the first field is empty.
FTColor stringToColor(const QString& text, FTColor defaultColour);

// ---- Identifiers -----------------------------------------------------------

// The next identifier of the one counter all kit objects share: 1, 2, ...,
// 2147483647, then 1 again; never 0 or negative. Safe from any thread.
int32_t getNewID();
// Places the counter so that the next identifier follows the value (tests of the wrap).
void setNextIDForTesting(int32_t value);

// ---- Lengths, times, set-up --------------------------------------------

// Inches to pixels: length × resolution × scale.
double getScaledLength(double length, double scale, double resolution);
// The system's double-click interval in ticks (sixtieths of a second).
int32_t getDoubleClickTime();
// Installs the platform's text measurer unless one is set already.
void initialize();

// ---- Measuring ---------------------------------------------------------------

// The measurer every kit measurement uses (the platform's fonts unless a test
// set another); installed on first use when initialize has not run.
std::shared_ptr<const FTTextMeasurer> getMeasurer();
// Replaces the measurer and returns the previous one; nil restores the
// platform's on next use.
std::shared_ptr<const FTTextMeasurer> setMeasurer(std::shared_ptr<const FTTextMeasurer> measurer);

// The typeface that stands in for a missing or system font name and that
// marks and tags are drawn in: "Arial", which the platform's font
// configuration resolves to an installed face, unless the program sets another. An empty name restores
// the built-in default.
QString getDefaultFontName();
void setDefaultFontName(const QString& name);

// Ascent of the plain font at the size × scale rounded to whole points (not
// multiplied by the scale).
int32_t getStringAscent(const QString& fontName, int32_t fontSize, double scale);
// Line height of the plain font at the unscaled size, × scale, fraction dropped.
int32_t getStringHeight(const QString& fontName, int32_t fontSize, double scale);

// A style run's metrics in its font, size, bold and italic. Ascent and height
// are measured at the unscaled size and multiplied by the scale (the ascent
// then truncated); widths are measured at the size × scale rounded to whole
// points and rounded down to whole pixels.
int32_t getStringAscent(const FTStyleRun& run, double scale);
double getStringHeight(const FTStyleRun& run, double scale);
// The run's characters first to last (from 1, both included, cut to the text).
int32_t getStringWidth(const FTStyleRun& run, int32_t first, int32_t last, double scale);
int32_t getStringWidth(const FTStyleRun& run, const QString& text, double scale);

// ---- Measuring long texts (line composition) ---------------------------------

// How the run's whole text is set at scale 1, character by character, so that
// line breaking measures any stretch of it without setting it again.
FTTextAdvances getStringAdvances(const FTStyleRun& run);
// Where each character of the run's text stands as it is drawn at the scale.
std::vector<FTCharacterPlace> getCharacterPlaces(const FTStyleRun& run, double scale);
// What the text's glyphs cover, drawn in the run's font at the scale; none
// where nothing is known of them.
std::optional<FTInkExtent> getInkExtent(const FTStyleRun& run, const QString& text, double scale);

// ---- Words and texts ---------------------------------------------------------

// Whether the first character ends a word: ASCII controls, blank, punctuation
// and symbols except the apostrophe; never a digit, an ASCII letter or a
// character above 127. The empty text is no divider.
bool isWordDivider(const QString& character);
// From a 1-based position, the last word character before the first divider
// in the direction; the text's bound when none is met.
int32_t findEndOfWord(const QString& text, int32_t position, bool forward);
// What follows the name's last "."; empty without one.
QString getSuffix(const QString& fileName);
// The text without any of the control characters 0-8, 11, 12 and 14-31 (tab,
// line feed and return stay).
QString prepareText(const QString& text);
// The whole file as text (UTF-8, or the encoding its byte-order mark names;
// Windows-1252 when it is not valid UTF-8). False, text untouched, when there
// is no file or it cannot be read.
bool readTextFile(const FolderItemPtr& file, QString& text);

// ---- Commands ------------------------------------------------------------------

// The script level after a subscript (true) or superscript (false) command:
// into that script from normal or the other script, back to normal from it.
int32_t flipScriptLevel(int32_t scriptLevel, bool subscript);

} // namespace FTUtilities
