#pragma once

#include "framework/ScriptResult.h"

namespace layouthost {

// The host answers with the framework's result of a script run.
using ScriptResult = ::ScriptResult;

} // namespace layouthost
