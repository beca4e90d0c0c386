#pragma once
// LevelState: one level of the game state's stack: its cameras, characters,
// pickups, physical objects, robots, the run-time state of its triggers,
// spawners, timelines, zones and AI positions, the running level commands
// and the survival-mode state. A record like the game state that holds it.
//
// A new level has empty lists, arrays and map, the two survival commands it
// runs (a fresh count of enemies and a fresh enemy-life check), the smallest
// `Fix` as its left wall and emergency teleports enabled.
//
// Stored form: fields 1 to 34 (3 unused); the survival commands only when
// present, and reading refuses a command of another kind in them.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/fix.h"
#include "core/list.h"
#include "core/string.h"
#include "gameplay/characters/character.h"
#include "gameplay/function_context.h"
#include "gameplay/ai/target_index.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/physical_object_base.h"
#include "gameplay/uid_index.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "gameplay/camera.h"
#include "gameplay/level_assets.h"
#include "schema/commands/flow_commands.h"
#include "schema/function_instance.h"
#include "schema/level_runtime_records.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class LevelData;

class LevelState {
public:
    LevelState() = default;
    // A level is copied only member by member (deep copies): a shallow copy
    // would share the live characters its destructor releases.
    LevelState(const LevelState&) = delete;
    LevelState& operator=(const LevelState&) = delete;
    // Two characters that traded hits hold each other in their lists of the
    // frame's hits until their next frame; a level ending in between must
    // not keep the pair alive for ever.
    ~LevelState();
    // Fills a freshly pushed level: its camera, instance arrays, zone and
    // timeline flags, the players and the level-start objects, the start
    // command. The police-attack level only places its camera and objects.
    void initialize();
    // One frame of the active level, its passes in their fixed order.
    void update();
    // The character pass: every character's frame; one that sets
    // contextIsDestroyed is removed at once (characters added during the
    // pass run in it).
    void characters_update_state_and_remove_destroyed();
    // The object pass (an object destroyed is removed at once), then the
    // glitch countdown.
    void update_physical_objects_and_remove_destroyed();
    // The hit pass of objects: only those present when it starts; the
    // destroyed are removed after all ran.
    void update_physical_objects_hits();
    void update_ground_pickups();
    // Every robot's frame in list order, with no acting character.
    void update_robots();
    void characters_update_replacement();
    void update_players_last_position();
    // One second of play for local players every 60 frames (non-quiet only).
    void update_time_played_by_character();
    // The scroll-lock wall rises to the leftmost of the arena's x, the
    // cameras' left bound and the characters' left edges.
    void update_left_wall();
    // Players push each other apart, every object is swept from its previous
    // position to where the frame put it, ceilings hold what rises, and the
    // previous positions are recorded.
    void objects_update_collisions_with_background_and_set_previous_position();
    // Teleports characters left behind the scroll-lock wall or the camera's
    // left edge (players, and enemies that allow it) next to the rightmost
    // other player.
    void handle_stuck_players_left_wall();
    // Places the character just left of the rightmost other player and
    // respawns it; nothing without another player.
    void teleport_stuck_player(Character& character);
    // Advances the first-play hints' mode and timer.
    void update_onboarding_tutorials();
    // The character stands within 1.5 along x and 1.0 along y of the point.
    bool is_in_spawn_radius(FixVec2 point, const Character& character) const;
    // No destroyable on the point and no character near it.
    bool spawn_pos_is_valid(FixVec2 point);
    // The AI position `index` names when it is free, else the nearest free
    // one (walking from nearest to nearest), else the named one. Without AI
    // positions or with a negative index: the first camera's ground centre
    // (a data error).
    FixVec2 find_spawn_position(int32_t index);

    // --- Level scripting (scripting/level_scripting.cpp, scripting/level_object_update.cpp) ---
    // The frame's pass over the permanent objects and the current scene's,
    // then the automatic advance to the next scene.
    void update_level_scripting();
    // Updates one level object by kind; `busy` is set when it still waits.
    void update_level_object(const std::shared_ptr<LevelObject>& object, bool& busy);
    // Whether the trigger point passes `condition` against the cameras' box.
    // A condition outside the enumeration raises ArgumentOutOfRangeException.
    bool check_camera_trigger(FixVec2 position, LevelObject::CameraTrigger::ConditionEnum condition) const;
    // Ends the current scene (its end sound and state with a view).
    void goto_next_scene();
    // Advances a timeline by one frame: the keyframe at `time` runs (a
    // negative answer holds `time`), then a finished play loops while loops remain.
    void update_timeline(const std::shared_ptr<LevelObject::Timeline>& timeline, int32_t& time, int32_t& loopCount);
    // Whether a level-placed object spawns at level start (survival groups,
    // custom survival runs, free-training markers).
    bool should_spawn(const LevelObject& object) const;
    // Debugging aid: removes every non-player character.
    void skip_to_scene();

    // --- Mode rules (level_state_mode_rules.cpp, level_state_police_attack.cpp) ---
    // The frame's rule set: versus, training, or respawn and game over.
    void run_mode_rules();
    // Respawns, continues, the players' carried weapons, the bonus-level
    // exit and the game over.
    void respawn_player_characters_and_game_over();
    void update_versus();
    void update_training();
    void update_challenge_mode();
    // The police attack, on the covered level and on the police level.
    void update_police_attack();
    void start_police_attack_transition_out();

    // --- Bosses, enemies and bonuses (level_state_enemies.cpp) ---
    // True when no boss is alive; the dead boss frozen longest (the later
    // on ties) is `lastBossData`. With no boss at all: false, and with
    // `logIfNone` a scripting warning.
    bool are_boss_dead(std::shared_ptr<CharacterData>& lastBossData, bool logIfNone);
    // Kills (or with `remove` takes out) the characters of no player and of
    // a team other than 0, limited to `characterFilter` when not empty and,
    // with `onlyLeftOfCameras`, to those wholly left of the cameras.
    void kill_all_enemies(bool remove, const Array<AssetRef_s<CharacterData>>& characterFilter, bool onlyLeftOfCameras);
    // Whether a player stands at a bonus activable, with the bonus and player.
    bool get_bonus_and_player_for_description_display(int32_t& bonusId, int32_t& playerId);

    // --- Grab and hit passes (level_state_grabs.cpp, level_state_hits.cpp) ---
    // Who grabs whom this frame, in list order; mutual grabs cancel.
    void characters_detect_grabs();
    // Holds each grabbed character on its grabber's dummy.
    void characters_move_according_to_grab_constraints();
    // Throw hits, then the four hit steps, each finished for every character
    // before the next.
    void characters_update_hits();
    // One AI character's line of sight per frame, round robin.
    void check_one_character_line_of_sight_to_target();
    // Shakes what lies on the ground (destroyables only when asked).
    void play_quake(Fix amount, bool includeDestroyables);

    void spawn_player_characters_and_allies_for_level_start(bool fullLife);
    // At a respawn the player drops in at its last safe position and, with
    // the tuning's respawn hit, knocks back the enemies in view.
    std::shared_ptr<Character> spawn_player_character(int32_t playerId, bool atLevelStart);
    // The player's survival ally, 3.0 along x from the player's start, from
    // the tier its ally buff names (the last tier beyond them); with
    // `chooseAlly` the survival level's draw picks the tier's character.
    // None outside survival, below ally level 1, or for a tier without
    // characters (a data error).
    std::shared_ptr<Character> spawn_ally(int32_t playerId, bool chooseAlly);
    // A non-player character of `data`; none, with a data error, when a
    // path is set and names no character that loads (a missing or garbled one).
    std::shared_ptr<Character> spawn_npc(AssetRef_s<CharacterData> data, FixVec3 position, int32_t spawnerId,
                                         int32_t timelineId, const String& btRootPath, uint8_t stance, int32_t teamId,
                                         Fix overrideMaxLife);
    // The character of a character spawner (with its extra copy while the
    // reinforcements allow one); none, with a data error, for a spawner type
    // or side it does not know or a fighter that does not load.
    std::shared_ptr<Character> spawn_npc(const LevelObject::CharacterSpawner& spawner, FunctionContext_s& context,
                                         AssetRef_s<CharacterData> dataOverride,
                                         AssetRef_s<PickupData> weaponOverride, bool isExtra);
    // A pickup of that data, in no list.
    static std::shared_ptr<PickupInstance> create_pickup(AssetRef_s<PickupData> data);
    // A lying pickup of one of the spawner's pickups; none, with a data error, without any.
    std::shared_ptr<PickupInstance> spawn_pickup(const LevelObject::PickupSpawner& spawner, FixVec3 position);
    // A lying pickup; none, with a data error, for a blank path.
    std::shared_ptr<PickupInstance> spawn_pickup(AssetRef_s<PickupData> data, FixVec3 position, bool flipX);
    std::shared_ptr<HazardInstance> spawn_hazard(AssetRef_s<HazardData> data, FixVec3 position,
                                                 int32_t hazardSpawnerIndex, int32_t characterSpawnerIndex);
    // The pickup itself flying, for the thrower's team and player.
    std::shared_ptr<ThrownPickup> spawn_thrown_pickup(PhysicalObjectBase& thrower, const std::shared_ptr<PickupInstance>& pickup,
                                                      bool dropped, FixVec3 position, FixVec3 speed, bool playSound);
    // A projectile of `data` flying from `position` at `speed` for that team
    // and player, aimed at a random opponent when the data asks for it.
    std::shared_ptr<ProjectileInstance> spawn_projectile(int32_t teamId, int32_t playerId, AssetRef_s<ProjectileData> data,
                                                         FixVec3 position, FixVec3 speed);
    // None for data without a sprite. A single-sprite area (negative
    // density) is first pushed out of the background.
    std::shared_ptr<DamageAreaInstance> spawn_damage_area(AssetRef_s<DamageAreaData> data, FixVec3 position);
    // None for data without a sprite.
    std::shared_ptr<DamageWallInstance> spawn_damage_wall(AssetRef_s<DamageWallData> data, FixVec3 position,
                                                          FixVec2 size, Fix angle);
    std::shared_ptr<DestroyableObjectInstance> spawn_destroyable_object(AssetRef_s<DestroyableObjectData> data,
                                                                        FixVec3 position, int32_t spawnerId);
    std::shared_ptr<DestroyableObjectInstance> spawn_destroyable_object(int32_t spawnerIndex);
    // A robot of that data at the end of the robot list with its parts in
    // the object list; none for a blank path.
    std::shared_ptr<RobotInstance> spawn_robot(AssetRef_s<RobotData> data, FixVec3 position);
    std::shared_ptr<BallInstance> spawn_ball(AssetRef_s<BallData> data, FixVec3 position, Fix velocity);
    std::shared_ptr<ActivableInstance> spawn_activable(AssetRef_s<ActivableData> data, FixVec3 position,
                                                       int32_t spawnDuration, int32_t activableSpawnerIndex);
    // The level-start objects of every spawner kind, in their fixed order.
    void spawn_level_start_objects(LevelData& data);

    List<std::shared_ptr<Camera>> cameraList = List<std::shared_ptr<Camera>>::make();  // the first one is drawn
    // Stored in the physical-object form; an element of another kind fails to read.
    List<std::shared_ptr<Character>> characterList = List<std::shared_ptr<Character>>::make();
    Array<TriggerInstance_s> cameraTriggerInstanceArray = Array<TriggerInstance_s>::empty();
    Fix leftWallX = Fix::MinValue;
    int32_t sceneId = 0;
    Array<CharacterSpawnerInstance_s> characterSpawnerInstanceArray = Array<CharacterSpawnerInstance_s>::empty();
    Array<TriggerInstance_s> customTriggerInstanceArray;
    Array<TriggerInstance_s> characterTriggerInstanceArray;
    Array<TimelineInstance_s> timelineInstanceArray;  // one per timeline of the level data, in its order
    // Stored in the animated-sprite form; an element of another kind fails to read.
    List<std::shared_ptr<PickupInstance>> pickupList = List<std::shared_ptr<PickupInstance>>::make();
    List<std::shared_ptr<PhysicalObjectBase>> physicalObjectList = List<std::shared_ptr<PhysicalObjectBase>>::make();
    AssetRef_s<LevelData> levelDataRef;
    bool isPoliceAttack = false;
    int32_t returnSpawnGridId = 0;
    List<std::shared_ptr<RobotInstance>> robotList = List<std::shared_ptr<RobotInstance>>::make();  // by robot uid
    Array<ZoneInstance_s> zoneInstanceArray;
    Array<AiPositionInstance_s> aiPositionInstanceArray;
    Fix constantForce;
    bool emergencyTeleportEnabled = true;
    int32_t survivalWaveId = 0;
    int32_t survivalEventId = 0;
    int32_t survivalTransitionTimer = 0;
    int32_t survivalGlitchOnCharactersEndTimer = 0;
    std::shared_ptr<FunctionData::count_ennemies> survivalCountEnemiesFunction =
        std::make_shared<FunctionData::count_ennemies>();
    std::shared_ptr<FunctionData::check_enemy_life> survivalCheckEnemyLifeFunction =
        std::make_shared<FunctionData::check_enemy_life>();
    List<std::shared_ptr<FunctionInstance>> functionInstanceList = List<std::shared_ptr<FunctionInstance>>::make();
    int32_t survivalDynamicEventId = 0;
    int32_t survivalDynamicEventTimer = 0;
    // A tag may map to no value (a null text).
    Dictionary<String, String> decorTagValueByName = Dictionary<String, String>::make();
    List<std::shared_ptr<PhysicalObjectBase>> glitchPhysicalObjectList =
        List<std::shared_ptr<PhysicalObjectBase>>::make();
    int32_t survivalStartDecorAudioEventTimer = 0;
    bool survivalOutOfNoInteractionMode = false;
    int32_t survivalFightMusicOnStateTimer = 0;

    // The player characters (playerId other than -1) in list order. Kept
    // from call to call: found again only when the character list is another
    // one or has changed (its write stamp moved on), or a character kept is
    // no longer in its place or no longer a player. A character becomes a
    // player when it is made (Character::spawn), before it joins the list.
    std::span<Character* const> player_characters();
    // The object with that uid as a walk of the character list, then of the
    // object list, would find it; none for uid 0 or a uid of no object here.
    // Through indexes kept in step with the two lists (never stored).
    std::shared_ptr<PhysicalObjectBase> object_of_uid(uint32_t uid);
    // The characters along x for the AI's target search, kept through the
    // character pass (never stored).
    TargetIndex& target_index() { return _targetIndex; }

    List<int32_t> _tempIntList = List<int32_t>::make();  // scratch of the hit pass, never stored
    LevelAssets _assets;  // what levelDataRef resolves to, never stored

    // One grab found by the grab detection.
    struct GrabRecord_s {
        std::shared_ptr<Character> sourceChr;  // the grabber
        std::shared_ptr<Character> destChr;    // the target
        std::shared_ptr<CharacterData::Move> move;
        bool isAirGrab = false;
    };
    // Scratch of the grab detection, never stored: emptied at each detection.
    // Its records are too large for a list's first room, so it is made with
    // room for four grabs in a frame: the level's first grab makes nothing.
    List<GrabRecord_s> _grabRecordList = List<GrabRecord_s>::make(4);

private:
    // What player_characters() found, never stored: the list it looked in
    // (held, so that its storage cannot pass to another list), its stamp then,
    // and each player with its place.
    struct KeptPlayers {
        List<std::shared_ptr<Character>> list;
        uint64_t stamp = 0;
        std::vector<Character*> players;
        std::vector<int32_t> places;
    };
    KeptPlayers _keptPlayers;
    UidIndex<Character> _characterUids;
    TargetIndex _targetIndex;
    UidIndex<PhysicalObjectBase> _objectUids;
};

KEX_CLASS(LevelState,
    KEX_FIELD(1, cameraList),
    KEX_FIELD(2, characterList),
    KEX_FIELD(4, cameraTriggerInstanceArray),
    KEX_FIELD(5, leftWallX),
    KEX_FIELD(6, sceneId),
    KEX_FIELD(7, characterSpawnerInstanceArray),
    KEX_FIELD(8, customTriggerInstanceArray),
    KEX_FIELD(9, characterTriggerInstanceArray),
    KEX_FIELD(10, timelineInstanceArray),
    KEX_FIELD(11, pickupList),
    KEX_FIELD(12, physicalObjectList),
    KEX_FIELD(13, levelDataRef),
    KEX_FIELD(14, isPoliceAttack),
    KEX_FIELD(15, returnSpawnGridId),
    KEX_FIELD(16, robotList),
    KEX_FIELD(17, zoneInstanceArray),
    KEX_FIELD(18, aiPositionInstanceArray),
    KEX_FIELD(19, constantForce),
    KEX_FIELD(20, emergencyTeleportEnabled),
    KEX_FIELD(21, survivalWaveId),
    KEX_FIELD(22, survivalEventId),
    KEX_FIELD(23, survivalTransitionTimer),
    KEX_FIELD(24, survivalGlitchOnCharactersEndTimer),
    KEX_FIELD(25, survivalCountEnemiesFunction),
    KEX_FIELD(26, survivalCheckEnemyLifeFunction),
    KEX_FIELD(27, functionInstanceList),
    KEX_FIELD(28, survivalDynamicEventId),
    KEX_FIELD(29, survivalDynamicEventTimer),
    KEX_FIELD(30, decorTagValueByName),
    KEX_FIELD(31, glitchPhysicalObjectList),
    KEX_FIELD(32, survivalStartDecorAudioEventTimer),
    KEX_FIELD(33, survivalOutOfNoInteractionMode),
    KEX_FIELD(34, survivalFightMusicOnStateTimer))
