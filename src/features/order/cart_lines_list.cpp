#include "features/order/cart_lines_list.h"

#include "core/i18n/translations.h"
#include "design/kit_context.h"
#include "design/kit_widget.h"
#include "design/money_text.h"
#include "design/quantity_stepper.h"
#include "design/themed_label.h"
#include "features/order/cart_line_note_field.h"
#include "features/order/cart_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kEmptyInset = 24;
constexpr int kNoteGap = 8;
constexpr int kDividerHeight = 24;

// A 24 px band with the divider line across its middle.
class LineDivider : public KitWidget {
 public:
  LineDivider() { setFixedHeight(kDividerHeight); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(QRectF(0, height() / 2.0, width(), 1), glass().divider);
  }
};

}  // namespace

CartLinesList::CartLinesList(CartNotifier &cart, const Translations &translations,
                             std::optional<QString> productId, QWidget *parent)
    : QWidget(parent),
      m_cart(cart),
      m_translations(translations),
      m_productId(std::move(productId)) {
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  m_empty = new ThemedLabel(m_translations.text(TextKey(u"order.cart_empty")), TextRole::bodyMedium,
                            &GlassPalette::textSecondary);
  m_empty->setContentsMargins(kEmptyInset, kEmptyInset, kEmptyInset, kEmptyInset);
  m_empty->setAlignment(Qt::AlignCenter);
  m_layout->addWidget(m_empty);
  // The rows keep their own height at the top of a taller panel.
  m_layout->addStretch(1);
  connect(&m_cart, &NotifierBase::changed, this, [this] { sync(); });
  sync();
}

CartLinesList::Row CartLinesList::makeRow(const QString &productId) {
  const CartLine *line = m_cart.value().lines().find(productId);
  Row row;
  row.box = new QWidget;
  auto *column = new QVBoxLayout(row.box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *top = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(0);
  // Name and price together, centred beside the stepper.
  texts->addStretch(1);
  // A long name wraps: the stepper beside it keeps its place inside the panel.
  auto *name = new ThemedLabel(line->product().name(), TextRole::titleSmall, &GlassPalette::text);
  name->setWordWrap(true);
  texts->addWidget(name);
  row.amount = new MoneyText(line->product().priceInForce() * line->quantity());
  row.amount->setTextStyle(TextRole::bodySmall);
  texts->addWidget(row.amount);
  texts->addStretch(1);
  top->addLayout(texts, 1);
  row.stepper = new QuantityStepper(int(line->quantity()), 0, int(CartNotifier::maxQuantity));
  connect(row.stepper, &QuantityStepper::changed, this,
          [this, productId](int value) { m_cart.setQuantity(productId, value); });
  top->addWidget(row.stepper, 0, Qt::AlignVCenter);
  column->addLayout(top);
  column->addSpacing(kNoteGap);
  row.note = new CartLineNoteField(line->note(), m_translations.text(TextKey(u"order.note")));
  connect(row.note, &GlassTextField::changed, this,
          [this, productId](const QString &text) { m_cart.setNote(productId, text); });
  column->addWidget(row.note);
  column->addWidget(new LineDivider);
  return row;
}

void CartLinesList::sync() {
  QStringList ids;
  for (const auto &[id, line] : m_cart.value().lines())
    if (!m_productId || id == *m_productId) ids << id;
  // Rows of removed lines go; rows of kept lines stay with their note field.
  for (auto it = m_rows.begin(); it != m_rows.end();) {
    if (ids.contains(it.key())) {
      ++it;
      continue;
    }
    if (it->box) it->box->deleteLater();
    it = m_rows.erase(it);
  }
  for (const QString &id : ids) {
    if (!m_rows.contains(id)) m_rows.insert(id, makeRow(id));
    const CartLine *line = m_cart.value().lines().find(id);
    Row &row = m_rows[id];
    row.stepper->setValue(int(line->quantity()));
    row.amount->setAmount(line->product().priceInForce() * line->quantity());
    // The cart takes no edits while its order is sent: a note typed then would show in the
    // field and never reach the kitchen.
    row.note->input()->setReadOnly(m_cart.value().sending());
  }
  if (ids != m_order) {
    for (const QString &id : ids) m_layout->removeWidget(m_rows[id].box);
    // After the empty text, before the closing stretch.
    int at = 1;
    for (const QString &id : ids) m_layout->insertWidget(at++, m_rows[id].box);
    m_order = ids;
  }
  m_empty->setVisible(ids.isEmpty());
}

QStringList CartLinesList::productIds() const {
  return m_order;
}

QuantityStepper *CartLinesList::stepperFor(const QString &productId) const {
  return m_rows.value(productId).stepper.data();
}

CartLineNoteField *CartLinesList::noteFieldFor(const QString &productId) const {
  return m_rows.value(productId).note.data();
}

MoneyText *CartLinesList::amountFor(const QString &productId) const {
  return m_rows.value(productId).amount.data();
}
