/*
 * Turns a file into text, text into one JSON object, and the object's fields into range-checked
 * values, adding a line to a shared error list where the input is wrong. Reading the file and
 * parsing it each stop at their first problem, while the field readers report and let the caller
 * go on. They meet in required and optional, which note every key asked for under the object's
 * address. So warnUnknown belongs after the last read of an object, and the parsed tree must stay
 * in place until then.
 */
#include "content/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>

using nlohmann::json;

// The root object has an empty path, so "name" stays "name" there, while "ball" and "speed" give
// "ball.speed".
std::string joinPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

namespace {

const char* typeName(json::value_t t) {
    switch (t) {
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "a list";
    case json::value_t::string:
        return "a text";
    case json::value_t::boolean:
        return "true or false";
    default:
        // Readers here ask for numbers as number_float, which lands in this branch.
        return "a number";
    }
}

bool sameKind(const json& v, json::value_t t) {
    // number_float stands for a number of any kind: the library stores 5 as an integer and 5.0 as
    // a float, and a field such as a speed must accept both.
    if (t == json::value_t::number_float) return v.is_number();
    return v.type() == t;
}

// Scans brackets outside strings; cheaper than asking the parser, whose callback form costs
// time quadratic in the length of a list.
bool nestsDeeper(const std::string& text, int maxDepth) {
    int depth = 0;
    // escaped holds for just the one character after a backslash, so an escaped quote does not end
    // the string and brackets after it stay uncounted.
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, {"a":[1]} passes, while {"a":[[1]]} returns at its third opening
            // bracket.
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            // Kinds of bracket are not paired and depth may drop below zero; the parser, run
            // afterwards, rejects such text.
            --depth;
        }
    }
    return false;
}

// A piece of the input short enough for a one-line message, control characters shown as '?'.
std::string clipped(const std::string& text) {
    constexpr size_t kShown = 120;
    std::string out = text.size() <= kShown ? text : text.substr(0, kShown) + "...";
    // The byte is taken as unsigned, since bytes of UTF-8 letters can be negative as plain char
    // and would all turn into '?'.
    std::replace_if(
        out.begin(), out.end(), [](unsigned char c) { return c < 0x20; }, '?');
    return out;
}

} // namespace

std::optional<std::string> readTextFile(const std::string& path, size_t maxBytes,
                                        std::vector<std::string>& errors) {
    std::error_code ec;
    // A device never ends and a fifo blocks: only a plain file is read.
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A path that does not exist passes this test on purpose of its exists check, and file_size
    // below then reports the system's reason.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        errors.push_back(fmt::format("{}: not a regular file (a folder, device or fifo)", path));
        return std::nullopt;
    }
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        errors.push_back(fmt::format("{}: cannot be read ({})", path, ec.message()));
        return std::nullopt;
    }
    // Compared before the buffer is made, so an oversized file costs no memory.
    if (size > maxBytes) {
        errors.push_back(fmt::format("{}: {} bytes, more than a level file may hold ({})", path,
                                     size, maxBytes));
        return std::nullopt;
    }
    // The file closes on every way out; unique_ptr does not call fclose when fopen gave null.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    std::string text(size, '\0');
    // A short read, as when the file shrank after its size was taken, is refused. An empty file
    // passes, with zero bytes wanted and zero read.
    if (!in || std::fread(text.data(), 1, size, in.get()) != size) {
        errors.push_back(fmt::format("{}: cannot be read", path));
        return std::nullopt;
    }
    return text;
}

std::optional<json> parseJsonObject(const std::string& text, const std::string& file, int maxDepth,
                                    std::vector<std::string>& errors) {
    // Depth is judged on the raw text first, so text nested too deep gets this message even if it
    // also has a syntax error.
    if (nestsDeeper(text, maxDepth)) {
        errors.push_back(fmt::format("{}: nested deeper than {} levels", file, maxDepth));
        return std::nullopt;
    }
    try {
        json root = json::parse(text);
        // A bare list or number is valid JSON but has no fields to look up by name.
        if (root.is_object()) return root;
        errors.push_back(fmt::format("{}: not a JSON object", file));
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ...",
        // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
        std::string what = e.what();
        size_t at = what.find("at line ");
        what = at == std::string::npos ? what.substr(what.find("] ") + 2) : what.substr(at + 3);
        errors.push_back(fmt::format("{}: {}", file, clipped(what)));
    }
    return std::nullopt;
}

void JsonFields::warnUnknown(const json& obj, const std::string& path) {
    // An object no reader touched gets an empty set here, so each of its fields would be reported.
    const auto& asked = asked_[&obj];
    for (const auto& [key, value] : obj.items())
        if (!asked.contains(key)) fail(joinPath(path, key), "unknown field, ignored");
}

// Both parts may quote the input (a key, an unknown name): each is clipped to stay one short line.
void JsonFields::fail(const std::string& path, const std::string& what) {
    errors_.push_back(fmt::format("{}: {}: {}", file_, clipped(path), clipped(what)));
}

const json* JsonFields::optional(const json& obj, const std::string& path, const char* key,
                                 json::value_t type) {
    // Noted before the lookup, so a field of the wrong type is not reported a second time as
    // unknown.
    asked_[&obj].insert(key);
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!sameKind(*it, type)) {
        fail(joinPath(path, key), fmt::format("expected {}", typeName(type)));
        return nullptr;
    }
    // Points into the caller's tree, so it is good only while that tree lives unchanged.
    return &*it;
}

const json* JsonFields::required(const json& obj, const std::string& path, const char* key,
                                 json::value_t type) {
    if (!obj.contains(key)) {
        // An absent key never reaches optional, so it is noted here. A key holding JSON null
        // counts as present and is reported there as a wrong type.
        asked_[&obj].insert(key);
        fail(joinPath(path, key), "missing");
        return nullptr;
    }
    return optional(obj, path, key, type);
}

std::optional<float> JsonFields::number(const json& obj, const std::string& path, const char* key,
                                        float min, float max) {
    const json* v = required(obj, path, key, json::value_t::number_float);
    if (!v) return std::nullopt;
    double d = v->get<double>();
    // Both bounds are allowed values. The test runs on the double, before narrowing, so 1e300 is
    // reported with its own value.
    if (!std::isfinite(d) || d < min || d > max) {
        fail(joinPath(path, key), fmt::format("{} is outside {} .. {}", d, min, max));
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::optional<int> JsonFields::integer(const json& obj, const std::string& path, const char* key,
                                       int min, int max) {
    // Asking for any number first gives 2.5 the clearer "expected a whole number" below, while a
    // text gets "expected a number".
    const json* v = required(obj, path, key, json::value_t::number_float);
    if (!v) return std::nullopt;
    // Goes by how the number was written: 5 passes, 5.0 does not.
    if (!v->is_number_integer()) {
        fail(joinPath(path, key), "expected a whole number");
        return std::nullopt;
    }
    int64_t i = v->get<int64_t>();
    // Compared in 64 bits, so 5000000000 is reported rather than cut down to an int.
    if (i < min || i > max) {
        fail(joinPath(path, key), fmt::format("{} is outside {} .. {}", i, min, max));
        return std::nullopt;
    }
    return static_cast<int>(i);
}

std::optional<std::string> JsonFields::text(const json& obj, const std::string& path,
                                            const char* key) {
    const json* v = required(obj, path, key, json::value_t::string);
    if (!v) return std::nullopt;
    return v->get<std::string>();
}

std::optional<glm::vec3> JsonFields::vec3(const json& obj, const std::string& path,
                                          const char* key) {
    const json* v = required(obj, path, key, json::value_t::array);
    if (!v) return std::nullopt;
    return vec3Value(*v, joinPath(path, key));
}

std::optional<glm::vec3> JsonFields::vec3Value(const json& v, const std::string& path) {
    // The size is tested before the elements, because indexing a constant list past its end is
    // undefined.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        fail(path, "expected [x, y, z]");
        return std::nullopt;
    }
    glm::vec3 out(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    // Tested after the conversion, as a number that is finite as a double can still be too large
    // for a float.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) {
        fail(path, "not a finite position");
        return std::nullopt;
    }
    return out;
}

float JsonFields::numberOr(const json& obj, const std::string& path, const char* key, float min,
                           float max, float fallback) {
    // Absence is tested first because number would report it as missing. A present but bad value
    // is reported and then replaced by fallback too.
    if (!obj.contains(key)) return fallback;
    return number(obj, path, key, min, max).value_or(fallback);
}

int JsonFields::integerOr(const json& obj, const std::string& path, const char* key, int min,
                          int max, int fallback) {
    // The same order as in numberOr, for the same reason.
    if (!obj.contains(key)) return fallback;
    return integer(obj, path, key, min, max).value_or(fallback);
}
