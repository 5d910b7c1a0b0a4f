/*
 * Shows a member's e-mail address and temporary password in a modal sheet with buttons to copy
 * them. showStaffCredentials() keeps the credentials in its coroutine frame and in the builder,
 * which creates the StaffCredentialsSheet once the surface exists; the done button closes that
 * surface and so lets the coroutine finish. Every copy button goes through copyStaffText(), which
 * confirms on the page under the sheet. The values are drawn by MonoValue, a read-only text view
 * that sizes itself to its wrapped text.
 */
#include "features/staff/staff_credentials_sheet.h"

#include "core/i18n/translations.h"
#include "design/adaptive_sheet.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_palette.h"
#include "design/glass_surface.h"
#include "design/kit_label.h"
#include "design/kit_widget.h"
#include "design/modal_surface.h"
#include "design/toast.h"
#include "features/staff/field_texts.h"
#include "features/staff/staff_display.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

namespace {
constexpr int kCredentialGap = 14;
constexpr int kPasswordSize = 22;
constexpr int kPasswordWeight = 600;
constexpr double kMonoSpacing = 0.5;
constexpr int kWarningIcon = 22;
constexpr int kMonoMinWidth = 48;
constexpr int kCopyClearance = 8;

// A value in the monospaced style, selectable and always left to right. A long address
// breaks anywhere rather than widening the sheet; a label could only break between words.
class MonoValue : public QTextEdit {
 public:
  // Text and options are set before the first restyle(), which measures the document to fix the
  // height.
  MonoValue(const QString &text, int pixelSize, int weight)
      : m_pixelSize(pixelSize), m_weight(weight) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setCursorWidth(0);  // a value to select, not to edit: no caret
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // Without a margin the document's height is that of the text alone, which is what the fixed
    // height is taken from.
    document()->setDocumentMargin(0);
    QTextOption option = document()->defaultTextOption();
    // The document has its own direction besides the widget's, so both are set; otherwise a
    // right-to-left interface could reorder or right-align the value.
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    setPlainText(text);
    // A narrower sheet wraps the text into more lines, and with the scroll bars off a stale height
    // would hide the last ones. The height is rounded up, so 26.4 becomes 27 and no line is cut.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &size) { setFixedHeight(qCeil(size.height())); });
    restyle();
  }
  // A small minimum width lets the sheet shrink and the value wrap, instead of the text view's own
  // hint holding the sheet open. The height is the one fixed last.
  QSize minimumSizeHint() const override { return {kMonoMinWidth, height()}; }

 protected:
  // The value is built without a parent, so the kit context found in the constructor may differ
  // from the one it ends up under. Styling again on a new parent and on show picks up the right
  // one.
  bool event(QEvent *event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) restyle();
    return QTextEdit::event(event);
  }

 private:
  // Applies font, colours and height from the current kit context. It may run any number of times:
  // the constructor, event() and the context's changed signal all call it.
  void restyle() {
    const KitContext &kit = KitContext::of(this);
    QFont font = kit.theme().font(TextRole::bodyLarge, m_pixelSize, m_weight);
    font.setFamilies(
        {QStringLiteral("monospace"), QStringLiteral("Menlo"), QStringLiteral("Courier New")});
    // Makes Qt look for another fixed-width font if none of the named families is installed.
    font.setStyleHint(QFont::Monospace);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kMonoSpacing);
    setFont(font);
    document()->setDefaultFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, kit.palette().text);
    setPalette(pal);
    // Subscribes just once per context. A call for the same context, such as one from its own
    // changed signal, skips this; a new context first drops the old connection, so a former one no
    // longer restyles the value. On the first call there is nothing to disconnect, which is
    // harmless.
    if (m_context != &kit) {
      disconnect(m_connection);
      m_context = &kit;
      m_connection = connect(&kit, &KitContext::changed, this, [this] { restyle(); });
    }
    // Measured last, as the new font changes both line height and wrapping.
    setFixedHeight(qCeil(document()->size().height()));
  }

  int m_pixelSize;
  int m_weight;
  QPointer<const KitContext> m_context;
  QMetaObject::Connection m_connection;
};

// The warning icon, readable on its own tint.
class WarningMark : public KitWidget {
 public:
  WarningMark() { setFixedSize(kWarningIcon, kWarningIcon); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    kit().icons().paint(p, QRectF(rect()), QStringLiteral("warning_rounded"), kWarningIcon,
                        glass().readable(QColor::fromRgba(staff_colours::warning)));
  }
};
}  // namespace

// Builds the sheet from top to bottom: the warning, the name, the two copyable fields, the
// optional expiry note and the buttons. The translations are held by reference and must outlive
// the sheet; the page is held weakly and may go first.
StaffCredentialsSheet::StaffCredentialsSheet(const Translations &translations,
                                             ModalSurface &surface, QWidget *page,
                                             const StaffCredentials &credentials, QWidget *parent)
    : QWidget(parent), m_translations(translations), m_page(page) {
  setObjectName(QStringLiteral("staffCredentialsSheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  GlassStyle style;
  style.radius = tokens::radius::field;
  style.padding = QMarginsF(14, 12, 14, 12);
  style.tint = QColor::fromRgba(staff_colours::warning);
  style.tintOpacity = tokens::opacity::tint;
  style.shadow = false;
  auto *warning = new GlassSurface(style);
  auto *warningBody = new QWidget;
  auto *warningRow = new QHBoxLayout(warningBody);
  warningRow->setContentsMargins(0, 0, 0, 0);
  warningRow->setSpacing(10);
  warningRow->addWidget(new WarningMark, 0, Qt::AlignTop);
  auto *once =
      new KitLabel(translations.text(TextKey(u"staff.once_warning")), TextRole::bodyMedium);
  warningRow->addWidget(once, 1);
  warning->setChild(warningBody);
  column->addWidget(warning);
  column->addSpacing(kCredentialGap);

  const StaffMember &member = credentials.staff();
  auto *name = new KitLabel(member.name(), TextRole::titleMedium);
  name->setWeight(kPasswordWeight);
  column->addWidget(name);
  column->addSpacing(kCredentialGap);

  column->addWidget(
      fieldRow(translations.text(TextKey(u"staff.email")), member.email(), 0, 0, &m_copyEmail));
  column->addSpacing(kCredentialGap);
  column->addWidget(fieldRow(translations.text(TextKey(u"staff.temp_password")),
                             credentials.temporaryPassword(), kPasswordSize, kPasswordWeight,
                             &m_copyPassword));
  // fieldRow() fills both button pointers, so the names can be given only after both rows are
  // built.
  m_copyPassword->setObjectName(QStringLiteral("copy-password"));
  m_copyEmail->setObjectName(QStringLiteral("copy-email"));

  const std::optional<DateTime> &expiry = credentials.temporaryPasswordExpiresAt();
  // The shared text has a place for the date in any case and gets a dash without an expiry,
  // whereas the note below is left out and m_expiry stays null.
  const QString expiryText = expiry ? staffDateText(*expiry, translations) : QStringLiteral("—");
  if (expiry) {
    column->addSpacing(6);
    auto *note = new FieldNote(
        translations.text(TextKey(u"staff.temp_expires"), {{QStringLiteral("date"), expiryText}}));
    note->setObjectName(QStringLiteral("temp-expires"));
    m_expiry = note;
    column->addWidget(note);
  }
  // Composed once here, so copying later needs no access to the credentials. It contains the
  // password in plain text and lives as long as the sheet.
  m_shareText = translations.text(TextKey(u"staff.share_text"),
                                  {{QStringLiteral("email"), member.email()},
                                   {QStringLiteral("password"), credentials.temporaryPassword()},
                                   {QStringLiteral("date"), expiryText}});
  column->addSpacing(kCredentialGap + 6);

  m_copyAll =
      new GlassButton(translations.text(TextKey(u"staff.copy_all")), GlassButtonVariant::glass);
  m_copyAll->setObjectName(QStringLiteral("copy-all"));
  m_copyAll->setIcon(QStringLiteral("content_copy_rounded"));
  m_copyAll->setExpand(true);
  column->addWidget(m_copyAll);
  connect(m_copyAll, &Pressable::tapped, this,
          [this] { copyStaffText(m_page, m_translations, m_shareText); });
  column->addSpacing(10);
  m_done = new GlassButton(translations.text(TextKey(u"staff.done")));
  m_done->setObjectName(QStringLiteral("credentials-done"));
  m_done->setExpand(true);
  m_done->setLarge(true);
  column->addWidget(m_done);
  // A weak pointer, because the surface may be destroyed before the button is tapped; the tap then
  // does nothing.
  QPointer<ModalSurface> sheet(&surface);
  connect(m_done, &Pressable::tapped, this, [sheet] {
    if (sheet) sheet->close(QVariant(true));
  });
}

// Builds a label above a glass panel with the value and its copy button. The button is handed back
// through copy, which must not be null, and the returned box has no parent until the caller adds
// it to a layout.
QWidget *StaffCredentialsSheet::fieldRow(const QString &label, const QString &value, int pixelSize,
                                         int weight, GlassIconButton **copy) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new FieldLabel(label));
  GlassStyle style;
  style.radius = tokens::radius::field;
  // The copy disc keeps clear of the panel's edge: at solid both are outlined, and two lines
  // a pixel or two apart read as one.
  style.padding = QMarginsF(14, kCopyClearance, kCopyClearance, kCopyClearance);
  style.shadow = false;
  auto *panel = new GlassSurface(style);
  auto *inner = new QWidget;
  auto *row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // The stretch gives the value all the width the button leaves, and the text wraps within it.
  row->addWidget(new MonoValue(value, pixelSize, weight), 1);
  auto *button = new GlassIconButton(
      QStringLiteral("content_copy_rounded"),
      m_translations.text(TextKey(u"staff.copy_field"), {{QStringLiteral("field"), label}}));
  button->setIconColour(&GlassPalette::accentText);
  // Captures the value by copy, since the reference parameter may no longer be valid when the
  // button is tapped.
  connect(button, &Pressable::tapped, this,
          [this, value] { copyStaffText(m_page, m_translations, value); });
  row->addWidget(button, 0, Qt::AlignVCenter);
  panel->setChild(inner);
  column->addWidget(panel);
  *copy = button;
  return box;
}

// The credentials are taken by value so that they live in the coroutine frame while it is
// suspended. The translations are only referenced and must outlive the sheet.
QCoro::Task<> showStaffCredentials(QWidget *page, const Translations &translations,
                                   StaffCredentials credentials) {
  const QString title = translations.text(TextKey(u"staff.credentials"));
  // The builder holds the only copy of the secret beside this frame; both end with the sheet.
  const SheetBuilder builder = [&translations, page, credentials](ModalSurface &surface) {
    return new StaffCredentialsSheet(translations, surface, page, credentials);
  };
  // The sheet's result is dropped: callers learn that it closed, not whether the done button did
  // it.
  co_await showAdaptiveSheet(page, title, builder);
}

// The clipboard is set in any case. A page that is null or hidden just gets no toast, so the sheet
// can pass its weak page pointer without a check.
void copyStaffText(QWidget *page, const Translations &translations, const QString &text) {
  QGuiApplication::clipboard()->setText(text);
  const QPointer<QWidget> shown(page);
  if (shown && shown->isVisible()) showToast(shown, translations.text(TextKey(u"staff.copied")));
}
