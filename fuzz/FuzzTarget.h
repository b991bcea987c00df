#pragma once

// A fuzz target: a function that takes any bytes, must neither crash nor
// hang, and answers the broken promise it found (empty when none). The same
// targets run under libFuzzer (QM_FUZZ builds) and in tests_fuzz, which
// replays the kept inputs of every target in the normal build.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace qmfuzz {

using Function = std::string (*)(const QByteArray& data);

struct Target
{
    std::string name;
    Function run;
};

bool Register(const char* name, Function run);
const std::vector<Target>& Targets();
const Target* Find(const std::string& name);

// Once per process: the library's temporary folder below the process's home
// (which the test main or the fuzzer's start-up has made private) and a
// silent system log.
void SetUpEnvironment();

// A fresh, empty folder below the temporary folder; removed with the object.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const QString& Path() const { return m_path; }
    QString Child(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
};

bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// The input cut at every byte equal to the separator.
std::vector<QByteArray> Split(const QByteArray& data, char separator);

// Regular files below the folder, by the file system's own bytes: path
// relative to it to contents.
std::map<std::string, std::string> ReadTree(const std::filesystem::path& root);
// Writes a file under its raw byte name ("/" between folders); false when
// the name cannot be one or is taken.
bool PlaceFile(const std::filesystem::path& root, const QByteArray& name, const QByteArray& content);
// The input cut at NUL bytes into names and contents, placed below the root
// (at most `files` of them).
void PlaceFiles(const std::filesystem::path& root, const QByteArray& data, size_t files);

} // namespace qmfuzz

#define QM_FUZZ_TARGET(name)                                                                                 \
    static std::string QmFuzzTarget_##name(const QByteArray& data);                                          \
    [[maybe_unused]] static const bool qmFuzzRegistered_##name =                                             \
        qmfuzz::Register(#name, QmFuzzTarget_##name);                                                        \
    static std::string QmFuzzTarget_##name(const QByteArray& data)
