#include "design/reading_start.h"

#include <QEvent>
#include <QLabel>

#include <optional>

namespace {

// QLabel aligns plain text by the text's own direction, so a Latin caption sits at the left of
// a right-to-left page; this pins a label's logical alignment to the widget's direction.
class ReadingAlignment : public QObject {
 public:
  explicit ReadingAlignment(QLabel *label) : QObject(label), m_label(label) { apply(); }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == m_label &&
        (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::Polish ||
         event->type() == QEvent::Show || event->type() == QEvent::Paint))
      apply();
    return QObject::eventFilter(watched, event);
  }

 private:
  void apply() {
    const Qt::Alignment now = m_label->alignment();
    // Set by the owner as an absolute side: theirs to keep.
    if ((now & Qt::AlignAbsolute) && now != m_applied) m_logical.reset();
    if (!(now & Qt::AlignAbsolute)) m_logical = now;
    if (!m_logical || !(*m_logical & (Qt::AlignLeft | Qt::AlignRight))) return;
    m_applied = readingAlignment(*m_logical, m_label->layoutDirection());
    if (m_applied != now) m_label->setAlignment(m_applied);
  }

  QLabel *m_label;
  std::optional<Qt::Alignment> m_logical;
  Qt::Alignment m_applied;
};

}  // namespace

Qt::Alignment readingAlignment(Qt::Alignment logical, Qt::LayoutDirection direction) {
  if (logical & Qt::AlignAbsolute) return logical;
  Qt::Alignment resolved = logical;
  if (direction == Qt::RightToLeft && (logical & (Qt::AlignLeft | Qt::AlignRight)))
    resolved ^= Qt::AlignLeft | Qt::AlignRight;
  return resolved | Qt::AlignAbsolute;
}

void keepAlignedToReadingStart(QLabel *label) {
  if (!label || label->findChild<ReadingAlignment *>(QString(), Qt::FindDirectChildrenOnly)) return;
  label->installEventFilter(new ReadingAlignment(label));
}

void keepAlignedToReadingEnd(QLabel *label) {
  if (!label) return;
  label->setProperty(kReadingEndProperty, true);
  label->setAlignment((label->alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight);
  keepAlignedToReadingStart(label);
}
