/*
 * Opens FreeType faces on demand and keeps them by font definition. face_for looks in the map
 * first and calls open_face only for a definition not seen before; open_face works on the one
 * library made by fontLib.
 */
#include "platform/text_faces.h"

#include "core/utils_log.h"

#include <string>
#include <unordered_map>

namespace platform {

namespace {

// Only looked up by key, never walked.
std::unordered_map<FontDefinition_s, FT_Face>& faceByFontDef()
{
    static std::unordered_map<FontDefinition_s, FT_Face> faces;
    return faces;
}

FT_Face open_face(const FontDefinition_s& fontDef)
{
    const std::string path(fontDef.filePath.view_or_empty());
    FT_Face probe = nullptr;
    // Index -1 selects no face; it only checks the file and tells how many faces it holds.
    FT_Error error = FT_New_Face(fontLib(), path.c_str(), -1, &probe);
    FT_Face face = nullptr;
    if (error == 0) {
        const FT_Long faceCount = probe->num_faces;
        FT_Done_Face(probe);
        // With two faces in the file, subFont 1 opens face 1, while 2 or -1 falls back to face 0.
        const FT_Long index = fontDef.subFont >= 0 && fontDef.subFont < faceCount ? fontDef.subFont : 0;
        error = FT_New_Face(fontLib(), path.c_str(), index, &face);
    }
    // A font with fixed bitmap sizes only cannot take the arbitrary heights callers set.
    if (error == 0 && !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        face = nullptr;
        error = FT_Err_Invalid_File_Format;
    }
    if (error != 0) {
        utils::data_error(path, "the font cannot be opened (FreeType error " + std::to_string(error) + ")");
        return nullptr;
    }
    return face;
}

}  // namespace

FT_Library fontLib()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return library;
}

FT_Face face_for(const FontDefinition_s& fontDef)
{
    auto& faces = faceByFontDef();
    const auto found = faces.find(fontDef);
    if (found != faces.end()) return found->second;
    FT_Face face = open_face(fontDef);
    // A null face is stored too, so a broken font is not opened again.
    faces.emplace(fontDef, face);
    return face;
}

}  // namespace platform
