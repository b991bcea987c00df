// Every kept input of every fuzz target (fuzz/corpus/<target>/: the seeds and
// each input that once failed) runs through its target; a crash, a hang or a
// broken promise fails the case.
#include "FuzzTarget.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <string>
#include <vector>

namespace {

// Holds the target's name and the file's path, not the bytes: both are resolved when the case
// runs.
struct KeptInput
{
    std::string target;
    QString path;
};

// Called while gtest registers its cases, before a test body runs. Sorting by name keeps the order
// of cases stable.
std::vector<KeptInput> KeptInputs()
{
    std::vector<KeptInput> inputs;
    const QDir corpus(qmtest::paths::FuzzCorpus());
    for (const qmfuzz::Target& target : qmfuzz::Targets()) {
        const QDir folder(corpus.filePath(QString::fromStdString(target.name)));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
            inputs.push_back({target.name, folder.filePath(name)});
    }
    return inputs;
}

// gtest allows letters, digits and underscores in case names, so "zip" with "crash-1.bin" becomes
// "zip_crash_1_bin". Names must be unique: files of one target that differ just in punctuation
// would clash. The cast matters because isalnum is undefined for negative values.
std::string CaseName(const ::testing::TestParamInfo<KeptInput>& info)
{
    std::string name = info.param.target + "_" + QFileInfo(info.param.path).fileName().toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class KeptInputReplay : public ::testing::TestWithParam<KeptInput>
{
};

TEST_P(KeptInputReplay, KeepsItsPromises)
{
    qmfuzz::SetUpEnvironment();
    QFile file(GetParam().path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().path.toStdString();
    const QByteArray bytes = file.readAll();
    const qmfuzz::Target* target = qmfuzz::Find(GetParam().target);
    ASSERT_NE(target, nullptr);
    // A target returns the broken promise as text, and an empty text when it kept them.
    EXPECT_EQ(target->run(bytes), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, KeptInputReplay, ::testing::ValuesIn(KeptInputs()), CaseName);

// A target with an empty or missing folder would add no replay case and go unnoticed without this
// test.
TEST(FuzzTargets, EveryTargetKeepsInputs)
{
    const QDir corpus(qmtest::paths::FuzzCorpus());
    for (const qmfuzz::Target& target : qmfuzz::Targets())
        EXPECT_FALSE(
            QDir(corpus.filePath(QString::fromStdString(target.name))).entryList(QDir::Files).isEmpty())
            << target.name << " has no seeds";
}

} // namespace
