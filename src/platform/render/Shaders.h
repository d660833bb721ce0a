// GLSL bodies shared by GL 3.3 core and GLES 3.0; Program::build prepends the #version line.
// Colours arrive in sRGB; lighting runs in linear light (gamma 2, close to sRGB and cheap) and
// is encoded back at the end.
#pragma once

namespace engine::shaders {

// The lighting of lit meshes, shared by both stages: wrapped diffuse, sky/ground ambient, a
// specular glint and a rim. Compiled per pixel, and per vertex (VERTEX_LIT) for large meshes
// and for copies small on screen: big flat faces light the same either way, tiny ones show no
// difference, and their pixels are most of a software rasteriser's frame. The rim stays per
// pixel there: n . (eye - p) is linear in p, so it interpolates exactly; it is divided by the
// view depth instead of the distance, close enough across the screen. Fog goes by view depth,
// which interpolates exactly too.
inline const char* kMeshLighting = R"(
uniform vec3 uEye;
uniform vec3 uViewForward;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColour;
uniform vec2 uFog;
uniform vec2 uRimSpecular;
// Everything but the rim: `base` in linear light, `n` unit length, `v` the unit direction to
// the eye.
vec3 light(vec3 base, vec3 n, vec3 v) {
    float ndl = dot(n, uToSun);
    // Wrapped (half-Lambert) diffuse keeps the dark side soft instead of black.
    float wrap = ndl * 0.5 + 0.5;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    // Powers by repeated squaring: pow() is costly on software rasterisers.
    float s = max(dot(n, normalize(uToSun + v)), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;
    float specular = s * uRimSpecular.y * clamp(ndl * 4.0, 0.0, 1.0);
    return base * (ambient + uSun * wrap * wrap) + uSun * specular;
}
// A soft bright edge where the surface turns away from the eye; `facing` is n . v.
vec3 rim(float facing) {
    float edge = 1.0 - max(facing, 0.0);
    return uSky * (edge * edge * edge * uRimSpecular.x);
}
vec4 fogAndEncode(vec3 colour, float alpha, float depth) {
    float fog = smoothstep(uFog.x, uFog.y, depth);
    colour = mix(colour, uFogColour, fog);
    return vec4(sqrt(clamp(colour, 0.0, 1.0)), alpha);
}
)";

inline const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aEmissive;
uniform mat4 uViewProjection;
// What is the same for a whole copy goes flat: a software rasteriser then neither sets up
// nor interpolates it per triangle.
out float vDepth; // along the view direction
#if VERTEX_LIT
out vec4 vColour;    // lit but for the rim, linear light
out float vRim;      // n . (eye - p)
flat out float vLit; // 1 when lit
#else
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColour;
flat out vec4 vEmissive;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Inverse-transpose of rotation * scale without an inverse: divide by the squared scales.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 normal = m * (aNormal / scale2);
    vec3 toEye = uEye - world.xyz;
    vDepth = -dot(toEye, uViewForward);
    // sRGB to linear with gamma 2: per vertex, and a square instead of pow (software GL).
    vec4 colour = vec4(aColour.rgb * aColour.rgb, aColour.a);
    vec3 emissive = aEmissive.rgb * aEmissive.rgb;
#if VERTEX_LIT
    vec3 n = normalize(normal);
    vec3 lit = light(colour.rgb, n, normalize(toEye));
    vColour = vec4(mix(colour.rgb, lit, aEmissive.w) + emissive, colour.a);
    vRim = dot(n, toEye);
    vLit = aEmissive.w;
#else
    vWorld = world.xyz;
    vNormal = normal;
    vColour = colour;
    vEmissive = vec4(emissive, aEmissive.w);
#endif
    gl_Position = uViewProjection * world;
}
)";

inline const char* kMeshFragment = R"(
in float vDepth;
#if VERTEX_LIT
in vec4 vColour;
in float vRim;
flat in float vLit;
#else
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColour;
flat in vec4 vEmissive;
#endif
out vec4 fragColour;
void main() {
#if VERTEX_LIT
    vec3 colour = vColour.rgb + rim(vRim / max(vDepth, 1e-4)) * vLit;
#else
    vec3 colour = vColour.rgb;
    if (vEmissive.w > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uEye - vWorld);
        colour = light(colour, n, v) + rim(dot(n, v));
    }
    colour += vEmissive.rgb;
#endif
    fragColour = fogAndEncode(colour, vColour.a, vDepth);
}
)";

// Camera-facing particles and ground shadow discs: a quad per instance around its centre.
inline const char* kSpotVertex = R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uAxisA;
uniform vec3 uAxisB;
uniform float uHalfScale;
out vec2 vCorner;
out vec4 vColour;
void main() {
    vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    vec2 c = corners[gl_VertexID];
    float halfSize = aCentreSize.w * uHalfScale;
    vec3 world = aCentreSize.xyz + (uAxisA * c.x + uAxisB * c.y) * halfSize;
    vCorner = c;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline const char* kSpotFragment = R"(
in vec2 vCorner;
in vec4 vColour;
uniform float uInner;
uniform float uHighlight;
out vec4 fragColour;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    float alpha = vColour.a * (1.0 - smoothstep(uInner, 1.0, r));
    // A lighter centre makes flat discs read as little soft balls.
    vec3 colour = mix(vColour.rgb, vec3(1.0), uHighlight * (1.0 - r) * (1.0 - r));
    fragColour = vec4(colour * alpha, alpha);
}
)";

// The sky goes by the direction each pixel looks in, not by its place on the screen: the
// haze at the horizon is the fog's colour, so the fogged far ground runs into it seamlessly
// whichever way the camera tilts. `uRay` maps a screen point (x, y, 1) to its view ray.
inline const char* kBackgroundVertex = R"(
uniform mat3 uRay;
out vec3 vRay;
out vec2 vScreen;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vRay = uRay * vec3(p, 1.0);
    vScreen = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline const char* kBackgroundFragment = R"(
in vec3 vRay;
in vec2 vScreen;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uHaze;
out vec4 fragColour;
void main() {
    float up = normalize(vRay).y;
    vec3 colour = mix(uBottom, uTop, smoothstep(0.0, 0.2, up));
    // A faint glow in the middle of the screen keeps the sky from looking flat; it fades out
    // with the haze so the horizon stays the fog's colour.
    float clear = smoothstep(0.0, 0.06, up);
    colour += vec3(0.05 * clear) * (1.0 - clamp(length(vScreen * vec2(0.9, 0.6)), 0.0, 1.0));
    fragColour = vec4(mix(uHaze, colour, clear), 1.0);
}
)";

inline const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColour = aColour;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Compiled once per UI_MODE (0 shapes, 1 sprites, 2 text): a software rasteriser runs every
// branch of a shader for every pixel, so one shader with a run-time mode costs all three.
inline const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uSprites;
uniform sampler2D uFont;
uniform vec2 uFontAtlasSize;
out vec4 fragColour;
void main() {
    float fill = clamp(vShape.w - vLocal.x + 0.5, 0.0, 1.0);
    vec4 tint = vec4(vColour.rgb * vColour.a, vColour.a);
#if UI_MODE == 0
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    vec4 colour = tint * clamp(0.5 - d, 0.0, 1.0);
#elif UI_MODE == 1
    vec4 colour = texture(uSprites, vUv) * tint;
#else
    // Atlas texels are base-size pixels of distance: their size on screen sets the edge width.
    vec2 texels = fwidth(vUv * uFontAtlasSize);
    float distance = (texture(uFont, vUv).r * 255.0 - 128.0) / 16.0;
    float w = max(length(texels) * 0.5, 1e-3) + vShape.y;
    vec4 colour = tint * smoothstep(-w, w, distance + vShape.x);
#endif
    fragColour = colour * fill;
}
)";

} // namespace engine::shaders
