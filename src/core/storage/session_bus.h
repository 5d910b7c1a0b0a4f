#pragma once

// Whether the D-Bus session bus can be reached at all, judged from the environment alone
// (nothing is opened): an address of unix sockets that are all missing, or no address and
// no per-user socket, cannot be. Any other address (abstract sockets, tcp) counts as reachable.
// On platforms whose secure store does not use D-Bus it is always reachable.
bool sessionBusReachable();
