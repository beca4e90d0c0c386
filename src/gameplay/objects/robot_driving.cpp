// A robot's frame: its creation, the fall of a dead driver, boarding, the
// choice of the next animation at the end of each one, the hop of a driver
// change and the healing of the driver.
#include "gameplay/objects/robot_instance.h"

#include "core/utils_checks.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"

#include <algorithm>
#include <string_view>

namespace {

// Runs a robot frame by frame: it builds the parts, advances the animation and, on an animation's
// last frame, settles who drives and what plays next. driverUids is the state shared by these
// steps: slot 0 is the driver, slot 1 the one boarding, and 0 means empty. Setting driverSwapTimer
// starts a change, which run_driver_change counts down before it moves slot 1 into slot 0 and
// starts the cooldown that holds off the next boarding. With a living driver in place, moves are
// drawn from a shuffled list that follows the boss's phase.
const String hidden("Hidden");
const String spawn("Spawn");
const String idle("Idle");
const String changeChar("ChangeChar");
const String airHit("AirHit");
const String mechaJump("MechaJump");
const String jump("Jump");
const String mechaLand("MechaLand");

constexpr int32_t framesPerSecond = 60;

void play_once(Character& character, const String& name)
{
    character.sprite->play_animation(name, -1, AnimatedSprite::AnimationMode::OneShot, true, true, Fix());
}

bool starts_with(const String& name, std::string_view prefix) { return name.view_or_empty().starts_with(prefix); }

// The whole frames of 60 x seconds, truncated toward zero and kept in range:
// a cooldown of hours must not wrap into a negative one.
int32_t frames_of_seconds(Fix seconds)
{
    const int64_t raw = static_cast<int64_t>(seconds.raw) * framesPerSecond;
    // A right shift of a negative number rounds down, so the sign is taken off first: -0.01
    // seconds is -0.6 frames and must give 0, not -1.
    const int64_t frames = raw >= 0 ? raw >> 16 : -((-raw) >> 16);
    return static_cast<int32_t>(std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX));
}

// Characters are matched by the path of their definition, so two instances of the same character
// both qualify. A null list allows nobody.
bool is_potential_driver(const RobotData& data, const Character& character)
{
    if (data.potentialDriverCharacterArray.is_null()) return false;
    const String path = character.dataRef.Path();
    for (const AssetRef_s<CharacterData>& allowed : data.potentialDriverCharacterArray)
        if (allowed.Path() == path) return true;
    return false;
}

// The AI phase of the level's first boss; 0 without one.
int32_t boss_phase(const LevelState& level)
{
    for (const std::shared_ptr<Character>& character : level.characterList) {
        const std::shared_ptr<CharacterData>& data = character->Data();
        if (data && data->isBoss) return character->PhaseId();
    }
    return 0;
}

}  // namespace

RobotInstance::RobotInstance(const String& path, FixVec3 at, int32_t index, LevelState& level)
{
    if (!String::IsNullOrEmpty(path)) dataRef.set_Path(path);
    position = at;
    // Must be set before the loop below, which copies it into the robotId of the parts.
    uid = index;
    add_joint_array();
    const std::shared_ptr<RobotData> data = Data();
    const int32_t count = data ? data->partArray.Length() : 0;
    // Without a definition the array is empty rather than null, and get_part simply finds nothing.
    partUidArray = Array<uint32_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        const std::shared_ptr<RobotData::RobotPartData>& partData = data->partArray[i];
        auto part = std::make_shared<RobotPartInstance>();
        part->partId = i;
        part->robotId = uid;
        part->sprite = std::make_shared<AnimatedSprite>(partData ? partData->spriteData.Path() : String());
        if (part->sprite->dataRef.get())
            part->sprite->play_animation(String(), 0, AnimatedSprite::AnimationMode::OneShot, true, true, Fix());
        part->sprite->flipX = partData && partData->flipX;
        part->uid = game::get_new_physical_object_uid();
        // The robot keeps uids while the level's list holds the parts, so get_part looks them up
        // anew and treats a part that is gone as absent. The index here equals partId.
        partUidArray[i] = part->uid;
        part->life = Fix::from_int(partData ? partData->life : 0);
        part->init_position(position);
        level.physicalObjectList.Add(part);
    }
}

std::shared_ptr<RobotAnimation> RobotInstance::Animation() const
{
    const std::shared_ptr<RobotData> data = Data();
    if (!data || data->animationArray.is_null() || data->animationArray.Length() == 0) return nullptr;
    // An id out of range falls back to the first or last animation. The entry itself can still be
    // null, so callers test the result.
    return data->animationArray[std::clamp(animId, 0, data->animationArray.Length() - 1)];
}

bool RobotInstance::IsAnimFinished() const
{
    const std::shared_ptr<RobotAnimation> animation = Animation();
    return animation && frame + 1 == animation->duration;
}

bool RobotInstance::IsHidden() const
{
    const std::shared_ptr<RobotAnimation> animation = Animation();
    return animation && animation->Name() == hidden;
}

std::shared_ptr<RobotPartInstance> RobotInstance::get_part(const String& name) const
{
    if (partUidArray.is_null()) return nullptr;
    for (const uint32_t partUid : partUidArray) {
        auto part = std::dynamic_pointer_cast<RobotPartInstance>(game::get_physical_object_from_uid(partUid));
        if (part && part->PartName() == name) return part;
    }
    return nullptr;
}

void RobotInstance::play_animation(int32_t id, bool loop)
{
    animId = id;
    frame = 0;
    isLooping = loop;
}

// An unknown name is logged and changes nothing: the current animation, its frame and its looping
// stay as they were.
void RobotInstance::play_animation(const String& name, bool loop)
{
    const std::shared_ptr<RobotData> data = Data();
    if (data && !data->animationArray.is_null())
        for (int32_t i = 0; i < data->animationArray.Length(); ++i) {
            const std::shared_ptr<RobotAnimation>& animation = data->animationArray[i];
            if (animation && animation->Name() == name) {
                play_animation(i, loop);
                return;
            }
        }
    utils::log_write_line("error", "Robot animation not found: " + std::string(name.view_or_empty()), utils::LogImportanceEnum::error);
}

// Null covers an empty slot as well as a uid that no longer names a character, so a nonzero slot
// is no proof of a driver.
std::shared_ptr<Character> RobotInstance::driver(int32_t slot) const
{
    if (driverUids.is_null() || slot >= driverUids.Length() || driverUids[slot] == 0) return nullptr;
    return std::dynamic_pointer_cast<Character>(game::get_physical_object_from_uid(driverUids[slot]));
}

bool RobotInstance::main_driver_is_dead_and_still_here() const
{
    const std::shared_ptr<Character> main = driver(0);
    return main && main->life <= Fix();
}

void RobotInstance::report_data_fault(DataFault fault, const std::string& message)
{
    // Each fault is one bit, so a fault met again every frame is reported once per robot. A second
    // fault of the same kind with another message stays silent too.
    if ((_reportedDataFaults & fault) != 0) return;
    _reportedDataFaults |= fault;
    utils::data_error("Robot_" + dataRef.Path().str(), message + " in " + dataRef.Path().str());
}

void RobotInstance::update()
{
    // A dump may hold fewer slots than the robot uses.
    if (driverUids.is_null() || driverUids.Length() < 2) driverUids = Array<uint32_t>(2);
    update_animation(1, true);
    update_joint_fx();
    if (main_driver_is_dead_and_still_here()) update_dead_driver(*driver(0));
    const std::shared_ptr<RobotAnimation> animation = Animation();
    // An animation that does not loop is held on its last frame, so this keeps asking every frame
    // until another one starts.
    if (animation && frame == animation->duration - 1) decide_at_animation_end();
    // A dead driver still in slot 0 holds the countdown. update_dead_driver empties the slot when
    // the fall is over, and the change can then run.
    if (driverSwapTimer > 0 && !main_driver_is_dead_and_still_here()) {
        run_driver_change();
    } else if (const std::shared_ptr<Character> main = driver(0)) {
        const std::shared_ptr<RobotData> data = Data();
        if (data && data->healLife > Fix()) main->life_add(data->healLife, UiEventTypeEnum::revive);
    }
    for (int32_t slot = 0; slot < 2; ++slot)
        if (const std::shared_ptr<Character> character = driver(slot)) character->update_animation(Fix::One, true);
    if (driverSwapCooldown > 0) --driverSwapCooldown;
}

// The sprite's animation is the state of the fall: the first call starts AirHit, later calls move
// the body, and the call that finds it finished removes the character and frees slot 0.
void RobotInstance::update_dead_driver(Character& main)
{
    if (main.sprite->AnimationName() != airHit) {
        play_once(main, airHit);
        main.sprite->frameDurationMultiplier = Fix(0x8000);
        main.speed.y = Fix(0x3333);
        bool enemyAlive = false;
        for (const std::shared_ptr<Character>& character : game::Characters())
            enemyAlive |= character->playerId == -1 && character->life > Fix();
        // isBroken makes update_animation return before it moves the frame or the parts. It is set
        // only if no character with playerId -1 has life left; the dead driver does not count.
        if (!enemyAlive) isBroken = true;
    } else if (main.sprite->finished) {
        if (const std::shared_ptr<LevelState> level = game::get_LevelState()) {
            List<std::shared_ptr<Character>>& characters = level->characterList;
            for (int32_t i = 0; i < characters.Count(); ++i)
                if (characters[i].get() == &main) {
                    // The caller's temporary pointer from driver(0) keeps main alive until this
                    // method returns, even if the list held the last other reference. The loop
                    // must stop here because the removal shifts the indices.
                    characters.RemoveAt(i);
                    break;
                }
        }
        driverUids[0] = 0;
    } else {
        main.sprite->position.y = main.sprite->position.y + main.speed.y;
        main.speed.y = main.speed.y - game::Gravity() / Fix::from_int(2);
    }
}

void RobotInstance::decide_at_animation_end()
{
    const std::shared_ptr<RobotData> data = Data();
    if (!data || data->animationArray.is_null() || data->animationArray.Length() == 0) return;
    if (driverUids[0] != 0) {
        const std::shared_ptr<PhysicalObjectBase> main = game::get_physical_object_from_uid(driverUids[0]);
        // A driver that is gone (removed by its own frame, or a uid of a dump
        // that names nobody) leaves the seat free.
        if (!main) {
            driverUids[0] = 0;
        } else if (main->life <= Fix()) {
            // Starts a change with nobody boarding, so it ends with a free seat. The positive
            // timer also keeps try_board from running below.
            driverSwapTimer = swap_time();
            driverUids[1] = 0;
        }
    }
    // Comes after the checks on slot 0, so a seat just found free can be taken in the same call. A
    // successful boarding sets driverSwapTimer, which the choice below reads.
    if (isActive && driverSwapCooldown <= 0 && driverSwapTimer <= 0 && driverUids[0] == 0) try_board();

    const bool hiddenNow = IsHidden();
    if (driverSwapTimer > 0) {
        if (hiddenNow) play_animation(hidden, false);
        else play_animation(driverSwapTimer == swap_time() ? changeChar : idle, false);
    } else if (driverUids[0] == 0) {
        play_animation(hiddenNow ? hidden : idle, false);
    } else if (hiddenNow) {
        play_animation(skipSpawnAnim ? idle : spawn, false);
    } else {
        choose_ai_animation();
    }
}

void RobotInstance::try_board()
{
    const std::shared_ptr<RobotData> data = Data();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!data || !level) return;
    int32_t alive = 0;
    for (const std::shared_ptr<Character>& character : level->characterList)
        if (character->life > Fix() && is_potential_driver(*data, *character)) ++alive;
    // A robot that keeps its driver for good waits, while it shows, until one allowed character is left.
    if (data->swapCooldown < Fix() && !IsHidden() && alive > 1) return;
    std::shared_ptr<Character> candidate;
    // The lowest life wins, and a tie keeps the earlier one in the list: of 30, 80 and 30, the
    // first 30 boards.
    for (const std::shared_ptr<Character>& character : level->characterList)
        if (is_potential_driver(*data, *character) && (!candidate || character->life < candidate->life))
            candidate = character;
    // A refused script control leaves the robot's state untouched, so boarding is tried again at a
    // later animation end. Once granted, control is given back when this character leaves slot 0
    // in run_driver_change.
    if (!candidate || !candidate->try_script_control()) return;
    driverUids[1] = candidate->uid;
    driverSwapTimer = swap_time();
    if (isFirstDriver) {
        // Adds just the missing part, so the first driver starts at full life: 30 of 100 receives
        // 70.
        candidate->life_add(candidate->get_MaxLife() - candidate->life, UiEventTypeEnum::revive);
        isFirstDriver = false;
    }
}

void RobotInstance::choose_ai_animation()
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    const int32_t phase = level ? boss_phase(*level) : 0;
    // Moves left over from the old phase are thrown away. The phase is stored first because
    // refill_move_list filters by it.
    if (phase != moveListPhase) {
        moveListPhase = phase;
        moveList.Clear();
    }
    if (moveList.Count() == 0) refill_move_list();
    // Still empty after the refill means no animation fits the phase. Idle then loops, and it is
    // not restarted if it is already playing.
    if (moveList.Count() == 0) {
        const std::shared_ptr<RobotAnimation> current = Animation();
        if (!current || current->Name() != idle) play_animation(idle, true);
        return;
    }
    const String next = moveList[moveList.Count() - 1];
    moveList.RemoveAt(moveList.Count() - 1);
    play_animation(next, false);
}

// Relies on decide_at_animation_end having checked the definition and its animation array, since
// neither is tested again here.
void RobotInstance::refill_move_list()
{
    const std::shared_ptr<RobotData> data = Data();
    for (const std::shared_ptr<RobotAnimation>& animation : data->animationArray) {
        if (!animation) continue;
        const String name = animation->Name();
        if (!starts_with(name, "Attack") && !starts_with(name, "Idle")) continue;
        if (!utils::compare(moveListPhase, animation->aiPhaseId, animation->aiPhaseComparison, false)) continue;
        // The weight is the number of copies: Attack1 at 3 and Idle1 at 1 make four entries, so
        // three of those four moves are Attack1, in random order. A weight of 0 or less adds none.
        for (int32_t n = 0; n < animation->aiWeight; ++n) {
            if (moveList.Count() >= maxMoveListCount) {
                report_data_fault(tooManyMoves, "Robot animation weights beyond " + std::to_string(maxMoveListCount));
                // Leaves the inner loop only. Later animations meet the same full list and add
                // nothing, and the report is not repeated.
                break;
            }
            moveList.Add(name);
        }
    }
    RandomGenerator& random = game::Random();
    // Shuffles from the end down, swapping each entry with one at a drawn index.
    // choose_ai_animation then takes moves from the back, which shifts nothing.
    for (int32_t i = moveList.Count() - 1; i >= 1; --i) {
        const int32_t j = random.Next(0, i);
        const String swapped = moveList[i];
        moveList[i] = moveList[j];
        moveList[j] = swapped;
    }
}

void RobotInstance::run_driver_change()
{
    const std::shared_ptr<RobotData> data = Data();
    if (!data) return;
    // Dividing by the frames left spreads the way evenly: a swap time of 4 gives shares of 1/4,
    // 1/3, 1/2 and 1, and the last step lands on the target even if the seat moved. The timer must
    // be above 0, which update checks before calling.
    const Fix share = Fix::One / Fix::from_int(driverSwapTimer);
    for (int32_t slot = 0; slot < 2; ++slot) {
        const std::shared_ptr<Character> character = driver(slot);
        if (!character) continue;
        FixVec3 target = data->driverDropOff;
        // Without a seat the boarding driver hops where it stands.
        if (slot == 1) {
            const std::shared_ptr<RobotPartInstance> seat = seat_part();
            target = seat ? seat->Position() + data->seatPosition : character->Position();
        }
        FixVec3& at = character->sprite->position;
        at = at + (target - at) * share;
        // The lift of 0.5 bends the straight path into a hop. Over 4 frames between points of
        // equal height, the character stands 0.5, 0.83, 0.92 and 0.5 above the line.
        at.y = at.y + Fix(0x8000);
        if (driverSwapTimer == swap_time()) play_once(*character, slot == 0 ? mechaJump : jump);
    }
    if (--driverSwapTimer != 0) return;
    // The leaving driver must be released before slot 0 is overwritten below, as the robot keeps
    // no other record of it.
    if (const std::shared_ptr<Character> leaving = driver(0)) {
        leaving->release_script_control();
        leaving->speed.y = Fix(-0x8000);
    }
    driverUids[0] = driverUids[1];
    driverUids[1] = 0;
    // A negative swapCooldown gives zero or negative frames, which counts as no wait here;
    // try_board reads its sign separately.
    driverSwapCooldown = frames_of_seconds(data->swapCooldown);
    if (const std::shared_ptr<Character> arriving = driver(0)) play_once(*arriving, mechaLand);
}

// Callers compare driverSwapTimer with this value to recognise the first frame of a change, so it
// must give the same result throughout one.
int32_t RobotInstance::swap_time()
{
    const std::shared_ptr<RobotData> data = Data();
    if (data && data->swapTime > 0) return data->swapTime;
    // A change of no time would never start: it takes one frame instead.
    report_data_fault(zeroSwapTime, "Robot swap time of 0 or less");
    return 1;
}

// A missing definition and a missing part both give null, so callers must test the result before
// using the seat's position.
std::shared_ptr<RobotPartInstance> RobotInstance::seat_part()
{
    const std::shared_ptr<RobotData> data = Data();
    const std::shared_ptr<RobotPartInstance> seat = data ? get_part(data->seatPartName) : nullptr;
    if (!seat)
        report_data_fault(missingSeat, "Robot seat part not found: " +
                                           std::string(data ? data->seatPartName.view_or_empty() : std::string_view()));
    return seat;
}
