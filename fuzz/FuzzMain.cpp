// The libFuzzer entry of one target (QM_FUZZ_TARGET_NAME): a private home,
// an offscreen Qt application, then every input through the target. A broken
// promise aborts, so libFuzzer keeps the input.
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

const qmfuzz::Target* g_Target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/qmfuzz-XXXXXX"));
    if (!home.isValid()) std::abort();
    const QByteArray path = home.path().toUtf8();
    setenv("HOME", path.constData(), 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        setenv(variable, path.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QCoreApplication app(*argc, *argv);
    qmfuzz::SetUpEnvironment();
    g_Target = qmfuzz::Find(QM_FUZZ_TARGET_NAME);
    if (!g_Target) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string broken = g_Target->run(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (broken.empty()) return 0;
    std::fprintf(stderr, "%s: %s\n", QM_FUZZ_TARGET_NAME, broken.c_str());
    std::abort();
}
