#pragma once

#include "core/state/notifier.h"

#include <QDateTime>

#include <functional>
#include <utility>

// reportClockProvider: where every report computation reads the current local time. Tests
// put a fixed clock in place; a new clock recomputes what read the old one.
class ReportClock : public NotifierBase {
 public:
  QDateTime now() const { return m_source ? m_source() : QDateTime::currentDateTime(); }

  void setSource(std::function<QDateTime()> source) {
    m_source = std::move(source);
    emit changed();
  }

 private:
  std::function<QDateTime()> m_source;
};
