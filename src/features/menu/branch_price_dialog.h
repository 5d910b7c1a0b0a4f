#pragma once

#include "features/menu/sheet_action.h"
#include "models/product.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class GlassButton;
class GlassTextField;
class MenuScreen;
class ModalSurface;
class Translations;

// What closing the branch price sheet asks for.
struct BranchPriceChange {
  enum class Kind { nothing, set, clear, invalid };
  Kind kind = Kind::nothing;
  qint64 priceOverride = 0;  // for set
  bool operator==(const BranchPriceChange &) const = default;
};

// An empty input or "remove" clears; the base price counts as no override; an override is
// sent only when it changes something.
BranchPriceChange branchPriceChange(const Product &product, SheetAction action,
                                    const QString &input);

// The sheet's content: the base price, the branch's price field, its hint and the buttons.
class BranchPriceSheet : public QWidget {
  Q_OBJECT
 public:
  BranchPriceSheet(const Product &product, const Translations &translations, ModalSurface &surface,
                   QWidget *parent = nullptr);

  GlassTextField *priceField() const { return m_field; }
  GlassButton *saveButton() const { return m_save; }
  GlassButton *clearButton() const { return m_clear; }

 private:
  GlassTextField *m_field;
  GlassButton *m_save;
  GlassButton *m_clear = nullptr;
};

// Opens the branch's price of a product and sends what the user chose.
QCoro::Task<> showBranchPriceDialog(QPointer<MenuScreen> page, QString branchId, Product product);
