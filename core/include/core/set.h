// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>

namespace numvane {

// A small bit set over an enumeration whose members are 0..31, as the state and option sets use.
template <typename E, typename Bits = std::uint32_t> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Members) {
        for (E M : Members) {
            FBits = static_cast<Bits>(FBits | Bit(M));
        }
    }

    constexpr bool Contains(E Member) const { return (FBits & Bit(Member)) != 0; }
    constexpr void Include(E Member) { FBits = static_cast<Bits>(FBits | Bit(Member)); }
    constexpr void Exclude(E Member) { FBits = static_cast<Bits>(FBits & ~Bit(Member)); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr Bits ToBits() const { return FBits; }

    friend constexpr bool operator==(TSet A, TSet B) = default;

private:
    static constexpr Bits Bit(E Member) { return static_cast<Bits>(Bits{1} << static_cast<unsigned>(Member)); }
    Bits FBits = 0;
};

} // namespace numvane
