/*
 * Edits a reply in a plain text field that grows with its content, above a save button. Each
 * change of the text passes through textEdited, which first enforces the length limit, then
 * switches the button, then fits the height, so the last two steps see the text as kept. A change
 * of theme goes through kitChanged, which restyles the field and fits it again. The sheet stores
 * nothing: the text leaves through the saved signal.
 */
#include "features/reviews/reply_sheet.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kReplyFieldMinLines = 3;
constexpr int kReplyFieldMaxLines = 6;

// The first `count` characters as a reader counts them: a surrogate pair is one and is never
// split.
QString leadingCodePoints(const QString &text, qsizetype count) {
  qsizetype units = 0;
  // Counts code points but adds up UTF-16 units: of a letter, an emoji outside the basic plane and
  // another letter, the first two take 1 + 2 = 3 units. A lone surrogate counts as one.
  for (qsizetype seen = 0; seen < count && units < text.size(); ++seen)
    units += text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                     text.at(units + 1).isLowSurrogate()
                 ? 2
                 : 1;
  return text.left(units);
}

GlassStyle replyFieldStyle() {
  GlassStyle style;
  style.radius = 18;
  style.padding = QMarginsF(16, 4, 16, 4);
  style.shadow = false;
  return style;
}
}  // namespace

ReplySheet::ReplySheet(const QString &initialText, const Translations &translations,
                       QWidget *parent)
    : KitWidget(parent) {
  setObjectName(QStringLiteral("replySheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  auto *surface = new GlassSurface(replyFieldStyle());
  m_field = new QPlainTextEdit;
  m_field->setObjectName(QStringLiteral("replyField"));
  m_field->setFrameShape(QFrame::NoFrame);
  m_field->setPlaceholderText(translations.text(TextKey(u"reviews.reply_hint")));
  m_field->setTabChangesFocus(true);
  m_field->viewport()->setAutoFillBackground(false);
  m_field->setAutoFillBackground(false);
  m_field->setPlainText(leadingCodePoints(initialText, kMaxLength));
  m_field->moveCursor(QTextCursor::End);
  surface->setChild(m_field);
  column->addWidget(surface);
  m_save = new GlassButton(translations.text(TextKey(u"common.save")), GlassButtonVariant::primary);
  m_save->setObjectName(QStringLiteral("replySave"));
  m_save->setExpand(true);
  m_save->setLarge(true);
  connect(m_save, &Pressable::tapped, this, [this] {
    // Checks again at the tap, so a blank text is not emitted even if the button's state lags.
    // White space is trimmed for the test only; the signal carries the text unchanged.
    if (!text().trimmed().isEmpty()) emit saved(text());
  });
  column->addWidget(m_save);
  connect(m_field, &QPlainTextEdit::textChanged, this, [this] { textEdited(); });
  // The initial text was set before the connection, so the button's state and the height have to
  // be worked out by hand once.
  textEdited();
  kitChanged();
}

QString ReplySheet::text() const {
  return m_field->toPlainText();
}

void ReplySheet::textEdited() {
  // Pasted or typed past the limit: the end is cut, the caret stays at the end.
  const QString typed = m_field->toPlainText();
  const QString kept = leadingCodePoints(typed, kMaxLength);
  // The kept text is a prefix of the typed one, so a shorter size means something was cut.
  if (kept.size() < typed.size()) {
    // Without the blocker, setPlainText would emit textChanged and enter this method again from
    // within itself. Replacing the text also clears the field's undo history.
    const QSignalBlocker quiet(m_field);
    m_field->setPlainText(kept);
    m_field->moveCursor(QTextCursor::End);
  }
  m_save->setTapEnabled(!text().trimmed().isEmpty());
  fitHeight();
}

void ReplySheet::fitHeight() {
  const QFontMetrics metrics(m_field->font());
  // The document of a QPlainTextEdit reports its height in lines, not pixels, wrapped lines
  // included. Two lines still get the height of three; nine get that of six, and the rest scrolls.
  const int lines = std::clamp(int(m_field->document()->size().height()), kReplyFieldMinLines,
                               kReplyFieldMaxLines);
  const int margins = int(m_field->document()->documentMargin() * 2) +
                      m_field->contentsMargins().top() + m_field->contentsMargins().bottom();
  m_field->setFixedHeight(lines * metrics.lineSpacing() + margins);
}

void ReplySheet::showEvent(QShowEvent *event) {
  KitWidget::showEvent(event);
  // Waits for the next pass of the event loop, so focus is set after the show has been handled.
  // With the field as context, the call is dropped if the field is destroyed first.
  QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

void ReplySheet::kitChanged() {
  m_field->setFont(theme().font(TextRole::bodyLarge));
  QPalette palette = m_field->palette();
  palette.setColor(QPalette::Text, glass().text);
  palette.setColor(QPalette::PlaceholderText, glass().textMuted);
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Highlight, glass().accent);
  palette.setColor(QPalette::HighlightedText, glass().onAccent);
  m_field->setPalette(palette);
  // The new font may have another line spacing, so the fixed height has to be worked out again.
  fitHeight();
  KitWidget::kitChanged();
}
