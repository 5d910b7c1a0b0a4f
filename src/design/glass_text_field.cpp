/*
 * Paints a glass field and lays a frameless, transparent line edit over it, so the edit handles
 * typing while this widget draws the panel and icon. setIcon owns the geometry: it reserves the
 * icon's room through the row's margins and aligns the text, and it reruns when the layout
 * direction flips. applyTheme owns the colours and font and reruns on each kit change. Focus goes
 * to the inner edit, whose signals become changed and submitted.
 */
#include "design/glass_text_field.h"

#include "design/glass_painter.h"
#include "design/glass_surface.h"
#include "design/reading_start.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>

namespace {

// The cursor width and the bullet of obscured text, which QLineEdit takes from its style.
class FieldStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption *option,
                  const QWidget *widget) const override {
    if (metric == PM_TextCursorWidth) return tokens::size::cursorWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

GlassTextField::GlassTextField(const QString &hint, const QString &icon, QWidget *parent)
    : KitWidget(parent), m_input(new QLineEdit(this)), m_row(new QHBoxLayout(this)), m_icon(icon) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto *style = new FieldStyle;
  // setStyle does not take ownership, so the parent is what deletes the style along with the
  // input.
  style->setParent(m_input);
  m_input->setStyle(style);
  m_input->setFrame(false);
  m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
  m_input->setPlaceholderText(hint);
  m_input->setAccessibleName(hint);
  m_input->setTextMargins(0, 0, 0, 0);
  m_row->setSpacing(0);
  m_row->addWidget(m_input, 1);
  setFocusProxy(m_input);
  // textEdited fires for typing but not for QLineEdit::setText, so setText on this field emits no
  // changed.
  connect(m_input, &QLineEdit::textEdited, this, &GlassTextField::changed);
  connect(m_input, &QLineEdit::returnPressed, this, [this] { emit submitted(m_input->text()); });
  // Needed even with an empty icon, since the margins and alignment are set only there.
  setIcon(icon);
  applyTheme();
}

QString GlassTextField::text() const {
  return m_input->text();
}

void GlassTextField::setText(const QString &text) {
  m_input->setText(text);
}

void GlassTextField::setHint(const QString &hint) {
  m_input->setPlaceholderText(hint);
  m_input->setAccessibleName(hint);
}

void GlassTextField::setIcon(const QString &icon) {
  m_icon = icon;
  // With an icon the text starts after fieldLead + fieldIcon + fieldIconGap, without one right
  // after fieldLead. paintEvent draws the icon at fieldLead, so both places must use the same
  // tokens.
  const int lead = tokens::size::fieldLead +
                   (icon.isEmpty() ? 0 : tokens::size::fieldIcon + tokens::size::fieldIconGap);
  // The value starts at the page's reading start, not where its own letters would put it
  // (a Latin name on an Arabic page sits at the right, beside the icon).
  m_input->setAlignment(readingAlignment(Qt::AlignLeft | Qt::AlignVCenter, layoutDirection()));
  // The icon's room is at the reading start; the layout mirrors its items but not its margins.
  if (isRightToLeft())
    m_row->setContentsMargins(tokens::size::fieldTrail, 0, lead, 0);
  else
    m_row->setContentsMargins(lead, 0, tokens::size::fieldTrail, 0);
  update();
}

void GlassTextField::setObscure(bool obscure) {
  m_input->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
}

void GlassTextField::setSuffix(QWidget *suffix) {
  // Deferred deletion lets a suffix be replaced from within its own signal handler. Passing null
  // just removes the old one.
  if (m_suffix) m_suffix->deleteLater();
  m_suffix = suffix;
  if (suffix) m_row->addWidget(suffix, 0, Qt::AlignVCenter);
}

QSize GlassTextField::sizeHint() const {
  return QSize(280, tokens::size::fieldHeight);
}

void GlassTextField::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LayoutDirectionChange) setIcon(m_icon);
  KitWidget::changeEvent(event);
}

void GlassTextField::kitChanged() {
  applyTheme();
  KitWidget::kitChanged();
}

void GlassTextField::applyTheme() {
  const GlassPalette &p = glass();
  QPalette pal = m_input->palette();
  // The edit's own background stays clear so that the glass painted beneath it shows through.
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Text, p.text);
  pal.setColor(QPalette::PlaceholderText, p.textMuted);
  pal.setColor(QPalette::Highlight, theme().qtPalette.color(QPalette::Highlight));
  pal.setColor(QPalette::HighlightedText, p.text);
  m_input->setPalette(pal);
  m_input->setFont(theme().font(TextRole::bodyLarge));
}

void GlassTextField::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  // Glass panel.
  GlassStyle style;
  style.radius = tokens::radius::field;
  style.blur = tokens::blur::control;
  style.shadow = false;
  // Looked up at each paint, so moving the field into or out of a glass panel takes effect with
  // the next one.
  style.onPanel = liesOnGlassSurface(this);
  paintGlass(p, QRectF(rect()), style, glass(), glassQualityOf(this), kit().shadows());
  // Leading icon.
  if (!m_icon.isEmpty())
    kit().icons().paint(
        p,
        fromReadingStart(QRectF(tokens::size::fieldLead, 0, tokens::size::fieldIcon, height()),
                         QRectF(rect()), isRightToLeft()),
        m_icon, tokens::size::fieldIcon, glass().textMuted);
}
