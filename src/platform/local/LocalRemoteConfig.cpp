// Fetching remote values from the local server file.
#include "platform/local/LocalRemoteConfig.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonFile.h"
#include "platform/Network.h"
#include "platform/local/MainThreadQueue.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace platform {

namespace {

// Remote values pass through three maps of texts: defaults, the last good fetch, and the active
// set that GetValue looks in first. A fetch reads the server file on a worker thread and hands the
// result to the main thread, where Complete stores it. Fetched values stay out of sight until
// ActivateAsync copies them into the active set. Completion callbacks go through the main-thread
// queue, so they don't run inside the call that was given them.
constexpr std::size_t kMaxServerFileBytes = 256 * 1024; // a few dozen remote values

// Gives defaults the same text form ServerText gives server values, so callers can read either
// alike: true becomes "true" and 5 becomes "5".
std::string DefaultText(const RemoteDefault& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

// Null, arrays and objects have no text form here and give nothing, which makes ReadServer refuse
// the file.
std::optional<std::string> ServerText(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return value.dump();
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

} // namespace

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path serverFile) : serverFile_(std::move(serverFile)) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    // Destroying a thread that is still joinable ends the program, so a read in progress is waited
    // for.
    if (worker_.joinable()) worker_.join();
}

// Adds to earlier defaults: a repeated key takes the new value, and keys not named here keep
// theirs.
void LocalRemoteConfig::SetDefaultsAsync(const RemoteDefaults& defaults, std::function<void()> done) {
    for (const auto& [key, value] : defaults)
        defaults_[key] = DefaultText(value);
    MainThreadQueue::Current().Post(alive_, [done = std::move(done)] {
        if (done) done();
    });
}

LocalRemoteConfig::ServerRead LocalRemoteConfig::ReadServer(const std::filesystem::path& file) {
    ServerRead read;
    const engine::JsonFileRead fileRead = engine::JsonFile::Read(file, kMaxServerFileBytes);
    if (fileRead.status == engine::FileReadStatus::Missing) {
        read.error = "no server file at " + file.string();
        return read;
    }
    const nlohmann::json& json = fileRead.value;
    if (fileRead.status != engine::FileReadStatus::Ok) {
        read.error = "server file unusable: " + fileRead.error;
        return read;
    }
    if (!json.is_object()) {
        read.error = "server file " + file.string() + " is not a JSON object";
        return read;
    }
    for (const auto& [key, value] : json.items()) {
        // The loop runs on after a bad value, so the error names the last one met.
        if (std::optional<std::string> t = ServerText(value)) read.values[key] = *t;
        else
            read.error = "server file " + file.string() + ": the value of " + engine::BoundedJson::Shorten(key) +
                         " is not a bool, number or text";
    }
    // A file counts as a whole or not at all: {"a": 1, "b": null} stores a as "1", then fails on b
    // and returns no values.
    if (!read.error.empty()) read.values.clear();
    return read;
}

void LocalRemoteConfig::FetchAsync(std::chrono::seconds, std::function<void(RemoteTaskOutcome)> done) {
    info_.lastFetchStatus = LastFetchStatus::Pending;
    MainThreadQueue& queue = MainThreadQueue::Current();
    if (!Network::IsReachable()) {
        queue.Post(alive_, [this, done = std::move(done)]() mutable {
            Complete({{}, "no connection"}, std::move(done));
        });
        return;
    }
    // Assigning over a joinable thread would end the program, so a second fetch first blocks until
    // the earlier read has finished.
    if (worker_.joinable()) worker_.join();
    std::weak_ptr<const int> alive = alive_;
    // The worker uses its own copy of the path and touches no members; it only carries the this
    // pointer along for the task it pushes.
    worker_ = std::thread([this, alive, inbox = queue.Inbox(), file = serverFile_, done = std::move(done)]() mutable {
        ServerRead read = ReadServer(file);
        inbox->Push([this, alive, read = std::move(read), done = std::move(done)]() mutable {
            // The service may have been destroyed between the push and this task, so the check
            // must come before any use of this.
            if (!alive.expired()) Complete(std::move(read), std::move(done));
        });
    });
}

// A failure leaves fetched_ and fetchedIsNew_ alone, so an earlier good fetch that was not yet
// activated still can be.
void LocalRemoteConfig::Complete(ServerRead read, std::function<void(RemoteTaskOutcome)> done) {
    if (read.error.empty()) {
        fetched_ = std::move(read.values);
        fetchedIsNew_ = true;
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.fetchTime = WallClock::Current().UtcNow();
    } else {
        // No server file is how a machine without remote values runs: worth a line, not a warning.
        std::error_code ec;
        if (Network::IsReachable() && !std::filesystem::exists(serverFile_, ec))
            engine::Log::Info("No remote configuration at {}: the cached values stand", serverFile_.string());
        else engine::Log::Warn("Remote config fetch failed: {}", read.error);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
    }
    // Only read.values was moved from above, so read.error can still decide the outcome.
    if (done) done(read.error.empty() ? RemoteTaskOutcome::Completed : RemoteTaskOutcome::Faulted);
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    const bool activated = fetchedIsNew_;
    // The whole map is replaced, so a key missing from the newest fetch falls back to its default.
    // Activating again without a new fetch changes nothing and reports false.
    if (activated) active_ = fetched_;
    fetchedIsNew_ = false;
    MainThreadQueue::Current().Post(alive_, [done = std::move(done), activated] {
        if (done) done(activated);
    });
}

RemoteConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, RemoteConfigValue::Source::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteConfigValue::Source::Default};
    return {};
}

} // namespace platform
