#pragma once

#include <QObject>

// The landing signal of a SharedFlight; templates cannot carry Q_OBJECT.
class FlightSignal : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void landed();
};
