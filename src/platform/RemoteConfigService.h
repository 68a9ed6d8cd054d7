// The remote-configuration service: in-app defaults, fetch, activation, and values by key.
#pragma once

#include "platform/Installable.h"
#include "platform/WallClock.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using RemoteDefault = std::variant<bool, int, std::string>;
using RemoteDefaults = std::vector<std::pair<std::string, RemoteDefault>>;

enum class RemoteTaskOutcome { Canceled, Faulted, Completed };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    UtcTime throttledEndTime = kMinUtcTime;
    UtcTime fetchTime = kMinUtcTime;
};

// A value as the service keeps it: text, with views that say when the text is not of that kind.
class RemoteConfigValue {
public:
    enum class Source { Static, Default, Remote };

    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

    // "true"/"false" (any case) or "1"/"0".
    std::optional<bool> BooleanValue() const;
    // The whole text as a number ("inf" and "nan" included: callers decide what is usable).
    std::optional<double> DoubleValue() const;
    const std::string& StringValue() const { return text_; }
    Source GetSource() const { return source_; }

private:
    std::string text_;
    Source source_ = Source::Static;
};

// Continuations run on the main thread at a later frame; each may be empty.
class RemoteConfigService : public Installable<RemoteConfigService> {
public:
    RemoteConfigService() = default;
    virtual ~RemoteConfigService() = default;

    virtual void SetDefaultsAsync(const RemoteDefaults& defaults, std::function<void()> done) = 0;
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(RemoteTaskOutcome)> done) = 0;
    // Makes the last fetched values the ones GetValue answers; done(false) when there was nothing new.
    virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
    virtual FetchInfo Info() const = 0;
    // The activated value, else the default, else an empty static value.
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
};

} // namespace platform
