#pragma once

#include "Object.h"
#include "ObjectCast.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <string_view>
#include <variant>

// A dynamically typed value with the framework's conversions:
// booleans read as "True"/"False", text reads as the number it begins with
// (0 when none), doubles become integers by dropping the fraction, and numbers
// become text in the shortest form that reads back exactly. Nil differs from
// the empty text.
class Variant
{
public:
    enum class Type { Nil, Boolean, Int32, Int64, Double, Text, Object };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : m_value(v) {}
    Variant(int v) : m_value(static_cast<int32_t>(v)) {}
    Variant(int64_t v) : m_value(v) {}
    Variant(long long v) : m_value(static_cast<int64_t>(v)) {}
    Variant(unsigned v) : m_value(static_cast<int64_t>(v)) {}
    Variant(double v) : m_value(v) {}
    Variant(const QString& v) : m_value(v) {}
    // Taken over: a text made for the value is not shared with a copy of it.
    Variant(QString&& v) : m_value(std::move(v)) {}
    Variant(const char* v) : m_value(QString::fromUtf8(v)) {}
    Variant(const QLatin1String& v) : m_value(QString(v)) {}
    Variant(ObjectPtr v);
    template <typename T>
    requires std::is_base_of_v<Object, T> Variant(std::shared_ptr<T> v)
        : Variant(std::static_pointer_cast<Object>(std::move(v)))
    {
    }

    Type GetType() const { return static_cast<Type>(m_value.index()); }
    bool IsNil() const { return GetType() == Type::Nil; }
    bool IsNumeric() const;
    bool IsText() const { return GetType() == Type::Text; }
    bool IsObject() const { return GetType() == Type::Object; }

    bool ToBool() const;
    int32_t ToInt32() const;
    int64_t ToInt64() const;
    double ToDouble() const;
    QString ToText() const;
    // The text itself when the value is one, without a copy; null for other values.
    const QString* TextIf() const { return std::get_if<QString>(&m_value); }
    ObjectPtr ToObject() const;
    // The object itself when the value is one, without a share of it; null otherwise.
    const Object* ObjectIf() const
    {
        const ObjectPtr* object = std::get_if<ObjectPtr>(&m_value);
        return object ? object->get() : nullptr;
    }
    template <typename T> std::shared_ptr<T> ToObjectAs() const
    {
        const ObjectPtr* object = std::get_if<ObjectPtr>(&m_value);
        return object ? ObjectCast::Cast<T>(*object) : nullptr;
    }

    // Equality as the framework compares variants: texts ignore letter case,
    // numbers compare by value, a text and a number compare as texts.
    bool Equals(const Variant& other) const;
    bool operator==(const Variant& other) const { return Equals(other); }

    // Identity key used by Dictionary: case-folded text, exact numbers, object address.
    QString HashKey() const;

    // Number conversions shared by the whole program.
    static QString NumberToText(double value);
    static double TextToDouble(const QString& text);
    // The same of text in ASCII, without making a text of it.
    static double TextToDouble(std::string_view ascii);
    static int64_t TextToInt64(const QString& text);
    static int32_t DoubleToInt32(double value);

private:
    std::variant<std::monostate, bool, int32_t, int64_t, double, QString, ObjectPtr> m_value;
};
