/*
 * Carries SIGTERM, SIGHUP and SIGINT from a signal handler to the event loop through a pipe.
 * OnSignal writes one byte to g_WriteEnd, the notifier wakes on the read end, and Deliver drains
 * it with one received() per byte. Neither end blocks, so Deliver stops when the pipe is empty.
 */
#include "EndSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <QSocketNotifier>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t g_WriteEnd = -1;

void OnSignal(int signal)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte: a signal already waiting there ends the program.
    [[maybe_unused]] const ssize_t written = ::write(g_WriteEnd, &number, 1);
    errno = saved;
}

void Handle(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent)
{
    // Without a pipe no handler is installed, and the signals keep the action they had.
    if (::pipe2(m_Pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_Notifier = std::make_unique<QSocketNotifier>(m_Pipe[0], QSocketNotifier::Read);
    connect(m_Notifier.get(), &QSocketNotifier::activated, this, &EndSignals::Deliver);
    // Set before the handlers go in, so that the first signal finds a pipe to write to.
    g_WriteEnd = m_Pipe[1];
    Handle(OnSignal);
}

EndSignals::~EndSignals()
{
    if (m_Pipe[0] < 0) return;
    Handle(SIG_DFL);
    g_WriteEnd = -1;
    m_Notifier.reset();
    ::close(m_Pipe[0]);
    ::close(m_Pipe[1]);
}

QString EndSignals::Name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QStringLiteral("signal ") + QString::number(signal);
    }
}

void EndSignals::Deliver()
{
    if (m_Pipe[0] < 0) return;
    unsigned char number = 0;
    while (::read(m_Pipe[0], &number, 1) == 1)
        emit received(number);
}
