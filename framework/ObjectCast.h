#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <typeinfo>
#include <unordered_map>

// dynamic_cast for objects that are cast between their interfaces all the
// time (each member a data set adds is cast to three of them). Within objects
// of one concrete class a given interface always lies at the same distance
// from the start of the object, so the class hierarchy is searched once per
// class, target and thread; every later cast is a table lookup. The answer is
// dynamic_cast's own, a failed or ambiguous cast included.
namespace ObjectCast {

template <typename To, typename From> To* Cast(From* from)
{
    static_assert(std::is_polymorphic_v<From>);
    constexpr std::ptrdiff_t kNoCast = std::numeric_limits<std::ptrdiff_t>::min();
    if (!from) return nullptr;
    // The class cast last, then every class cast before on this thread.
    thread_local const std::type_info* lastType = nullptr;
    thread_local std::ptrdiff_t lastOffset = kNoCast;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    auto* start = static_cast<char*>(dynamic_cast<void*>(from));
    const std::type_info* type = &typeid(*from);
    if (type != lastType) {
        const auto [found, added] = offsets.try_emplace(type, kNoCast);
        if (added) {
            if (To* to = dynamic_cast<To*>(from)) found->second = reinterpret_cast<char*>(to) - start;
        }
        lastType = type;
        lastOffset = found->second;
    }
    if (lastOffset == kNoCast) return nullptr;
    return std::launder(reinterpret_cast<To*>(start + lastOffset));
}

template <typename To, typename From> std::shared_ptr<To> Cast(const std::shared_ptr<From>& from)
{
    To* to = Cast<To>(from.get());
    return to ? std::shared_ptr<To>(from, to) : nullptr;
}

} // namespace ObjectCast
