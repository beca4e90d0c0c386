#pragma once
// The diagnostic text dump of reflection: an object graph as indented,
// YAML-like lines, written through the reflected members (all of them, in
// member order, labelled with their display names). A record line is "!" and
// the simple name of its run-time type, a list is its elements labelled "- "
// (or "empty"), anything else is its text form: invariant-culture numbers,
// "True"/"False", enumeration value names, strings raw, "null" for a missing
// value, the full type name for values without members (dictionaries).
// Lines end with a line feed; the file is UTF-8 without a byte-order mark.
//
// Nothing else reads the dump; displayDefaultValues is handed down and leaves
// the output unchanged. Any thread, one writer per call. Graphs must be trees.

#include "core/string.h"
#include "persistence/type.h"

#include <ostream>
#include <string>

namespace reflection {

// Makes the dump of obj the content of filePath, crash-safely
// (utils::replace_file_atomically). A file that cannot be written raises
// IOException and leaves the old one.
void text_serialize_to_file(const std::string& filePath, const Object& obj, bool displayDefaultValues);
// Writes one value (and its nested lines) with the given label and indent.
void internal_text_serialize_to_file(std::ostream& writer, const Object& obj, const String& label, const std::string& indent,
                                     bool displayDefaultValues);
// The start of a line: the indent alone for a missing or empty label, the
// indent less two characters and "- " for the label "-", else indent, label, ": ".
void write_start(std::ostream& writer, const String& label, const std::string& indent);

}  // namespace reflection
