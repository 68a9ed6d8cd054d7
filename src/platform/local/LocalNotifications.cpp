// Keeping the notification schedule in notifications.json.
#include "platform/local/LocalNotifications.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/JsonFile.h"
#include "platform/DateTimeText.h"
#include "platform/local/MainThreadQueue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Keeps the scheduled and the displayed notifications in memory and mirrors them to one JSON file.
// Construction reads the file, moves entries whose time has come to the displayed list and settles
// which notification opened the game. Later changes go through MarkDirty, which queues one Flush
// for a run of changes; the destructor writes what is still pending. Channels are written too, but
// they come from Initialize and are not read back.
constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxIconName = 64;

nlohmann::json ToJson(const GameNotification& n) {
    return {{"title", n.title},
            {"body", n.body},
            {"group", n.group},
            {"deliveryTime", DateTimeText::Format(n.deliveryTime)},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"badge", n.badgeNumber ? nlohmann::json(*n.badgeNumber) : nlohmann::json(nullptr)}};
}

// An entry without a readable delivery time is dropped, as it could not be compared with the
// clock. Other text fields that are missing or of the wrong type become empty.
std::optional<GameNotification> FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    auto text = [&](const char* key) {
        // The key is tested first because indexing a const json object with a missing key is
        // undefined.
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    const std::optional<LocalTime> when = DateTimeText::Parse(text("deliveryTime"));
    if (!when) return std::nullopt;
    GameNotification n{text("title"),     text("body"),      text("group"), *when,
                       text("smallIcon"), text("largeIcon"), std::nullopt};
    // A badge of null, 3.5 or "3" is left unset; a plain 3 is kept.
    if (j.contains("badge") && j["badge"].is_number_integer()) n.badgeNumber = j["badge"].get<int>();
    return n;
}

std::vector<GameNotification> ListFrom(const nlohmann::json& json, const char* key) {
    std::vector<GameNotification> list;
    if (!json.contains(key) || !json[key].is_array()) return list;
    for (const nlohmann::json& item : json[key])
        if (std::optional<GameNotification> n = FromJson(item)) list.push_back(std::move(*n));
    return list;
}

nlohmann::json ListJson(const std::vector<GameNotification>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const GameNotification& n : list)
        out.push_back(ToJson(n));
    return out;
}

bool IsResourceName(const std::string& name) {
    // No dot or path separator gets through, so ResolveIcon's result stays directly inside the
    // icon folder. The cast matters because isalnum is undefined for a negative char.
    return !name.empty() && name.size() <= kMaxIconName && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

} // namespace

LocalNotifications::LocalNotifications(std::filesystem::path scheduleFile, std::filesystem::path iconFolder,
                                       bool openedFromNotification)
    : file_(std::move(scheduleFile)), iconFolder_(std::move(iconFolder)) {
    Load();
    // This sets dirty_ without queuing a flush, so the move reaches the file with the next Flush
    // or at destruction.
    DeliverDue();
    if (!openedFromNotification) return;
    if (displayed_.empty() && !scheduled_.empty()) {
        // Opened from the next one, as if it had just come.
        displayed_.push_back(scheduled_.front());
        scheduled_.erase(scheduled_.begin());
        dirty_ = true;
    }
    // The last displayed entry counts as the one opened; with both lists empty it is a blank
    // notification.
    opened_ = displayed_.empty() ? GameNotification{} : displayed_.back();
}

LocalNotifications::~LocalNotifications() {
    if (dirty_) Flush();
}

void LocalNotifications::Load() {
    const engine::JsonFileRead read = engine::JsonFile::Read(file_, kMaxFileBytes);
    if (read.status == engine::FileReadStatus::Missing) return;
    const nlohmann::json& json = read.value;
    if (read.status == engine::FileReadStatus::Unreadable) {
        // Maybe good content behind a passing fault: left as it is, and not written over this run.
        engine::Log::Error("Notification schedule {} cannot be read ({}); it is left as it is and this run keeps "
                           "its schedule in memory",
                           file_.string(), read.error);
        writable_ = false;
        return;
    }
    if (read.status == engine::FileReadStatus::Damaged || !json.is_object()) {
        // writable_ stays true on this path, unlike the one above, so the next Flush writes a new
        // file.
        engine::JsonFile::SetAside(file_,
                                   read.status == engine::FileReadStatus::Damaged ? read.error : "not a JSON object");
        engine::Log::Error("Notification schedule {} is unreadable; starting with none", file_.string());
        return;
    }
    scheduled_ = ListFrom(json, "scheduled");
    displayed_ = ListFrom(json, "displayed");
}

void LocalNotifications::DeliverDue() {
    const LocalTime now = WallClock::Current().LocalNow();
    // Future entries stay in front and due ones gather behind them, each group in its former
    // order. At 12:00 a list of 11:00, 13:00, 12:00 keeps 13:00 and delivers 11:00 and 12:00; an
    // entry due exactly now counts as due.
    auto due = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                     [&](const GameNotification& n) { return n.deliveryTime > now; });
    if (due == scheduled_.end()) return;
    displayed_.insert(displayed_.end(), due, scheduled_.end());
    scheduled_.erase(due, scheduled_.end());
    dirty_ = true;
}

void LocalNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    channels_ = channels;
    initialized_ = true;
    MarkDirty();
}

std::optional<GameNotification> LocalNotifications::CreateNotification() {
    if (!initialized_) return std::nullopt;
    return GameNotification{};
}

// Gives the path a valid name stands for, without checking that the file exists.
std::optional<std::filesystem::path> LocalNotifications::ResolveIcon(const std::string& name) const {
    if (!IsResourceName(name)) return std::nullopt;
    return iconFolder_ / (name + ".png");
}

std::string LocalNotifications::IconName(const std::string& name) const {
    // An empty name means no icon and passes without a warning.
    if (name.empty() || ResolveIcon(name)) return name;
    engine::Log::Warn("Notification icon dropped: a name of {} characters that is not a resource name", name.size());
    return {};
}

void LocalNotifications::Schedule(const GameNotification& notification) {
    GameNotification n = notification;
    n.smallIcon = IconName(n.smallIcon);
    n.largeIcon = IconName(n.largeIcon);
    scheduled_.push_back(std::move(n));
    MarkDirty();
}

void LocalNotifications::CancelAllScheduled() {
    scheduled_.clear();
    MarkDirty();
}

void LocalNotifications::CancelAllDisplayed() {
    displayed_.clear();
    MarkDirty();
}

void LocalNotifications::MarkDirty() {
    dirty_ = true;
    engine::World* world = &engine::World::Current();
    // A flush already queued in this world covers this change too, so clearing the schedule and
    // adding five notifications in one go writes once. When another world has become current, a
    // flush is queued again.
    if (flushPostedIn_ == world) return;
    flushPostedIn_ = world;
    MainThreadQueue::Current().Post(alive_, [this] {
        // Reset before writing, so the next change queues a new flush.
        flushPostedIn_ = nullptr;
        Flush();
    });
}

void LocalNotifications::Flush() {
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : channels_)
        channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    const nlohmann::json json = {
        {"channels", channels}, {"scheduled", ListJson(scheduled_)}, {"displayed", ListJson(displayed_)}};
    // Cleared even if writing is barred or fails, so the destructor does not try again; a failed
    // write waits for the next change.
    dirty_ = false;
    if (!writable_) return;
    std::string error;
    if (!engine::DurableFile::WriteAtomically(file_, json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
                                              &error))
        engine::Log::Error("Cannot write the notification schedule {}: {}", file_.string(), error);
}

} // namespace platform
