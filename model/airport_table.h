#pragma once
// The one in-memory store: airport slots 0 to 75, each with runway slots
// 1 to 14. Slot 0 is the transfer slot that carries a position between the
// editors and the readers; it never holds an airport.

#include "model/fixed_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

namespace zeb {

inline constexpr int airport_slots = 75;
inline constexpr int runway_slots = 14;
// The windows add runways in the first six slots; a project file can fill all.
inline constexpr int added_runway_slots = 6;
inline constexpr int transfer_slot = 0;

// The codes the one-character fields hold; the editors' lists show them in
// this order.
namespace elevation_units {
inline constexpr const char* metres = "0";
inline constexpr const char* feet = "1";
}  // namespace elevation_units
namespace runway_types {
inline constexpr const char* normal = "0";
inline constexpr const char* left = "1";
inline constexpr const char* right = "2";
inline constexpr const char* center = "3";
inline constexpr const char* helipad = "4";
}  // namespace runway_types

inline constexpr const char* zero_latitude = "N00d00m00.0000";
inline constexpr const char* zero_longitude = "W000d00m00.0000";

struct runway_entry {
    fixed_text<14> latitude = zero_latitude;
    fixed_text<15> longitude = zero_longitude;
    std::int16_t elevation = 0;
    double heading = 0.0;
    std::int16_t runway_number = 0;
    fixed_text<1> in_use = "N";
    fixed_text<1> elev_unit = elevation_units::feet;
    fixed_text<1> runway_type = runway_types::normal;

    bool used() const { return in_use.str() == "Y"; }
    friend bool operator==(const runway_entry&, const runway_entry&) = default;
};

struct airport_entry {
    std::string description;
    fixed_text<14> latitude = zero_latitude;
    fixed_text<15> longitude = zero_longitude;
    fixed_text<1> in_use = "N";
    fixed_text<1> elev_unit = elevation_units::feet;
    fixed_text<6> icao_id;
    std::int16_t elevation = 0;
    std::string region;
    std::string country;
    std::string state;
    std::string city;
    std::string atis;
    // Runway slots 1 to 14 at indexes 1 to 14; index 0 is unused.
    std::array<runway_entry, runway_slots + 1> runways{};

    bool used() const { return in_use.str() == "Y"; }
    runway_entry& runway(int slot) { return runways.at(static_cast<std::size_t>(slot)); }
    const runway_entry& runway(int slot) const { return runways.at(static_cast<std::size_t>(slot)); }
    bool has_runway_in_use() const;
    // Removes runway k (1 to 14) and moves the later ones up; never throws.
    void erase_runway(int k) noexcept;
    friend bool operator==(const airport_entry&, const airport_entry&) = default;
};

// The edit commands commit their changes by moving and swapping whole
// entries: that must never throw.
static_assert(std::is_nothrow_move_constructible_v<airport_entry> && std::is_nothrow_move_assignable_v<airport_entry>
              && std::is_nothrow_swappable_v<airport_entry>);

class airport_table {
public:
    airport_entry& airport(int slot) { return slots_.at(static_cast<std::size_t>(slot)); }
    const airport_entry& airport(int slot) const { return slots_.at(static_cast<std::size_t>(slot)); }
    airport_entry& transfer() { return slots_[transfer_slot]; }
    const airport_entry& transfer() const { return slots_[transfer_slot]; }

    // Every field of every slot back to its initial value.
    void clear();
    // Trades every slot with another table; never throws.
    void swap(airport_table& other) noexcept { slots_.swap(other.slots_); }
    // Removes airport k (1 to 75) and moves the later ones up one slot.
    void erase_airport(int k);
    // Removes runway k (1 to 14) of airport a and moves the later ones up.
    void erase_runway(int a, int k);
    // How many airports, and setup locations of them, are in use.
    int airports_in_use() const;
    int setup_locations_in_use() const;
    // The lowest free airport slot, or 0 when all 75 are in use.
    int first_free_airport() const;
    // The lowest free runway slot among 1 to `last` of airport a, or 0.
    int first_free_runway(int a, int last) const;

    friend bool operator==(const airport_table&, const airport_table&) = default;

private:
    std::array<airport_entry, airport_slots + 1> slots_{};
};

}  // namespace zeb
