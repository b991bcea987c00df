/*
 * Holds the open documents and answers the script calls that open, find, query, save and close
 * them. Calls that take an id resolve it through Find first and stop there when the document is
 * gone. Paths are compared through FindByFile, so that opening a file twice leads to the same
 * document and saving cannot take over the file of another one. The tables of enumerators
 * translate between the numbers scripts hold and the words a package stores. The watcher hears of
 * opening and closing from here, and of changes inside a document through a callback that each
 * document is given.
 */
#include "layouthost/HostDocuments.h"

#include "layouthost/HostEnumerations.h"
#include "layouthost/HostFonts.h"
#include "layouthost/HostRenderText.h"
#include "layouthost/HostReplies.h"

#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFileInfo>

namespace layouthost {

namespace {

using HostReplies::Answer;
using HostReplies::Failure;
using HostReplies::NoDocument;

struct Enumerator
{
    const char* name; // upper case; scripts also see it in camel case
    // Four characters and the terminating zero, since FourCharCode takes an array of exactly five.
    // A longer literal does not compile.
    const char code[5];
    const char* idml; // the value as a package writes it; empty when it has none
};

// Four-character codes of our own, as the application's enumerations use.
const std::vector<Enumerator> kMeasurementUnits{
    {"POINTS", "mPts", "Points"},
    {"PICAS", "mPic", "Picas"},
    {"INCHES", "mInc", "Inches"},
    {"INCHES_DECIMAL", "mInD", "InchesDecimal"},
    {"MILLIMETERS", "mMil", "Millimeters"},
    {"CENTIMETERS", "mCen", "Centimeters"},
    {"CICEROS", "mCic", "Ciceros"},
    {"CUSTOM", "mCus", "Custom"},
    {"AGATES", "mAgt", "Agates"},
    {"U", "mUnt", "U"},
    {"BAI", "mBai", "Bai"},
    {"MILS", "mMls", "Mils"},
    {"PIXELS", "mPix", "Pixels"},
    {"Q", "mQnt", "Q"},
    {"HA", "mHal", "Ha"},
    {"AMERICAN_POINTS", "mAPt", "AmericanPoints"},
};
const std::vector<Enumerator> kRulerOrigin{
    {"SPREAD_ORIGIN", "oSpr", "SpreadOrigin"},
    {"PAGE_ORIGIN", "oPag", "PageOrigin"},
    {"SPINE_ORIGIN", "oSpn", "SpineOrigin"},
};
// These are passed to close and not kept in a package, so they have no package spelling.
const std::vector<Enumerator> kSaveOptions{
    {"NO", "sNo_", ""},
    {"YES", "sYes", ""},
    {"ASK", "sAsk", ""},
};

// The number a script holds for the enumerator: "sYes" is 0x73596573, or 1935238515. Four bytes
// fit a double exactly, so codes can be compared with ==.
double Code(const Enumerator& enumerator)
{
    return HostEnumerations::FourCharCode(enumerator.code);
}

// A name that is not in the table gives NaN, which equals no number, so it cannot match a script's
// argument by accident.
double Value(const std::vector<Enumerator>& enumeration, const char* name)
{
    for (const Enumerator& enumerator : enumeration)
        if (qstrcmp(enumerator.name, name) == 0) return Code(enumerator);
    return std::nan("");
}

// A document's view preferences as scripts name them.
struct ViewPreferenceProperty
{
    const char* name;
    // The key handed to the document's ViewPreference and SetViewPreference.
    const char* attribute;
    // The values the property may take; the table's package spellings are what the attribute
    // holds.
    const std::vector<Enumerator>* enumeration;
    const char* fallback; // what a package that does not set it means
};

// Each fallback has to be a package spelling from the row's own enumeration. Otherwise
// viewPreference would fail for every document that leaves the attribute out.
const ViewPreferenceProperty kViewPreferences[]{
    {"horizontalMeasurementUnits", "HorizontalMeasurementUnits", &kMeasurementUnits, "Points"},
    {"verticalMeasurementUnits", "VerticalMeasurementUnits", &kMeasurementUnits, "Points"},
    {"rulerOrigin", "RulerOrigin", &kRulerOrigin, "SpreadOrigin"},
};

const ViewPreferenceProperty* FindViewPreference(const QString& name)
{
    for (const ViewPreferenceProperty& property : kViewPreferences)
        if (name == QLatin1String(property.name)) return &property;
    return nullptr;
}

// Works on the text of the path, so the file need not exist yet: "/a/b/../c.x" becomes "/a/c.x". A
// relative path is taken from the current directory, and symbolic links are not followed.
QString CleanPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Compares the cleaned paths first, which also works for files that do not exist, and then the
// paths with symbolic links resolved. The canonical path of a missing file is empty, so without
// the isEmpty test two different missing files would count as one.
bool SameFile(const QString& a, const QString& b)
{
    if (CleanPath(a) == CleanPath(b)) return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool IsConverted(const QString& path)
{
    return path.endsWith(QLatin1String(".idml"), Qt::CaseInsensitive);
}

// Whatever is not "character" counts as paragraph. KindLabel makes the same choice, so that an
// error names the list that was searched; change the two together.
HostDocument::StyleKind KindOf(const QString& kind)
{
    return kind == QLatin1String("character") ? HostDocument::StyleKind::Character
                                              : HostDocument::StyleKind::Paragraph;
}

QString KindLabel(const QString& kind)
{
    return kind == QLatin1String("character") ? QStringLiteral("character style")
                                              : QStringLiteral("paragraph style");
}

} // namespace

HostDocuments::HostDocuments(QObject* parent) : QObject(parent) {}

HostDocuments::~HostDocuments() = default;

// Documents are given a callback to Changed and not the watcher itself. Changed reads m_watcher
// when it is called, so a watcher set later also serves the documents already open.
void HostDocuments::SetWatcher(std::function<void()> watcher)
{
    m_watcher = std::move(watcher);
    for (const auto& document : m_documents)
        document->SetWatcher([this] { Changed(); });
}

void HostDocuments::Changed() const
{
    if (m_watcher) m_watcher();
}

// The list keeps ownership. The pointer survives the opening of other documents, since only the
// unique_ptr moves when the vector grows, but it dangles once the document is closed.
HostDocument* HostDocuments::Find(int id) const
{
    for (const auto& document : m_documents)
        if (document->Id() == id) return document.get();
    return nullptr;
}

// Documents without a file of their own are passed over. Opening the same ".idml" twice therefore
// gives two untitled documents.
HostDocument* HostDocuments::FindByFile(const QString& path) const
{
    for (const auto& document : m_documents)
        if (document->Saved() && SameFile(document->FilePath(), path)) return document.get();
    return nullptr;
}

// The counter only grows, so the document raised last has the highest order. If two documents open
// as 1 and 2 and the first is opened again, it gets 3 and active answers it. A document without a
// window keeps its order.
void HostDocuments::BringToFront(HostDocument& document)
{
    if (document.Visible()) document.SetFrontOrder(++m_frontCount);
}

// An empty string means the path is free or belongs to this very document, so a plain save to its
// own file passes.
QString HostDocuments::CheckNotOpenElsewhere(const HostDocument& document, const QString& path) const
{
    const HostDocument* holder = FindByFile(path);
    if (!holder || holder == &document) return {};
    return QStringLiteral("Cannot save to \"%1\": the file is open as the document \"%2\".")
        .arg(path, holder->Name());
}

QVariantMap HostDocuments::open(const QString& path, bool showingWindow)
{
    const QString file = CleanPath(path);
    // For a file that is already open, showingWindow has no effect: the document stays as it is
    // and its id is answered.
    if (HostDocument* open = FindByFile(file)) {
        BringToFront(*open);
        return Answer(open->Id());
    }
    // These two cases get wording of their own before loading; other failures are explained by
    // Load through why.
    const QFileInfo info(file);
    if (!info.exists())
        return Failure(QStringLiteral("Cannot open \"%1\": the file does not exist.").arg(file));
    if (info.isDir()) return Failure(QStringLiteral("Cannot open \"%1\": it is a folder.").arg(file));
    QString why;
    std::unique_ptr<HostPackage> package = HostPackage::Load(file, &why);
    if (!package) return Failure(QStringLiteral("Cannot open \"%1\": %2.").arg(file, why));

    const bool converted = IsConverted(file);
    // Counted only after the package has loaded, so a failed open uses up no number: the first two
    // converted files become "Untitled-1" and "Untitled-2". The same holds for m_nextId below.
    const QString untitled = converted ? QStringLiteral("Untitled-%1").arg(++m_untitledCount) : QString();
    auto document = std::make_unique<HostDocument>(
        m_nextId++, std::move(package), converted ? QString() : file, untitled, showingWindow, file);
    LogMissingFonts(*document);
    BringToFront(*document);
    // Changed is called only once the document is in the list, so that the watcher finds it there.
    // After the move the local pointer is empty, which is why the answer reads the id from the
    // back of the list.
    document->SetWatcher([this] { Changed(); });
    m_documents.push_back(std::move(document));
    Changed();
    return Answer(m_documents.back()->Id());
}

// Collects the fonts of all stories first, without repeats and in order of first use, so that a
// font used in many places is logged once.
void HostDocuments::LogMissingFonts(const HostDocument& document)
{
    // Not used by name below, but it has to live until the function ends: it makes the document's
    // own fonts count as present while Match looks for them.
    const HostFonts::DocumentFonts own(document.FontsFolder());
    const RenderResources resources(document.Package());
    std::vector<NamedFont> fonts;
    for (const pugi::xml_node story : resources.Stories())
        for (const NamedFont& font : FontsOfStory(resources, story))
            if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
    for (const NamedFont& font : fonts) {
        if (font.family.isEmpty()) continue;
        const HostFonts::Face face = HostFonts::Match(font.family, font.style);
        // Match also returns a face when the font is missing; that substitute is the one named in
        // the warning.
        if (face.exact) continue;
        const QString name = font.style.isEmpty() ? font.family : font.family + QLatin1Char(' ') + font.style;
        qWarning("layouthost: the document \"%s\" uses the font \"%s\", which is missing; it is drawn with "
                 "\"%s %s\"",
                 qPrintable(document.Name()), qPrintable(name), qPrintable(face.family),
                 qPrintable(face.style));
    }
}

// The negated comparison also turns away NaN, and the floor test turns away fractions. The cast
// comes after the range check because converting a double out of range is undefined. With two
// documents, 1 gives the second, while -1, 0.5 and 2 give 0, which no document has because ids
// start at 1.
int HostDocuments::idAt(double index) const
{
    if (!(index >= 0) || index >= static_cast<double>(m_documents.size()) || index != std::floor(index))
        return 0;
    return m_documents[static_cast<size_t>(index)]->Id();
}

// Of several documents with the same name, the one opened first is found.
int HostDocuments::idByName(const QString& name) const
{
    for (const auto& document : m_documents)
        if (document->Name() == name) return document->Id();
    return 0;
}

QVariantMap HostDocuments::active() const
{
    const HostDocument* front = nullptr;
    for (const auto& document : m_documents)
        if (document->Visible() && (!front || document->FrontOrder() > front->FrontOrder()))
            front = document.get();
    if (!front)
        return Failure(QStringLiteral("There is no active document: no document is open in a window."));
    return Answer(front->Id());
}

QVariantMap HostDocuments::property(int id, const QString& name) const
{
    const HostDocument* document = Find(id);
    if (!document) return NoDocument();
    if (name == QLatin1String("name")) return Answer(document->Name());
    if (name == QLatin1String("saved")) return Answer(document->Saved());
    if (name == QLatin1String("modified")) return Answer(document->Modified());
    if (name == QLatin1String("visible")) return Answer(document->Visible());
    if (name == QLatin1String("fullName")) {
        if (!document->Saved())
            return Failure(QStringLiteral("The document \"%1\" has not been saved and has no file.")
                               .arg(document->Name()));
        return Answer(document->FilePath());
    }
    return Failure(QStringLiteral("A document has no property \"%1\".").arg(name));
}

// Covers both saving in place and saving under a new path. A document without a file needs the
// path; otherwise an empty one stands for its current file.
QVariantMap HostDocuments::save(int id, const QString& path)
{
    HostDocument* document = Find(id);
    if (!document) return NoDocument();
    if (path.isEmpty() && !document->Saved())
        return Failure(QStringLiteral("The document \"%1\" has no file yet: give the file to save it to.")
                           .arg(document->Name()));
    const QString file = path.isEmpty() ? document->FilePath() : CleanPath(path);
    // Has to come before Save, which would otherwise write over the file another open document is
    // bound to.
    if (const QString refused = CheckNotOpenElsewhere(*document, file); !refused.isEmpty())
        return Failure(refused);
    QString why;
    if (!document->Save(file, &why))
        return Failure(QStringLiteral("Cannot save to \"%1\": %2").arg(file, why));
    return Answer(id);
}

// Unlike save, it does not bind the document to the path, and it answers an empty value instead of
// the id.
QVariantMap HostDocuments::saveACopy(int id, const QString& path)
{
    const HostDocument* document = Find(id);
    if (!document) return NoDocument();
    const QString file = CleanPath(path);
    // A copy never replaces an open document's file, its own included.
    if (const HostDocument* holder = FindByFile(file))
        return Failure(
            QStringLiteral("Cannot save a copy to \"%1\": the file is open as the document \"%2\".")
                .arg(file, holder->Name()));
    QString why;
    if (!document->SaveACopy(file, &why))
        return Failure(QStringLiteral("Cannot save a copy to \"%1\": %2").arg(file, why));
    return Answer(QVariant());
}

// Every refusal returns before the document is removed, so after a failed save or an invalid
// argument it is still open with its changes.
QVariantMap HostDocuments::close(int id, double saving)
{
    HostDocument* document = Find(id);
    if (!document) return NoDocument();
    // A document without a file is refused even when it has no changes. One with a file is written
    // only if it was modified.
    if (saving == Value(kSaveOptions, "YES")) {
        if (!document->Saved())
            return Failure(QStringLiteral("The document \"%1\" has no file to be saved to; save it first.")
                               .arg(document->Name()));
        QString why;
        if (document->Modified() && !document->Save(document->FilePath(), &why))
            return Failure(QStringLiteral("Cannot save \"%1\": %2").arg(document->FilePath(), why));
    } else if (saving == Value(kSaveOptions, "ASK")) {
        // No one can be asked here; neither saving nor discarding is safe to choose.
        if (document->Modified())
            return Failure(
                QStringLiteral("The document \"%1\" has unsaved changes: close it with SaveOptions.YES "
                               "or SaveOptions.NO.")
                    .arg(document->Name()));
    } else if (saving != Value(kSaveOptions, "NO")) {
        return Failure(QStringLiteral("Invalid value for parameter 'saving': %1").arg(saving));
    }
    // Destroys the document, since the list owns it: the local pointer and others got from Find
    // dangle from here on. Changed follows, so that the watcher sees the shorter list.
    std::erase_if(m_documents, [id](const auto& open) { return open->Id() == id; });
    Changed();
    return Answer(QVariant());
}

// Goes from the package's word to the script's number: "Inches" finds the row INCHES and answers
// the code "mInc", 1833528931. An attribute that is not set is read as its fallback.
QVariantMap HostDocuments::viewPreference(int id, const QString& name) const
{
    const HostDocument* document = Find(id);
    if (!document) return NoDocument();
    const ViewPreferenceProperty* property = FindViewPreference(name);
    if (!property) return Failure(QStringLiteral("View preferences have no property \"%1\".").arg(name));
    QString held = document->ViewPreference(property->attribute);
    if (held.isEmpty()) held = QString::fromLatin1(property->fallback);
    for (const Enumerator& enumerator : *property->enumeration)
        if (held == QLatin1String(enumerator.idml)) return Answer(Code(enumerator));
    // A word outside the table is reported and not replaced by the fallback, so a script does not
    // take a wrong unit for the real one.
    return Failure(
        QStringLiteral("The document's %1 holds a value that is not known here: %2").arg(name, held));
}

QVariantMap HostDocuments::setViewPreference(int id, const QString& name, const QJSValue& value)
{
    HostDocument* document = Find(id);
    if (!document) return NoDocument();
    const ViewPreferenceProperty* property = FindViewPreference(name);
    if (!property) return Failure(QStringLiteral("View preferences have no property \"%1\".").arg(name));
    const Enumerator* chosen = nullptr;
    // Only numbers are accepted; the string "INCHES" is refused. The codes within a table are
    // distinct, so at most one row matches.
    if (value.isNumber())
        for (const Enumerator& enumerator : *property->enumeration)
            if (Code(enumerator) == value.toNumber()) chosen = &enumerator;
    if (!chosen)
        return Failure(QStringLiteral("Invalid value for set property '%1': %2").arg(name, value.toString()));
    if (!document->SetViewPreference(property->attribute, QString::fromLatin1(chosen->idml)))
        return Failure(QStringLiteral("The document \"%1\" has no preferences to keep its %2 in.")
                           .arg(document->Name(), name));
    return Answer(QVariant());
}

QVariantMap HostDocuments::styleCount(int id, const QString& kind) const
{
    const HostDocument* document = Find(id);
    if (!document) return NoDocument();
    return Answer(static_cast<int>(document->StyleNames(KindOf(kind)).size()));
}

// A number is always an index and anything else is looked up as a name: a style called "7" is
// found by the string "7", not by the number. Indexes that are negative, fractional or too large
// fall through to the error at the end.
QVariantMap HostDocuments::styleName(int id, const QString& kind, const QJSValue& key) const
{
    const HostDocument* document = Find(id);
    if (!document) return NoDocument();
    const QStringList names = document->StyleNames(KindOf(kind));
    if (key.isNumber()) {
        const double index = key.toNumber();
        if (index >= 0 && index < static_cast<double>(names.size()) && index == std::floor(index))
            return Answer(names[static_cast<qsizetype>(index)]);
    } else if (names.contains(key.toString())) {
        return Answer(key.toString());
    }
    return Failure(
        QStringLiteral("Invalid object: the document has no %1 %2.").arg(KindLabel(kind), key.toString()));
}

// A plain bool carries no error, so a closed document answers false, just like a missing style.
bool HostDocuments::hasStyle(int id, const QString& kind, const QString& name) const
{
    const HostDocument* document = Find(id);
    return document && document->StyleNames(KindOf(kind)).contains(name);
}

// An unknown name gives an empty map and not an error. For SaveOptions the keys are NO, no, YES,
// yes, ASK and ask.
QVariantMap HostDocuments::enumeration(const QString& name) const
{
    const std::vector<Enumerator>* enumerators = nullptr;
    if (name == QLatin1String("MeasurementUnits"))
        enumerators = &kMeasurementUnits;
    else if (name == QLatin1String("RulerOrigin"))
        enumerators = &kRulerOrigin;
    else if (name == QLatin1String("SaveOptions"))
        enumerators = &kSaveOptions;
    QVariantMap values;
    if (!enumerators) return values;
    for (const Enumerator& enumerator : *enumerators)
        HostEnumerations::AddEnumerator(values, enumerator.name, Code(enumerator));
    return values;
}

} // namespace layouthost
