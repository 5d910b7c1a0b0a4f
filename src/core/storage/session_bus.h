#pragma once

// Whether the D-Bus session bus can be reached at all, judged from the environment alone
// (nothing is opened): an address with no unix socket that is there ("disabled:", tcp, paths
// that are all missing), or no address and no per-user socket, cannot be. A unix socket that
// cannot be checked without connecting (abstract, dir, runtime) counts as reachable.
// On platforms whose secure store does not use D-Bus it is always reachable.
bool sessionBusReachable();
