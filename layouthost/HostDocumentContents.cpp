/*
 * Gives scripts access to labels, stories, colours and export by document id. A typical call looks
 * the document up afresh, checks or converts the script's arguments, hands the work to HostLabels,
 * HostStories, HostColors or the document itself, and wraps the result as a value or an error. No
 * document pointer is kept between calls, so an id that is no longer found gives the NoDocument
 * answer. Colour calls build a short-lived HostColors around the document, which leaves the
 * package as the place where state lives.
 */
#include "layouthost/HostDocumentContents.h"

#include "layouthost/HostColors.h"
#include "layouthost/HostDocuments.h"
#include "layouthost/HostEnumerations.h"
#include "layouthost/HostLabels.h"
#include "layouthost/HostReplies.h"
#include "layouthost/HostStories.h"

#include <cmath>
#include <QDir>
#include <QFileInfo>
#include <QVariantList>

namespace layouthost {

namespace {

using HostReplies::Answer;
using HostReplies::Failure;
using HostReplies::NoDocument;

using HostColorSpaces::Space;

const QString kDesignMap = QStringLiteral("designmap.xml");

using HostEnumerations::FourCharCode;

// Four-character codes of our own, as the application's enumerations use.
struct SpaceEnumerator
{
    Space space;
    const char* name;
    // A double because script numbers are doubles; a four-character code fits in 32 bits, so it is
    // held exactly and can be compared with ==.
    double code;
};
const SpaceEnumerator kColorSpaces[]{
    {Space::RGB, "RGB", FourCharCode("cSpR")},
    {Space::CMYK, "CMYK", FourCharCode("cSpC")},
    {Space::LAB, "LAB", FourCharCode("cSpL")},
};
constexpr double kIndesignMarkup = FourCharCode("eIDM");

// The value is dropped when there is an error, so callers can pass an output variable that was
// never filled. Setters leave it out and answer an invalid QVariant on success.
QVariantMap Outcome(const QString& error, const QVariant& value = {})
{
    return error.isEmpty() ? Answer(value) : Failure(error);
}

// The position an index names in a list of that size; -1 for none.
qsizetype Position(double index, qsizetype size)
{
    // Written as !(index >= 0) so that NaN is refused as well, and checked before the cast, which
    // is undefined for values out of range. With size 3, index 2 gives 2, while 3, -1 and 1.5 give
    // -1.
    if (!(index >= 0) || index >= static_cast<double>(size) || index != std::floor(index)) return -1;
    return static_cast<qsizetype>(index);
}

} // namespace

// Only a reference is kept, so the HostDocuments must outlive this object.
HostDocumentContents::HostDocumentContents(HostDocuments& documents, QObject* parent)
    : QObject(parent), m_documents(documents)
{
}

QVariantMap HostDocumentContents::documentLabel(int id, const QString& key) const
{
    const HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    return Answer(HostLabels::Read(document->Package().Root(kDesignMap), key));
}

QVariantMap HostDocumentContents::setDocumentLabel(int id, const QString& key, const QString& value)
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    // Checked before anything is written, so a refused label leaves the document without unsaved
    // changes.
    if (const QString problem = HostLabels::Problem(key, value); !problem.isEmpty())
        return Failure(QStringLiteral("Cannot insert the label: %1.").arg(problem));
    HostLabels::Write(document->Package().Root(kDesignMap), key, value);
    // Write gets only the XML node and can't tell which entry it belongs to. Without this call the
    // document would not count as modified and a save would keep the entry's old bytes.
    document->EntryChanged(kDesignMap);
    return Answer(QVariant());
}

QVariantMap HostDocumentContents::storyCount(int id) const
{
    const HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    return Answer(static_cast<int>(HostStories::Entries(document->Package()).size()));
}

QVariantMap HostDocumentContents::storyContents(int id, double index) const
{
    const HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    const QStringList entries = HostStories::Entries(document->Package());
    const qsizetype at = Position(index, entries.size());
    // A story index out of range is an error at once, unlike a colour index, which answers an
    // empty id.
    if (at < 0) return Failure(QStringLiteral("Invalid object: the document has no story %1.").arg(index));
    return Answer(HostStories::Contents(document->Package(), entries[at]));
}

QVariantMap HostDocumentContents::colorCount(int id) const
{
    // Not const even for reading, because HostColors takes a reference it can change the document
    // through.
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    return Answer(static_cast<int>(HostColors(*document).Ids().size()));
}

QVariantMap HostDocumentContents::colorIdAt(int id, double index) const
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    const QStringList ids = HostColors(*document).Ids();
    const qsizetype at = Position(index, ids.size());
    return Answer(at < 0 ? QString() : ids[at]);
}

QVariantMap HostDocumentContents::colorIdByName(int id, const QString& name) const
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    return Answer(HostColors(*document).IdByName(name));
}

QVariantMap HostDocumentContents::colorProperty(int id, const QString& color, const QString& name) const
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    const HostColors colors(*document);
    if (name == QLatin1String("name")) {
        QString text;
        const QString error = colors.Name(color, &text);
        return Outcome(error, text);
    }
    if (name == QLatin1String("space")) {
        Space space{};
        if (const QString error = colors.Space(color, &space); !error.isEmpty()) return Failure(error);
        // A match is what returns from here, so each space that HostColors can report needs a row
        // in kColorSpaces.
        for (const SpaceEnumerator& enumerator : kColorSpaces)
            if (enumerator.space == space) return Answer(enumerator.code);
    }
    if (name == QLatin1String("colorValue")) {
        std::vector<double> values;
        if (const QString error = colors.Values(color, &values); !error.isEmpty()) return Failure(error);
        QVariantList list;
        for (const double value : values)
            list << value;
        return Answer(list);
    }
    return Failure(QStringLiteral("A colour has no property \"%1\".").arg(name));
}

QVariantMap HostDocumentContents::setColorName(int id, const QString& color, const QJSValue& name)
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    // No conversion takes place: the number 5 is refused rather than becoming the name "5".
    if (!name.isString())
        return Failure(
            QStringLiteral("Invalid value for set property 'name': %1 is no text").arg(name.toString()));
    return Outcome(HostColors(*document).SetName(color, name.toString()));
}

QVariantMap HostDocumentContents::setColorSpace(int id, const QString& color, const QJSValue& space)
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    // isNumber comes first because toNumber would also convert strings and other values. The space
    // is matched before the colour is looked up, so with both wrong the script hears about the
    // space.
    for (const SpaceEnumerator& enumerator : kColorSpaces)
        if (space.isNumber() && space.toNumber() == enumerator.code)
            return Outcome(HostColors(*document).SetSpace(color, enumerator.space));
    return Failure(QStringLiteral("Invalid value for set property 'space': %1").arg(space.toString()));
}

QVariantMap HostDocumentContents::setColorValue(int id, const QString& color, const QJSValue& values)
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    if (!values.isArray())
        return Failure(QStringLiteral("Invalid value for set property 'colorValue': %1 is no array")
                           .arg(values.toString()));
    std::vector<double> numbers;
    const int length = values.property(QStringLiteral("length")).toInt();
    // Elements are converted by the script language's rules: "50" becomes 50, and a hole or a word
    // becomes NaN. The count isn't compared with the colour's space here; the error text from
    // SetValues is what reaches the script.
    for (int i = 0; i < length; ++i)
        numbers.push_back(values.property(static_cast<quint32>(i)).toNumber());
    return Outcome(HostColors(*document).SetValues(color, numbers));
}

QVariantMap HostDocumentContents::addColor(int id)
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    QString added;
    // The id is passed on only if Add reports no error.
    const QString error = HostColors(*document).Add(&added);
    return Outcome(error, added);
}

QVariantMap HostDocumentContents::duplicateColor(int id, const QString& color)
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    QString copy;
    const QString error = HostColors(*document).Duplicate(color, &copy);
    return Outcome(error, copy);
}

QVariantMap HostDocumentContents::removeColor(int id, const QString& color)
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    return Outcome(HostColors(*document).Remove(color));
}

QVariantMap HostDocumentContents::colorLabel(int id, const QString& color, const QString& key) const
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    QString value;
    const QString error = HostColors(*document).Label(color, key, &value);
    return Outcome(error, value);
}

QVariantMap HostDocumentContents::setColorLabel(int id, const QString& color, const QString& key,
                                                const QString& value)
{
    HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    return Outcome(HostColors(*document).SetLabel(color, key, value));
}

QVariantMap HostDocumentContents::exportMarkup(int id, const QString& path) const
{
    const HostDocument* document = m_documents.Find(id);
    if (!document) return NoDocument();
    // FindByFile needs one settled spelling of the path. With the current folder /work,
    // "out/../a.idml" becomes "/work/a.idml".
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The search covers this document too, so exporting it onto its own file is refused like any
    // other open file.
    if (const HostDocument* holder = m_documents.FindByFile(file))
        return Failure(QStringLiteral("Cannot export to \"%1\": the file is open as the document \"%2\".")
                           .arg(file, holder->Name()));
    QString why;
    // SaveACopy rather than Save, which would bind the document to the exported file and clear its
    // unsaved flag.
    if (!document->SaveACopy(file, &why))
        return Failure(QStringLiteral("Cannot export to \"%1\": %2").arg(file, why));
    return Answer(QVariant());
}

QVariantMap HostDocumentContents::enumeration(const QString& name) const
{
    // Answers the plain map without the value or error wrapping; an unknown name gives an empty
    // map. The codes come from the same table that setColorSpace compares with, so what a script
    // reads here is accepted there.
    QVariantMap values;
    if (name == QLatin1String("ColorSpace"))
        for (const SpaceEnumerator& enumerator : kColorSpaces)
            values.insert(QString::fromLatin1(enumerator.name), enumerator.code);
    else if (name == QLatin1String("ExportFormat"))
        values.insert(QStringLiteral("INDESIGN_MARKUP"), kIndesignMarkup);
    return values;
}

} // namespace layouthost
