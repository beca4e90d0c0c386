/*
 * Builds a table of named body poses and finds them by name. Every entry starts from the same
 * standing pose and states just what differs from it, so an edit to the standing values reaches
 * each entry that doesn't set those fields itself. The table is made on first use and never
 * changed, so the references handed out stay valid until the program ends. Pose names double as
 * keys: the animation plans look them up, and they become the last part of texture and sprite
 * paths.
 */
#include "data_folder/textures_poses.h"

#include <stdexcept>
#include <string>

namespace textures {

namespace {

// A pose from the standing one, changed by `change`.
template <class Change>
Pose from_standing(Change change)
{
    // Hip, torso and arms aren't set here, so they keep the defaults of Pose unless `change` sets
    // them.
    Pose pose;
    // Feet close together: the shins meet under the hips.
    pose.backThigh = -5;
    pose.backShin = -5;
    pose.frontThigh = 10;
    pose.frontShin = 0;
    // Runs last, so its values win over the standing ones.
    change(pose);
    return pose;
}

// Replaces the four leg angles at once, so nothing of the standing legs remains after a call. The
// back leg comes first and the thigh before the shin; the arguments share one type, so a swapped
// pair compiles without a word.
void legs(Pose& p, int32_t backThigh, int32_t backShin, int32_t frontThigh, int32_t frontShin)
{
    p.backThigh = backThigh;
    p.backShin = backShin;
    p.frontThigh = frontThigh;
    p.frontShin = frontShin;
}

// Same order as `legs`: back arm first, upper arm before forearm.
void arms(Pose& p, int32_t backUpper, int32_t backFore, int32_t frontUpper, int32_t frontFore)
{
    p.backUpperArm = backUpper;
    p.backForearm = backFore;
    p.frontUpperArm = frontUpper;
    p.frontForearm = frontFore;
}

std::vector<NamedPose> make_poses()
{
    const auto crouching = [](Pose& p) {
        p.hip = {0, 12};
        p.torso = 20;
        legs(p, 30, -65, 70, -20);
    };
    // Shared by "lie" and "bounce". "bounce" runs it first and then overrides hip and torso,
    // ending at hip {-2, 20} and torso -80 with the limbs still lying.
    const auto lying = [](Pose& p) {
        p.hip = {-2, 27};
        p.torso = -90;
        legs(p, 90, 90, 95, 90);
        arms(p, 80, 90, 100, 95);
    };
    // Opposite steps of a gait swap the two sides: run0 has legs (-35, -20, 40, 10) and run2 has
    // (40, 10, -35, -20). Change such a pair together or the fighter limps. The names are string
    // literals, so the string_views in the table never dangle.
    return {
        {"idle0", from_standing([](Pose&) {})},
        {"idle1", from_standing([](Pose& p) { p.hip = {0, 1}; p.frontForearm = 140; })},
        {"walk0", from_standing([](Pose& p) { legs(p, -20, -10, 20, 10); p.frontUpperArm = 10; })},
        {"walk1", from_standing([](Pose& p) { p.hip = {0, 1}; legs(p, 0, 10, 0, -10); p.frontUpperArm = 25; })},
        {"walk2", from_standing([](Pose& p) { legs(p, 20, 10, -20, -10); p.frontUpperArm = 40; })},
        {"walk3", from_standing([](Pose& p) { p.hip = {0, 1}; legs(p, 0, -10, 0, 10); p.frontUpperArm = 25; })},
        {"run0", from_standing([](Pose& p) { p.torso = 20; legs(p, -35, -20, 40, 10); arms(p, 60, 140, -20, 60); })},
        {"run1", from_standing([](Pose& p) { p.torso = 20; p.hip = {0, 2}; legs(p, 5, -40, 10, -10); arms(p, 20, 120, 20, 120); })},
        {"run2", from_standing([](Pose& p) { p.torso = 20; legs(p, 40, 10, -35, -20); arms(p, -20, 60, 60, 140); })},
        {"run3", from_standing([](Pose& p) { p.torso = 20; p.hip = {0, 2}; legs(p, 10, -10, 5, -40); arms(p, 20, 120, 20, 120); })},
        {"crouch", from_standing(crouching)},
        {"jump", from_standing([](Pose& p) { p.hip = {0, -6}; legs(p, 40, -40, 60, -30); arms(p, 120, 160, 150, 170); })},
        {"jab0", from_standing([](Pose& p) { p.torso = 10; legs(p, -15, -10, 20, 5); })},
        {"jab1", from_standing([](Pose& p) { p.torso = 15; legs(p, -15, -10, 20, 5); p.frontUpperArm = 90; p.frontForearm = 90; })},
        {"cross1", from_standing([](Pose& p) { p.torso = 25; legs(p, -20, -10, 25, 5); arms(p, 90, 90, 20, 150); })},
        {"upper0", from_standing([](Pose& p) { p.hip = {0, 4}; p.torso = 15; legs(p, -15, -20, 35, -10); arms(p, 15, 150, 20, 80); })},
        {"upper1", from_standing([](Pose& p) { p.hip = {6, -3}; p.torso = 10; legs(p, -35, -10, 10, 0); arms(p, 15, 150, 100, 150); })},
        {"kick0", from_standing([](Pose& p) { p.torso = -5; legs(p, -5, -5, 90, 10); })},
        {"kick1", from_standing([](Pose& p) { p.torso = -15; legs(p, -5, -5, 90, 90); })},
        {"jumpkick", from_standing([](Pose& p) { p.hip = {0, -8}; p.torso = -10; legs(p, 30, -60, 80, 85); })},
        {"special0", from_standing([](Pose& p) { p.hip = {0, 4}; p.torso = 20; legs(p, -20, -20, 35, 0); arms(p, -40, -20, -30, -10); })},
        {"special1", from_standing([](Pose& p) { p.torso = 20; legs(p, -30, -30, 45, 10); arms(p, 80, 85, 90, 95); })},
        {"fury0", from_standing([](Pose& p) { p.hip = {0, -4}; arms(p, 170, 180, 180, 175); })},
        {"fury1", from_standing([](Pose& p) { p.hip = {0, 6}; p.torso = 40; legs(p, -30, -20, 50, 0); arms(p, 110, 100, 120, 110); })},
        {"grab", from_standing([](Pose& p) { p.torso = 15; arms(p, 70, 60, 80, 70); })},
        {"throw0", from_standing([](Pose& p) { p.torso = -20; arms(p, 170, 180, 160, 175); })},
        {"throw1", from_standing([](Pose& p) { p.torso = 45; legs(p, -30, -20, 40, 0); arms(p, 110, 100, 100, 95); })},
        {"hurt", from_standing([](Pose& p) { p.hip = {-2, 0}; p.torso = -25; arms(p, -40, 0, -20, 30); })},
        {"fall", from_standing([](Pose& p) { p.hip = {0, -10}; p.torso = -70; legs(p, 60, 60, 70, 70); arms(p, 180, 180, 170, 160); })},
        {"lie", from_standing(lying)},
        {"bounce", from_standing([&](Pose& p) { lying(p); p.hip = {-2, 20}; p.torso = -80; })},
        {"getup", from_standing([](Pose& p) { p.hip = {0, 14}; p.torso = 15; legs(p, 10, -75, 80, 0); arms(p, 10, 30, 60, 10); })},
        {"guard", from_standing([](Pose& p) { p.torso = 0; arms(p, 45, 175, 60, 170); })},
        {"guardhit", from_standing([](Pose& p) { p.hip = {-2, 0}; p.torso = -10; arms(p, 45, 175, 60, 170); })},
        {"victory0", from_standing([](Pose& p) { arms(p, 20, 100, 170, 180); })},
        {"victory1", from_standing([](Pose& p) { p.hip = {0, -2}; arms(p, 20, 100, 175, 180); })},
    };
}

}  // namespace

// The language guarantees that the static is initialised once even when several threads arrive
// first together.
const std::vector<NamedPose>& all_poses()
{
    // Made once, then only read.
    static const std::vector<NamedPose> poses = make_poses();
    return poses;
}

// The reference points into the shared table, so a caller may keep it without copying the pose.
const Pose& pose(std::string_view name)
{
    // A linear scan with exact, case-sensitive comparison. The first match wins, so a second entry
    // of the same name could never be reached.
    for (const NamedPose& named : all_poses())
        if (named.name == name) return named.pose;
    throw std::out_of_range("no pose named " + std::string(name));
}

}  // namespace textures
