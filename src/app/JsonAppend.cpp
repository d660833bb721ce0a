/*
 * Extends an array in JSON text by editing the text itself, without parsing it into a tree. One
 * pass over the characters records where the key, its array and the root object end, and the
 * insertion is then worked out from those positions and the white space around them. The scan
 * signals malformed input by leaving the root's end unset, which the caller turns into nullopt.
 * All positions refer to the unedited text, so the copy receives just one edit.
 */
#include "app/JsonAppend.h"

#include <cctype>

namespace {

struct Layout {
    size_t keyStart = std::string::npos; // the key's opening quote
    size_t open = std::string::npos;     // the array's '['
    size_t close = std::string::npos;    // the array's ']'
    size_t rootClose = std::string::npos;
    bool keyNotArray = false;
};

bool space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

size_t skipSpace(const std::string& t, size_t i) {
    while (i < t.size() && space(t[i]))
        ++i;
    return i;
}

// The end of the string that opens at `i` (the index of its closing quote).
size_t stringEnd(const std::string& t, size_t i) {
    for (++i; i < t.size(); ++i) {
        // Steps over the escaped character, so \" inside a string does not end it.
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '"')
            return i;
    }
    return std::string::npos;
}

// Tracks nesting depth to tell the root's own keys (depth 1) from nested ones. The first matching
// key wins, and keys are compared as written, with escapes not decoded.
Layout scan(const std::string& t, const std::string& key) {
    Layout l;
    int depth = 0, arrayDepth = -1;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '"') {
            size_t end = stringEnd(t, i);
            if (end == std::string::npos) return {};
            size_t after = skipSpace(t, end + 1);
            bool isKey = depth == 1 && after < t.size() && t[after] == ':';
            if (isKey && l.keyStart == std::string::npos &&
                t.compare(i + 1, end - i - 1, key) == 0) {
                l.keyStart = i;
                size_t value = skipSpace(t, after + 1);
                if (value < t.size() && t[value] == '[')
                    l.open = value;
                else
                    l.keyNotArray = true;
            }
            // Jumps to the closing quote so that brackets inside strings do not change the depth.
            i = end;
        } else if (c == '{' || c == '[') {
            // Remembers the depth outside the array, so inner arrays do not end it. In {"a":
            // [[1]]} this stores 1; the inner ']' brings depth down to 2, the outer one to 1, and
            // that one is the close.
            if (i == l.open) arrayDepth = depth;
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
            if (depth == arrayDepth && c == ']') l.close = i, arrayDepth = -1;
            if (depth == 0 && c == '}') l.rootClose = i;
            if (depth < 0) return {};
        }
    }
    return l;
}

// The white space at the start of the line holding `i`.
std::string lineIndent(const std::string& t, size_t i) {
    size_t start = t.rfind('\n', i);
    start = start == std::string::npos ? 0 : start + 1;
    size_t end = start;
    while (end < i && (t[end] == ' ' || t[end] == '\t'))
        ++end;
    return t.substr(start, end - start);
}

size_t lastNonSpaceBefore(const std::string& t, size_t i) {
    while (i > 0 && space(t[i - 1]))
        --i;
    return i; // one past it
}

std::string joined(const std::vector<std::string>& elements, const std::string& separator) {
    std::string s;
    for (size_t i = 0; i < elements.size(); ++i)
        s += (i ? separator : "") + elements[i];
    return s;
}

} // namespace

std::optional<std::string> appendToArray(const std::string& text, const std::string& key,
                                         const std::vector<std::string>& elements) {
    size_t first = skipSpace(text, 0);
    if (first >= text.size() || text[first] != '{') return std::nullopt;
    Layout l = scan(text, key);
    if (l.rootClose == std::string::npos || l.keyNotArray) return std::nullopt;
    // Nothing to add leaves the text untouched, and a missing key is not created.
    if (elements.empty()) return text;
    std::string out = text;
    if (l.open != std::string::npos) {
        if (l.close == std::string::npos) return std::nullopt;
        size_t firstElement = skipSpace(text, l.open + 1);
        // With "a" indented by two blanks, [] plus 1 and 2 becomes '[', 1 and 2 on lines of four
        // blanks, and ']' back at two.
        if (firstElement == l.close) { // empty: one element a line, one step in from the key
            std::string indent = lineIndent(text, l.keyStart);
            std::string inner = indent + "  ";
            return out.replace(l.open + 1, l.close - l.open - 1,
                               "\n" + inner + joined(elements, ",\n" + inner) + "\n" + indent);
        }
        // A line break between '[' and the first element decides the style: [1, 2] plus 3 stays on
        // one line as [1, 2, 3].
        bool ownLines = text.find('\n', l.open) < firstElement;
        std::string separator = ownLines ? ",\n" + lineIndent(text, firstElement) : ", ";
        // Inserts right after the last element, so the white space before ']' stays where it was.
        return out.insert(lastNonSpaceBefore(text, l.close),
                          separator + joined(elements, separator));
    }
    // No such key: add it after the last member, indented like the first one.
    size_t firstKey = skipSpace(text, first + 1);
    std::string indent = firstKey < l.rootClose ? lineIndent(text, firstKey) : "  ";
    size_t end = lastNonSpaceBefore(text, l.rootClose);
    // An object with members needs a comma before the new key and already has its own white space
    // before '}'. An empty {} needs no comma, but a line break after the new array.
    bool hasMembers = text[end - 1] != '{';
    std::string inner = indent + "  ";
    return out.insert(end, std::string(hasMembers ? "," : "") + "\n" + indent + "\"" + key +
                               "\": [\n" + inner + joined(elements, ",\n" + inner) + "\n" + indent +
                               "]" + (hasMembers ? "" : "\n"));
}
