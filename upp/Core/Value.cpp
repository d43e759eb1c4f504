/*
 * Void, INT_NULL and the empty text all count as Null; a text converts to INT_NULL, and a Null
 * integer or void to the empty text.
 */
#include "Core.h"

namespace Upp {

const Nuller Null;

bool Value::IsNull() const
{
	if(IsVoid())
		return true;
	if(IsInt())
		return std::get<int>(data) == INT_NULL;
	return std::get<String>(data).IsEmpty();
}

Value::operator int() const
{
	return IsInt() ? std::get<int>(data) : INT_NULL;
}

Value::operator String() const
{
	if(IsString())
		return std::get<String>(data);
	if(IsInt() && !Upp::IsNull(std::get<int>(data)))
		return FormatInteger(std::get<int>(data));
	return String();
}

}
