// Mesa keeps driver state for the process's lifetime (and unloads modules LeakSanitizer then
// cannot name), so sanitizer builds pause leak checking while a GL context lives.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

struct LeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
#if !defined(__SANITIZE_ADDRESS__)
    LeakCheckPause() = default;
#endif
};

} // namespace engine
