// ImGui context, DejaVu fonts at a few sizes, the full-screen UI window and split rendering.
#include "platform/desktop/ImGuiLayer.h"

#include "engine/core/Log.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <filesystem>

namespace platform {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes in framebuffer pixels; text in between is drawn from the next size up, scaled down.
constexpr float kRegularSizes[] = {18.0f, 28.0f, 44.0f, 68.0f};
// There is no small bold face, so bold text below 28 pixels is scaled down from the 28 one.
constexpr float kBoldSizes[] = {28.0f, 44.0f, 68.0f};

// Latin text plus the few symbols UI labels tend to use.
const ImWchar* GlyphRanges() {
    // Static because ImGui keeps the pointer to the ranges, not a copy, until the font atlas is
    // built. The first call must come after CreateContext, since the builder reads the context's
    // fonts.
    static ImVector<ImWchar> ranges = [] {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesDefault());
        builder.AddText("\u2190\u2192\u2191\u2193\u2713\u2714\u2717\u2715\u2605\u2606\u2665\u266A\u266B\u2699"
                        "\u25B6\u25C0\u25B2\u25BC\u25CF\u2022\u2026\u2013\u2014\u2018\u2019\u201C\u201D\u20AC");
        ImVector<ImWchar> out;
        builder.BuildRanges(&out);
        return out;
    }();
    return ranges.Data;
}

ImFont* AddFace(const char* path, float pixels) {
    ImFontConfig config;
    // Small sizes gain from horizontal oversampling; large ones are crisp without it.
    config.OversampleH = pixels <= 20.0f ? 2 : 1;
    config.OversampleV = 1;
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path, pixels, &config, GlyphRanges());
}

} // namespace

// The ImGui context comes first, as the style, fonts and backend all live in it. A GL context must
// be current as well, because the backend's Init queries GL.
ImGuiLayer::ImGuiLayer() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0.0f, 0.0f);
    style.WindowBorderSize = 0.0f;
    style.FrameRounding = 4.0f;
    LoadFonts();
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// The reverse of the constructor: the backend keeps its data in the ImGui context and frees GL
// objects, so it goes first, while both contexts still exist.
ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::LoadFonts() {
    const bool regular = std::filesystem::exists(kRegularFont);
    const bool bold = std::filesystem::exists(kBoldFont);
    if (!regular) {
        engine::Log::Warn("Font {} not found; labels use ImGui's built-in font", kRegularFont);
        // The built-in font becomes the only face, and bold is not loaded even if its file exists.
        // Font then returns this face for any size and weight.
        faces_.push_back({13.0f, false, ImGui::GetIO().Fonts->AddFontDefault()});
        return;
    }
    // Faces are added from small to large within each weight. Font relies on that order to stop at
    // the first one big enough.
    for (float pixels : kRegularSizes)
        faces_.push_back({pixels, false, AddFace(kRegularFont, pixels)});
    if (bold)
        for (float pixels : kBoldSizes)
            faces_.push_back({pixels, true, AddFace(kBoldFont, pixels)});
}

// Takes the first face of the wanted weight that is at least as large as asked: 30 gives the 44
// face. Above the largest, say 100, best still holds the last one seen, 68. Bold falls back to
// regular when no bold face was loaded. LoadFonts adds at least one regular face, so the result is
// not null.
ImFont* ImGuiLayer::Font(float pixels, bool bold) const {
    const bool haveBold = std::any_of(faces_.begin(), faces_.end(), [](const Face& f) { return f.bold; });
    const bool want = bold && haveBold;
    ImFont* best = nullptr;
    for (const Face& face : faces_) {
        if (face.bold != want) continue;
        best = face.font;
        if (face.pixels >= pixels) break;
    }
    return best;
}

void ImGuiLayer::BeginFrame(glm::vec2 windowSize, glm::vec2 framebufferScale, float deltaSeconds, glm::vec2 pointer,
                            bool pointerDown) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(windowSize.x, windowSize.y);
    io.DisplayFramebufferScale = ImVec2(framebufferScale.x, framebufferScale.y);
    // ImGui asserts that the time step is positive, so a delta of 0 is raised to a tenth of a
    // millisecond.
    io.DeltaTime = std::max(deltaSeconds, 1e-4f);
    io.MousePos = ImVec2(pointer.x, pointer.y);
    io.MouseDown[0] = pointerDown;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // Remembered for the whole frame, because RenderLists picks this list out of the draw data by
    // comparing pointers.
    background_ = ImGui::GetBackgroundDrawList();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // This window stays open until EndFrame, and that is what makes Window() return its list. The
    // result of Begin is not checked, since ImGui requires the matching End either way.
    ImGui::Begin("##ui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
}

ImDrawList& ImGuiLayer::Background() { return *background_; }
ImDrawList& ImGuiLayer::Window() { return *ImGui::GetWindowDrawList(); }
ImDrawList& ImGuiLayer::Foreground() { return *ImGui::GetForegroundDrawList(); }

void ImGuiLayer::EndFrame() {
    ImGui::End();
    ImGui::Render();
}

void ImGuiLayer::RenderBackground() { RenderLists(true); }
void ImGuiLayer::RenderFront() { RenderLists(false); }

// Draws one share of the finished frame: the background list, or everything but it. The copy of
// the draw data keeps the display size and scale, while its list array and totals are replaced.
// The lists themselves still belong to ImGui, so this must run after EndFrame and before the next
// BeginFrame.
void ImGuiLayer::RenderLists(bool background) {
    const ImDrawData* all = ImGui::GetDrawData();
    if (all == nullptr || !all->Valid) return;
    std::vector<ImDrawList*> lists;
    ImDrawData part = *all;
    part.TotalIdxCount = part.TotalVtxCount = 0;
    for (int i = 0; i < all->CmdListsCount; ++i) {
        ImDrawList* list = all->CmdLists[i];
        // Both sides are bools, so this keeps the background list when background is true and the
        // other lists when it is false.
        if ((list == background_) != background) continue;
        lists.push_back(list);
        part.TotalIdxCount += list->IdxBuffer.Size;
        part.TotalVtxCount += list->VtxBuffer.Size;
    }
    if (lists.empty()) return;
    part.CmdLists = lists.data();
    part.CmdListsCount = static_cast<int>(lists.size());
    ImGui_ImplOpenGL3_RenderDrawData(&part);
}

} // namespace platform
