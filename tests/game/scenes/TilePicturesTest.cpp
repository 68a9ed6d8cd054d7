// Tile pictures: drawn by the installed renderer, and the model's template let go once both are there.
#include "game/scenes/SceneFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/TilePictures.h"
#include "core/ModelController.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "support/FixtureCatalogue.h"

#include <gtest/gtest.h>

namespace mttest {
namespace {

// Draws nothing, but hands out a picture for each model it was shown, and counts them.
class PictureCounter : public engine::Renderer {
public:
    PictureCounter() { engine::Renderer::SetCurrent(this); }
    ~PictureCounter() override { engine::Renderer::SetCurrent(nullptr); }
    PictureCounter(const PictureCounter&) = delete;
    PictureCounter& operator=(const PictureCounter&) = delete;

    engine::SpriteRef RenderPicture(const engine::GameObject& root, const engine::PictureSettings&) override {
        ++pictures;
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = root.Name();
        return sprite;
    }
    void RequestScreenshot(std::filesystem::path) override {}
    void SetDirty() override {}

    int pictures = 0;
};

class TilePicturesTest : public SceneFixture {};

TEST_F(TilePicturesTest, TheTemplateGoesOnceBothPicturesAreDrawnAndTheModelStillOpens) {
    PictureCounter renderer;
    const mt::TypeModel type = mt::FixtureCatalogue::Models().front();
    const std::string path = mt::PopupChooseModelController::kModelPathPrefix + mt::TypeModelName(type);
    const int marbles = engine::Resources::Load<mt::ModelController>(path)->MarbleCount();
    engine::Resources::Unload(path);

    const auto full = engine::Resources::LoadAsset<const engine::Sprite>(mt::TilePictures::AssetName(type, true));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->name, mt::TypeModelName(type));
    EXPECT_TRUE(engine::Resources::IsLoaded(path)) << "kept for the other picture";
    const auto plain = engine::Resources::LoadAsset<const engine::Sprite>(mt::TilePictures::AssetName(type, false));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(engine::Resources::IsLoaded(path));
    EXPECT_EQ(renderer.pictures, 2);

    // Kept pictures are not drawn again, and opening builds the template anew.
    engine::Resources::LoadAsset<const engine::Sprite>(mt::TilePictures::AssetName(type, true));
    EXPECT_EQ(renderer.pictures, 2);
    Open(type);
    ASSERT_NE(Model(), nullptr);
    EXPECT_EQ(Model()->MarbleCount(), marbles);
}

} // namespace
} // namespace mttest
