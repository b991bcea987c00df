// The file the recipient starts: "parcelmate" in the carried folder, run by a
// double-click in any file manager or from a terminal. It checks that this
// computer can run the program (lib/<program> beside it) and starts it; on
// one that cannot, the dynamic linker would end the program with one line
// that a start from the file manager never shows, so this says why instead,
// on the terminal and in the first window the desktop can show.
//
// Linked statically against musl, it needs nothing of the system it runs on,
// not even a C library of some version: it starts on any x86-64 Linux, also
// on one too old for the program. It speaks the language the program would
// speak: the program's stored choice, else the environment as Qt reads it.
#define _GNU_SOURCE
#include <ctype.h>
#include <dirent.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#ifndef QM_CARRIED_PROGRAM
#error "QM_CARRIED_PROGRAM names the program's file in lib/"
#endif

enum { kWidth = 76, kMaxMissing = 64 };
// How long the dynamic linker's check may take: far longer than it does.
enum { kCheckSeconds = 10 };
// How long a display may take to take a connection.
enum { kDisplayMs = 3000 };
static const char kTitle[] = "Parcelmate";
static const char kPlatform[] = "plugins/platforms/libqxcb.so";
// Where Qt finds the folder's plugins; without it the program aborts.
static const char kQtConf[] = "lib/qt.conf";
static const char kDictionaries[] = "share/parcelmate/Resources/Dictionaries";
static const char kSystemDictionaries[] = "/usr/share/hunspell";
// "<library file> <Debian package>" for each library the program loads from
// the system, written when the folder was made.
static const char kSystemPackages[] = "lib/system-packages.txt";
// What a folder that lost a file of its own needs.
static const char kUnpackAgain[] = "Unpack the Parcelmate zip again.";
static const char kUnpackAgainGerman[] = "Entpacken Sie die Parcelmate-Zip-Datei erneut.";

// ---- Text ---------------------------------------------------------------------------------------

typedef struct
{
    char* data;
    size_t size;
    size_t capacity;
} Text;

static void Append(Text* text, const char* bytes, size_t count)
{
    if (text->size + count + 1 > text->capacity) {
        size_t capacity = text->capacity ? text->capacity : 256;
        while (capacity < text->size + count + 1)
            capacity *= 2;
        char* grown = realloc(text->data, capacity);
        if (!grown) abort();
        text->data = grown;
        text->capacity = capacity;
    }
    memcpy(text->data + text->size, bytes, count);
    text->size += count;
    text->data[text->size] = '\0';
}

static void Add(Text* text, const char* string)
{
    Append(text, string, strlen(string));
}

static void AddFormat(Text* text, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int count = vsnprintf(NULL, 0, format, arguments);
    va_end(arguments);
    if (count > 0) {
        char* line = malloc((size_t)count + 1);
        if (!line) abort();
        vsnprintf(line, (size_t)count + 1, format, again);
        Append(text, line, (size_t)count);
        free(line);
    }
    va_end(again);
}

static const char* Of(const Text* text)
{
    return text->data ? text->data : "";
}

static char* Joined(const char* folder, const char* name)
{
    Text path = {0};
    AddFormat(&path, "%s/%s", folder, name);
    return path.data;
}

// ---- Language -----------------------------------------------------------------------------------

static bool german;

static const char* Say(const char* english, const char* inGerman)
{
    return german ? inGerman : english;
}

typedef struct
{
    char language[16];
    char territory[16];
    bool specific; // names a territory or a script
} LocaleName;

// "de", "de_DE.UTF-8", "de-DE@euro", "de_Latn_DE": the language in lower
// case (German's three-letter codes as "de"), the territory in upper case.
static LocaleName ParseLocale(const char* name)
{
    LocaleName parsed = {{0}, {0}, false};
    char part[3][16] = {{0}};
    int parts = 0;
    size_t length = 0;
    for (const char* c = name; *c && *c != '.' && *c != '@' && parts < 3; ++c) {
        if (*c == '_' || *c == '-') {
            ++parts;
            length = 0;
        } else if (length + 1 < sizeof part[0]) {
            part[parts][length++] = *c;
        }
    }
    for (size_t i = 0; part[0][i]; ++i)
        parsed.language[i] = (char)tolower((unsigned char)part[0][i]);
    if (!strcmp(parsed.language, "deu") || !strcmp(parsed.language, "ger")) strcpy(parsed.language, "de");
    // A script ("Latn") may stand before the territory.
    const char* territory = strlen(part[1]) == 4 ? part[2] : part[1];
    for (size_t i = 0; territory[i] && i + 1 < sizeof parsed.territory; ++i)
        parsed.territory[i] = (char)toupper((unsigned char)territory[i]);
    parsed.specific = strlen(part[1]) >= 2;
    return parsed;
}

static bool IsGermanOfGermany(const LocaleName* locale)
{
    if (strcmp(locale->language, "de") != 0) return false;
    const char* territory = locale->territory;
    return !*territory || !strcmp(territory, "DE") || !strcmp(territory, "DEU") || !strcmp(territory, "276");
}

static const char* Environment(const char* name)
{
    const char* value = getenv(name);
    return value && *value ? value : NULL;
}

// As Qt reads the environment: the first of LC_ALL, LC_MESSAGES and LANG;
// unless that is "C" or "POSIX", the first entry of LANGUAGE goes before it
// where it names another language or says more.
static bool EnvironmentIsGerman(void)
{
    const char* locale = Environment("LC_ALL");
    if (!locale) locale = Environment("LC_MESSAGES");
    if (!locale) locale = Environment("LANG");
    if (!locale || !strcmp(locale, "C") || !strcmp(locale, "POSIX")) return false;
    const LocaleName chosen = ParseLocale(locale);
    const char* languages = Environment("LANGUAGE");
    if (languages && *languages != ':') {
        char first[64] = {0};
        const size_t length = strcspn(languages, ":");
        memcpy(first, languages, length < sizeof first - 1 ? length : sizeof first - 1);
        const LocaleName entry = ParseLocale(first);
        if (entry.specific || strcmp(entry.language, chosen.language) != 0) return IsGermanOfGermany(&entry);
    }
    return IsGermanOfGermany(&chosen);
}

static void Trim(char* text)
{
    size_t length = strlen(text);
    while (length && strchr(" \t\r\n\v\f", text[length - 1]))
        text[--length] = '\0';
    const size_t lead = strspn(text, " \t\r\n\v\f");
    memmove(text, text + lead, length - lead + 1);
}

// The language the program stored in its data folder, once it has run.
static bool StoredLanguage(bool* isGerman)
{
    Text path = {0};
    const char* data = Environment("XDG_DATA_HOME");
    if (data)
        Add(&path, data);
    else if (Environment("HOME"))
        AddFormat(&path, "%s/.local/share", Environment("HOME"));
    else
        return false;
    Add(&path, "/Kelderan/Parcelmate/Parcelmate.Language");
    // A regular file only: a FIFO put there would keep the start waiting for a writer.
    const int file = open(Of(&path), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    free(path.data);
    if (file < 0) return false;
    struct stat held;
    char code[64] = {0};
    const ssize_t count =
        fstat(file, &held) == 0 && S_ISREG(held.st_mode) ? read(file, code, sizeof code - 1) : -1;
    close(file);
    if (count <= 0) return false;
    code[count] = '\0';
    Trim(code);
    if (!strcasecmp(code, "de_DE")) {
        *isGerman = true;
        return true;
    }
    if (!strcasecmp(code, "en_US")) {
        *isGerman = false;
        return true;
    }
    return false;
}

// ---- Programs run ---------------------------------------------------------------------------------

// The program running now, the leader of a process group of its own: a
// signal that ends the launcher ends it and whatever it started.
static volatile sig_atomic_t runningGroup;
static const int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

static void EndWithTheLauncher(int signal)
{
    const pid_t group = (pid_t)runningGroup;
    if (group > 0) kill(-group, SIGKILL);
    struct sigaction plain = {0};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, NULL);
    raise(signal);
}

static void CatchEndSignals(void)
{
    struct sigaction caught = {0};
    caught.sa_handler = EndWithTheLauncher;
    sigemptyset(&caught.sa_mask);
    for (size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i)
        sigaction(kEndSignals[i], &caught, NULL);
}

static sigset_t EndSignalSet(void)
{
    sigset_t signals;
    sigemptyset(&signals);
    for (size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i)
        sigaddset(&signals, kEndSignals[i]);
    return signals;
}

static long long Milliseconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// What it printed: the lines of ldd, a dialog's answer. More is not kept.
enum { kMaxOutput = 1 << 20 };
// The status of a program that did not end within its time: it was ended.
enum { kTimedOut = -1 };

// Reads what the child prints until it closes its end or the deadline
// passes; false when the deadline passed (deadline < 0: none).
static bool ReadUntil(int channel, long long deadline, Text* output)
{
    char buffer[4096];
    for (;;) {
        const long long left = deadline < 0 ? -1 : deadline - Milliseconds();
        if (deadline >= 0 && left <= 0) return false;
        struct pollfd ready = {channel, POLLIN, 0};
        const int polled = poll(&ready, 1, left < 0 ? -1 : (int)left);
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) return true;
        if (polled == 0) return false;
        const ssize_t count = read(channel, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return true;
        if (output->size < kMaxOutput) Append(output, buffer, (size_t)count);
    }
}

// Whether the child ended before the deadline (deadline < 0: none).
static bool WaitUntil(pid_t child, long long deadline, int* status)
{
    for (;;) {
        const pid_t ended = waitpid(child, status, deadline < 0 ? 0 : WNOHANG);
        if (ended == child) return true;
        if (ended < 0 && errno != EINTR) return true;
        if (deadline >= 0 && Milliseconds() >= deadline) return false;
        if (ended == 0) {
            const struct timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, NULL);
        }
    }
}

// Runs the program found on the search path, with the "NAME=value"
// settings (NULL-terminated, or none) added to its environment, in a
// process group of its own, and waits for it, for at most limitSeconds when
// that is above 0; its exit status, 127 when it could not be started, 128 +
// the signal that ended it, kTimedOut when it was ended at its limit (with
// all it started). What it prints is kept in output when given, else dropped.
static int RunWith(char* const arguments[], char* const settings[], Text* output, int limitSeconds)
{
    int channel[2] = {-1, -1};
    if (output && pipe2(channel, O_CLOEXEC) != 0) return 127;
    // No end signal comes between the start and the group's being known.
    const sigset_t ends = EndSignalSet();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &ends, &before);
    const pid_t child = fork();
    if (child < 0) {
        sigprocmask(SIG_SETMASK, &before, NULL);
        return 127;
    }
    if (child == 0) {
        setpgid(0, 0);
        struct sigaction plain = {0};
        plain.sa_handler = SIG_DFL;
        for (size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i)
            sigaction(kEndSignals[i], &plain, NULL);
        sigprocmask(SIG_SETMASK, &before, NULL);
        const int nothing = open("/dev/null", O_RDWR);
        const int into = output ? channel[1] : nothing;
        dup2(nothing, STDIN_FILENO);
        dup2(into, STDOUT_FILENO);
        dup2(into, STDERR_FILENO);
        for (; settings && *settings; ++settings)
            putenv(*settings);
        execvp(arguments[0], arguments);
        _exit(127);
    }
    setpgid(child, child);
    runningGroup = child;
    sigprocmask(SIG_SETMASK, &before, NULL);
    const long long deadline = limitSeconds > 0 ? Milliseconds() + limitSeconds * 1000LL : -1;
    bool inTime = true;
    if (output) {
        close(channel[1]);
        inTime = ReadUntil(channel[0], deadline, output);
        close(channel[0]);
    }
    int status = 0;
    if (inTime) inTime = WaitUntil(child, deadline, &status);
    if (!inTime) {
        kill(-child, SIGKILL);
        WaitUntil(child, -1, &status);
    }
    runningGroup = 0;
    if (!inTime) return kTimedOut;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

static int Run(char* const arguments[], Text* output)
{
    return RunWith(arguments, NULL, output, 0);
}

// The dynamic linker's answers, in its own words whatever the language, and bounded in time.
static int AskLdd(char* const arguments[], Text* output)
{
    char* plain[] = {"LC_ALL=C", NULL};
    return RunWith(arguments, plain, output, kCheckSeconds);
}

// ---- Files of the folder ----------------------------------------------------------------------------

// Opens a regular file to read, never waiting: a FIFO in its place would
// keep the start waiting for a writer. -1 with errno EINVAL for anything
// else than a regular file.
static int OpenRegular(const char* path)
{
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return -1;
    struct stat held;
    if (fstat(file, &held) != 0 || !S_ISREG(held.st_mode)) {
        close(file);
        errno = EINVAL;
        return -1;
    }
    return file;
}

// ---- Reasons --------------------------------------------------------------------------------------

// Names without repeats, at most kMaxMissing of them.
typedef struct
{
    char* names[kMaxMissing];
    int count;
} Names;

static void AddName(Names* names, const char* name, size_t length)
{
    for (int i = 0; i < names->count; ++i)
        if (strlen(names->names[i]) == length && !strncmp(names->names[i], name, length)) return;
    if (names->count == kMaxMissing) return;
    names->names[names->count++] = strndup(name, length);
}

static int ByName(const void* left, const void* right)
{
    return strcmp(*(char* const*)left, *(char* const*)right);
}

static void Sort(Names* names)
{
    qsort(names->names, (size_t)names->count, sizeof names->names[0], ByName);
}

typedef struct
{
    const char* machine;   // not NULL: not an x86-64 PC
    char loader[PATH_MAX]; // the program's dynamic linker, when this system has none there
    char cLibrary[64];     // its version, when older than the program needs
    bool oldCxx;
    Names missing;           // libraries the dynamic linker does not find
    Names lost;              // files of the folder that are not there, by their place in it
    Names notOrdinary;       // files of the folder that are no regular file, by their place in it
    bool checkTooLong;       // the dynamic linker's check did not end in time
    bool noDisplay;          // no X display to show the program's windows on
    char silentDisplay[256]; // the X display named, when it does not answer
} Reasons;

static bool TooOld(const Reasons* reasons)
{
    return reasons->machine || reasons->loader[0] || reasons->cLibrary[0] || reasons->oldCxx;
}
static bool Found(const Reasons* reasons)
{
    return TooOld(reasons) || reasons->missing.count > 0 || reasons->lost.count > 0 ||
           reasons->notOrdinary.count > 0 || reasons->checkTooLong || reasons->noDisplay ||
           reasons->silentDisplay[0];
}

static void CLibraryVersion(Reasons* reasons)
{
    char* arguments[] = {"ldd", "--version", NULL};
    Text answer = {0};
    AskLdd(arguments, &answer);
    const char* text = Of(&answer);
    const size_t line = strcspn(text, "\n");
    size_t start = line;
    while (start && text[start - 1] != ' ')
        --start;
    const size_t length = line - start;
    if (length && length < sizeof reasons->cLibrary)
        memcpy(reasons->cLibrary, text + start, length);
    else
        strcpy(reasons->cLibrary, Say("unknown", "unbekannt"));
    free(answer.data);
}

// The dynamic linker the program names (its ELF interpreter), when it names one.
static bool InterpreterOf(const char* program, char* interpreter, size_t size)
{
    const int file = OpenRegular(program);
    if (file < 0) return false;
    Elf64_Ehdr header;
    bool found = false;
    if (pread(file, &header, sizeof header, 0) == (ssize_t)sizeof header &&
        !memcmp(header.e_ident, ELFMAG, SELFMAG) && header.e_ident[EI_CLASS] == ELFCLASS64 &&
        header.e_phentsize == sizeof(Elf64_Phdr)) {
        for (int i = 0; !found && i < header.e_phnum; ++i) {
            Elf64_Phdr segment;
            if (pread(file, &segment, sizeof segment,
                      (off_t)(header.e_phoff + (Elf64_Off)i * sizeof segment)) != (ssize_t)sizeof segment)
                break;
            if (segment.p_type != PT_INTERP) continue;
            if (segment.p_filesz == 0 || segment.p_filesz > size) break;
            found = pread(file, interpreter, segment.p_filesz, (off_t)segment.p_offset) ==
                    (ssize_t)segment.p_filesz;
            interpreter[segment.p_filesz - 1] = '\0';
        }
    }
    close(file);
    return found;
}

// The place of a path in the folder ("lib/qt.conf"); the path itself elsewhere.
static const char* InFolder(const char* folder, const char* path)
{
    const size_t length = strlen(folder);
    return !strncmp(path, folder, length) && path[length] == '/' ? path + length + 1 : path;
}

// Every file below the folder's part (lib/, plugins/) is a regular file,
// through a link too: the dynamic linker and Qt would wait on a FIFO for ever.
static void CheckFilesBelow(const char* folder, const char* part, Reasons* reasons)
{
    char* path = Joined(folder, part);
    DIR* listing = opendir(path);
    if (!listing) {
        free(path);
        return;
    }
    for (struct dirent* entry; (entry = readdir(listing));) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) continue;
        char* inner = Joined(part, entry->d_name);
        char* full = Joined(folder, inner);
        struct stat here;
        struct stat target;
        if (lstat(full, &here) == 0 && S_ISDIR(here.st_mode)) {
            CheckFilesBelow(folder, inner, reasons);
        } else if (stat(full, &target) != 0) {
            AddName(&reasons->lost, inner, strlen(inner));
        } else if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
            AddName(&reasons->notOrdinary, inner, strlen(inner));
        }
        free(full);
        free(inner);
    }
    closedir(listing);
    free(path);
}

// What Qt cannot start without, and what stands in the place of a file.
static void CheckFolder(const char* folder, Reasons* reasons)
{
    CheckFilesBelow(folder, "lib", reasons);
    CheckFilesBelow(folder, "plugins", reasons);
    const char* needed[] = {kQtConf, kPlatform};
    for (size_t i = 0; i < sizeof needed / sizeof needed[0]; ++i) {
        char* path = Joined(folder, needed[i]);
        struct stat held;
        if (stat(path, &held) != 0) AddName(&reasons->lost, needed[i], strlen(needed[i]));
        free(path);
    }
    Sort(&reasons->lost);
    Sort(&reasons->notOrdinary);
}

// A line of the dynamic linker's list, in its own words (LC_ALL=C).
static void ReadLddLine(const char* folder, const char* line, Reasons* reasons, bool* oldC)
{
    if (strstr(line, "' not found")) {
        if (strstr(line, "version `GLIBC_")) *oldC = true;
        if (strstr(line, "version `GLIBCXX_") || strstr(line, "version `CXXABI_")) reasons->oldCxx = true;
    }
    if (strstr(line, " => not found")) {
        const char* name = line + strspn(line, " \t");
        AddName(&reasons->missing, name, strcspn(name, " \t"));
    }
    // "ldd: <file>: No such file or directory": a file it was given is not there.
    static const char kGone[] = ": No such file or directory";
    const size_t length = strlen(line);
    if (!strncmp(line, "ldd: ", 5) && length > 5 + sizeof kGone - 1 &&
        !strcmp(line + length - (sizeof kGone - 1), kGone)) {
        char* file = strndup(line + 5, length - 5 - (sizeof kGone - 1));
        const char* place = InFolder(folder, file);
        AddName(&reasons->lost, place, strlen(place));
        free(file);
    }
}

// The folder's own files, then the dynamic linker's list (through ldd) of
// what the program and Qt's display plugin load. Without ldd the start
// itself has to tell.
static Reasons FindReasons(const char* folder, const char* program, const char* platform)
{
    Reasons reasons = {0};
    static struct utsname system;
    if (uname(&system) == 0 && strcmp(system.machine, "x86_64") != 0) {
        reasons.machine = system.machine;
        return reasons;
    }
    CheckFolder(folder, &reasons);
    // The dynamic linker would wait on such a file for ever.
    if (reasons.notOrdinary.count) return reasons;
    // A system of another C library (musl's, or one kept elsewhere) lacks the
    // linker the program names: nothing of it could start, ldd cannot tell.
    char loader[PATH_MAX];
    if (InterpreterOf(program, loader, sizeof loader) && access(loader, X_OK) != 0) {
        strcpy(reasons.loader, loader);
        return reasons;
    }
    char* arguments[] = {"ldd", (char*)program, (char*)platform, NULL};
    Text answer = {0};
    reasons.checkTooLong = AskLdd(arguments, &answer) == kTimedOut;
    bool oldC = false;
    for (char* line = answer.data; line && *line;) {
        char* end = strchr(line, '\n');
        if (end) *end = '\0';
        ReadLddLine(folder, line, &reasons, &oldC);
        line = end ? end + 1 : NULL;
    }
    free(answer.data);
    if (oldC) CLibraryVersion(&reasons);
    Sort(&reasons.missing);
    Sort(&reasons.lost);
    return reasons;
}

// The Debian package that brings the library, from the folder's list.
static bool PackageOf(const char* folder, const char* library, char* package, size_t size)
{
    char* path = Joined(folder, kSystemPackages);
    const int file = OpenRegular(path);
    free(path);
    FILE* list = file < 0 ? NULL : fdopen(file, "r");
    if (!list) {
        if (file >= 0) close(file);
        return false;
    }
    char line[512];
    bool found = false;
    while (!found && fgets(line, sizeof line, list)) {
        char name[256], brought[256];
        if (sscanf(line, "%255s %255s", name, brought) == 2 && !strcmp(name, library) &&
            strlen(brought) < size) {
            strcpy(package, brought);
            found = true;
        }
    }
    fclose(list);
    return found;
}

// ---- The display ----------------------------------------------------------------------------------

// Whether a connection to the socket is taken within kDisplayMs.
static bool Connects(int domain, const struct sockaddr* address, socklen_t length)
{
    const int connection = socket(domain, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection < 0) return false;
    bool taken = connect(connection, address, length) == 0 || errno == EAGAIN;
    if (!taken && errno == EINPROGRESS) {
        struct pollfd ready = {connection, POLLOUT, 0};
        int failure = 0;
        socklen_t size = sizeof failure;
        taken = poll(&ready, 1, kDisplayMs) == 1 &&
                getsockopt(connection, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
    }
    close(connection);
    return taken;
}

// The local X server of that number, at its abstract socket or its file.
static bool LocalServerAnswers(long number)
{
    struct sockaddr_un address = {0};
    address.sun_family = AF_UNIX;
    const int written =
        snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "/tmp/.X11-unix/X%ld", number);
    if (written <= 0 || (size_t)written >= sizeof address.sun_path - 1) return false;
    const socklen_t abstract = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + 1 + (size_t)written);
    if (Connects(AF_UNIX, (const struct sockaddr*)&address, abstract)) return true;
    memmove(address.sun_path, address.sun_path + 1, (size_t)written + 1);
    return Connects(AF_UNIX, (const struct sockaddr*)&address, (socklen_t)sizeof address);
}

static bool RemoteServerAnswers(const char* host, long number)
{
    // A display's port is 6000 and its number; past the ports there is none.
    if (number > 65535 - 6000) return false;
    char port[24];
    snprintf(port, sizeof port, "%ld", 6000 + number);
    struct addrinfo wanted = {0};
    wanted.ai_socktype = SOCK_STREAM;
    struct addrinfo* found = NULL;
    if (getaddrinfo(host, port, &wanted, &found) != 0) return false;
    bool answers = false;
    for (const struct addrinfo* at = found; at && !answers; at = at->ai_next)
        answers = Connects(at->ai_family, at->ai_addr, at->ai_addrlen);
    freeaddrinfo(found);
    return answers;
}

// Whether an X server takes a connection at the display the name gives
// ("[host]:number[.screen]", "unix:number"). A name of another form is taken
// to answer: the program's own start tells then.
static bool DisplayAnswers(const char* display)
{
    const char* colon = strrchr(display, ':');
    if (!colon || colon == display + strlen(display) - 1) return true;
    char* end = NULL;
    const long number = strtol(colon + 1, &end, 10);
    if (end == colon + 1 || number < 0 || (*end && *end != '.')) return true;
    char host[256] = {0};
    const size_t length = (size_t)(colon - display);
    if (length >= sizeof host || strchr(display, '/')) return true;
    memcpy(host, display, length);
    if (!host[0] || !strcmp(host, "unix")) return LocalServerAnswers(number);
    return RemoteServerAnswers(host, number);
}

static bool HasWord(const char* words, const char* word)
{
    const size_t length = strlen(word);
    for (const char* at = words; (at = strstr(at, word)); at += length)
        if ((at == words || at[-1] == ' ') && (at[length] == ' ' || !at[length])) return true;
    return false;
}

static void AddReasonLine(Text* message, const char* line)
{
    AddFormat(message, "%s\n", line);
}

// One line naming the files: "This file ...: a." or "These files ...: a, b."
static void AddNames(Text* message, const Names* names, const char* one, const char* several)
{
    if (!names->count) return;
    Add(message, names->count == 1 ? one : several);
    for (int i = 0; i < names->count; ++i) {
        Add(message, i ? ", " : "");
        Add(message, names->names[i]);
    }
    Add(message, ".\n");
}

// What to do: a system too old cannot be helped, only named; otherwise each
// thing that is missing is brought back.
static void AddAdvice(Text* message, const Reasons* reasons, const char* packages, bool carriedMissing)
{
    if (TooOld(reasons)) {
        AddReasonLine(
            message,
            Say("Parcelmate runs on Linux on a 64-bit PC (x86-64) with the C library 2.35, the C++ "
                "run-time of GCC 12 and OpenSSL 3 or later: Debian 12, Ubuntu 22.04, Fedora 36 or "
                "later.",
                "Parcelmate läuft unter Linux auf einem 64-Bit-PC (x86-64) mit der C-Bibliothek 2.35, "
                "der C++-Laufzeitbibliothek von GCC 12 und OpenSSL 3 oder neuer: Debian 12, Ubuntu "
                "22.04, Fedora 36 oder neuer."));
        return;
    }
    if (carriedMissing || reasons->lost.count || reasons->notOrdinary.count)
        AddReasonLine(message, Say(kUnpackAgain, kUnpackAgainGerman));
    else if (reasons->checkTooLong)
        AddReasonLine(message, Say("Start Parcelmate again; if it does not start then either, unpack the "
                                   "Parcelmate zip again.",
                                   "Starten Sie Parcelmate erneut; startet es auch dann nicht, entpacken Sie "
                                   "die Parcelmate-Zip-Datei erneut."));
    if (*packages)
        AddFormat(message,
                  Say("Install the missing packages, then start Parcelmate again. On Debian or Ubuntu, in a "
                      "terminal:\n    sudo apt install%s\n",
                      "Installieren Sie die fehlenden Pakete und starten Sie Parcelmate dann erneut. Unter "
                      "Debian oder Ubuntu, in einem Terminal:\n    sudo apt install%s\n"),
                  packages);
    if (reasons->noDisplay || reasons->silentDisplay[0])
        AddReasonLine(
            message, Say("Start Parcelmate in an X session, or in a Wayland session with XWayland (on Debian "
                         "or Ubuntu: sudo apt install xwayland).",
                         "Starten Sie Parcelmate in einer X-Sitzung oder in einer Wayland-Sitzung mit "
                         "XWayland (unter Debian oder Ubuntu: sudo apt install xwayland)."));
}

static Text Explain(const Reasons* reasons, const char* folder)
{
    Text message = {0};
    AddReasonLine(&message, Say("Parcelmate cannot start on this computer:",
                                "Parcelmate kann auf diesem Computer nicht starten:"));
    if (reasons->machine)
        AddFormat(&message,
                  Say("This computer is not a 64-bit PC (x86-64) but %s.\n",
                      "Dieser Computer ist kein 64-Bit-PC (x86-64), sondern %s.\n"),
                  reasons->machine);
    if (reasons->loader[0])
        AddFormat(&message,
                  Say("It has no GNU C library: the dynamic linker %s is missing.\n",
                      "Er hat keine GNU-C-Bibliothek: Der dynamische Linker %s fehlt.\n"),
                  reasons->loader);
    if (reasons->cLibrary[0])
        AddFormat(&message,
                  Say("Its C library is version %s, older than 2.35.\n",
                      "Seine C-Bibliothek hat die Version %s, älter als 2.35.\n"),
                  reasons->cLibrary);
    if (reasons->oldCxx)
        AddReasonLine(&message,
                      Say("Its C++ run-time is older than that of GCC 12 (GLIBCXX_3.4.30, CXXABI_1.3.13).",
                          "Seine C++-Laufzeitbibliothek ist älter als die von GCC 12 (GLIBCXX_3.4.30, "
                          "CXXABI_1.3.13)."));
    AddNames(&message, &reasons->notOrdinary,
             Say("This file of the folder is not an ordinary file: ",
                 "Diese Datei des Ordners ist keine gewöhnliche Datei: "),
             Say("These files of the folder are not ordinary files: ",
                 "Diese Dateien des Ordners sind keine gewöhnlichen Dateien: "));
    AddNames(&message, &reasons->lost,
             Say("This file of the folder is missing: ", "Diese Datei des Ordners fehlt: "),
             Say("These files of the folder are missing: ", "Diese Dateien des Ordners fehlen: "));
    // The libraries the folder's list leaves to the system are named with
    // their package; any other travels in the folder, which lost it.
    Text packages = {0};
    bool carriedMissing = false;
    if (reasons->missing.count) {
        Add(&message, reasons->missing.count == 1
                          ? Say("This library is missing: ", "Diese Bibliothek fehlt: ")
                          : Say("These libraries are missing: ", "Diese Bibliotheken fehlen: "));
        for (int i = 0; i < reasons->missing.count; ++i) {
            char package[256];
            Add(&message, i ? ", " : "");
            Add(&message, reasons->missing.names[i]);
            if (!PackageOf(folder, reasons->missing.names[i], package, sizeof package)) {
                carriedMissing = true;
                continue;
            }
            AddFormat(&message, Say(" (Debian package %s)", " (Debian-Paket %s)"), package);
            if (!HasWord(Of(&packages), package)) AddFormat(&packages, " %s", package);
        }
        Add(&message, ".\n");
    }
    if (reasons->checkTooLong)
        AddFormat(&message,
                  Say("The dynamic linker's check of the program (ldd) did not end within %d seconds.\n",
                      "Die Prüfung des Programms durch den dynamischen Linker (ldd) endete nicht innerhalb "
                      "von %d Sekunden.\n"),
                  kCheckSeconds);
    if (reasons->noDisplay)
        AddReasonLine(&message, Say("This session has no X display, which Parcelmate needs (on a Wayland "
                                    "desktop: XWayland).",
                                    "Diese Sitzung hat keine X-Anzeige, die Parcelmate braucht (auf einem "
                                    "Wayland-Desktop: XWayland)."));
    if (reasons->silentDisplay[0])
        AddFormat(&message,
                  Say("The X display %s does not answer, and Parcelmate needs one (on a Wayland desktop: "
                      "XWayland).\n",
                      "Die X-Anzeige %s antwortet nicht, und Parcelmate braucht eine (auf einem "
                      "Wayland-Desktop: XWayland).\n"),
                  reasons->silentDisplay);
    Add(&message, "\n");
    AddAdvice(&message, reasons, Of(&packages), carriedMissing);
    free(packages.data);
    return message;
}

// On the terminal and in a window (below).
static void Tell(const char* text);

// ---- Spelling -----------------------------------------------------------------------------------------

// Both files of the dictionary can be read; else the first that cannot, in unreadable.
static bool DictionaryReadable(const char* folder, const char* name, char** unreadable)
{
    const char* kinds[] = {"aff", "dic"};
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i) {
        Text path = {0};
        AddFormat(&path, "%s/%s.%s", folder, name, kinds[i]);
        const int file = OpenRegular(Of(&path));
        char first;
        const bool read = file >= 0 && pread(file, &first, 1, 0) == 1;
        if (file >= 0) close(file);
        if (!read) {
            if (unreadable)
                *unreadable = path.data;
            else
                free(path.data);
            return false;
        }
        free(path.data);
    }
    return true;
}

// The program checks spelling in the system's dictionary of its language, or
// in the one the folder carries (QM_SPELL_DICTIONARIES names one folder in
// their place). One it cannot read turns spelling off: the recipient is told
// so before the program starts.
static void TellUnreadableDictionary(const char* folder)
{
    const char* name = german ? "de_DE" : "en_US";
    const char* chosen = Environment("QM_SPELL_DICTIONARIES");
    if (!chosen && DictionaryReadable(kSystemDictionaries, name, NULL)) return;
    char* carried = Joined(folder, kDictionaries);
    char* unreadable = NULL;
    if (!DictionaryReadable(chosen ? chosen : carried, name, &unreadable)) {
        Text message = {0};
        AddFormat(
            &message,
            Say("Parcelmate will not check spelling: its dictionary %s cannot be read.",
                "Parcelmate prüft die Rechtschreibung nicht: Sein Wörterbuch %s lässt sich nicht lesen."),
            unreadable);
        if (!chosen) AddFormat(&message, " %s", Say(kUnpackAgain, kUnpackAgainGerman));
        Add(&message, "\n");
        Tell(Of(&message));
        free(message.data);
        free(unreadable);
    }
    free(carried);
}

// ---- Showing the reason -----------------------------------------------------------------------------

// Lines a window of the desktop's width can show: broken at the last blank
// within kWidth characters.
static Text Folded(const char* text)
{
    Text folded = {0};
    while (*text) {
        const size_t line = strcspn(text, "\n");
        size_t start = 0;
        while (line - start > 0) {
            size_t characters = 0, cut = 0, position = start;
            for (; position < line; ++position) {
                if ((text[position] & 0xC0) == 0x80) continue; // inside a UTF-8 sequence
                if (characters == kWidth) break;
                if (text[position] == ' ') cut = position;
                ++characters;
            }
            if (position == line) cut = position;
            // A word longer than a line (a path) stays whole.
            if (cut <= start)
                for (cut = position; cut < line && text[cut] != ' ';)
                    ++cut;
            Append(&folded, text + start, cut - start);
            Add(&folded, "\n");
            start = cut < line && text[cut] == ' ' ? cut + 1 : cut;
        }
        if (line == 0) Add(&folded, "\n");
        text += line + (text[line] == '\n');
    }
    return folded;
}

static Text Markup(const char* text)
{
    Text escaped = {0};
    for (; *text; ++text) {
        if (*text == '&')
            Add(&escaped, "&amp;");
        else if (*text == '<')
            Add(&escaped, "&lt;");
        else if (*text == '>')
            Add(&escaped, "&gt;");
        else
            Append(&escaped, text, 1);
    }
    return escaped;
}

// xmessage's fonts are Latin-1.
static Text Latin1(const char* text)
{
    Text latin = {0};
    for (const unsigned char* c = (const unsigned char*)text; *c;) {
        unsigned code = *c;
        int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (more) code &= 0x3Fu >> more;
        ++c;
        for (; more && (*c & 0xC0) == 0x80; --more, ++c)
            code = (code << 6) | (*c & 0x3Fu);
        const char byte = (char)(code < 0x100 && !more ? code : '?');
        Append(&latin, &byte, 1);
    }
    return latin;
}

// Whether a way that has ended showed its window, by its exit status and what
// it printed. The user's answer is a window shown, closing it (Escape, the
// window's close button) too; only a way that could not show one (missing,
// refused by the display, failed to start) leaves it to the next.
typedef bool (*ShownBy)(int status, const char* output);

static bool EndedWell(int status, const char* output)
{
    (void)output;
    return status == 0;
}

// yad ends with 252 when its window is closed.
static bool YadShown(int status, const char* output)
{
    (void)output;
    return status == 0 || status == 252;
}

// xmessage ends with 1 when its window is closed, as when the toolkit cannot
// start it; then the toolkit says so in a line of its own ("Error: Can't open
// display: :0").
static bool XtShown(int status, const char* output)
{
    if (status == 0) return true;
    if (status != 1) return false;
    for (const char* line = output; *line;) {
        if (!strncmp(line, "Error: ", 7)) return false;
        line += strcspn(line, "\n");
        if (*line) ++line;
    }
    return true;
}

typedef struct
{
    char** arguments;
    char** settings; // added to its environment, NULL-terminated
    ShownBy shown;
    // What it prints is read only where it tells: a program that leaves a
    // helper running (a message bus) would keep the pipe open.
    bool readsOutput;
} Way;

static bool ShowInDialog(const char* message)
{
    Text markup = Markup(message);
    Text latin = Latin1(message);
    Text zenityText = {0}, yadText = {0};
    AddFormat(&zenityText, "--text=%s", Of(&markup));
    AddFormat(&yadText, "--text=%s", Of(&markup));
    char* zenity[] = {"zenity", "--error", "--title=Parcelmate", "--no-wrap", zenityText.data, NULL};
    // zenity ends with 1 both when its window is closed and when it cannot
    // open the display: a closed window is told apart by a status of its own.
    char* zenityClosed[] = {"ZENITY_ESC=0", NULL};
    char* kdialog[] = {"kdialog", "--title", (char*)kTitle, "--error", (char*)message, NULL};
    char* yad[] = {"yad", "--error", "--title=Parcelmate", yadText.data, "--button=OK", NULL};
    // Its button reads in the message's language too; it answers 0, as its own does.
    Text button = Latin1(Say("OK:0", "Schließen:0"));
    char* xmessage[] = {"xmessage", "-center",   "-title",   (char*)kTitle,
                        "-buttons", button.data, latin.data, NULL};
    char* notify[] = {"notify-send", "--urgency=critical", "--app-name=Parcelmate",
                      (char*)kTitle, (char*)message,       NULL};
    const Way ways[] = {{zenity, zenityClosed, EndedWell, false},
                        {kdialog, NULL, EndedWell, false},
                        {yad, NULL, YadShown, false},
                        {xmessage, NULL, XtShown, true},
                        {notify, NULL, EndedWell, false}};
    bool shown = false;
    for (size_t i = 0; !shown && i < sizeof ways / sizeof ways[0]; ++i) {
        Text output = {0};
        const int status =
            RunWith(ways[i].arguments, ways[i].settings, ways[i].readsOutput ? &output : NULL, 0);
        shown = ways[i].shown(status, Of(&output));
        free(output.data);
    }
    free(markup.data);
    free(latin.data);
    free(button.data);
    free(zenityText.data);
    free(yadText.data);
    return shown;
}

static void AddQuoted(Text* script, const char* text)
{
    Add(script, "'");
    for (; *text; ++text)
        if (*text == '\'')
            Add(script, "'\\''");
        else
            Append(script, text, 1);
    Add(script, "'");
}

// In a terminal window of its own, for a start from the file manager on a
// desktop without a dialog program: a script in a private folder shows the
// message, removes itself and waits for Enter.
static bool ShowInTerminal(const char* message)
{
    char folder[] = "/tmp/parcelmate-XXXXXX";
    if (!mkdtemp(folder)) return false;
    char* path = Joined(folder, "reason");
    Text script = {0};
    Add(&script, "#!/bin/sh\nprintf '%s\\n' ");
    AddQuoted(&script, message);
    Add(&script, "\nrm -rf ");
    AddQuoted(&script, folder);
    Add(&script, "\nprintf '%s' ");
    AddQuoted(&script, Say("Press Enter to close this window. ",
                           "Drücken Sie die Eingabetaste, um dieses Fenster zu schließen. "));
    Add(&script, "\nread answer\n");
    const int file = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    bool written = file >= 0 && write(file, script.data, script.size) == (ssize_t)script.size;
    if (file >= 0 && close(file) != 0) written = false;
    char* terminals[][4] = {{"x-terminal-emulator", "-e", path, NULL},
                            {"gnome-terminal", "--", path, NULL},
                            {"konsole", "-e", path, NULL},
                            {"xfce4-terminal", "-e", path, NULL},
                            {"xterm", "-e", path, NULL}};
    // A terminal whose window was closed may end with any status; the script
    // it ran has taken its folder away.
    bool shown = false;
    for (size_t i = 0; written && !shown && i < sizeof terminals / sizeof terminals[0]; ++i)
        shown = Run(terminals[i], NULL) == 0 || access(folder, F_OK) != 0;
    if (!shown) {
        unlink(path);
        rmdir(folder);
    }
    free(path);
    free(script.data);
    return shown;
}

// On the terminal, and where there is a desktop in a window: each way to
// show one is tried in turn until one has shown it.
static void Tell(const char* text)
{
    Text message = Folded(text);
    fputs(Of(&message), stderr);
    fflush(stderr);
    // A window needs no line end after the last line.
    while (message.size && message.data[message.size - 1] == '\n')
        message.data[--message.size] = '\0';
    // Started from a terminal, the reason is shown there already.
    if ((Environment("DISPLAY") || Environment("WAYLAND_DISPLAY")) && !ShowInDialog(Of(&message)) &&
        !isatty(STDERR_FILENO))
        ShowInTerminal(Of(&message));
    free(message.data);
}

// ---- Start --------------------------------------------------------------------------------------------

// The launcher's own file, also when it was started through a symbolic link.
static char* OwnPath(const char* started)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return started ? realpath(started, NULL) : NULL;
    path[length] = '\0';
    return strdup(path);
}

int main(int argc, char** argv)
{
    bool stored = false;
    german = StoredLanguage(&stored) ? stored : EnvironmentIsGerman();
    char* self = OwnPath(argc > 0 ? argv[0] : NULL);
    if (!self) {
        Text message = {0};
        AddFormat(&message,
                  Say("Parcelmate cannot find its own folder: %s.\n",
                      "Parcelmate findet seinen eigenen Ordner nicht: %s.\n"),
                  strerror(errno));
        Tell(Of(&message));
        return 127;
    }
    char* folder = strdup(self);
    *strrchr(folder, '/') = '\0';
    char* program = Joined(folder, "lib/" QM_CARRIED_PROGRAM);
    char* platform = Joined(folder, kPlatform);
    // What the launcher starts ends with it.
    CatchEndSignals();
    Reasons reasons = FindReasons(folder, program, platform);
    // Qt's X platform plugin, the one the folder carries, aborts without one
    // and without a server at the display named.
    const char* display = Environment("DISPLAY");
    reasons.noDisplay = !display;
    if (display && !DisplayAnswers(display))
        snprintf(reasons.silentDisplay, sizeof reasons.silentDisplay, "%s", display);
    if (Found(&reasons)) {
        Text message = Explain(&reasons, folder);
        Tell(Of(&message));
        return 1;
    }
    TellUnreadableDictionary(folder);
    char** arguments = calloc((size_t)(argc > 0 ? argc : 1) + 1, sizeof *arguments);
    if (!arguments) abort();
    arguments[0] = program;
    for (int i = 1; i < argc; ++i)
        arguments[i] = argv[i];
    execv(program, arguments);
    const int error = errno;
    Text message = {0};
    AddFormat(&message,
              Say("Parcelmate cannot start: its program %s cannot be run (%s). %s\n",
                  "Parcelmate kann nicht starten: Sein Programm %s lässt sich nicht ausführen (%s). %s\n"),
              program, strerror(error), Say(kUnpackAgain, kUnpackAgainGerman));
    Tell(Of(&message));
    return error == ENOENT ? 127 : 126;
}
