#pragma once

#include "core/realtime/realtime_event.h"
#include "models/json.h"

#include <QString>

#include <optional>

class QWidget;
class StateScope;
class Translations;

// The text of one ready item: its quantity, "× " and its product name ("2× Latte"). A field
// that is missing or null is left out, never printed; an item without a name gives nothing.
QString readyItemLabel(const Json &item);

// The named arguments of "kitchen.ready_toast".
struct ReadyToastArgs {
  QString items;
  QString table;

  bool operator==(const ReadyToastArgs &) const = default;
};

// The arguments for an event that tells items became ready; none for any other event.
std::optional<ReadyToastArgs> readyToastArgs(const RealtimeEvent &event);

// The notice's text, trimmed.
QString readyToastText(const ReadyToastArgs &args, const Translations &translations);

// The handler of the shell's realtime listener: for items that became ready, a toast over
// `shell` and, unless the ready chime is muted, the chime. Events of every branch count.
void showReadyToast(QWidget *shell, StateScope &scope, const std::optional<RealtimeEvent> &event);
