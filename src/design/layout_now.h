#pragma once

// Runs every layout pass that is waiting, and those they set off, before the next frame. A
// widget whose size hint changes asks its parent for a pass on a later turn, one level of the
// page a turn, and a frame painted between those turns shows the page half laid out.
void layOutNow();
