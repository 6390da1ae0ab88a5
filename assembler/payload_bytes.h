#pragma once
// The payload of a BGL record: up to 40 bytes (the size of a setup
// location, the largest record the assembler writes) kept in place, longer
// ones on the heap. A file holds a million such records; in place they
// take a third of the memory that a heap block each would.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace zeb::scasm {

class payload_bytes {
public:
    static constexpr std::size_t in_place = 40;

    payload_bytes() = default;
    payload_bytes(std::string_view bytes) { assign(bytes); }                 // NOLINT: bytes are a payload
    payload_bytes(const std::string& bytes) : payload_bytes(std::string_view(bytes)) {}  // NOLINT
    payload_bytes(const payload_bytes& other) { assign(other.view()); }
    payload_bytes(payload_bytes&& other) noexcept = default;
    payload_bytes& operator=(const payload_bytes& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    payload_bytes& operator=(payload_bytes&& other) noexcept = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return heap_ ? heap_.get() : here_.data(); }
    std::string_view view() const { return {data(), size_}; }
    operator std::string_view() const { return view(); }  // NOLINT: reads as bytes

    friend bool operator==(const payload_bytes& a, const payload_bytes& b) { return a.view() == b.view(); }

private:
    std::uint32_t size_ = 0;
    std::array<char, in_place> here_{};
    std::unique_ptr<char[]> heap_;

    void assign(std::string_view bytes)
    {
        size_ = static_cast<std::uint32_t>(bytes.size());
        if (bytes.size() <= in_place) {
            heap_.reset();
            std::copy(bytes.begin(), bytes.end(), here_.begin());
        } else {
            heap_ = std::make_unique<char[]>(bytes.size());
            std::memcpy(heap_.get(), bytes.data(), bytes.size());
        }
    }
};

}  // namespace zeb::scasm
