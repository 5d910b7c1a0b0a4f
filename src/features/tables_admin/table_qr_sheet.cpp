/*
 * Shows a table's guest link as a QR code and as text, and runs the actions on it. m_link and
 * m_busy hold the state, and refresh() derives from them what is visible and tappable, so a change
 * to either must be followed by refresh(). Copy and open act at once. Save and rotate are
 * coroutines that hold the sheet through a QPointer and test it again after each await, because
 * the sheet may be closed or destroyed meanwhile.
 */
#include "features/tables_admin/table_qr_sheet.h"

#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "core/storage/external_url.h"
#include "core/storage/file_saver.h"
#include "design/adaptive_sheet.h"
#include "design/confirm_action.h"
#include "design/glass_button.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/toast.h"
#include "features/common/qr_code.h"
#include "features/common/qr_code_view.h"
#include "features/tables_admin/qr_file_name.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kQrViewSide = 220;
constexpr int kQrSheetGap = 12;
}  // namespace

// The button texts are read through m_translations in the initialiser list, which works because
// the header declares that member before the buttons.
TableQrSheet::TableQrSheet(StateScope &scope, ModalSurface &surface, QString tableName,
                           std::optional<QString> link, RotateTableQr onRotate, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_translations(scope.read<Translations>()),
      m_surface(&surface),
      m_tableName(std::move(tableName)),
      m_link(std::move(link)),
      m_onRotate(std::move(onRotate)),
      m_code(new QrCodeView(kQrViewSide)),
      m_hint(new KitLabel({}, TextRole::bodyMedium, KitLabel::Tone::secondary)),
      m_linkText(new KitLabel({}, TextRole::bodySmall)),
      m_copy(new GlassButton(m_translations.text(TextKey(u"tables_admin.copy_link")))),
      m_share(new GlassButton(m_translations.text(TextKey(u"tables_admin.share_png")),
                              GlassButtonVariant::glass)),
      m_open(new GlassButton(m_translations.text(TextKey(u"tables_admin.open_link")),
                             GlassButtonVariant::glass)),
      m_rotate(new GlassButton(m_translations.text(TextKey(u"tables_admin.rotate")),
                               GlassButtonVariant::ghost)) {
  setObjectName(QStringLiteral("tableQrSheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kQrSheetGap);
  m_code->setAccessibleName(m_translations.text(TextKey(u"tables_admin.qr_alt"),
                                                {{QStringLiteral("name"), m_tableName}}));
  column->addWidget(m_code, 0, Qt::AlignHCenter);
  m_hint->setAlignment(Qt::AlignHCenter);
  column->addWidget(m_hint);
  m_linkText->setAlignment(Qt::AlignHCenter);
  m_linkText->setSelectable(true);
  // A link reads left to right even when the interface language runs the other way.
  m_linkText->setTextDirection(Qt::LeftToRight);
  m_linkText->label()->setWordWrap(true);
  column->addWidget(m_linkText);

  m_copy->setObjectName(QStringLiteral("copy-link"));
  m_copy->setIcon(QStringLiteral("content_copy_rounded"));
  m_copy->setLarge(true);
  m_share->setObjectName(QStringLiteral("share-png"));
  m_share->setIcon(QStringLiteral("share_rounded"));
  m_open->setObjectName(QStringLiteral("open-link"));
  m_open->setIcon(QStringLiteral("open_in_new_rounded"));
  m_rotate->setObjectName(QStringLiteral("rotate-qr"));
  m_rotate->setIcon(QStringLiteral("refresh_rounded"));
  // The buttons' own shadow room already sets them apart.
  column->addSpacing(4);
  auto *buttons = new QVBoxLayout;
  buttons->setSpacing(0);
  for (GlassButton *button : {m_copy, m_share, m_open, m_rotate}) {
    button->setExpand(true);
    buttons->addWidget(button);
  }
  // Only here do the four buttons become children of the sheet, as their layout had no parent
  // widget until now.
  column->addLayout(buttons);
  connect(m_copy, &Pressable::tapped, this, [this] { copyGuestLink(); });
  connect(m_open, &Pressable::tapped, this, [this] { openGuestLink(); });
  // Save and rotate run up to their first suspension within the tap and carry on after the
  // returned Task is dropped; `this` turns into the QPointer they keep.
  connect(m_share, &Pressable::tapped, this, [this] { saveTableQrPng(this); });
  connect(m_rotate, &Pressable::tapped, this, [this] { rotateTableQrFlow(this); });
  refresh();
}

// m_surface becomes null when the surface is destroyed, so the answer is false whether the surface
// is gone or only finished.
bool TableQrSheet::isShown() const {
  return m_surface && !m_surface->isFinished();
}

// Rotate stays visible without a link, since a successful rotation can supply one and bring the
// other actions into view. While busy, save and rotate take no taps, but copy and open still work
// on the current link.
void TableQrSheet::refresh() {
  const bool linked = m_link.has_value();
  m_code->setVisible(linked);
  // An unchanged link is not set again, so the refreshes around a save leave the code alone.
  if (linked && m_code->text() != *m_link) m_code->setText(*m_link);
  m_hint->setText(m_translations.text(linked ? TextKey(u"tables_admin.qr_hint")
                                             : TextKey(u"tables_admin.link_unsafe")));
  m_hint->setTone(linked ? KitLabel::Tone::secondary : KitLabel::Tone::error);
  m_linkText->setText(m_link.value_or(QString()));
  m_linkText->setVisible(linked);
  for (GlassButton *button : {m_copy, m_share, m_open}) button->setVisible(linked);
  m_share->setTapEnabled(!m_busy);
  m_rotate->setTapEnabled(!m_busy);
}

void TableQrSheet::copyGuestLink() {
  if (!m_link) return;
  QGuiApplication::clipboard()->setText(*m_link);
  if (isShown()) showToast(this, m_translations.text(TextKey(u"tables_admin.link_copied")));
}

void TableQrSheet::openGuestLink() {
  if (!m_link) return;
  if (!openExternalUrl(QUrl(*m_link)) && isShown())
    showToast(this, m_translations.text(TextKey(u"tables_admin.open_failed")), true);
}

QCoro::Task<> TableQrSheet::saveTableQrPng(QPointer<TableQrSheet> self) {
  if (!self || !self->m_link || self->m_busy) co_return;
  const QRect origin(self->m_share->mapToGlobal(QPoint(0, 0)), self->m_share->size());
  FileSaver &saver = self->m_scope.read<FileSaver>();
  const Translations &texts = self->m_translations;
  // Raised before the await, so that another tap on save or rotate returns at once while the file
  // is being written.
  self->m_busy = true;
  self->refresh();
  // Declared outside the try because the outcome is told after it: a thrown error and an empty
  // result both end as no path and share one failure toast.
  std::optional<QString> path;
  try {
    const QString name = qrFileName(self->m_tableName);
    QByteArray bytes = renderQrPng(*self->m_link);
    path = co_await saver.saveFile(name, std::move(bytes), origin);
  } catch (const std::exception &) {
    path.reset();
  }
  if (!self || !self->isShown()) co_return;
  if (path) {
    showToast(self,
              texts.text(TextKey(u"tables_admin.qr_saved"), {{QStringLiteral("path"), *path}}));
  } else {
    showToast(self, texts.text(TextKey(u"tables_admin.share_failed")), true);
  }
  self->m_busy = false;
  self->refresh();
}

QCoro::Task<> TableQrSheet::rotateTableQrFlow(QPointer<TableQrSheet> self) {
  if (!self || self->m_busy) co_return;
  const Translations &texts = self->m_translations;
  // Built before the await: GCC 12 miscompiles braced lists inside a co_await expression.
  const QString action = texts.text(TextKey(u"tables_admin.rotate"));
  const QString title = texts.text(TextKey(u"tables_admin.rotate_title"));
  const QString body = texts.text(TextKey(u"tables_admin.rotate_body"),
                                  {{QStringLiteral("name"), self->m_tableName}});
  const bool confirmed = co_await confirmAction(self, action, title, body);
  if (!confirmed || !self || !self->isShown()) co_return;
  self->m_busy = true;
  self->refresh();
  // The copy lives in the coroutine frame, so the callable and what it captured survive if the
  // sheet is destroyed while the rotation runs.
  const RotateTableQr rotate = self->m_onRotate;
  std::optional<QString> next;
  if (rotate) next = co_await rotate();
  if (!self || !self->isShown()) co_return;
  self->m_busy = false;
  // Without a new link the old one stays on show, and the sheet raises no message of its own.
  if (next) self->m_link = next;
  self->refresh();
}

ModalSurface *openTableQrSheet(StateScope &scope, QWidget *page, const QString &tableName,
                               const std::optional<QString> &link, RotateTableQr onRotate) {
  const QString title = scope.read<Translations>().text(TextKey(u"tables_admin.qr"),
                                                        {{QStringLiteral("name"), tableName}});
  // Name, link and callback are captured by value, so the builder does not depend on the caller's
  // references. The scope is held by reference, here and in the sheet, and must outlive both.
  return openAdaptiveSheet(page, title, [&scope, tableName, link, onRotate](ModalSurface &surface) {
    return new TableQrSheet(scope, surface, tableName, link, onRotate);
  });
}
