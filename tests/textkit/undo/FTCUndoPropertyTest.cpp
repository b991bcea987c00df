// Seeded random sequences of a person's edits (typing, Return, Backspace
// and forward Delete, selecting and deleting, cut, copy and paste, bold,
// colour, alignment, paragraph style, pictures, undo and redo in between),
// each followed by undoing and redoing every step: every state comes back
// exactly (UndoCheck). A failing seed is cut down to the fewest steps that
// still fail, which are printed in the steps' language.
//
// The seeds are 1 to QM_UNDO_SEEDS (a CMake cache value, 300 unless set);
// the environment variables QM_UNDO_SEEDS and QM_UNDO_STEPS run more seeds
// or longer sequences, QM_UNDO_FIRST_SEED starts elsewhere.

#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "UndoCheckSupport.h"
#include "UndoTestSupport.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

#ifndef QM_UNDO_SEEDS
#define QM_UNDO_SEEDS 300
#endif

using namespace kittest;

namespace {

int EnvironmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// A sequence of edits drawn from the seed.
std::vector<UndoStep> RandomSteps(quint32 seed, int count)
{
    struct Kind
    {
        const char* verb;
        int weight;
    };
    static const Kind kinds[] = {{"type", 20},  {"enter", 6},   {"bs", 10},   {"del", 6},
                                 {"click", 10}, {"select", 10}, {"cut", 4},   {"copy", 3},
                                 {"paste", 5},  {"bold", 4},    {"color", 3}, {"align", 3},
                                 {"style", 4},  {"undo", 6},    {"redo", 4},  {"picture", 4}};
    static const QString texts[] = {
        QStringLiteral("a"),  QStringLiteral("xy"), QString::fromUtf8("😀"),   QString::fromUtf8("e\u0301"),
        QStringLiteral("\t"), QStringLiteral(" "),  QString::fromUtf8("Q😀r"), QStringLiteral("ab cd")};
    int total = 0;
    for (const Kind& kind : kinds)
        total += kind.weight;
    QRandomGenerator random(seed);
    std::vector<UndoStep> steps;
    for (int n = 0; n < count; ++n) {
        int pick = random.bounded(total);
        const Kind* kind = kinds;
        while (pick >= kind->weight)
            pick -= (kind++)->weight;
        UndoStep step;
        step.verb = QString::fromLatin1(kind->verb);
        for (int32_t& value : step.values)
            value = random.bounded(1000);
        if (step.verb == QLatin1String("type"))
            step.text = texts[random.bounded(static_cast<int>(std::size(texts)))];
        if (step.verb == QLatin1String("enter") && random.bounded(4) == 0) step.values[0] = 100;
        if (step.verb == QLatin1String("enter") && step.values[0] != 100) step.values[0] = 101;
        if (step.verb == QLatin1String("color")) step.values[0] = random.bounded(0x1000000);
        if (step.verb == QLatin1String("align")) step.values[0] = 1 + random.bounded(3);
        if (step.verb == QLatin1String("style")) step.values[0] = random.bounded(2) == 0 ? 0 : 7;
        steps.push_back(step);
    }
    return steps;
}

class FTCUndoPropertyTest : public UndoFixture
{
protected:
    // Five paragraphs with a tab, a picture, characters outside the basic
    // plane, a combining accent, a bold run, an empty paragraph, a line
    // break and two headings, the last between pictures.
    UndoCheck& Start()
    {
        document->deselectAll();
        Build(QString::fromUtf8(
            "Hello |*world|, this is|→|text\nsecond |▣| line 😀 here\n\nthird e\u0301 one\n▣|big title|▣"));
        const int32_t breaks[] = {101, 100, 101, 101, 101};
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            QMModule_FTC::SetLineEnding(*document->getParagraph(index), breaks[index], -1);
        auto heading = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Heading"));
        heading->setId(7);
        heading->setAlignment(2);
        heading->setFontSize(18);
        heading->setBold(true);
        heading->setAfterSpace(0.25);
        document->addParagraphStyle(heading);
        document->getParagraph(3)->setParagraphStyle(7, true);
        document->getParagraph(4)->setParagraphStyle(7, true);
        document->setInsertionPoint(0, 0, false);
        document->compose(0);
        control.UndoLimit = -1;
        Open();
        check = std::make_unique<UndoCheck>(*document, manager());
        return *check;
    }

    QString Run(const std::vector<UndoStep>& steps) { return Start().run(steps); }

    // The steps cut down, one at a time, while the sequence still fails.
    std::vector<UndoStep> Shrink(std::vector<UndoStep> steps)
    {
        for (bool shorter = true; shorter;) {
            shorter = false;
            for (size_t index = steps.size(); index-- > 0;) {
                std::vector<UndoStep> fewer = steps;
                fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(index));
                if (!Run(fewer).isEmpty()) {
                    steps = std::move(fewer);
                    shorter = true;
                }
            }
        }
        return steps;
    }

    std::unique_ptr<UndoCheck> check;
};

TEST_F(FTCUndoPropertyTest, UndoAndRedoGiveBackEveryState)
{
    const int seeds = EnvironmentNumber("QM_UNDO_SEEDS", QM_UNDO_SEEDS);
    const int length = EnvironmentNumber("QM_UNDO_STEPS", 40);
    const int first = EnvironmentNumber("QM_UNDO_FIRST_SEED", 1);
    int failures = 0;
    for (int seed = first; seed < first + seeds && failures < 3; ++seed) {
        const std::vector<UndoStep> steps = RandomSteps(static_cast<quint32>(seed), length);
        if (Run(steps).isEmpty()) continue;
        ++failures;
        const std::vector<UndoStep> minimal = Shrink(steps);
        const QString failure = Run(minimal);
        ADD_FAILURE() << "seed " << seed << ", shortest failing steps:\n"
                      << qPrintable(check->ran()) << "\n"
                      << qPrintable(failure);
    }
}

} // namespace
