// Little-endian byte streams for data baked at build time: the writer appends, the reader
// checks every read against the end and stays failed after a short one.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class ByteWriter {
public:
    template <class T> void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // resize and copy, not insert: GCC 12 warns falsely of an overflow on insert here
        size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
    void put(const std::string& text) {
        put(uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void put(const std::vector<uint8_t>& block) {
        put(uint32_t(block.size()));
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    std::vector<uint8_t> bytes;
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
    template <class T> T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (take(sizeof(T))) std::memcpy(&value, at_ - sizeof(T), sizeof(T));
        return value;
    }
    std::string text() {
        uint32_t n = get<uint32_t>();
        return take(n) ? std::string(reinterpret_cast<const char*>(at_ - n), n) : std::string();
    }
    std::vector<uint8_t> block() {
        uint32_t n = get<uint32_t>();
        return take(n) ? std::vector<uint8_t>(at_ - n, at_) : std::vector<uint8_t>();
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == end_; }

private:
    bool take(size_t n) {
        if (!ok_ || size_t(end_ - at_) < n) return ok_ = false;
        at_ += n;
        return true;
    }
    const uint8_t* at_;
    const uint8_t* end_;
    bool ok_ = true;
};

} // namespace engine
