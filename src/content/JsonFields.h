// Reading JSON with every problem reported as "<file>: <field path>: <what is wrong>", so a
// damaged level file names the field and the rest of the file can still be used.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The text of a file no larger than `maxBytes` (a larger one is not read at all); nullopt with
// one line in `errors` otherwise.
std::optional<std::string> readTextFile(const std::string& path, size_t maxBytes,
                                        std::vector<std::string>& errors);
// Text a file holds, parsed as one JSON object no deeper than `maxDepth`; nullopt with one line in
// `errors` ("<file>: line L, column C: ..." for a syntax error) otherwise.
std::optional<nlohmann::json> parseJsonObject(const std::string& text, const std::string& file,
                                              int maxDepth, std::vector<std::string>& errors);

class JsonFields {
public:
    JsonFields(std::string file, std::vector<std::string>& errors)
        : file_(std::move(file)), errors_(errors) {}

    // Each reader reports and returns nullopt when the field is missing or wrong.
    std::optional<float> number(const nlohmann::json& obj, const std::string& path, const char* key,
                                float min, float max);
    std::optional<int> integer(const nlohmann::json& obj, const std::string& path, const char* key,
                               int min, int max);
    // As above, but an absent field gives `fallback` (a bad one is still reported).
    float numberOr(const nlohmann::json& obj, const std::string& path, const char* key, float min,
                   float max, float fallback);
    int integerOr(const nlohmann::json& obj, const std::string& path, const char* key, int min,
                  int max, int fallback);
    std::optional<std::string> text(const nlohmann::json& obj, const std::string& path,
                                    const char* key);
    std::optional<glm::vec3> vec3(const nlohmann::json& obj, const std::string& path,
                                  const char* key);
    // A bare [x, y, z] value found at `path`.
    std::optional<glm::vec3> vec3Value(const nlohmann::json& value, const std::string& path);
    // The field if present and of the given type; reports a wrong type, not an absent field.
    const nlohmann::json* optional(const nlohmann::json& obj, const std::string& path,
                                   const char* key, nlohmann::json::value_t type);
    const nlohmann::json* required(const nlohmann::json& obj, const std::string& path,
                                   const char* key, nlohmann::json::value_t type);

    void fail(const std::string& path, const std::string& what);
    // Reports each field of `obj` that no reader asked for: a misspelt field would otherwise be
    // ignored in silence. The object itself is still used.
    void warnUnknown(const nlohmann::json& obj, const std::string& path);
    const std::string& file() const { return file_; }
    size_t errorCount() const { return errors_.size(); }

private:
    std::string file_;
    std::vector<std::string>& errors_;
    std::map<const nlohmann::json*, std::set<std::string, std::less<>>> asked_;
};

std::string joinPath(const std::string& path, const std::string& key);
