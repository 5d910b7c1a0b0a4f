#pragma once

// Without a session bus address, the D-Bus library starts a bus of its own through
// `dbus-launch` when a display is set: a process that outlives the client, costs tens of
// milliseconds at start and holds no secret store anyway. When neither an address nor the
// per-user bus socket exists, this points the client at no bus at all, so the secure store
// reports itself unavailable at once. Call before anything talks to D-Bus.
void keepSessionBusFromAutolaunching();
