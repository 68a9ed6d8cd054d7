// F9 → reachability toggle.
#include "platform/local/ReachabilityKey.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "platform/Network.h"
#include "platform/local/LocalServices.h"

namespace platform {

// Flips the simulated network on the frame F9 goes down and logs the resulting state; acting in
// one phase only keeps a press from toggling twice.
void ReachabilityKey::Step(engine::FramePhase phase) {
    if (phase != engine::FramePhase::BeforeUpdate || !engine::Input::GetKeyDown(engine::Key::F9)) return;
    LocalServices::ToggleReachability();
    engine::Log::Info("F9: the network is now {}", Network::IsReachable() ? "reachable" : "not reachable");
}

} // namespace platform
