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

// The leak check a sanitizer build runs at exit, run now instead: at exit it comes after Mesa's
// own exit handlers, which stop the driver's threads, and its tracer, which stops every thread
// to scan them, can meet one half gone and crash ("Tracer caught signal 11"). Call at the end of
// main, once everything the program made is gone; the exit check then does not run again.
inline void checkLeaksBeforeExit() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

} // namespace engine
