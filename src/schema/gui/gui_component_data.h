#pragma once
// The root of the GUI component records: the behaviours attached to a GUI
// node (texts, visibility, colours, child lists, ...). It has no members of
// its own, so a component message is exactly one kind part: the kind's
// members under the kind's field number. The kinds (schema/gui/*_components.h)
// all derive from it directly and never from each other, so kind parts never
// nest. A message with no kind part, or that starts with a number of no
// kind, fails with "No parameterless constructor found for GuiComponentData";
// two kind parts of different kinds in one message are refused.

#include "core/record.h"

class GuiComponentData {
public:
    virtual ~GuiComponentData() = 0;
};
inline GuiComponentData::~GuiComponentData() = default;
KEX_CLASS(GuiComponentData,
    KEX_PROTO_ROOT,
    KEX_STRICT_KINDS)
