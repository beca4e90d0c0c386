/*
 * Builds the enemies' asset records from one table. roster() lists what each enemy is made of;
 * art() walks the rows and, for each, adds the sheet and portrait art, files the behaviour tree,
 * then files the character, which refers to the sheet, portrait and tree by path. Those paths all
 * derive from the row's name, so record and reference meet only while both use the same helper.
 * Each call builds the whole table afresh.
 */
#include "data_folder/enemies.h"

#include "data_folder/content_text_ids.h"
#include "data_folder/enemies_trees.h"
#include "data_folder/fighters_moves.h"
#include "schema/bt_node_data.h"
#include "schema/character_data.h"

#include <string>
#include <vector>

namespace enemies {

namespace {

// Turns a whole number into a Fix. The roster uses it for keep_distance's two distances as well as
// for branch weights.
Fix weight(int32_t value)
{
    return Fix::from_int(value);
}

// An attack the AI chooses by its detection box: the animation of that
// name, `weight` against the others, again `cooldown` frames after it started.
std::shared_ptr<CharacterData::Move> attack_move(const char* animation, int32_t weight, int32_t damages, Fix push,
                                                 Fix lift, int32_t cooldown = 0)
{
    auto move = fighters::move(animation, MoveConditionEnum::None, StanceEnum::stand);
    move->aiWeight = weight;
    move->aiCooldown = cooldown;
    move->aiWaitBeforAttackRandomDuration = 10;
    // Stops just outside the bodies' contact (the walk adds the body's radius), within the blow's reach.
    move->aiDistanceToTarget = Fix(0x999a);
    // Fix takes a raw value in which 0x10000 is one, so this is one half.
    move->aiDetectorHalfDepth = Fix(0x8000);
    move->hitArray = fighters::hits(fighters::hit(damages, push, lift));
    return move;
}

// The guard the trees hold: blocks every hit from the front while it plays.
std::shared_ptr<CharacterData::Move> block_move()
{
    // guard() uses the same constant; under another name the tree would ask for a move the
    // character does not hold.
    auto move = fighters::move(blockMoveName, MoveConditionEnum::None, StanceEnum::stand);
    move->superArmor = SuperArmorEnum::wholeMove;
    move->superArmorIsBlock = true;
    // The block is played by name from the tree, not picked as a blow, hence this flag and the
    // zero weight.
    move->aiNotConsideredAnAttack = true;
    move->aiWeight = 0;
    return move;
}

// One row of the roster. The initialisers in roster() are positional, so a field moved or inserted
// here shifts the values after it.
struct Enemy {
    const char* name;
    const char* path;
    const char* displayName;
    textures::Look look;
    int32_t maxLife;
    Fix walkSpeed;
    std::vector<std::shared_ptr<CharacterData::Move>> moves;
    Node tree;
    Fix phaseAtLifePercent;  // 0: one phase
    bool isBoss = false;
};

std::vector<Enemy> roster()
{
    using T = AiTokenEnum;
    // Zero serves both as a blow without lift and as the mark of a single phase.
    const Fix none;
    std::vector<Enemy> all;
    // The branch weights are 3, 2 and 1, so the attack is drawn three times in six on average.
    all.push_back({"Punk", punkPath, text_ids::punkName,
                   {{225, 180, 140}, {60, 140, 60}, {50, 50, 55}, {30, 90, 40}, textures::HeadShape::hood, 4, 7, 98},
                   60, Fix(0x1700),
                   {attack_move("Punch1", 2, 8, Fix(0x0400), none, 30), attack_move("Kick", 1, 10, Fix(0x1000), none)},
                   random_loop({attack(T::goonAttack, weight(1), weight(3)),
                                keep_distance(weight(2), weight(4), weight(2)), small_step(weight(1))}),
                   none});
    // The approach runs at just under 0.8 of the usual pace. The guard has 2 of the 6 shares, but
    // holds only when the target is close.
    all.push_back({"Bruiser", bruiserPath, text_ids::bruiserName,
                   {{200, 150, 110}, {110, 50, 140}, {40, 40, 40}, {20, 20, 20}, textures::HeadShape::round, 5, 10, 106},
                   110, Fix(0x1000),
                   {attack_move("Punch3", 2, 16, Fix(0x0800), Fix(0x3000), 40),
                    attack_move("Special", 1, 20, Fix(0x1999), Fix(0x2000), 90)},
                   random_loop({attack(T::goonAttack, Fix(0xcccc), weight(3)), guard(weight(2)),
                                keep_distance(weight(2), weight(3), weight(1))}),
                   none});
    // The attack has 3 of 7 shares and walks in at 1.5 times the usual pace.
    all.push_back({"Knifer", kniferPath, text_ids::knifeName,
                   {{235, 190, 150}, {170, 30, 40}, {30, 30, 40}, {120, 20, 30}, textures::HeadShape::hood, 3, 5, 96},
                   50, Fix(0x2400),
                   {attack_move("Punch1", 2, 7, Fix(0x0400), none), attack_move("Punch2", 2, 7, Fix(0x0400), none, 20)},
                   random_loop({keep_distance(weight(3), weight(5), weight(2)), attack(T::goonAttack, Fix(0x18000), weight(3)),
                                circle(weight(1)), guard(weight(1))}),
                   none});
    // The flee branch stands first, so it is tried ahead of the usual behaviour; its phase check
    // holds it back until life is under 40 percent, which is 28 of 70.
    all.push_back({"Lookout", lookoutPath, text_ids::lookoutName,
                   {{190, 140, 100}, {230, 200, 40}, {60, 70, 110}, {240, 220, 60}, textures::HeadShape::helmet, 4, 7, 100},
                   70, Fix(0x1999),
                   {attack_move("Kick", 2, 10, Fix(0x1000), none, 30), attack_move("Punch1", 1, 8, Fix(0x0400), none)},
                   first_loop({from_phase(1, flee(weight(1))),
                               random_loop({attack(T::goonAttack, weight(1), weight(2)),
                                            keep_distance(weight(4), weight(6), weight(2))})}),
                   Fix::from_int(40)});
    // Half of 400 life is 200. Below that the attack has 4 of 6 shares at about 1.3 times the
    // usual pace, against 2 of 5 at the usual pace before.
    all.push_back({"Foreman", bossPath, text_ids::bossName,
                   {{170, 120, 90}, {230, 110, 20}, {50, 60, 80}, {240, 200, 30}, textures::HeadShape::helmet, 5, 10, 115},
                   bossMaxLife, Fix(0x1400),
                   {attack_move("Punch1", 2, 12, Fix(0x0800), none, 20), attack_move("Punch3", 2, 22, Fix(0x0800), Fix(0x4000), 60),
                    attack_move("Special", 1, 30, Fix(0x2000), Fix(0x3333), 120)},
                   first_loop({from_phase(1, random_loop({attack(T::bossAttack, Fix(0x14ccd), weight(4)), guard(weight(1)),
                                                          flee(weight(1))})),
                               random_loop({attack(T::bossAttack, weight(1), weight(2)),
                                            keep_distance(weight(3), weight(5), weight(2)), guard(weight(1))})}),
                   Fix::from_int(50), true});
    return all;
}

// Gives the path for both the tree's record and the character's reference to it.
std::string tree_path(const Enemy& enemy)
{
    return std::string("AI/") + enemy.name;
}

std::shared_ptr<CharacterData> character(const Enemy& enemy)
{
    auto data = std::make_shared<CharacterData>();
    data->spriteDataRef.set_Path(String(textures::animated_sprite_path(enemy.name)));
    data->portraitSpriteRef.set_Path(String(textures::portrait_path(enemy.name)));
    data->maxLife = Fix::from_int(enemy.maxLife);
    data->walkSpeed = FixVec2(enemy.walkSpeed, enemy.walkSpeed);
    data->displayName = String(enemy.displayName);
    data->isBoss = enemy.isBoss;
    // The row is const, so the block move is appended to a copy of its list.
    std::vector<std::shared_ptr<CharacterData::Move>> moves = enemy.moves;
    moves.push_back(block_move());
    data->moveArray = Array<std::shared_ptr<CharacterData::Move>>::from(moves);
    data->btRootRef.set_Path(String(tree_path(enemy)));
    // Zero adds no phase; another percentage adds one entry, which the trees test for as phase 1.
    if (enemy.phaseAtLifePercent != Fix()) {
        CharacterData::Phase_s hurt;
        hurt.setWhenLifeLessThanPercentage = enemy.phaseAtLifePercent;
        // A quarter faster once hurt: the Foreman's 0x1400 becomes 0x1900.
        hurt.walkSpeed = FixVec2(enemy.walkSpeed * Fix(0x14000), enemy.walkSpeed * Fix(0x14000));
        data->phaseArray = Array<CharacterData::Phase_s>{hurt};
    }
    return data;
}

}  // namespace

textures::Art art()
{
    textures::Art all;
    for (const Enemy& enemy : roster()) {
        all.add(textures::character_art(enemy.name, enemy.look));
        all.add(textures::portrait_art(enemy.name, enemy.look));
        all.records.push_back(sample_stage::asset<BtNodeData>(tree_path(enemy), enemy.tree));
        all.records.push_back(sample_stage::asset<CharacterData>(enemy.path, character(enemy)));
    }
    return all;
}

}  // namespace enemies
