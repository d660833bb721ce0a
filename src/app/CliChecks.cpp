/*
 * Supplies the validators for command-line values and the checks that keep output files from
 * overwriting inputs. Each validator follows the CLI11 rule that an empty string means accepted
 * and other text is the error shown; typed values are quoted through excerpt. File clashes involve
 * several options at once, so clashingFiles looks at the whole option set and relies on sameFile
 * for each pair.
 */
#include "app/CliChecks.h"

#include "platform/prefs/Prefs.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Adapts a check that only reads its text to CLI11's form, which could also modify it.
CLI::Validator check(std::string description, std::function<std::string(const std::string&)> f) {
    return CLI::Validator([f](std::string& text) { return f(text); }, std::move(description));
}

std::string fileNameProblem(const std::string& text) {
    if (text.empty()) return "expected a file name, got \"\"";
    std::error_code error;
    // The error_code form does not throw; a path that cannot be examined passes here and is left
    // to whoever opens it.
    if (fs::is_directory(text, error)) return fmt::format("{} is a folder", excerpt(text));
    return "";
}

} // namespace

CLI::Validator wholeNumber(int64_t min) {
    return check(fmt::format("N >= {}", min), [min](const std::string& text) -> std::string {
        int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The parse must use up the whole text, so "12x" is refused, as are an empty text and a
        // number too large for 64 bits.
        if (error == std::errc() && end == text.data() + text.size() && value >= min) return "";
        return fmt::format("expected a whole number of at least {}, got {}", min, excerpt(text));
    });
}

CLI::Validator unsignedNumber() {
    return check("N >= 0", [](const std::string& text) -> std::string {
        uint64_t value = 0;
        // For an unsigned type from_chars accepts no minus sign, so "-1" fails rather than
        // wrapping round.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) return "";
        return fmt::format("expected a whole number from 0 to {}, got {}", UINT64_MAX,
                           excerpt(text));
    });
}

CLI::Validator nonEmpty() {
    return check("TEXT", [](const std::string& text) -> std::string {
        return text.empty() ? "expected a file name, got \"\"" : "";
    });
}

CLI::Validator fileName() {
    return check("FILE", fileNameProblem);
}

CLI::Validator existingFile() {
    return check("FILE", [](const std::string& text) -> std::string {
        std::error_code error;
        // An empty name skips this test so that fileNameProblem below can give its own message.
        if (!text.empty() && !fs::exists(text, error))
            return fmt::format("no such file {}", excerpt(text));
        return fileNameProblem(text);
    });
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is not
// used up as a number. The outputs may be partly written even when it returns false.
bool parseScreenSize(std::string_view text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto side = [](std::string_view part, int& out) {
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
        return error == std::errc() && end == part.data() + part.size() && out >= kMinSide &&
               out <= kMaxSide;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

CLI::Validator screenSize() {
    return check("WxH", [](const std::string& text) -> std::string {
        int width = 0, height = 0;
        if (parseScreenSize(text, width, height)) return "";
        return fmt::format("expected WIDTHxHEIGHT in pixels, each {} to {}, got {}", kMinSide,
                           kMaxSide, excerpt(text));
    });
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true; // links and other spellings of one file
    // The test above cannot match files that do not exist yet, such as a new recording, so their
    // resolved paths are compared instead.
    fs::path x = fs::weakly_canonical(a, error);
    if (error) return false;
    fs::path y = fs::weakly_canonical(b, error);
    return !error && x == y;
}

std::string clashingFiles(const GameOptions& options) {
    struct Named {
        const char* flag;
        const std::string& path;
    };
    Named written[] = {{"--record", options.record}, {"--screenshot", options.screenshot}};
    // With no --prefs the default store is used, so that path has to be compared too.
    std::string store = options.prefs.empty() ? engine::Prefs::defaultPath() : options.prefs;
    // The recording is listed here as well, so a screenshot aimed at it is caught; comparing
    // addresses below stops it from clashing with itself.
    Named read[] = {{"--replay", options.replay}, {"--prefs", store}, written[0]};
    for (const Named& out : written)
        for (const Named& in : read)
            if (&out.path != &in.path && !out.path.empty() && !in.path.empty() &&
                sameFile(out.path, in.path))
                return fmt::format("{} and {} name the same file {}: it would be overwritten",
                                   out.flag, in.flag, excerpt(out.path));
    return "";
}
