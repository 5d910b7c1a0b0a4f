/*
 * Draws one staff account as a tappable row. The constructor does the text work once: it fills
 * labels and badges from the member and joins the main texts into one semantic label, so a changed
 * account needs a new card. The layout leaves a gap at the trailing edge, and paintContent() draws
 * the chevron into it according to the layout direction.
 */
#include "features/staff/staff_member_card.h"

#include "core/i18n/translations.h"
#include "design/colour_math.h"
#include "design/flow_layout.h"
#include "design/glass_palette.h"
#include "design/kit_context.h"
#include "design/kit_label.h"
#include "features/staff/staff_avatar.h"
#include "features/staff/staff_badge.h"
#include "features/staff/staff_display.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kStaffCardMinHeight = 64;
constexpr int kStaffCardAvatar = 40;
constexpr int kStaffCardInset = 16;
constexpr int kStaffCardChevron = 20;
constexpr int kStaffCardTitleWeight = 600;
constexpr double kStaffChevronOpacity = 0.6;
}  // namespace

StaffMemberCard::StaffMemberCard(StaffMember member, const QList<Branch> &branches, bool isMe,
                                 const Translations &t, QWidget *parent)
    : Pressable(parent), m_member(std::move(member)) {
  setObjectName(QStringLiteral("staffMemberCard"));
  setFocusRadius(tokens::radius::card);
  setPressedScale(tokens::scale::row);
  setMinimumHeight(kStaffCardMinHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

  const QString title =
      isMe ? t.text(TextKey(u"staff.me"), {{QStringLiteral("name"), m_member.name()}})
           : m_member.name();
  m_title = new KitLabel(title, TextRole::bodyLarge);
  m_title->setWeight(kStaffCardTitleWeight);
  m_title->setMaxLines(1);
  auto *email = new KitLabel(m_member.email(), TextRole::bodySmall, KitLabel::Tone::secondary);
  email->setMaxLines(1);

  auto *tags = new QWidget;
  auto *flow = new FlowLayout(8, 4, tags);
  flow->setContentsMargins(0, 2, 0, 0);
  const Role role = m_member.role();
  const QString roleLabel = staffRoleLabel(role, t);
  // The badge takes a function from palette to colour, so role is captured by value and does not
  // depend on this constructor's locals.
  flow->addWidget(
      new StaffBadge(roleLabel, [role](const GlassPalette &p) { return roleColor(p, role); }));
  // For roles other than custom no count is shown and m_permissionCount stays empty.
  if (role == Role::custom) {
    m_permissionCount =
        t.text(TextKey(u"staff.perm_count"),
               {{QStringLiteral("n"), QString::number(m_member.permissions().size())}});
    flow->addWidget(
        new KitLabel(m_permissionCount, TextRole::bodySmall, KitLabel::Tone::secondary));
  }
  const StaffStatus status = staffStatusBadge(m_member, t);
  // An active account with no pending password change gets no badge and statusShown() stays empty,
  // but its status label still goes into the semantic text below.
  if (!m_member.active() || m_member.mustChangePassword()) {
    m_statusShown = status.label;
    flow->addWidget(new StaffBadge(status.label, status.colour));
  }
  m_branches = new KitLabel(branchSummary(m_member, branches, t), TextRole::bodySmall,
                            KitLabel::Tone::secondary);
  m_branches->setMaxLines(2);
  flow->addWidget(m_branches);
  // Qt then skips this widget and its children for mouse events, so a tap on a badge reaches the
  // card underneath.
  tags->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 10, 0, 10);
  row->setSpacing(12);
  row->addSpacing(kStaffCardInset);
  row->addWidget(new StaffAvatar(m_member, kStaffCardAvatar), 0, Qt::AlignVCenter);
  auto *column = new QVBoxLayout;
  column->setSpacing(2);
  column->addWidget(m_title);
  column->addWidget(email);
  column->addWidget(tags);
  row->addLayout(column, 1);
  // Keeps 20 + 16 = 36 pixels free at the trailing end: the chevron is painted, not laid out, and
  // long text would otherwise run under it.
  row->addSpacing(kStaffCardChevron + kStaffCardInset);

  m_semantic =
      QStringList{title, m_member.email(), roleLabel, status.label, m_branches->text()}.join(
          QStringLiteral(", "));
  setSemanticLabel(m_semantic);
}

QString StaffMemberCard::title() const {
  return m_title->text();
}

QString StaffMemberCard::branchText() const {
  return m_branches->text();
}

void StaffMemberCard::paintContent(QPainter &p, const QRectF &area) {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // With an area from 0 to 300, x is 300 - 16 - 20 = 264 left to right, and 16 right to left.
  const double x =
      rtl ? area.left() + kStaffCardInset : area.right() - kStaffCardInset - kStaffCardChevron;
  // Chevron.
  kit().icons().paint(
      p,
      QRectF(x, area.center().y() - kStaffCardChevron / 2.0, kStaffCardChevron, kStaffCardChevron),
      rtl ? QStringLiteral("chevron_left_rounded") : QStringLiteral("chevron_right_rounded"),
      kStaffCardChevron, withAlpha(glass().textSecondary, kStaffChevronOpacity));
}
