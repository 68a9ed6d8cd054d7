// The drawing backend as the game sees it: pictures of models, screenshots, redraw requests.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace engine {

class GameObject;
class MeshRenderer;

struct PictureSettings {
    int width = 256;
    int height = 256;
    // The model is seen from its own -z side looking along +z, y up, turned by this rotation.
    glm::quat viewRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 background{0.0f}; // transparent
    float margin = 0.06f;       // share of the picture left free around the model
    // The look of each marble in the picture; without it, each renderer's own material.
    std::function<MaterialRef(const MeshRenderer&)> materialFor;
};

// A view of a subtree from a given eye, for frames that are not the screen's (animations,
// posters): the eye looks along rotation * +z with y up, as a scene camera does.
struct ViewSettings {
    int width = 256;
    int height = 256;
    glm::vec3 eye{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
};

// The composition root installs the backend of the run; headless there is none and the game
// keeps going without pictures. The frame itself is drawn by the platform's loop, which redraws
// only when something visible changed.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    // Draws the subtree of root (shown as if active, its children as their own flags say) into a
    // new picture, now, framed around its marbles. nullptr when it cannot.
    virtual SpriteRef RenderPicture(const GameObject& root, const PictureSettings& settings) = 0;
    // Draws the marbles of root's subtree (root shown as if active, its children as their own
    // flags say) as the view sees them into width x height RGBA pixels, rows from the top, now.
    // Empty when it cannot; a backend that draws nothing cannot.
    virtual std::vector<std::uint8_t> RenderView(const GameObject& root, const ViewSettings& view);
    // Writes a PNG of the next frame drawn.
    virtual void RequestScreenshot(std::filesystem::path file) = 0;
    // Something visible changed that the renderer cannot see by itself: draw the next frame.
    virtual void SetDirty() = 0;

    // nullptr while none is installed; a backend uninstalls itself when destroyed.
    static Renderer* Current();
    static void SetCurrent(Renderer* renderer);
};

} // namespace engine
