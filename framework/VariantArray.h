#pragma once

#include "framework/Object.h"
#include "framework/Variant.h"

#include <memory>
#include <utility>
#include <vector>

// An array of values carried as one value, as task data carries a list of IDs.
class VariantArray : public Object
{
public:
    explicit VariantArray(std::vector<Variant> values) : m_values(std::move(values)) {}

    static Variant Wrap(std::vector<Variant> values)
    {
        return Variant(std::make_shared<VariantArray>(std::move(values)));
    }
    // The values of an array value; empty for anything else.
    static std::vector<Variant> Unwrap(const Variant& value)
    {
        const auto array = value.ToObjectAs<VariantArray>();
        return array ? array->m_values : std::vector<Variant>();
    }

    const std::vector<Variant>& Values() const { return m_values; }

private:
    std::vector<Variant> m_values;
};
