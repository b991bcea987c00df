#pragma once

#include <QString>
#include <utility>

// Named re-entry guards ("busy keys"), shared by every thread of the process.
// A key is either busy or free; there is no count.
namespace VizuConstUtil_Busy {

// Creates a new, empty registry (dropping any earlier one).
void Setup();
bool IsBusy(const QString& key);
// True when the key was free and is now busy; the test and the mark are one step.
bool SetBusy(const QString& key);
void SetFree(const QString& key);
// Frees every key.
void ClearBusyStates();

// Frees the key when the scope ends, however it ends; the key is taken before.
class Hold
{
public:
    explicit Hold(QString key) : m_Key(std::move(key)) {}
    ~Hold() { SetFree(m_Key); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    QString m_Key;
};

} // namespace VizuConstUtil_Busy
