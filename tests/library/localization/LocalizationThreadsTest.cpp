// Lookups run on task threads while the main thread looks texts up too; the
// lazily built key and name lists must come out whole for every caller.
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// The fixture holds its own pointers to the German table and store because GetKeys is called on
// the objects themselves, while the text lookups go through the two modules.
class LocalizationThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuLanguages::Setup();
        german = std::make_shared<QMLanguage_German>();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::AddLanguage(german);
        VizuLanguages::SetBaseLanguage("en_US");
        VizuLanguages::SetLanguage("de_DE");
        VizuModule_Localization::Setup();
        store = std::make_shared<QMLocalization_German>();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(store);
        VizuModule_Localization::SetPreferredLanguage("de_DE");
    }
    void TearDown() override
    {
        // The modules are reached through static calls and outlive the fixture, so what SetUp
        // registered has to go here or the next test in the same process would start with it.
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuLanguages::Clear();
    }

    qmtest::LocalizationLogCapture log;
    std::shared_ptr<QMLanguage_German> german;
    std::shared_ptr<QMLocalization_German> store;
};

TEST_F(LocalizationThreadsTest, ConcurrentLookupsAgree)
{
    const QString tableText = VizuLanguages::GetLanguageText("#Text>>Action>>AddAssignment");
    const QString storeText = VizuModule_Localization::GetLocalizedString("AddAssignment>>Caption", "");
    // Stops on an empty text, because the workers only compare against these two and would agree
    // on empty answers.
    ASSERT_FALSE(tableText.isEmpty());
    ASSERT_FALSE(storeText.isEmpty());
    const int tableSize = german->GetSize();
    constexpr int kThreads = 8;
    // One slot for each thread, sized before the first thread starts, so no two threads write the
    // same int and no lock is needed. A round adds 0 to 5, so 200 rounds give at most 1000.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the threads run; the rest is taken by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                failures[t] += VizuLanguages::GetLanguageText("#Text>>Action>>AddAssignment") != tableText;
                failures[t] +=
                    VizuModule_Localization::GetLocalizedString("AddAssignment>>Caption", "") != storeText;
                failures[t] += german->GetKeys().size() != tableSize;
                failures[t] += store->GetKeys().isEmpty();
                failures[t] += VizuLanguages::GetNames().size() != 2;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

} // namespace
