// Plane shapes by signed distance (negative inside) for generated pictures, and the geometry under them.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine::sdf {

// Signed distance from a point to a shape; the units are the caller's (pixels or fractions).
using Shape = std::function<float(glm::vec2)>;

// Distance from p to the segment from a to b.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
// Inside a polygon, convex or not, by the even-odd rule.
bool Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p);
// The ten corners of a five-pointed star, the first point straight up (y down).
std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, float inner);

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
Shape Disc(glm::vec2 centre, float radius);
// A box from low to high with its corners rounded by radius.
Shape Box(glm::vec2 low, glm::vec2 high, float radius = 0.0f);
// Exact distance to a polygon, sign by the even-odd rule.
Shape Polygon(std::vector<glm::vec2> points);
// A ring between two radii, only where the angle (radians, 0 to the right, growing clockwise on
// screen) lies outside the gap [gapFrom, gapTo].
Shape Arc(glm::vec2 centre, float radius, float width, float gapFrom, float gapTo);
Shape Ring(glm::vec2 centre, float radius, float width);
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape hole);
// The shape widened by `by` all round (narrowed when it is negative).
Shape Grown(Shape shape, float by);

} // namespace engine::sdf
