#pragma once
// GLSL sources of the device's programs (engine-internal), one source for both builds: they compile
// as `#version 330 core` on the desktop and as `#version 300 es` (WebGL2) in the browser, with
// kVersion put in front of every one. They keep to what both languages share: explicit attribute
// locations, one fragment output, and the precision that ES needs said in every shader (desktop
// GLSL accepts and ignores it).
namespace rb::gl::shaders {

inline constexpr const char* kDesktopVersion = "#version 330 core\n";
inline constexpr const char* kBrowserVersion = "#version 300 es\n";
#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersion = kBrowserVersion;
#else
inline constexpr const char* kVersion = kDesktopVersion;
#endif
inline constexpr const char* kPrecision = "precision highp float;\nprecision highp int;\n";

// Lit meshes, one instance per renderer: Lambert from one directional light plus ambient, emission
// added unlit, then distance fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals of a scaled object: rotate, and divide by the scale squared (inverse transpose of
    // a rotation times a scale).
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-12)));
    vWorld = world.xyz;
    vColor = iColor;
    vEmission = iEmission.rgb;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kFogFunction = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFogOn;
vec3 Fog(vec3 c, vec3 world) {
    if (uFogOn == 0) return c;
    float f = clamp((distance(world, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    return mix(c, uFogColor, f);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse) + vEmission;
    fragColor = vec4(Fog(lit, vWorld), vColor.a);
}
)";

// Camera-facing soft discs.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in float iSize;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 world = iCenter + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iSize;
    vUv = aCorner * 2.0;
    vColor = iColor;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float alpha = vColor.a * (1.0 - smoothstep(0.45, 1.0, length(vUv)));
    if (alpha < 0.004) discard;
    fragColor = vec4(Fog(vColor.rgb, vWorld), alpha);
}
)";

// Trail ribbons: unlit, coloured per vertex.
inline constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kRibbonFragment = R"(
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() { fragColor = vec4(Fog(vColor.rgb, vWorld), vColor.a); }
)";

// The 2D overlay in pixels, origin bottom-left.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace rb::gl::shaders
