// Icosphere construction: the twenty faces of an icosahedron, each split into four per level.
#include "platform/desktop/SphereMesh.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <map>
#include <utility>

namespace platform {

namespace {

// Builds the unit sphere by repeated refinement: Icosphere starts from the twelve-vertex
// icosahedron and passes it through Split once per level, each pass returning a new mesh with four
// times the triangles. Every vertex is scaled to length one as it is made, and triangles keep
// their winding from pass to pass.
SphereMesh Icosahedron() {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    SphereMesh mesh;
    mesh.vertices = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                     {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& v : mesh.vertices)
        v = glm::normalize(v);
    mesh.indices = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
                    3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1};
    return mesh;
}

SphereMesh Split(const SphereMesh& in) {
    SphereMesh out;
    out.vertices = in.vertices;
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::uint16_t> middles;
    // Neighbouring triangles walk their common edge in opposite directions, so the key is the
    // ordered pair: 5-1 and 1-5 find the same middle vertex and the mesh stays closed.
    auto middle = [&](std::uint16_t a, std::uint16_t b) {
        const auto key = std::minmax(a, b);
        auto it = middles.find(key);
        if (it != middles.end()) return it->second;
        out.vertices.push_back(glm::normalize(out.vertices[a] + out.vertices[b]));
        const auto index = static_cast<std::uint16_t>(out.vertices.size() - 1);
        middles.emplace(key, index);
        return index;
    };
    for (std::size_t i = 0; i + 2 < in.indices.size(); i += 3) {
        const std::uint16_t a = in.indices[i], b = in.indices[i + 1], c = in.indices[i + 2];
        const std::uint16_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
        out.indices.insert(out.indices.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    return out;
}

} // namespace

SphereMesh SphereMesh::Icosphere(int subdivisions) {
    SphereMesh mesh = Icosahedron();
    // Indices are 16-bit and n levels give 10 * 4^n + 2 vertices, so six levels (40962) are the
    // most that fit.
    for (int i = 0; i < subdivisions; ++i)
        mesh = Split(mesh);
    return mesh;
}

} // namespace platform
