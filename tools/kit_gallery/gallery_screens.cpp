/*
 * Builds the gallery window for one named screen and fills it with sample widgets.
 * buildGalleryWindow checks the name, sets up a KitContext owned by the window, puts a page on the
 * ambient background and passes both to the builder for that screen. The builders read fonts and
 * colours from that context while they run, so it must be configured first. Overlay screens are
 * handed on to the overlay functions, and their second half runs in finishGalleryWindow once the
 * window shows.
 */
#include "gallery_screens.h"

#include "gallery_overlays.h"

#include "design/ambient_background.h"
#include "design/glass_back_button.h"
#include "design/glass_bar_scope.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/logo_mark.h"
#include "design/money_text.h"
#include "design/pill_badge.h"
#include "design/quantity_stepper.h"
#include "design/search_field.h"
#include "design/segmented_control.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Sample status colours of the screens that use badges.
const QColor kFree = QColor::fromRgba(0xFF2FB67C);
// The top byte is alpha, FF for opaque, followed by red, green and blue: D9733B is 217, 115, 59.
const QColor kBusy = QColor::fromRgba(0xFFD9733B);
const QColor kAttention = QColor::fromRgba(0xFFF5A524);
const QColor kError = QColor::fromRgba(0xFFE5484D);
const QColor kInfo = QColor::fromRgba(0xFF3B82F6);

// Copies the font and the secondary text colour into the label when it is made, so a later theme
// change on the kit does not reach it. The label belongs to `parent`.
QLabel *caption(const QString &text, const KitContext &kit, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  const TextStyle &s = kit.theme().style(TextRole::titleSmall);
  l->setFont(s.font);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, kit.palette().textSecondary);
  l->setPalette(pal);
  return l;
}

// Adds a horizontal row to the column, which takes ownership of it. The column must already be
// installed on a widget: widgets put in the row are then reparented to that widget, which is why
// the callers create them without a parent.
QHBoxLayout *row(QVBoxLayout *column) {
  auto *r = new QHBoxLayout;
  r->setSpacing(12);
  column->addLayout(r);
  return r;
}

// Stacks captioned rows from top to bottom, mixing plain, disabled, selected and filled-in states
// so that one picture shows them side by side. Rows end in a stretch where their widgets should
// keep their natural width and stay left; the field row has none, so the fields share the width.
void buildControls(QWidget *page, KitContext &kit) {
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(32, 24, 32, 24);
  column->setSpacing(10);

  column->addWidget(caption(QStringLiteral("Buttons"), kit, page));
  auto *buttons = row(column);
  buttons->addWidget(new GlassButton(QStringLiteral("Send order"), GlassButtonVariant::primary));
  auto *withIcon = new GlassButton(QStringLiteral("Receipt"), GlassButtonVariant::glass);
  withIcon->setIcon(QStringLiteral("receipt_long_rounded"));
  buttons->addWidget(withIcon);
  buttons->addWidget(new GlassButton(QStringLiteral("Details"), GlassButtonVariant::ghost));
  buttons->addWidget(new GlassButton(QStringLiteral("Void bill"), GlassButtonVariant::danger));
  auto *disabled = new GlassButton(QStringLiteral("Close bill"), GlassButtonVariant::primary);
  disabled->setTapEnabled(false);
  buttons->addWidget(disabled);
  auto *large = new GlassButton(QStringLiteral("Sign in"), GlassButtonVariant::primary);
  large->setLarge(true);
  buttons->addWidget(large);
  buttons->addStretch();

  auto *icons = row(column);
  icons->addWidget(new GlassBackButton(QStringLiteral("Back")));
  icons->addWidget(
      new GlassIconButton(QStringLiteral("settings_rounded"), QStringLiteral("Settings")));
  icons->addWidget(
      new GlassIconButton(QStringLiteral("search_rounded"), QStringLiteral("Search"), nullptr, 40));
  auto *stepper = new QuantityStepper(2, 1, 99);
  icons->addWidget(stepper);
  icons->addWidget(new QuantityStepper(1, 1, 99));
  icons->addSpacing(24);
  icons->addWidget(new LogoMark(48));
  icons->addStretch();

  column->addWidget(caption(QStringLiteral("Fields"), kit, page));
  auto *fields = row(column);
  auto *email =
      new GlassTextField(QStringLiteral("E-mail"), QStringLiteral("mail_outline_rounded"));
  email->setText(QStringLiteral("waiter@zelpo.app"));
  fields->addWidget(email);
  auto *password = new GlassTextField(QStringLiteral("Password"), QStringLiteral("lock_rounded"));
  password->setObscure(true);
  password->setText(QStringLiteral("secret"));
  fields->addWidget(password);
  auto *search = new SearchField(QStringLiteral("Search the menu"));
  search->setText(QStringLiteral("Latte"));
  fields->addWidget(search);
  fields->addWidget(new SearchField(QStringLiteral("Search the menu")));

  column->addWidget(caption(QStringLiteral("Chips and segments"), kit, page));
  auto *chips = row(column);
  auto *all = new GlassChip(QStringLiteral("All"));
  all->setSelected(true);
  all->setCount(24);
  chips->addWidget(all);
  auto *terrace = new GlassChip(QStringLiteral("Terrace"));
  terrace->setCount(8);
  chips->addWidget(terrace);
  auto *food = new GlassChip(QStringLiteral("Kitchen"));
  food->setIcon(QStringLiteral("restaurant_rounded"));
  chips->addWidget(food);
  chips->addWidget(new GlassChip(QStringLiteral("Bar")));
  chips->addSpacing(12);
  // The last argument is the key of the second entry, not its label.
  auto *segments = new SegmentedControl({{QStringLiteral("day"), QStringLiteral("Today")},
                                         {QStringLiteral("week"), QStringLiteral("This week")},
                                         {QStringLiteral("month"), QStringLiteral("This month")}},
                                        QStringLiteral("week"));
  segments->setFixedWidth(360);
  chips->addWidget(segments);
  chips->addStretch();

  column->addWidget(caption(QStringLiteral("On a glass bar"), kit, page));
  // The lambda is called on the spot, so the style is filled in field by field and passed as a
  // finished value.
  auto *bar = new GlassSurface([] {
    GlassStyle s;
    s.radius = 28;
    s.strong = true;
    s.frosted = true;
    s.padding = QMarginsF(12, 6, 12, 6);
    return s;
  }());
  auto *barContent = new QWidget;
  auto *barRow = new QHBoxLayout(barContent);
  barRow->setContentsMargins(0, 0, 0, 0);
  barRow->setSpacing(10);
  barRow->addWidget(
      new GlassIconButton(QStringLiteral("arrow_back_ios_new_rounded"), QStringLiteral("Back")));
  barRow->addWidget(new GlassButton(QStringLiteral("Filter"), GlassButtonVariant::glass));
  auto *barChip = new GlassChip(QStringLiteral("Open bills"));
  barChip->setCount(5);
  barRow->addWidget(barChip);
  auto *barSelected = new GlassChip(QStringLiteral("Mine"));
  barSelected->setSelected(true);
  barRow->addWidget(barSelected);
  barRow->addStretch();
  bar->setChild(barContent);
  GlassBarScope::set(barContent, true);
  column->addWidget(bar);

  column->addWidget(caption(QStringLiteral("Status and money"), kit, page));
  auto *status = row(column);
  status->addWidget(new PillBadge(QStringLiteral("Free"), kFree));
  status->addWidget(new PillBadge(QStringLiteral("Occupied"), kBusy));
  status->addWidget(new PillBadge(QStringLiteral("Needs attention"), kAttention));
  auto *voided = new PillBadge(QStringLiteral("Void"), kError);
  voided->setIcon(QStringLiteral("block_rounded"));
  status->addWidget(voided);
  status->addWidget(new PillBadge(QStringLiteral("Info"), kInfo));
  status->addWidget(new StatusDot(kFree));
  status->addWidget(new StatusDot(kError));
  status->addSpacing(16);
  auto *total = new MoneyText(1234550);
  total->setTextStyle(TextRole::headlineMedium);
  status->addWidget(total);
  auto *refund = new MoneyText(-4500);
  refund->setTextStyle(TextRole::titleMedium, kit.palette().textSecondary);
  status->addWidget(refund);
  status->addStretch();
  // Takes up the spare height, which would otherwise be spread between the rows.
  column->addStretch();
}

// Style shared by the sample cards. The two flags are easy to swap at a call: frosted comes first,
// strong second. Without a tint the style's tint stays empty.
GlassStyle card(bool frosted, bool strong, std::optional<QColor> tint = std::nullopt) {
  GlassStyle s;
  s.radius = tokens::radius::card;
  s.padding = QMarginsF(20, 16, 20, 16);
  s.frosted = frosted;
  s.strong = strong;
  s.tint = tint;
  return s;
}

// Title above a wrapped line of text, returned without a parent, so the caller must hand it to a
// surface. The final stretch keeps the text at the top when the card is taller than its content.
QWidget *cardBody(const QString &title, const QString &line, const KitContext &kit) {
  auto *w = new QWidget;
  auto *v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  auto *t = new QLabel(title);
  t->setFont(kit.theme().style(TextRole::titleLarge).font);
  auto *l = new QLabel(line);
  l->setWordWrap(true);
  l->setFont(kit.theme().style(TextRole::bodyMedium).font);
  QPalette pal = t->palette();
  pal.setColor(QPalette::WindowText, kit.palette().text);
  t->setPalette(pal);
  // The same palette object is reused for the second label. The title keeps its own copy, so this
  // change does not recolour it.
  pal.setColor(QPalette::WindowText, kit.palette().textSecondary);
  l->setPalette(pal);
  v->addWidget(t);
  v->addWidget(l);
  v->addStretch();
  return w;
}

// Busy content (tiles and text) under a frosted sheet, so the backdrop blur shows.
class SampleTiles : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Fills the widget with a grid of 96 by 56 tiles in steps of 110 by 70, which leaves gaps of 14.
  // The counter runs on across rows: at a width of 330 there are three tiles in a row, so the
  // second row starts with i = 3, labelled T4 in kError. Tiles that cross the right or bottom edge
  // are clipped. The font is looked up at each paint, unlike the labels' fonts.
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {kFree, kBusy, kAttention, kError, kInfo};
    QFont f = KitContext::of(this).theme().style(TextRole::titleMedium).font;
    p.setFont(f);
    int i = 0;
    for (int y = 0; y < height(); y += 70)
      for (int x = 0; x < width(); x += 110, ++i) {
        const QRectF tile(x + 6.5, y + 6.5, 96, 56);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i % 5]);
        p.drawRoundedRect(tile, 14, 14);
        p.setPen(Qt::white);
        p.drawText(tile, Qt::AlignCenter, QStringLiteral("T%1").arg(i + 1));
      }
  }
};

// Lays six cards out in two rows of three, then a stage across the third row where a frosted sheet
// covers part of the tiles. The stage has no layout, because its two children must overlap;
// StageLayout places them instead.
void buildSurfaces(QWidget *page, KitContext &kit) {
  auto *grid = new QGridLayout(page);
  grid->setContentsMargins(32, 24, 32, 24);
  grid->setSpacing(16);
  const struct {
    const char *title;
    const char *line;
    GlassStyle style;
  } cards[] = {
      {"Plain glass", "Translucent fill, sheen and hairline, small shadow.", card(false, false)},
      {"Strong glass", "The denser fill of bars and sheets.", card(false, true)},
      {"Frosted", "Blurs the ambient background behind it.", card(true, false)},
      {"Frosted, strong", "Frosted with the dense fill and the large shadow.", card(true, true)},
      {"Tinted", "A success tint over the fill.", card(false, false, kFree)},
      {"Tinted, frosted", "An error tint over a frosted panel.", card(true, false, kError)},
  };
  int i = 0;
  for (const auto &c : cards) {
    auto *surface = new GlassSurface(c.style);
    surface->setChild(cardBody(QString::fromUtf8(c.title), QString::fromUtf8(c.line), kit));
    surface->setMinimumHeight(150);
    // Three cards to a row: i = 4 lands in row 1, column 1. A seventh card would fall into row 2,
    // which the stage occupies.
    grid->addWidget(surface, i / 3, i % 3);
    ++i;
  }
  // Content with a frosted sheet over part of it.
  auto *stage = new QWidget;
  stage->setMinimumHeight(300);
  // Made before the sheet is parented to the stage, so the tiles lie below it in the stacking
  // order.
  auto *tiles = new SampleTiles(stage);
  auto *sheet = new GlassSurface(card(true, true));
  sheet->setParent(stage);
  sheet->setChild(cardBody(QStringLiteral("Sheet over content"),
                           QStringLiteral("The layer below is rendered small and blurred."), kit));
  sheet->setBackdropLayer(tiles);
  grid->addWidget(stage, 2, 0, 1, 3);
  grid->setRowStretch(2, 1);
  // Stands in for a layout: at each resize of the stage the tiles fill it and the sheet takes the
  // right half. For a stage of 800 by 300 the sheet gets x 390, y 30, width 400 and height 260,
  // leaving 10 free at the right and bottom. The filter returns false so the stage still handles
  // the event itself.
  class StageLayout : public QObject {
   public:
    StageLayout(QWidget *stage, QWidget *tiles, QWidget *sheet)
        : QObject(stage), m_tiles(tiles), m_sheet(sheet) {
      stage->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override {
      if (e->type() == QEvent::Resize) {
        auto *stage = static_cast<QWidget *>(o);
        m_tiles->setGeometry(stage->rect());
        m_sheet->setGeometry(stage->width() / 2 - 10, 30, stage->width() / 2, stage->height() - 40);
      }
      return false;
    }
    QWidget *m_tiles;
    QWidget *m_sheet;
  };
  // Owned by the stage through its parent. It must exist before the window is laid out, or the
  // first resize would pass without placing the children.
  new StageLayout(stage, tiles, sheet);
}

}  // namespace

// An unknown name returns nullptr before a widget is made. The accepted names are listed here and
// again in the dispatch below, so a new screen needs both places. The caller owns the window, and
// the window owns the kit and the widget tree.
std::unique_ptr<QWidget> buildGalleryWindow(const GalleryOptions &o) {
  if (o.screen != QLatin1String("controls") && o.screen != QLatin1String("surfaces") &&
      o.screen != QLatin1String("ambient") && !isOverlayScreen(o.screen))
    return nullptr;
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(QStringLiteral("Zelpo kit gallery"));
  auto *kit = new KitContext(window.get());
  // Theme, quality and money settings come before the page is built, since the builders copy fonts
  // and colours out of the kit.
  kit->setTheme(buildAppTheme(o.brightness));
  kit->setGlassQuality(o.quality);
  kit->setMoney(QStringLiteral("tr"), QStringLiteral("TRY"));
  window->setPalette(kit->theme().qtPalette);
  window->setFont(kit->theme().defaultFont);
  auto *layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  auto *ambient = new AmbientBackground;
  layout->addWidget(ambient);
  auto *page = new QWidget;
  ambient->setChild(page);
  // The ambient screen matches none of these tests, so its page stays empty and the background
  // shows alone.
  if (o.screen == QLatin1String("controls")) buildControls(page, *kit);
  if (o.screen == QLatin1String("surfaces")) buildSurfaces(page, *kit);
  if (isOverlayScreen(o.screen)) buildOverlayPage(o.screen, page, *kit);
  window->resize(o.size);
  return window;
}

// Does nothing for the controls, surfaces and ambient screens, so callers can call it for every
// screen.
void finishGalleryWindow(QWidget *window, const GalleryOptions &o) {
  if (isOverlayScreen(o.screen)) openOverlay(o.screen, window);
}
