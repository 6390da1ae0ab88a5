#pragma once
// SHA-1 (from Nettle), for the name-based file id (a version 5 UUID).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace zeb::scasm {

std::array<std::uint8_t, 20> sha1(std::string_view data);

// The version 5 UUID, in RFC byte order, of the name made of `parts` one
// after the other, in the namespace `space`. The parts are hashed where
// they stand, never copied together.
std::array<std::uint8_t, 16> uuid_v5(const std::array<std::uint8_t, 16>& space,
                                     std::initializer_list<std::string_view> parts);

// The same, the name given in parts one after another as they are made.
class uuid_v5_hash {
public:
    explicit uuid_v5_hash(const std::array<std::uint8_t, 16>& space);
    ~uuid_v5_hash();
    uuid_v5_hash(const uuid_v5_hash&) = delete;
    uuid_v5_hash& operator=(const uuid_v5_hash&) = delete;
    void add(std::string_view part);
    std::array<std::uint8_t, 16> finish();

private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace zeb::scasm
