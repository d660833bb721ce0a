#include "persistence/GameDataJson.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

using nlohmann::json;

namespace {

// The record is about 60 bytes and two objects deep; these bounds keep a damaged or hostile one
// from costing start-up time (each value's path is built from the open objects).
constexpr size_t kMaxBytes = 64 * 1024;
constexpr size_t kMaxDepth = 16;

struct Field {
    const char* name;
    Decimal Player::*member;
};

// The player's own property first, then those it inherits, in declared order.
const std::array<Field, 3> kFields = {{
    {"TurnSpeed", &Player::TurnSpeed},
    {"Speed", &Player::Speed},
    {"Money", &Player::Money},
}};

// Follows the parse events with the path of member names and takes the record's numbers from their
// raw text, so no digit goes through a binary float.
class RecordReader : public json::json_sax_t {
public:
    GameData data;
    std::string error;

    // Empty when the record was complete.
    std::string missing() const {
        if (!playerFound_) return "player: missing";
        for (size_t i = 0; i < kFields.size(); ++i)
            if (!found_[i]) return fmt::format("player.{}: missing", kFields[i].name);
        return {};
    }

    bool null() override { return value(Kind::Other, "null"); }
    bool boolean(bool) override { return value(Kind::Other, "a boolean"); }
    bool number_integer(number_integer_t v) override { return number(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return number(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& raw) override { return number(raw); }
    bool string(string_t&) override { return value(Kind::Other, "a string"); }
    bool binary(binary_t&) override { return value(Kind::Other, "binary data"); }
    bool start_object(std::size_t) override { return open(Kind::Object, "an object"); }
    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        bool first = frame.keys.insert(name).second;
        frame.key = name;
        return first || fail(path(), "given twice");
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Kind::Array, "an array"); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception& e) override {
        error = e.what();
        return false;
    }

private:
    enum class Kind { Object, Array, Number, Other };
    struct Frame {
        bool array = false;
        std::string key; // the member being read
        std::set<std::string> keys;
    };

    // "player.Money" for the value about to be read; "[]" anywhere below an array.
    std::string path() const {
        std::string p;
        for (const Frame& f : frames_) {
            if (f.array) return "[]";
            p += p.empty() ? f.key : "." + f.key;
        }
        return p;
    }

    bool fail(const std::string& where, const std::string& what) {
        error = fmt::format("{}: {}", where, what);
        return false;
    }

    bool open(Kind kind, const char* what) {
        if (!value(kind, what)) return false;
        if (frames_.size() == kMaxDepth)
            return fail("record", fmt::format("nested deeper than {} levels", kMaxDepth));
        frames_.push_back({kind == Kind::Array, "", {}});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }

    bool number(const std::string& text) {
        if (!value(Kind::Number, "a number")) return false;
        std::string where = path();
        for (size_t i = 0; i < kFields.size(); ++i) {
            if (where != fmt::format("player.{}", kFields[i].name)) continue;
            std::optional<Decimal> d = Decimal::parse(text);
            if (!d)
                return fail(where, fmt::format("{} is not a plain decimal (at most 28 decimals, "
                                               "below 2^96)",
                                               text));
            data.player.*kFields[i].member = *d;
            found_[i] = true;
        }
        return true;
    }

    // Checks the kind of the value about to be read against what the record wants there.
    bool value(Kind kind, const char* what) {
        if (frames_.empty())
            return kind == Kind::Object || fail("record", fmt::format("{}, not an object", what));
        std::string where = path();
        if (where == "player") {
            playerFound_ = true;
            return kind == Kind::Object || fail(where, fmt::format("{}, not an object", what));
        }
        for (const Field& f : kFields)
            if (where == fmt::format("player.{}", f.name) && kind != Kind::Number)
                return fail(where, fmt::format("{}, not a number", what));
        return true;
    }

    std::vector<Frame> frames_;
    bool playerFound_ = false;
    std::array<bool, kFields.size()> found_{};
};

} // namespace

std::string GameDataJson::Write(const GameData& data) {
    std::string out = "{\"player\":{";
    for (size_t i = 0; i < kFields.size(); ++i)
        out += fmt::format("{}\"{}\":{}", i ? "," : "", kFields[i].name,
                           (data.player.*kFields[i].member).toString());
    return out + "}}";
}

std::optional<GameData> GameDataJson::Read(const std::string& text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = fmt::format("record: {} bytes, more than {}", text.size(), kMaxBytes);
        return std::nullopt;
    }
    RecordReader reader;
    if (!json::sax_parse(text, &reader)) {
        // Keys from the text may hold any character: the reason stays one line.
        error = reader.error;
        std::replace_if(
            error.begin(), error.end(), [](unsigned char c) { return c < 0x20; }, '?');
        return std::nullopt;
    }
    error = reader.missing();
    if (!error.empty()) return std::nullopt;
    return reader.data;
}
