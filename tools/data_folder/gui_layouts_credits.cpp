// The extras: the credits, whose screen lays the text tables'
// "CREDITS_SECTION_*" texts out with copies of the template texts and
// scrolls them up the screen; and the characters' biographies, one per
// fighter in the extras' record "ExtrasScreen" (its credits settings left
// at their defaults but for the closing section's), with the viewer's layout: the fighter standing, its
// texts and five rows of up to five stars.

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"
#include "data_folder/content_text_ids.h"
#include "data_folder/fighters.h"
#include "schema/extras_screen_data.h"
#include "schema/gui/gui_text_components.h"
#include "_VuvoViduVer/MetaGame/screens/extras/credits_layout.h"

#include <array>
#include <string>

namespace gui_layouts {
namespace {

// The credits' last section, CREDITS_SECTION_002, a blank line.
constexpr int32_t closingCreditsSection = 2;
// A section's first line (its header) is drawn this much larger.
constexpr float creditsHeaderScale = 1.5f;

using namespace gui_nodes;

// A template: the text is the screen's, the size and the look are ours.
Node credits_template(const char* name, float scale, float width, Color_s color)
{
    auto node = text(name, "", {0, 0}, {width, 2000});
    node->translate = false;
    node->scale = scale;
    node->color = color;
    node->wrap = true;
    return node;
}

Node credits_layout()
{
    auto credits = container("credits", {});
    credits->position = {960, 1100};
    credits->componentArray = {std::make_shared<GuiMultiTextData>()};
    const Color_s gold = highlightGold;
    const Color_s white = Color_s::white;
    return screen("credits_screen", {credits,
                                     credits_template("HEADER", creditsHeaderScale, 1200, gold),
                                     credits_template("TITLE", 1.0f, 1000, gold),
                                     credits_template("TEXT", 1.0f, 1000, white),
                                     credits_template("TITLE_1LINE", 1.0f, 600, gold),
                                     credits_template("TEXT_1LINE", 1.0f, 600, white),
                                     credits_template("TITLE_WIDE", 1.0f, 1600, gold),
                                     credits_template("TEXT_WIDE", 1.0f, 1600, white)});
}

constexpr const char* ratingNames[] = {"POWER", "TECHNIQUE", "SPEED", "JUMP", "STAMINA"};

// A rating's label and its five stars, STAR0 on the left.
Node rating(const char* name, float y)
{
    std::vector<Node> children;
    for (int32_t star = 4; star >= 0; --star)
        children.push_back(quad(("STAR" + std::to_string(star)).c_str(), {300.0f + 60.0f * static_cast<float>(star), -20},
                                {40, 40}, highlightGold));
    children.push_back(text("label", name, {140, 0}, {260, 48}));
    auto row = container(name, children);
    row->position = {1060, y};
    return row;
}

Node bio_layout()
{
    std::vector<Node> children = {value_text("title", GuiValueEnum::menuTitle, {960, 110}, {1200, 100}),
                                  text("BIO", "", {1340, 250}, {1000, 100}),
                                  text("OCCUPATION", "", {1340, 340}, {1000, 56}),
                                  text("STYLE", "", {1340, 400}, {1000, 56}),
                                  text("HOBBY", "", {1340, 460}, {1000, 56}),
                                  text("MOVES", "", {1340, 520}, {1000, 56})};
    for (int32_t i = 0; i < 5; ++i) children.push_back(rating(ratingNames[i], 620.0f + 70.0f * static_cast<float>(i)));
    for (int32_t i = 0; i < 4; ++i) {
        auto figure = std::make_shared<GuiAnimatedSpriteData>();
        figure->name = "SPR_" + std::to_string(i);
        figure->animationName = "Stand";
        figure->position = {240.0f + 160.0f * static_cast<float>(i), 900};
        children.push_back(figure);
    }
    auto portrait = std::make_shared<GuiSpriteData>();
    portrait->name = "PORTRAIT";
    portrait->position = {420, 500};
    children.push_back(portrait);
    return screen("bio", children);
}

// One fighter's biography: its name, texts "BIO_<KEY>..." and ratings.
std::shared_ptr<ExtrasScreenData::BioInfo> biography(const char* key, const char* nameId, const char* fighter,
                                                     std::array<int32_t, 5> ratings)
{
    auto bio = std::make_shared<ExtrasScreenData::BioInfo>();
    const std::string prefix = std::string("BIO_") + key;
    bio->fullname = nameId;
    bio->decription = String(prefix);
    bio->occupation = String(prefix + "_OCCUPATION");
    bio->fightingStyle = String(prefix + "_STYLE");
    bio->hobby = String(prefix + "_HOBBY");
    bio->moves = String(prefix + "_MOVES");
    bio->spriteRef = Array<AssetRef_s<AnimatedSpriteData>>{AssetRef_s<AnimatedSpriteData>(String(textures::animated_sprite_path(fighter)))};
    bio->power = ratings[0];
    bio->technique = ratings[1];
    bio->speed = ratings[2];
    bio->jump = ratings[3];
    bio->stamina = ratings[4];
    return bio;
}

}  // namespace

void add_credits_layout(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.guiCredits.Path().str(), credits_layout());
    contents.add<GuiNodeData>(globals.guiBioViewer.Path().str(), bio_layout());
    auto extras = std::make_shared<ExtrasScreenData>();
    extras->bioArray = Array<std::shared_ptr<ExtrasScreenData::BioInfo>>{
        biography("ROOK", text_ids::rookName, "Rook", {3, 3, 3, 3, 3}),
        biography("VELA", text_ids::velaName, "Vela", {2, 4, 5, 4, 2}),
        biography("BRICK", text_ids::brickName, "Brick", {5, 2, 1, 1, 5})};
    // The closing section (blank) stands a screen's height below the last
    // one: the scroll ends once it is laid out, so every line has gone up and
    // out of the screen by then.
    auto closing = std::make_shared<ExtrasScreenData::CreditsStyle>();
    closing->spaceBeforeSection = 1100.0f / (creditsHeaderScale * program::creditsInterline);
    closing->affectedSections = Array<int32_t>{closingCreditsSection};
    extras->styleArray = Array<std::shared_ptr<ExtrasScreenData::CreditsStyle>>{std::make_shared<ExtrasScreenData::CreditsStyle>(),
                                                                                closing};
    contents.add<ExtrasScreenData>("ExtrasScreen", extras);
}

}  // namespace gui_layouts
