// scratch: timings and looks (to be deleted)
#include "DesktopFixture.h"
#include <chrono>
#include <cmath>
namespace {
class Look : public desktop_test::DesktopFixture {};
TEST_F(Look, Big) {
    std::vector<engine::MaterialRef> pal = {desktop_test::MakeMaterial("a",{0.95f,0.3f,0.35f}), desktop_test::MakeMaterial("b",{1.0f,0.8f,0.2f}),
        desktop_test::MakeMaterial("c",{0.25f,0.7f,0.35f}), desktop_test::MakeMaterial("d",{0.3f,0.55f,0.95f}), desktop_test::MakeMaterial("e",{0.92f,0.92f,0.95f})};
    camera->GetTransform().SetPosition({0,0,-3.2f});
    camera->backgroundColor = {209/255.f,226/255.f,253/255.f,1};
    auto* part = &engine::GameObject::Create("Part")->GetTransform();
    part->SetLocalScale(glm::vec3(0.3f));
    for (int x=-6;x<=6;++x) for (int y=-6;y<=6;++y) for(int z=-6;z<=6;++z) {
        // Keeps a hollow ball of whole-number positions whose squared distance from the centre is
        // 25 to 36: (5,0,0) gives 25 and stays, (4,0,0) gives 16 and (6,1,0) gives 37, so both are
        // skipped.
        if (x*x+y*y+z*z > 36 || x*x+y*y+z*z < 25) continue;
        // The remainder of a negative number is negative in C++, so 30 is added first; the sum
        // cannot go below -18, and a multiple of five leaves the colour order as it was.
        AddMarble(part, {x,y,z}, pal[(x+y+z+30)%5]);
    }
    part->SetLocalEulerAngles({20,30,0});
    Frames(2);
    session->Capture("/tmp/look_quads.png");
    // The scene stays as it is between the two pictures, so they differ by the drawing technique
    // alone.
    session->Renderer().Marbles().SetTechnique(platform::MarbleTechnique::Mesh);
    session->Renderer().SetDirty();
    session->Capture("/tmp/look_mesh.png");
}
}
