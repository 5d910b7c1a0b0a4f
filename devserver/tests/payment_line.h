#pragma once

#include "http_exchange.h"

// One payment line of a close request.
inline Json pay(const char *method, qint64 amount) {
  return {{"method", method}, {"amount", amount}};
}
