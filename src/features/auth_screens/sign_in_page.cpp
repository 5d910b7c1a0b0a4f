/*
 * Builds the nested frame (backdrop, scroll area, canvas, width-limited content, column) and keeps
 * the column vertically centred. Subclasses fill column() and panel() and place panelSurface() in
 * the column themselves. An event filter on the content and the viewport calls placeColumn()
 * whenever the layout or the visible height changes; it resizes a spacer above the column. Labels
 * from makeText() are remembered with role and tone, so kitChanged() can style them again.
 */
#include "features/auth_screens/sign_in_page.h"

#include "design/ambient_background.h"
#include "design/glass_surface.h"
#include "design/reading_tab_order.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kPageInset = 24;
constexpr double kPanelRadius = 32;
constexpr double kPanelInset = 24;
constexpr double kPanelBlur = 24;
constexpr QRgb kErrorColour = 0xFFE5484D;
constexpr QRgb kSuccessColour = 0xFF2FB67C;
}  // namespace

SignInPage::SignInPage(int maxContentWidth, QWidget *parent) : KitWidget(parent) {
  followReadingOrder(this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *ambient = new AmbientBackground(this);
  outer->addWidget(ambient);
  m_host = ambient;

  auto *scroll = new QScrollArea;
  m_scroll = scroll;
  scroll->setFrameShape(QFrame::NoFrame);
  // The canvas takes the viewport's width, so texts wrap instead of running off to the side, where
  // no scroll bar would appear.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Transparent all the way down, so the backdrop shows through.
  scroll->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  ambient->setChild(scroll);

  auto *canvas = new QWidget;
  auto *centring = new QHBoxLayout(canvas);
  centring->setContentsMargins(kPageInset, kPageInset, kPageInset, kPageInset);
  auto *content = new QWidget;
  m_content = content;
  content->setMaximumWidth(maxContentWidth);
  // Expanding lets the content grow up to its maximum width instead of stopping at its size hint.
  content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  centring->addWidget(content);
  scroll->setWidget(canvas);
  canvas->setAutoFillBackground(false);  // setWidget turns it on

  auto *vertical = new QVBoxLayout(content);
  vertical->setContentsMargins(0, 0, 0, 0);
  // Fixed height, set by placeColumn(); the stretch after the column takes what is left below.
  m_above = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  vertical->addSpacerItem(m_above);
  m_column = new QVBoxLayout;
  m_column->setSpacing(0);
  vertical->addLayout(m_column);
  vertical->addStretch(1);

  GlassStyle style;
  style.radius = kPanelRadius;
  style.padding = QMarginsF(kPanelInset, kPanelInset, kPanelInset, kPanelInset);
  style.blur = kPanelBlur;
  style.strong = true;
  style.frosted = false;
  style.shadow = true;
  m_surface = new GlassSurface(style);
  auto *panelContent = new QWidget;
  m_panel = new QVBoxLayout(panelContent);
  m_panel->setContentsMargins(0, 0, 0, 0);
  m_panel->setSpacing(0);
  m_surface->setChild(panelContent);
  // Installed last, when the members that placeColumn() reads are set.
  content->installEventFilter(this);
  scroll->viewport()->installEventFilter(this);
}

void SignInPage::setTransient(QWidget *block) {
  m_transients.append(block);
}

bool SignInPage::eventFilter(QObject *watched, QEvent *event) {
  if ((watched == m_content && event->type() == QEvent::LayoutRequest) ||
      (watched == m_scroll->viewport() && event->type() == QEvent::Resize))
    placeColumn();
  return KitWidget::eventFilter(watched, event);
}

// Leaves equal room above and below the steady blocks. With a viewport of 800, room is 800 - 48 =
// 752; a column of 500 that includes a visible error block of 40 gives steady = 460 and above =
// 146, the same as without the block. If the column is taller than the room, above is 0 and the
// page scrolls.
void SignInPage::placeColumn() {
  // Measured once the layout has run: the blocks' heights depend on the width they wrap in.
  m_content->layout()->activate();
  int steady = m_column->geometry().height();
  // isVisibleTo() asks about the block within the content, so it also answers correctly before the
  // window is shown. Hidden blocks take no height and are not subtracted.
  for (const QWidget *block : std::as_const(m_transients))
    if (block->isVisibleTo(m_content)) steady -= block->height();
  const int room = m_scroll->viewport()->height() - 2 * kPageInset;
  const int above = std::max(0, (room - steady) / 2);
  // Ends the cycle: invalidate() below posts another LayoutRequest, which comes back here through
  // the filter and finds the height unchanged.
  if (above == m_above->sizeHint().height()) return;
  m_above->changeSize(0, above, QSizePolicy::Minimum, QSizePolicy::Fixed);
  // A layout doesn't notice changeSize() on its spacer until it is invalidated.
  m_content->layout()->invalidate();
}

// The label has no parent until a layout takes it in, and its pointer stays in m_texts for later
// restyling, so it must live as long as the page. Plain text keeps markup in a message from being
// interpreted.
QLabel *SignInPage::makeText(TextRole role, Tone tone, Qt::Alignment alignment) {
  auto *label = new QLabel;
  label->setWordWrap(true);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  m_texts.append({label, role, tone});
  applyStyle(m_texts.last());
  return label;
}

// Does nothing for a label that makeText() did not create.
void SignInPage::setTone(QLabel *label, Tone tone) {
  for (StyledText &text : m_texts) {
    if (text.label != label) continue;
    text.tone = tone;
    applyStyle(text);
  }
}

// Font and colour come from the theme and palette of the moment, and the font replaces any set by
// hand; a subclass with its own font must set it again afterwards, as TotpScreen does.
void SignInPage::applyStyle(const StyledText &text) {
  const TextStyle &style = theme().style(text.role);
  QColor colour = style.colour;
  switch (text.tone) {
    case Tone::text:
      colour = glass().text;
      break;
    case Tone::secondary:
      colour = glass().textSecondary;
      break;
    case Tone::error:
      colour = glass().readable(QColor::fromRgba(kErrorColour));
      break;
    case Tone::success:
      colour = glass().readable(QColor::fromRgba(kSuccessColour));
      break;
  }
  text.label->setFont(style.font);
  // Starting from the label's own palette changes just WindowText, the role QLabel draws its text
  // with.
  QPalette palette = text.label->palette();
  palette.setColor(QPalette::WindowText, colour);
  text.label->setPalette(palette);
}

void SignInPage::kitChanged() {
  for (const StyledText &text : m_texts) applyStyle(text);
  KitWidget::kitChanged();
}

QWidget *SignInPage::spacer(int height) {
  auto *gap = new QWidget;
  gap->setFixedHeight(height);
  return gap;
}
