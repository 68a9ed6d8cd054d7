// Damaged or oversized configuration files: each reader keeps its defaults, names the file and the fault.
#include "platform/Settings.h"
#include "platform/local/AdNetworkConfig.h"
#include "platform/local/LocalFixture.h"
#include "platform/local/LocalNotifications.h"
#include "platform/local/LocalRemoteConfig.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

// What a reader made of its file: whether it kept its defaults, and what it said (log or error).
struct Outcome {
    bool defaults;
    std::string said;
};

// One configuration file and the way to read it. The read function turns each reader's own kind of
// result into an Outcome, which lets a single test body serve them all.
struct Reader {
    const char* file;
    // The Oversized damage pads its text by this much. The settings limit comes from its class;
    // the others are written out in the table, so they have to follow the readers' limits when
    // those change.
    std::size_t maxBytes;
    std::function<Outcome(const fs::path& file)> read;
    bool setsAside; // a file the game writes itself is kept aside; outside settings are left alone
};

const std::vector<Reader> kReaders = {
    {"settings.json", platform::Settings::kMaxFileBytes,
     [](const fs::path& file) {
         return Outcome{platform::Settings::Load(file).maxSdkKey == platform::Settings::Placeholders().maxSdkKey, ""};
     },
     false},
    {"ad-network.json", 64 * 1024,
     [](const fs::path& file) {
         return Outcome{platform::AdNetworkConfig::Load(file).fillRate == platform::AdNetworkConfig{}.fillRate, ""};
     },
     false},
    {"remote-config.json", 256 * 1024,
     [](const fs::path& file) {
         // This reader hands its fault back in the result, so it is passed on as the text said;
         // the other entries leave that empty and rely on the log.
         const auto read = platform::LocalRemoteConfig::ReadServer(file);
         return Outcome{read.values.empty(), read.error};
     },
     false},
    {"notifications.json", std::size_t{4} << 20,
     [](const fs::path& file) {
         // The object is gone again when the lambda returns, and the test then expects the file to
         // be absent, so its destruction must not write a new one under the same name.
         const platform::LocalNotifications schedule(file, file.parent_path() / "icons", false);
         return Outcome{schedule.Scheduled().empty(), ""};
     },
     true},
};

// The text is a function of the reader's limit because a file that is too large for one reader may
// fit another.
struct Damage {
    const char* name;
    std::function<std::string(std::size_t maxBytes)> text;
    const char* fault;
};

// 1e309 is well-formed JSON but beyond the largest double, about 1.8e308. The nested text goes
// 10,000 levels deep where 64 are allowed. The oversized text is a valid object of 17 characters
// followed by maxBytes spaces, so it is 17 bytes over the limit and its size is the only thing
// wrong with it.
const std::vector<Damage> kDamages = {
    {"NumberOutOfRange", [](std::size_t) { return std::string(R"({"fillRate": 1e309, "seed": 1e309})"); },
     "number overflow"},
    {"DeepNesting",
     [](std::size_t) { return "{\"fillRate\": " + std::string(10000, '[') + std::string(10000, ']') + "}"; },
     "nested deeper than 64 levels"},
    {"Oversized", [](std::size_t maxBytes) { return "{\"fillRate\": 0.5}" + std::string(maxBytes, ' '); },
     "larger than the limit"},
};

// GoogleTest finds these two functions by argument type and uses them to print a parameter, so a
// failure shows the file and the damage by name.
void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.file; }
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedConfigTest : public localtest::LocalFixture,
                          public testing::WithParamInterface<std::tuple<Reader, Damage>> {};

TEST_P(DamagedConfigTest, TheReaderKeepsItsDefaultsAndNamesTheFileAndTheFault) {
    const auto& [reader, damage] = GetParam();
    const fs::path file = dir / reader.file;
    // Kept in a variable because the file's contents are compared with it at the end.
    const std::string text = damage.text(reader.maxBytes);
    Write(reader.file, text);
    const Outcome outcome = reader.read(file);
    EXPECT_TRUE(outcome.defaults);
    // A reader may report through its result or through the log, so both are searched as one text.
    const std::string said = outcome.said + Logged();
    EXPECT_THAT(said, HasSubstr(file.string()));
    EXPECT_THAT(said, HasSubstr(damage.fault));
    // The nested text alone holds 20,000 brackets, so a message quoting the whole file would break
    // this bound.
    EXPECT_LT(said.size(), 2000u) << "nothing of the file is printed whole";
    if (reader.setsAside) {
        EXPECT_FALSE(fs::exists(file));
    } else {
        EXPECT_EQ(Read(reader.file), text) << "left as it is";
    }
}

// Every reader meets every damage: four files times three damages make twelve tests.
INSTANTIATE_TEST_SUITE_P(Readers, DamagedConfigTest,
                         testing::Combine(testing::ValuesIn(kReaders), testing::ValuesIn(kDamages)),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension and the hyphens are dropped: "ad-network.json" with
                             // DeepNesting becomes "adnetworkDeepNesting".
                             std::string name = std::get<0>(param.param).file;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name + std::get<1>(param.param).name;
                         });

} // namespace
