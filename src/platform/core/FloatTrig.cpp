// Float trigonometry that gives the same bits on every platform. glibc's and emscripten's libc
// round sinf, cosf, atan2f, acosf and kin differently, so a seeded run played natively and in
// the browser drifts apart after some levels; their double versions agree. These definitions
// take the place of the C library's for everything linked in: the game, glm (which calls the
// std:: float overloads) and Bullet (natively a shared library: the executables export these,
// see CMakeLists.txt). Each is the double function rounded to float, which is the correctly
// rounded result but for the rarest double-rounding ties, as compilers fold constant calls.
#include <cmath>

extern "C" {

float sinf(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float cosf(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float tanf(float x) {
    return static_cast<float>(std::tan(static_cast<double>(x)));
}
float asinf(float x) {
    return static_cast<float>(std::asin(static_cast<double>(x)));
}
float acosf(float x) {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}
float atanf(float x) {
    return static_cast<float>(std::atan(static_cast<double>(x)));
}
float atan2f(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
// The compiler joins a sinf and a cosf of one angle into this.
void sincosf(float x, float* s, float* c) {
    *s = sinf(x);
    *c = cosf(x);
}

} // extern "C"
