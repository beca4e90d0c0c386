#pragma once
// Configuration: the player's settings (display, sound, HUD, food, the
// bindings and control options of the four pads and the keyboard, the
// language, lobby defaults and the training set-up). One instance lives for
// the process in program::config; "Config.txt" holds it in the settings text
// format, one line per member under the member's name, so the members below
// are listed in the order of that file. Its protobuf form (field numbers
// below) travels inside game dumps, the meta-game state (TrainingConfig) and
// the graphics configuration's quality presets (GfxConfig).
//
// Construction gives every default, including the operating system's
// language (platform::get_default_language). The nested records are classes:
// a missing pad record in gamePadConfigArray is skipped when written.
//
// Main thread only, like everything that reads program::config.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "core/record.h"
#include "schema/game_pad_enums.h"
#include "schema/keyboard_key_enum.h"
#include "schema/platform_enums.h"

#include <cstdint>
#include <memory>

class Configuration {
public:
    enum class GraphicsQualityEnum : int32_t { low = 0, medium = 1, high = 2, ultra = 3, custom = 4 };
    enum class ScreenShakeEnum : int32_t { none = 0, slamsAndStarMoves = 1, all = 2 };
    enum class PostFxEnum : int32_t { none = 0, bloom = 1, retro = 2, crt = 3, noCrt = 4 };
    enum class HudDetailsEnum : int32_t { off = 0, light = 1, full = 2 };
    enum class EffectQualityEnum : int32_t { off = 0, low = 1, high = 2, ultra = 3 };
    enum class OverlayDetailsEnum : int32_t { off = 0, low = 1, high = 2 };
    enum class SmallFoodEnum : int32_t { apple, onigiri, croissant, bagle, pizza, tofu, f6, f7, f8, f9, f10, f11, f12 };
    enum class BigFoodEnum : int32_t { chicken, ramen, rosbif, poutine, burger, salad, f6, f7, f8, f9, f10, f11, f12 };

    class GamePadConfig {
    public:
        bool ctrlOptionLegacyMode = false;
        bool ctrlOptionBackAttackWithBackX = true;
        bool ctrlOptionBackAttackWithJumpX = true;
        bool ctrlOptionStarMoveWithPickupSpecial = true;
        bool ctrlOptionStarMoveButtonActive = false;
        int32_t rumbleAmount = 100;  // percent
        GamePadButtonEnum jump = GamePadButtonEnum::A_Cross_B_DownButton;
        GamePadButtonEnum attack = GamePadButtonEnum::X_Square_Y_LeftButton;
        GamePadButtonEnum specialAttack = GamePadButtonEnum::Y_Triangle_X_UpButton;
        GamePadButtonEnum pickupThrow = GamePadButtonEnum::B_Circle_A_RightButton;
        GamePadButtonEnum backAttack = GamePadButtonEnum::RT_R2_ZR;
        GamePadButtonEnum starMove = GamePadButtonEnum::RB_R1_R;

        // A change stamp of the bindings and options, compared from frame to
        // frame by the lists that show button texts; wraps around.
        int32_t GetHashCode() const;
    };

    class KeyboardConfig {
    public:
        bool ctrlOptionLegacyMode = false;
        bool ctrlOptionBackAttackWithBackX = true;
        bool ctrlOptionBackAttackWithJumpX = true;
        bool ctrlOptionStarMoveWithPickupSpecial = true;
        bool ctrlOptionStarMoveButtonActive = false;
        KeyboardKeyEnum gameplayUp = KeyboardKeyEnum::Up;
        KeyboardKeyEnum gameplayDown = KeyboardKeyEnum::Down;
        KeyboardKeyEnum gameplayLeft = KeyboardKeyEnum::Left;
        KeyboardKeyEnum gameplayRight = KeyboardKeyEnum::Right;
        KeyboardKeyEnum jump = KeyboardKeyEnum::Space;
        KeyboardKeyEnum attack = KeyboardKeyEnum::D;
        KeyboardKeyEnum specialAttack = KeyboardKeyEnum::E;
        KeyboardKeyEnum pickupThrow = KeyboardKeyEnum::W;
        KeyboardKeyEnum backAttack = KeyboardKeyEnum::S;
        KeyboardKeyEnum starMove = KeyboardKeyEnum::Tab;

        // The pad's stamp without the rumble and with key codes; the four
        // direction keys take no part.
        int32_t GetHashCode() const;
    };

    class GfxConfig {
    public:
        EffectQualityEnum shadowQuality = EffectQualityEnum::high;
        EffectQualityEnum ambianceQuality = EffectQualityEnum::high;
        EffectQualityEnum reflectionQuality = EffectQualityEnum::high;
        bool shadowBlobEnabled = true;
        bool environmentDetails = true;
        bool backgroundDetails = true;
        OverlayDetailsEnum particlesQuality = OverlayDetailsEnum::high;
        OverlayDetailsEnum overlayDetails = OverlayDetailsEnum::high;
    };

    class TrainingConfig {
    public:
        static constexpr int32_t spawnerCount = 10;

        int32_t aiDifficulty = 0;
        bool infiniteStars = true;
        bool infiniteSpecial = false;
        int32_t spawnableIndexA = 1;
        int32_t spawnableIndexB = 0;
        int32_t spawnableIndexC = 0;
        int32_t spawnableIndexD = 0;
        int32_t spawnableIndexE = 0;
        int32_t spawnableIndexF = 0;
        Array<FixVec2> spawnerLocationArray = Array<FixVec2>(spawnerCount);
        Array<bool> spawnerFlipXArray = Array<bool>(spawnerCount);
        Array<int32_t> spawnerTeamIdArray{1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
        int32_t enemyMultiplier = 1;
        int32_t enemyLifeMultiplier = 250;
        int32_t timeMultiplier = 100;
        bool spectatorMode = false;

        // The factor applied to a spawned enemy's life: 1.0 from 250 up,
        // else enemyLifeMultiplier / 100 rounded to the nearest 1/65536.
        Fix EnemyLifeMultiplier() const;
        // Free training's switches: enemies never die from 250 up, and the
        // AI stands still at difficulty 0.
        bool InvincibleEnemies() const { return enemyLifeMultiplier >= 250; }
        bool DummyAi() const { return aiDifficulty == 0; }
        // Same type and every member equal (arrays element by element).
        bool is_equal_to(const std::shared_ptr<TrainingConfig>& other) const;
    };

    Configuration();

    Array<std::shared_ptr<GamePadConfig>> gamePadConfigArray;
    std::shared_ptr<KeyboardConfig> keyboardConfig = std::make_shared<KeyboardConfig>();
    bool isFullScreen = true;
    GraphicsQualityEnum graphicsQuality = GraphicsQualityEnum::high;
    int32_t backbufferScaling = 100;
    bool vSync = true;
    int32_t gammaCorrection = 100;
    ScreenShakeEnum screenShake = ScreenShakeEnum::all;
    xna::GraphicApiEnum graphicApi = xna::GraphicApiEnum::Default;
    std::shared_ptr<GfxConfig> gfx = std::make_shared<GfxConfig>();
    int32_t ambianceFactor = 100;
    PostFxEnum postFx = PostFxEnum::none;
    bool showFrameRate = false;
    int32_t musicVolume = 100;
    int32_t effectsVolume = 100;
    bool useKex2Musics = false;
    SmallFoodEnum smallFoodItem = SmallFoodEnum::apple;
    BigFoodEnum bigFoodItem = BigFoodEnum::chicken;
    GamePadDisplayTypeEnum gamePadDisplayType = GamePadDisplayTypeEnum::XboxOne;
    bool saveReplays = false;
    int32_t lobbyMode = 0;
    int32_t maxOnlinePlayers = 0;
    bool defaultFriendlyFire = true;
    int32_t stageSelectDifficultyId = 2;
    bool didVisitFightingTipsOnceFromPause = false;
    String currentLanguage;
    HudDetailsEnum hudComboCounter = HudDetailsEnum::full;
    bool hudMessages = true;
    bool hudGoRight = true;
    HudDetailsEnum hudEnemyBar = HudDetailsEnum::full;
    HudDetailsEnum hudPlayerBar = HudDetailsEnum::full;
    int32_t hudMinArrowDisplay = 3;
    bool hudShowPing = true;
    bool hudShowOnlineStats = false;
    bool hudHidePlayerTag = false;
    bool hudShowSurvivalLevel = false;
    bool canLoseFocus = true;
    std::shared_ptr<TrainingConfig> trainingConfig = std::make_shared<TrainingConfig>();

    // A record with every default, installed as program::config.
    static void init();

    // The control options of a controller in program::config: pads 0 to 3
    // read their pad record, any index above 3 the keyboard's (the keyboard
    // is controller 4). A negative index raises IndexOutOfRangeException.
    static bool get_control_option_legacy_mode(int32_t controllerIndex);
    static bool get_control_option_back_attack_with_back_x(int32_t controllerIndex);
    static bool get_control_option_back_attack_with_jump_x(int32_t controllerIndex);
    static bool get_control_option_star_move_with_pickup_special(int32_t controllerIndex);
    static bool get_control_option_star_move_button_active(int32_t controllerIndex);

    // Menus confirm with the right face button: always with Switch faces,
    // with PlayStation faces in Japanese, never with Xbox faces.
    static bool JapaneseStyleMenuButtons();
};

namespace program {
// The settings of the process. Set by Configuration::init (and again by a
// full game reset); read by every layer, on the main thread.
extern std::shared_ptr<Configuration> config;
}  // namespace program

KEX_ENUM(Configuration::GraphicsQualityEnum, low, medium, high, ultra, custom)
KEX_ENUM(Configuration::ScreenShakeEnum, none, slamsAndStarMoves, all)
KEX_ENUM(Configuration::PostFxEnum, none, bloom, retro, crt, noCrt)
KEX_ENUM(Configuration::HudDetailsEnum, off, light, full)
KEX_ENUM(Configuration::EffectQualityEnum, off, low, high, ultra)
KEX_ENUM(Configuration::OverlayDetailsEnum, off, low, high)
KEX_ENUM(Configuration::SmallFoodEnum, apple, onigiri, croissant, bagle, pizza, tofu, f6, f7, f8, f9, f10, f11, f12)
KEX_ENUM(Configuration::BigFoodEnum, chicken, ramen, rosbif, poutine, burger, salad, f6, f7, f8, f9, f10, f11, f12)

KEX_CLASS(Configuration::GamePadConfig,
    KEX_FIELD(1, ctrlOptionLegacyMode),
    KEX_FIELD(2, ctrlOptionBackAttackWithBackX),
    KEX_FIELD(3, ctrlOptionBackAttackWithJumpX),
    KEX_FIELD(4, ctrlOptionStarMoveWithPickupSpecial),
    KEX_FIELD(5, ctrlOptionStarMoveButtonActive),
    KEX_FIELD(6, rumbleAmount),
    KEX_FIELD(7, jump),
    KEX_FIELD(8, attack),
    KEX_FIELD(9, specialAttack),
    KEX_FIELD(10, pickupThrow),
    KEX_FIELD(11, backAttack),
    KEX_FIELD(12, starMove))

KEX_CLASS(Configuration::KeyboardConfig,
    KEX_FIELD(1, ctrlOptionLegacyMode),
    KEX_FIELD(2, ctrlOptionBackAttackWithBackX),
    KEX_FIELD(3, ctrlOptionBackAttackWithJumpX),
    KEX_FIELD(4, ctrlOptionStarMoveWithPickupSpecial),
    KEX_FIELD(5, ctrlOptionStarMoveButtonActive),
    KEX_FIELD(6, gameplayUp),
    KEX_FIELD(7, gameplayDown),
    KEX_FIELD(8, gameplayLeft),
    KEX_FIELD(9, gameplayRight),
    KEX_FIELD(10, jump),
    KEX_FIELD(11, attack),
    KEX_FIELD(12, specialAttack),
    KEX_FIELD(13, pickupThrow),
    KEX_FIELD(14, backAttack),
    KEX_FIELD(15, starMove))

KEX_CLASS(Configuration::GfxConfig,
    KEX_FIELD(1, shadowQuality),
    KEX_FIELD(3, ambianceQuality),
    KEX_FIELD(4, reflectionQuality),
    KEX_FIELD(2, shadowBlobEnabled),
    KEX_FIELD(5, environmentDetails),
    KEX_FIELD(6, backgroundDetails),
    KEX_FIELD(7, particlesQuality),
    KEX_FIELD(8, overlayDetails))

KEX_CLASS(Configuration::TrainingConfig,
    KEX_FIELD(1, aiDifficulty),
    KEX_FIELD(2, infiniteStars),
    KEX_FIELD(3, infiniteSpecial),
    KEX_FIELD(4, spawnableIndexA),
    KEX_FIELD(5, spawnableIndexB),
    KEX_FIELD(6, spawnableIndexC),
    KEX_FIELD(7, spawnableIndexD),
    KEX_FIELD(8, spawnableIndexE),
    KEX_FIELD(9, spawnableIndexF),
    KEX_FIELD(10, spawnerLocationArray),
    KEX_FIELD(15, spawnerFlipXArray),
    KEX_FIELD(16, spawnerTeamIdArray),
    KEX_FIELD(11, enemyMultiplier),
    KEX_FIELD(12, enemyLifeMultiplier),
    KEX_FIELD(13, timeMultiplier),
    KEX_FIELD(14, spectatorMode))

KEX_CLASS(Configuration,
    KEX_FIELD(1, gamePadConfigArray),
    KEX_FIELD(2, keyboardConfig),
    KEX_FIELD(3, isFullScreen),
    KEX_FIELD(4, graphicsQuality),
    KEX_FIELD(5, backbufferScaling),
    KEX_FIELD(6, vSync),
    KEX_FIELD(8, gammaCorrection),
    KEX_FIELD(9, screenShake),
    KEX_FIELD(39, graphicApi),
    KEX_FIELD(10, gfx),
    KEX_FIELD(11, ambianceFactor),
    KEX_FIELD(12, postFx),
    KEX_FIELD(13, showFrameRate),
    KEX_FIELD(14, musicVolume),
    KEX_FIELD(15, effectsVolume),
    KEX_FIELD(16, useKex2Musics),
    KEX_FIELD(17, smallFoodItem),
    KEX_FIELD(18, bigFoodItem),
    KEX_FIELD(19, gamePadDisplayType),
    KEX_FIELD(20, saveReplays),
    KEX_FIELD(21, lobbyMode),
    KEX_FIELD(22, maxOnlinePlayers),
    KEX_FIELD(23, defaultFriendlyFire),
    KEX_FIELD(24, stageSelectDifficultyId),
    KEX_FIELD(25, didVisitFightingTipsOnceFromPause),
    KEX_FIELD(26, currentLanguage),
    KEX_FIELD(27, hudComboCounter),
    KEX_FIELD(28, hudMessages),
    KEX_FIELD(29, hudGoRight),
    KEX_FIELD(30, hudEnemyBar),
    KEX_FIELD(31, hudPlayerBar),
    KEX_FIELD(32, hudMinArrowDisplay),
    KEX_FIELD(34, hudShowPing),
    KEX_FIELD(35, hudShowOnlineStats),
    KEX_FIELD(36, hudHidePlayerTag),
    KEX_FIELD(40, hudShowSurvivalLevel),
    KEX_FIELD(38, canLoseFocus),
    KEX_FIELD(41, trainingConfig),
    KEX_PROTO_ROOT)
