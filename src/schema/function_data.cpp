/*
 * Runs a command record by looking up the body filed under its kind's subclass tag.
 */
#include "schema/function_data.h"

#include "core/exceptions.h"
#include "persistence/type.h"
#include "schema/function_kind_table.h"

#include <typeinfo>

void FunctionData::execute(FunctionContext_s& context)
{
    // FunctionData is polymorphic, so typeid gives the record's final kind, not the root.
    const Type* kind = class_type_by_cpp_type(typeid(*this));
    const function_kinds::Execute body = function_kinds::get(kind->subclassTag);
    // A kind without a body throws before the context is touched.
    if (body == nullptr) throw NotImplementedException("The command kind " + kind->name.str() + " is not implemented.");
    body(*this, context);
}
