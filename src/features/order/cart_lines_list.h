#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class CartLineNoteField;
class CartNotifier;
class MoneyText;
class QLabel;
class QVBoxLayout;
class QuantityStepper;
class Translations;

// The lines of a table's cart, each with its stepper (0 removes the line) and its note; only
// one product's line when `productId` is given. Rows are kept while their line lives, so a
// note being typed survives every change of the cart.
class CartLinesList : public QWidget {
  Q_OBJECT
 public:
  CartLinesList(CartNotifier &cart, const Translations &translations,
                std::optional<QString> productId = std::nullopt, QWidget *parent = nullptr);

  QStringList productIds() const;
  QuantityStepper *stepperFor(const QString &productId) const;
  CartLineNoteField *noteFieldFor(const QString &productId) const;
  MoneyText *amountFor(const QString &productId) const;
  QLabel *emptyLabel() const { return m_empty; }

 private:
  struct Row {
    QPointer<QWidget> box;
    QPointer<QuantityStepper> stepper;
    QPointer<CartLineNoteField> note;
    QPointer<MoneyText> amount;
  };
  void sync();
  Row makeRow(const QString &productId);

  CartNotifier &m_cart;
  const Translations &m_translations;
  std::optional<QString> m_productId;
  QVBoxLayout *m_layout;
  QLabel *m_empty;
  QHash<QString, Row> m_rows;
  QStringList m_order;
};
