#include "data_folder/levels_survival_reward_pictures.h"

#include "data_folder/survival_sample.h"
#include "data_folder/textures_raster.h"
#include "schema/sprite_data.h"

#include <iterator>
#include <string>

namespace survival_reward_pictures {
namespace {

constexpr int32_t side = 40;  // texture pixels, drawn survival_sample::rewardPictureSide sprite pixels square

const textures::Rgb bandColours[] = {{210, 50, 40}, {60, 110, 220}, {90, 190, 60}, {160, 70, 200}};

// A gold cup on a dark round plate: the bowl, its handles, the stem and
// the base, with a band of the reward's colour round the bowl.
textures::Canvas cup(int32_t index)
{
    const textures::Rgb gold{245, 195, 50};
    textures::Canvas c(side, side);
    c.ellipse({20, 20}, 19, 19, {50, 40, 90});
    c.ellipse({9, 14}, 5, 6, gold);
    c.ellipse({31, 14}, 5, 6, gold);
    c.polygon({{10, 7}, {30, 7}, {27, 22}, {13, 22}}, gold, 320, 200);
    c.rect(11, 11, 18, 4, bandColours[index % static_cast<int32_t>(std::size(bandColours))]);
    c.rect(18, 22, 4, 6, gold, 300, 220);
    c.rect(12, 28, 16, 5, gold, 300, 180);
    return c;
}

}  // namespace

textures::Art art(const SurvivalConfigData& config)
{
    textures::Art art;
    for (int32_t id = 0; !config.survivalRewardArray.is_null() && id < config.survivalRewardArray.Length(); ++id) {
        const std::string reward(config.survivalRewardArray[id]->rewardId.view_or_empty());
        const std::string texture = "Textures/Rewards/" + reward;
        art.textures.push_back(textures::texture_entry(texture, cup(id)));
        art.records.push_back(sample_stage::asset<SpriteData>(
            survival_sample::reward_sprite_path(reward),
            textures::sprite_of(texture, survival_sample::rewardPictureSide, survival_sample::rewardPictureSide)));
    }
    return art;
}

}  // namespace survival_reward_pictures
