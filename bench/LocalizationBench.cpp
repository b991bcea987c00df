// Text lookups as windows and script generators make them: through the
// registry's tables and the localization module's stores, term words put in;
// beside them a plain hash lookup in a table of the same texts.
#include "library/files/VizuModule_Log.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"

#include <benchmark/benchmark.h>
#include <QHash>

namespace {

void SetUpBothSystems()
{
    VizuLanguages::Setup();
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
    VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
    VizuLanguages::SetLanguage(QStringLiteral("de_DE"));
    VizuModule_Localization::Setup();
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
    VizuModule_Localization::SetPreferredLanguage(QStringLiteral("de_DE"));
}

void TakeDownBothSystems()
{
    VizuModule_Localization::Takedown();
    VizuLanguages::Clear();
}

void BM_TableLookupWithTerms(benchmark::State& state)
{
    SetUpBothSystems();
    const QString key = QStringLiteral("#Text>>Action>>AddAssignment");
    for (auto _ : state)
        benchmark::DoNotOptimize(VizuLanguages::GetLanguageText(key));
    TakeDownBothSystems();
}
BENCHMARK(BM_TableLookupWithTerms);

void BM_TableLookupByShorterKey(benchmark::State& state)
{
    SetUpBothSystems();
    const QString key = QStringLiteral("#Text>>Title>>Preferences>>NoSuchPane>>Deeper");
    for (auto _ : state)
        benchmark::DoNotOptimize(VizuLanguages::GetEnglishText(key));
    TakeDownBothSystems();
}
BENCHMARK(BM_TableLookupByShorterKey);

void BM_StoreLookupWithTermsAndVariables(benchmark::State& state)
{
    SetUpBothSystems();
    const QString key = QStringLiteral("AddAssignment>>Caption");
    for (auto _ : state)
        benchmark::DoNotOptimize(VizuModule_Localization::GetLocalizedString(key, QString()));
    TakeDownBothSystems();
}
BENCHMARK(BM_StoreLookupWithTermsAndVariables);

void BM_HashLookupPeer(benchmark::State& state)
{
    const auto table = std::make_shared<QMLanguage_English>();
    QHash<QString, QString> texts;
    for (const QString& key : table->GetKeys())
        texts.insert(key, table->GetTextAsStored(key));
    const QString key = QStringLiteral("#Text>>Action>>AddAssignment");
    for (auto _ : state)
        benchmark::DoNotOptimize(texts.value(key));
}
BENCHMARK(BM_HashLookupPeer);

void BM_BuildProgramTables(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::make_shared<QMLanguage_English>());
        benchmark::DoNotOptimize(std::make_shared<QMLocalization_English>());
    }
}
BENCHMARK(BM_BuildProgramTables);

} // namespace
