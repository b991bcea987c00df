/*
 * Records an exception's message, number and call stack at the moment it is constructed.
 * CaptureStack takes at most 24 frames, and Demangle makes each one readable where it can.
 */
#include "Exceptions.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <QStringList>

namespace {

QString Demangle(const char* frame)
{
    // backtrace_symbols gives "binary(mangled+0x12) [0xaddr]".
    const std::string text(frame);
    const auto open = text.find('(');
    const auto plus = text.find('+', open == std::string::npos ? 0 : open);
    // "app(_Z3foov+0x12)" has its marks at 3 and 11, which gives "_Z3foov". "app(+0x12)" has no
    // name between them, so the frame is returned whole.
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1)
        return QString::fromLocal8Bit(frame);
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name) return QString::fromStdString(mangled);
    return QString::fromUtf8(name.get());
}

QStringList CaptureStack()
{
    void* frames[24];
    const int count = backtrace(frames, 24);
    // The strings lie in the same block as the array, so one free() releases them all.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    QStringList stack;
    if (!symbols) return stack;
    // Skip this helper and the exception constructor.
    for (int i = 2; i < count; ++i)
        stack << Demangle(symbols.get()[i]);
    return stack;
}

} // namespace

RuntimeException::RuntimeException(QString message, int errorNumber)
    : m_message(std::move(message)), m_errorNumber(errorNumber), m_stack(CaptureStack()),
      m_what(m_message.toStdString())
{
}
