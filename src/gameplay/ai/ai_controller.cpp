// The AI controller's frame and its trees: initialisation, the frame step
// with the token passes, root switching, following a player as an ally, and
// the hooks the character calls (hit received, destruction, move started).
#include "core/exceptions.h"
#include "core/fix_math.h"
#include "gameplay/ai/bt_trees.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"

#include <string>

namespace {

using Root = AiCharacterController::BtRootEnum;
using Result = BtNodeInstance::ResultEnum;

constexpr Fix followEase{6554};     // 0.1 of the gap closed each frame
constexpr Fix followStopBelow{3277};  // 0.05: slower than this, the ally stops
constexpr Fix followMinDistance = Fix::from_int(1) + Fix(0x8000);  // 1.5
constexpr Fix followMaxDistance = Fix::from_int(5);
constexpr int32_t rootCount = static_cast<int32_t>(Root::count);

[[noreturn]] void unknown_root(Root root)
{
    throw Exception("Unknown behaviour-tree root " + std::to_string(static_cast<int32_t>(root)));
}

}  // namespace

// Builds an instance for each root whose data exists; a root without data keeps a null instance,
// which update_bt answers with failed. Both random draws, the follow distance here and the move
// order at the end, come from game::Random(), so changing their order changes the values that the
// same seed gives.
void AiCharacterController::initialize()
{
    followPlayerDistance = game::Random().get_fix(followMinDistance, followMaxDistance);
    for (int32_t i = 0; i < rootCount; ++i) {
        const auto root = static_cast<Root>(i);
        if (const std::shared_ptr<BtNodeData> data = get_bt_data(root))
            set_bt_instance(root, bt_trees::create_full_instance(*data));
    }
    if (get_bt_data(Root::start)) currentBtRoot = Root::start;
    const std::shared_ptr<CharacterData> data = game::character->Data();
    if (data && !data->moveArray.is_null()) {
        Array<MoveInfo_s>& infos = MoveInfoArray();
        // Entries of infos pair with moves by index. A move marked aiCooldownSetAtStart begins on
        // cooldown, so is_move_valid refuses it until the timer has run down.
        for (int32_t i = 0; i < data->moveArray.Length(); ++i)
            if (const std::shared_ptr<CharacterData::Move>& move = data->moveArray[i]; move && move->aiCooldownSetAtStart)
                infos[i].cooldownTimer = move->aiCooldown;
    }
    shuffle_moves_order();
}

// One frame of the AI. Timers run first, then the cases that bypass the trees return early: a
// cinematic walk, an auto goto, no AI control, an ally following its player. What remains is the
// tree step, framed by two passes over the tokens.
void AiCharacterController::update()
{
    Character& c = *game::character;
    _setAvoidGrab = false;
    if (canGrabTimer > 0) --canGrabTimer;
    const std::shared_ptr<CharacterData>& data = c.Data();
    Array<MoveInfo_s>& infos = MoveInfoArray();
    for (int32_t i = 0; i < infos.Length(); ++i) {
        const bool frozen = data && i < data->moveArray.Length() && data->moveArray[i] &&
                            data->moveArray[i]->aiCooldownDecreaseOnlyWhenNoWeapon && c.heldPickup;
        // This stands before the early returns, so cooldowns also run down during walks and while
        // the AI has no control.
        if (!frozen && infos[i].cooldownTimer > 0) --infos[i].cooldownTimer;
    }
    if (update_cinematic_walk()) return;
    if (c.IsAutoGoto()) {
        c.TryRevive();
        update_auto_goto();
        return;
    }
    if (!game::AiHaveControl() || isFirstFrame) {
        WalkFactor = Fix();
        PrepareDash = false;
        AttackButton = MoveConditionEnum::None;
        isFirstFrame = false;
        return;
    }
    // Unlike the other timers this one has no floor here and goes on below zero.
    --attackTimer;
    if (noAttackTimer > 0) --noAttackTimer;
    update_target_character();
    Recover = false;
    Jump = false;
    if (c.teamId == 0 && !TargetCharacter() && data && data->followPlayersIfAlly) {
        follow_player();
        return;
    }
    ResetCommands();
    isAttacking = false;
    targetPosition = FixVec2::maxValue;

    // Gives back tokens held on a former target and unmarks the rest. After RemoveAt the next
    // token sits at index i, so i advances only when nothing was removed.
    for (int32_t i = 0; i < tokenList.Count();) {
        AiToken_s& token = tokenList[i];
        if (token.targetRef.uid != targetCharacterRef.uid) {
            release_token(token);
            tokenList.RemoveAt(i);
            continue;
        }
        token.keep = false;
        ++i;
    }

    if (c.StateIsControllable()) {
        // The other roots run until they no longer answer running, then hand over to main with a
        // fresh move order. A root without data fails at once, so it costs one frame and never
        // leaves the AI stuck.
        if (currentBtRoot != Root::main) {
            choose_clothest_target_character();
            if (update_bt(currentBtRoot) != Result::running) {
                shuffle_moves_order();
                set_current_bt(Root::main);
            }
        } else {
            update_bt(Root::main);
            // The flag was cleared at the top of the frame, so it is set here only if something
            // asked for it since, as avoid_target_from_depth does when its way is blocked.
            if (_setAvoidGrab) set_current_bt(Root::avoidGrab);
        }
    } else {
        // Selected but not run while the character cannot act; the tree gets its first update on
        // the next controllable frame. Repeated calls change nothing.
        set_current_bt(Root::afterStun);
    }

    // Tokens not marked keep since the first pass are given back, so a token lasts only while it
    // is claimed anew each frame.
    for (int32_t i = 0; i < tokenList.Count();) {
        if (!tokenList[i].keep) {
            release_token(tokenList[i]);
            tokenList.RemoveAt(i);
            continue;
        }
        ++i;
    }
}

// Clears the token on the target if that character still exists. The entry stays in tokenList; the
// callers remove it.
void AiCharacterController::release_token(const AiToken_s& token)
{
    PhysicalObjectRef_s<Character> target = token.targetRef;
    if (const std::shared_ptr<Character> holder = target.Value()) holder->set_token(token.token, false);
}

void AiCharacterController::follow_player()
{
    const Character& c = *game::character;
    std::shared_ptr<Character> player;
    for (auto it = game::PlayerCharacters(); it.MoveNext();)
        if (const std::shared_ptr<Character> candidate = it.Current(); candidate && candidate->playerId == c.spawnedByPlayerId) {
            player = candidate;
            break;
        }
    Guard = false;
    AttackButton = MoveConditionEnum::None;
    Dash = FixVec2();
    if (!player) return;
    const FixVec2 own = c.LevelSpacePosition();
    const FixVec2 theirs = player->LevelSpacePosition();
    const Fix d = (theirs - own).get_magnitude_can_be_zero();
    if (d > followPlayerDistance) {
        direction = math::sign(player->X() - c.X());
        const Fix playerWalk = player->controller ? player->controller->WalkFactor : Fix();
        // Closes a tenth of the gap each frame: from 0 towards a player walking at 1 the factor
        // goes 0.1, 0.19, 0.271. The ally thus eases into the player's pace.
        WalkFactor = WalkFactor + (playerWalk - WalkFactor) * followEase;
        // d is above followPlayerDistance, which is drawn from 1.5 upwards, so the division never
        // meets zero.
        analogStickDirection = (theirs - own) / d;
    } else {
        direction = Fix();
        WalkFactor = WalkFactor + (Fix() - WalkFactor) * followEase;
        analogStickDirection = FixVec2();
    }
    // Easing alone only creeps towards zero; the cut ends the walk.
    if (math::abs(WalkFactor) < followStopBelow) WalkFactor = Fix();
}

std::shared_ptr<BtNodeData> AiCharacterController::get_bt_data(Root root)
{
    const std::shared_ptr<CharacterData> data = game::character ? game::character->Data() : nullptr;
    switch (root) {
    case Root::main:
        return data ? data->btRootRef.ValueOrNull() : nullptr;
    case Root::start: {
        // A path that is not blank settles the answer, even when its tree is not found; the
        // spawner's tree is asked for only without one.
        const String path = btStartRootDataRef.Path();
        // A start tree named by the spawn but missing from the data is no tree.
        if (!String::IsNullOrEmpty(path) && path.view_or_empty().find_first_not_of(" \t\r\n\v\f") != std::string_view::npos)
            return asset_cache::try_get_asset_in_cache<BtNodeData>(path);
        const std::shared_ptr<LevelObject::CharacterSpawner> spawner = game::character ? game::character->SpawnerData() : nullptr;
        return spawner ? spawner->btStartRootRef.ValueOrNull() : nullptr;
    }
    case Root::afterStun:
        return data ? data->btRootAfterStunRef.ValueOrNull() : nullptr;
    case Root::avoidGrab:
        return data && data->aiAvoidTargetFromDepth ? data->aiAvoidTargetFromDepth->blockedByCollisionAi : nullptr;
    default:
        unknown_root(root);
    }
}

std::shared_ptr<BtNodeInstance>& AiCharacterController::bt_instance(Root root)
{
    switch (root) {
    case Root::main: return btRootMain;
    case Root::start: return btRootStart;
    case Root::afterStun: return btRootAfterStun;
    case Root::avoidGrab: return btRootAvoidGrab;
    default: unknown_root(root);
    }
}

void AiCharacterController::set_bt_instance(Root root, std::shared_ptr<BtNodeInstance> instance)
{
    bt_instance(root) = std::move(instance);
}

// Resets the tree being left, so that it starts afresh when chosen again. This must come before
// currentBtRoot changes, since both lookups use the old root.
void AiCharacterController::set_current_bt(Root root)
{
    if (root == currentBtRoot) return;
    const std::shared_ptr<BtNodeData> leaving = get_bt_data(currentBtRoot);
    const std::shared_ptr<BtNodeInstance>& instance = bt_instance(currentBtRoot);
    if (leaving && instance) instance->reset(*leaving);
    currentBtRoot = root;
}

BtNodeInstance::ResultEnum AiCharacterController::update_bt(Root root)
{
    // Local owners keep the data and the instance alive while the tree runs.
    const std::shared_ptr<BtNodeData> data = get_bt_data(root);
    const std::shared_ptr<BtNodeInstance> instance = bt_instance(root);
    if (!data || !instance) return Result::failed;
    return bt_trees::update_root(*data, *instance);
}

// A hit from another team turns the AI on its source; team mates and spectators leave the target
// as it was.
void AiCharacterController::on_receive_hit(Character& source)
{
    const Character& c = *game::character;
    if (source.teamId != c.teamId && !source.IsSpectator()) targetCharacterRef = PhysicalObjectRef_s<Character>(source.uid);
}

void AiCharacterController::on_destroy()
{
    for (int32_t i = 0; i < tokenList.Count(); ++i) release_token(tokenList[i]);
    tokenList.Clear();
}

// Moves are matched by address, so the argument must be the object held in moveArray; an equal
// copy would start no cooldown.
void AiCharacterController::on_start_move(const CharacterData::Move& move)
{
    const std::shared_ptr<CharacterData> data = game::character->Data();
    if (!data || data->moveArray.is_null()) return;
    Array<MoveInfo_s>& infos = MoveInfoArray();
    for (int32_t i = 0; i < data->moveArray.Length() && i < infos.Length(); ++i)
        if (data->moveArray[i].get() == &move) infos[i].cooldownTimer = move.aiCooldown;
}
