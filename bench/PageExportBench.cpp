// The PDF and the page previews of the largest sample package, as a new
// Frettle Set waits for them: the program's SavePDF and SavePreviews scripts
// run in the layout host (in this process), which draws every page into the
// PDF and every page and master page into a JPEG at 128 dpi.

#include "GuiApplication.h"
#include "layouthost/ScriptHost.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/TestPaths.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString LargestSample()
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QFileInfoList packages = samples.entryInfoList({QStringLiteral("*.idml")}, QDir::Files, QDir::Size);
    return packages.isEmpty() ? QString() : packages.front().absoluteFilePath();
}

void BM_PdfAndPreviewsOfTheLargestSample(benchmark::State& state)
{
    EnsureGuiApplication();
    const QString sample = LargestSample();
    if (sample.isEmpty()) {
        state.SkipWithError("no sample packages");
        return;
    }
    VizuModule_Extendscript::Setup();
    for (const auto& [name, generator] :
         {std::pair{"SavePDF", &QMModule_Extendscript::GetFunction_SavePDF},
          std::pair{"SavePreviews", &QMModule_Extendscript::GetFunction_SavePreviews}})
        VizuModule_Extendscript::RegisterExtendscriptFunction(QString::fromLatin1(name), generator());

    const QTemporaryDir folder;
    const QString script = VizuModule_Extendscript::GetExtendscript(
        QMModule_Extendscript::GetScriptConstants() +
        QStringLiteral("\nvar g_reportFile; var g_logFile; var g_progress = 0;\n"
                       "var d = app.open(File(\"%1\"), false);\n"
                       "%SavePDF%(app, d, File(\"%2/Document.pdf\"));\n"
                       "%SavePreviews%(d, Folder(\"%2/Previews\"), 20);\n"
                       "d.close(SaveOptions.NO);\n")
            .arg(sample, folder.path()));
    layouthost::ScriptHost host;
    for (auto _ : state) {
        const layouthost::ScriptResult result = host.Run(script);
        if (!result.ok || !host.App().TakeAlerts().isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("the export failed: ") + result.error));
            break;
        }
    }
    state.SetLabel(QFileInfo(sample).fileName().toStdString() + ", " +
                   std::to_string(QDir(folder.path() + QStringLiteral("/Previews")).count() - 2) +
                   " previews");
    VizuModule_Extendscript::Takedown();
}

} // namespace

BENCHMARK(BM_PdfAndPreviewsOfTheLargestSample)->Unit(benchmark::kMillisecond);
