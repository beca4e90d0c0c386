#pragma once
// The texts the sample game's content shows (fighters' and enemies' names,
// stage names, objectives...): each content family adds its rows here, with
// the text in every language the game ships, and the text tables (texts.h)
// take them in. The content's records name them through `text_ids`.

#include <string_view>
#include <vector>

namespace text_ids {

inline constexpr const char* rookName = "FIGHTER_ROOK";
inline constexpr const char* velaName = "FIGHTER_VELA";
inline constexpr const char* brickName = "FIGHTER_BRICK";
inline constexpr const char* punkName = "ENEMY_PUNK";
inline constexpr const char* bruiserName = "ENEMY_BRUISER";
inline constexpr const char* knifeName = "ENEMY_KNIFER";
inline constexpr const char* lookoutName = "ENEMY_LOOKOUT";
inline constexpr const char* bossName = "BOSS_FOREMAN";
inline constexpr const char* stage1Name = "STAGE_1_NAME";
inline constexpr const char* stage2Name = "STAGE_2_NAME";
inline constexpr const char* trainingName = "TRAINING_ARENA_NAME";
inline constexpr const char* objectiveClearStreet = "OBJECTIVE_CLEAR_STREET";
inline constexpr const char* objectiveBeatBoss = "OBJECTIVE_BEAT_BOSS";
inline constexpr const char* trainingLessonPunch = "TRAINING_LESSON_PUNCH";
inline constexpr const char* trainingLessonJumpKick = "TRAINING_LESSON_JUMP_KICK";
// The story opening video's subtitles: its name in upper case, "_" and the line's number.
inline constexpr const char* storyOpeningLine1 = "STAGE1_INTRO_1";
inline constexpr const char* storyOpeningLine2 = "STAGE1_INTRO_2";

}  // namespace text_ids

namespace content_text_ids {

struct ContentText {
    const char* id;
    const char* english;
    const char* french;
};

inline const std::vector<ContentText> contentTexts = {
    {text_ids::rookName, "Rook", "Rook"},
    {text_ids::velaName, "Vela", "Vela"},
    {text_ids::brickName, "Brick", "Brick"},
    {text_ids::punkName, "Punk", "Voyou"},
    {text_ids::bruiserName, "Bruiser", "Cogneur"},
    {text_ids::knifeName, "Knifer", "Surineur"},
    {text_ids::lookoutName, "Lookout", "Guetteur"},
    {text_ids::bossName, "The Foreman", "Le Contremaître"},
    {text_ids::stage1Name, "Stage 1: The Street", "Niveau 1 : La rue"},
    {text_ids::stage2Name, "Stage 2: The Docks", "Niveau 2 : Les docks"},
    {text_ids::trainingName, "Training arena", "Salle d'entraînement"},
    {text_ids::objectiveClearStreet, "Clear the street", "Nettoyez la rue"},
    {text_ids::objectiveBeatBoss, "Beat the foreman", "Battez le contremaître"},
    {text_ids::trainingLessonPunch, "Land a punch", "Placez un coup de poing"},
    {text_ids::trainingLessonJumpKick, "Land a jump kick", "Placez un coup de pied sauté"},
    // The moves the objectives ask for, as the HUD names them: "TRN_" and the move in upper case.
    {"TRN_HIT", "Punch", "Coup de poing"},
    {"TRN_JUMPKICK", "Jump kick", "Coup de pied sauté"},
    // The training lesson's menu entry and hint: its level's name in upper case, and "_DESC".
    {"LESSON_BASICS", "The basics", "Les bases"},
    {"LESSON_BASICS_DESC", "Land a punch, then a jump kick", "Placez un coup de poing, puis un coup de pied sauté"},
    {text_ids::storyOpeningLine1, "The docks gang has taken the street.", "Le gang des docks a pris la rue."},
    {text_ids::storyOpeningLine2, "Time to take it back.", "Il est temps de la reprendre."},
    // The challenges' names, which say their goals (levels_challenges.h):
    // "CHALLENGE_NAME_<tier>_<challenge>".
    {"CHALLENGE_NAME_1_0", "Clear in 90 seconds", "Nettoyez en 90 s"},
    {"CHALLENGE_NAME_1_1", "Hold out 40 seconds", "Tenez 40 secondes"},
    {"CHALLENGE_NAME_2_0", "Beat the bruiser", "Battez le cogneur"},
    // The fighters' biographies (the extras' characters): "BIO_<fighter>" and its details.
    {"BIO_ROOK", "Grew up on the street he now keeps clear.", "A grandi dans la rue qu'il garde propre."},
    {"BIO_ROOK_OCCUPATION", "Night-shift mechanic", "Mécanicien de nuit"},
    {"BIO_ROOK_STYLE", "Street boxing", "Boxe de rue"},
    {"BIO_ROOK_HOBBY", "Old motorbikes", "Les vieilles motos"},
    {"BIO_ROOK_MOVES", "Shoulder charge", "Charge à l'épaule"},
    {"BIO_VELA", "Quicker than anyone on the docks.", "Plus rapide que quiconque sur les docks."},
    {"BIO_VELA_OCCUPATION", "Courier", "Coursière"},
    {"BIO_VELA_STYLE", "Kickboxing", "Kick-boxing"},
    {"BIO_VELA_HOBBY", "Rooftop running", "Courir sur les toits"},
    {"BIO_VELA_MOVES", "Low sweep", "Balayage bas"},
    {"BIO_BRICK", "Slow to anger, slower to fall.", "Lent à s'emporter, plus lent encore à tomber."},
    {"BIO_BRICK_OCCUPATION", "Crane operator", "Grutier"},
    {"BIO_BRICK_STYLE", "Wrestling", "Lutte"},
    {"BIO_BRICK_HOBBY", "Gardening", "Le jardinage"},
    {"BIO_BRICK_MOVES", "Big hits", "Gros coups"},
};

// The English text of a content text id (empty for an id of no row).
inline const char* english_of(const char* id)
{
    for (const ContentText& text : contentTexts)
        if (std::string_view(text.id) == id) return text.english;
    return "";
}

}  // namespace content_text_ids
