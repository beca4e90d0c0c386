#include "data_folder/levels_survival.h"

#include "data_folder/enemies.h"
#include "data_folder/levels_decor.h"
#include "schema/decor_data.h"

namespace levels_survival {

survival_sample::Cast cast()
{
    return {decorPath, {enemies::punkPath, enemies::kniferPath, enemies::bruiserPath}, enemies::bossPath, FixVec2(28, 2),
            FixVec2(29, 6)};
}

textures::Art art()
{
    textures::Art all;
    all.records.push_back(sample_stage::asset<DecorData>(decorPath, levels::street_decor(32, Color_s(200, 170, 255, 255), {})));
    for (sample_stage::Asset& asset : survival_sample::assets(cast())) all.records.push_back(std::move(asset));
    return all;
}

}  // namespace levels_survival
