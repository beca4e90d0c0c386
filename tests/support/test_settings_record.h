#pragma once
// TestSettings: a settings record shaped like the shell's user settings, for
// the tests of the settings text format and the serialisation entry points:
// an array of class records, class-typed members, enumerations, an Int32, a
// Single, a String, a structure-typed member, FixVec2 and Int32 arrays inside
// a member, and a property and a list that the settings format leaves out.
// Its construction creates every object and array the reader needs.

#include "core/array.h"
#include "core/fix_vec2.h"
#include "core/list.h"
#include "core/string.h"
#include "core/record.h"

#include <memory>

enum class PadButtonEnum : int32_t { none, a, b, x, y };
KEX_ENUM(PadButtonEnum, none, a, b, x, y)

enum class QualityEnum : int32_t { low, medium, high, ultra };
KEX_ENUM(QualityEnum, low, medium, high, ultra)

struct SettingsPoint_s {
    int32_t x = 0;
    int32_t y = 0;
};
KEX_STRUCT(SettingsPoint_s,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y))

class TestSettings {
public:
    class PadConfig {
    public:
        bool ctrlOptionLegacyMode = false;
        int32_t rumbleAmount = 100;
        PadButtonEnum jump = PadButtonEnum::a;
    };
    class KeyboardConfig {
    public:
        bool ctrlOptionLegacyMode = false;
    };
    class GfxConfig {
    public:
        bool shadowBlobEnabled = true;
    };
    class TrainingConfig {
    public:
        Array<FixVec2> spawnerLocationArray = Array<FixVec2>(2);
        Array<int32_t> spawnerTeamIdArray = {1, 0};
    };

    Array<std::shared_ptr<PadConfig>> gamePadConfigArray = make_pads();
    std::shared_ptr<KeyboardConfig> keyboardConfig = std::make_shared<KeyboardConfig>();
    bool isFullScreen = true;
    QualityEnum graphicsQuality = QualityEnum::high;
    std::shared_ptr<GfxConfig> gfx = std::make_shared<GfxConfig>();
    int32_t musicVolume = 100;
    float gamma = 1.0f;
    String currentLanguage = "en";
    SettingsPoint_s windowPosition;
    List<int32_t> recentStages = List<int32_t>::make();
    std::shared_ptr<TrainingConfig> trainingConfig = std::make_shared<TrainingConfig>();

    int32_t Volume() const { return musicVolume; }
    void set_Volume(int32_t value) { musicVolume = value; }

private:
    static Array<std::shared_ptr<PadConfig>> make_pads()
    {
        Array<std::shared_ptr<PadConfig>> pads(2);
        for (int32_t i = 0; i < pads.Length(); ++i) pads[i] = std::make_shared<PadConfig>();
        return pads;
    }
};
KEX_CLASS(TestSettings::PadConfig,
    KEX_FIELD(1, ctrlOptionLegacyMode),
    KEX_FIELD(2, rumbleAmount),
    KEX_FIELD(3, jump))
KEX_CLASS(TestSettings::KeyboardConfig,
    KEX_FIELD(1, ctrlOptionLegacyMode))
KEX_CLASS(TestSettings::GfxConfig,
    KEX_FIELD(1, shadowBlobEnabled))
KEX_CLASS(TestSettings::TrainingConfig,
    KEX_FIELD(1, spawnerLocationArray),
    KEX_FIELD(2, spawnerTeamIdArray))
KEX_CLASS(TestSettings,
    KEX_PROPERTY(20, Volume),
    KEX_FIELD(1, gamePadConfigArray),
    KEX_FIELD(2, keyboardConfig),
    KEX_FIELD(3, isFullScreen),
    KEX_FIELD(4, graphicsQuality),
    KEX_FIELD(5, gfx),
    KEX_FIELD(6, musicVolume),
    KEX_FIELD(7, gamma),
    KEX_FIELD(8, currentLanguage),
    KEX_FIELD(9, windowPosition),
    KEX_FIELD(10, recentStages),
    KEX_FIELD(11, trainingConfig))
