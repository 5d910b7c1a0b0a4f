/*
 * Holds one ticket line as a value: the data sits in a single Fields struct behind read-only
 * accessors. It is filled whole by the constructor or fromJson, and a change of state yields a new
 * object.
 */
#pragma once

#include "features/kitchen/station.h"
#include "models/json.h"
#include "models/prep_status.h"
#include "models/value_record.h"

#include <QString>

#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// One line of a kitchen ticket.
class KitchenItem {
 public:
  // fromJson fills this by position, so the order of the members matters: swapping id and
  // productName would still compile but mix up their values.
  struct Fields {
    QString id;
    QString productName;
    qint64 quantity = 0;
    QString note;
    Station station = Station::kitchen;
    PrepStatus prepStatus = PrepStatus::queued;
    bool cancelled = false;
    // Kept apart from the cancelled flag: a reason can be present while the flag is false, and the
    // reverse.
    std::optional<QString> cancelReason;
  };

  static constexpr std::string_view recordName = "KitchenItem";
  // A new member of Fields needs an entry here too, or code that walks this list misses it. The
  // names are those of the members, not the JSON keys: "productName" here, "product_name" there.
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("productName", &Fields::productName),
                      field("quantity", &Fields::quantity),
                      field("note", &Fields::note),
                      field("station", &Fields::station),
                      field("prepStatus", &Fields::prepStatus),
                      field("cancelled", &Fields::cancelled),
                      field("cancelReason", &Fields::cancelReason)};
  }

  KitchenItem() = default;
  explicit KitchenItem(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid KitchenItem.
  static KitchenItem fromJson(const Json &json);

  // The accessors that return references point into this object, so they must not outlive it.
  const QString &id() const { return m_fields.id; }
  const QString &productName() const { return m_fields.productName; }
  qint64 quantity() const { return m_fields.quantity; }
  const QString &note() const { return m_fields.note; }
  Station station() const { return m_fields.station; }
  PrepStatus prepStatus() const { return m_fields.prepStatus; }
  bool cancelled() const { return m_fields.cancelled; }
  const std::optional<QString> &cancelReason() const { return m_fields.cancelReason; }

  // A copy in another preparation state.
  KitchenItem withPrepStatus(PrepStatus status) const;

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
