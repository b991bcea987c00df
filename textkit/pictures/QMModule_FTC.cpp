#include "QMModule_FTC.h"

#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <utility>
#include <vector>

namespace QMModule_FTC {

namespace {

const QString kHyperlinkInfo = QStringLiteral("HyperlinkInfo");
const QString kStyle = QStringLiteral("Style");

using KeyDefaults = std::vector<std::pair<QString, Variant>>;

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

} // namespace

DictionaryPtr GetPrefs(FTStyleRun& run)
{
    return PrefsWithKeys(run, {{kHyperlinkInfo, Variant()}});
}

DictionaryPtr GetPrefs(FTTab& tab)
{
    return PrefsWithKeys(tab, {{kHyperlinkInfo, Variant()}, {kStyle, 1}});
}

DictionaryPtr GetHyperlinkInfo(FTStyleRun& run)
{
    const DictionaryPtr prefs = GetPrefs(run);
    if (!prefs || !VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("QMModule_FTC.GetHyperlinkInfo"),
                                                          prefs, kHyperlinkInfo))
        return nullptr;
    return prefs->Value(kHyperlinkInfo).ToObjectAs<Dictionary>();
}

int32_t GetStyleID(FTTab& tab)
{
    const DictionaryPtr prefs = GetPrefs(tab);
    if (!prefs ||
        !VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("QMModule_FTC.GetStyleID"), prefs, kStyle))
        return 0;
    return prefs->Value(kStyle).ToInt32();
}

void SetStyleID(FTTab& tab, int32_t id)
{
    if (const DictionaryPtr prefs = GetPrefs(tab)) prefs->SetValue(kStyle, id);
}

void DrawStyleInfo(FTStyleRun& run, FTGraphics&, int32_t, double, double, double width)
{
    if (!g_EnableStyleRunTags || run.getText(false).isEmpty() || width <= 0.0) return;
    if (run.getCharacterStyle() < 1) run.changeCharacterStyle(1);
}

} // namespace QMModule_FTC
