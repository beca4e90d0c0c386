#include "schema/function_data.h"

#include "core/exceptions.h"

void FunctionData::execute(FunctionContext_s&)
{
    throw NotImplementedException();
}
