// SDL's keys onto the game's: by meaning for most keys, by place for W A S D, Shift+/ as ?, both + keys as Plus.
#include "DesktopFixture.h"

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::Key;

// Puts made-up key events in SDL's queue, runs a frame and asks Input which of the game's keys it
// saw. An event carries both the key's meaning (sym) and its place on the keyboard (scancode), and
// the cases show which of the two decides.
class KeyMapTest : public desktop_test::DesktopFixture {
protected:
    static void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
};

TEST_F(KeyMapTest, KeysReachTheGameByMeaningAndWasdByPlace) {
    struct Case {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode code;
        Uint16 mod;
        Key key;
    };
    // In most rows sym and scancode agree. The AZERTY rows set them against each other: sym z at
    // the place of W must give W, so there the place wins.
    const std::vector<Case> cases = {
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, Key::Escape},
        {"Android back", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KMOD_NONE, Key::Escape},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, Key::Return},
        {"row 7", SDLK_7, SDL_SCANCODE_7, KMOD_NONE, Key::Digit7},
        {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, Key::Digit0},
        {"keypad 3", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, Key::Digit3},
        {"= is the + key", SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_NONE, Key::Plus},
        {"keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NONE, Key::Minus},
        {"Shift+/ is ?", SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LSHIFT, Key::Question},
        {"Z where W sits (AZERTY)", SDLK_z, SDL_SCANCODE_W, KMOD_NONE, Key::W},
        {"Q where A sits (AZERTY)", SDLK_q, SDL_SCANCODE_A, KMOD_NONE, Key::A},
        {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_NONE, Key::Shift},
        {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Key::PageDown},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, Key::F1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PushKey(SDL_KEYDOWN, c.sym, c.code, c.mod);
        // An event reaches Input only when a frame runs, and the press is checked after exactly
        // one.
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        // Shift may be let go first: the release still ends the key.
        PushKey(SDL_KEYUP, c.sym, c.code);
        Frames(1);
        EXPECT_FALSE(Input::GetKey(c.key));
    }
    // The same key and place as the Shift+/ row but without the modifier, which shows that Shift
    // is what makes it a question mark.
    PushKey(SDL_KEYDOWN, SDLK_SLASH, SDL_SCANCODE_SLASH);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(Key::Question)) << "/ alone is no ?";
}

} // namespace
