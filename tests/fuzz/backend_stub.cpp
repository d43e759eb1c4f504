// The two system services the Core package asks of the back end, without a back end:
// the fuzzer links only Core.

#include <Core/Core.h>
#include <CtrlCore/Backend.h>

namespace Upp {
namespace Backend {

String GetExeFilePath()
{
	return "/nonexistent/quimbrel";
}

Vector<String> GetEnvironmentStrings()
{
	return Vector<String>();
}

}
}
