// Packages that the stand-in layout application saves, read by two readers
// that share nothing with it: unzip and the program's IDML model.
#include "IdmlTestSupport.h"
#include "scripting/LayoutHostProcess.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/TestHome.h"

#include <QDir>
#include <QProcess>

using namespace idmltest;

TEST(HostSavedPackages, ASampleOpenedAndSavedUnchangedReadsAsTheSample)
{
    const QDir samples(QStringLiteral(QM_SAMPLES_DIR "/idml"));
    const QStringList packages = samples.entryList({QStringLiteral("*.idml")});
    if (packages.isEmpty()) GTEST_SKIP() << "no IDML samples";
    qmtest::LayoutHostProcess host;
    ASSERT_TRUE(host.IsReady()) << "the layouthost program did not start: " QM_LAYOUTHOST_BIN;
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("hostsaved"));

    for (const QString& package : packages) {
        const QString saved = folder + QLatin1Char('/') + QFileInfo(package).completeBaseName() + ".indd";
        const qmtest::HostReply reply = host.Run(QStringLiteral("var doc = app.open(File(\"%1\"), false);\n"
                                                                "doc.save(File(\"%2\"));\n"
                                                                "doc.close(SaveOptions.NO);")
                                                     .arg(samples.filePath(package), saved));
        ASSERT_TRUE(reply.ok) << qPrintable(package) << ": " << qPrintable(reply.error);

        const std::vector<qmtest::PackageEntry> original = qmtest::ReadPackage(samples.filePath(package));
        const std::vector<qmtest::PackageEntry> written = qmtest::ReadPackage(saved);
        ASSERT_EQ(written.size(), original.size()) << qPrintable(package);
        for (size_t i = 0; i < written.size(); ++i)
            EXPECT_TRUE(written[i].name == original[i].name && written[i].bytes == original[i].bytes)
                << qPrintable(package) << ": " << qPrintable(original[i].name);
        EXPECT_EQ(qmtest::MimetypeHeaderProblem(saved), QString()) << qPrintable(package);

        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), saved});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();

        const QList<StoryFile> stories = StoryFiles(saved);
        EXPECT_FALSE(stories.isEmpty()) << qPrintable(package);
        for (const StoryFile& file : stories) {
            const RoundTrip trip = LoadAndWriteBack(file.bytes);
            ASSERT_TRUE(trip.story) << qPrintable(file.name);
            EXPECT_TRUE(trip.story->IsValid()) << qPrintable(file.name);
            EXPECT_EQ(trip.output, trip.input) << qPrintable(file.name);
        }
    }
}
