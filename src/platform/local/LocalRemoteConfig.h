// The remote-configuration service on this machine: the "server" is a JSON file read on a worker thread.
#pragma once

#include "platform/RemoteConfigService.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// The server file is one JSON object of keys to bools, numbers or texts, kept as texts as a
// remote-config service keeps them. A fetch reads it on a worker thread and continues on the
// main thread at a later frame. No file, a malformed one, or no connection is a failed fetch
// (status failure, reason error; logged) that leaves the fetched values as they were.
class LocalRemoteConfig : public RemoteConfigService {
public:
    explicit LocalRemoteConfig(std::filesystem::path serverFile);
    ~LocalRemoteConfig() override;

    void SetDefaultsAsync(const RemoteDefaults& defaults, std::function<void()> done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(RemoteTaskOutcome)> done) override;
    void ActivateAsync(std::function<void(bool activated)> done) override;
    FetchInfo Info() const override { return info_; }
    RemoteConfigValue GetValue(const std::string& key) const override;

    // Text of every key in the server file, or the reason it cannot be used.
    struct ServerRead {
        std::map<std::string, std::string> values;
        std::string error;
    };
    static ServerRead ReadServer(const std::filesystem::path& file);

private:
    void Complete(ServerRead read, std::function<void(RemoteTaskOutcome)> done);

    std::filesystem::path serverFile_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool fetchedIsNew_ = false;
    FetchInfo info_;
    std::thread worker_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace platform
