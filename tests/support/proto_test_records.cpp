/*
 * Defines the proto test records' types once, outside their header.
 */
#include "support/proto_test_records.h"
#include "persistence/type_definition.h"

KEX_DEFINE_TYPES(AllKinds, Tool, ToolBase, Hammer, Mallet)
