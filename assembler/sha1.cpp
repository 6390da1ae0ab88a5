#include "assembler/sha1.h"

#include <nettle/sha1.h>

#include <cstring>

namespace zeb::scasm {
namespace {

void update(sha1_ctx& context, std::string_view data)
{
    nettle_sha1_update(&context, data.size(), reinterpret_cast<const std::uint8_t*>(data.data()));
}

}  // namespace

std::array<std::uint8_t, 20> sha1(std::string_view data)
{
    sha1_ctx context;
    nettle_sha1_init(&context);
    update(context, data);
    std::array<std::uint8_t, 20> digest{};
    nettle_sha1_digest(&context, digest.size(), digest.data());
    return digest;
}

struct uuid_v5_hash::state {
    sha1_ctx context;
};

uuid_v5_hash::uuid_v5_hash(const std::array<std::uint8_t, 16>& space) : state_(std::make_unique<state>())
{
    nettle_sha1_init(&state_->context);
    nettle_sha1_update(&state_->context, space.size(), space.data());
}

uuid_v5_hash::~uuid_v5_hash() = default;

void uuid_v5_hash::add(std::string_view part)
{
    update(state_->context, part);
}

std::array<std::uint8_t, 16> uuid_v5_hash::finish()
{
    std::array<std::uint8_t, 20> digest{};
    nettle_sha1_digest(&state_->context, digest.size(), digest.data());
    std::array<std::uint8_t, 16> id{};
    std::memcpy(id.data(), digest.data(), id.size());
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x50);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

std::array<std::uint8_t, 16> uuid_v5(const std::array<std::uint8_t, 16>& space,
                                     std::initializer_list<std::string_view> parts)
{
    uuid_v5_hash hash(space);
    for (const std::string_view part : parts)
        hash.add(part);
    return hash.finish();
}

}  // namespace zeb::scasm
