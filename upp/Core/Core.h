#pragma once
// The stand-in framework's Core package.

#include <string>

namespace Upp {
typedef unsigned char  byte;
typedef unsigned int   dword;
}

#include "String.h"
#include "Value.h"
#include "Vector.h"
#include "Callback.h"
#include "App.h"
#include "TranslationFile.h"
#include "Lang.h"
