#include "data_folder/sample_stage.h"
#include "data_folder/sample_stage_objects.h"
#include "data_folder/fighters_moves.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "core/zone.h"
#include "persistence/type_of.h"
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"
#include "schema/character_data.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/spawn_commands.h"
#include "schema/decor_data.h"
#include "schema/feedback_data.h"
#include "schema/gameplay_config_data.h"
#include "schema/level_data.h"
#include "schema/sprite_data.h"

#include <iterator>
#include <vector>

namespace sample_stage {

std::shared_ptr<AnimatedSpriteData::Animation> body_animation(const char* name, int32_t frames, Vec2 scale)
{
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    layer.data.set_Path(String(fighterBodyPath));
    layer.scale = scale;
    layer.color = Color_s(255, 255, 255, 255);
    auto animation = std::make_shared<AnimatedSpriteData::Animation>();
    animation->set_Name(String(name));
    animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(frames);
    for (AnimatedSpriteData::RuntimeFrame_s& frame : animation->runtimeFrameArray)
        frame.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
    return animation;
}

namespace {

// A zone of the ground plane: the level-space rectangle from (x0, y0) to
// (x1, y1). Edges block from the side their normals face: the walkable
// floor runs clockwise so its walls face in and hold walkers inside it; a
// collision block runs the other way so its walls face out and keep walkers
// off it (clockwise, a pillar would trap whoever entered it).
std::shared_ptr<DecorObject::Zone> zone(const char* name, DecorZoneEnum type, int32_t x0, int32_t y0, int32_t x1,
                                        int32_t y1)
{
    auto zone = std::make_shared<DecorObject::Zone>();
    zone->set_Name(String(name));
    zone->type = type;
    const Zone_s clockwise(Array<FixVec2>{FixVec2(x0, y0), FixVec2(x0, y1), FixVec2(x1, y1), FixVec2(x1, y0)});
    zone->zone = type == DecorZoneEnum::collision ? clockwise.get_inverted() : clockwise;
    return zone;
}

std::shared_ptr<DecorData> decor()
{
    auto ground = std::make_shared<DecorObject::Group>();
    ground->set_Name(String("ground"));
    ground->childArray = Array<std::shared_ptr<DecorObject>>{
        zone("floor", DecorZoneEnum::walkable, 0, 0, 48, 8),
        zone("pillar_left", DecorZoneEnum::collision, 12, 5, 14, 7),
        zone("pillar_right", DecorZoneEnum::collision, 30, 1, 32, 3)};
    auto decor = std::make_shared<DecorData>();
    decor->objectArray = Array<std::shared_ptr<DecorObject>>{ground};
    return decor;
}

// A group of the whole level: once the scene's fighter is down, a timeline
// walks the players back to the start grid and then brings in a goon, who
// arrives with a second of super armour. The group's commands name the
// scene's spawners and grid from the level's root ("<.scene").
std::shared_ptr<LevelObject::Group> regroup()
{
    const String inScene("<.scene");
    auto goonSpawner = std::make_shared<LevelObject::CharacterSpawner>();
    goonSpawner->name = "second wave";
    goonSpawner->position = FixVec2(40, 4);
    goonSpawner->characterDataRef.set_Path(String(goonPath));
    auto armour = std::make_shared<FunctionData::chr_set_invincible_timer>();
    armour->type = FunctionData::chr_set_invincible_timer::TypeEnum::superArmor;
    armour->timer = 60;
    goonSpawner->spawnAction = armour;
    auto fighterDown = std::make_shared<FunctionData::all_characters_spawned_and_killed>();
    fighterDown->spawnersRef.path = inScene;
    auto walkBack = std::make_shared<FunctionData::chr_players_auto_goto>();
    walkBack->target.path = inScene;
    walkBack->direction = Fix::from_int(1);
    auto bringGoon = std::make_shared<FunctionData::spawn_character>();
    std::shared_ptr<FunctionData> steps[] = {fighterDown, walkBack, bringGoon};
    auto timeline = std::make_shared<LevelObject::Timeline>();
    timeline->name = "regroup";
    timeline->defaultActive = true;
    timeline->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>(3);
    for (int32_t i = 0; i < 3; ++i) {
        auto key = std::make_shared<LevelObject::Timeline::Keyframe>();
        key->set_Time(i);
        key->function = steps[i];
        timeline->keyframeArray[i] = key;
    }
    auto group = std::make_shared<LevelObject::Group>();
    group->set_Name(String("regroup"));
    group->groupType = LevelObject::Group::GroupTypeEnum::permanent;
    group->childArray = Array<std::shared_ptr<LevelObject>>{goonSpawner, timeline};
    return group;
}

std::shared_ptr<LevelData> level()
{
    auto grid = std::make_shared<LevelObject::PlayerStartGrid>();
    grid->name = "start";
    grid->position = FixVec2(4, 3);
    // The players' start area fires a trigger on the first frame; the
    // scene's timeline waits for it, then brings a fighter in from the
    // right-hand spawner (well inside the warm-up of the steady-frame checks).
    auto startArea = std::make_shared<LevelObject::CharacterTrigger>();
    startArea->name = "start area";
    startArea->position = FixVec2(0, 0);
    startArea->size = FixVec2(10, 8);
    auto reinforcement = std::make_shared<LevelObject::CharacterSpawner>();
    reinforcement->name = "reinforcement";
    reinforcement->position = FixVec2(40, 4);
    reinforcement->characterDataRef.set_Path(String(fighterPath));
    auto waitForPlayers = std::make_shared<FunctionData::check_character_trigger>();
    auto bringFighter = std::make_shared<FunctionData::spawn_character>();
    auto waitKey = std::make_shared<LevelObject::Timeline::Keyframe>();
    waitKey->set_Time(0);
    waitKey->function = waitForPlayers;
    auto spawnKey = std::make_shared<LevelObject::Timeline::Keyframe>();
    spawnKey->set_Time(1);
    spawnKey->function = bringFighter;
    auto timeline = std::make_shared<LevelObject::Timeline>();
    timeline->name = "arrival";
    timeline->defaultActive = true;
    timeline->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>{waitKey, spawnKey};
    auto scene = std::make_shared<LevelObject::Group>();
    scene->set_Name(String("scene"));
    std::vector<std::shared_ptr<LevelObject>> children{grid, startArea, reinforcement, timeline};
    for (const std::shared_ptr<LevelObject>& spawner : object_spawners()) children.push_back(spawner);
    scene->childArray = Array<std::shared_ptr<LevelObject>>(static_cast<int32_t>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) scene->childArray[static_cast<int32_t>(i)] = children[i];
    auto level = std::make_shared<LevelData>();
    level->decorDataRef.set_Path(String(decorPath));
    level->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene, regroup()};
    return level;
}

std::shared_ptr<SpriteData> fighter_body()
{
    auto body = std::make_shared<SpriteData>();
    body->size = {64, 128};
    SpriteData::Quad_s quad;
    quad.texture.set_Path(String(texturePath));
    quad.sourceRect = {0, 0, 1, 1};
    quad.destinationRect = {0, 0, 64, 128};
    body->quadArray = Array<SpriteData::Quad_s>{quad};
    return body;
}

// A looping animation of `frames` frames, each drawing the fighter's body.
// No frame carries root motion: walkers move by their walking speed alone,
// which is what an AI's steering plans its steps with (a walk cycle that
// also displaced the body would overshoot every point it walks to).
std::shared_ptr<AnimatedSpriteData::Animation> animation(const char* name, int32_t frames)
{
    return body_animation(name, frames, Vec2(1, 1));
}

// A goon's attack: the detection box in front (reach x 0..`reach`, for the
// AI's choice) over the whole animation and its hit box on frames 6 to 8.
std::shared_ptr<AnimatedSpriteData::Animation> goon_attack(const char* name, int32_t frames, float reach)
{
    auto attack = animation(name, frames);
    AnimatedSpriteData::Box_s detection;
    detection.box = BoundingBox2d_s(0, 0, reach, 3.0f);
    detection.type = CollisionBoxEnum::detection;
    detection.duration = frames;
    AnimatedSpriteData::Box_s hit;
    hit.box = BoundingBox2d_s(0.4f, 1.5f, reach, 2.5f);
    hit.type = CollisionBoxEnum::hit;
    hit.time = 6;
    hit.duration = 3;
    attack->boxArray = Array<AnimatedSpriteData::Box_s>{detection, hit};
    return attack;
}

// An attack's animation, in place: its one hit box, in front of the body
// from `first` for `frames` frames.
std::shared_ptr<AnimatedSpriteData::Animation> attack(const char* name, int32_t length, int32_t first, int32_t frames)
{
    auto attack = animation(name, length);
    AnimatedSpriteData::Box_s hit;
    hit.box = BoundingBox2d_s(0.2f, 1.5f, 1.7f, 3.0f);
    hit.type = CollisionBoxEnum::hit;
    hit.time = first;
    hit.duration = frames;
    attack->boxArray = Array<AnimatedSpriteData::Box_s>{hit};
    return attack;
}

// A grab's animation: every frame holds one grab dummy 0.8 in front of the
// body at `height` (the held body faces away from the grabber with
// `backFromSource`), and a hit box from `first` for `frames` frames when
// `first` is not negative.
std::shared_ptr<AnimatedSpriteData::Animation> grab(const char* name, int32_t length, Fix height, bool backFromSource,
                                                    int32_t first = -1, int32_t frames = 0)
{
    auto grab = first < 0 ? animation(name, length) : attack(name, length, first, frames);
    AnimatedSpriteData::GrabDummy_s dummy;
    dummy.offset = FixVec2(Fix(0xcccd), height);
    dummy.backFromSource = backFromSource;
    for (AnimatedSpriteData::RuntimeFrame_s& frame : grab->runtimeFrameArray)
        frame.grabDummyArray = Array<AnimatedSpriteData::GrabDummy_s>{dummy};
    return grab;
}

// The throw: the command of its fourth frame deals the move's first hit to
// the held body.
std::shared_ptr<AnimatedSpriteData::Animation> throw_grab()
{
    auto toss = grab("Throw", 16, Fix(0x3333), false);
    toss->runtimeFrameArray[4].function = std::make_shared<FunctionData::chr_throw_grabbed_character>();
    return toss;
}

std::shared_ptr<AnimatedSpriteData> fighter_sprite()
{
    auto stand = animation("Stand", 6);
    AnimatedSpriteData::Box_s hurt;
    hurt.box = BoundingBox2d_s(-0.6f, 0, 0.6f, 3.5f);
    hurt.type = CollisionBoxEnum::hurtOverride;
    hurt.duration = 6;
    stand->boxArray = Array<AnimatedSpriteData::Box_s>{hurt};
    auto sprite = std::make_shared<AnimatedSpriteData>();
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{
        stand,
        animation("Walk", 8),
        animation("JumpStart", 3),
        animation("Jump", 16),
        animation("Land", 3),
        attack("Punch1", 10, 3, 3),
        attack("Punch2", 10, 3, 3),
        attack("Punch3", 14, 4, 4),
        attack("JumpKick", 12, 2, 6),
        attack("Special", 20, 6, 6),
        attack("Fury", 30, 8, 10),
        animation("StandHitHigh", 30),
        animation("AirHit", 20),
        animation("SmallBounce", 12),
        animation("HitGround", 20),
        animation("StandUp", 12),
        animation("Guard", 4),
        animation("GuardHit", 6),
        goon_attack("GoonPunch", 18, 2.5f),
        goon_attack("GoonKick", 24, 3.0f),
        grab("GrabFront", 60, Fix(0x3333), false),
        grab("GrabBack", 60, Fix(0x3333), true),
        grab("GrabAirFront", 30, Fix(), false),
        grab("GrabAirBack", 30, Fix(), true),
        grab("GrabPunch", 12, Fix(0x3333), false, 3, 3),
        throw_grab(),
        animation("Grabbed", 1)};
    sprite->ellipseRadiusX = Fix(0xc000);
    sprite->referenceWalkSpeed = Fix(0x1999);
    return sprite;
}

using fighters::hit;
using fighters::hits;
using fighters::move;

// The next punch of the chain, pressed from frame 3 to 9 after a hit (the
// chain counts as having hit until hits land on targets).
std::shared_ptr<CharacterData::Link> chain_link(const char* next)
{
    return fighters::chain_link(next, 3, 9);
}

// A link of a grab: `next` on `condition` from frame `first` on.
std::shared_ptr<CharacterData::Link> grab_link(const char* next, MoveConditionEnum condition, int32_t first)
{
    auto link = std::make_shared<CharacterData::Link>();
    link->set_Name(String(next));
    link->linkCondition = condition;
    link->firstFrame = Fix::from_int(first);
    return link;
}

// The grabs: walking into a body (or landing on it) takes it front or back;
// X punches the held body (again and again), Y throws it away. A held body
// may struggle free after 20 frames with five inputs.
std::vector<std::shared_ptr<CharacterData::Move>> grab_moves()
{
    const auto hold = [](const char* name, MoveConditionEnum condition, StanceEnum stance) {
        auto grab = move(name, condition, stance);
        grab->isGrab = true;
        grab->grabStruggleMinTime = 20;
        grab->linkArray = Array<std::shared_ptr<CharacterData::Link>>{grab_link("GrabPunch", MoveConditionEnum::pressX, 0),
                                                                      grab_link("Throw", MoveConditionEnum::pressY, 0)};
        return grab;
    };
    auto punch = hold("GrabPunch", MoveConditionEnum::None, StanceEnum::stand);
    punch->linkArray[0]->firstFrame = Fix::from_int(6);
    punch->linkArray[1]->firstFrame = Fix::from_int(6);
    punch->hitArray = hits(hit(5, Fix(), Fix()));
    auto toss = hold("Throw", MoveConditionEnum::None, StanceEnum::stand);
    toss->linkArray = Array<std::shared_ptr<CharacterData::Link>>(0);
    // Flung forward and up, the thrown body strikes whatever it meets.
    auto fling = hit(15, Fix(0x4000), Fix(0x3333));
    fling->bodyHitCount = 1;
    fling->bodyHit = hit(10, Fix(0x1999), Fix(0x1999));
    toss->hitArray = hits(fling);
    return {hold("GrabFront", MoveConditionEnum::grabFront, StanceEnum::stand),
            hold("GrabBack", MoveConditionEnum::grabBack, StanceEnum::stand),
            hold("GrabAirFront", MoveConditionEnum::grabAirFront, StanceEnum::air),
            hold("GrabAirBack", MoveConditionEnum::grabAirBack, StanceEnum::air),
            punch,
            toss};
}

Array<std::shared_ptr<CharacterData::Move>> fighter_moves()
{
    auto punch1 = move("Punch1", MoveConditionEnum::pressX, StanceEnum::stand);
    auto punch2 = move("Punch2", MoveConditionEnum::None, StanceEnum::stand);
    auto punch3 = move("Punch3", MoveConditionEnum::None, StanceEnum::stand);
    punch1->linkArray = Array<std::shared_ptr<CharacterData::Link>>{chain_link("Punch2")};
    punch2->linkArray = Array<std::shared_ptr<CharacterData::Link>>{chain_link("Punch3")};
    punch1->alwaysConsiderThatTheMoveHasHit = punch2->alwaysConsiderThatTheMoveHasHit = true;
    auto special = move("Special", MoveConditionEnum::pressY, StanceEnum::stand);
    special->lifeCost = Fix::from_int(20);
    // A player who chose the alternative neutral special gets the uppercut in
    // its place: the same animation, a blow that launches instead of slamming.
    auto uppercut = move("SpecialUppercut", MoveConditionEnum::None, StanceEnum::stand);
    uppercut->overrideAnimationName = String("Special");
    uppercut->lifeCost = Fix::from_int(20);
    auto chosen = std::make_shared<FunctionData::chr_check_alt_move>();
    chosen->move = AlternateMoveEnum::neutralSpecial;
    CharacterData::ReplaceMove_s alternative;
    alternative.condition = chosen;
    alternative.moveName = String("SpecialUppercut");
    special->replaceMoveArray = Array<CharacterData::ReplaceMove_s>{alternative};
    // Down to half its life, a fighter may cut the chain's last punch short
    // with its special.
    auto desperate = std::make_shared<FunctionData::chr_check_life>();
    desperate->referenceFactor = Fix(0x8000);
    auto lastResort = chain_link("Special");
    lastResort->linkCondition = MoveConditionEnum::pressY;
    lastResort->mustHitBefore = false;
    lastResort->test = desperate;
    punch3->linkArray = Array<std::shared_ptr<CharacterData::Link>>{lastResort};
    auto fury = move("Fury", MoveConditionEnum::starMove, StanceEnum::stand);
    fury->furyCostCoef = Fix(0x8000);
    fury->isFury = true;
    auto jumpKick = move("JumpKick", MoveConditionEnum::pressX, StanceEnum::air);
    // The chain's first two punches stun, the third launches; the special
    // knocks down with a slam and a bounce; the star move launches high.
    punch1->hitArray = hits(hit(12, Fix(0x0400), Fix()));
    punch2->hitArray = hits(hit(10, Fix(0x0400), Fix()));
    punch3->hitArray = hits(hit(20, Fix(), Fix(0x4000)));  // straight up
    jumpKick->hitArray = hits(hit(10, Fix(0x1999), Fix()));
    auto slam = hit(25, Fix(0x1999), Fix(0x3333));
    slam->bounceCount = 2;
    slam->slamCount = 1;
    special->hitArray = hits(slam);
    fury->hitArray = hits(hit(40, Fix(0x2000), Fix(0x6000)));
    uppercut->hitArray = hits(hit(25, Fix(0x0400), Fix(0x5000)));
    std::vector<std::shared_ptr<CharacterData::Move>> moves{punch1, punch2, punch3, jumpKick, special, uppercut, fury};
    for (std::shared_ptr<CharacterData::Move>& grab : grab_moves()) moves.push_back(std::move(grab));
    Array<std::shared_ptr<CharacterData::Move>> array(static_cast<int32_t>(moves.size()));
    for (size_t i = 0; i < moves.size(); ++i) array[static_cast<int32_t>(i)] = moves[i];
    return array;
}

std::shared_ptr<CharacterData> fighter()
{
    auto fighter = std::make_shared<CharacterData>();
    fighter->spriteDataRef.set_Path(String(fighterSpritePath));
    fighter->maxLife = Fix::from_int(fighterMaxLife);
    fighter->displayName = "Fighter";
    fighter->moveArray = fighter_moves();
    return fighter;
}

// The goon's moves: "Punch" (weight 2, again 30 frames after it started)
// and "Kick" (weight 1, never its first choice), each playing its goon
// animation and dealing its hit.
Array<std::shared_ptr<CharacterData::Move>> goon_moves()
{
    const auto attack = [](const char* name, const char* animationName, int32_t weight, Fix damage) {
        auto move = std::make_shared<CharacterData::Move>();
        move->set_Name(String(name));
        move->overrideAnimationName = String(animationName);
        move->startStance = StanceEnum::stand;
        move->aiWeight = weight;
        move->aiWaitBeforAttackRandomDuration = 10;
        // Stops a little outside the bodies' contact, within the detector's reach.
        move->aiDistanceToTarget = Fix::from_int(1) + Fix(0x3333);
        move->aiDetectorHalfDepth = Fix(0x8000);
        auto hit = std::make_shared<CharacterData::Hit>();
        hit->damages = damage;
        move->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{hit};
        return move;
    };
    auto punch = attack("Punch", "GoonPunch", 2, Fix::from_int(goonPunchDamage));
    punch->aiCooldown = 30;
    auto kick = attack("Kick", "GoonKick", 1, Fix::from_int(12));
    kick->aiCanBeFirst = false;
    return Array<std::shared_ptr<CharacterData::Move>>{punch, kick};
}

// The goon's tree: a looping random selector that either takes the attack
// token and walks in to attack, or keeps its distance and waits, or takes
// a small step.
std::shared_ptr<BtNodeData> goon_tree()
{
    const auto sequence = [](std::shared_ptr<BtNodeData> first, std::shared_ptr<BtNodeData> second) {
        auto node = std::make_shared<BtSequence>();
        node->set_ChildArray(Array<std::shared_ptr<BtNodeData>>{std::move(first), std::move(second)});
        return node;
    };
    auto token = std::make_shared<BtTokenDecorator>();
    token->token = AiTokenEnum::goonAttack;
    token->set_ChildArray(Array<std::shared_ptr<BtNodeData>>{
        sequence(std::make_shared<BtMoveTowardTarget>(), std::make_shared<BtAttack>())});
    auto wait = std::make_shared<BtWait>();
    wait->duration = 20;
    wait->durationAddedRandom = 20;
    auto root = std::make_shared<BtRandomSelector>();
    root->loop = true;
    root->set_ChildArray(Array<std::shared_ptr<BtNodeData>>{
        token, sequence(std::make_shared<BtKeepDistanceFromTarget>(), wait), std::make_shared<BtSmallMove>()});
    return root;
}

std::shared_ptr<CharacterData> goon()
{
    auto goon = std::make_shared<CharacterData>();
    goon->spriteDataRef.set_Path(String(fighterSpritePath));
    goon->maxLife = Fix::from_int(fighterMaxLife);
    goon->displayName = "Goon";
    goon->moveArray = goon_moves();
    goon->btRootRef.set_Path(String(goonTreePath));
    // Once down to half its life, the goon enters its second phase.
    auto hurt = std::make_shared<FunctionData::chr_check_life>();
    hurt->referenceFactor = Fix(0x8000);
    auto enraged = std::make_shared<FunctionData::chr_set_phase>();
    enraged->phase = goonEnragedPhase;
    auto event = std::make_shared<CharacterData::Event>();
    event->condition = hurt;
    event->action = enraged;
    event->once = true;
    goon->eventArray = Array<std::shared_ptr<CharacterData::Event>>{event};
    return goon;
}

std::shared_ptr<GameMode> level_test()
{
    auto mode = std::make_shared<GameMode::LevelTest>();
    mode->levelDataRef.set_Path(String(levelPath));
    return mode;
}


// The tuning at its defaults, but for two things. The co-op rows, whose
// stored default (all zero) would leave players dealing nothing and taking a
// tenth: every player count, in stories and survival, deals and takes damage
// as it is. And free depth movement: by default a walker only moves along x,
// so a fighter never leaves the depth it entered on and an enemy spawned on
// another line never reaches a player; the sample's fighters and enemies walk
// up and down the street too.
std::shared_ptr<GameplayConfigData> gameplay_config()
{
    auto config = std::make_shared<GameplayConfigData>();
    config->freeZMovement = true;
    const Fix one = Fix::from_int(1);
    const CoopConfig_s row{one, one, one, one};
    config->coopConfigByPlayerCount = Array<CoopConfig_s>{row, row, row, row};
    config->coopConfigSurvivalByPlayerCount = Array<CoopConfig_s>{row, row, row, row};
    return config;
}

// The feedback every hit of the stage plays (a hit's default one): its sound
// event only, so a landed hit finds what it names.
Asset hit_feedback()
{
    auto feedback = std::make_shared<FeedbackData>();
    feedback->soundCueData = "HitLight";
    return asset<FeedbackData>(CharacterData::Hit().feedbackDataRef.Path().str(), feedback);
}

}  // namespace

std::vector<Asset> assets()
{
    std::vector<Asset> records{hit_feedback(), asset<DecorData>(decorPath, decor()),
            asset<LevelData>(levelPath, level()),
            asset<SpriteData>(fighterBodyPath, fighter_body()),
            asset<AnimatedSpriteData>(fighterSpritePath, fighter_sprite()),
            asset<CharacterData>(fighterPath, fighter()),
            asset<BtNodeData>(goonTreePath, goon_tree()),
            asset<CharacterData>(goonPath, goon()),
            asset<GameplayConfigData>(gameplayConfigPath, gameplay_config()),
            asset<GameMode>(levelTestPath, level_test())};
    // The objects' records go first: the level refers to them.
    std::vector<Asset> objects = object_assets();
    records.insert(records.begin(), std::make_move_iterator(objects.begin()), std::make_move_iterator(objects.end()));
    return records;
}

Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playable_characters()
{
    Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playables(playableCount);
    for (int32_t i = 0; i < playableCount; ++i) {
        playables[i] = std::make_shared<MetaGameConfigData::PlayableCharacter>();
        playables[i]->set_Name(String("Fighter " + std::to_string(i + 1)));
        playables[i]->characterRef.set_Path(String(fighterPath));
        // One row of the main selection grid; the ends name each other so
        // the cursor never leaves the characters.
        playables[i]->menuId = 0;
        playables[i]->menuLeftId = (i + playableCount - 1) % playableCount;
        playables[i]->menuRightId = (i + 1) % playableCount;
    }
    return playables;
}

std::shared_ptr<MetaGameConfigData::ChallengeTier> story_tier()
{
    auto stage = std::make_shared<MetaGameConfigData::Stage>();
    stage->levelRefArray = Array<AssetRef_s<LevelData>>(1);
    stage->levelRefArray[0].set_Path(String(levelPath));
    auto tier = std::make_shared<MetaGameConfigData::ChallengeTier>();
    tier->stageArray = {stage};
    return tier;
}

std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode> story_difficulty()
{
    auto difficulty = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
    difficulty->set_Name(String("DIFFICULTY_NORMAL"));
    difficulty->settings = std::make_shared<DifficultySettings>();
    return difficulty;
}

}  // namespace sample_stage
