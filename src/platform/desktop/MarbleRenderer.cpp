// Instance buffers per marble group, dirty-range uploads, and the draw calls of both techniques.
#include "platform/desktop/MarbleRenderer.h"

#include "platform/desktop/MarbleShaders.h"
#include "platform/desktop/SphereMesh.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

namespace platform {

namespace {

// These attribute locations are shared by every vertex array set up here and by DrawEach, which
// sets the first two as constant values instead of reading them from a buffer.
constexpr GLuint kCenterRadius = 0;
constexpr GLuint kColorGloss = 1;
constexpr GLuint kPosition = 2;
// Marbles a brick holds at most when sifting: a hidden brick settles this many at once, a brick
// on the surface has each of them sifted.
constexpr std::size_t kBrickMarbles = 32;

// One value per instance (divisor 1), or per vertex (divisor 0) where a marble is one vertex.
void InstanceAttribute(GLuint location, std::size_t offset, GLuint divisor = 1) {
    // All three calls act on the vertex array bound now, and the pointer call also records the
    // buffer bound to GL_ARRAY_BUFFER, so the caller binds both first. The offset is in bytes from
    // the start of that buffer.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MarbleInstance), reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, divisor);
}

// A sphere around the instances (their centres' box and the largest radius), and that radius.
std::pair<glm::vec4, float> SphereAround(const std::vector<MarbleInstance>& instances) {
    // The corners start inside out, so the first marble with a radius sets both of them. Marbles
    // of radius 0 are passed over and do not stretch the sphere.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    float largest = 0.0f;
    for (const MarbleInstance& instance : instances) {
        if (instance.centerRadius.w <= 0.0f) continue;
        lo = glm::min(lo, glm::vec3(instance.centerRadius));
        hi = glm::max(hi, glm::vec3(instance.centerRadius));
        largest = std::max(largest, instance.centerRadius.w);
    }
    // With no marble to draw, lo and hi still hold their extreme start values, and the length
    // between them would not be finite.
    if (largest == 0.0f) return {glm::vec4(0.0f), 0.0f};
    // Half the box's diagonal reaches the farthest centre, and the largest radius covers the
    // marble around it. Centres at x = 0 and x = 4 with radius 1 give a centre of 2 and a radius
    // of 2 + 1 = 3.
    return {glm::vec4((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + largest), largest};
}

// The ray through a pixel of the viewport, in camera space, as an affine function of the pixel's
// window coordinates: origin + x * stepX + y * stepY (not normalised).
struct PixelRays {
    glm::vec3 origin;
    glm::vec3 stepX;
    glm::vec3 stepY;
};

// Unprojects window coordinates in closed form: x becomes -1 + (x - viewport[0]) * sx, and the
// terms without x or y are gathered into the origin. With a viewport 200 pixels wide starting at
// 0, sx is 0.01 and x = 100 lands on 0, the middle.
PixelRays RaysOf(const glm::mat4& projection, const GLint viewport[4]) {
    const glm::mat4 inverse = glm::inverse(projection);
    // A viewport of no width or height counts as one pixel, so the division stays finite.
    const float sx = 2.0f / static_cast<float>(std::max(viewport[2], 1));
    const float sy = 2.0f / static_cast<float>(std::max(viewport[3], 1));
    // A point on the near plane, from normalised device coordinates (x, y, -1).
    const glm::vec4 origin = inverse[3] - inverse[2] - inverse[0] * (1.0f + static_cast<float>(viewport[0]) * sx) -
                             inverse[1] * (1.0f + static_cast<float>(viewport[1]) * sy);
    // The division by w is left out because it would only change the ray's length. Its sign must
    // be kept, or a negative w would turn every ray backwards.
    const float sign = origin.w < 0.0f ? -1.0f : 1.0f; // w is the same for every pixel of a perspective
    return {glm::vec3(origin) * sign, glm::vec3(inverse[0]) * sx * sign, glm::vec3(inverse[1]) * sy * sign};
}

// Where on the viewport a sphere (centre and radius in camera space) can show, in normalised
// device coordinates: the box of the cube around it, which lies wholly before the eye, or all of
// the viewport when it does not.
glm::vec4 ScreenBoxOf(glm::vec3 centre, float radius, const glm::mat4& projection) {
    // Projects the cube's eight corners and takes the box around them. The cube contains the
    // sphere, so the box may be larger than the sphere's outline but does not cut into it.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the corner number choose the signs: corner 5 (binary 101) is +x,
        // -y, +z.
        const glm::vec3 offset((corner & 1) != 0 ? radius : -radius, (corner & 2) != 0 ? radius : -radius,
                               (corner & 4) != 0 ? radius : -radius);
        const glm::vec4 clip = projection * glm::vec4(centre + offset, 1.0f);
        // A corner level with the eye or behind it has no usable perspective division, so a single
        // one makes the answer the whole viewport.
        if (clip.w <= 1e-6f) return {-1.0f, -1.0f, 1.0f, 1.0f};
        lo = glm::min(lo, glm::vec2(clip) / clip.w);
        hi = glm::max(hi, glm::vec2(clip) / clip.w);
    }
    // For a sphere off the screen the box comes out inverted: one spanning x from 1.5 to 2 gives
    // lo 1.5 and hi 1, which PixelsOf turns into an empty area.
    return {glm::max(lo, glm::vec2(-1.0f)), glm::min(hi, glm::vec2(1.0f))};
}

// A box in normalised device coordinates as whole pixels of the viewport, a pixel wider all round.
glm::ivec4 PixelsOf(glm::vec4 box, const GLint viewport[4]) {
    // Maps -1..1 onto 0..size, rounding outwards. On a width of 200, a box from -0.5 to 0.5 gives
    // 50 and 150, widened to 49 and 151, so 102 pixels.
    const glm::vec2 size(static_cast<float>(viewport[2]), static_cast<float>(viewport[3]));
    const glm::ivec2 lo = glm::ivec2(glm::floor((glm::vec2(box.x, box.y) * 0.5f + 0.5f) * size)) - 1;
    const glm::ivec2 hi = glm::ivec2(glm::ceil((glm::vec2(box.z, box.w) * 0.5f + 0.5f) * size)) + 1;
    // The clamping is done relative to the viewport's corner; the viewport's own offset is added
    // only in the result.
    const glm::ivec2 from = glm::max(lo, glm::ivec2(0));
    const glm::ivec2 to = glm::min(hi, glm::ivec2(viewport[2], viewport[3]));
    if (to.x <= from.x || to.y <= from.y) return glm::ivec4(0);
    return {viewport[0] + from.x, viewport[1] + from.y, to.x - from.x, to.y - from.y};
}

} // namespace

// Needs a current OpenGL context, as do the other methods that make, fill or free buffers. The
// mesh buffers filled here are shared by every vertex array that MakeBuffers builds, so they must
// exist before its first call.
MarbleRenderer::MarbleRenderer(MarbleTechnique technique)
    : technique_(technique), points_(MarbleShaders::PointVertex(), MarbleShaders::PointFragment()),
      windowPoints_(MarbleShaders::PointVertex(), MarbleShaders::PointFragment()),
      quads_(MarbleShaders::QuadVertex(), MarbleShaders::QuadFragment()),
      mesh_(MarbleShaders::MeshVertex(), MarbleShaders::MeshFragment()) {
    // ShapeOf holds points to the upper end of this range. The starting values leave a limit of 1
    // pixel if the query writes nothing.
    float pointSizes[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    largestPoint_ = pointSizes[1];
    const SphereMesh sphere = SphereMesh::Icosphere(1);
    meshIndexCount_ = static_cast<int>(sphere.indices.size());
    glGenBuffers(1, &meshVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.vertices.size() * sizeof(glm::vec3)),
                 sphere.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &meshEbo_);
    glGenBuffers(1, &keptBuffer_);
    glGenVertexArrays(1, &singleVao_);
    // The vertex array is bound before the element buffer because it records that binding. The
    // array buffer bound above is still meshVbo_, which is what the position attribute below
    // captures.
    glBindVertexArray(singleVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.indices.size() * sizeof(std::uint16_t)),
                 sphere.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
}

// Buffers holds plain OpenGL names with no destructor of its own to release them, so each set is
// freed by hand while the context is still current.
MarbleRenderer::~MarbleRenderer() {
    for (auto& [id, buffers] : groups_)
        FreeBuffers(buffers);
    FreeBuffers(scratch_);
    FreeBuffers(loose_);
    glDeleteVertexArrays(1, &singleVao_);
    glDeleteBuffers(1, &meshVbo_);
    glDeleteBuffers(1, &meshEbo_);
    glDeleteBuffers(1, &keptBuffer_);
}

// Builds two vertex arrays over one instance buffer: one steps a marble per instance for squares
// and meshes, the other a marble per vertex for points. The storage starts without contents, and
// Send must fill it before a draw.
MarbleRenderer::Buffers MarbleRenderer::MakeBuffers(std::size_t capacity) const {
    Buffers b;
    b.capacity = capacity;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(MarbleInstance)), nullptr, GL_DYNAMIC_DRAW);
    InstanceAttribute(kCenterRadius, offsetof(MarbleInstance, centerRadius));
    InstanceAttribute(kColorGloss, offsetof(MarbleInstance, colorGloss));
    // Changing the bound array buffer does not disturb the instance attributes above, since each
    // recorded its buffer when it was set.
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshEbo_);
    // Points read the same buffer a marble a vertex: a plain draw, whose vertices the
    // rasteriser shades many at a time, where it runs an instanced draw once per instance.
    glGenVertexArrays(1, &b.pointVao);
    glGenBuffers(1, &b.order);
    glBindVertexArray(b.pointVao);
    // Ties the order buffer to pointVao while it is still empty. Arrange later fills it through
    // this binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.order);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    InstanceAttribute(kCenterRadius, offsetof(MarbleInstance, centerRadius), 0);
    InstanceAttribute(kColorGloss, offsetof(MarbleInstance, colorGloss), 0);
    // Unbinding keeps later element buffer bindings from changing this vertex array.
    glBindVertexArray(0);
    return b;
}

// A name of 0 means nothing was made, so freeing a default or already freed Buffers does nothing.
// The reset also clears the capacity, the remembered places and the sort count, so the next
// contents are measured and sorted afresh.
void MarbleRenderer::FreeBuffers(Buffers& buffers) {
    if (buffers.vao != 0) glDeleteVertexArrays(1, &buffers.vao);
    if (buffers.pointVao != 0) glDeleteVertexArrays(1, &buffers.pointVao);
    if (buffers.vbo != 0) glDeleteBuffers(1, &buffers.vbo);
    if (buffers.order != 0) glDeleteBuffers(1, &buffers.order);
    buffers = {};
}

void MarbleRenderer::Upload(const MarbleBatches& batches) {
    // The count starts again here, so Draw, DrawRepaints and DrawLoose add up to one total until
    // the next Upload.
    drawCalls_ = 0;
    std::unordered_set<std::uint64_t> live;
    for (const MarbleBatches::Group& group : batches.Groups()) {
        live.insert(group.id);
        auto [it, made] = groups_.try_emplace(group.id);
        Buffers& buffers = it->second;
        std::size_t begin = group.dirtyBegin, end = group.dirtyEnd;
        // New storage holds nothing, so the dirty range is widened to the whole group. A group
        // growing from 100 to 120 marbles is remade for 120; one shrinking to 80 keeps its
        // buffers.
        if (made || buffers.capacity < group.instances.size()) {
            FreeBuffers(buffers);
            // An empty group still gets room for one marble, so its storage is not of size 0.
            buffers = MakeBuffers(std::max<std::size_t>(group.instances.size(), 1));
            begin = 0;
            end = group.instances.size();
        }
        Send(buffers, group.instances, begin, end);
    }
    UploadLoose(batches);
    // Drops the buffers of groups no longer in the batches. The names are freed before the entry
    // is erased, because erasing alone would leave them allocated on the card.
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (live.contains(it->first)) {
            ++it;
            continue;
        }
        FreeBuffers(it->second);
        it = groups_.erase(it);
    }
}

void MarbleRenderer::Send(Buffers& buffers, const std::vector<MarbleInstance>& instances, std::size_t begin,
                          std::size_t end) {
    // An empty range leaves the buffer, the bounds and the bricks as they are.
    if (begin >= end) return;
    // A recolour sends a marble whose place is the same: the bounds and bricks stand.
    bool moved = buffers.placed.size() != instances.size();
    if (moved) buffers.placed.assign(instances.size(), glm::vec4(0.0f));
    for (std::size_t i = begin; i < end; ++i) {
        // Compares centre and radius exactly, so a change of colour or gloss alone does not count
        // as a move.
        if (buffers.placed[i] == instances[i].centerRadius) continue;
        buffers.placed[i] = instances[i].centerRadius;
        moved = true;
    }
    if (moved) {
        // The bounds are taken from all the instances, not just the range sent, since one marble
        // moving inwards can shrink them.
        std::tie(buffers.bounds, buffers.largest) = SphereAround(instances);
        // The bricks are only marked here. Sifted rebuilds them when they are needed, so a group
        // drawn as squares or meshes does not pay for them.
        buffers.bricksStale = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
    const std::size_t bytes = (end - begin) * sizeof(MarbleInstance);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin * sizeof(MarbleInstance)),
                    static_cast<GLsizeiptr>(bytes), instances.data() + begin);
    // Counts marble data only; the index buffers filled by Arrange and Draw are not included.
    uploadedBytes_ += bytes;
}

void MarbleRenderer::UploadLoose(const MarbleBatches& batches) {
    const std::vector<MarbleInstance>& instances = batches.LooseInstances();
    // The first call goes on even when nothing is dirty, so that the buffers get made.
    if (!batches.LooseDirty() && loose_.vao != 0) return;
    if (loose_.capacity < instances.size() || loose_.vao == 0) {
        FreeBuffers(loose_);
        // Room for at least 16 marbles spares remaking the buffers while only a few are loose.
        loose_ = MakeBuffers(std::max<std::size_t>(instances.size(), 16));
    }
    Send(loose_, instances, 0, instances.size());
}

void MarbleRenderer::Draw(const MarbleBatches& batches, const View& view, Target target) {
    // Program reads this to choose between the two point programs, so it is set before anything is
    // drawn.
    target_ = target;
    // Nearest group first: the depth test then turns away most of the hidden marbles' pixels
    // before they are shaded, which is most of a solid model's.
    std::vector<std::pair<float, std::size_t>> order;
    const auto& groups = batches.Groups();
    // The box starts inside out, so the first group's box replaces it and later ones widen it.
    glm::vec4 box(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                  -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto it = groups_.find(groups[g].id);
        // Groups that are hidden, empty or not yet uploaded drop out here. The lookups by id
        // further down rely on this and do not test for a missing entry.
        if (!groups[g].visible || groups[g].instances.empty() || it == groups_.end()) continue;
        const glm::vec3 centre(view.view * groups[g].model * glm::vec4(glm::vec3(it->second.bounds), 1.0f));
        // In camera space the eye is the origin, so the length of the centre is its distance.
        order.emplace_back(glm::length(centre), g);
        // The length of the model's first column stands for its scale, which holds for a model
        // that scales all axes alike. A column of (2, 0, 0) doubles every radius.
        const float scale = glm::length(glm::vec3(groups[g].model[0]));
        const glm::vec4 shows = ScreenBoxOf(centre, it->second.bounds.w * scale, view.projection);
        box = glm::vec4(glm::min(glm::vec2(box), glm::vec2(shows)),
                        glm::max(glm::vec2(box.z, box.w), glm::vec2(shows.z, shows.w)));
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // With no groups the box still holds its extreme start values, so the empty area is given
    // directly.
    drawnArea_ = order.empty() ? glm::ivec4(0) : PixelsOf(box, viewport);
    // Equal distances fall back on the group's index, so the order does not waver between frames.
    std::sort(order.begin(), order.end());
    // Every group of points is sifted before any is drawn: the kept marbles go to the card at once.
    // The rasteriser waits meanwhile, so the two halves of the screen are sifted side by side.
    const int split = viewport[3] / 2 / 8 * 8;
    // The split is rounded down to a multiple of 8, the side of a tile. A height of 1080 gives
    // 540, then 536: the halves take rows 0 to 535 and 536 to 1079.
    halves_[0].Begin(view.projection, {viewport[2], viewport[3]}, {0, split});
    halves_[1].Begin(view.projection, {viewport[2], viewport[3]}, {split, viewport[3]});
    std::array<std::vector<MarbleOcclusion::Source>, 2> sources;
    // Sized before the loop below takes pointers to the inner vectors; resizing after that could
    // move them.
    for (auto& flags : keptFlags_)
        flags.resize(order.size());
    std::vector<bool> sifted(order.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const MarbleBatches::Group& group = groups[order[k].second];
        Buffers& buffers = groups_.find(group.id)->second;
        sifted[k] = Sifted(group, buffers, view);
        if (!sifted[k]) continue;
        // Both halves get the same marbles and bricks but separate flags, so the two threads write
        // to different vectors.
        for (std::size_t half = 0; half < 2; ++half)
            sources[half].push_back({&group.instances, &buffers.bricks, view.view * group.model,
                                     glm::length(glm::vec3(group.model[0])), &keptFlags_[half][k]});
    }
    SiftHalves(sources);
    kept_.clear();
    culled_ = 0;
    // Group k owns the kept indices from starts[k] up to starts[k + 1]. If the groups keep 5, are
    // not sifted, and keep 3, starts holds 0, 5, 5, 8.
    std::vector<std::size_t> starts(order.size() + 1, 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        starts[k] = kept_.size();
        if (!sifted[k]) continue;
        const std::vector<std::uint32_t>& sorted = groups_.find(groups[order[k].second].id)->second.sortedOrder;
        // Walking the sorted order keeps the survivors nearest first. A marble flagged by both
        // halves is still added only once.
        for (const std::uint32_t i : sorted)
            if (keptFlags_[0][k][i] != 0 || keptFlags_[1][k][i] != 0) kept_.push_back(i);
        // Marbles of radius 0 are counted here too, as they are not kept.
        culled_ += groups[order[k].second].instances.size() - (kept_.size() - starts[k]);
    }
    starts[order.size()] = kept_.size();
    glBindBuffer(GL_ARRAY_BUFFER, keptBuffer_); // not the element target, which is the bound vertex array's
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kept_.size() * sizeof(GLuint)), kept_.data(), GL_STREAM_DRAW);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const MarbleBatches::Group& group = groups[order[k].second];
        Buffers& buffers = groups_.find(group.id)->second;
        if (sifted[k]) DrawKept(group, buffers, starts[k], starts[k + 1], view);
        else DrawGroup(buffers, group.instances, group.model, view);
    }
}

void MarbleRenderer::SiftHalves(const std::array<std::vector<MarbleOcclusion::Source>, 2>& sources) {
    std::thread lower;
    try {
        // The lambda refers to this object and to the caller's sources, both of which outlive it
        // because the thread is joined before returning.
        lower = std::thread([&] { halves_[1].Sift(sources[1]); });
    } catch (const std::system_error&) {
        halves_[1].Sift(sources[1]);
    }
    halves_[0].Sift(sources[0]);
    // Draw reads the flags of both halves next, so the second must have finished. There is nothing
    // to join when the thread could not be started.
    if (lower.joinable()) lower.join();
}

bool MarbleRenderer::Sifted(const MarbleBatches::Group& group, Buffers& buffers, const View& view) {
    if (!culling_ || oneDrawPerMarble_ || ShapeOf(buffers, group.model, view) != Shape::Points) return false;
    // Draw walks sortedOrder to collect the kept marbles, so the order must match the present
    // instances before the sifting results are read.
    Arrange(buffers, group.instances, group.model, view);
    if (buffers.bricksStale) buffers.bricks.Build(group.instances, kBrickMarbles);
    buffers.bricksStale = false;
    return true;
}

void MarbleRenderer::DrawKept(const MarbleBatches::Group& group, const Buffers& buffers, std::size_t from,
                              std::size_t to, const View& view) {
    // A group hidden altogether costs no program change and no draw call.
    if (to <= from) return;
    UseProgram(Shape::Points, group.model, view);
    glBindVertexArray(buffers.pointVao);
    // This replaces the element buffer recorded in pointVao itself, not just a passing global
    // binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, keptBuffer_);
    // The last argument is an offset in bytes: starting at index 5, with 4 bytes to an index,
    // reads from byte 20.
    glDrawElements(GL_POINTS, static_cast<GLsizei>(to - from), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(from * sizeof(GLuint)));
    // Without this, the next Arrange would write its order into keptBuffer_, and DrawInstanced
    // would read its indices from there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.order); // the vertex array's own order again
    ++drawCalls_;
}

void MarbleRenderer::DrawLoose(const MarbleBatches& batches, const View& view) {
    target_ = Target::Window;
    if (!batches.LooseInstances().empty() && loose_.vao != 0)
        DrawGroup(loose_, batches.LooseInstances(), glm::mat4(1.0f), view);
}

void MarbleRenderer::DrawRepaints(const MarbleBatches& batches, const View& view) {
    target_ = Target::Offscreen;
    const auto& groups = batches.Groups();
    for (const MarbleBatches::Repaint& repaint : batches.Repaints()) {
        const MarbleBatches::Group& group = groups[repaint.group];
        auto it = groups_.find(group.id);
        if (!group.visible || it == groups_.end()) continue;
        // Chosen by the same rule as in Draw, so under the same view a repainted marble takes the
        // shape it was drawn in.
        const Shape shape = ShapeOf(it->second, group.model, view);
        UseProgram(shape, group.model, view);
        if (shape == Shape::Points) {
            glBindVertexArray(it->second.pointVao);
            // A draw without indices ignores the sorted order, so the vertex number is the
            // marble's place in the instance buffer.
            glDrawArrays(GL_POINTS, static_cast<GLint>(repaint.member), 1);
            ++drawCalls_;
            continue;
        }
        // The group's own buffer, read from the marble's place on: one instance, nothing sent again.
        glBindVertexArray(it->second.vao);
        // The attribute pointers set below capture this buffer.
        glBindBuffer(GL_ARRAY_BUFFER, it->second.vbo);
        // For member 3 the attributes start three marbles into the buffer, so instance 0 reads
        // marble 3.
        const std::size_t at = repaint.member * sizeof(MarbleInstance);
        InstanceAttribute(kCenterRadius, at + offsetof(MarbleInstance, centerRadius));
        InstanceAttribute(kColorGloss, at + offsetof(MarbleInstance, colorGloss));
        DrawInstanced(shape, 1);
        // The vertex array keeps its pointers between draws, so they go back to the first marble;
        // otherwise the group's next instanced draw would start at the repainted one.
        InstanceAttribute(kCenterRadius, offsetof(MarbleInstance, centerRadius));
        InstanceAttribute(kColorGloss, offsetof(MarbleInstance, colorGloss));
    }
    glBindVertexArray(0);
}

void MarbleRenderer::DrawOnce(const std::vector<MarbleInstance>& instances, const View& view) {
    target_ = Target::Offscreen;
    drawCalls_ = 0;
    if (instances.empty()) return;
    // The scratch buffers are kept between calls and remade only for a larger set.
    if (scratch_.capacity < instances.size()) {
        FreeBuffers(scratch_);
        scratch_ = MakeBuffers(instances.size());
    }
    Send(scratch_, instances, 0, instances.size());
    DrawGroup(scratch_, instances, glm::mat4(1.0f), view);
}

GlProgram& MarbleRenderer::Program(Shape shape) {
    switch (shape) {
    case Shape::Points:
        return target_ == Target::Window ? windowPoints_ : points_;
    case Shape::Quads:
        return quads_;
    case Shape::Mesh:
        break;
    }
    return mesh_;
}

MarbleRenderer::Shape MarbleRenderer::ShapeOf(const Buffers& buffers, const glm::mat4& model, const View& view) const {
    if (technique_ == MarbleTechnique::Mesh) return Shape::Mesh;
    // DrawEach has no way to draw a point, so this mode takes squares whatever the size.
    if (oneDrawPerMarble_) return Shape::Quads;
    // The widest a marble of the group can be on the screen, from its nearest possible distance:
    // a point twice that (grown about a centre kept on the screen at the edges) must fit.
    const float scale = glm::length(glm::vec3(model[0]));
    const glm::vec3 centre(view.view * model * glm::vec4(glm::vec3(buffers.bounds), 1.0f));
    const float radius = buffers.largest * scale;
    // Distance from the eye to the near side of the group's bounds, negative when the eye is
    // inside them.
    const float nearest = glm::length(centre) - buffers.bounds.w * scale;
    // Covers an eye inside or close to the group. It also leaves nearest greater than radius,
    // which the square root below needs.
    if (nearest <= radius * 1.5f) return Shape::Quads;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The larger of the two axes is used, so the estimate holds for width and height alike. Radius
    // over distance times this is a marble's diameter in pixels near the axis.
    const float lens = std::max(std::abs(view.projection[0][0]) * static_cast<float>(viewport[2]),
                                std::abs(view.projection[1][1]) * static_cast<float>(viewport[3]));
    // Twice for a marble seen far off the axis, where its outline stretches.
    const float widest = 2.0f * radius / std::sqrt(nearest * nearest - radius * radius) * lens;
    // With radius 1, nearest 10 and lens 1000, widest is 2 / 9.95 * 1000, about 201, and the point
    // needs about 404 pixels. A limit of 256 gives squares, one of 1024 gives points.
    return 2.0f * widest + 2.0f <= largestPoint_ ? Shape::Points : Shape::Quads;
}

void MarbleRenderer::UseProgram(Shape shape, const glm::mat4& model, const View& view) {
    GlProgram& program = Program(shape);
    program.Use();
    program.Set("uModelView", view.view * model);
    program.Set("uProjection", view.projection);
    program.Set("uScale", glm::length(glm::vec3(model[0])));
    if (shape != Shape::Points) return;
    // Without this, OpenGL ignores a point size written by the vertex shader and uses the fixed
    // one.
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Asked anew for each use, so the rays fit the viewport in force at the draw.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const PixelRays rays = RaysOf(view.projection, viewport);
    program.Set("uRayOrigin", rays.origin);
    program.Set("uRayX", rays.stepX);
    program.Set("uRayY", rays.stepY);
    program.Set("uViewportSize", glm::vec2(static_cast<float>(viewport[2]), static_cast<float>(viewport[3])));
}

void MarbleRenderer::Arrange(Buffers& buffers, const std::vector<MarbleInstance>& instances, const glm::mat4& model,
                             const View& view) {
    // Seen from the eye, in the group's own space: the order holds while the group turns less
    // than this against the eye (a stale order draws the same picture, only slower).
    constexpr float kStillSorted = 0.966f; // cos 15 degrees
    // The last column of the inverse is where the camera's origin lies in the group's space.
    const glm::vec3 eye(glm::inverse(view.view * model)[3]);
    // The tiny offset gives an eye exactly at the centre of the bounds a direction, where
    // normalising a zero vector would not.
    const glm::vec3 along = glm::normalize(glm::vec3(buffers.bounds) - eye + glm::vec3(0.0f, 0.0f, 1e-6f));
    // Both directions have length 1, so the dot product is the cosine of the angle between them:
    // 0.98, about 11 degrees, keeps the order, and 0.94, about 20, sorts again. The count must
    // match too, or the order would miss marbles or name ones that are gone.
    if (buffers.sorted == instances.size() && glm::dot(along, buffers.sortedAlong) >= kStillSorted) return;
    // Each marble is keyed by how far its centre lies along the viewing direction. Looking along
    // (0, 0, -1), centres at z = 2 and z = 5 get keys -2 and -5, so the second comes first.
    std::vector<std::pair<float, GLuint>> keyed(instances.size());
    for (std::size_t i = 0; i < instances.size(); ++i)
        keyed[i] = {glm::dot(glm::vec3(instances[i].centerRadius), along), static_cast<GLuint>(i)};
    std::sort(keyed.begin(), keyed.end());
    std::vector<GLuint>& order = buffers.sortedOrder;
    order.resize(keyed.size());
    std::transform(keyed.begin(), keyed.end(), order.begin(), [](const auto& k) { return k.second; });
    // Binding pointVao brings back its element buffer, which is the one the next call fills.
    glBindVertexArray(buffers.pointVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(order.size() * sizeof(GLuint)), order.data(),
                 GL_DYNAMIC_DRAW);
    buffers.sortedAlong = along;
    buffers.sorted = instances.size();
}

void MarbleRenderer::DrawGroup(Buffers& buffers, const std::vector<MarbleInstance>& instances, const glm::mat4& model,
                               const View& view) {
    const Shape shape = ShapeOf(buffers, model, view);
    UseProgram(shape, model, view);
    if (oneDrawPerMarble_) {
        // The values come straight from the instances here; the group's own buffers served only to
        // choose the shape.
        DrawEach(shape, instances);
        return;
    }
    // Must come before the draw, which for points reads its indices from the order made here.
    if (shape == Shape::Points) Arrange(buffers, instances, model, view);
    glBindVertexArray(shape == Shape::Points ? buffers.pointVao : buffers.vao);
    DrawInstanced(shape, instances.size());
}

// Expects the program in use and the matching vertex array bound: pointVao for points, vao for the
// others.
void MarbleRenderer::DrawInstanced(Shape shape, std::size_t count) {
    const auto n = static_cast<GLsizei>(count);
    switch (shape) {
    case Shape::Points:
        // Points are not instanced: each index names a marble, and the null pointer means the
        // start of the bound order buffer.
        glDrawElements(GL_POINTS, n, GL_UNSIGNED_INT, nullptr);
        break;
    case Shape::Quads:
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
        break;
    case Shape::Mesh:
        // The index type matches the 16-bit indices uploaded by the constructor.
        glDrawElementsInstanced(GL_TRIANGLES, meshIndexCount_, GL_UNSIGNED_SHORT, nullptr, n);
        break;
    }
    ++drawCalls_;
}

void MarbleRenderer::DrawEach(Shape shape, const std::vector<MarbleInstance>& instances) {
    // This vertex array leaves the two marble attributes disabled, so the constant values set
    // below apply to every vertex of the draw.
    glBindVertexArray(singleVao_);
    for (const MarbleInstance& instance : instances) {
        // Marbles of radius 0 are skipped before they cost a draw call, so the count can be lower
        // than the number of instances.
        if (instance.centerRadius.w <= 0.0f) continue;
        glVertexAttrib4fv(kCenterRadius, &instance.centerRadius.x);
        glVertexAttrib4fv(kColorGloss, &instance.colorGloss.x);
        if (shape == Shape::Mesh) glDrawElements(GL_TRIANGLES, meshIndexCount_, GL_UNSIGNED_SHORT, nullptr);
        else glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawCalls_;
    }
}

} // namespace platform
