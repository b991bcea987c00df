/*
 * Turns a mix of four style IDs into one shared record with its display attributes already worked
 * out. GetStyle looks in the key cache first; on a miss it adds a record to the data set and lets
 * Resolve fill it from the styles GatherSide collects. A cached record is not resolved again, so
 * the document's styles and colours need to be loaded before a mix is first requested. The copied
 * style is kept apart as an ID and an index, and its changes reach the assignment through Notify.
 */
#include "model/styles/QMCombStyles.h"

#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/styles/QMColors.h"
#include "model/styles/QMStyles.h"

#include <unordered_set>

namespace {

const QString kGetStyle = QStringLiteral("QMCombStyles.GetStyle");

// The four IDs, each followed by ";": the records' hash text, and (case
// folded) the key of the cache.
QString CombinedStyleKey(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                         const QString& characterStyleID, const QString& characterManualStyleID)
{
    // The separator keeps neighbouring IDs apart: without it "ab", "c" and "a", "bc" would both
    // give "abc"; with it they give "ab;c;" and "a;bc;".
    const QChar end(u';');
    return paragraphStyleID + end + paragraphManualStyleID + end + characterStyleID + end +
           characterManualStyleID + end;
}

} // namespace

// What one Resolve call collects. The all list joins both sides in order of precedence; the
// paragraph and character lists leave out the manual styles, so the style names shown never come
// from one.
struct QMCombStyles::Chains
{
    std::shared_ptr<QMStyles> styles;
    QList<IDML_StylePtr> all;
    QList<IDML_StylePtr> paragraph;
    QList<IDML_StylePtr> character;
};

const QStringList& QMCombStyles::AttribKeys()
{
    return IDML_Style::DisplayAttribKeys();
}

void QMCombStyles::Clear()
{
    const std::lock_guard lock(m_mutex);
    VizuDataSet::Clear();
    p_CopiedID = -1;
    p_CopiedIdx = -1;
    p_HasCopiedStyle = false;
    // The caches must go together with the records: IDs start again at 1, so a kept name could
    // answer for a different mix.
    if (p_HashCodes) p_HashCodes->clear();
    if (p_StyleNames) p_StyleNames->clear();
    SetProperty(Property_FirstID, 1);
    SetProperty(Property_NextID, 1);
}

// ---- Records -------------------------------------------------------------------------

QMCombStylePtr QMCombStyles::GetStyle(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                                      const QString& characterStyleID, const QString& characterManualStyleID)
{
    // Folded, so IDs that differ only in case share one record; it keeps the spelling of the first
    // request.
    const QString key =
        CombinedStyleKey(paragraphStyleID, paragraphManualStyleID, characterStyleID, characterManualStyleID)
            .toCaseFolded();
    // Held until the record is resolved, so another thread cannot get a half-filled one from
    // GetStyle. The mutex is not recursive: code reached from here must not call GetStyle,
    // GetStyleName or the const HasData.
    const std::lock_guard lock(m_mutex);
    if (!p_HashCodes) p_HashCodes.emplace();
    if (const auto found = p_HashCodes->constFind(key); found != p_HashCodes->constEnd())
        return found.value();

    const QMCombStylePtr record =
        QMCombStyle::New(paragraphStyleID, paragraphManualStyleID, characterStyleID, characterManualStyleID);
    // Registered without events: creating a record notifies no window.
    const bool ignoreEvents = p_IgnoreEvents;
    p_IgnoreEvents = true;
    AddData(record, true);
    p_IgnoreEvents = ignoreEvents;
    // A refused record is not cached, so the next request for the mix tries again.
    if (!Was_Added()) return nullptr;
    p_HashCodes->insert(key, record);
    Resolve(*record);
    return record;
}

void QMCombStyles::Resolve(QMCombStyle& record)
{
    Chains chains;
    const auto assignment = p_Assignment.lock();
    if (assignment) chains.styles = assignment->cp_Styles();
    // The order of the && matters: GatherSide dereferences chains.styles, so the check comes
    // first. Gathering character before paragraph puts the all list in the order character manual,
    // character style and its ancestors, paragraph manual, paragraph style and its ancestors.
    const bool found = VizuConstUtil_ValidObj::CheckIsValid(kGetStyle, Variant(chains.styles),
                                                            QStringLiteral("Styles"), false) &&
                       GatherSide(record.cp_CharacterManualStyleID(), record.cp_CharacterStyleID(),
                                  QStringLiteral("CharacterStyle/"), chains, chains.character) &&
                       GatherSide(record.cp_ParagraphManualStyleID(), record.cp_ParagraphStyleID(),
                                  QStringLiteral("ParagraphStyle/"), chains, chains.paragraph);
    // A mix with a missing style keeps its IDs, so its runs still write back
    // their own styles, but shows no attributes of the styles that were found.
    if (!found) chains = Chains();

    record.Attrib(QStringLiteral("ParaStyleName"),
                  Variant(GetStyleAttribute(chains.paragraph, QStringLiteral("name"))));
    record.Attrib(QStringLiteral("CharStyleName"),
                  Variant(GetStyleAttribute(chains.character, QStringLiteral("name"))));
    // The earliest non-empty value wins: if the character style gives a key 12 and the paragraph
    // style 10, the record gets 12, or 10 when the character side leaves it empty. After a missing
    // style the lists are empty and each key gets empty text.
    for (const QString& key : AttribKeys())
        record.Attrib(key, Variant(GetStyleAttribute(chains.all, key)));

    // Read back from the record, so this has to follow the loop above. Without a fill, or with a
    // swatch that is not found, FontColor is not set here.
    const QString swatchID = record.Attrib(QStringLiteral("FillColor")).ToText();
    if (swatchID.isEmpty()) return;
    const std::shared_ptr<QMColors> colors = assignment ? assignment->cp_Colors() : nullptr;
    const QMColorPtr swatch = colors ? colors->GetColorByID(Variant(swatchID)) : nullptr;
    if (!swatch) {
        VizuModule_Log::LogWarning(QStringLiteral("QMCombStyles.GetStyle : Color data is nil for: ") +
                                   swatchID);
        return;
    }
    record.Attrib(QStringLiteral("FontColor"), swatch->GetValue().ToVariant());
}

bool QMCombStyles::GatherSide(const QString& manualID, const QString& styleID, const QString& prefix,
                              Chains& chains, QList<IDML_StylePtr>& chain)
{
    const auto held = [&chains](const QString& id) {
        return id.isEmpty() ? IDML_StylePtr() : chains.styles->GetStyleByID(Variant(id));
    };
    // A manual style that is not held is passed over without a message and does not affect the
    // result.
    if (const IDML_StylePtr manual = held(manualID)) chains.all << manual;

    // An empty style ID yields nil as well, so it fails like an unknown one.
    IDML_StylePtr style = held(styleID);
    if (!VizuConstUtil_ValidObj::CheckIsValid(kGetStyle, Variant(style), QStringLiteral("Style: ") + styleID,
                                              true))
        return false;
    // Raw pointers are enough: the lists hold the styles, so an address cannot be reused during
    // the walk.
    std::unordered_set<IDML_Style*> visited;
    while (style) {
        chains.all << style;
        chain << style;
        visited.insert(style.get());
        QString baseID = style->Attrib(QStringLiteral("BaseID")).ToText();
        if (baseID.isEmpty()) break;
        // BaseID may come without the prefix used for the lookup: on the paragraph side "Body"
        // becomes "ParagraphStyle/Body".
        if (!VizuModule_Strings::StartsWith(baseID, prefix)) baseID = prefix + baseID;
        const IDML_StylePtr base = held(baseID);
        // A missing ancestor only ends the chain; the styles gathered so far still count and the
        // result stays true.
        if (!VizuConstUtil_ValidObj::CheckIsValid(kGetStyle, Variant(base),
                                                  QStringLiteral("Style: ") + baseID, true))
            break;
        // Styles naming each other in a circle: the walk stops where it began to repeat.
        if (visited.contains(base.get())) {
            // For A based on B based on A, the chain ends as A, B.
            VizuModule_Log::LogWarning(kGetStyle + QStringLiteral(" : BasedOn cycle of Style: ") + styleID +
                                       QStringLiteral(" at ") + baseID);
            break;
        }
        style = base;
    }
    return true;
}

QString QMCombStyles::GetStyleAttribute(const QList<IDML_StylePtr>& styles, const QString& key)
{
    QString result;
    for (const IDML_StylePtr& style : styles) {
        if (!result.isEmpty()) break;
        result = style->Attrib(key).ToText();
    }
    return result;
}

QMCombStylePtr QMCombStyles::GetDefault()
{
    // The paragraph and character IDs are those QMStyles notes while it reads its elements, so a
    // call before that asks for whatever the globals hold then.
    return GetStyle(QMModule_LoadInfo::g_DocumentDefaultParagraphStyle,
                    QMModule_LoadInfo::g_DocumentDefaultParagraphManualStyle,
                    QMModule_LoadInfo::g_DocumentDefaultCharacterStyle,
                    QMModule_LoadInfo::g_DocumentDefaultCharacterManualStyle);
}

int32_t QMCombStyles::GetCombinedStyleID(const QString& paragraphStyleID,
                                         const QString& paragraphManualStyleID,
                                         const QString& characterStyleID,
                                         const QString& characterManualStyleID)
{
    const QMCombStylePtr record =
        GetStyle(paragraphStyleID, paragraphManualStyleID, characterStyleID, characterManualStyleID);
    // QMCombStyleMemo reports the same case as 0, so the two results need different tests.
    return record ? record->cp_ID() : -1;
}

// ---- Names ---------------------------------------------------------------------------

QString QMCombStyles::GetStyleName(int32_t id)
{
    const std::lock_guard lock(m_mutex);
    if (!p_StyleNames) p_StyleNames.emplace();
    if (const auto found = p_StyleNames->constFind(id); found != p_StyleNames->constEnd())
        return found.value();
    const auto record = std::dynamic_pointer_cast<QMCombStyle>(GetDataByID(Variant(id)));
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMCombStyles.GetStyleName"), Variant(record),
                                              QStringLiteral("Style: ") + QString::number(id), false))
        return {};
    const QString name = record->GetName();
    p_StyleNames->insert(id, name);
    return name;
}

QString QMCombStyles::GetStyleName(int32_t id) const
{
    // The registry is never made const; the kit only sees it through a const interface.
    return const_cast<QMCombStyles*>(this)->GetStyleName(id);
}

bool QMCombStyles::HasData() const
{
    const std::lock_guard lock(m_mutex);
    return p_DataBound >= 0;
}

// ---- Index and ID ---------------------------------------------------------------------

Variant QMCombStyles::GetIDFromIdx(int32_t index)
{
    return Variant(index + 1);
}

int32_t QMCombStyles::GetIdxFromID(int32_t id)
{
    return id - 1;
}

// ---- Copied style ---------------------------------------------------------------------

void QMCombStyles::Copy_CurrentStyle()
{
    const int32_t current = GetCurrentID().ToInt32();
    if (current == p_CopiedID) return;
    p_CopiedID = current;
    p_CopiedIdx = GetCurrentIdx();
    // Reset before the listeners are told, so that one asking HasCopiedStyle makes it look the new
    // record up.
    p_HasCopiedStyle = false;
    Notify(QStringLiteral("Copied current style."));
}

void QMCombStyles::SelectCopiedByID(int32_t id)
{
    if (id == p_CopiedID) return;
    if (HasID(Variant(id))) {
        p_CopiedID = id;
        p_CopiedIdx = GetIdxFromID(id);
    } else {
        p_CopiedID = -1;
        p_CopiedIdx = -1;
    }
    p_HasCopiedStyle = false;
    Notify(QStringLiteral("Selected copied style by ID:") + QString::number(id));
}

void QMCombStyles::SelectCopiedByIdx(int32_t index)
{
    SelectCopiedByID(GetIDFromIdx(index).ToInt32());
}

QMCombStylePtr QMCombStyles::GetCopiedStyle()
{
    const auto record = std::dynamic_pointer_cast<QMCombStyle>(GetDataByID(Variant(p_CopiedID)));
    p_HasCopiedStyle = record != nullptr;
    return record;
}

int32_t QMCombStyles::GetCopiedStyleID()
{
    return p_CopiedID;
}

int32_t QMCombStyles::GetCopiedStyleIdx()
{
    return p_CopiedIdx;
}

QString QMCombStyles::GetCopiedStyleName()
{
    if (!HasCopiedStyle()) return {};
    const QMCombStylePtr record = GetCopiedStyle();
    return record ? record->GetName() : QString();
}

bool QMCombStyles::HasCopiedStyle()
{
    // True is remembered until the copied style changes or Clear runs; false also stands for not
    // looked up yet, so it is checked again on each call.
    if (!p_HasCopiedStyle) GetCopiedStyle();
    return p_HasCopiedStyle;
}

// ---- Events -------------------------------------------------------------------------

void QMCombStyles::Event_SelectedData()
{
    Notify(QStringLiteral("Selected Style: ") + QString::number(GetCurrentID().ToInt32()));
}

void QMCombStyles::Event_SelectedDataCanceled()
{
    Notify(QStringLiteral("Select canceled"));
}

void QMCombStyles::Notify(const QString& message)
{
    // The assignment is held weakly; once it is gone, messages are dropped.
    if (const auto assignment = p_Assignment.lock()) assignment->NotifyAllListeners(message);
}
