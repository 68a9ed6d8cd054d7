// Draws the marble batches with OpenGL: one instanced call per group, buffers kept between frames.
#pragma once

#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/MarbleBatches.h"
#include "platform/desktop/MarbleOcclusion.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

// Each group owns a vertex array and an instance buffer sized to it; per frame only the dirty
// range of a group is sent again. The mesh technique draws an icosphere per instance, the quad
// technique a point (or, for a marble too large for one, a square) per instance that the fragment
// shader ray-casts into an exact sphere. Groups are drawn nearest first. Of a group of points,
// only the marbles that MarbleOcclusion does not find hidden behind nearer ones are drawn, in
// the same order: the same picture for a fraction of the rasteriser's work. The
// one-draw-per-marble mode exists to measure what instancing saves.
class MarbleRenderer {
public:
    struct View {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
    };

    explicit MarbleRenderer(MarbleTechnique technique);
    ~MarbleRenderer();
    MarbleRenderer(const MarbleRenderer&) = delete;
    MarbleRenderer& operator=(const MarbleRenderer&) = delete;

    MarbleTechnique Technique() const { return technique_; }
    void SetTechnique(MarbleTechnique technique) { technique_ = technique; }
    void SetOneDrawPerMarble(bool on) { oneDrawPerMarble_ = on; }
    // Whether Draw leaves out the marbles it finds hidden (the default); off, it draws them all.
    void SetCulling(bool on) { culling_ = on; }

    // Makes, resizes and drops group buffers to match the batches and sends their dirty ranges.
    void Upload(const MarbleBatches& batches);
    // Where a draw goes: an offscreen framebuffer (the layer, pictures) or the window's own.
    // Points are drawn by a program of each kind: the driver turns a pixel's window position
    // upside down for the window, and a program's turn is not always updated when a program
    // moves between the two with its uniforms unchanged.
    enum class Target { Offscreen, Window };

    // The groups, every marble of them.
    void Draw(const MarbleBatches& batches, const View& view, Target target = Target::Offscreen);
    // The part of the viewport the last Draw may have drawn on: x, y, width, height in pixels.
    glm::ivec4 DrawnArea() const { return drawnArea_; }
    // Only the marbles that changed their look in place, each over itself, from its group's buffer.
    void DrawRepaints(const MarbleBatches& batches, const View& view);
    // The marbles out of their groups (in flight), in world space, into the window.
    void DrawLoose(const MarbleBatches& batches, const View& view);
    // Instances in world space, drawn at once through a scratch buffer (pictures).
    void DrawOnce(const std::vector<MarbleInstance>& instances, const View& view);
    int DrawCalls() const { return drawCalls_; }
    // Marbles the last Draw left out as hidden.
    std::size_t Culled() const { return culled_; }
    // Instance bytes sent to the graphics card so far.
    std::size_t UploadedBytes() const { return uploadedBytes_; }

private:
    // What a group is drawn as: a point per marble, or a square of two triangles where a point
    // could grow larger than the rasteriser draws them, or the mesh.
    enum class Shape { Points, Quads, Mesh };
    struct Buffers {
        unsigned vao = 0;      // a marble an instance
        unsigned pointVao = 0; // a marble a vertex, in the order below
        unsigned vbo = 0;
        unsigned order = 0;                     // the marbles' indices, nearest first as seen along `sortedAlong`
        std::vector<std::uint32_t> sortedOrder; // the same, kept here
        MarbleBricks bricks;                    // for sifting
        std::vector<glm::vec4> placed;          // the centres and radii the bricks were made from
        bool bricksStale = true;
        glm::vec3 sortedAlong{0.0f};
        std::size_t sorted = 0; // how many indices the order holds
        std::size_t capacity = 0;
        glm::vec4 bounds{0.0f}; // a sphere around every marble sent: centre and radius
        float largest = 0.0f;   // the largest marble's radius
    };

    Buffers MakeBuffers(std::size_t capacity) const;
    static void FreeBuffers(Buffers& buffers);
    // Whether the group's marbles are sifted (points, with culling on): its order and bricks are
    // then made ready.
    bool Sifted(const MarbleBatches::Group& group, Buffers& buffers, const View& view);
    // The upper half on this thread, the lower on a second one: both on this one when the system
    // gives no thread, which only costs time.
    void SiftHalves(const std::array<std::vector<MarbleOcclusion::Source>, 2>& sources);
    void DrawKept(const MarbleBatches::Group& group, const Buffers& buffers, std::size_t from, std::size_t to,
                  const View& view);
    void DrawGroup(Buffers& buffers, const std::vector<MarbleInstance>& instances, const glm::mat4& model,
                   const View& view);
    static void Arrange(Buffers& buffers, const std::vector<MarbleInstance>& instances, const glm::mat4& model,
                        const View& view);
    Shape ShapeOf(const Buffers& buffers, const glm::mat4& model, const View& view) const;
    void UseProgram(Shape shape, const glm::mat4& model, const View& view);
    void DrawInstanced(Shape shape, std::size_t count);
    void DrawEach(Shape shape, const std::vector<MarbleInstance>& instances);
    void Send(Buffers& buffers, const std::vector<MarbleInstance>& instances, std::size_t begin, std::size_t end);
    void UploadLoose(const MarbleBatches& batches);
    GlProgram& Program(Shape shape);

    MarbleTechnique technique_;
    bool oneDrawPerMarble_ = false;
    GlProgram points_;
    GlProgram windowPoints_;
    Target target_ = Target::Offscreen;
    GlProgram quads_;
    GlProgram mesh_;
    std::array<MarbleOcclusion, 2> halves_; // the upper and lower rows of the viewport
    bool culling_ = true;
    std::size_t culled_ = 0;
    std::vector<std::uint32_t> kept_; // the marbles a Draw draws of its sifted groups, group after group
    unsigned keptBuffer_ = 0;
    std::array<std::vector<std::vector<std::uint8_t>>, 2> keptFlags_; // per half, group drawn, instance
    float largestPoint_ = 1.0f;                                       // pixels across
    glm::ivec4 drawnArea_{0};
    unsigned meshVbo_ = 0;
    unsigned meshEbo_ = 0;
    int meshIndexCount_ = 0;
    unsigned singleVao_ = 0; // mesh only, instance values set as constant attributes
    Buffers scratch_;
    Buffers loose_;
    std::unordered_map<std::uint64_t, Buffers> groups_;
    int drawCalls_ = 0;
    std::size_t uploadedBytes_ = 0;
};

} // namespace platform
