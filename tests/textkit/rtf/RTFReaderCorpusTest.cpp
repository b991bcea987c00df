// The fuzzing corpus of the RTF reader, seeds and every input that once
// failed, read in the ordinary build.

#include "../KitTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "RTFRecordingReader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

// Passing takes two things together: a parse that answers true must have reported its end once,
// and one that answers false must have logged why.
TEST(RTFReaderCorpusTest, EveryFileIsReadOrGivenUpWithALoggedError)
{
    const QDir corpus(QStringLiteral(QM_SOURCE_DIR "/fuzz/corpus/rtf_reader"));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // An empty listing would let the loop pass without reading anything, so a wrong corpus path
    // has to fail here.
    ASSERT_FALSE(names.isEmpty()) << corpus.path().toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        VizuModule_Log::TestCapture log;
        rtftest::RecordingReader reader(true);
        const bool read = reader.parse(file.readAll());
        EXPECT_EQ(reader.ended, read ? 1 : 0);
        if (!read) {
            EXPECT_FALSE(log.Messages(VizuModule_Log::e_Level::Error).isEmpty());
        }
        EXPECT_EQ(reader.getStackLevel(), 0);
        // The results are dropped: the calls only have to get through whatever tables a damaged
        // text has left.
        reader.getParagraphStyles();
        reader.getCharacterStyles();
    }
}

} // namespace
