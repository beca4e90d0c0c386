#include "data_folder/global_assets_content.h"

#include "data_folder/enemies_trees.h"
#include "data_folder/levels.h"
#include "data_folder/textures_props.h"
#include "data_folder/textures_raster.h"
#include "data_folder/textures_sheets.h"
#include "persistence/proto_levels.h"
#include "schema/destroyable_object_data.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/spawn_commands.h"
#include "schema/feedback_data.h"
#include "schema/level_object.h"
#include "schema/sprite_data.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace global_assets_content {

namespace {

using textures::Canvas;
using textures::Point;
using textures::Rgb;

bool holds(const data_folder::FolderContents& contents, const std::string& path)
{
    return std::any_of(contents.records.begin(), contents.records.end(),
                       [&](const data_container::Entry& entry) { return entry.assetPath == path; }) ||
           std::any_of(contents.textures.begin(), contents.textures.end(),
                       [&](const asset_cache::TextureEntry& entry) { return entry.assetPath == path; });
}

// Every path of `Kind` the global assets name, alone or in an array, in
// declaration order.
template <class Kind>
std::vector<std::string> global_paths(const GlobalAssetsData& globals)
{
    std::vector<std::string> paths;
    const auto add = [&](const AssetRef_s<Kind>& reference) {
        const std::string path = reference.Path().str();
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    };
    record_decl::for_each_member(proto_levels::decl<GlobalAssetsData>.members, [&](const auto& member) {
        using M = std::remove_cvref_t<decltype(member)>;
        if constexpr (!M::is_property) {
            using V = typename M::value_type;
            if constexpr (std::is_same_v<V, AssetRef_s<Kind>>) {
                add(globals.*M::pointer);
            } else if constexpr (std::is_same_v<V, Array<AssetRef_s<Kind>>>) {
                const V& array = globals.*M::pointer;
                if (!array.is_null())
                    for (const AssetRef_s<Kind>& reference : array) add(reference);
            }
        }
    });
    return paths;
}

// The painted pictures: a texture "Textures/<path>" and the sprite `path`
// drawing it `scale` times larger.
struct Picture {
    std::string path;
    Canvas canvas;
    int32_t scale = 2;
};

constexpr Rgb padGrey{150, 150, 160};
constexpr Rgb darkFace{45, 45, 55};
constexpr Rgb symbolGrey{230, 230, 235};

Canvas disc(Rgb colour)
{
    Canvas c(32, 32);
    c.ellipse({16, 16}, 14, 14, colour);
    return c;
}

// A face button of the first pad families: a disc of its colour with its
// letter (A, B, X or Y) in light strokes, as the pad's own button reads.
Canvas lettered_disc(Rgb colour, char letter)
{
    Canvas c = disc(colour);
    std::vector<std::pair<Point, Point>> strokes;
    switch (letter) {
    case 'A': strokes = {{{10, 24}, {16, 8}}, {{16, 8}, {22, 24}}, {{12, 19}, {20, 19}}}; break;
    case 'B':
        strokes = {{{11, 8}, {11, 24}}, {{11, 8}, {18, 8}},   {{18, 8}, {20, 11}},  {{20, 11}, {18, 15}},
                   {{18, 15}, {11, 15}}, {{18, 15}, {21, 19}}, {{21, 19}, {19, 24}}, {{19, 24}, {11, 24}}};
        break;
    case 'X': strokes = {{{10, 8}, {22, 24}}, {{22, 8}, {10, 24}}}; break;
    default: strokes = {{{10, 8}, {16, 16}}, {{22, 8}, {16, 16}}, {{16, 16}, {16, 24}}}; break;  // Y
    }
    for (const auto& [from, to] : strokes) c.limb(from, to, 1, symbolGrey);
    return c;
}

// The face buttons of the second pad family: a dark disc with its symbol.
Canvas symbol_face(int32_t symbol)
{
    Canvas c = disc(darkFace);
    switch (symbol) {
    case 0:  // cross
        c.limb({10, 10}, {22, 22}, 2, {120, 170, 240});
        c.limb({22, 10}, {10, 22}, 2, {120, 170, 240});
        break;
    case 1:  // circle
        c.ellipse({16, 16}, 7, 7, {240, 90, 90});
        c.ellipse({16, 16}, 4, 4, darkFace);
        break;
    case 2:  // square
        c.rect(9, 9, 14, 14, {230, 130, 200});
        c.rect(12, 12, 8, 8, darkFace);
        break;
    default:  // triangle
        c.polygon({{16, 8}, {24, 23}, {8, 23}}, {90, 210, 170});
        c.polygon({{16, 13}, {20, 20}, {12, 20}}, darkFace);
        break;
    }
    return c;
}

// A shoulder button: a pill two thirds as tall as its picture, so that
// beside a text it reads as a button, not a stroke; clear of its picture's
// sides, so the words beside it keep their distance.
Canvas shoulder()
{
    Canvas c(32, 32);
    c.limb({12, 16}, {20, 16}, 10, padGrey);
    return c;
}

Canvas trigger()
{
    Canvas c(32, 32);
    c.rect(7, 4, 18, 25, padGrey, 300, 170);
    return c;
}

Canvas small_button()
{
    Canvas c(32, 32);
    c.limb({10, 16}, {22, 16}, 5, padGrey);
    return c;
}

Canvas arrow(std::vector<Point> corners)
{
    Canvas c(32, 32);
    c.polygon(corners, symbolGrey, 300, 200);
    return c;
}

// A key cap: a light face in a darker rim, under the key's name, which the
// button face writes dark; clear of its picture's sides, so the words beside
// it keep their distance.
Canvas key_cap()
{
    Canvas c(32, 32);
    c.rect(2, 1, 28, 30, {110, 110, 125});
    c.rect(3, 2, 26, 26, {236, 236, 240}, 270, 225);
    return c;
}

Canvas check_mark()
{
    Canvas c(32, 32);
    c.limb({6, 17}, {13, 24}, 3, {60, 200, 80});
    c.limb({13, 24}, {26, 8}, 3, {60, 200, 80});
    return c;
}

// An alternate move's mark: a disc of the move's colour round a white core,
// at `size` pixels.
Canvas move_mark(Rgb colour, int32_t size)
{
    Canvas c(size, size);
    c.ellipse({size / 2, size / 2}, size / 2 - 2, size / 2 - 2, colour);
    c.ellipse({size / 2, size / 2}, size / 6, size / 6, symbolGrey);
    return c;
}

// A stage rank: a plate of the rank's colour with a lighter band.
Canvas rank_plate(Rgb colour)
{
    Canvas c(48, 32);
    c.rect(0, 0, 48, 32, colour, 320, 180);
    c.rect(4, 12, 40, 8, symbolGrey);
    return c;
}

// A button's picture is 128 pixels square: the size a button face lays out
// and a text reserves for its button image at scale 1, both of which draw the
// picture at its own size times their scale. Smaller, it would fill only a
// corner of its box and shrink to a dot beside the text it stands in.
constexpr int32_t buttonPictureScale = 128 / 32;

std::vector<Picture> pictures(const GlobalAssetsData& g)
{
    std::vector<Picture> made;
    const auto add = [&](const auto& reference, Canvas canvas, int32_t scale = 2) {
        made.push_back({reference.Path().str(), std::move(canvas), scale});
    };
    const auto add_button = [&](const AssetRef_s<SpriteData>& reference, Canvas canvas) {
        add(reference, std::move(canvas), buttonPictureScale);
    };
    add_button(g.guiButton_xb_A, lettered_disc({70, 180, 60}, 'A'));
    add_button(g.guiButton_xb_B, lettered_disc({210, 60, 50}, 'B'));
    add_button(g.guiButton_xb_X, lettered_disc({50, 110, 210}, 'X'));
    add_button(g.guiButton_xb_Y, lettered_disc({230, 190, 40}, 'Y'));
    add_button(g.guiButton_xb_RB, shoulder());
    add_button(g.guiButton_xb_LB, shoulder());
    add_button(g.guiButton_xb_RT, trigger());
    add_button(g.guiButton_xb_LT, trigger());
    add_button(g.guiButton_xb_Start, small_button());
    add_button(g.guiButton_ns_B, lettered_disc(padGrey, 'B'));
    add_button(g.guiButton_ns_A, lettered_disc(padGrey, 'A'));
    add_button(g.guiButton_ns_Y, lettered_disc(padGrey, 'Y'));
    add_button(g.guiButton_ns_X, lettered_disc(padGrey, 'X'));
    add_button(g.guiButton_ns_R, shoulder());
    add_button(g.guiButton_ns_L, shoulder());
    add_button(g.guiButton_ns_ZR, trigger());
    add_button(g.guiButton_ns_ZL, trigger());
    add_button(g.guiButton_ns_Plus, small_button());
    add_button(g.guiButton_ps_Cross, symbol_face(0));
    add_button(g.guiButton_ps_Circle, symbol_face(1));
    add_button(g.guiButton_ps_Square, symbol_face(2));
    add_button(g.guiButton_ps_Triangle, symbol_face(3));
    add_button(g.guiButton_ps_R1, shoulder());
    add_button(g.guiButton_ps_L1, shoulder());
    add_button(g.guiButton_ps_R2, trigger());
    add_button(g.guiButton_ps_L2, trigger());
    add_button(g.guiButton_ps_Options, small_button());
    add_button(g.guiButton_left, arrow({{4, 16}, {18, 4}, {18, 11}, {28, 11}, {28, 21}, {18, 21}, {18, 28}}));
    add_button(g.guiButton_right, arrow({{28, 16}, {14, 4}, {14, 11}, {4, 11}, {4, 21}, {14, 21}, {14, 28}}));
    add_button(g.guiButton_up, arrow({{16, 4}, {28, 18}, {21, 18}, {21, 28}, {11, 28}, {11, 18}, {4, 18}}));
    add_button(g.guiButton_down, arrow({{16, 28}, {28, 14}, {21, 14}, {21, 4}, {11, 4}, {11, 14}, {4, 14}}));
    add_button(g.guiButton_downLeft, arrow({{4, 28}, {4, 12}, {9, 17}, {22, 4}, {28, 10}, {15, 23}, {20, 28}}));
    add_button(g.guiButton_key, key_cap());
    add(g.guiCheckmark, check_mark());
    const Rgb moveColours[] = {{240, 200, 40}, {60, 150, 230}, {220, 70, 60}, {120, 210, 230}, {250, 240, 120}};
    for (int32_t i = 0; i < std::min<int32_t>(5, g.guiMovesArray.is_null() ? 0 : g.guiMovesArray.Length()); ++i)
        add(g.guiMovesArray[i], move_mark(moveColours[i], 32));
    for (int32_t i = 0; i < std::min<int32_t>(5, g.guiMovesMiniArray.is_null() ? 0 : g.guiMovesMiniArray.Length()); ++i)
        add(g.guiMovesMiniArray[i], move_mark(moveColours[i], 16));
    const Rgb teamColours[] = {{220, 60, 60}, {60, 110, 220}, {70, 190, 70}, {230, 200, 50}, {170, 80, 200}, {240, 140, 40}};
    for (int32_t i = 0; i < std::min<int32_t>(6, g.guiTeamArray.is_null() ? 0 : g.guiTeamArray.Length()); ++i)
        add(g.guiTeamArray[i], disc(teamColours[i]));
    const Rgb rankColours[] = {{120, 110, 100}, {170, 110, 60}, {180, 185, 195}, {235, 190, 50}, {250, 120, 220}};
    for (int32_t i = 0; i < std::min<int32_t>(5, g.guiRankArray.is_null() ? 0 : g.guiRankArray.Length()); ++i)
        add(g.guiRankArray[i], rank_plate(rankColours[i]), 3);
    return made;
}

Canvas star()
{
    Canvas c(32, 32);
    c.polygon({{16, 1}, {20, 12}, {31, 12}, {22, 19}, {26, 30}, {16, 23}, {6, 30}, {10, 19}, {1, 12}, {12, 12}},
              {255, 215, 60}, 320, 220);
    return c;
}

Canvas police_car()
{
    Canvas c(64, 32);
    c.rect(2, 12, 60, 12, {235, 235, 240}, 300, 200);
    c.rect(16, 4, 30, 9, {40, 60, 150}, 300, 200);
    c.rect(26, 1, 5, 3, {230, 40, 40});
    c.rect(31, 1, 5, 3, {40, 80, 240});
    c.ellipse({14, 25}, 5, 5, {30, 30, 35});
    c.ellipse({50, 25}, 5, 5, {30, 30, 35});
    return c;
}

// The shadow blob: a flat dark ellipse on a transparent canvas, which the
// view tints and fades; solid to half its radius, then thinning out to its
// rim, so that its edge is soft on the road.
Canvas shadow_blob()
{
    Canvas c(32, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const int32_t dx = 2 * x - 31;
            const int32_t dy = 2 * y - 15;
            // The squared distance from the centre in 1/1024 of the radius's: the rim at 1024.
            const int32_t distance = dx * dx + 4 * dy * dy;
            if (distance < 1024) c.cover(x, y, {20, 20, 25}, distance <= 256 ? 255 : 255 * (1024 - distance) / 768);
        }
    return c;
}

Canvas television()
{
    Canvas c(32, 28);
    c.rect(0, 0, 32, 24, {60, 55, 60}, 300, 180);
    c.rect(3, 3, 26, 18, {90, 170, 220}, 320, 200);
    c.rect(6, 24, 4, 4, {40, 40, 45});
    c.rect(22, 24, 4, 4, {40, 40, 45});
    return c;
}

Canvas survival_background()
{
    Canvas c(64, 36);
    c.rect(0, 0, 64, 36, {60, 40, 90}, 150, 330);
    return c;
}

// An animation showing one sprite, standing on the ground (the sprite
// `height` world units tall).
std::shared_ptr<AnimatedSpriteData::Animation> still(const char* name, const std::string& spritePath, float height)
{
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    layer.data.set_Path(String(spritePath));
    layer.position = Vec2(0, height * 0.5f);
    layer.scale = Vec2(1, 1);
    layer.color = Color_s(255, 255, 255, 255);
    auto made = std::make_shared<AnimatedSpriteData::Animation>();
    made->set_Name(String(name));
    made->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(1);
    made->runtimeFrameArray[0].drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
    return made;
}

std::shared_ptr<AnimatedSpriteData> animated(std::vector<std::shared_ptr<AnimatedSpriteData::Animation>> animations)
{
    auto made = std::make_shared<AnimatedSpriteData>();
    made->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>::from(animations);
    return made;
}

// A painted sprite of the folder's own: its texture and sprite, by path.
void add_picture(data_folder::FolderContents& contents, const Picture& picture)
{
    const std::string texture = "Textures/" + picture.path;
    const asset_cache::TextureEntry entry = textures::texture_entry(texture, picture.canvas);
    contents.add_texture(entry.assetPath, entry.contentFile);
    contents.add<SpriteData>(picture.path, textures::sprite_of(texture, picture.canvas.width() * picture.scale,
                                                               picture.canvas.height() * picture.scale));
}

std::shared_ptr<DestroyableObjectData> bonus_tv(const std::string& spritePath)
{
    auto made = std::make_shared<DestroyableObjectData>();
    made->spriteRef.set_Path(String(spritePath));
    made->maxLife = Fix::from_int(2);
    made->oneDamagePerHit = true;
    return made;
}

// Run with the game frozen when a challenge's clock reaches 0: every
// player is knocked out, and the game goes on (challenges give no
// continues, so it is over once they are down).
std::shared_ptr<LevelObject> failed_challenge_timeline()
{
    auto knockOut = std::make_shared<FunctionData::chr_heal>();
    knockOut->healingAmount = Fix::from_int(-1);
    auto everyPlayer = std::make_shared<FunctionData::select_character>();
    everyPlayer->allPlayers = true;
    everyPlayer->child = knockOut;
    auto made = levels::timeline("timeline_police_attack_hd", {everyPlayer, std::make_shared<FunctionData::finish_spawned_timeline>()});
    made->defaultActive = false;
    return made;
}

}  // namespace

void add_global_assets_content(data_folder::FolderContents& contents, const GlobalAssetsData& globals)
{
    const auto missing = [&](const auto& reference) {
        const std::string path = reference.Path().str();
        return !path.empty() && !holds(contents, path);
    };
    for (const std::string& path : global_paths<FeedbackData>(globals))
        if (!holds(contents, path)) contents.add<FeedbackData>(path, std::make_shared<FeedbackData>());
    for (const Picture& picture : pictures(globals))
        if (!picture.path.empty() && !holds(contents, picture.path)) add_picture(contents, picture);

    const std::pair<const AssetRef_s<AnimatedSpriteData>*, std::shared_ptr<AnimatedSpriteData::Animation>> sprites[] = {
        {&globals.foodSpriteSmall, still("apple", textures::appleSprite, 0.72f)},
        {&globals.foodSpriteBig, still("chicken", textures::chickenSprite, 0.72f)},
        {&globals.starSprite, still("Idle", "Sprites/Kex4/Star", 0.64f)},
        {&globals.policeAttackHd, still("Idle", "Sprites/Kex1/PoliceCar", 0.96f)},
        {&globals.shadowSprite, still("Idle", "Sprites/ShadowSpot", 0.0f)},
    };
    add_picture(contents, {"Sprites/Kex4/Star", star(), 2});
    add_picture(contents, {"Sprites/Kex1/PoliceCar", police_car(), 3});
    add_picture(contents, {"Sprites/ShadowSpot", shadow_blob(), 4});
    for (const auto& [reference, animation] : sprites)
        if (missing(*reference)) contents.add<AnimatedSpriteData>(reference->Path().str(), animated({animation}));
    if (missing(globals.policeAttackKex1))
        contents.add<AnimatedSpriteData>(globals.policeAttackKex1.Path().str(),
                                         animated({still("Idle", "Sprites/Kex1/PoliceCar", 0.96f)}));

    if (missing(globals.survivalBg)) {
        const asset_cache::TextureEntry entry = textures::texture_entry(globals.survivalBg.Path().str(), survival_background());
        contents.add_texture(entry.assetPath, entry.contentFile);
    }
    if (missing(globals.bonusTv)) {
        const std::string tvSprite = "AnimatedSprites/Props/BonusTv";
        add_picture(contents, {"Sprites/Props/BonusTv", television(), 4});
        contents.add<AnimatedSpriteData>(tvSprite, animated({still("Idle", "Sprites/Props/BonusTv", 1.12f),
                                                             still("Destroyed", "Sprites/Props/BonusTv", 1.12f)}));
        contents.add<DestroyableObjectData>(globals.bonusTv.Path().str(), bonus_tv(tvSprite));
    }
    if (missing(globals.reinforcementStartingAi))
        contents.add<BtNodeData>(globals.reinforcementStartingAi.Path().str(),
                                 enemies::random_loop({enemies::attack(AiTokenEnum::goonAttack, Fix::from_int(1), Fix::from_int(3)),
                                                       enemies::keep_distance(Fix::from_int(2), Fix::from_int(4),
                                                                              Fix::from_int(2))}));
    if (missing(globals.challengeFailedPoliceAttackTimeline))
        contents.add<LevelObject>(globals.challengeFailedPoliceAttackTimeline.Path().str(), failed_challenge_timeline());
}

}  // namespace global_assets_content
