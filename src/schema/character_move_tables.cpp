// The move look-up tables of a fighter definition: by name, the moves of no
// weapon sorted by priority, one sorted list per weapon type, and the grab
// moves. Built whenever the asset cache (re)loads the definition, so a frame
// never sorts or resolves names.
#include "schema/character_data.h"

#include "schema/gameplay_config_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

namespace {

using Move = CharacterData::Move;
using MoveArray = Array<std::shared_ptr<Move>>;

// Equal stances match, and the three ground stances also match one another in either direction: a
// request for stand accepts a move authored as crouch or standOrCrouch. Outside that group a
// stance matches only itself.
bool stance_matches(StanceEnum asked, StanceEnum authored)
{
    if (asked == authored) return true;
    auto grounded = [](StanceEnum s) {
        return s == StanceEnum::standOrCrouch || s == StanceEnum::stand || s == StanceEnum::crouch;
    };
    return grounded(asked) && grounded(authored);
}

// The moves of `moveArray` that `keep` accepts, in authoring order, then
// sorted by priority with a stable insertion sort (equal priorities keep
// their authoring order).
template <class Keep>
MoveArray sorted_moves(const MoveArray& moveArray, Keep keep)
{
    // The array's length is set when it is made, so one pass counts and a second fills. `keep`
    // runs in both passes and must give the same answer each time, or the second pass would write
    // past the end or leave null entries that compare_moves would then dereference.
    int32_t count = 0;
    for (int32_t i = 0; i < moveArray.Length(); ++i)
        if (moveArray[i] && keep(*moveArray[i])) ++count;
    MoveArray sorted(count);
    int32_t filled = 0;
    for (int32_t i = 0; i < moveArray.Length(); ++i) {
        const std::shared_ptr<Move>& move = moveArray[i];
        if (!move || !keep(*move)) continue;
        // The slot just past the filled part is free. Each sorted move that must come after the
        // new one shifts right into it: with A, B placed and C sorting before both, B goes to slot
        // 2, A to slot 1 and C to slot 0.
        int32_t j = filled++;
        // The strict > 0 stops at an equal move, which keeps ties in authoring order; >= 0 would
        // reverse them.
        while (j > 0 && CharacterData::compare_moves(*sorted[j - 1], *move) > 0) {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = move;
    }
    return sorted;
}

}  // namespace

// Computed on each call from the current tuning record, so a reloaded record takes effect at once.
// With a furyMax of 100, a coefficient of 0.5 asks for 50.
Fix CharacterData::Move::RequiredFury() const
{
    return main_::get_MetaGameConfig()->gameplayConfig.get_strict()->furyMax * furyCostCoef;
}

void CharacterData::on_root_asset_modified(const String& /*path*/)
{
    // Everything derived is reset before the early return, so a definition reloaded without moves
    // keeps no entry from its former list. A grab id of -1 means the fighter has no such grab.
    _moveByName = Dictionary<String, std::shared_ptr<Move>>::make();
    _grabFrontMoveId = _grabBackMoveId = _grabAirFrontMoveId = _grabAirBackMoveId = -1;
    _sortedMoveArray = MoveArray();
    for (MoveArray& slot : _moveArrayByWeapon) slot = MoveArray();
    if (moveArray.is_null() || moveArray.Length() == 0) return;

    // This pass must finish before links are resolved, because a link may name a move further
    // down: move 0 can link to move 5. `_index` counts null entries too, so it indexes moveArray
    // directly.
    for (int32_t i = 0; i < moveArray.Length(); ++i) {
        const std::shared_ptr<Move>& move = moveArray[i];
        if (!move) continue;
        move->_index = i;
        if (!String::IsNullOrEmpty(move->name)) _moveByName.set_Item(move->name, move);
    }
    for (int32_t i = 0; i < moveArray.Length(); ++i) {
        const std::shared_ptr<Move>& move = moveArray[i];
        if (!move) continue;
        if (!move->linkArray.is_null()) {
            for (int32_t l = 0; l < move->linkArray.Length(); ++l) {
                const std::shared_ptr<Link>& link = move->linkArray[l];
                if (!link) continue;
                if (String::IsNullOrEmpty(link->moveName)) link->_moveRef.reset();
                else if (const auto* target = _moveByName.find_value(link->moveName)) link->_moveRef = *target;
            }
        }
        // The ids are positions in moveArray, and the last match wins for each side. With
        // grabFrontOrBack at 3 and grabBack at 7, front is 3 and back is 7; in the opposite order,
        // the combined grab takes both.
        switch (move->startCondition) {
        case MoveConditionEnum::grabFront: _grabFrontMoveId = i; break;
        case MoveConditionEnum::grabBack: _grabBackMoveId = i; break;
        case MoveConditionEnum::grabFrontOrBack: _grabFrontMoveId = _grabBackMoveId = i; break;
        case MoveConditionEnum::grabAirFront: _grabAirFrontMoveId = i; break;
        case MoveConditionEnum::grabAirBack: _grabAirBackMoveId = i; break;
        case MoveConditionEnum::grabAirFrontOrBack: _grabAirFrontMoveId = _grabAirBackMoveId = i; break;
        default: break;
        }
    }
    _sortedMoveArray = sorted_moves(moveArray, [](const Move& move) {
        return move.weaponType == WeaponTypeEnum::none || move.weaponType == WeaponTypeEnum::ignore;
    });
    // The loop needs the weapon types from pipe to trident to be consecutive numbers, and each
    // uses slot type - 1. A new type outside that range would get no list here.
    for (int32_t type = static_cast<int32_t>(WeaponTypeEnum::pipe); type <= static_cast<int32_t>(WeaponTypeEnum::trident);
         ++type) {
        MoveArray moves =
            sorted_moves(moveArray, [type](const Move& move) { return static_cast<int32_t>(move.weaponType) == type; });
        if (moves.Length() > 0) _moveArrayByWeapon[static_cast<size_t>(type - 1)] = moves;
    }
}

std::shared_ptr<CharacterData::Move> CharacterData::get_move(const String& name) const
{
    if (String::IsNullOrEmpty(name)) return nullptr;
    const auto* move = _moveByName.find_value(name);
    return move ? *move : nullptr;
}

// Scans moveArray in authoring order, not the sorted lists, so among several matches the first
// authored wins whatever its priority. The weapon type plays no part in the test.
std::shared_ptr<CharacterData::Move> CharacterData::find_move(StanceEnum stance, MoveConditionEnum condition,
                                                              MoveCommandEnum command) const
{
    if (moveArray.is_null()) return nullptr;
    for (int32_t i = 0; i < moveArray.Length(); ++i) {
        const std::shared_ptr<Move>& move = moveArray[i];
        if (move && stance_matches(stance, move->startStance) && move->startCondition == condition &&
            move->command == command)
            return move;
    }
    return nullptr;
}

int32_t CharacterData::get_move_priority(const Move& move)
{
    // A fury cost outranks the command: a Backward move with a coefficient of 0.5 gets 0, not 5.
    if (move.furyCostCoef > Fix()) return 0;
    switch (move.command) {
    case MoveCommandEnum::ForwardForward: return 0;
    case MoveCommandEnum::TapForward: return 1;
    case MoveCommandEnum::DiagonalUp:
    case MoveCommandEnum::DiagonalDown:
    case MoveCommandEnum::BackwardDiagonalUp:
    case MoveCommandEnum::BackwardDiagonalDown: return 2;
    case MoveCommandEnum::HoldDown: return 3;
    case MoveCommandEnum::HoldForward: return 4;
    case MoveCommandEnum::Backward: return 5;
    default: return 99;
    }
}
