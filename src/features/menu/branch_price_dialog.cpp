/*
 * Sets or clears the price one branch has for a product. showBranchPriceDialog() opens a
 * BranchPriceSheet, whose controls close the surface with a SheetAction stored as an int, while
 * the typed text travels separately in a shared string. branchPriceChange() turns the two into a
 * decision, and only set and clear go on to the repository. The outcome is shown as a toast, and a
 * success also invalidates the branch's products.
 */
#include "features/menu/branch_price_dialog.h"

#include "core/api/error_message.h"
#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/app_theme.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/money_input.h"
#include "design/money_text.h"
#include "design/toast.h"
#include "features/menu/branch_price_tag.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/menu_admin_repository.h"
#include "features/menu/menu_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kBranchSheetGap = 12;

// Texts with arguments are made outside the coroutine (GCC 12 and QStringLiteral).
QString branchPriceTitle(const Translations &tr, const QString &name) {
  return tr.text(TextKey(u"menu.branch_price_title"), {{QStringLiteral("name"), name}});
}
QString invalidPriceText(const Translations &tr) {
  return tr.text(TextKey(u"errors.invalid_price"));
}
QString savedText(const Translations &tr) {
  return tr.text(TextKey(u"common.saved"));
}
}  // namespace

// Decides without side effects what a closed sheet asks for. With a price of 500 and an override
// of 450, saving 400 gives set, while saving 500 or an empty field gives clear. Without an
// override, those last two give nothing.
BranchPriceChange branchPriceChange(const Product &product, SheetAction action,
                                    const QString &input) {
  using Kind = BranchPriceChange::Kind;
  std::optional<qint64> wanted;
  // Any action other than save skips the parsing, so unreadable text in the field cannot block a
  // removal.
  if (action == SheetAction::save && !input.trimmed().isEmpty()) {
    // The field is filled with the locale's digits, so they are turned back into Latin ones before
    // parsing.
    wanted = parseMoneyText(latinDigits(input));
    if (!wanted) return {Kind::invalid, 0};
    // The base price is not stored as an override; dropping it here leads to the clear or nothing
    // result below.
    if (*wanted == product.price()) wanted.reset();
  }
  if (wanted) return {Kind::set, *wanted};
  // Clearing is sent only when the branch has a price of its own.
  return product.priceOverride() ? BranchPriceChange{Kind::clear, 0} : BranchPriceChange{};
}

BranchPriceSheet::BranchPriceSheet(const Product &product, const Translations &tr,
                                   ModalSurface &surface, QWidget *parent)
    : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kBranchSheetGap);
  auto *baseRow = new QHBoxLayout;
  // Themed labels: the sheet is built before it joins the window, whose theme it then follows.
  auto *baseLabel = new KitLabel(tr.text(TextKey(u"menu.base_price")), TextRole::bodyMedium,
                                 KitLabel::Tone::secondary);
  baseRow->addWidget(baseLabel, 1);
  baseRow->addWidget(new MoneyText(product.price()));
  column->addLayout(baseRow);

  m_field = new GlassTextField(tr.text(TextKey(u"menu.branch_price")),
                               QStringLiteral("storefront_rounded"));
  // Without an override the field starts empty, and saving it that way changes nothing.
  if (product.priceOverride())
    m_field->setText(localDigits(formatMoneyInput(*product.priceOverride()), tr.locale()));
  m_field->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // The done key closes with the same result as the save button. The surface is also the
  // connection's context, so the lambda cannot run after the surface it refers to is destroyed.
  connect(m_field, &GlassTextField::submitted, &surface,
          [&surface] { surface.close(QVariant::fromValue(int(SheetAction::save))); });
  column->addWidget(m_field);
  auto *hint = new KitLabel(tr.text(TextKey(u"menu.branch_price_hint")), TextRole::bodySmall,
                            KitLabel::Tone::secondary);
  column->addWidget(hint);

  m_save = new GlassButton(tr.text(TextKey(u"common.save")), GlassButtonVariant::primary);
  connect(m_save, &Pressable::tapped, &surface,
          [&surface] { surface.close(QVariant::fromValue(int(SheetAction::save))); });
  column->addWidget(m_save);
  // Offered only when there is an override, as branchPriceChange() would answer a removal with
  // nothing otherwise.
  if (product.priceOverride()) {
    m_clear =
        new GlassButton(tr.text(TextKey(u"menu.branch_price_clear")), GlassButtonVariant::ghost);
    connect(m_clear, &Pressable::tapped, &surface,
            [&surface] { surface.close(QVariant::fromValue(int(SheetAction::remove))); });
    column->addWidget(m_clear);
  }
}

QCoro::Task<> showBranchPriceDialog(QPointer<MenuScreen> page, QString branchId, Product product) {
  if (!page) co_return;
  StateScope &scope = page->scope();
  const Translations &tr = scope.read<Translations>();
  // Shared between the sheet's handler and this coroutine, so the text can still be read once the
  // sheet is gone.
  auto input = std::make_shared<QString>();
  // Named locals: GCC 12 mishandles temporaries with captures inside a co_await expression.
  const QString title = branchPriceTitle(tr, product.name());
  SheetBuilder builder = [&tr, product, input](ModalSurface &surface) -> QWidget * {
    // The constructor fills the field before the changed signal is connected below, so the
    // starting text is copied by hand. Without that copy, saving an untouched override would read
    // as empty text and clear it.
    auto *sheet = new BranchPriceSheet(product, tr, surface);
    *input = sheet->priceField()->text();
    QObject::connect(sheet->priceField(), &GlassTextField::changed, sheet,
                     [input](const QString &text) { *input = text; });
    return sheet;
  };
  const std::optional<QVariant> closed = co_await showAdaptiveSheet(page, title, builder);
  // The page may be destroyed during either wait, so it is checked after both. Without a result
  // there is no action to carry out.
  if (!page || !closed) co_return;
  // Judged against the product as it was when the sheet opened.
  const BranchPriceChange change = branchPriceChange(product, SheetAction(closed->toInt()), *input);
  switch (change.kind) {
    case BranchPriceChange::Kind::nothing:
      co_return;
    case BranchPriceChange::Kind::invalid:
      showToast(page, invalidPriceText(tr), true);
      co_return;
    case BranchPriceChange::Kind::set:
    case BranchPriceChange::Kind::clear:
      break;
  }
  // Stays empty for clear, which lets both kinds share one request.
  std::optional<qint64> priceOverride;
  if (change.kind == BranchPriceChange::Kind::set) priceOverride = change.priceOverride;
  const Result<Product> result = co_await scope.read<MenuAdminRepository>().setBranchPrice(
      branchId, product.id(), priceOverride);
  if (!page) co_return;
  if (result.isSuccess()) {
    // Done only on success; a refused change leaves the branch's products as they are.
    scope.read<BranchProductsFamily>().invalidate(branchId);
    showToast(page, savedText(tr));
  } else {
    showToast(page, errorMessage(*result.error(), tr), true);
  }
}
