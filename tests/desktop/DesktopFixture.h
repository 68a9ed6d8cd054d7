// A world with a desktop session on the offscreen video driver, and helpers to push events and read screenshots.
#pragma once

#include "platform/desktop/DesktopSession.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraRays.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace desktop_test {

// Gives the desktop tests a small window with a world and a camera, ways to feed it input, and a
// way to read back what it drew. Pushed events wait in SDL's queue until Frames runs the session;
// a captured picture is then loaded with ReadPng and sampled with Png::At. ScreenOf yields
// positions in the same bottom-left pixels that At takes, so a test can look up the pixel where a
// point of the scene was drawn.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Pixel at a screen position (pixels from the bottom left, as the engine counts them).
    glm::vec3 At(glm::vec2 screen) const {
        // Rows are stored from the top, so y is flipped: in a picture 640 high, screen y 0 is row
        // 639. Positions outside the picture are not checked and would read beyond the data.
        const int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y);
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
};

// A file that cannot be read leaves rgba empty, so callers check the size before sampling.
inline Png ReadPng(const std::filesystem::path& file) {
    Png png;
    int channels = 0;
    // The final 4 makes stb_image give four bytes per pixel whatever the file holds, which At's
    // index relies on.
    stbi_uc* data = stbi_load(file.string().c_str(), &png.width, &png.height, &channels, 4);
    if (data == nullptr) return png;
    png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) * 4);
    stbi_image_free(data);
    return png;
}

inline engine::MaterialRef MakeMaterial(const char* name, glm::vec3 color, float gloss = 0.8f) {
    return std::make_shared<const engine::Material>(engine::Material{name, glm::vec4(color, 1.0f), gloss});
}

// A small portrait window and a world with a camera at (0, 0, -10) looking along +z.
class DesktopFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    // The world is a member and already built here, so the camera has one to be created in before
    // the session opens on it.
    DesktopFixture() {
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera->backgroundColor = {0.9f, 0.9f, 0.9f, 1.0f};
        platform::DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        session = std::make_unique<platform::DesktopSession>(world, options);
    }
    ~DesktopFixture() override {
        // Members are destroyed only after this body, so the session is released by hand to let it
        // go while SDL is still running.
        session.reset();
        SDL_Quit();
    }

    // Steps by a fixed 1/60 of a second, so 60 frames are one second of game time however long
    // they take.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            session->Frame(1.0 / 60.0);
    }

    engine::MeshRenderer* AddMarble(engine::Transform* parent, glm::vec3 local, const engine::MaterialRef& material) {
        engine::GameObject* marble = engine::GameObject::Create("Marble", parent);
        marble->GetTransform().SetLocalPosition(local);
        marble->AddComponent<engine::MeshFilter>()->sharedMesh =
            std::make_shared<const engine::Mesh>(engine::Mesh{"Sphere", engine::MeshShape::Sphere, 0.5f});
        auto* renderer = marble->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    glm::vec2 ScreenOf(glm::vec3 point) const {
        return glm::vec2(engine::WorldToScreenPoint(*camera, point, glm::vec2(kWidth, kHeight)));
    }

    // Window positions count y from the top, unlike those of ScreenOf. Any type other than motion
    // is filled in as a left button event.
    static void PushMouse(Uint32 type, glm::vec2 windowPos) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(windowPos.x);
            e.motion.y = static_cast<Sint32>(windowPos.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(windowPos.x);
            e.button.y = static_cast<Sint32>(windowPos.y);
        }
        SDL_PushEvent(&e);
    }

    // The position runs from 0 to 1 across the window, so (0.5, 0.5) is its middle. The touch id
    // is the same for every event; only the finger id tells touches apart.
    static void PushFinger(Uint32 type, SDL_FingerID finger, glm::vec2 normalized) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = normalized.x;
        e.tfinger.y = normalized.y;
        SDL_PushEvent(&e);
    }

    // The running test's name is part of the file name, so tests using the same short name do not
    // overwrite each other's pictures.
    std::filesystem::path TempFile(const char* name) const {
        return std::filesystem::temp_directory_path() /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name);
    }

    // Declared before the session, which is built on it.
    engine::World world;
    engine::Camera* camera = nullptr;
    std::unique_ptr<platform::DesktopSession> session;
};

} // namespace desktop_test
