#pragma once

#include <stdexcept>

// The one failure of reading a record from JSON; its text names the record and the key.
// Repository calls turn it into a generic error carrying that text.
class ModelReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
