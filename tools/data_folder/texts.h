#pragma once
// The sample game's text tables: the record "localization", one table per
// language, text id to text.
//
// Needs the record model installed. Threads: any.

#include "data_folder/folder_contents.h"

namespace texts {

void add_texts(data_folder::FolderContents& contents);

}  // namespace texts
