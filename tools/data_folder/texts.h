#pragma once
// The sample game's text tables: the record "localization", one table per
// language ("en" English, "fr" French), text id to text, holding every id the
// layouts and the screens show and the content's (content_text_ids.h).
//
// Needs the record model installed. Threads: any.

#include "data_folder/folder_contents.h"

namespace texts {

void add_texts(data_folder::FolderContents& contents);

}  // namespace texts
