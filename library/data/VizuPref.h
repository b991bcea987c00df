#pragma once

#include "framework/Variant.h"

#include <cstdint>
#include <QString>
#include <string_view>

// One entry of a table of user preferences: the key as the preferences file
// stores it (files rely on the text, so it never changes), the type the
// program reads it as, and where its default comes from. The tables are
// library/data/VizuPrefs.h (the library's own keys) and model/base/QMPrefs.h
// (the program's). Entries are constants, so a table costs nothing at start-up
// and can be read from any static initializer.

enum class e_PrefType { Bool, Int32, Double, Text };

// Where an entry's default comes from, when the session declares its defaults.
enum class e_PrefDefault {
    Constant, // the entry's own value
    Desktop,  // a folder's path: the Desktop's, taken when the session sets up
    Dialog,   // an optional dialog's remembered answer: 0 (ask), and reset with the dialogs
    None,     // none declared: until it is set, the key reads as empty text
};

class VizuPrefEntry
{
public:
    // The stored key, without a copy of its text.
    QString Key() const;
    e_PrefType Type() const { return m_type; }
    e_PrefDefault DefaultKind() const { return m_default; }
    // The declared value: the entry's own for a constant, 0 for a dialog's
    // answer; nil for the others, whose default is not a constant.
    Variant DefaultValue() const;

    // The stored value as the store gives it, and a new one (saved now, or
    // with the next save of dirty preferences).
    Variant Read() const;
    void Write(const Variant& value, bool saveNow) const;

protected:
    struct Literal
    {
        bool flag = false;
        int32_t integer = 0;
        double number = 0;
        std::u16string_view text;
    };

    constexpr VizuPrefEntry(std::u16string_view key, e_PrefType type, e_PrefDefault kind, Literal value)
        : m_key(key), m_type(type), m_default(kind), m_value(value)
    {
    }

private:
    std::u16string_view m_key;
    e_PrefType m_type;
    e_PrefDefault m_default;
    Literal m_value;
};

namespace VizuPrefType {
template <typename T> struct Of;
template <> struct Of<bool>
{
    static constexpr e_PrefType kType = e_PrefType::Bool;
    using Literal = bool;
    static bool From(const Variant& value) { return value.ToBool(); }
};
template <> struct Of<int32_t>
{
    static constexpr e_PrefType kType = e_PrefType::Int32;
    using Literal = int32_t;
    static int32_t From(const Variant& value) { return value.ToInt32(); }
};
template <> struct Of<double>
{
    static constexpr e_PrefType kType = e_PrefType::Double;
    using Literal = double;
    static double From(const Variant& value) { return value.ToDouble(); }
};
template <> struct Of<QString>
{
    static constexpr e_PrefType kType = e_PrefType::Text;
    using Literal = std::u16string_view;
    static QString From(const Variant& value) { return value.ToText(); }
};
} // namespace VizuPrefType

// An entry read and written as a T: bool, int32_t, double or QString.
template <typename T> class VizuPref : public VizuPrefEntry
{
    using Of = VizuPrefType::Of<T>;

public:
    // An entry whose default is the value given.
    constexpr VizuPref(std::u16string_view key, typename Of::Literal value)
        : VizuPrefEntry(key, Of::kType, e_PrefDefault::Constant, Stored(value))
    {
    }

    T Get() const { return Of::From(Read()); }
    void Set(const T& value, bool saveNow) const { Write(Variant(value), saveNow); }

protected:
    constexpr VizuPref(std::u16string_view key, e_PrefDefault kind) : VizuPrefEntry(key, Of::kType, kind, {})
    {
    }

private:
    static constexpr Literal Stored(typename Of::Literal value)
    {
        Literal stored;
        if constexpr (Of::kType == e_PrefType::Bool)
            stored.flag = value;
        else if constexpr (Of::kType == e_PrefType::Int32)
            stored.integer = value;
        else if constexpr (Of::kType == e_PrefType::Double)
            stored.number = value;
        else
            stored.text = value;
        return stored;
    }
};

// A file dialog's starting folder, as a path: the Desktop until the user
// chooses one (e_PrefDefault::None for a folder without that default).
class VizuFolderPref : public VizuPref<QString>
{
public:
    constexpr explicit VizuFolderPref(std::u16string_view key, e_PrefDefault kind = e_PrefDefault::Desktop)
        : VizuPref<QString>(key, kind)
    {
    }
};

// An optional dialog's remembered answer: the number of the button chosen
// with "never show again", 0 to ask. Its key is what the dialogs take as
// their never-show key (e_PrefDefault::None for one the dialogs' reset leaves).
class VizuDialogPref : public VizuPref<int32_t>
{
public:
    constexpr explicit VizuDialogPref(std::u16string_view key, e_PrefDefault kind = e_PrefDefault::Dialog)
        : VizuPref<int32_t>(key, kind)
    {
    }
};
