// Replays the seed corpus of the host's request-frame fuzz target in the
// normal build, so the target builds and its seeds pass with every test run.
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(FrameFuzzReplayTest, SeedsPassTheTarget)
{
    const QDir corpus(QStringLiteral(QM_FUZZ_DIR "/corpus/layouthost_frames"));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty()) << corpus.path().toStdString();
    for (const QString& seed : seeds) {
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size())),
                  0)
            << seed.toStdString();
    }
}

} // namespace
