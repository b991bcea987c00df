#include "QMModule_FTC.h"

#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <mutex>
#include <utility>
#include <vector>

namespace QMModule_FTC {

namespace {

const QString kHyperlinkInfo = QStringLiteral("HyperlinkInfo");
const QString kStyle = QStringLiteral("Style");
const QString kLineEnding = QStringLiteral("LineEnding");
const QString kLineEndingStyle = QStringLiteral("LineEndingStyle");
const QString kLineEndingHyperlinkInfo = QStringLiteral("LineEndingHyperlinkInfo");

using KeyDefaults = std::vector<std::pair<QString, Variant>>;

// The registry is set while an assignment loads (a task thread) and read
// while the editor draws.
std::mutex g_registryMutex;
std::shared_ptr<const CombinedStyleRegistry> g_registry;

DictionaryPtr PrefsWithKeys(FTBase& object, const KeyDefaults& keys)
{
    if (object.tag().IsNil()) object.setTag(std::make_shared<Dictionary>());
    const DictionaryPtr prefs = object.tag().ToObjectAs<Dictionary>();
    if (!prefs) {
        VizuModule_Log::LogError(QStringLiteral("QMModule_FTC.GetPrefs : The tag holds no dictionary."));
        return nullptr;
    }
    for (const auto& [key, fallback] : keys)
        if (!prefs->HasKey(key)) prefs->SetValue(key, fallback);
    return prefs;
}

// The value under the key as a whole number; the fallback without
// dictionary or key (the missing key logged under the method's name).
int32_t NumberAt(const DictionaryPtr& prefs, const QString& key, const QString& method, int32_t fallback)
{
    if (!prefs || !VizuConstUtil_Dictionary::CheckDictKey(method, prefs, key)) return fallback;
    return prefs->Value(key).ToInt32();
}

DictionaryPtr DictionaryAt(const DictionaryPtr& prefs, const QString& key)
{
    static const QString method = QStringLiteral("QMModule_FTC.GetHyperlinkInfo");
    if (!prefs || !VizuConstUtil_Dictionary::CheckDictKey(method, prefs, key)) return nullptr;
    return prefs->Value(key).ToObjectAs<Dictionary>();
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
    return PrefsWithKeys(paragraph, {{kLineEnding, QString()},
                                     {kLineEndingStyle, QStringLiteral("-1")},
                                     {kLineEndingHyperlinkInfo, Variant()}});
}

DictionaryPtr GetPrefs(FTStyleRun& run)
{
    return PrefsWithKeys(run, {{kHyperlinkInfo, Variant()}});
}

DictionaryPtr GetPrefs(FTTab& tab)
{
    return PrefsWithKeys(tab, {{kHyperlinkInfo, Variant()}, {kStyle, 1}});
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
    const DictionaryPtr prefs = GetPrefs(paragraph);
    if (!prefs) return;
    prefs->SetValue(kLineEnding, type);
    prefs->SetValue(kLineEndingStyle, styleId);
}

// The readers make no dictionary for a paragraph without one: it would
// answer the defaults, at a weight per paragraph.
int32_t GetLineEnding(FTParagraph& paragraph)
{
    if (paragraph.tag().IsNil()) return 0;
    return NumberAt(GetPrefs(paragraph), kLineEnding, QStringLiteral("QMModule_FTC.GetLineEnding"), 0);
}

int32_t GetLineEnding(const FTParagraphProxy& slice)
{
    const FTParagraphPtr paragraph = slice.getParent();
    return paragraph ? GetLineEnding(*paragraph) : 0;
}

int32_t GetLineEndingStyle(FTParagraph& paragraph)
{
    if (paragraph.tag().IsNil()) return -1;
    return NumberAt(GetPrefs(paragraph), kLineEndingStyle, QStringLiteral("QMModule_FTC.GetLineEndingStyle"),
                    0);
}

bool HasLineEnding(FTParagraph& paragraph)
{
    return GetLineEnding(paragraph) >= 100;
}

DictionaryPtr GetHyperlinkInfo(FTParagraph& paragraph)
{
    if (paragraph.tag().IsNil()) return nullptr;
    return DictionaryAt(GetPrefs(paragraph), kLineEndingHyperlinkInfo);
}

// Asking makes no dictionary: every run is asked when runs are merged, and
// a dictionary for each would weigh more than its text.
DictionaryPtr GetHyperlinkInfo(FTStyleRun& run)
{
    return run.tag().IsNil() ? nullptr : DictionaryAt(GetPrefs(run), kHyperlinkInfo);
}

DictionaryPtr GetHyperlinkInfo(FTTab& tab)
{
    return tab.tag().IsNil() ? nullptr : DictionaryAt(GetPrefs(tab), kHyperlinkInfo);
}

void SetHyperlinkInfo(FTParagraph& paragraph, const DictionaryPtr& info)
{
    if (const DictionaryPtr prefs = GetPrefs(paragraph))
        prefs->SetValue(kLineEndingHyperlinkInfo, Variant(info));
}

int32_t GetStyleID(FTTab& tab)
{
    return NumberAt(GetPrefs(tab), kStyle, QStringLiteral("QMModule_FTC.GetStyleID"), 0);
}

void SetStyleID(FTTab& tab, int32_t id)
{
    if (const DictionaryPtr prefs = GetPrefs(tab)) prefs->SetValue(kStyle, id);
}

} // namespace QMModule_FTC
