#pragma once

#include <QString>

// A style run's font name: one pointer to a name kept once for every run
// that holds it, since a long text holds millions of runs and few names. The
// name goes when its last holder does. Safe to copy and drop on any thread.
class FTFontName
{
public:
    FTFontName() = default;
    // None for the empty name.
    explicit FTFontName(const QString& name);
    FTFontName(const FTFontName& other);
    FTFontName& operator=(const FTFontName& other);
    FTFontName(FTFontName&& other) noexcept;
    FTFontName& operator=(FTFontName&& other) noexcept;
    ~FTFontName();

    bool isEmpty() const { return m_entry == nullptr; }
    // The name; the empty text for none.
    QString text() const;

private:
    struct Entry;
    static Entry* hold(Entry* entry);
    static void release(Entry* entry);

    Entry* m_entry = nullptr;
};
