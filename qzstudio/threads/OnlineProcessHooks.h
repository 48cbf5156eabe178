// The process queue's hooks as the program has them: the compile start fills the
// build context and runs the build thread, whose usage goes to the performance
// monitor; the mapping environment runs the variables mapping and resolves the
// watched items.
#pragma once

#include <functional>

#include "qzstudio/threads/ProcessController.h"

// `closing` answers the main frame's closing flag (none: never closing);
// `compileEnded` hears of every compile's end (the main frame's automatic test);
// `connecting` runs before each connection is made.
ProcessHooks OnlineProcessHooks(std::function<bool()> closing = {}, std::function<void(int)> compileEnded = {},
                                std::function<void()> connecting = {});
