/*
 * Shows staff rights as grouped check box rows and reports each accepted tap as a complete new
 * selection. The editor builds one row per right from permissionGroups(), and refresh() pushes
 * ticked, implied and editable into every row. A tap runs through tapped(), which works on a copy
 * of m_permissions, normalises it and passes it to the callback. The rows change after that only
 * once the owner calls setPermissions(), so an owner that ignores the callback leaves the boxes as
 * they were.
 */
#include "features/staff/permission_editor.h"

#include "core/i18n/translations.h"
#include "design/app_fonts.h"
#include "design/glass_palette.h"
#include "design/kit_context.h"
#include "design/kit_label.h"
#include "design/section_label.h"
#include "features/staff/permission_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kPermissionRowHeight = 48;
constexpr int kPermissionBox = 22;
constexpr int kPermissionInset = 4;
constexpr int kPermissionGap = 12;
constexpr double kGroupCaptionSpacing = 0.6;
constexpr int kGroupGap = 12;

// The group's caption: upper case in secondary text, a little spaced.
class PermissionGroupCaption : public KitWidget {
 public:
  explicit PermissionGroupCaption(const QString &text) : m_label(new QLabel(text.toUpper())) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kGroupGap, 0, 4);
    layout->addWidget(m_label);
    kitChanged();
  }

 protected:
  // Runs from the constructor as well as on kit changes, so m_label has to exist first. The font
  // is fitted to the label's actual text by fontForText, after the letter spacing has been set on
  // it.
  void kitChanged() override {
    QFont font = captionFont(theme(), {});
    font.setLetterSpacing(QFont::AbsoluteSpacing, kGroupCaptionSpacing);
    m_label->setFont(fontForText(font, m_label->text()));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, glass().textSecondary);
    m_label->setPalette(pal);
    KitWidget::kitChanged();
  }

 private:
  QLabel *m_label;
};

// Joins a prefix ending in a dot with the right's text key, so the same right finds its name under
// "perms." and its hint under "perms_hint.".
QString permissionText(const char *prefix, Permission permission, const Translations &texts) {
  return texts.text(TextKey::composed(QString::fromLatin1(prefix) + permissionTextKey(permission)));
}
}  // namespace

// The subtitle starts empty and the row has no accessible state yet; the first setState() fills in
// both. The translations are kept by reference and read again on each setState(), so they must
// outlive the row.
PermissionRow::PermissionRow(Permission permission, const Translations &translations,
                             QWidget *parent)
    : Pressable(parent),
      m_permission(permission),
      m_translations(translations),
      m_title(
          new KitLabel(permissionText("perms.", permission, translations), TextRole::bodyLarge)),
      m_subtitle(new KitLabel({}, TextRole::bodySmall, KitLabel::Tone::secondary)) {
  setObjectName(QStringLiteral("perm-") + permissionTextKey(permission));
  setMinimumHeight(kPermissionRowHeight);
  setFocusRadius(tokens::radius::card);
  setPressedScale(tokens::scale::row);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 6, 0, 6);
  row->setSpacing(0);
  // Keeps 4 + 22 + 12 = 38 pixels free for the box, which is painted and not a child widget.
  // paintContent() uses the same inset and box size, so a change here must match it or the box
  // runs into the text.
  row->addSpacing(kPermissionInset + kPermissionBox + kPermissionGap);
  auto *column = new QVBoxLayout;
  column->setSpacing(1);
  column->addWidget(m_title);
  column->addWidget(m_subtitle);
  row->addLayout(column, 1);
}

QString PermissionRow::subtitle() const {
  return m_subtitle->text();
}

// The two flags are stored for tapped() and the painter, and the texts follow from them: an
// implied row explains its lock where the hint would stand.
void PermissionRow::setState(bool ticked, bool implied, bool editable) {
  m_ticked = ticked;
  m_implied = implied;
  m_subtitle->setText(implied ? m_translations.text(TextKey(u"staff.perm_implied"))
                              : permissionText("perms_hint.", m_permission, m_translations));
  // An implied right stays untappable even in an editable editor, because normalising would add it
  // straight back.
  setTapEnabled(editable && !implied);
  setAccessibleName(m_title->text());
  // Must follow the subtitle's setText(), as the spoken label carries the hint or the reason for
  // the lock.
  setSemanticLabel(m_title->text() + QStringLiteral(", ") + m_subtitle->text());
  setAccessibleRole(QAccessible::CheckBox);
  setAccessibleChecked(ticked);
  // The check mark is drawn in paintContent(), so a changed tick shows only after a repaint.
  update();
}

void PermissionRow::paintContent(QPainter &p, const QRectF &area) {
  // The layout mirrors its spacing in right-to-left, and the painted box has to move with it. In
  // an area from 0 to 300 the box starts at 4 left-to-right and at 300 - 4 - 22 = 274
  // right-to-left.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const double x =
      rtl ? area.right() - kPermissionInset - kPermissionBox : area.left() + kPermissionInset;
  const QRectF box(x, area.center().y() - kPermissionBox / 2.0, kPermissionBox, kPermissionBox);
  // Check box.
  kit().icons().paint(p, box,
                      m_ticked ? QStringLiteral("check_box_rounded")
                               : QStringLiteral("check_box_outline_blank_rounded"),
                      kPermissionBox, m_ticked ? glass().accent : glass().textSecondary);
}

PermissionEditor::PermissionEditor(QList<Permission> permissions, OnChanged onChanged,
                                   bool editable, const Translations &translations, QWidget *parent)
    : QWidget(parent),
      m_permissions(std::move(permissions)),
      m_onChanged(std::move(onChanged)),
      m_editable(editable) {
  setObjectName(QStringLiteral("permissionEditor"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const auto &[group, rights] : permissionGroups()) {
    column->addWidget(new PermissionGroupCaption(
        translations.text(TextKey::composed(QStringLiteral("perm_groups.") + group))));
    for (const Permission permission : rights) {
      auto *row = new PermissionRow(permission, translations);
      // The right is captured by value, since the loop variable is gone by the time of a tap.
      connect(row, &Pressable::tapped, this, [this, permission] { tapped(permission); });
      column->addWidget(row);
      m_rows << row;
    }
  }
  // Has to come after the loop: refresh() walks m_rows, which is empty until the rows are built.
  refresh();
}

// Does not call onChanged, so the owner can call it from within that callback without starting a
// loop.
void PermissionEditor::setPermissions(const QList<Permission> &permissions) {
  m_permissions = permissions;
  refresh();
}

void PermissionEditor::setEditable(bool editable) {
  m_editable = editable;
  refresh();
}

// Null for a right that no group lists, since such a right has no row.
PermissionRow *PermissionEditor::row(Permission permission) const {
  for (PermissionRow *row : m_rows)
    if (row->permission() == permission) return row;
  return nullptr;
}

void PermissionEditor::refresh() {
  for (PermissionRow *row : m_rows) {
    // Judged from the selection, not from the other rows. With just billsClose selected, floor is
    // implied: its row is ticked and locked although the list does not contain it.
    const bool implied = isImpliedPermission(row->permission(), m_permissions);
    row->setState(implied || m_permissions.contains(row->permission()), implied, m_editable);
  }
}

// Ticking billsReopen in an empty selection reports it together with floor and billsClose.
// Unticking it again removes billsReopen alone: the other two were added as full members and stay
// selected, with billsClose now free to be unticked.
void PermissionEditor::tapped(Permission permission) {
  PermissionRow *tappedRow = row(permission);
  if (!m_editable || !tappedRow || tappedRow->isImplied()) return;
  QList<Permission> next = m_permissions;
  if (tappedRow->isTicked())
    next.removeAll(permission);
  else
    next.append(permission);
  // An empty callback is allowed; the tap then has no effect.
  if (m_onChanged) m_onChanged(normalizePermissions(next));
}
