/*
 * Lays out a branch's texts and state badge as child widgets and paints the mark and the chevron
 * itself. The row layout leaves empty space at both ends, and paintContent() draws into that
 * space, so the two must use the same constants. Colours come from the current theme: kitChanged()
 * recolours the badge, while the painted parts read the theme on each paint.
 */
#include "features/branches/branch_card.h"

#include "core/i18n/translations.h"
#include "design/kit_context.h"
#include "design/kit_label.h"
#include "design/pill_badge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kBranchCardMinHeight = 64;
constexpr int kBranchMark = 30;
constexpr int kBranchMarkIcon = 18;
constexpr double kBranchMarkRadius = 8;
constexpr int kBranchCardInset = 16;
constexpr int kBranchCardGap = 14;
constexpr int kBranchChevron = 20;
constexpr int kBranchNameWeight = 600;
constexpr QRgb kBranchOpenGreen = 0xFF2FB67C;
}  // namespace

// stateText() and addressText() already run in the initialiser list, so m_branch and
// m_translations must stay declared ahead of the labels and the badge. The name and slug are read
// from m_branch because the parameter has been moved from. The translations are held by reference
// and must outlive the card.
BranchCard::BranchCard(BranchDetails branch, const Translations &translations, QWidget *parent)
    : Pressable(parent),
      m_branch(std::move(branch)),
      m_translations(translations),
      m_name(new KitLabel(m_branch.name(), TextRole::bodyLarge)),
      m_slug(new KitLabel(QStringLiteral("/") + m_branch.slug(), TextRole::bodySmall,
                          KitLabel::Tone::secondary)),
      m_address(new KitLabel(addressText(), TextRole::bodySmall, KitLabel::Tone::secondary)),
      m_state(new PillBadge(stateText(), QColor())) {
  setObjectName(QStringLiteral("branchCard"));
  setFocusRadius(tokens::radius::card);
  setPressedScale(tokens::scale::row);
  setMinimumHeight(kBranchCardMinHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_name->setWeight(kBranchNameWeight);
  m_name->setMaxLines(1);
  m_address->setMaxLines(2);
  m_slug->setTextDirection(Qt::LeftToRight);  // "/slug" under right-to-left too
  // Lets a press on the badge reach the card beneath it.
  m_state->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto *row = new QHBoxLayout(this);
  // Spacings rather than margins: a box layout mirrors them under right-to-left.
  row->setContentsMargins(0, 10, 0, 10);
  row->setSpacing(12);
  // Room for the painted mark: 16 + 30 + 14 = 60 pixels before the texts.
  row->addSpacing(kBranchCardInset + kBranchMark + kBranchCardGap);
  auto *column = new QVBoxLayout;
  column->setSpacing(2);
  column->addWidget(m_name);
  column->addWidget(m_slug);
  column->addWidget(m_address);
  row->addLayout(column, 1);
  row->addWidget(m_state, 0, Qt::AlignVCenter);
  // Room for the painted chevron: 16 + 20 + 8 = 44 pixels after the badge.
  row->addSpacing(kBranchCardInset + kBranchChevron + 8);

  QStringList label{m_branch.name(), QStringLiteral("/") + m_branch.slug(), stateText()};
  const QString address = m_branch.address().value_or(QString()).trimmed();
  // The spoken label leaves out a blank address instead of reading the placeholder that
  // addressText() shows.
  if (!address.isEmpty()) label << address;
  setSemanticLabel(label.join(QStringLiteral(", ")));
  // The badge was made with an invalid colour, so it is given its real one here.
  kitChanged();
}

QString BranchCard::stateText() const {
  return m_translations.text(m_branch.isActive() ? TextKey(u"branches.open")
                                                 : TextKey(u"branches.paused"));
}

// An address of spaces only counts as missing, just like an unset one.
QString BranchCard::addressText() const {
  const QString address = m_branch.address().value_or(QString()).trimmed();
  return address.isEmpty() ? m_translations.text(TextKey(u"branches.no_address")) : address;
}

void BranchCard::kitChanged() {
  m_state->setColour(m_branch.isActive() ? glass().readable(QColor::fromRgba(kBranchOpenGreen))
                                         : glass().readable(glass().textSecondary));
  Pressable::kitChanged();
}

void BranchCard::paintContent(QPainter &p, const QRectF &area) {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Painting is not mirrored the way the layout is, so both positions are worked out by direction.
  // In an area from 0 to 400 the mark starts at 16, or at 400 - 16 - 30 = 354 under right-to-left;
  // the chevron starts at 364, or at 16.
  const double markX =
      rtl ? area.right() - kBranchCardInset - kBranchMark : area.left() + kBranchCardInset;
  const QRectF mark(markX, area.center().y() - kBranchMark / 2.0, kBranchMark, kBranchMark);
  // Mark.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(glass().accent);
  p.drawRoundedRect(mark, kBranchMarkRadius, kBranchMarkRadius);
  kit().icons().paint(p, mark, QStringLiteral("storefront_rounded"), kBranchMarkIcon,
                      QColor(Qt::white));
  // Chevron.
  const double chevronX =
      rtl ? area.left() + kBranchCardInset : area.right() - kBranchCardInset - kBranchChevron;
  kit().icons().paint(
      p, QRectF(chevronX, area.center().y() - kBranchChevron / 2.0, kBranchChevron, kBranchChevron),
      rtl ? QStringLiteral("chevron_left_rounded") : QStringLiteral("chevron_right_rounded"),
      kBranchChevron, glass().textSecondary);
}
