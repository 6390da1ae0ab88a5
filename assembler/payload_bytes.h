#pragma once
// The payload of a BGL record: up to 40 bytes (the size of a setup
// location, the largest record the assembler writes) kept in place, longer
// ones on the heap, the address of which then stands in the place. A file
// holds a million such records; in place they take a third of the memory
// that a heap block each would, and with the record's kind 48 bytes.

#include <algorithm>
#include <cstdint>
#include <cstring>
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
    payload_bytes(payload_bytes&& other) noexcept : size_(other.size_)
    {
        std::memcpy(place_, other.place_, sizeof place_);
        other.size_ = 0;  // a heap block, if any, is this one's now
    }
    payload_bytes& operator=(const payload_bytes& other)
    {
        if (this != &other) {
            payload_bytes copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    payload_bytes& operator=(payload_bytes&& other) noexcept
    {
        if (this != &other) {
            release();
            size_ = other.size_;
            std::memcpy(place_, other.place_, sizeof place_);
            other.size_ = 0;
        }
        return *this;
    }
    ~payload_bytes() { release(); }
    // A payload that fits in place (a longer one is cut there).
    static payload_bytes in_place_of(const char* bytes, std::size_t size)
    {
        payload_bytes p;
        p.size_ = static_cast<std::uint32_t>(std::min(size, in_place));
        std::memcpy(p.place_, bytes, p.size_);
        return p;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return size_ > in_place ? heap() : place_; }
    std::string_view view() const { return {data(), size_}; }
    operator std::string_view() const { return view(); }  // NOLINT: reads as bytes

    friend bool operator==(const payload_bytes& a, const payload_bytes& b) { return a.view() == b.view(); }

private:
    std::uint32_t size_ = 0;
    char place_[in_place] = {};  // the bytes, or the address of their heap block

    char* heap() const
    {
        char* block = nullptr;
        std::memcpy(&block, place_, sizeof block);
        return block;
    }

    void release()
    {
        if (size_ > in_place)
            delete[] heap();
        size_ = 0;
    }

    void assign(std::string_view bytes)
    {
        if (bytes.size() <= in_place) {
            std::copy(bytes.begin(), bytes.end(), place_);
        } else {
            char* block = new char[bytes.size()];
            std::memcpy(block, bytes.data(), bytes.size());
            std::memcpy(place_, &block, sizeof block);
        }
        size_ = static_cast<std::uint32_t>(bytes.size());
    }
};

}  // namespace zeb::scasm
