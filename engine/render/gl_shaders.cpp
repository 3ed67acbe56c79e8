// Shader sources, kept to what GLSL ES 3.00 also accepts (no geometry stages, explicit locations).
#include "engine/render/gl_shaders.hpp"

namespace engine::shaders {

// Lighting is per vertex: the world is flat-shaded low-poly, so per pixel would give the same picture at
// a far higher cost on a software rasteriser. Shadow and fog stay per pixel (ground triangles are large,
// so fog per vertex would be wrong right under the camera), kept to one shadow tap, a dot product and
// an exp2: the fog's density is folded into the interpolated view vector.
const char* const litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uColour;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform float uFogDensity;
out vec4 vAmbient;
out vec3 vDirect;
out vec3 vFogRay;
#ifdef SHADOWED
out vec3 vShadow;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec4 base = aColour * uColour;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vAmbient = vec4(base.rgb * ambient + uEmission, base.a);
    vDirect = base.rgb * uSunColour * max(dot(n, uToSun), 0.0);
    // exp(-x) = exp2(-x * log2(e)): the square root of log2(e) goes in here, squared by the dot below.
    vFogRay = (world.xyz - uCameraPos) * (uFogDensity * 1.2011224);
#ifdef SHADOWED
    vShadow = (uShadowMatrix * world).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

// Built twice: with SHADOWED for what may lie in the shadow map's box, and without for the rest (far
// ground, non-receivers), whose pixels would come out unshadowed anyway. The rasteriser runs both sides
// of a branch, so only a separate program spares those pixels the lookup.
const char* const litFragment = R"(
in vec4 vAmbient;
in vec3 vDirect;
in vec3 vFogRay;
uniform vec3 uFogColour;
out vec4 fragColour;
#ifdef SHADOWED
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
void main() {
#ifdef SHADOWED
    float lit = 1.0;
    if (all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
        lit = mix(1.0, texture(uShadowMap, vShadow), uShadowStrength);
    vec3 c = vAmbient.rgb + vDirect * lit;
#else
    vec3 c = vAmbient.rgb + vDirect;
#endif
    fragColour = vec4(mix(uFogColour, c, exp2(-dot(vFogRay, vFogRay))), vAmbient.a);
}
)";

const char* const depthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModelViewProj;
void main() { gl_Position = uLightModelViewProj * vec4(aPosition, 1.0); }
)";

const char* const depthFragment = R"(
void main() {}
)";

// One triangle over the whole screen at the far plane; the direction interpolates linearly
// because it is kept homogeneous until the fragment stage.
const char* const skyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz - uCameraPos * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const skyFragment = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColour;
void main() {
    float y = normalize(vDir).y;
    vec3 c = y > 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uGround, min(-y * 6.0, 1.0));
    fragColour = vec4(c, 1.0);
}
)";

// Camera-facing quads, one instance per particle.
const char* const particleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uLight;
out vec2 vCorner;
out vec4 vColour;
out vec3 vWorld;
void main() {
    vec3 world = aCentreSize.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * aCentreSize.w;
    vCorner = aCorner;
    vColour = vec4(aColour.rgb * uLight, aColour.a);
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const particleFragment = R"(
in vec2 vCorner;
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform float uFogDensity;
out vec4 fragColour;
void main() {
    float r = length(vCorner) * 2.0;
    float a = vColour.a * clamp(1.0 - r, 0.0, 1.0);
    if (a <= 0.003) discard;
    float d = length(vWorld - uCameraPos) * uFogDensity;
    fragColour = vec4(mix(uFogColour, vColour.rgb, exp(-d * d)), a);
}
)";

} // namespace engine::shaders
