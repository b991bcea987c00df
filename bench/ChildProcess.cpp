/*
 * Keeps a table of named child bodies and runs commands as separate processes, measuring their
 * time and peak memory. Register fills the table; ChildCommand builds a command line that starts
 * this same executable with "--child", and Start spawns it and waits. In the new process
 * RunIfAsked finds the body by name, and its result travels back as the exit code. Start accepts
 * any command, so another program can be measured in the same way.
 */
#include "ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace childprocess {

namespace {

// The map is made on first use, so Register works from static initialisers whatever order the
// files are initialised in.
std::map<std::string, Body>& Children()
{
    static std::map<std::string, Body> children;
    return children;
}

std::string Self()
{
    // readlink adds no terminating zero, so the string is built from the returned length; a
    // failure gives an empty string.
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : std::string();
}

} // namespace

bool Register(const std::string& name, Body body)
{
    // A second registration under the same name replaces the first.
    Children()[name] = std::move(body);
    return true;
}

int RunIfAsked(int argc, char** argv)
{
    // For "bench --child load a b" the body of "load" receives a and b. An unknown name answers 2,
    // which the parent sees as a failed run.
    if (argc < 3 || std::strcmp(argv[1], "--child") != 0) return -1;
    const auto found = Children().find(argv[2]);
    if (found == Children().end()) return 2;
    return found->second(std::vector<std::string>(argv + 3, argv + argc));
}

std::vector<std::string> ChildCommand(const std::string& name, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{Self(), "--child", name};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

namespace {

// A child spawned from this program starts with this program's memory as
// its own most (the kernel keeps the high mark across the exec), so the
// peak is taken by time(1), whose own child starts small.
constexpr const char* kTime = "/usr/bin/time";

int64_t ReadKilobytes(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return 0;
    long long kilobytes = 0;
    const int read = std::fscanf(file, "%lld", &kilobytes);
    std::fclose(file);
    return read == 1 ? kilobytes : 0;
}

} // namespace

Run Start(std::vector<std::string> command, const std::vector<std::string>& environment)
{
    char peakFile[] = "/tmp/qm-bench-peak-XXXXXX";
    const int peakDescriptor = mkstemp(peakFile);
    const bool timed = peakDescriptor >= 0 && access(kTime, X_OK) == 0;
    // Only the name is needed from here on, since time(1) opens the file itself.
    if (peakDescriptor >= 0) close(peakDescriptor);
    if (timed) command.insert(command.begin(), {kTime, "-f", "%M", "-o", peakFile});
    std::vector<std::string> variables;
    for (char** at = environ; *at; ++at)
        variables.emplace_back(*at);
    variables.insert(variables.end(), environment.begin(), environment.end());
    // The pointers lead into the strings of command and variables, so neither vector may change
    // before the spawn.
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    run.startedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // time(1) reports kilobytes: 2048 becomes 2,097,152 bytes.
    run.peakBytes = (timed ? ReadKilobytes(peakFile) : 0) * 1024;
    if (peakDescriptor >= 0) unlink(peakFile);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace childprocess
