#pragma once

#include "design/glass_painter.h"

// The strong, 20-padded glass of the cards on the security and deletion pages.
GlassStyle securityCardStyle();
