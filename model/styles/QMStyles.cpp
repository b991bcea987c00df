/*
 * Reads the document's style elements into one flat set keyed by ID and finds equal styles by hash
 * code. AddXMLObject walks down the groups and hands each style to AddStyleElement, which also
 * records the default style IDs that QMCombStyles::GetDefault asks for. Beside the held entries,
 * an index maps a hash code to the first ID that has it: AddData_Action extends it on a plain
 * append, and FindEqual rebuilds it when it no longer fits.
 */
#include "model/styles/QMStyles.h"

#include "framework/Exceptions.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "model/assignment/QMModule_LoadInfo.h"

namespace {

bool NameIs(const XmlNode& element, const char* name)
{
    return element.Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QStringList> QMStyles::Event_GetXMLChildTags()
{
    return QStringList{QStringLiteral("RootCharacterStyleGroup"), QStringLiteral("RootParagraphStyleGroup")};
}

bool QMStyles::Event_AddXMLData(const XmlNode& element)
{
    AddXMLObject(element);
    return false;
}

void QMStyles::AddXMLObject(const XmlNode& element)
{
    static const QString method = QStringLiteral("QMStyles.AddXMLObject");
    VizuModule_Log::GuardXml(method, [&] {
        // Groups add nothing themselves; they pass on only children of their own kind, and an
        // element with another name is ignored.
        if (NameIs(element, "RootParagraphStyleGroup") || NameIs(element, "ParagraphStyleGroup")) {
            for (const XmlNode& child : VizuConstUtil_XML::GetChildXMLNodes(
                     element,
                     QStringList{QStringLiteral("ParagraphStyleGroup"), QStringLiteral("ParagraphStyle")}))
                AddXMLObject(child);
        } else if (NameIs(element, "RootCharacterStyleGroup") || NameIs(element, "CharacterStyleGroup")) {
            for (const XmlNode& child : VizuConstUtil_XML::GetChildXMLNodes(
                     element,
                     QStringList{QStringLiteral("CharacterStyleGroup"), QStringLiteral("CharacterStyle")}))
                AddXMLObject(child);
        } else if (NameIs(element, "ParagraphStyle")) {
            AddStyleElement(element, QStringLiteral("[No Paragraph Style]"),
                            QMModule_LoadInfo::g_DocumentDefaultParagraphStyle);
        } else if (NameIs(element, "CharacterStyle")) {
            AddStyleElement(element, QStringLiteral("[No Character Style]"),
                            QMModule_LoadInfo::g_DocumentDefaultCharacterStyle);
        }
    });
}

// defaultID refers to the global in QMModule_LoadInfo, so the assignment below changes it for
// every reader; if several IDs contain the marker, the last one read stays.
void QMStyles::AddStyleElement(const XmlNode& element, const QString& defaultMarker, QString& defaultID)
{
    const IDML_StylePtr style = IDML_Style::New(element);
    // Noted before adding: a default the data set refuses is still the default.
    if (VizuModule_Strings::Contains(style->cp_ID(), defaultMarker)) defaultID = style->cp_ID();
    AddData(style, false);
}

IDML_StylePtr QMStyles::AddOrFindStyle(const IDML_StylePtr& style, bool freshID)
{
    return std::dynamic_pointer_cast<IDML_Style>(AddOrFindData(style, freshID));
}

IDML_StylePtr QMStyles::GetStyleByID(const Variant& id)
{
    return std::dynamic_pointer_cast<IDML_Style>(GetDataByID(id));
}

IDML_StylePtr QMStyles::GetStyleByIdx(int32_t index)
{
    return std::dynamic_pointer_cast<IDML_Style>(GetDataByIdx(index));
}

int32_t QMStyles::GetDataBound()
{
    return VizuDataSet::GetDataBound();
}

bool QMStyles::HasID(const Variant& id)
{
    return VizuDataSet::HasID(id);
}

VizuDataObjPtr QMStyles::GetDataByInstance(const VizuDataObjPtr& in_Data)
{
    if (const auto style = std::dynamic_pointer_cast<IDML_Style>(in_Data)) return FindEqual(style);
    return VizuDataSet::GetDataByInstance(in_Data);
}

void QMStyles::AddData_Action(const Variant& id, const VizuDataObjPtr& data)
{
    // Taken before the base class adds, to tell an append from anything else. With 4 entries held
    // and indexed, an append makes GetDataBound() + 1 equal 5 and the index count follows to 5; if
    // it stays 4, the index is marked stale with -1, which matches no count.
    const int32_t countBefore = GetDataBound() + 1;
    VizuDataSet::AddData_Action(id, data);
    const auto style = std::dynamic_pointer_cast<IDML_Style>(data);
    // Anything but a plain append onto an up-to-date index is indexed afresh on the next lookup.
    if (!style || p_IndexedCount != countBefore || GetDataBound() + 1 != countBefore + 1) {
        p_IndexedCount = -1;
        return;
    }
    // The first ID stays for a repeated hash code, so a search returns the earliest equal style.
    if (!p_FirstIDByHash.contains(style->GetHashCode())) p_FirstIDByHash.insert(style->GetHashCode(), id);
    ++p_IndexedCount;
}

IDML_StylePtr QMStyles::FindEqual(const IDML_StylePtr& style)
{
    const QByteArray hash = style->GetHashCode();
    // A style changed in place leaves the count as it was, so the count alone cannot show that the
    // index is current; a miss on the first pass is believed only after a rebuild.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Entries cleared, or styles changed since they were indexed: index afresh.
        if (attempt == 1 || p_IndexedCount != GetDataBound() + 1) RebuildIndex();
        const auto found = p_FirstIDByHash.constFind(hash);
        if (found == p_FirstIDByHash.constEnd()) {
            if (attempt == 0) continue;
            return {};
        }
        const auto held = std::dynamic_pointer_cast<IDML_Style>(GetDataByID(found.value()));
        // The held style is asked for its code again, since its index entry may date from before a
        // change.
        if (held && held->GetHashCode() == hash) return held;
    }
    return {};
}

void QMStyles::RebuildIndex()
{
    p_FirstIDByHash.clear();
    const std::vector<Variant> ids = GetDataKeys();
    const std::vector<VizuDataObjPtr> values = GetDataValues();
    for (size_t i = 0; i < ids.size() && i < values.size(); ++i) {
        const auto style = std::dynamic_pointer_cast<IDML_Style>(values[i]);
        if (style && !p_FirstIDByHash.contains(style->GetHashCode()))
            p_FirstIDByHash.insert(style->GetHashCode(), ids[i]);
    }
    // Entries that are not styles count too, because this is compared with the size of the whole
    // set.
    p_IndexedCount = static_cast<int32_t>(ids.size());
}
