// The combined-style registry as a story load and the editor meet it: the
// first request of 1,000 distinct mixes (each resolved along a BasedOn chain
// three styles deep on either side), a repeated request of a held mix (the
// key cache), and the name of a record (the style tags ask it for every run
// they draw).

#include "idml/IDML_Style.h"
#include "model/assignment/QMAssignment.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kMixes = 1000;

DictionaryPtr StyleEntries(const QString& name, const QString& basedOn)
{
    auto entries = std::make_shared<Dictionary>();
    entries->SetValue(QStringLiteral("name"), Variant(name));
    entries->SetValue(QStringLiteral("BaseID"), Variant(basedOn));
    entries->SetValue(QStringLiteral("PointSize"), Variant(QStringLiteral("12")));
    return entries;
}

// 1,000 character styles and one paragraph style, each two levels below its base.
std::shared_ptr<QMAssignment> AssignmentWithStyles()
{
    auto assignment = QMAssignment::New(nullptr);
    const auto styles = assignment->cp_Styles();
    for (const char* kind : {"CharacterStyle/", "ParagraphStyle/"}) {
        const QString prefix = QString::fromLatin1(kind);
        styles->AddData(
            IDML_Style::New(prefix + QStringLiteral("Root"), StyleEntries(QStringLiteral("Root"), {})),
            false);
        styles->AddData(IDML_Style::New(prefix + QStringLiteral("Middle"),
                                        StyleEntries(QStringLiteral("Middle"), QStringLiteral("Root"))),
                        false);
    }
    for (int i = 0; i < kMixes; ++i)
        styles->AddData(IDML_Style::New(QStringLiteral("CharacterStyle/C%1").arg(i),
                                        StyleEntries(QStringLiteral("C%1").arg(i), QStringLiteral("Middle"))),
                        false);
    styles->AddData(IDML_Style::New(QStringLiteral("ParagraphStyle/Body"),
                                    StyleEntries(QStringLiteral("Body"), QStringLiteral("Middle"))),
                    false);
    return assignment;
}

void BM_CombStyles_FirstRequestOfEachMix(benchmark::State& state)
{
    const auto assignment = AssignmentWithStyles();
    const auto registry = assignment->cp_CombStyles();
    for (auto _ : state) {
        registry->Clear();
        for (int i = 0; i < kMixes; ++i)
            benchmark::DoNotOptimize(registry->GetStyle(QStringLiteral("ParagraphStyle/Body"), {},
                                                        QStringLiteral("CharacterStyle/C%1").arg(i), {}));
    }
    state.SetItemsProcessed(state.iterations() * kMixes);
}
BENCHMARK(BM_CombStyles_FirstRequestOfEachMix)->Unit(benchmark::kMillisecond);

void BM_CombStyles_RepeatedRequest(benchmark::State& state)
{
    const auto assignment = AssignmentWithStyles();
    const auto registry = assignment->cp_CombStyles();
    const QString paragraph = QStringLiteral("ParagraphStyle/Body");
    const QString character = QStringLiteral("CharacterStyle/C7");
    registry->GetStyle(paragraph, {}, character, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(registry->GetStyle(paragraph, {}, character, {}));
}
BENCHMARK(BM_CombStyles_RepeatedRequest);

void BM_CombStyles_StyleName(benchmark::State& state)
{
    const auto assignment = AssignmentWithStyles();
    const auto registry = assignment->cp_CombStyles();
    const int32_t id =
        registry->GetStyle(QStringLiteral("ParagraphStyle/Body"), {}, QStringLiteral("CharacterStyle/C7"), {})
            ->cp_ID();
    const QMModule_FTC::CombinedStyleRegistry& kit = *registry;
    for (auto _ : state)
        benchmark::DoNotOptimize(kit.GetStyleName(id));
}
BENCHMARK(BM_CombStyles_StyleName);

} // namespace
