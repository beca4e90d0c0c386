/*
 * Paints one badge per entry of the configuration's bonus array and returns, for each, a texture
 * and a sprite record that draws it. The entry's place in the array picks the badge's colour and
 * sign, so reordering the array repaints the icons, while its iconAnim text names both paths.
 */
#include "data_folder/levels_survival_bonus_icons.h"

#include "data_folder/survival_sample.h"
#include "data_folder/textures_raster.h"
#include "schema/sprite_data.h"

#include <string>
#include <vector>

namespace survival_bonus_icons {
namespace {

constexpr int32_t side = 32;  // texture pixels, drawn survival_sample::bonusIconSide sprite pixels square

const textures::Rgb badgeColours[] = {{210, 50, 40},  {60, 110, 220}, {240, 200, 40}, {90, 190, 60},
                                      {160, 70, 200}, {240, 130, 30}, {40, 190, 200}, {230, 90, 160}};

// The sign on the badge, one of four shapes in white: an arrow, a square,
// a diamond, a cross.
void sign(textures::Canvas& c, int32_t kind)
{
    const textures::Rgb white{250, 250, 250};
    switch (kind % 4) {
    case 0: c.polygon({{16, 6}, {25, 17}, {19, 17}, {19, 26}, {13, 26}, {13, 17}, {7, 17}}, white); break;
    case 1: c.rect(9, 9, 14, 14, white); break;
    case 2: c.polygon({{16, 6}, {26, 16}, {16, 26}, {6, 16}}, white); break;
    default:
        c.rect(13, 7, 6, 18, white);
        c.rect(7, 13, 18, 6, white);
        break;
    }
}

textures::Canvas badge(int32_t index)
{
    textures::Canvas c(side, side);
    const int32_t colours = static_cast<int32_t>(std::size(badgeColours));
    c.ellipse({side / 2, side / 2}, side / 2 - 1, side / 2 - 1, badgeColours[index % colours]);
    // Adding index / colours shifts the sign each time the eight colours run out. Badges 0 and 8
    // are both red, but 0 takes sign 0 (arrow) and 8 takes 9 % 4 = 1 (square). Without it they
    // would match, eight being a multiple of four; with it, 32 badges differ before one repeats.
    sign(c, index + index / colours);
    return c;
}

}  // namespace

textures::Art art(const SurvivalConfigData& config)
{
    textures::Art art;
    for (int32_t id = 0; id < config.bonusArray.Length(); ++id) {
        const std::string icon(config.bonusArray[id]->iconAnim.view_or_empty());
        const std::string texture = "Textures/Bonuses/" + icon;
        art.textures.push_back(textures::texture_entry(texture, badge(id)));
        art.records.push_back(sample_stage::asset<SpriteData>(
            survival_sample::bonus_icon_sprite_path(icon),
            textures::sprite_of(texture, survival_sample::bonusIconSide, survival_sample::bonusIconSide)));
    }
    return art;
}

}  // namespace survival_bonus_icons
