// Marble shaders: ray-cast points and quads, meshes, and the light that makes a marble read as glass.
#include "platform/desktop/MarbleShaders.h"

#include <initializer_list>
#include <string_view>

namespace platform {

namespace {

// A key light from the upper left in front of the model, a cool fill from below right, light
// passing through the glass and glowing on the far side, a sky reflected at grazing angles, a
// darker rim that keeps touching marbles apart, and a tight highlight whose size follows the
// gloss. Colours are lit in linear light and written back in sRGB. Every pixel of a marble's
// square that is not already behind a nearer marble is shaded, so the per-pixel work avoids
// what can be done once per marble (the colour's conversion to linear light) and whole powers
// are products.
constexpr const char* kShade = R"(
vec3 Shade(vec3 n, vec3 toEye, vec3 base, float gloss) {
    vec3 key = normalize(vec3(-0.45, 0.65, -0.6));
    vec3 fill = normalize(vec3(0.55, -0.35, -0.45));
    vec3 through = normalize(vec3(0.35, -0.55, -0.75));
    float facing = clamp(dot(n, toEye), 0.0, 1.0);
    float wrap = max((dot(n, key) + 0.35) / 1.35, 0.0);
    float under = max(dot(n, fill), 0.0);
    float t = max(dot(n, through), 0.0);
    float glow = t * t * t * t * t;
    vec3 h = normalize(key + toEye);
    float shininess = mix(24.0, 260.0, gloss);
    float spec = pow(max(dot(n, h), 0.0), shininess) * mix(0.25, 2.0, gloss);
    float sheen = pow(max(dot(n, h), 0.0), shininess * 0.06) * 0.10 * gloss;
    vec3 r = reflect(-toEye, n);
    vec3 sky = mix(vec3(0.30, 0.32, 0.38), vec3(1.0, 1.0, 1.02), smoothstep(-0.3, 0.8, r.y));
    float rim = 1.0 - facing;
    float fresnel = rim * rim * rim * mix(0.06, 0.4, gloss);
    vec3 c = base * (0.18 + 0.9 * wrap + 0.2 * under) + base * sqrt(base) * glow * 0.45 * gloss;
    c *= mix(0.72, 1.0, n.y * 0.5 + 0.5) * mix(0.6, 1.0, smoothstep(0.0, 0.45, facing));
    c = mix(c, sky, fresnel) + vec3(spec + sheen);
    return pow(c, vec3(1.0 / 2.2));
}
)";

// A marble's colour in linear light and its gloss, worked out once per vertex rather than per
// pixel: the same for the whole marble.
constexpr const char* kLinearColor = R"(
vec4 LinearColor(vec4 colorGloss) {
    return vec4(pow(colorGloss.rgb, vec3(2.2)), clamp(colorGloss.a, 0.0, 1.0));
}
)";

// The square at the sphere's front, facing the eye, just large enough for its outline: its
// centre, and its half sides along the eye's right and up.
constexpr const char* kFacingSquare = R"(
void FacingSquare(vec3 c, float d, float r, out vec3 front, out vec3 right, out vec3 up) {
    vec3 toEye = -c / d;
    vec3 side = abs(toEye.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    float extent = (d - r) * r / sqrt(d * d - r * r);
    right = normalize(cross(side, toEye));
    up = cross(toEye, right) * extent;
    right *= extent;
    front = c + toEye * r;
}
)";

// The eye ray through the pixel meets the sphere (and is lit where it does) or the pixel is not
// the marble's.
constexpr const char* kShadeAlong = R"(
vec4 ShadeAlong(vec3 ray) {
    float b = dot(ray, vCenter);
    float h = b * b - dot(vCenter, vCenter) + vRadius * vRadius;
    if (h < 0.0) discard;
    vec3 hit = ray * (b - sqrt(h));
    vec3 n = (hit - vCenter) / vRadius;
    return vec4(Shade(n, -ray, vColor.rgb, vColor.a), 1.0);
}
)";

// What the square and the point programs share: a marble an instance in, the sphere in camera
// space out to the fragment shader that ray-casts it (ShadeAlong).
constexpr const char* kSphereVertexHead = R"(#version 330 core
layout(location = 0) in vec4 iCenterRadius;
layout(location = 1) in vec4 iColorGloss;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform float uScale;
flat out vec3 vCenter;
flat out float vRadius;
flat out vec4 vColor;
)";

constexpr const char* kSphereFragmentHead = R"(#version 330 core
flat in vec3 vCenter;
flat in float vRadius;
flat in vec4 vColor;
out vec4 fragColor;
)";

constexpr const char* kQuadVertexHead = R"(
out vec3 vPoint;
)";

constexpr const char* kQuadVertexMain = R"(
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vec3 c = (uModelView * vec4(iCenterRadius.xyz, 1.0)).xyz;
    float r = iCenterRadius.w * uScale;
    float d = length(c);
    vCenter = c;
    vRadius = r;
    vColor = LinearColor(iColorGloss);
    if (r <= 0.0 || d <= r * 1.001) {
        vPoint = vec3(0.0);
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0); // hidden, or the eye is inside: nothing to draw
        return;
    }
    // A square at the sphere's front, facing the eye, just large enough for its outline. Its
    // depth stands for the whole marble: marbles only touch or overlap a little, so the nearer
    // one winning whole reads the same as the exact surface. The depth is left to the
    // rasteriser (never written by the fragment shader), so hidden pixels are turned away
    // before shading despite the discard of the corners. Fans that hug the outline were
    // measured slower here: their extra triangles cost more than the shading they spare.
    vec3 front, right, up;
    FacingSquare(c, d, r, front, right, up);
    vPoint = front + right * corner.x + up * corner.y;
    gl_Position = uProjection * vec4(vPoint, 1.0);
}
)";

constexpr const char* kQuadFragmentHead = R"(
in vec3 vPoint;
)";

constexpr const char* kQuadFragmentMain = R"(
void main() { fragColor = ShadeAlong(normalize(vPoint)); }
)";

constexpr const char* kPointVertexHead = R"(
uniform vec2 uViewportSize;
)";

// One vertex per marble instead of a square's four and one primitive instead of two: the same
// square on the screen (the bounds of the square above, projected), set up for a fraction of
// the cost. A point's depth is the same all over, that of the sphere's front.
constexpr const char* kPointVertexMain = R"(
void main() {
    vec3 c = (uModelView * vec4(iCenterRadius.xyz, 1.0)).xyz;
    float r = iCenterRadius.w * uScale;
    float d = length(c);
    vCenter = c;
    vRadius = r;
    vColor = LinearColor(iColorGloss);
    gl_PointSize = 1.0;
    if (r <= 0.0 || d <= r * 1.001) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    vec3 centre, right, up;
    FacingSquare(c, d, r, centre, right, up);
    // The square's corners in clip space, from its centre and sides (projection is linear).
    vec4 front = uProjection * vec4(centre, 1.0);
    vec4 across = uProjection * vec4(right, 0.0);
    vec4 along = uProjection * vec4(up, 0.0);
    vec4 ca = front + across + along, cb = front + across - along;
    vec4 ce = front - across - along, cf = front - across + along;
    vec2 a = ca.xy / ca.w, b = cb.xy / cb.w, e = ce.xy / ce.w, f = cf.xy / cf.w;
    vec2 lo = min(min(a, b), min(e, f));
    vec2 hi = max(max(a, b), max(e, f));
    if (any(greaterThan(lo, vec2(1.0))) || any(lessThan(hi, vec2(-1.0)))) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0); // off the screen
        return;
    }
    // A point whose centre is off the screen is not drawn at all: one at the edge grows about
    // a centre kept on the screen, so that its part on the screen still shows.
    vec2 middle = clamp((lo + hi) * 0.5, vec2(-0.999), vec2(0.999));
    vec2 pixels = max(hi - middle, middle - lo) * uViewportSize;
    gl_PointSize = max(pixels.x, pixels.y) + 1.0;
    gl_Position = vec4(middle, front.z / front.w, 1.0);
}
)";

constexpr const char* kPointFragmentHead = R"(
uniform vec3 uRayX;
uniform vec3 uRayY;
uniform vec3 uRayOrigin;
)";

// As for the square, with the eye ray made from the pixel's window position (a point has no
// position to interpolate).
constexpr const char* kPointFragmentMain = R"(
void main() { fragColor = ShadeAlong(normalize(uRayOrigin + uRayX * gl_FragCoord.x + uRayY * gl_FragCoord.y)); }
)";

constexpr const char* kMeshVertexHead = R"(#version 330 core
layout(location = 0) in vec4 iCenterRadius;
layout(location = 1) in vec4 iColorGloss;
layout(location = 2) in vec3 aPosition;
uniform mat4 uModelView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec3 vPoint;
flat out vec4 vColor;
)";

constexpr const char* kMeshVertexMain = R"(
void main() {
    vec4 p = uModelView * vec4(iCenterRadius.xyz + aPosition * iCenterRadius.w, 1.0);
    vNormal = mat3(uModelView) * aPosition;
    vPoint = p.xyz;
    vColor = LinearColor(iColorGloss);
    gl_Position = iCenterRadius.w > 0.0 ? uProjection * p : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

constexpr const char* kMeshFragmentHead = R"(#version 330 core
in vec3 vNormal;
in vec3 vPoint;
flat in vec4 vColor;
out vec4 fragColor;
)";

constexpr const char* kMeshFragmentMain = R"(
void main() {
    fragColor = vec4(Shade(normalize(vNormal), normalize(-vPoint), vColor.rgb, vColor.a), 1.0);
}
)";

} // namespace

namespace {
// Sources are joined by appending into one reserved string (g++ 12 warns falsely about
// out-of-bounds copies when long literals are chained with operator+ at -O2).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view p : parts)
        size += p.size();
    std::string joined;
    joined.reserve(size);
    for (std::string_view p : parts)
        joined.append(p);
    return joined;
}
} // namespace

std::string MarbleShaders::QuadVertex() {
    return Join({kSphereVertexHead, kQuadVertexHead, kLinearColor, kFacingSquare, kQuadVertexMain});
}
std::string MarbleShaders::QuadFragment() {
    return Join({kSphereFragmentHead, kQuadFragmentHead, kShade, kShadeAlong, kQuadFragmentMain});
}
std::string MarbleShaders::PointVertex() {
    return Join({kSphereVertexHead, kPointVertexHead, kLinearColor, kFacingSquare, kPointVertexMain});
}
std::string MarbleShaders::PointFragment() {
    return Join({kSphereFragmentHead, kPointFragmentHead, kShade, kShadeAlong, kPointFragmentMain});
}
std::string MarbleShaders::MeshVertex() { return Join({kMeshVertexHead, kLinearColor, kMeshVertexMain}); }
std::string MarbleShaders::MeshFragment() { return Join({kMeshFragmentHead, kShade, kMeshFragmentMain}); }

} // namespace platform
