#pragma once

#include "date_time.h"
#include "model_enum.h"
#include "value_record.h"

#include <ostream>
#include <variant>

// GoogleTest finds these by argument-dependent lookup, so a failing comparison of records
// prints their text forms instead of bytes.
template <class T>
requires GeneratedRecord<T> || ModelEnum<T>
void PrintTo(const T &value, std::ostream *os) {
  *os << toString(value).toStdString();
}

template <GeneratedRecord... Rs>
void PrintTo(const std::variant<Rs...> &value, std::ostream *os) {
  *os << toString(value).toStdString();
}

inline void PrintTo(const DateTime &value, std::ostream *os) {
  *os << value.toString().toStdString();
}
