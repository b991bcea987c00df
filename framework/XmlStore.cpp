/*
 * Writes an XML document held in a pugixml tree as UTF-8, copying from the loaded text whatever
 * did not change and serialising only the rest. Edits are bracketed: the Will... methods run
 * before a change and store places and original markup in per-node entries, and ChildrenChanged
 * and OwnChanged run after it to record what it did. The order matters, because PlaceAsLoaded
 * works out a node's place from the present shape of the tree, which the edit is about to alter.
 * On output, WriteDocument goes through the top-level nodes and hands elements to WriteSubtree,
 * which asks XmlSource for each node's changes and span to choose between copying and writing
 * anew.
 */
#include "framework/XmlStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cstring>
#include <QStringDecoder>
#include <string_view>

namespace {

// The first serial given out is 1, since the counter is raised before it is returned. The atomic
// keeps the numbers distinct when stores are constructed on several threads.
std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Digits are collected lowest first and then emitted in reverse: 0x1F fills the buffer with 'F',
// '1' and comes out as "&#x1F;".
void AppendHex(XmlSink& out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    char buffer[8];
    int n = 0;
    // The body runs before the test, so a value of 0 still gives one digit.
    do {
        buffer[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value && n < 8);
    out += "&#x";
    while (n > 0)
        out += buffer[--n];
    out += ';';
}

// Which bytes need a reference: 1 in text, 2 in attribute values, 4 the end of the text.
struct EscapeTable
{
    unsigned char flags[256] = {};
    constexpr EscapeTable()
    {
        // Control characters get 3, so they are referenced in both places, while tab, line feed
        // and carriage return get 2 and are referenced in attribute values alone.
        for (int c = 0; c < 0x20; ++c)
            flags[c] = 2 | ((c == '\t' || c == '\n' || c == '\r') ? 0 : 1);
        // Replaces the 3 the loop has just given to NUL, so this has to come after it.
        flags[0] = 4;
        flags[static_cast<unsigned char>('&')] = 3;
        flags[static_cast<unsigned char>('<')] = 3;
        flags[static_cast<unsigned char>('>')] = 3;
        flags[static_cast<unsigned char>('"')] = 2;
        flags[static_cast<unsigned char>('\'')] = 2;
    }
};
constexpr EscapeTable kEscapes;

// Attribute values keep tabs and line ends only as references; text keeps them raw.
template <bool Attribute> void WriteEscaped(XmlSink& out, const char* text)
{
    // The mask is 5 for text and 6 for attribute values. The 4 is in both, so the scan below stops
    // at the terminating NUL without knowing the length.
    constexpr unsigned char stop = (Attribute ? 2 : 1) | 4;
    const char* p = text;
    for (;;) {
        const char* run = p;
        while (!(kEscapes.flags[static_cast<unsigned char>(*p)] & stop))
            ++p;
        // Everything up to the stopping byte goes out in one piece; the run is empty when two
        // escaped characters stand side by side.
        out.append(run, static_cast<std::size_t>(p - run));
        const auto c = static_cast<unsigned char>(*p);
        if (c == 0) return;
        switch (c) {
        case '&':
            out.append("&amp;", 5);
            break;
        case '<':
            out.append("&lt;", 4);
            break;
        case '>':
            out.append("&gt;", 4);
            break;
        case '"':
            out.append("&quot;", 6);
            break;
        case '\'':
            out.append("&apos;", 6);
            break;
        // Only control characters get here, such as a tab in an attribute value, which becomes
        // "&#x9;".
        default:
            AppendHex(out, c);
            break;
        }
        ++p;
    }
}

// Comment text cannot hold "--" nor end in "-"; such pairs are split by a space.
void WriteCommentText(XmlSink& out, const char* text)
{
    // "a--b" becomes "a- -b", and a final "-" gets a space after it so that it does not run into
    // the closing "-->".
    for (const char* p = text; *p; ++p) {
        out += *p;
        if (*p == '-' && (p[1] == '-' || p[1] == 0)) out += ' ';
    }
}

void WriteCData(XmlSink& out, const char* text)
{
    out += "<![CDATA[";
    // "a]]>b" comes out as "<![CDATA[a]]]]><![CDATA[>b]]>", which parses as two sections whose
    // contents join to the original text. The comparisons stop at the first mismatch, so they do
    // not read past the NUL.
    for (const char* p = text; *p; ++p) {
        // "]]>" cannot stand inside one section: close and reopen between "]]" and ">".
        if (p[0] == ']' && p[1] == ']' && p[2] == '>') {
            out += "]]]]><![CDATA[>";
            // Together with the loop's own increment this passes all three characters of "]]>".
            p += 2;
            continue;
        }
        out += *p;
    }
    out += "]]>";
}

void WriteProcessingInstruction(XmlSink& out, pugi::xml_node node)
{
    out += "<?";
    out += node.name();
    const char* value = node.value();
    if (*value) {
        out += ' ';
        // A "?>" inside the value would end the instruction early, so it is written as "? >".
        for (const char* p = value; *p; ++p) {
            out += *p;
            if (p[0] == '?' && p[1] == '>') out += ' ';
        }
    }
    out += "?>";
}

void WriteDeclaration(XmlSink& out, pugi::xml_node node)
{
    out += "<?";
    out += node.name();
    for (const pugi::xml_attribute attr : node.attributes()) {
        // The writer writes UTF-8 whatever the loaded text was in.
        const std::string_view name = attr.name();
        // The lowered copy serves the comparison alone; an attribute that is kept goes out with
        // its own spelling, so "UTF-8" is not turned into "utf-8".
        std::string value = attr.value();
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which bytes from 0x80 up would be where char is signed.
        for (char& c : value)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "encoding" && value != "utf-8" && value != "utf8") {
            out += " encoding=\"UTF-8\"";
            continue;
        }
        XmlWriter::WriteAttribute(out, attr);
    }
    out += "?>";
}

void WriteLeaf(XmlSink& out, pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_pcdata:
        WriteEscaped<false>(out, node.value());
        break;
    case pugi::node_cdata:
        WriteCData(out, node.value());
        break;
    case pugi::node_comment:
        out += "<!--";
        WriteCommentText(out, node.value());
        out += "-->";
        break;
    case pugi::node_pi:
        WriteProcessingInstruction(out, node);
        break;
    case pugi::node_declaration:
        WriteDeclaration(out, node);
        break;
    case pugi::node_doctype:
        out += "<!DOCTYPE ";
        out += node.value();
        out += '>';
        break;
    // Elements and the document node write nothing here; their callers deal with them.
    default:
        break;
    }
}

constexpr std::size_t kNoPos = std::string_view::npos;

// Just past the '>' that closes the tag opening at pos, quoted values skipped;
// selfClosing tells "/>".
std::size_t TagEnd(std::string_view text, std::size_t pos, bool& selfClosing)
{
    // Holds the quote character that opened the current value, or 0 outside one. In <a b="x>y"/>
    // the first '>' is passed over because the quote is still open.
    char quote = 0;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // Set only when the tag's end is found; on kNoPos the caller's value stays as it was.
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    return kNoPos;
}

std::size_t PastPattern(std::string_view text, std::size_t from, std::string_view pattern)
{
    const std::size_t at = text.find(pattern, from);
    return at == kNoPos ? kNoPos : at + pattern.size();
}

// Just past the end of the element whose start tag opens at pos.
std::size_t ElementEnd(std::string_view text, std::size_t pos, XmlSource::Span& span)
{
    bool selfClosing = false;
    std::size_t i = TagEnd(text, pos, selfClosing);
    span.startTagEnd = i;
    span.selfClosing = selfClosing;
    // With no end tag to point at, endTagBegin equals the end of the start tag, so the end tag's
    // range is empty.
    if (i == kNoPos || selfClosing) {
        span.endTagBegin = i;
        return i;
    }
    // Counts the elements still open without comparing their names, which relies on the tags being
    // balanced. For "<a><b/><b></b></a>" it stays 1 at "<b/>", goes to 2 at "<b>", back to 1 and
    // then to 0 at "</a>". Comments, CDATA sections and instructions are jumped over whole,
    // because a '<' inside them opens nothing.
    int depth = 1;
    while (i < text.size()) {
        i = text.find('<', i);
        if (i == kNoPos || i + 1 >= text.size()) return kNoPos;
        const char next = text[i + 1];
        if (next == '/') {
            const std::size_t close = text.find('>', i);
            if (close == kNoPos) return kNoPos;
            if (--depth == 0) {
                span.endTagBegin = i;
                return close + 1;
            }
            i = close + 1;
        } else if (next == '?') {
            i = PastPattern(text, i + 2, "?>");
        } else if (text.substr(i, 4) == "<!--") {
            i = PastPattern(text, i + 4, "-->");
        } else if (text.substr(i, 9) == "<![CDATA[") {
            i = PastPattern(text, i + 9, "]]>");
        } else {
            bool empty = false;
            i = TagEnd(text, i, empty);
            if (i != kNoPos && !empty && next != '!') ++depth;
        }
        if (i == kNoPos) return kNoPos;
    }
    return kNoPos;
}

bool IsWorking(const WorkingAttributes* working, pugi::xml_attribute attr)
{
    return working && !working->isEmpty() && working->contains(attr.internal_object());
}

// The order of attributes counts: the recorded markup is consumed from the front, a name and then
// its value, so the same attributes in another order are a difference.
bool SameAttributes(pugi::xml_node node, const XmlSource::Markup& original, const WorkingAttributes* working)
{
    const std::string_view text(original.text);
    std::size_t at = 0;
    // The next NUL-ended piece of the markup is the given text.
    const auto take = [&](const char* wanted) {
        const std::size_t end = text.find('\0', at);
        if (end == std::string_view::npos || text.substr(at, end - at) != wanted) return false;
        at = end + 1;
        return true;
    };
    for (const pugi::xml_attribute attr : node.attributes())
        if (!IsWorking(working, attr) && (!take(attr.name()) || !take(attr.value()))) return false;
    // Text left over means that a loaded attribute is gone.
    return at == text.size();
}

bool IsAsciiOnly(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    return true;
}

} // namespace

// ---- Loaded text -------------------------------------------------------------

bool XmlSource::SpanOf(pugi::xml_node node, const Entry* entry, Span& span) const
{
    // A place once taken is final, even when it was found to be unknown: the tree around the node
    // may have changed since, so working it out again could give a wrong span.
    if (entry && entry->placeTaken) {
        span = entry->span;
        return entry->placeKnown;
    }
    // Nothing but markup changed at or below it (or it was made since the
    // load, and has no place).
    return PlaceAsLoaded(node, span);
}

// Joins the given node, which the caller has found to have no entry, with the siblings after it
// that have none either. Only the first and the last are placed, and the span covers all between
// them. A run of one gives false, and the caller then handles the node alone.
bool XmlSource::RunFrom(pugi::xml_node node, pugi::xml_node& last, Span& span) const
{
    if (textsReadAgain) return false;
    // Only untouched nodes: one that was moved or lost the sibling before it
    // has an entry, so each next one stands right after the one before.
    last = node;
    for (pugi::xml_node next = node.next_sibling(); next && !Find(next); next = next.next_sibling())
        last = next;
    if (last == node) return false;
    Span end;
    // An end that lies before the beginning would mean the siblings do not stand in text order, so
    // no run is offered.
    if (!PlaceAsLoaded(node, span) || !PlaceAsLoaded(last, end) || end.begin < span.begin) return false;
    span.end = end.end;
    return true;
}

// Finds the end of a start tag from its last attribute instead of reading through the whole tag.
// nameAt is the offset of the name's first character, so nameAt - 1 is the '<' from which TagEnd
// starts when the shortcut cannot be used.
std::size_t XmlSource::StartTagEnd(pugi::xml_node element, std::size_t nameAt, bool& selfClosing) const
{
    const std::string_view text(data, size);
    // The parser's copy of the text holds names and values at the offsets they have here.
    const char* parsed = element.name() - nameAt;
    std::size_t at = nameAt + std::strlen(element.name());
    // Attributes changed since the load: the loaded tag is read through.
    if (const Entry* entry = Find(element); entry && ((entry->changes & kOwn) || entry->markup >= 0))
        return TagEnd(text, nameAt - 1, selfClosing);
    if (const pugi::xml_attribute last = element.last_attribute()) {
        // A working attribute stands after the loaded ones, not in the text.
        if (IsWorking(working, last)) return TagEnd(text, nameAt - 1, selfClosing);
        // Past the last value's closing quote, which its decoded text cannot be longer than.
        const std::ptrdiff_t value = last.value() - parsed;
        // A value outside this range does not lie in the parsed copy of the text, and a value at 0
        // would leave no byte before it to hold the quote.
        if (value < 1 || static_cast<std::size_t>(value) >= size)
            return TagEnd(text, nameAt - 1, selfClosing);
        const char quote = text[static_cast<std::size_t>(value) - 1];
        if (quote != '"' && quote != '\'') return TagEnd(text, nameAt - 1, selfClosing);
        const std::size_t close =
            text.find(quote, static_cast<std::size_t>(value) + std::strlen(last.value()));
        if (close == kNoPos) return kNoPos;
        at = close + 1;
    }
    // Only spaces and a '/' can stand between here and the end of the tag, so the next '>' closes
    // it.
    const std::size_t close = text.find('>', at);
    if (close == kNoPos) return kNoPos;
    selfClosing = text[close - 1] == '/';
    return close + 1;
}

// Works backwards from the offset pugixml reports, which points at the name or value and so past
// the opening marker. The marker is checked in the text where there is one. False means that the
// place is unknown and the node has to be written anew.
bool XmlSource::PlaceAsLoaded(pugi::xml_node node, Span& span) const
{
    const std::string_view text(data, size);
    const auto leadAt = [&](pugi::xml_node n, std::size_t lead, std::string_view marker, std::size_t& at) {
        const std::ptrdiff_t offset = n.offset_debug();
        if (offset < 0 || static_cast<std::size_t>(offset) > size || static_cast<std::size_t>(offset) < lead)
            return false;
        at = static_cast<std::size_t>(offset);
        return text.substr(at - lead, marker.size()) == marker;
    };
    // The end of a leaf, or kNoPos.
    const auto leafEnd = [&](pugi::xml_node n) -> std::size_t {
        std::size_t at = 0;
        switch (n.type()) {
        case pugi::node_pcdata: {
            const std::ptrdiff_t offset = n.offset_debug();
            if (offset < 0 || static_cast<std::size_t>(offset) > size) return kNoPos;
            // Text runs up to the next '<'; when there is none, find gives npos and the minimum
            // makes that the end of the loaded text.
            return std::min(text.find('<', static_cast<std::size_t>(offset)), size);
        }
        case pugi::node_comment:
            return leadAt(n, 4, "<!--", at) ? PastPattern(text, at, "-->") : kNoPos;
        case pugi::node_cdata:
            return leadAt(n, 9, "<![CDATA[", at) ? PastPattern(text, at, "]]>") : kNoPos;
        case pugi::node_pi:
        case pugi::node_declaration:
            return leadAt(n, 2, "<?", at) ? PastPattern(text, at, "?>") : kNoPos;
        default:
            return kNoPos;
        }
    };

    std::size_t at = 0;
    if (node.type() != pugi::node_element) {
        // A doctype also takes the 2, but leafEnd knows no end for it, so it ends up without a
        // place.
        const std::size_t lead = node.type() == pugi::node_pcdata    ? 0
                                 : node.type() == pugi::node_comment ? 4
                                 : node.type() == pugi::node_cdata   ? 9
                                                                     : 2;
        const std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0 || static_cast<std::size_t>(offset) < lead) return false;
        span.begin = static_cast<std::size_t>(offset) - lead;
        span.end = leafEnd(node);
        return span.end != kNoPos && span.end > span.begin;
    }
    if (!leadAt(node, 1, "<", at)) return false;
    span.begin = at - 1;
    // Where the shape does not tell (a text read anew, say), the text is read through.
    const auto scanned = [&] {
        span.end = ElementEnd(text, span.begin, span);
        return span.end != kNoPos;
    };
    span.startTagEnd = StartTagEnd(node, at, span.selfClosing);
    if (span.startTagEnd == kNoPos) return scanned();
    if (span.selfClosing) {
        span.endTagBegin = span.end = span.startTagEnd;
        return true;
    }
    // Past an end tag starting at pos; kNoPos when none starts there.
    const auto pastEndTag = [&](std::size_t pos) -> std::size_t {
        if (pos == kNoPos || text.substr(pos, 2) != "</") return kNoPos;
        const std::size_t close = text.find('>', pos);
        return close == kNoPos ? kNoPos : close + 1;
    };
    // Down the chain of last children that are elements, to the deepest one.
    std::vector<pugi::xml_node> chain;
    // For "<a><b><c/></b></a>" the chain from a is b, c. The end of "<c/>" is 10, passing "</b>"
    // gives 14, and there "</a>" begins, so endTagBegin is 14 and the span ends at 18. The cost
    // depends on the depth of the last children and not on the length of the element.
    for (pugi::xml_node last = node.last_child(); last && last.type() == pugi::node_element;
         last = last.last_child())
        chain.push_back(last);
    std::size_t end = span.startTagEnd;
    std::size_t pending = chain.size(); // end tags still to pass on the way up
    const pugi::xml_node deepest = chain.empty() ? node : chain.back();
    if (const pugi::xml_node leaf = deepest.last_child()) {
        end = leafEnd(leaf);
    } else if (!chain.empty()) {
        // The deepest element holds nothing: "<a/>" or "<a></a>".
        std::size_t nameAt = 0;
        bool empty = false;
        if (!leadAt(deepest, 1, "<", nameAt)) return scanned();
        end = StartTagEnd(deepest, nameAt, empty);
        if (!empty) end = pastEndTag(end);
        // The deepest element's own end has just been passed, so one end tag fewer is left for the
        // loop. When the deepest element holds a leaf, its end tag is still to come and the count
        // stays.
        --pending;
    }
    for (; pending > 0 && end != kNoPos; --pending)
        end = pastEndTag(end);
    // Anything but an end tag here, such as white space that has no node in the tree, means the
    // shape does not match the text, and the element is scanned instead.
    if (end == kNoPos || text.substr(end, 2) != "</") return scanned();
    span.endTagBegin = end;
    span.end = pastEndTag(end);
    return span.end != kNoPos || scanned();
}

// An edit that was undone counts as no change: kOwn is dropped when the node's content equals the
// recorded markup again, and the writer can copy the loaded text. Without recorded markup there is
// nothing to compare with, and the flag stays.
std::uint8_t XmlSource::ChangesAt(pugi::xml_node node, const Entry* entry) const
{
    if (!entry) return 0;
    std::uint8_t flags = entry->changes;
    if ((flags & kOwn) && entry->markup >= 0) {
        const Markup& original = markups[static_cast<std::size_t>(entry->markup)];
        const bool same = node.type() == pugi::node_element ? SameAttributes(node, original, working)
                                                            : original.text == node.value();
        if (same) flags &= static_cast<std::uint8_t>(~kOwn);
    }
    return flags;
}

// Creates the entry on first use and sets the node's bit in the filter with it, so that the two
// stay in step. Bit 70, for example, is bit 6 of word 1.
XmlSource::Entry& XmlSource::EntryOf(pugi::xml_node node)
{
    const std::size_t bit = FilterBit(node.internal_object());
    filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
    return entries[node.internal_object()];
}

// Must run before the shape changes, for the node and its ancestors alike, since the place of each
// is found through its last children. Places already taken are left alone, so calling it again is
// harmless to them. The reference held in own has to survive the entries added further up.
XmlSource::Entry& XmlSource::TakePlaces(pugi::xml_node node, bool markNode)
{
    Entry& own = EntryOf(node);
    if (!own.placeTaken) {
        own.placeTaken = true;
        own.placeKnown = PlaceAsLoaded(node, own.span);
    }
    if (markNode) own.changes |= kInside;
    // Up to the first ancestor that has both: so have all above it.
    for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
        Entry& entry = EntryOf(up);
        // Read before the entry is altered below. Both conditions are needed, because
        // MarkAncestors sets kInside without taking a place.
        const bool done = entry.placeTaken && (entry.changes & kInside);
        if (!entry.placeTaken) {
            entry.placeTaken = true;
            entry.placeKnown = PlaceAsLoaded(up, entry.span);
        }
        entry.changes |= kInside;
        if (done) break;
    }
    return own;
}

// Stops at the first ancestor already marked, because whoever marked it went on to mark those
// above. No places are taken here.
XmlSource::Entry& XmlSource::MarkAncestors(pugi::xml_node node)
{
    Entry& own = EntryOf(node);
    for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
        Entry& entry = EntryOf(up);
        if (entry.changes & kInside) break;
        entry.changes |= kInside;
    }
    return own;
}

// Takes the places but leaves the node itself unmarked; ChildrenChanged sets its kInside once the
// change has been made.
void XmlSource::WillChangeChildren(pugi::xml_node node)
{
    TakePlaces(node, false);
}

// Has to be called while the node is still linked, since its next sibling is read here. Merely
// having an entry is enough to end a run in RunFrom.
void XmlSource::WillMove(pugi::xml_node node)
{
    // Its place is its own wherever it goes; the sibling after it no longer
    // follows the one before it in the text.
    if (const pugi::xml_node next = node.next_sibling()) EntryOf(next).displaced = true;
    EntryOf(node).displaced = true;
}

XmlSource::Entry& XmlSource::WillChangeOwn(pugi::xml_node node)
{
    // An element's attributes change nothing its place is found from (but its
    // start tag, read through then): it and its ancestors are only marked.
    Entry& entry = node.type() == pugi::node_element ? MarkAncestors(node) : TakePlaces(node, false);
    // The markup is recorded once, before the first change, and only for nodes with an offset in
    // the loaded text. Later calls keep the first record, so comparisons are made with the loaded
    // state and not with the previous edit.
    if (!(entry.changes & kOwn) && entry.markup < 0 && node.offset_debug() >= 0) {
        Markup original;
        if (node.type() == pugi::node_element) {
            for (const pugi::xml_attribute attr : node.attributes()) {
                if (IsWorking(working, attr)) continue;
                // Each name and value ends in a NUL, the form SameAttributes reads back; a="1" is
                // stored as "a", NUL, "1", NUL. Working attributes are left out in both places.
                original.text.append(attr.name()).push_back('\0');
                original.text.append(attr.value()).push_back('\0');
            }
        } else {
            original.text = node.value();
        }
        // The index is taken before the push, so it is that of the element about to be added.
        entry.markup = static_cast<std::int32_t>(markups.size());
        markups.push_back(std::move(original));
    }
    entry.changes |= kOwn;
    return entry;
}

// After WillChangeChildren the places are already there, and this call only adds kInside to the
// node. Attaching sets reshaped; detaching alone does not.
void XmlSource::ChildrenChanged(pugi::xml_node node, bool attached)
{
    TakePlaces(node, true);
    if (attached) reshaped = true;
}

// Keeps differing equal to the number of recorded nodes whose content is not as loaded. Changing a
// value from "1" to "2" raises it by one, going on to "3" leaves it, and returning to "1" lowers
// it again. A node without recorded markup cannot be compared, so it sets reshaped instead.
void XmlSource::OwnChanged(pugi::xml_node node, Entry& entry)
{
    if (entry.markup < 0) {
        reshaped = true;
        return;
    }
    const Markup& original = markups[static_cast<std::size_t>(entry.markup)];
    const bool differs = node.type() == pugi::node_element ? !SameAttributes(node, original, working)
                                                           : original.text != node.value();
    if (differs == entry.differs) return;
    entry.differs = differs;
    differing += differs ? 1 : -1;
}

// Open addressing with linear probing, where a null slot means empty, so a null key cannot be
// stored. The size stays a power of two for the mask: 16 slots take 8 keys, and inserting with 8
// present grows the table to 32.
void WorkingAttributes::insert(const void* key)
{
    // At most half full: probes stay short.
    if ((m_size + 1) * 2 > m_slots.size()) {
        std::vector<const void*> old(std::max<std::size_t>(16, m_slots.size() * 2), nullptr);
        old.swap(m_slots);
        m_shift = 64 - static_cast<unsigned>(std::countr_zero(m_slots.size()));
        // Starts again from zero because the insertions below count each kept key anew. They
        // cannot trigger another growth, as the old keys fill at most a quarter of the new table.
        m_size = 0;
        for (const void* kept : old)
            if (kept) insert(kept);
    }
    std::size_t i = Home(key);
    for (; m_slots[i]; i = (i + 1) & Mask())
        if (m_slots[i] == key) return;
    m_slots[i] = key;
    ++m_size;
}

void WorkingAttributes::remove(const void* key)
{
    // Before the first insertion there may be no slots at all, and the probe below needs at least
    // one empty slot to end.
    if (m_size == 0) return;
    std::size_t i = Home(key);
    for (; m_slots[i] != key; i = (i + 1) & Mask())
        if (!m_slots[i]) return;
    // The keys after it that would no longer be found move up into the gap.
    for (std::size_t j = (i + 1) & Mask(); m_slots[j]; j = (j + 1) & Mask()) {
        const std::size_t home = Home(m_slots[j]);
        // A key stays when its home lies after the gap i and no later than its slot j, going round
        // the end of the table. With i = 5 and j = 7, a home of 6 stays and a home of 5 moves.
        // With i = 14 and j = 1, a home of 15 stays and a home of 14 moves. Simply clearing the
        // slot would cut off the keys probed past it.
        const bool staysPut = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (staysPut) continue;
        m_slots[i] = m_slots[j];
        i = j;
    }
    m_slots[i] = nullptr;
    --m_size;
}

XmlStore::XmlStore() : serial(NextSerial()) {}

// Made on first use as a child of the document, so detached nodes remain in the same tree. The '#'
// cannot begin an XML name, so no well-formed loaded element is called this. WriteDocument passes
// over it.
pugi::xml_node XmlStore::Limbo()
{
    if (!limbo) {
        limbo = doc.prepend_child(pugi::node_element);
        limbo.set_name("#limbo");
    }
    return limbo;
}

// The search starts at the parent, so the limbo element itself does not count as detached.
bool XmlStore::IsDetached(pugi::xml_node node) const
{
    for (pugi::xml_node p = node.parent(); p; p = p.parent())
        if (IsLimbo(p)) return true;
    return false;
}

void XmlStore::WriteDocument(XmlSink& out) const
{
    bool first = true;
    bool previousIsText = false;
    if (writeDefaultDeclaration) {
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        first = false;
    }
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (IsLimbo(node)) continue;
        const bool isText = node.type() == pugi::node_pcdata;
        // A recorded gap is written as it stands, even before the first node. Without one, a line
        // end separates two neighbours unless either of them is text, which brings its own white
        // space.
        const auto gap = gaps.find(node.internal_object());
        if (gap != gaps.end())
            out += gap->second;
        else if (!first && !isText && !previousIsText)
            out += '\n';
        XmlSource::Span span;
        // A declaration may be copied only when the loaded text says it was kept; otherwise
        // WriteDeclaration rewrites it, so that the encoding it names matches the UTF-8 output.
        const bool keptDeclaration = node.type() != pugi::node_declaration || (text && text->declarationKept);
        if (node.type() == pugi::node_element)
            XmlWriter::WriteSubtree(out, node, emptyTagSpace, text.get(), &working);
        else if (isText)
            out += node.value(); // only whitespace may stand at the top level
        else if (text && keptDeclaration && text->ChangesAt(node) == 0 && text->SpanOf(node, span))
            out.append(text->data + span.begin, span.end - span.begin);
        else
            WriteLeaf(out, node);
        first = false;
        previousIsText = isText;
    }
    // The tail is left out when nothing was written or when a text node already ended the
    // document.
    if (!first && !previousIsText) out += tail;
}

// An unmodified document, or one for which WritesSource holds, is returned as the loaded bytes in
// their own encoding, and withBom then has no effect.
QByteArray XmlStore::DocumentBytes(bool withBom) const
{
    if (!modified || WritesSource()) return source;
    QByteArray out;
    // Leaves room for growth to spare reallocations: a loaded size of 8000 reserves 9256 bytes.
    out.reserve(loadedSize + loadedSize / 8 + 256);
    {
        XmlSink sink(out);
        // The mark is copied from the first three bytes of the source, so it is written only when
        // the source had one and no other encoding was recorded.
        if (withBom && sourceBomLength > 0 && sourceEncoding.isEmpty()) sink.append(source.constData(), 3);
        WriteDocument(sink);
    }
    return out;
}

QString XmlStore::DocumentText() const
{
    // Newly written output is UTF-8 whatever the source was, so the source encoding matters only
    // for the two returns below.
    if (modified && !WritesSource()) return QString::fromUtf8(DocumentBytes(false));
    if (!sourceEncoding.isEmpty())
        return QStringDecoder(sourceEncoding.constData(), QStringDecoder::Flag::Stateless).decode(source);
    return QString::fromUtf8(source.constData() + sourceBomLength, source.size() - sourceBomLength);
}

namespace XmlWriter {

void WriteAttribute(XmlSink& out, pugi::xml_attribute attr)
{
    WriteAttribute(out, attr.name(), attr.value());
}

// The value is put between double quotes whichever kind the loaded text used; the name is written
// without escaping.
void WriteAttribute(XmlSink& out, const char* name, const char* value)
{
    out += ' ';
    out += name;
    out += "=\"";
    WriteEscaped<true>(out, value);
    out += '"';
}

// Walks the subtree in document order and picks for each node the largest piece that can be
// copied: a run of siblings, the whole node, or its tags alone. With a null source everything is
// written anew.
void WriteSubtree(XmlSink& out, pugi::xml_node root, bool emptyTagSpace, const XmlSource* source,
                  const WorkingAttributes* leftOut)
{
    // The end tag of each element being written: as loaded (a span of the
    // text) or written anew (empty span).
    std::vector<std::pair<std::size_t, std::size_t>> endTags;
    const auto closeElement = [&](pugi::xml_node element) {
        const auto [begin, end] = endTags.back();
        endTags.pop_back();
        if (end > begin) {
            out.append(source->data + begin, end - begin);
            return;
        }
        out += "</";
        out += element.name();
        out += '>';
    };

    // Iterative, so a deeply nested document cannot exhaust the stack.
    pugi::xml_node node = root;
    for (;;) {
        XmlSource::Span span;
        const XmlSource::Entry* entry = source ? source->Find(node) : nullptr;
        const std::uint8_t changes = source ? source->ChangesAt(node, entry) : 0;
        pugi::xml_node last;
        // The root is excluded because its siblings lie outside the subtree being written.
        if (source && !entry && node != root && source->RunFrom(node, last, span)) {
            // Untouched siblings as they stand in the text, in one piece.
            out.append(source->data + span.begin, span.end - span.begin);
            // Moves on to the last node of the run, so the step below continues with the sibling
            // after it.
            node = last;
        } else if (const bool placed = source && source->SpanOf(node, entry, span); placed && changes == 0) {
            out.append(source->data + span.begin, span.end - span.begin);
        } else if (node.type() == pugi::node_element) {
            // Tags as loaded, unless the element was empty and now has
            // children; the start tag only while its attributes are as loaded.
            const bool keptTags = placed && !span.selfClosing;
            // After x changes in <a x="1"><b/></a>, the start tag is written anew while "<b/>" and
            // "</a>" are still copied.
            const bool keptStartTag = keptTags && !(changes & XmlSource::kOwn);
            if (keptStartTag) {
                out.append(source->data + span.begin, span.startTagEnd - span.begin);
            } else {
                out += '<';
                out += node.name();
                for (const pugi::xml_attribute attr : node.attributes())
                    if (!leftOut || leftOut->isEmpty() || !leftOut->contains(attr.internal_object()))
                        WriteAttribute(out, attr);
            }
            if (const pugi::xml_node child = node.first_child()) {
                if (!keptStartTag) out += '>';
                // Pushed once for each descent and popped once for each climb, so closeElement
                // finds the pair of the element it closes. The pair 0, 0 asks for a newly written
                // end tag.
                endTags.emplace_back(keptTags ? span.endTagBegin : 0, keptTags ? span.end : 0);
                node = child;
                continue;
            }
            // An element that lost all its children keeps both tags: "<a><b/></a>" becomes
            // "<a></a>" and not "<a/>".
            if (keptTags) {
                if (!keptStartTag) out += '>';
                out.append(source->data + span.endTagBegin, span.end - span.endTagBegin);
            } else {
                out += emptyTagSpace ? " />" : "/>";
            }
        } else {
            WriteLeaf(out, node);
        }
        // Climbs until some ancestor has a next sibling, closing each element on the way. The root
        // is closed before the test sees it, and its siblings are not looked at.
        for (;;) {
            if (node == root) return;
            if (const pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            closeElement(node);
        }
    }
}

} // namespace XmlWriter

// NULs are removed because the tree's strings end at the first one: "a", NUL, "b" gives "ab"
// instead of losing the "b".
std::string XmlUtf8(const QString& text)
{
    std::string utf8 = text.toStdString();
    if (utf8.find('\0') != std::string::npos) std::erase(utf8, '\0');
    return utf8;
}

// Compares names without regard to case, byte by byte while both are ASCII, and through QString
// only when that cannot decide. wanted and wantedText must hold the same text, since either may
// settle the answer.
bool XmlNameEquals(const char* name, const std::string& wanted, const QString& wantedText)
{
    const char* w = wanted.c_str();
    const char* n = name;
    bool ascii = true;
    for (; *n && *w; ++n, ++w) {
        const auto a = static_cast<unsigned char>(*n);
        const auto b = static_cast<unsigned char>(*w);
        // Bytes of non-ASCII letters cannot be judged singly: "É" and "é" differ in UTF-8 but fold
        // to the same letter, so the comparison is left to Qt.
        if (a >= 0x80 || b >= 0x80) {
            ascii = false;
            break;
        }
        if (a == b) continue;
        const auto la = (a >= 'A' && a <= 'Z') ? a + 32 : a;
        const auto lb = (b >= 'A' && b <= 'Z') ? b + 32 : b;
        if (la != lb) return false;
    }
    if (ascii && !*n && !*w) return true;
    if (ascii && (*n == 0) != (*w == 0)) {
        // One ended: different unless the rest holds non-ASCII letters that fold.
        if (IsAsciiOnly(n) && IsAsciiOnly(w)) return false;
    }
    return QString::fromUtf8(name).compare(wantedText, Qt::CaseInsensitive) == 0;
}
