// Timing marks of the start, read by scripts/startup-bench.sh --marks. Built with
// -DMURVANE_STARTUP_MARKS=ON, each mark tells a debugger (Wine's +debugstr
// channel) which program reached which step how many milliseconds after its
// process was created: "startup-mark <exe name> <ms> <step>". In every other
// build a mark is nothing at all.
#pragma once

namespace platform {

#ifdef MURVANE_STARTUP_MARKS
void startupMark(const char* step);
#else
inline void startupMark(const char*) {}
#endif

}  // namespace platform
