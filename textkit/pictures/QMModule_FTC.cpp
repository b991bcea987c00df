#include "QMModule_FTC.h"

#include "idml/IDML_Global.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <array>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace QMModule_FTC {

namespace {

const QString kHyperlinkInfo = QStringLiteral("HyperlinkInfo");
const QString kStyle = QStringLiteral("Style");
const QString kLineEnding = QStringLiteral("LineEnding");
const QString kLineEndingStyle = QStringLiteral("LineEndingStyle");
const QString kLineEndingHyperlinkInfo = QStringLiteral("LineEndingHyperlinkInfo");
constexpr int32_t kTabStyle = 1;

// The keys folded once: a save reads the settings of every paragraph.
struct PreparedKeys
{
    Dictionary::PreparedKey hyperlinkInfo{Variant(kHyperlinkInfo)};
    Dictionary::PreparedKey style{Variant(kStyle)};
    Dictionary::PreparedKey lineEnding{Variant(kLineEnding)};
    Dictionary::PreparedKey lineEndingStyle{Variant(kLineEndingStyle)};
    Dictionary::PreparedKey lineEndingHyperlinkInfo{Variant(kLineEndingHyperlinkInfo)};
};

const PreparedKeys& Keys()
{
    static const PreparedKeys keys;
    return keys;
}

using KeyDefaults = std::vector<std::pair<const Dictionary::PreparedKey*, Variant>>;

// The registry is set while an assignment loads (a task thread) and read
// while the editor draws.
std::mutex g_registryMutex;
std::shared_ptr<const CombinedStyleRegistry> g_registry;

const KeyDefaults& ParagraphKeys()
{
    static const KeyDefaults keys{{&Keys().lineEnding, QString()},
                                  {&Keys().lineEndingStyle, QStringLiteral("-1")},
                                  {&Keys().lineEndingHyperlinkInfo, Variant()}};
    return keys;
}

const KeyDefaults& RunKeys()
{
    static const KeyDefaults keys{{&Keys().hyperlinkInfo, Variant()}};
    return keys;
}

const KeyDefaults& TabKeys()
{
    static const KeyDefaults keys{{&Keys().hyperlinkInfo, Variant()}, {&Keys().style, kTabStyle}};
    return keys;
}

// What the kit reads of a tag dictionary, typed.
struct TypedPrefs
{
    int32_t lineEnding = 0;
    int32_t lineEndingStyle = 0;
    int32_t style = 0;
    DictionaryPtr hyperlink;
    DictionaryPtr lineEndingHyperlink;
};

// The tag dictionary the kit makes. Styles are compared and items written
// many times between changes of it, so what the kit reads of it is kept
// typed until the dictionary changes (or another kind of object asks).
class KitPrefs final : public Dictionary
{
public:
    const TypedPrefs* Kept(const KeyDefaults& keys) const
    {
        return m_keys == &keys && m_revision == Revision() ? &m_typed : nullptr;
    }
    void Keep(const KeyDefaults& keys, const TypedPrefs& typed)
    {
        m_typed = typed;
        m_keys = &keys;
        m_revision = Revision();
    }

    // A record that paragraphs of the same break share, never changed once
    // made and never handed out: a paste of many lines would otherwise make
    // a dictionary for each of them.
    bool Shared() const { return m_shared; }
    void MarkShared() { m_shared = true; }
    // The same entries, the paragraph's own.
    std::shared_ptr<KitPrefs> OwnCopy() const
    {
        auto own = std::make_shared<KitPrefs>(*this);
        own->m_shared = false;
        return own;
    }

private:
    TypedPrefs m_typed;
    const KeyDefaults* m_keys = nullptr;
    uint64_t m_revision = 0;
    bool m_shared = false;
};

// The record the paragraph shares with paragraphs alike; none when its tag
// is its own or none.
const KitPrefs* SharedRecord(const FTBase& object)
{
    const Object* tag = object.tag().ObjectIf();
    if (!tag || typeid(*tag) != typeid(KitPrefs)) return nullptr;
    const auto* prefs = static_cast<const KitPrefs*>(tag);
    return prefs->Shared() ? prefs : nullptr;
}

// Whether the paragraph's prefs hold the defaults or a shared record: a
// change replaces them rather than changing a dictionary in place.
bool HoldsNoOwnPrefs(const FTBase& object)
{
    return object.tag().IsNil() || SharedRecord(object);
}

// The object's own copy in place of the shared record it holds.
void OwnRecord(FTBase& object)
{
    if (const KitPrefs* shared = SharedRecord(object))
        object.setTag(Variant(std::static_pointer_cast<Dictionary>(shared->OwnCopy())));
}

// The shared record of a break type and style without a hyperlink. The last
// few made on the thread are found again: a text's paragraphs end in a few
// kinds of break, and lines made one after another alternate between them.
DictionaryPtr SharedRecordFor(int32_t type, int32_t styleId);

// The object's tag dictionary, a new one when it has none; its own in place
// of a shared record.
DictionaryPtr TagPrefs(FTBase& object)
{
    OwnRecord(object);
    if (object.tag().IsNil())
        object.setTag(Variant(std::static_pointer_cast<Dictionary>(std::make_shared<KitPrefs>())));
    const DictionaryPtr prefs = object.tag().ToObjectAs<Dictionary>();
    if (!prefs)
        VizuModule_Log::LogError(QStringLiteral("QMModule_FTC.GetPrefs : The tag holds no dictionary."));
    return prefs;
}

// The value under the key, the fallback put in place when the key is missing.
Variant ValueOrPut(Dictionary& prefs, const Dictionary::PreparedKey& key, const Variant& fallback)
{
    if (const Variant* value = prefs.Find(key)) return *value;
    prefs.SetValue(key, fallback);
    return fallback;
}

DictionaryPtr PrefsWithKeys(FTBase& object, const KeyDefaults& keys)
{
    const DictionaryPtr prefs = TagPrefs(object);
    if (!prefs) return nullptr;
    for (const auto& [key, fallback] : keys)
        ValueOrPut(*prefs, *key, fallback);
    return prefs;
}

DictionaryPtr SharedRecordFor(int32_t type, int32_t styleId)
{
    struct Made
    {
        int32_t type = 0;
        int32_t styleId = 0;
        DictionaryPtr record;
    };
    thread_local std::array<Made, 8> made;
    thread_local size_t next = 0;
    for (const Made& known : made)
        if (known.record && known.type == type && known.styleId == styleId) return known.record;
    auto record = std::make_shared<KitPrefs>();
    record->SetValue(Keys().lineEnding, type);
    record->SetValue(Keys().lineEndingStyle, styleId);
    record->SetValue(Keys().lineEndingHyperlinkInfo, Variant());
    TypedPrefs typed;
    typed.lineEnding = type;
    typed.lineEndingStyle = styleId;
    record->Keep(ParagraphKeys(), typed);
    record->MarkShared();
    made[next] = {type, styleId, record};
    next = (next + 1) % made.size();
    return record;
}

// The object's prefs, typed: from what the tag keeps while its dictionary is
// unchanged, else read (with the missing keys put in place) and kept; each
// kind of object reads its own keys only. The fallbacks without a
// dictionary are those of the single readers.
TypedPrefs Typed(FTBase& object, const KeyDefaults& keys)
{
    // The kit's own dictionary is known by its exact kind, without a cast.
    const Object* tag = object.tag().ObjectIf();
    if (tag && typeid(*tag) == typeid(KitPrefs))
        if (const TypedPrefs* typed = static_cast<const KitPrefs*>(tag)->Kept(keys)) return *typed;
    const DictionaryPtr prefs = TagPrefs(object);
    TypedPrefs typed;
    if (!prefs) return typed;
    const PreparedKeys& names = Keys();
    for (const auto& [key, fallback] : keys) {
        const Variant value = ValueOrPut(*prefs, *key, fallback);
        if (key == &names.lineEnding)
            typed.lineEnding = value.ToInt32();
        else if (key == &names.lineEndingStyle)
            typed.lineEndingStyle = value.ToInt32();
        else if (key == &names.style)
            typed.style = value.ToInt32();
        else if (key == &names.hyperlinkInfo)
            typed.hyperlink = value.ToObjectAs<Dictionary>();
        else if (key == &names.lineEndingHyperlinkInfo)
            typed.lineEndingHyperlink = value.ToObjectAs<Dictionary>();
    }
    if (const auto kept = std::dynamic_pointer_cast<KitPrefs>(prefs)) kept->Keep(keys, typed);
    return typed;
}

void CopyDefinedKeys(const DictionaryPtr& target, const DictionaryPtr& source, const QString& label)
{
    static const QString method = QStringLiteral("QMModule_FTC.SetPrefs");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(source), label, false) || !target) return;
    for (const auto& [key, value] : *source)
        if (VizuConstUtil_Dictionary::CheckDictKey(method, target, key)) target->SetValue(key, value);
}

} // namespace

void Setup(std::shared_ptr<const CombinedStyleRegistry> registry)
{
    const std::lock_guard lock(g_registryMutex);
    g_registry = std::move(registry);
}

std::shared_ptr<const CombinedStyleRegistry> p_CombStyles()
{
    const std::lock_guard lock(g_registryMutex);
    return g_registry;
}

DictionaryPtr GetPrefs(FTParagraph& paragraph)
{
    return PrefsWithKeys(paragraph, ParagraphKeys());
}

DictionaryPtr GetPrefs(FTStyleRun& run)
{
    return PrefsWithKeys(run, RunKeys());
}

DictionaryPtr GetPrefs(FTTab& tab)
{
    return PrefsWithKeys(tab, TabKeys());
}

void SetPrefs(FTStyleRun& run, const DictionaryPtr& source)
{
    CopyDefinedKeys(GetPrefs(run), source, QStringLiteral("FTStyleRun Preferences"));
}

void SetPrefs(FTTab& tab, const DictionaryPtr& source)
{
    CopyDefinedKeys(GetPrefs(tab), source, QStringLiteral("FTTab Preferences"));
}

void SetLineEnding(FTParagraph& paragraph, int32_t type, int32_t styleId)
{
    if (HoldsNoOwnPrefs(paragraph)) {
        // No dictionary answers the defaults; other values, the shared record.
        if (type != 0 || styleId != -1)
            paragraph.setTag(Variant(SharedRecordFor(type, styleId)));
        else if (!paragraph.tag().IsNil())
            paragraph.setTag(Variant());
        return;
    }
    const DictionaryPtr prefs = GetPrefs(paragraph);
    if (!prefs) return;
    prefs->SetValue(Keys().lineEnding, type);
    prefs->SetValue(Keys().lineEndingStyle, styleId);
    // What was just set is what the readers ask next.
    if (const auto kept = std::dynamic_pointer_cast<KitPrefs>(prefs)) {
        TypedPrefs typed;
        typed.lineEnding = type;
        typed.lineEndingStyle = styleId;
        const Variant* link = prefs->Find(Keys().lineEndingHyperlinkInfo);
        typed.lineEndingHyperlink = link ? link->ToObjectAs<Dictionary>() : nullptr;
        kept->Keep(ParagraphKeys(), typed);
    }
}

// The readers make no dictionary for a paragraph without one: it would
// answer the defaults, at a weight per paragraph.
int32_t GetLineEnding(FTParagraph& paragraph)
{
    if (paragraph.tag().IsNil()) return 0;
    return Typed(paragraph, ParagraphKeys()).lineEnding;
}

int32_t GetLineEnding(const FTParagraphProxy& slice)
{
    const FTParagraphPtr paragraph = slice.getParent();
    return paragraph ? GetLineEnding(*paragraph) : 0;
}

int32_t GetLineEndingStyle(FTParagraph& paragraph)
{
    if (paragraph.tag().IsNil()) return -1;
    return Typed(paragraph, ParagraphKeys()).lineEndingStyle;
}

void OwnPrefs(FTParagraph& paragraph)
{
    OwnRecord(paragraph);
}

bool HasLineEnding(FTParagraph& paragraph)
{
    return GetLineEnding(paragraph) >=
           IDML_Global::LineEndingCode(IDML_Global::e_IDML_LineEndingType::LineBreak);
}

LineEndingInfo GetLineEndingInfo(FTParagraph& paragraph)
{
    if (paragraph.tag().IsNil()) return {};
    const TypedPrefs typed = Typed(paragraph, ParagraphKeys());
    return {typed.lineEnding, typed.lineEndingStyle, typed.lineEndingHyperlink};
}

DictionaryPtr GetHyperlinkInfo(FTParagraph& paragraph)
{
    if (paragraph.tag().IsNil()) return nullptr;
    return Typed(paragraph, ParagraphKeys()).lineEndingHyperlink;
}

// Asking makes no dictionary: every run is asked when runs are merged, and
// a dictionary for each would weigh more than its text.
DictionaryPtr GetHyperlinkInfo(FTStyleRun& run)
{
    return run.tag().IsNil() ? nullptr : Typed(run, RunKeys()).hyperlink;
}

DictionaryPtr GetHyperlinkInfo(FTTab& tab)
{
    return tab.tag().IsNil() ? nullptr : Typed(tab, TabKeys()).hyperlink;
}

void SetHyperlinkInfo(FTParagraph& paragraph, const DictionaryPtr& info)
{
    // Neither the defaults nor a shared record hold a hyperlink.
    if (!info && HoldsNoOwnPrefs(paragraph)) return;
    const DictionaryPtr prefs = GetPrefs(paragraph);
    if (!prefs) return;
    // What was kept stays kept, with the hyperlink set.
    const auto kept = std::dynamic_pointer_cast<KitPrefs>(prefs);
    const TypedPrefs* current = kept ? kept->Kept(ParagraphKeys()) : nullptr;
    std::optional<TypedPrefs> typed;
    if (current) typed = *current;
    prefs->SetValue(Keys().lineEndingHyperlinkInfo, Variant(info));
    if (!typed) return;
    typed->lineEndingHyperlink = info;
    kept->Keep(ParagraphKeys(), *typed);
}

// A tab without a dictionary has the first style, as a new dictionary says:
// neither asking nor setting that style makes one, since a story's tabs are
// read and written by the thousand.
int32_t GetStyleID(FTTab& tab)
{
    return tab.tag().IsNil() ? kTabStyle : Typed(tab, TabKeys()).style;
}

void SetStyleID(FTTab& tab, int32_t id)
{
    if (id == kTabStyle && tab.tag().IsNil()) return;
    if (const DictionaryPtr prefs = GetPrefs(tab)) prefs->SetValue(kStyle, id);
}

} // namespace QMModule_FTC
