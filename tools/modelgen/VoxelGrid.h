// A dense box of colour numbers that the model recipes carve, fill and paint.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace modelgen {

// Coordinates: x to the viewer's right, y away from the viewer (the front is y = 0), z up.
// Shapes are tested at cell centres (p + 0.5), so radii and positions read as in a drawing.
class VoxelGrid {
public:
    using Shape = std::function<bool(glm::vec3 centre)>;
    // Colour number for a front-view point (x, z) of cell centres; 0 leaves the cell as it is.
    using Decal = std::function<std::uint8_t(float x, float z)>;

    explicit VoxelGrid(glm::ivec3 size);

    glm::ivec3 Size() const { return size; }
    bool Inside(glm::ivec3 p) const;
    std::uint8_t At(glm::ivec3 p) const; // 0 = empty, also outside the box
    void Set(glm::ivec3 p, std::uint8_t colour);

    void Fill(std::uint8_t colour, const Shape& shape);
    void Recolour(std::uint8_t colour, const Shape& shape);               // only cells that are already filled
    void Replace(std::uint8_t from, std::uint8_t to, const Shape& shape); // only cells of colour `from`
    void Carve(const Shape& shape);
    void Box(glm::ivec3 lo, glm::ivec3 hi, std::uint8_t colour); // both corners inclusive
    // Paints the first `depth` filled cells of every column seen from the front.
    void PaintFront(int depth, const Decal& decal);
    // Builds `thickness` cells out of the front surface wherever the decal names a colour.
    void Relief(int thickness, const Decal& decal);
    // Recolours each filled cell through f(position, current colour).
    void Map(const std::function<std::uint8_t(glm::ivec3, std::uint8_t)>& f);

    // Empties every cell whose six neighbours are all filled: nobody could ever see it.
    void Hollow();
    // The smallest box (corners inclusive) holding every filled cell.
    struct Bounds {
        glm::ivec3 lo;
        glm::ivec3 hi;
    };
    Bounds FilledBounds() const;

private:
    int FrontY(int x, int z) const; // first filled y of the column, -1 when it is empty
    std::size_t Index(glm::ivec3 p) const;
    void ForEachCell(const std::function<void(glm::ivec3)>& f) const;

    glm::ivec3 size;
    std::vector<std::uint8_t> cells;
};

} // namespace modelgen
