// A component that writes every lifecycle hook it receives into a shared log, for order tests.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace mttest {

// Turns each overridden hook into one entry, the probe's name, a dot and the hook, such as
// "a.Start", appended to the caller's vector. Probes given the same vector interleave in call
// order. Only a pointer is kept, so the vector must outlive the probe.
class RecordingProbe : public engine::Cloneable<RecordingProbe> {
public:
    RecordingProbe(std::vector<std::string>& log, std::string name) : log_(&log), name_(std::move(name)) {}

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        // Runs after the entry is written, so whatever the callback logs lands behind this Update.
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Record(f ? "Focus" : "Unfocus"); }
    void OnApplicationPause(bool p) override { Record(p ? "Pause" : "Resume"); }

    std::function<void()> onUpdate;

private:
    void Record(const char* hook) { log_->push_back(name_ + "." + hook); }
    std::vector<std::string>* log_;
    std::string name_;
};

} // namespace mttest
