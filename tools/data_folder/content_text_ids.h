#pragma once
// The texts the sample game's content shows (fighters' and enemies' names,
// stage names, objectives...): each content family adds its rows here, with
// the text in every language the game ships, and the text tables (texts.h)
// take them in.

#include <vector>

namespace content_text_ids {

struct ContentText {
    const char* id;
    const char* english;
    const char* french;
};

inline const std::vector<ContentText> contentTexts = {};

}  // namespace content_text_ids
