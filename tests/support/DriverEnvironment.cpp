// Mesa's software driver, as every test process (and every game binary a test starts) meets it.
// By default llvmpipe starts a pool of rasteriser threads and a shader-cache thread per process;
// they end while the process is exiting, and LeakSanitizer's tracer, which stops every thread to
// scan the heap at exit, can meet one of them half gone and crash ("Tracer caught signal 11").
// Rasterising on the calling thread with no shader cache leaves a GL test with the main thread
// alone at exit, so leak checking stays on for it. The cache would also be a folder in the
// user's home shared by every test process. A value set in the environment is kept.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool driverSettings = [] {
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();

} // namespace
