#pragma once

#include <cstddef>

// Has the kernel bring in, in one pass, the pages of memory that is about to be written for the
// first time (a large image, the heap the start grows into). A page brought in by a fault on
// first write costs several times what it costs this way. Changes no byte of the range, which
// may start and end inside pages of other data; does nothing where the kernel cannot.
void bringPagesIn(const void *start, std::size_t bytes);
