#pragma once

#include <QtGlobal>

// The resident memory of this process in KiB, from the kernel's own count; -1 where the
// kernel does not say.
qint64 residentKiB();

