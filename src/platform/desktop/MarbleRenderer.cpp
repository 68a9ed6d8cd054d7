// Instance buffers per marble group, dirty-range uploads, and the draw calls of both techniques.
#include "platform/desktop/MarbleRenderer.h"

#include "platform/desktop/MarbleShaders.h"
#include "platform/desktop/SphereMesh.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include <unordered_set>

namespace platform {

namespace {

// Slots 0 and 1 advance once per instance, slot 2 once per mesh vertex.
constexpr GLuint kCenterRadius = 0;
constexpr GLuint kColorGloss = 1;
constexpr GLuint kPosition = 2;

// Works on the vertex array and the array buffer bound at the call, and the pointer remembers that
// buffer. An instance is two vec4, 32 bytes, so the colour starts 16 bytes in.
void InstanceAttribute(GLuint location, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MarbleInstance), reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
}

} // namespace

MarbleRenderer::MarbleRenderer(MarbleTechnique technique)
    : technique_(technique), quads_(MarbleShaders::QuadVertex(), MarbleShaders::QuadFragment()),
      mesh_(MarbleShaders::MeshVertex(), MarbleShaders::MeshFragment()) {
    const SphereMesh sphere = SphereMesh::Icosphere(1);
    meshIndexCount_ = static_cast<int>(sphere.indices.size());
    glGenBuffers(1, &meshVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.vertices.size() * sizeof(glm::vec3)),
                 sphere.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &meshEbo_);
    glGenVertexArrays(1, &singleVao_);
    // Bound before the index buffer, because the vertex array is what records the index buffer
    // binding.
    glBindVertexArray(singleVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.indices.size() * sizeof(std::uint16_t)),
                 sphere.indices.data(), GL_STATIC_DRAW);
    // Slots 0 and 1 stay disabled in this vertex array, so the values DrawEach sets by hand apply
    // to the whole sphere.
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
}

MarbleRenderer::~MarbleRenderer() {
    for (auto& [id, buffers] : groups_)
        FreeBuffers(buffers);
    FreeBuffers(scratch_);
    FreeBuffers(loose_);
    glDeleteVertexArrays(1, &singleVao_);
    glDeleteBuffers(1, &meshVbo_);
    glDeleteBuffers(1, &meshEbo_);
}

// One vertex array holds both instance data and mesh, so switching technique needs no new buffers.
MarbleRenderer::Buffers MarbleRenderer::MakeBuffers(std::size_t capacity) const {
    Buffers b;
    b.capacity = capacity;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    // Reserves room without data; the caller has to send every instance before drawing.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(MarbleInstance)), nullptr, GL_DYNAMIC_DRAW);
    InstanceAttribute(kCenterRadius, offsetof(MarbleInstance, centerRadius));
    InstanceAttribute(kColorGloss, offsetof(MarbleInstance, colorGloss));
    // Rebinding here leaves the instance attributes alone, as they already recorded their own
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshEbo_);
    glBindVertexArray(0);
    return b;
}

// Resetting to zeros makes a second call harmless, and the capacity of 0 makes the next size check
// build anew.
void MarbleRenderer::FreeBuffers(Buffers& buffers) {
    if (buffers.vao != 0) glDeleteVertexArrays(1, &buffers.vao);
    if (buffers.vbo != 0) glDeleteBuffers(1, &buffers.vbo);
    buffers = {};
}

// Has to run before the batches' dirty marks are cleared and before the groups are drawn. It also
// starts the frame's count of draw calls.
void MarbleRenderer::Upload(const MarbleBatches& batches) {
    drawCalls_ = 0;
    std::unordered_set<std::uint64_t> live;
    for (const MarbleBatches::Group& group : batches.Groups()) {
        live.insert(group.id);
        auto [it, made] = groups_.try_emplace(group.id);
        Buffers& buffers = it->second;
        std::size_t begin = group.dirtyBegin, end = group.dirtyEnd;
        // A new buffer holds nothing, so the group's dirty range is not enough and the whole list
        // is sent.
        if (made || buffers.capacity < group.instances.size()) {
            FreeBuffers(buffers);
            buffers = MakeBuffers(std::max<std::size_t>(group.instances.size(), 1));
            begin = 0;
            end = group.instances.size();
        }
        Send(buffers, group.instances, begin, end);
    }
    UploadLoose(batches);
    // Regrouped marbles come under new ids, so buffers of ids not seen above would otherwise pile
    // up. erase returns the next entry, which keeps the loop valid.
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (live.contains(it->first)) {
            ++it;
            continue;
        }
        FreeBuffers(it->second);
        it = groups_.erase(it);
    }
}

// The range [3, 8) sends 5 instances, 160 bytes, to byte offset 96. An unchanged group has an
// empty range and costs no call.
void MarbleRenderer::Send(const Buffers& buffers, const std::vector<MarbleInstance>& instances, std::size_t begin,
                          std::size_t end) {
    if (begin >= end) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
    const std::size_t bytes = (end - begin) * sizeof(MarbleInstance);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin * sizeof(MarbleInstance)),
                    static_cast<GLsizeiptr>(bytes), instances.data() + begin);
    uploadedBytes_ += bytes;
}

void MarbleRenderer::UploadLoose(const MarbleBatches& batches) {
    const std::vector<MarbleInstance>& instances = batches.LooseInstances();
    // Without a vertex array yet, it goes on even when nothing is dirty, so the buffer exists from
    // the first upload.
    if (!batches.LooseDirty() && loose_.vao != 0) return;
    if (loose_.capacity < instances.size() || loose_.vao == 0) {
        FreeBuffers(loose_);
        // At least 16 places, so the first few marbles to leave their groups do not each force a
        // new buffer. A 17th makes one of 17.
        loose_ = MakeBuffers(std::max<std::size_t>(instances.size(), 16));
    }
    Send(loose_, instances, 0, instances.size());
}

// A group without a buffer has not been through Upload yet and is skipped.
void MarbleRenderer::Draw(const MarbleBatches& batches, const View& view) {
    for (const MarbleBatches::Group& group : batches.Groups()) {
        auto it = groups_.find(group.id);
        if (!group.visible || group.instances.empty() || it == groups_.end()) continue;
        DrawGroup(it->second, group.instances, group.model, view);
    }
}

void MarbleRenderer::DrawLoose(const MarbleBatches& batches, const View& view) {
    if (!batches.LooseInstances().empty() && loose_.vao != 0)
        DrawGroup(loose_, batches.LooseInstances(), glm::mat4(1.0f), view);
}

// Upload must have sent the new looks already, since they are read from the group's buffer.
void MarbleRenderer::DrawRepaints(const MarbleBatches& batches, const View& view) {
    const auto& groups = batches.Groups();
    for (const MarbleBatches::Repaint& repaint : batches.Repaints()) {
        const MarbleBatches::Group& group = groups[repaint.group];
        auto it = groups_.find(group.id);
        if (!group.visible || it == groups_.end()) continue;
        UseProgram(group.model, view);
        // The group's own buffer, read from the marble's place on: one instance, nothing sent again.
        glBindVertexArray(it->second.vao);
        glBindBuffer(GL_ARRAY_BUFFER, it->second.vbo);
        // OpenGL 3.3 has no draw call that starts at a given instance, so the attributes are moved
        // instead: member 5 begins at byte 160, its colour at byte 176.
        const std::size_t at = repaint.member * sizeof(MarbleInstance);
        InstanceAttribute(kCenterRadius, at + offsetof(MarbleInstance, centerRadius));
        InstanceAttribute(kColorGloss, at + offsetof(MarbleInstance, colorGloss));
        DrawInstanced(1);
        // The vertex array remembers the moved pointers. Left so, the next full draw of this group
        // would start at the wrong marble and read past the end.
        InstanceAttribute(kCenterRadius, offsetof(MarbleInstance, centerRadius));
        InstanceAttribute(kColorGloss, offsetof(MarbleInstance, colorGloss));
    }
    glBindVertexArray(0);
}

void MarbleRenderer::DrawOnce(const std::vector<MarbleInstance>& instances, const View& view) {
    drawCalls_ = 0;
    if (instances.empty()) return;
    // The scratch buffer grows but does not shrink, so a smaller picture afterwards reuses it.
    if (scratch_.capacity < instances.size()) {
        FreeBuffers(scratch_);
        scratch_ = MakeBuffers(instances.size());
    }
    glBindBuffer(GL_ARRAY_BUFFER, scratch_.vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(MarbleInstance)),
                    instances.data());
    DrawGroup(scratch_, instances, glm::mat4(1.0f), view);
}

void MarbleRenderer::UseProgram(const glm::mat4& model, const View& view) {
    GlProgram& program = Program();
    program.Use();
    program.Set("uModelView", view.view * model);
    program.Set("uProjection", view.projection);
    // Radii are in the parent's space, and the length of the model's x axis turns them into world
    // size: an axis of (0, 2, 0) gives 2. One number serves all directions, so the parent's scale
    // is taken to be even.
    program.Set("uScale", glm::length(glm::vec3(model[0])));
}

void MarbleRenderer::DrawGroup(const Buffers& buffers, const std::vector<MarbleInstance>& instances,
                               const glm::mat4& model, const View& view) {
    UseProgram(model, view);
    // This mode takes its values from the list in memory and leaves the group's buffer unused.
    if (oneDrawPerMarble_) {
        DrawEach(instances);
        return;
    }
    glBindVertexArray(buffers.vao);
    DrawInstanced(instances.size());
}

// Hidden members are counted too: they hold their places in the buffer with radius 0. A whole
// group adds one to the draw calls.
void MarbleRenderer::DrawInstanced(std::size_t count) {
    const auto n = static_cast<GLsizei>(count);
    if (technique_ == MarbleTechnique::Quads) glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    else glDrawElementsInstanced(GL_TRIANGLES, meshIndexCount_, GL_UNSIGNED_SHORT, nullptr, n);
    ++drawCalls_;
}

void MarbleRenderer::DrawEach(const std::vector<MarbleInstance>& instances) {
    glBindVertexArray(singleVao_);
    for (const MarbleInstance& instance : instances) {
        // Blank instances are skipped here, so in this mode the count of draw calls equals the
        // marbles really drawn.
        if (instance.centerRadius.w <= 0.0f) continue;
        // These set a constant for a disabled attribute and read four floats starting at x, the
        // whole vec4.
        glVertexAttrib4fv(kCenterRadius, &instance.centerRadius.x);
        glVertexAttrib4fv(kColorGloss, &instance.colorGloss.x);
        if (technique_ == MarbleTechnique::Quads) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        else glDrawElements(GL_TRIANGLES, meshIndexCount_, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
}

} // namespace platform
