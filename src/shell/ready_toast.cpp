/*
 * Turns a realtime event into a toast and a chime. showReadyToast runs the steps in order:
 * readyToastArgs filters the event and gathers its labels, readyToastText puts them into the
 * translated sentence, and the result is shown. The JSON helpers answer a missing or unsuitable
 * field with null or nullopt, so a malformed event ends the chain quietly or loses only the part
 * concerned.
 */
#include "shell/ready_toast.h"

#include "core/audio/chime_player.h"
#include "core/audio/mute_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/toast.h"

#include <QStringList>

#include <cmath>

namespace {

// A JSON value as the plain text a person reads; none for null, objects, lists and booleans.
std::optional<QString> plainText(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return QString::fromStdString(value->get<std::string>());
  if (value->is_number_integer()) return QString::number(value->get<qint64>());
  if (value->is_number_unsigned()) return QString::number(value->get<quint64>());
  if (value->is_number_float()) {
    const double number = value->get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    // Fifteen significant digits hide binary rounding: 2.0 prints as 2, and 0.1 + 0.2 as 0.3.
    return QString::number(number, 'g', 15);
  }
  return std::nullopt;
}

// Returns a pointer into `object`, valid only while that value lives unchanged; null when the key
// is absent or `object` is not a JSON object.
const Json *field(const Json &object, const char *key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

QString readyItemLabel(const Json &item) {
  const QString name = plainText(field(item, "product_name")).value_or(QString()).trimmed();
  // Trimming comes first, so a name of blanks alone counts as missing.
  if (name.isEmpty()) return {};
  const std::optional<QString> quantity = plainText(field(item, "quantity"));
  if (!quantity || quantity->trimmed().isEmpty()) return name;
  return quantity->trimmed() + QStringLiteral("× ") + name;
}

std::optional<ReadyToastArgs> readyToastArgs(const RealtimeEvent &event) {
  if (event.type != QLatin1String("order_item.prep_changed")) return std::nullopt;
  const Json *status = field(event.data, "status");
  // The type is checked before the read, because get throws on a value that is not a string.
  if (!status || !status->is_string() || status->get<std::string>() != "ready") return std::nullopt;
  const Json *items = field(event.data, "items");
  QStringList labels;
  if (items && items->is_array())
    for (const Json &item : *items)
      if (const QString label = readyItemLabel(item); !label.isEmpty()) labels << label;
  // Without a single usable label there is no notice, whereas missing table names only leave
  // `table` empty.
  if (labels.isEmpty()) return std::nullopt;

  QStringList tables;
  if (const Json *names = field(event.data, "table_names"); names && names->is_array())
    for (const Json &name : *names)
      if (const std::optional<QString> text = plainText(&name); text && !text->trimmed().isEmpty())
        tables << text->trimmed();
  return ReadyToastArgs{labels.join(QStringLiteral(", ")), tables.join(QStringLiteral(", "))};
}

QString readyToastText(const ReadyToastArgs &args, const Translations &translations) {
  // An empty `table` can leave a blank at either end of the filled sentence, hence the trim.
  return translations
      .text(TextKey(u"kitchen.ready_toast"),
            {{QStringLiteral("items"), args.items}, {QStringLiteral("table"), args.table}})
      .trimmed();
}

void showReadyToast(QWidget *shell, StateScope &scope, const std::optional<RealtimeEvent> &event) {
  if (!shell || !event) return;
  const std::optional<ReadyToastArgs> args = readyToastArgs(*event);
  if (!args) return;
  showToast(shell, readyToastText(*args, scope.read<Translations>()));
  // Muting silences only the chime; the toast is already shown. The switch is read for each event,
  // so a change counts from the next one.
  if (!scope.read<ReadyMuteNotifier>().value()) scope.read<ChimePlayer>().playChime();
}
