#include "FTFontName.h"

#include <memory>
#include <mutex>
#include <QHashFunctions>
#include <unordered_map>
#include <utility>

struct FTFontName::Entry
{
    QString name;
    // Counted under the table's lock: the last holder takes the name out.
    int64_t holders = 0;
};

namespace {

struct NameHash
{
    size_t operator()(const QString& name) const { return qHash(name); }
};

template <typename Entry> struct Table
{
    std::mutex lock;
    std::unordered_map<QString, std::unique_ptr<Entry>, NameHash> names;
};

// Never destroyed: runs held by objects that live until the program ends
// still let go of their names then.
template <typename Entry> Table<Entry>& Names()
{
    static Table<Entry>* const table = new Table<Entry>();
    return *table;
}

} // namespace

FTFontName::FTFontName(const QString& name)
{
    if (name.isEmpty()) return;
    Table<Entry>& table = Names<Entry>();
    const std::lock_guard guard(table.lock);
    std::unique_ptr<Entry>& entry = table.names[name];
    if (!entry) entry = std::make_unique<Entry>(Entry{name, 0});
    ++entry->holders;
    m_entry = entry.get();
}

FTFontName::FTFontName(const FTFontName& other) : m_entry(hold(other.m_entry)) {}

FTFontName& FTFontName::operator=(const FTFontName& other)
{
    if (m_entry == other.m_entry) return *this;
    Entry* const held = hold(other.m_entry);
    release(m_entry);
    m_entry = held;
    return *this;
}

FTFontName::FTFontName(FTFontName&& other) noexcept : m_entry(std::exchange(other.m_entry, nullptr)) {}

FTFontName& FTFontName::operator=(FTFontName&& other) noexcept
{
    if (this == &other) return *this;
    release(m_entry);
    m_entry = std::exchange(other.m_entry, nullptr);
    return *this;
}

FTFontName::~FTFontName()
{
    release(m_entry);
}

QString FTFontName::text() const
{
    return m_entry ? m_entry->name : QString();
}

FTFontName::Entry* FTFontName::hold(Entry* entry)
{
    if (!entry) return nullptr;
    Table<Entry>& table = Names<Entry>();
    const std::lock_guard guard(table.lock);
    ++entry->holders;
    return entry;
}

void FTFontName::release(Entry* entry)
{
    if (!entry) return;
    Table<Entry>& table = Names<Entry>();
    const std::lock_guard guard(table.lock);
    if (--entry->holders > 0) return;
    // The key is the entry's own name: copied first, as erasing drops it.
    const QString name = entry->name;
    table.names.erase(name);
}
