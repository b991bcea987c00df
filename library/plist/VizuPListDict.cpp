/*
 * Keeps one level of a property list as a dictionary or array: leaves are stored as text,
 * containers as child nodes, and a parallel table gives the type of every entry. Load fills the
 * tree line by line from XML, recursing over one shared stream, and Write turns it back into the
 * same tags. Between the two, typed setters, appenders and getters convert values to and from
 * text. Refusals travel through a weak link to the owning VizuPList, where the next operation may
 * clear them. Nodes must be held by shared_ptr, since children take their parent link from
 * weak_from_this.
 */
#include "library/plist/VizuPListDict.h"

#include "framework/Exceptions.h"
#include "library/plist/VizuPList.h"

#include <cmath>

namespace {

// A crafted list can nest containers deeply; the parser recurses per level.
constexpr int kMaxDepth = 512;

// These names are stored in the type table and, apart from boolean, also written out as tag names.
// A boolean has no tag of its own name: its value is the tag, true or false.
const QString kDict = QStringLiteral("dict");
const QString kArray = QStringLiteral("array");
const QString kString = QStringLiteral("string");
const QString kBoolean = QStringLiteral("boolean");
const QString kReal = QStringLiteral("real");
const QString kInteger = QStringLiteral("integer");
const QString kData = QStringLiteral("data");
const QString kDate = QStringLiteral("date");
const QString kDouble = QStringLiteral("double");

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsContainerType(const QString& type)
{
    return Same(type, kDict) || Same(type, kArray);
}

QString Text(const Variant& v)
{
    return v.ToText();
}

// Gives six upper-case hex digits, red first, and drops the bits above the lowest 24. 0x0580FF
// becomes "0580FF"; without the padding to two digits the 5 would shift every later digit and
// GetColor would cut the text in the wrong places.
QString ColorText(uint32_t color)
{
    QString text;
    for (const int shift : {16, 8, 0})
        text += QStringLiteral("%1").arg((color >> shift) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// Text that is not hexadecimal counts as 0, so a malformed colour loses only the affected
// component.
uint32_t HexByte(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    return ok ? (value & 0xFF) : 0;
}

// Halves round away from zero, so 2.5 gives "3" and -2.5 gives "-3". Format 'f' with no decimals
// keeps large numbers free of an exponent.
QString IntegerText(double value)
{
    const double rounded = std::round(value);
    // The comparison also catches negative zero, which -0.3 rounds to and which would otherwise
    // print with a minus sign.
    if (rounded == 0.0 || std::isnan(rounded)) return QStringLiteral("0");
    return QString::number(rounded, 'f', 0);
}

// Month, day and year as whole numbers that make a calendar date.
QDate ParseMonthDayYear(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3) return {};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Only ASCII digits pass. isDigit alone would also accept the digits of other scripts, and
        // toInt alone would accept a sign.
        const QString part = parts[i].trimmed();
        bool ok = !part.isEmpty();
        for (const QChar c : part)
            ok = ok && c.isDigit() && c.unicode() < 128;
        if (!ok) return {};
        numbers[i] = part.toInt(&ok);
        if (!ok) return {};
    }
    // QDate checks the calendar itself: "02/29/2024" is valid, while "02/30/2024" yields an
    // invalid date, the same result as for unreadable text.
    return QDate(numbers[2], numbers[0], numbers[1]);
}

// A missing field counts as 0, so "10:30" is read as 10:30:00.
int TimeField(const QStringList& fields, int i)
{
    return i < fields.size() ? Variant::DoubleToInt32(Variant::TextToDouble(fields[i])) : 0;
}

} // namespace

VizuPListDict::VizuPListDict() = default;

VizuPListDict::~VizuPListDict()
{
    Destructor();
}

// ---- Tree ----------------------------------------------------------------------

void VizuPListDict::SetError(bool flag, const QString& message)
{
    // The link to the owner is weak because the owner holds the root node; a strong one would form
    // a cycle and neither would be freed. Without a living owner the message is dropped.
    if (const auto owner = rootClass.lock()) {
        owner->error = flag;
        owner->errorMessage = message;
    }
}

// Registers the node in children and childrenNames at the same position. Lookups find a position
// in one list and use it in the other, so the two must grow and shrink together. The caller enters
// the type.
VizuPListDictPtr VizuPListDict::NewChild(const QString& key, bool array)
{
    auto node = std::make_shared<VizuPListDict>();
    node->name = key;
    node->isArray = array;
    node->parent = weak_from_this();
    node->rootClass = rootClass;
    children.push_back(node);
    childrenNames.append(key);
    return node;
}

// The type table covers leaves as well as containers, so a key in use by either kind is refused
// and the existing entry stays untouched.
bool VizuPListDict::AddContainer(const QString& key, bool array)
{
    SetError(false, {});
    if (types.HasKey(key)) {
        SetError(true, (array ? QStringLiteral("Array exists: ") : QStringLiteral("Child exists: ")) + key +
                           QStringLiteral(" already exists"));
        return false;
    }
    types.SetValue(key, array ? kArray : kDict);
    NewChild(key, array);
    searched.SetValue(key, false);
    return true;
}

void VizuPListDict::AddChild(const QString& key)
{
    AddContainer(key, false);
}

bool VizuPListDict::AddArray(const QString& key)
{
    return AddContainer(key, true);
}

// Names are compared without regard to case. With `last` the latest of several equal names wins,
// otherwise the first; -1 means that no container has the key.
int VizuPListDict::ChildPosition(const QString& key, bool last) const
{
    int found = -1;
    for (int i = 0; i < childrenNames.size(); ++i) {
        if (!Same(childrenNames[i], key)) continue;
        found = i;
        if (!last) break;
    }
    return found;
}

// Looking up a missing key adds an empty dictionary under it, so chained calls can build a path.
// If a leaf already holds the key, AddChild refuses and the result is nil.
VizuPListDictPtr VizuPListDict::child(const QString& key)
{
    int pos = ChildPosition(key, false);
    if (pos < 0) {
        AddChild(key);
        pos = ChildPosition(key, false);
    }
    return pos < 0 ? nullptr : children[static_cast<size_t>(pos)];
}

// The position is matched as a key, not as a place in the list: after "1" is removed from "0",
// "1", "2", index(2) still finds "2". Leaves have no node, so they give nil.
VizuPListDictPtr VizuPListDict::index(int32_t position) const
{
    const int pos = ChildPosition(QString::number(position), false);
    return pos < 0 ? nullptr : children[static_cast<size_t>(pos)];
}

int32_t VizuPListDict::count() const
{
    return types.Count();
}

bool VizuPListDict::Exists(const QString& key) const
{
    return types.HasKey(key);
}

void VizuPListDict::MoveFirst()
{
    currentIndex = 0;
    eof = false;
}

// Stepping past the last entry sets eof and puts the cursor back at 0. With two entries the cursor
// goes 0, 1, then 0 with eof set, so a loop has to test eof and not the index.
void VizuPListDict::MoveNext()
{
    ++currentIndex;
    if (currentIndex > count() - 1) {
        currentIndex = 0;
        eof = true;
    }
}

void VizuPListDict::MoveLast()
{
    currentIndex = count() - 1;
}

// On an empty node the range check fails and eof is set here. MoveFirst clears eof without looking
// at the count, so a walk must test eof again after this call.
QString VizuPListDict::CurrentKey()
{
    if (currentIndex >= 0 && currentIndex <= count() - 1) return Text(types.Key(currentIndex));
    eof = true;
    currentIndex = 0;
    return {};
}

// Climbs the parent links and puts each name in front, stopping at a node named "root". Node "b"
// inside "a" below the root gives ":root:a:b". Without such an ancestor the path starts at the
// topmost node.
void VizuPListDict::BuildPath()
{
    path = QStringLiteral(":") + name;
    auto node = parent.lock();
    while (node) {
        if (Same(node->name, QStringLiteral("root"))) {
            path.prepend(QStringLiteral(":root"));
            return;
        }
        path.prepend(QStringLiteral(":") + node->name);
        node = node->parent.lock();
    }
}

QString VizuPListDict::AbsolutePath()
{
    BuildPath();
    return path;
}

// Drops the value and type of a leaf, or the type and child node of a container. The remaining
// keys of an array are not renumbered, which is why NextIndexKey looks for a free one.
void VizuPListDict::Remove(const Variant& key)
{
    const QString k = key.ToText();
    values.Remove(k);
    types.Remove(k);
    const int pos = ChildPosition(k, true);
    // A leaf has no child node, so there is nothing more to remove.
    if (pos < 0) return;
    childrenNames.removeAt(pos);
    children.erase(children.begin() + pos);
}

bool VizuPListDict::CheckArray()
{
    SetError(false, {});
    if (isArray) return true;
    SetError(true, name + QStringLiteral(" is not an array"));
    return false;
}

// Returns 2 for a new key, 1 when the stored type matches and 0, with an error set, when it
// differs. Only 0 stops a write.
int32_t VizuPListDict::CheckType(const QString& key, const QString& typeName)
{
    SetError(false, {});
    if (!types.HasKey(key)) return 2;
    const QString stored = Text(types.Value(key));
    if (Same(stored, typeName)) return 1;
    SetError(true, QStringLiteral("Type Mismatch: ") + key + QStringLiteral(" is a ") + stored);
    return 0;
}

bool VizuPListDict::TypeOK(const QString& key)
{
    const QString type = Text(types.Value(key));
    if (!IsContainerType(type)) return true;
    SetError(true, QStringLiteral("Illegal Type: ") + key + QStringLiteral(" is a ") + type);
    return false;
}

// Empties the whole subtree, including nodes that a caller still holds. Dropping the owner link
// also means that such a node can no longer report errors.
void VizuPListDict::Destructor()
{
    for (const auto& node : children) {
        if (node) node->Destructor();
    }
    children.clear();
    rootClass.reset();
    parent.reset();
    searched.Clear();
    types.Clear();
    values.Clear();
}

// Counts the ancestors, 0 for the root. The walk stops at kMaxDepth + 1, which is enough for Load
// to see that the limit is exceeded.
int VizuPListDict::Depth() const
{
    int depth = 0;
    for (auto node = parent.lock(); node && depth <= kMaxDepth; node = node->parent.lock())
        ++depth;
    return depth;
}

// ---- Parser --------------------------------------------------------------------

QString VizuPListDict::StripAll(const QString& text)
{
    qsizetype start = 0;
    // The tabs that Write uses for indentation are control characters and go; a leading space is
    // 32 and stays, as it may belong to a value.
    while (start < text.size() && text[start].unicode() < 32)
        ++start;
    return text.mid(start);
}

QString VizuPListDict::CodeToBrackets(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    // Last, so that an escaped entity ("&amp;lt;") is decoded only once.
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    return out;
}

// The reverse of CodeToBrackets: a value escaped here on writing is decoded to the same text on
// loading.
QString VizuPListDict::BracketsToCode(const QString& text)
{
    QString out = text;
    // First, so that the ampersands of the other two entities stay as they are.
    out.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
    out.replace(QStringLiteral("<"), QStringLiteral("&lt;"));
    out.replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    return out;
}

// Reads the entries of one container from the shared stream, up to the line that ends with its
// closing tag, and returns whether that tag was found before the stream ran out. With `read` false
// the node only gets its name, links and kind, as for a self-closing container.
bool VizuPListDict::Load(QTextStream& stream, const QString& nodeName, bool nodeIsArray,
                         const std::weak_ptr<VizuPListDict>& nodeParent,
                         const std::weak_ptr<VizuPList>& nodeRootClass, bool read)
{
    values.Clear();
    types.Clear();
    name = nodeName;
    parent = nodeParent;
    rootClass = nodeRootClass;
    isArray = nodeIsArray;
    indexOf = -1;
    const QString closingTag = isArray ? QStringLiteral("</array>") : QStringLiteral("</dict>");
    if (!read) return true;
    // The parent has to be set before this check, because Depth follows it. A node with 512
    // ancestors is accepted, one with 513 throws.
    if (Depth() > kMaxDepth)
        throw UnsupportedFormatException(QStringLiteral("Property list containers nested too deeply"));

    QString currentKey;
    QString currentType;
    QString tagText;
    QString pending; // always held decoded
    bool valueOpen = false;
    bool selfClosing = false;
    bool ended = false;

    while (!ended && !stream.atEnd()) {
        // Array elements carry no key, so a running number takes its place. It stands still while
        // a value is open, so that a value spread over several lines ends up under the key it
        // began with.
        if (isArray && !valueOpen) {
            ++indexOf;
            currentKey = QString::number(indexOf);
        }
        QString line = StripAll(stream.readLine());
        // Cut where two tags meet, unless the second one closes the first.
        line.replace(QStringLiteral("><"), QStringLiteral(">\r<"));
        // A key followed by a string on one line is cut into two fields, whereas an empty string
        // element, whose closing tag directly follows the opening one, is joined again and read as
        // one field.
        line.replace(QStringLiteral(">\r</"), QStringLiteral("></"));
        const QStringList fields = line.split(QLatin1Char('\r'));

        for (const QString& field : fields) {
            // Key.
            if (field.startsWith(QStringLiteral("<key>"), Qt::CaseInsensitive)) {
                QString key = field.mid(5);
                if (key.endsWith(QStringLiteral("</key>"), Qt::CaseInsensitive)) key.chop(6);
                currentKey = CodeToBrackets(key);
                continue;
            }
            // End of this container.
            if (Same(field, closingTag)) continue;
            // Continuation of an open value.
            const QString valueClose = QStringLiteral("</") + tagText + QStringLiteral(">");
            // A closing tag alone on its line is let through to the tag handling below, which
            // stores the collected text. Any other field belongs to the open value.
            if (valueOpen && !Same(field, valueClose)) {
                QString piece = field;
                const qsizetype at = piece.indexOf(valueClose, 0, Qt::CaseInsensitive);
                if (at >= 0) piece.truncate(at);
                pending += CodeToBrackets(piece);
                // readLine removed the line break, so text gets one back as a carriage return.
                // Data is joined without one: lines "AAAA" and "BBBB" become "AAAABBBB".
                if (!Same(tagText, kData)) pending += QLatin1Char('\r');
                if (at >= 0) {
                    values.SetValue(currentKey, pending);
                    valueOpen = false;
                }
                continue;
            }
            // Tag.
            const qsizetype gt = field.indexOf(QLatin1Char('>'));
            if (gt < 0) continue;
            tagText = field.left(gt);
            if (tagText.startsWith(QLatin1Char('<'))) tagText.remove(0, 1);
            // The tag itself is the value here, so nothing is left open and no closing tag is
            // awaited.
            if (Same(tagText, QStringLiteral("false/")) || Same(tagText, QStringLiteral("true/"))) {
                types.SetValue(currentKey, kBoolean);
                values.SetValue(currentKey, Same(tagText, QStringLiteral("true/")) ? QStringLiteral("true")
                                                                                   : QStringLiteral("false"));
                currentType = kBoolean;
                continue;
            }
            // Reached when a closing tag stands on its own line; the text gathered from the
            // earlier lines is stored now.
            if (Same(tagText, QStringLiteral("/") + currentType) || Same(tagText, QStringLiteral("/key"))) {
                values.SetValue(currentKey, pending);
                pending.clear();
                valueOpen = false;
                continue;
            }
            currentType = tagText;
            selfClosing = currentType.endsWith(QLatin1Char('/'));
            // Without the slash the type matches the stored names: "array/" is entered as "array",
            // and the flag makes the child skip reading.
            if (selfClosing) currentType.chop(1);
            types.SetValue(currentKey, currentType);
            if (!IsContainerType(currentType)) {
                // For a string element holding "hello", the rest is "hello" plus the closing tag,
                // so the close is found at 5 and the value is the 5 characters before it. If no
                // close is found, the value stays open for the following lines.
                const QString rest = field.mid(gt + 1);
                const qsizetype close =
                    rest.indexOf(QStringLiteral("</") + currentType, 0, Qt::CaseInsensitive);
                if (close >= 0) {
                    pending = CodeToBrackets(rest.left(close));
                    values.SetValue(currentKey, pending);
                } else {
                    valueOpen = true;
                    if (rest.contains(QLatin1Char('>')))
                        pending.clear();
                    else
                        pending = CodeToBrackets(rest) +
                                  (Same(currentType, kData) ? QString() : QStringLiteral("\r"));
                }
                continue;
            }
            // The child is listed here without NewChild because its own Load sets name, kind and
            // links. It reads on from the next line of the stream and consumes its closing tag, so
            // this loop resumes after it.
            auto node = std::make_shared<VizuPListDict>();
            children.push_back(node);
            childrenNames.append(currentKey);
            node->Load(stream, currentKey, Same(currentType, kArray), weak_from_this(), rootClass,
                       !selfClosing);
        }
        // Tested after all fields of the line, so entries in front of the closing tag are still
        // taken in.
        ended = Same(fields.last(), closingTag);
    }
    return ended;
}

// ---- Typed values ----------------------------------------------------------------

QString VizuPListDict::MakeTwo(int32_t n)
{
    // Pads to two digits: 7 gives "07", 12 stays "12".
    return n <= 9 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

// 5 March 2024, 9:07 local time, becomes "2024-03-05T09:07:00Z". GetDate drops the suffix and
// reads the fields as local time again, so both must keep to the same convention.
QString VizuPListDict::DateText(const QDateTime& value)
{
    // The date's own local fields; "Z" is a fixed suffix.
    const QDateTime local = value.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::number(d.year()) + QLatin1Char('-') + MakeTwo(d.month()) + QLatin1Char('-') +
           MakeTwo(d.day()) + QLatin1Char('T') + MakeTwo(t.hour()) + QLatin1Char(':') + MakeTwo(t.minute()) +
           QLatin1Char(':') + MakeTwo(t.second()) + QLatin1Char('Z');
}

// All setters but SetData end here. A key keeps its type once it is set: writing an integer over a
// string is refused, and the entry has to be removed first.
bool VizuPListDict::WriteLeaf(const QString& key, const QString& typeName, const QString& text)
{
    if (CheckType(key, typeName) == 0) return false;
    values.SetValue(key, text);
    types.SetValue(key, typeName);
    searched.SetValue(key, false);
    return true;
}

bool VizuPListDict::SetBoolean(const QString& key, bool value)
{
    return WriteLeaf(key, kBoolean, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool VizuPListDict::SetColor(const QString& key, uint32_t value)
{
    return WriteLeaf(key, kString, ColorText(value));
}

bool VizuPListDict::SetDate(const QString& key, const QDateTime& value)
{
    // An invalid date has no usable fields, so it is turned away before anything is stored.
    if (!value.isValid()) return false;
    return WriteLeaf(key, kDate, DateText(value));
}

bool VizuPListDict::SetDouble(const QString& key, double value)
{
    return WriteLeaf(key, kReal, Variant::NumberToText(value));
}

bool VizuPListDict::SetInteger(const QString& key, double value)
{
    return WriteLeaf(key, kInteger, IntegerText(value));
}

bool VizuPListDict::SetReal(const QString& key, double value)
{
    return WriteLeaf(key, kReal, Variant::NumberToText(value));
}

bool VizuPListDict::SetString(const QString& key, const QString& value)
{
    return WriteLeaf(key, kString, value);
}

// Unlike the setters that use WriteLeaf, this replaces a leaf of any type and turns it into data.
bool VizuPListDict::SetData(const QString& key, const QString& value)
{
    // A container entry is refused: its child node would stay behind without it.
    const QString type = Text(types.Value(key));
    if (IsContainerType(type)) {
        SetError(true, QStringLiteral("Type Mismatch: ") + key + QStringLiteral(" is a ") + type);
        return false;
    }
    values.SetValue(key, value);
    types.SetValue(key, kData);
    searched.SetValue(key, false);
    return true;
}

// Replaces whatever the key held with a new array of strings. With three strings, first 1 and last
// 9, last is cut to 2 and two strings are stored. A first beyond the end restarts at 0. An empty
// list, or a negative first, leaves an empty array.
void VizuPListDict::SetList(const QString& key, const QStringList& list, int32_t first, int32_t last)
{
    if (Exists(key)) Remove(key);
    const int32_t lastIndex = static_cast<int32_t>(list.size()) - 1;
    if (lastIndex < first) first = 0;
    if (lastIndex < last) last = lastIndex;
    if (!AddArray(key)) return;
    searched.SetValue(key, false);
    const auto array = child(key);
    if (!array || first < 0) return;
    for (int32_t i = first; i <= last; ++i)
        array->AppendString(list[i]);
}

// With "0" removed from "0", "1", "2" the count is 2, but "2" is taken, so the next key is "3".
// Call it before the new type is entered, since that changes the count.
QString VizuPListDict::NextIndexKey()
{
    // After a removal from the middle the count can name an element that is
    // still there; never overwrite it.
    indexOf = count();
    while (types.HasKey(QString::number(indexOf)))
        ++indexOf;
    return QString::number(indexOf);
}

// The appenders work only on array nodes; on a dictionary they set the error and add nothing.
bool VizuPListDict::AppendLeaf(const QString& typeName, const QString& text)
{
    if (!CheckArray()) return false;
    const QString key = NextIndexKey();
    types.SetValue(key, typeName);
    values.SetValue(key, text);
    return true;
}

// Returns the new, empty child for the caller to fill, or nil when this node is not an array.
VizuPListDictPtr VizuPListDict::AppendArray()
{
    if (!CheckArray()) return nullptr;
    const QString key = NextIndexKey();
    types.SetValue(key, kArray);
    return NewChild(key, true);
}

VizuPListDictPtr VizuPListDict::AppendDict()
{
    if (!CheckArray()) return nullptr;
    const QString key = NextIndexKey();
    types.SetValue(key, kDict);
    return NewChild(key, false);
}

bool VizuPListDict::AppendBoolean(bool value)
{
    return AppendLeaf(kBoolean, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool VizuPListDict::AppendColor(uint32_t value)
{
    return AppendLeaf(kString, ColorText(value));
}

bool VizuPListDict::AppendData(const QString& value)
{
    return AppendLeaf(kData, value);
}

bool VizuPListDict::AppendDate(const QDateTime& value)
{
    if (!value.isValid()) return false;
    return AppendLeaf(kDate, DateText(value));
}

bool VizuPListDict::AppendDouble(double value)
{
    return AppendLeaf(kDouble, Variant::NumberToText(value));
}

bool VizuPListDict::AppendInteger(int32_t value)
{
    return AppendLeaf(kInteger, QString::number(value));
}

bool VizuPListDict::AppendString(const QString& value)
{
    return AppendLeaf(kString, value);
}

// The strings do not become elements of this array: they go into a new array that is added as one
// element. The bounds are adjusted as in SetList, and an empty range still adds the empty array.
void VizuPListDict::AppendList(const QStringList& list, int32_t first, int32_t last)
{
    if (!CheckArray()) return;
    const int32_t lastIndex = static_cast<int32_t>(list.size()) - 1;
    if (lastIndex < first) first = 0;
    if (lastIndex < last) last = lastIndex;
    const auto array = AppendArray();
    if (!array || first < 0) return;
    for (int32_t i = first; i <= last; ++i)
        array->AppendString(list[i]);
}

QString VizuPListDict::GetType(const QString& key) const
{
    return Text(types.Value(key));
}

QString VizuPListDict::GetValue(const QString& key)
{
    return GetValue(key, QString());
}

// Reading a missing key stores the default as a string, so a getter can enlarge the node and the
// entry will be written out later. The error is cleared after that write, so it reflects the read
// alone.
QString VizuPListDict::GetValue(const QString& key, const QString& defaultValue)
{
    if (!Exists(key)) SetString(key, defaultValue);
    SetError(false, {});
    if (values.HasKey(key)) return TypeOK(key) ? Text(values.Value(key)) : QString();
    SetError(true, QStringLiteral("Key ") + key + QStringLiteral(" does not exist"));
    return {};
}

QString VizuPListDict::GetString(const QString& key)
{
    return GetString(key, QString());
}

QString VizuPListDict::GetString(const QString& key, const QString& defaultValue)
{
    return GetValue(key, defaultValue);
}

QString VizuPListDict::GetData(const QString& key)
{
    return GetData(key, QString());
}

QString VizuPListDict::GetData(const QString& key, const QString& defaultValue)
{
    return GetValue(key, defaultValue);
}

bool VizuPListDict::GetBoolean(const QString& key)
{
    return GetBoolean(key, true);
}

bool VizuPListDict::GetBoolean(const QString& key, bool defaultValue)
{
    if (!Exists(key)) SetBoolean(key, defaultValue);
    const QString type = GetType(key);
    // Only real booleans are accepted; a string "true" is a mismatch and gives false.
    if (!Same(type, kBoolean)) {
        SetError(true, QStringLiteral("Type Mismatch: ") + key + QStringLiteral(" is a ") + type);
        return false;
    }
    return Same(Text(values.Value(key)), QStringLiteral("true"));
}

uint32_t VizuPListDict::GetColor(const QString& key)
{
    return GetColor(key, 0);
}

// Splits the text into three pairs of digits: "FF8000" gives 255, 128 and 0, put together as
// 0xFF8000. Colours are stored as strings, so any other type is refused.
uint32_t VizuPListDict::GetColor(const QString& key, uint32_t defaultValue)
{
    if (!Exists(key)) SetColor(key, defaultValue);
    const QString type = GetType(key);
    if (!Same(type, kString)) {
        SetError(true, QStringLiteral("Type Mismatch: ") + key + QStringLiteral(" is a ") + type);
        return 0;
    }
    const QString v = GetValue(key);
    return (HexByte(v.left(2)) << 16) | (HexByte(v.mid(2, 2)) << 8) | HexByte(v.right(2));
}

int32_t VizuPListDict::GetInteger(const QString& key)
{
    return GetInteger(key, 0);
}

// Refusals differ by type: a container gives 0 and a date gives -1, both with the error set. They
// return before GetValue, which would clear that error.
int32_t VizuPListDict::GetInteger(const QString& key, int32_t defaultValue)
{
    if (!Exists(key)) SetInteger(key, defaultValue);
    if (!TypeOK(key)) return 0;
    if (Same(GetType(key), kDate)) {
        SetError(true, QStringLiteral("Type Mismatch: ") + key + QStringLiteral(" is a date"));
        return -1;
    }
    return Variant::DoubleToInt32(Variant::TextToDouble(GetValue(key)));
}

double VizuPListDict::GetDouble(const QString& key)
{
    return GetDouble(key, 0.0);
}

// Follows GetInteger in its refusals, with 0.0 for a container and -1.0 for a date.
double VizuPListDict::GetDouble(const QString& key, double defaultValue)
{
    if (!Exists(key)) SetDouble(key, defaultValue);
    if (!TypeOK(key)) return 0.0;
    if (Same(GetType(key), kDate)) {
        SetError(true, QStringLiteral("Type Mismatch: ") + key + QStringLiteral(" is a date"));
        return -1.0;
    }
    return Variant::TextToDouble(GetValue(key));
}

double VizuPListDict::GetReal(const QString& key)
{
    return GetReal(key, 0.0);
}

double VizuPListDict::GetReal(const QString& key, double defaultValue)
{
    if (!Exists(key)) SetReal(key, defaultValue);
    if (!TypeOK(key)) return 0.0;
    if (Same(GetType(key), kDate)) {
        SetError(true, QStringLiteral("Type Mismatch: ") + key + QStringLiteral(" is a date"));
        return -1.0;
    }
    return Variant::TextToDouble(GetValue(key));
}

QDateTime VizuPListDict::GetDate(const QString& key)
{
    // The default is the current time, and for a missing key it is stored, so later reads return
    // that first moment.
    return GetDate(key, QDateTime::currentDateTime());
}

// Reads "2024-03-05T09:07:00Z" by cutting it at the T, dropping the Z and reordering the date to
// "03/05/2024". The time adds 9 * 3600 + 7 * 60 = 32820 seconds to local midnight. Without a T the
// result is midnight itself.
QDateTime VizuPListDict::GetDate(const QString& key, const QDateTime& defaultValue)
{
    if (!Exists(key) && !SetDate(key, defaultValue)) return {};
    if (!TypeOK(key)) return {};
    const QString v = GetValue(key);
    QString datePart = v;
    QString timePart;
    const qsizetype t = v.indexOf(QLatin1Char('T'), 0, Qt::CaseInsensitive);
    if (t >= 0) {
        datePart = v.left(t);
        timePart = v.mid(t + 1);
        if (timePart.endsWith(QLatin1Char('Z'), Qt::CaseInsensitive)) timePart.chop(1);
    }
    const QStringList fields = datePart.split(QLatin1Char('-'));
    // A missing part becomes empty text, which ParseMonthDayYear rejects, so "2024-03" ends in the
    // error below and not in a guessed day.
    const auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
    const QDate date =
        ParseMonthDayYear(field(1) + QLatin1Char('/') + field(2) + QLatin1Char('/') + field(0));
    if (!date.isValid()) {
        SetError(true, QStringLiteral("Could not create date object from ") + key + QLatin1Char('(') + v +
                           QLatin1Char(')'));
        return {};
    }
    QDateTime result(date, QTime(0, 0), Qt::LocalTime);
    if (!timePart.isEmpty()) {
        const QStringList time = timePart.split(QLatin1Char(':'));
        result = result.addSecs(static_cast<qint64>(TimeField(time, 0)) * 3600 +
                                static_cast<qint64>(TimeField(time, 1)) * 60 + TimeField(time, 2));
    }
    return result;
}

// Replaces the contents of `list` on every path, also after an error.
void VizuPListDict::GetList(const QString& key, QStringList& list, int32_t option)
{
    QStringList result;
    // A non-zero option puts an empty string in front, so the elements are counted from 1.
    if (option != 0) result.append(QString());
    const auto array = child(key);
    if (!array) {
        // A leaf holds the key: there is no array to read.
        SetError(true, key + QStringLiteral(" is not an array"));
        list = result;
        return;
    }
    if (!array->CheckArray()) {
        list = result;
        return;
    }
    // Bounded by the count at the start: reading a missing element adds it.
    const int32_t n = array->count();
    for (int32_t i = 0; i < n; ++i)
        result.append(array->GetString(QString::number(i)));
    list = result;
}

// ---- Copy, move and rename -------------------------------------------------------

void VizuPListDict::Rename(const QString& key, const QString& newKey)
{
    SetError(false, {});
    // Checked up front because the copy itself does not refuse a used key: a leaf of the same type
    // would be overwritten and a container would be merged.
    if (Exists(newKey)) {
        SetError(true, QStringLiteral("Key ") + newKey + QStringLiteral(" already exists."));
        return;
    }
    // A rename is a move within the same node: the entry is copied under the new key and the old
    // one is removed afterwards.
    Move(key, weak_from_this().lock(), true, newKey);
}

void VizuPListDict::Copy(const QString& key, const VizuPListDictPtr& destination)
{
    Move(key, destination, false, QString());
}

void VizuPListDict::Move(const QString& key, const VizuPListDictPtr& destination)
{
    Move(key, destination, true, QString());
}

void VizuPListDict::Move(const QString& key, const VizuPListDictPtr& destination, bool removeSource,
                         const QString& newKey)
{
    CopyEntry(key, destination, removeSource, newKey);
}

// Climbs from this node to the root and compares addresses. `hold` keeps the current ancestor
// alive while the raw pointer refers to it.
bool VizuPListDict::IsAtOrBelow(const VizuPListDict* node) const
{
    std::shared_ptr<const VizuPListDict> hold;
    for (const VizuPListDict* n = this; n; n = hold.get()) {
        if (n == node) return true;
        hold = n->parent.lock();
    }
    return false;
}

// Copies one entry with the getter and setter of its type and returns whether everything arrived.
// A container is rebuilt in the destination entry by entry, so the copy shares no nodes with the
// source.
bool VizuPListDict::CopyEntry(const QString& key, const VizuPListDictPtr& destination, bool removeSource,
                              const QString& newKey)
{
    SetError(false, {});
    if (!destination) {
        SetError(true, QStringLiteral("Destination is nil"));
        return false;
    }
    if (!Exists(key)) {
        SetError(true, QStringLiteral("Source does not exist."));
        return false;
    }
    const QString type = GetType(key);
    // Matters only for a dictionary as destination; an array assigns its own index keys.
    const QString target = newKey.isEmpty() ? key : newKey;
    const bool toArray = destination->isArray;
    bool copied = false;

    if (IsContainerType(type)) {
        const int pos = ChildPosition(key, false);
        const VizuPListDictPtr source = pos < 0 ? nullptr : children[static_cast<size_t>(pos)];
        // Copying a container into itself would walk the entries it adds.
        if (source && destination->IsAtOrBelow(source.get())) {
            SetError(true, QStringLiteral("Destination lies inside ") + key);
            return false;
        }
        VizuPListDictPtr copy;
        if (toArray) {
            copy = destination->AppendDict();
        } else {
            destination->AddChild(target);
            // Looked up by name and not taken from AddChild, so a container that already exists
            // under the target key is found too and receives the entries.
            const int at = destination->ChildPosition(target, false);
            copy = at < 0 ? nullptr : destination->children[static_cast<size_t>(at)];
        }
        copied = copy != nullptr;
        if (source && copy) {
            // The walk uses the source's own cursor, so it disturbs a walk that a caller has in
            // progress on that node.
            source->MoveFirst();
            while (!source->eof) {
                const QString inner = source->CurrentKey();
                // An empty source reports its end only in CurrentKey.
                if (source->eof) break;
                // The call stands in front of `copied`, so one failed entry does not stop the rest
                // from being copied. Nested entries are never removed one by one: that would shift
                // the positions under the cursor, and the outer Remove takes the whole subtree
                // anyway.
                copied = source->CopyEntry(inner, copy, false, QString()) && copied;
                source->MoveNext();
            }
        }
    } else if (Same(type, kString)) {
        const QString v = GetString(key);
        copied = toArray ? destination->AppendString(v) : destination->SetString(target, v);
    } else if (Same(type, kBoolean)) {
        const bool v = GetBoolean(key);
        copied = toArray ? destination->AppendBoolean(v) : destination->SetBoolean(target, v);
    } else if (Same(type, kReal)) {
        const double v = GetDouble(key);
        copied = toArray ? destination->AppendDouble(v) : destination->SetDouble(target, v);
    } else if (Same(type, kInteger)) {
        const int32_t v = GetInteger(key);
        copied = toArray ? destination->AppendInteger(v) : destination->SetInteger(target, v);
    } else if (Same(type, kData)) {
        const QString v = GetString(key);
        copied = toArray ? destination->AppendData(v) : destination->SetData(target, v);
    } else if (Same(type, kDate)) {
        const QDateTime v = GetDate(key);
        copied = toArray ? destination->AppendDate(v) : destination->SetDate(target, v);
    }

    // An entry that was not copied in full stays, so that a move loses nothing.
    if (removeSource && copied) Remove(key);
    return copied;
}

// ---- Writer ------------------------------------------------------------------------

void VizuPListDict::WriteLines(int32_t indent, const std::function<void(const QString&)>& line,
                               const std::function<void(const VizuPListDictPtr&)>& body, bool markSearched)
{
    // A negative indent counts as none.
    const QString prefix(indent > 0 ? indent : 0, QLatin1Char('\t'));
    // Walks the type table, which has all entries, and fetches each leaf from values or each
    // container from children. `line` receives the finished lines, and `body` decides what happens
    // to the contents of a container.
    for (const auto& [keyVariant, typeVariant] : types) {
        const QString key = Text(keyVariant);
        const QString type = Text(typeVariant);
        const bool container = IsContainerType(type);
        const QString value = container ? QString() : BracketsToCode(Text(values.Value(key)));
        // Array elements are written without a key, since Load numbers them again.
        if (!isArray) {
            line(prefix + QStringLiteral("<key>") + BracketsToCode(key) + QStringLiteral("</key>"));
            // The mere presence of the key in `searched` counts, not its value. The setters enter
            // false there, while entries read by Load have none.
            if (markSearched)
                line(prefix +
                     (searched.HasKey(key) ? QStringLiteral("<search/>") : QStringLiteral("<nosearch/>")));
        }
        if (Same(type, kData)) {
            // The text gets a line of its own; Load strips the tabs and joins data lines without a
            // break, so the value comes back unchanged.
            line(prefix + QStringLiteral("<data>"));
            line(prefix + value);
            line(prefix + QStringLiteral("</data>"));
        } else if (container) {
            const QString tag = Same(type, kDict) ? kDict : kArray;
            for (int i = 0; i < childrenNames.size(); ++i) {
                if (!Same(childrenNames[i], key)) continue;
                const auto& node = children[static_cast<size_t>(i)];
                // Load takes this self-closing form as a container with nothing to read.
                if (node->count() < 1) {
                    line(prefix + QLatin1Char('<') + tag + QStringLiteral("/>"));
                    continue;
                }
                line(prefix + QLatin1Char('<') + tag + QLatin1Char('>'));
                body(node);
                line(prefix + QStringLiteral("</") + tag + QLatin1Char('>'));
            }
        } else if (Same(type, kBoolean)) {
            // Any text other than "true" is written as false.
            line(prefix + (Same(value, QStringLiteral("true")) ? QStringLiteral("<true/>")
                                                               : QStringLiteral("<false/>")));
        } else {
            line(prefix + QLatin1Char('<') + type + QLatin1Char('>') + value + QStringLiteral("</") + type +
                 QLatin1Char('>'));
        }
    }
}

// Writes the entries only; the tags around this node come from the caller, which for a nested node
// is the WriteLines of its parent. Each level adds one tab.
void VizuPListDict::Write(QTextStream& stream, int32_t indent)
{
    WriteLines(
        indent, [&stream](const QString& text) { stream << text << '\n'; },
        [&stream, indent](const VizuPListDictPtr& node) { node->Write(stream, indent + 1); }, false);
}

// Lists this level alone: the empty body leaves out what nested containers hold, though their tags
// still appear. Lines end in a carriage return, and dictionary keys are followed by their search
// marker.
QString VizuPListDict::Dump(int32_t indent)
{
    QString listing;
    WriteLines(
        indent, [&listing](const QString& text) { listing += text + QLatin1Char('\r'); },
        [](const VizuPListDictPtr&) {}, true);
    return listing;
}
