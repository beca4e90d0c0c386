/*
 * Turns rows that hold an id with its English and French text into one lookup table per language,
 * and files both tables in a single record. The rows come from two arrays, the one written out
 * here and the content's from content_text_ids, and both pass through the same small function,
 * which stores a row's two texts side by side. The tables are local to the call and are filled
 * before the record takes them. A new text therefore needs only a new row, while a new language
 * needs a change in the row type, in the filling and in the record.
 */
#include "data_folder/texts.h"

#include "data_folder/content_text_ids.h"
#include "schema/localization_data.h"

namespace texts {
namespace {

using content_text_ids::ContentText;

// The texts of the layouts and the screens, in both languages: one row per
// id, so no language can lack one.
const ContentText screenTexts[] = {
    {"GAME_TITLE", "Kexorin 4", "Kexorin 4"},
    {"PRESS_ANY_BUTTON", "Press any button", "Appuyez sur un bouton"},
    {"SELECT YOUR CHARACTER", "Select your character", "Choisissez votre personnage"},
    {"DIFFICULTY_NORMAL", "Normal", "Normal"},
    {"DIFFICULTY", "Difficulty", "Difficulté"},
    {"STORY", "Story", "Histoire"},
    {"STAGE_SELECT", "Stage select", "Choix du niveau"},
    {"ARCADE", "Arcade", "Arcade"},
    {"CHALLENGES", "Challenges", "Défis"},
    {"SURVIVAL", "Survival", "Survie"},
    {"TRAINING", "Training", "Entraînement"},
    {"BATTLE", "Battle", "Combat"},
    {"JOIN", "Join", "Rejoindre"},
    {"HOW_TO_PLAY", "How to play", "Comment jouer"},
    {"EXTRA", "Extras", "Bonus"},
    {"OPTIONS", "Options", "Options"},
    {"EXIT", "Exit", "Quitter"},
    {"BTN_SELECT", "Select", "Choisir"},
    {"BTN_BACK", "Back", "Retour"},
    {"BTN_MODIFY", "Modify", "Modifier"},
    {"BTN_CANCEL", "Cancel", "Annuler"},
    {"BTN_DELETE", "Delete", "Effacer"},
    {"BTN_OK", "OK", "OK"},
    {"BTN_YES", "Yes", "Oui"},
    {"BTN_NO", "No", "Non"},
    {"BTN_CONTINUE", "Continue", "Continuer"},
    {"BTN_HI_SCORES", "High scores", "Meilleurs scores"},
    {"BTN_CHANGE_PLAYERS", "Change players", "Changer de joueurs"},
    {"BTN_FILTERS", "Filters", "Filtres"},
    {"BTN_REFRESH", "Refresh", "Actualiser"},
    {"OPT_ON", "On", "Oui"},
    {"OPT_OFF", "Off", "Non"},
    {"OPT_PERCENT", "{0}%", "{0} %"},
    {"CONTROLLER_CONFIG", "Controllers", "Manettes"},
    {"KEYBOARD_CONFIG", "Keyboard", "Clavier"},
    {"AUDIO", "Audio", "Son"},
    {"VIDEO", "Video", "Vidéo"},
    {"LANGUAGE", "Language", "Langue"},
    {"HUD", "HUD", "Affichage"},
    {"FOOD", "Food", "Nourriture"},
    {"AUDIO_MUSIC", "Music", "Musique"},
    {"AUDIO_EFFECTS", "Effects", "Effets"},
    {"AUDIO_KEX2", "Earlier soundtrack", "Ancienne bande-son"},
    {"VIDEO_SHAKE", "Screen shake", "Secousses de l'écran"},
    {"VIDEO_LUMINOSITY", "Luminosity", "Luminosité"},
    {"VIDEO_FULLSCREEN", "Full screen", "Plein écran"},
    {"VIDEO_BTN_ICONS", "Button icons", "Icônes des boutons"},
    {"VIDEO_ADVANCED", "Advanced", "Avancé"},
    {"en", "English", "English"},
    {"fr", "Français", "Français"},
    {"CTRL_LEGACY", "Earlier layout", "Ancienne disposition"},
    {"CTRL_JUMP", "Jump", "Saut"},
    {"CTRL_ATTACK", "Attack", "Attaque"},
    {"CTRL_SPECIAL", "Special", "Spécial"},
    {"CTRL_BACK_ATTACK", "Back attack", "Attaque arrière"},
    {"CTRL_PICKUP", "Pick up", "Ramasser"},
    {"CTRL_THROW", "Throw", "Lancer"},
    {"CTRL_STAR_MOVE", "Star move", "Coup étoile"},
    {"CTRL_UP", "Up", "Haut"},
    {"CTRL_DOWN", "Down", "Bas"},
    {"CTRL_LEFT", "Left", "Gauche"},
    {"CTRL_RIGHT", "Right", "Droite"},
    {"CTRL_ONE_BUTTON", "One button", "Un bouton"},
    {"CTRL_TWO_BUTTONS", "Two buttons", "Deux boutons"},
    {"CTRL_BATT_W_BACK_ATT", "Back attack with its button", "Attaque arrière avec son bouton"},
    {"CTRL_BATT_W_JMP_ATT", "Back attack with jump and attack", "Attaque arrière avec saut et attaque"},
    {"CTRL_SMOVE_W_PCK_SPE", "Star move with pick up and special", "Coup étoile avec ramasser et spécial"},
    {"CTRL_SMOVE_W_SMOVE", "Star move with its button", "Coup étoile avec son bouton"},
    {"CTRL_RUMBLE", "Vibration", "Vibration"},
    {"CTRL_RESET", "Reset", "Réinitialiser"},
    {"SAVE_SLOT", "Slot", "Emplacement"},
    {"SAVE_DELETE_PROMPT", "Delete this save?", "Effacer cette sauvegarde ?"},
    {"PAUSED", "Paused", "Pause"},
    {"RESUME", "Resume", "Reprendre"},
    {"RESTART", "Restart", "Recommencer"},
    {"RETRY", "Retry", "Réessayer"},
    {"GAME_OVER", "Game over", "Partie terminée"},
    {"VERSUS_ARENA_STREET", "The street", "La rue"},
    {"CHANGE_CHARACTER", "Change fighter", "Changer de combattant"},
    {"GIVE_UP", "Give up", "Abandonner"},
    {"RETRY_W_ASSIST", "Retry with help", "Réessayer avec aide"},
    {"EXIT_PROMPT", "Leave the game?", "Quitter la partie ?"},
    {"GIVE_UP_PROMPT", "Give up this game?", "Abandonner la partie ?"},
    {"GIVE_UP_PROMPT_STORY", "Give up? The story goes on from this stage.", "Abandonner ? L'histoire reprendra à ce niveau."},
    {"GIVE_UP_PROMPT_ARCADE", "Give up this arcade run?", "Abandonner cette partie d'arcade ?"},
    {"RETRY_PROMPT", "Start this stage again?", "Recommencer ce niveau ?"},
    {"LOADING_LOAD", "Loading...", "Chargement..."},
    {"LOADING_WAIT", "Waiting for the other players...", "En attente des autres joueurs..."},
    {"WAITING_FOR_PLAYERS", "Waiting for the other players", "En attente des autres joueurs"},
    {"STAGE_1", "Stage 1", "Niveau 1"},
    {"STAGE_2", "Stage 2", "Niveau 2"},
    {"RESULT_TIME", "Time", "Temps"},
    {"RESULT_TOTAL", "Total", "Total"},
    {"RESULT_SCORE", "Score", "Score"},
    {"RESULT_LIFE_BONUS", "Life bonus", "Bonus de vie"},
    {"RESULT_STAR_BONUS", "Star bonus", "Bonus d'étoiles"},
    {"SURVIVAL_RESULT", "Survival result", "Résultat de la survie"},
    {"QUIT_ONLINE_SESSION_PROMPT", "Leave the online session?", "Quitter la session en ligne ?"},
    {"JOIN_NO_ONLINE", "Online play is not available.", "Le jeu en ligne n'est pas disponible."},
    {"LOBBY_EMPTY", "No game found", "Aucune partie trouvée"},
    {"LOBBY_FILTERS", "Filters", "Filtres"},
    {"LOBBY_FILTER_GAMEMODE", "Game mode", "Mode de jeu"},
    {"LOBBY_FILTER_DIFFIFULTY", "Difficulty", "Difficulté"},
    {"LOBBY_JOIN_FAIL", "The game could not be joined.", "Impossible de rejoindre la partie."},
    {"XB1_LOBBY_FULL", "This game is full.", "Cette partie est complète."},
    {"LOBBY_END_VERSION_MISMATCH", "This game runs another version.", "Cette partie utilise une autre version."},
    {"LOBBY_END_LOBBY_TIMEOUT", "The game did not answer.", "La partie n'a pas répondu."},
    {"LOBBY_END_CLIENT_LEFT", "{0} has left the game.", "{0} a quitté la partie."},
    {"LOBBY_END_HOST_LEFT", "{0} has ended the game.", "{0} a mis fin à la partie."},
    {"LOBBY_END_USER_TIMEOUT", "{0} stopped answering.", "{0} ne répond plus."},
    {"LOBBY_END_SERVICE_DISCONNECTED", "The online service was lost.", "Le service en ligne a été perdu."},
    {"LEADERBOARD_UNAVAILABLE", "The leaderboards are not available.", "Les classements ne sont pas disponibles."},
    {"CHARACTER_INFO", "Characters", "Personnages"},
    {"CREDITS", "Credits", "Générique"},
    {"CREDITS_SECTION_000", "Kexorin 4 sample game", "Jeu d'exemple de Kexorin 4"},
    {"CREDITS_SECTION_000_001", "Made by", "Réalisé par"},
    {"CREDITS_SECTION_000_002", "The Kexorin 4 developers", "Les développeurs de Kexorin 4"},
    {"CREDITS_SECTION_001", "Fonts", "Polices"},
    {"CREDITS_SECTION_001_001", "DejaVu Sans and DejaVu Sans Mono", "DejaVu Sans et DejaVu Sans Mono"},
    {"CREDITS_SECTION_001_002", "The DejaVu fonts team", "L'équipe des polices DejaVu"},
    {"P1", "P1", "J1"},
    {"P2", "P2", "J2"},
    {"P3", "P3", "J3"},
    {"P4", "P4", "J4"},
    {"HUD_COMBO", "hits", "coups"},
};

}  // namespace

// Builds a fresh record with tables of its own at each call; the only thing it changes outside
// itself is `contents`. The record's name is fixed, so a second call on the same folder would file
// the same name again. Ids are not compared with one another here, so keeping them distinct is up
// to whoever adds a row.
void add_texts(data_folder::FolderContents& contents)
{
    // Two tables are needed because one id has a different text in each: "P1" gives "P1" in the
    // English table and "J1" in the French one.
    auto english = Dictionary<String, String>::make();
    auto french = Dictionary<String, String>::make();
    // Taking a whole row at a time keeps the two tables' sets of ids equal, so an id found in one
    // language is found in the other. Both tables are captured by reference and must stay in scope
    // while the loops below run.
    const auto add = [&](const ContentText& row) {
        // The id is stored letter for letter, spaces and case included: "SELECT YOUR CHARACTER"
        // keeps its spaces and "en" its lower case, so code that looks a text up has to spell it
        // the same way. This assigns by key, as the .NET indexer does, so a repeated id replaces
        // the earlier text.
        english.set_Item(String(row.id), String(row.english));
        // Nothing is substituted at this point: "{0}" goes into the table as written. A row's two
        // texts should therefore carry the same placeholders, though the spacing around them may
        // differ, as in "{0}%" for English and "{0} %" for French.
        french.set_Item(String(row.id), String(row.french));
    };
    // The order matters only for an id that stands in both arrays: the content's row comes second,
    // so its pair of texts would be the one that stays, in both languages alike.
    for (const ContentText& row : screenTexts) add(row);
    for (const ContentText& row : content_text_ids::contentTexts) add(row);
    auto localization = std::make_shared<LocalizationData>();
    // These keys name the languages. The same two words are also text ids in screenTexts, where
    // each gives its language's name written in that language, "English" and "Français", whichever
    // table is read. A language added here would want such a name row as well.
    localization->textByIdByLanguage.Add(String("en"), english);
    localization->textByIdByLanguage.Add(String("fr"), french);
    // Filed last, once both tables hold their rows, so the folder is never handed a half-filled
    // record.
    contents.add<LocalizationData>("localization", localization);
}

}  // namespace texts
