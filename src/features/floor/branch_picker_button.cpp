/*
 * Shows the selected branch in a pill and lets the user pick another. Both notifiers lead to
 * sync(), which renews visibility, spoken label and size; painting reads the same notifiers
 * through label(), so the button keeps no branch of its own. A tap starts the pick() coroutine,
 * which waits for the picker, writes the choice to the notifier and then runs the callback.
 */
#include "features/floor/branch_picker_button.h"

#include "core/i18n/translations.h"
#include "design/ambient_background.h"
#include "design/glass_bar_scope.h"
#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/option_picker.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"

#include <QPainter>
#include <QPointer>

namespace {
constexpr double kInsetLeft = 16;
constexpr double kInsetTop = 8;
constexpr double kInsetRight = 12;
constexpr double kInsetBottom = 8;
constexpr int kMinHeight = 48;
constexpr int kShopIcon = 18;
constexpr int kArrowIcon = 20;
constexpr double kIconGap = 8;
constexpr double kArrowGap = 4;
constexpr double kMaxWindowShare = 0.6;
constexpr double kPickerBlur = 12;
constexpr double kTintOpacity = 0.14;
}  // namespace

// The notifiers and translations are kept by reference and must outlive the button.
BranchPickerButton::BranchPickerButton(BranchesNotifier &branches, SelectedBranchNotifier &selected,
                                       const Translations &translations,
                                       std::function<void()> onChanged, QWidget *parent)
    : Pressable(parent),
      m_branches(branches),
      m_selected(selected),
      m_translations(translations),
      m_onChanged(std::move(onChanged)) {
  setFocusRadius(tokens::radius::pill);
  setPressedScale(tokens::scale::button);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  connect(&m_branches, &NotifierBase::changed, this, [this] { sync(); });
  connect(&m_selected, &NotifierBase::changed, this, [this] { sync(); });
  connect(this, &Pressable::tapped, this, [this] { pick(this); });
  // Sets the starting state without waiting for either notifier to change.
  sync();
}

// The prompt stands in both when nothing is selected and when the selected id is not in the list.
QString BranchPickerButton::label() const {
  const std::optional<QString> &id = m_selected.value();
  for (const Branch &branch : m_branches.branches())
    if (id && branch.id() == *id) return branch.name();
  return m_translations.text(TextKey(u"floor.pick_branch"));
}

void BranchPickerButton::sync() {
  // With fewer than two branches there is nothing to pick: the button hides itself (and
  // measures nothing until it has been laid out).
  const bool shown = m_branches.branches().size() >= 2;
  setTapEnabled(shown);
  if (!shown) {
    hide();
  } else if (isHidden() && parentWidget()) {
    // Shown only once it has a parent, because show() on a widget without one would open it as a
    // window of its own.
    show();
  }
  setSemanticLabel(m_translations.text(TextKey(u"floor.pick_branch")) + QStringLiteral(", ") +
                   label());
  // The name's length decides the width, so the layout has to ask for the size again; a repaint
  // alone would keep the old width.
  updateGeometry();
  update();
}

QSize BranchPickerButton::sizeHint() const {
  if (m_branches.branches().size() < 2) return {0, 0};
  const QFontMetricsF fm(theme().font(TextRole::labelLarge));
  // A name 100 px wide needs 16 + 18 + 8 + 100 + 4 + 20 + 12 = 178 px. In a window 250 px wide the
  // limit is 150, and paintContent() then elides the name.
  double width = kInsetLeft + kShopIcon + kIconGap + fm.horizontalAdvance(label()) + kArrowGap +
                 kArrowIcon + kInsetRight;
  if (const QWidget *w = window()) width = std::min(width, w->width() * kMaxWindowShare);
  const double height = std::max<double>(kMinHeight, kInsetTop + fm.height() + kInsetBottom);
  // Rounded up so that a fractional text width is not cut short and elided.
  return {int(std::ceil(width)), int(std::ceil(height))};
}

// The same as the hint, so a layout cannot squeeze the pill below it; the Maximum size policy
// keeps it from growing beyond.
QSize BranchPickerButton::minimumSizeHint() const {
  return sizeHint();
}

void BranchPickerButton::paintContent(QPainter &p, const QRectF &area) {
  if (m_branches.branches().size() < 2) return;
  const GlassPalette &pal = glass();
  const double radius = area.height() / 2;
  if (insideGlassBar(this)) {
    // Flat wash on a glass bar.
    p.setPen(Qt::NoPen);
    p.setBrush(pal.accentWash());
    p.drawRoundedRect(area, radius, radius);
  } else {
    // Glass pill.
    GlassStyle style;
    style.radius = tokens::radius::pill;
    style.blur = kPickerBlur;
    style.frosted = true;
    style.tintOpacity = kTintOpacity;
    style.shadow = false;
    paintGlass(p, area, style, pal, glassQualityOf(this), kit().shadows(),
               backdropBehind(this, area));
  }
  const QRectF inner = area.adjusted(kInsetLeft, kInsetTop, -kInsetRight, -kInsetBottom);
  kit().icons().paint(p, QRectF(inner.left(), inner.top(), kShopIcon, inner.height()),
                      QStringLiteral("storefront_rounded"), kShopIcon, pal.accentText);
  kit().icons().paint(p,
                      QRectF(inner.right() - kArrowIcon, inner.top(), kArrowIcon, inner.height()),
                      QStringLiteral("arrow_drop_down_rounded"), kArrowIcon, pal.textSecondary);
  const QFont font = theme().font(TextRole::labelLarge);
  // The text gets what the icons and gaps leave over. These are the same constants that sizeHint()
  // adds up, so both places must change together.
  const QRectF text = inner.adjusted(kShopIcon + kIconGap, 0, -(kArrowIcon + kArrowGap), 0);
  p.setFont(font);
  p.setPen(pal.text);
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(font).elidedText(label(), Qt::ElideRight, text.width()));
}

QCoro::Task<> BranchPickerButton::pick(QPointer<BranchPickerButton> self) {
  // The ids and names go into a list of their own, which the picker takes over.
  std::vector<PickerOption<QString>> options;
  for (const Branch &branch : self->m_branches.branches())
    options.push_back({branch.id(), branch.name()});
  const std::optional<QString> current = self->m_selected.value();
  const std::optional<QString> chosen = co_await showOptionPicker<QString>(
      self, std::move(options), self->m_translations.text(TextKey(u"floor.pick_branch")), current);
  // A dismissed picker gives no value. That, or picking the current branch again, ends here
  // without a callback.
  if (!self || !chosen || chosen == current) co_return;
  // The selection is written first, so the callback already finds the new branch in the notifier.
  self->m_selected.select(*chosen);
  if (self->m_onChanged) self->m_onChanged();
}
