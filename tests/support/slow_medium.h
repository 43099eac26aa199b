#pragma once
// The slow medium that tests/slow/slow_medium.sh mounts through FUSE for the command it runs: the
// test medium's tree, with every read of the files it names held for a while, as an optical
// drive holds one while it spins up or seeks; and its log of every hold.
#include <string>

namespace slow_medium {

// Its root, with a trailing backslash; empty outside slow_medium.sh.
std::wstring Root();

// The reads of welcome.exe that the medium has begun holding, and of those, the ones it has
// released.
struct Holds {
    int begun = 0, released = 0;
};
Holds OfWelcome();

} // namespace slow_medium
