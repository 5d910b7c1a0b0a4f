/*
 * Builds a full-page notice as one widget tree: a backdrop, a transparent scroll area over it, a
 * canvas that centres a glass card, and inside the card the icon, title, body and the caller's
 * action. The constructor builds the tree once; afterwards only the two label texts change,
 * through the setters. The getters read the labels back, so the labels are the only store of the
 * texts.
 */
#include "app/status_page.h"

#include "app/gate_style.h"
#include "design/ambient_background.h"
#include "design/glass_surface.h"
#include "design/themed_label.h"
#include "features/auth_screens/sign_in_icon.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kPageInset = 16;
constexpr int kCardWidth = 440;
constexpr double kCardInset = 24;
constexpr int kIconSize = 48;

// The label starts empty and is filled by the page's setters. The plain text format shows markup
// in a caller's message literally instead of rendering it.
ThemedLabel *centredText(TextRole role, int weight, TextColour colour) {
  auto *label = new ThemedLabel({}, role, std::move(colour));
  label->setRole(role, 0, weight);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// The card's column has a spacing of 0, so these fixed-height widgets alone set its distances.
QWidget *gap(int height) {
  auto *space = new QWidget;
  space->setFixedHeight(height);
  return space;
}
}  // namespace

// `action` goes into the card's layout, which reparents it, so it is then deleted together with
// the page.
StatusPage::StatusPage(const QString &icon, QWidget *action, QWidget *parent)
    : KitWidget(parent),
      m_title(centredText(TextRole::titleLarge, 700, &GlassPalette::text)),
      m_body(centredText(TextRole::bodyMedium, 0, &GlassPalette::textMuted)) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *ambient = new AmbientBackground;
  outer->addWidget(ambient);

  auto *scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the canvas grow to the viewport, which gives the grid the spare height to centre the card
  // in; a taller card scrolls instead.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Transparent all the way down, so the backdrop shows through.
  scroll->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  ambient->setChild(scroll);

  auto *canvas = new QWidget;
  auto *centring = new QGridLayout(canvas);
  centring->setContentsMargins(kPageInset, kPageInset, kPageInset, kPageInset);
  scroll->setWidget(canvas);
  canvas->setAutoFillBackground(false);  // setWidget turns it on

  auto *card = new GlassSurface(gate_style::panelStyle());
  GlassStyle style = card->glassStyle();
  style.padding = QMarginsF(kCardInset, kCardInset, kCardInset, kCardInset);
  card->setGlassStyle(style);
  // The shadow is drawn inside the widget's own bounds, so its room is added to the limit: with 20
  // on either side the widget may be 480 wide and the visible card stays at 440.
  card->setMaximumWidth(kCardWidth + int(GlassSurface::shadowRoomFor(style).left() +
                                         GlassSurface::shadowRoomFor(style).right()));
  // Vertically the card never grows past its size hint, so it stays as tall as its content.
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  centring->addWidget(card, 0, 0, Qt::AlignCenter);

  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SignInIcon(icon, kIconSize, [](const GlassPalette &p) { return p.accent; }),
                    0, Qt::AlignHCenter);
  column->addWidget(gap(12));
  column->addWidget(m_title);
  column->addWidget(gap(8));
  column->addWidget(m_body);
  column->addWidget(gap(16));
  column->addWidget(action);
  card->setChild(content);
}

void StatusPage::setTitle(const QString &title) {
  m_title->setText(title);
}
void StatusPage::setBody(const QString &body) {
  m_body->setText(body);
}
QString StatusPage::title() const {
  return m_title->text();
}
QString StatusPage::body() const {
  return m_body->text();
}
