#pragma once
// What the global assets record names by its default paths and no family of
// the sample game writes, so that no play, menu or screen reaches a missing
// asset:
//   feedbacks   every feedback it names, alone or in arrays (the fire,
//               electric and toxic bonuses' included), as one empty feedback
//               that shows and sounds nothing;
//   pictures    the pad buttons' faces and the keyboard key cap, the
//               alternate moves (large and small), the check mark, the team
//               icons and the stage ranks, each a painted texture and a
//               sprite drawing it;
//   sprites     the food looks of the options (one look each: the sample's
//               apple and chicken), the star, the police car and the shadow
//               blob, and the survival background texture;
//   objects     the bonus television (a destroyable), the reinforcements'
//               first behaviour tree and the failed challenge's timeline
//               (it knocks every player out, then ends).
// Paths the folder already holds are left as they are, so this runs after
// every other family.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/folder_contents.h"
#include "schema/global_assets_data.h"

namespace global_assets_content {

void add_global_assets_content(data_folder::FolderContents& contents, const GlobalAssetsData& globals);

}  // namespace global_assets_content
