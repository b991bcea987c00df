#include "layouthost/EngineLoop.h"

#include "framework/ScriptProtocol.h"
#include "layouthost/EngineDocuments.h"
#include "layouthost/HostApp.h"
#include "layouthost/HostTestRequest.h"
#include "layouthost/RequestReader.h"
#include "layouthost/ScriptEngine.h"
#include "layouthost/ScriptHost.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace layouthost::EngineLoop {

namespace {

// Room for the engines' own reservations beside the memory scripts may use.
constexpr uint64_t kAddressSpaceExtra = 1024ull * 1024 * 1024;

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) return false;
        written += step;
    }
    return true;
}

bool Reply(int output, const ScriptResult& result)
{
    return WriteAll(output, ScriptProtocol::Frame(ScriptProtocol::EncodeReply(result)));
}

// The server hears of the documents whenever they changed, so that it can
// open them again should it have to end this engine, or name them closed, as
// they were at that moment: a script it ends never gets to its reply.
bool TellDocuments(int output, ScriptHost& host, std::vector<EngineDocuments::Held>& told)
{
    std::vector<EngineDocuments::Held> held = EngineDocuments::Of(host.App().Documents());
    if (held == told) return true;
    told = std::move(held);
    return WriteAll(output, ScriptProtocol::Frame(EngineDocuments::Encode(told)));
}

// What becomes of the documents when this engine ends after the reply.
QString EndingNote(const std::vector<EngineDocuments::Held>& held)
{
    QStringList reopened;
    QStringList closed;
    for (const EngineDocuments::Held& document : held)
        (EngineDocuments::Reopenable(document) ? reopened : closed) << document.name;
    return QStringLiteral(" The script engine keeps memory the script took, so it ends and a fresh one "
                          "starts; its named engines start afresh.") +
           EngineDocuments::Outcome(reopened, closed);
}

// Whether memory that a stopped script held is still taken after it has been freed.
bool StillAboveLimit(uint64_t memoryLimit)
{
    ::malloc_trim(0);
    return ScriptEngine::ResidentBytes() > memoryLimit / 4 * 3;
}

} // namespace

int Run(ScriptHost& host, int input, int output, uint64_t memoryLimit)
{
    host.SetMemoryLimit(memoryLimit);
    RequestReader reader;
    std::vector<EngineDocuments::Held> told;
    bool lost = false;
    HostDocuments& documents = host.App().Documents();
    documents.SetWatcher([&] {
        if (!TellDocuments(output, host, told)) lost = true;
    });
    const std::unique_ptr<HostDocuments, void (*)(HostDocuments*)> unwatched(
        &documents, [](HostDocuments* watched) { watched->SetWatcher({}); });
    char chunk[65536];
    while (true) {
        const ssize_t read = ::read(input, chunk, sizeof(chunk));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return 0;
        std::vector<RequestReader::Item> items;
        if (!reader.Feed(QByteArray(chunk, static_cast<qsizetype>(read)), items)) {
            qWarning("layouthost: the engine was sent a frame above the size limit");
            return 1;
        }
        for (const RequestReader::Item& item : items) {
            ScriptResult result;
            if (item.ok) {
                const std::chrono::milliseconds limit(item.request.timeLimitMs);
                result = item.request.test.isEmpty()
                             ? host.Run(item.request.script, limit)
                             : HostTestRequest::Handle(host, item.request.test, limit);
            } else {
                result.ok = false;
                result.error = item.error;
            }
            const bool ending = host.RanOutOfMemory() && StillAboveLimit(memoryLimit);
            if (lost || !TellDocuments(output, host, told)) return 1;
            if (ending) result.error += EndingNote(told);
            if (!Reply(output, result)) return 1;
            if (ending) {
                qWarning(
                    "layouthost: the engine keeps memory a script took; it ends so that a fresh one starts");
                return 0;
            }
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

int PrepareProcess(uint64_t memoryLimit)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The server may be gone already: then there is no one to serve.
    if (::getppid() == 1) return -1;
    ::signal(SIGPIPE, SIG_IGN);
    // AddressSanitizer reserves far more address space than any such cap; under it the
    // resident-memory watch alone bounds a script.
    if (memoryLimit > 0 && !kUnderAddressSanitizer) {
        const rlimit limit{memoryLimit * 2 + kAddressSpaceExtra, memoryLimit * 2 + kAddressSpaceExtra};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return -1;
    }
    const int replies = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (replies < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return -1;
    return replies;
}

} // namespace layouthost::EngineLoop
