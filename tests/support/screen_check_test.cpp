#include "screen_check.h"

#include "design/adaptive_sheet.h"
#include "design/chip_row.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icons.h"
#include "design/glass_surface.h"
#include "design/kit_context.h"
#include "design/kit_text.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/pill_badge.h"
#include "design/pressable.h"
#include "design/reading_start.h"
#include "design/themed_label.h"
#include "dev_server.h"
#include "table_service_store.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using screen_check::checkScreen;
using screen_check::ScreenLook;

namespace {

QWidget *labelled(QWidget *screen, const QString &text, QRect geometry) {
  auto *label = new QLabel(text, screen);
  label->setGeometry(geometry);
  return label;
}

void spaced(QWidget *label) {
  QFont font = label->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  label->setFont(font);
}

// A round control whose only shape is an anti-aliased ring of `ring`, as thick as the kit draws
// outlines at solid, with a dot inside.
class RingButton : public Pressable {
 public:
  RingButton(QColor ring, QWidget *parent) : Pressable(parent), m_ring(ring) {
    setFixedSize(48, 48);
  }

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    p.setRenderHint(QPainter::Antialiasing);
    const double half = tokens::size::solidOutline / 2;
    p.setPen(QPen(m_ring, tokens::size::solidOutline));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(area.adjusted(half, half, -half, -half));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x13, 0x1a));
    p.drawEllipse(area.center(), 4, 4);
  }

 private:
  QColor m_ring;
};

// A control with no surface of its own: an icon alone (a bin as large as the icon buttons of
// a reply, reaching within 8 px of its edges), or a row's name on the panel it lies on.
class QuietControl : public Pressable {
 public:
  QuietControl(QString text, QWidget *parent) : Pressable(parent), m_text(std::move(text)) {}

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    p.setPen(QColor(0x15, 0x13, 0x1a));
    if (m_text.isEmpty()) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2));
      p.drawRect(area.adjusted(9, 8, -9, -8));
      return;
    }
    p.drawText(area.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
  }

 private:
  QString m_text;
};

// A chip's Latin label after its tick, both hugged from the reading start (right to left): the
// label ends well short of the right, where the tick is.
class TickedLabel : public Pressable {
 public:
  explicit TickedLabel(QWidget *parent) : Pressable(parent) { setFixedSize(125, 40); }

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    const QRectF tick(area.right() - 36, area.top() + 11, 18, 18);
    kit().icons().paint(p, tick, QStringLiteral("check_rounded"), 18, glass().text);
    p.setPen(glass().text);
    p.drawText(QRectF(area.left() + 18, area.top(), 70, area.height()),
               Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft, QStringLiteral("Main Hall"));
  }
};

// Four chips in a row, wider than 200 px.
QWidget *chipsBox() {
  auto *box = new QWidget;
  auto *layout = new QHBoxLayout(box);
  for (const char *name : {"Today", "Yesterday", "Last 7 days", "Last 30 days"})
    layout->addWidget(new GlassChip(QString::fromLatin1(name)));
  return box;
}

struct BadScreen {
  const char *name;
  std::function<QWidget *()> build;
  // The rule that must fail, and the rules the good twin must pass.
  QString rule;
  std::function<QWidget *()> goodTwin;
  ScreenLook look{};
};

std::vector<BadScreen> badScreens() {
  return {
      {"button past its parent's edge",
       [] {
         auto *screen = new QWidget;
         auto *panel = new QWidget(screen);
         panel->setGeometry(0, 0, 100, 40);
         (new QPushButton(QStringLiteral("Go"), panel))->setGeometry(80, 0, 60, 30);
         return screen;
       },
       QStringLiteral("clipped:"),
       [] {
         // A tall column inside a scroll area reaches past the viewport on purpose.
         auto *screen = new QWidget;
         auto *area = new QScrollArea(screen);
         area->setGeometry(0, 0, 200, 100);
         auto *column = new QWidget;
         column->resize(180, 900);
         (new QPushButton(QStringLiteral("Go"), column))->setGeometry(0, 850, 60, 30);
         area->setWidget(column);
         return screen;
       }},
      {"label narrower than its text",
       [] {
         auto *screen = new QWidget;
         labelled(screen, QStringLiteral("Meal vouchers accepted"), QRect(10, 10, 50, 24));
         return screen;
       },
       QStringLiteral("cut text:"),
       [] {
         auto *screen = new QWidget;
         auto *label = labelled(screen, {}, QRect(10, 10, 50, 24));
         static_cast<QLabel *>(label)->setText(label->fontMetrics().elidedText(
             QStringLiteral("Meal vouchers accepted"), Qt::ElideRight, 50));
         return screen;
       }},
      {"wrapped label one line high",
       [] {
         auto *screen = new QWidget;
         auto *label = static_cast<QLabel *>(labelled(
             screen, QStringLiteral("No onions, dressing on the side"), QRect(10, 10, 90, 20)));
         label->setWordWrap(true);
         label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
         return screen;
       },
       QStringLiteral("cut text:"),
       [] {
         auto *screen = new QWidget;
         auto *label = static_cast<QLabel *>(labelled(
             screen, QStringLiteral("No onions, dressing on the side"), QRect(10, 10, 90, 20)));
         label->setWordWrap(true);
         label->resize(90, label->heightForWidth(90));
         return screen;
       }},
      {"two buttons on one spot",
       [] {
         auto *screen = new QWidget;
         (new QPushButton(QStringLiteral("Pay"), screen))->setGeometry(10, 10, 80, 30);
         (new QPushButton(QStringLiteral("Split"), screen))->setGeometry(60, 20, 80, 30);
         return screen;
       },
       QStringLiteral("overlap:"),
       [] {
         auto *screen = new QWidget;
         (new QPushButton(QStringLiteral("Pay"), screen))->setGeometry(10, 10, 80, 30);
         (new QPushButton(QStringLiteral("Split"), screen))->setGeometry(100, 10, 80, 30);
         return screen;
       }},
      {"grey text on grey",
       [] {
         auto *screen = new QWidget;
         auto *label = labelled(screen, QStringLiteral("Total"), QRect(10, 10, 120, 30));
         label->setStyleSheet(QStringLiteral("color: #8a8a8a; background: #6a6a6a;"));
         return screen;
       },
       QStringLiteral("contrast:"),
       [] {
         auto *screen = new QWidget;
         auto *label = labelled(screen, QStringLiteral("Total"), QRect(10, 10, 120, 30));
         label->setStyleSheet(QStringLiteral("color: #f4f4f4; background: #3a3a3a;"));
         return screen;
       }},
      {"Latin name at the left of an Arabic page",
       [] {
         auto *screen = new QWidget;
         labelled(screen, QStringLiteral("Espresso 4,50"), QRect(10, 10, 300, 30));
         return screen;
       },
       QStringLiteral("direction:"),
       [] {
         auto *screen = new QWidget;
         auto *name = new ThemedLabel(QStringLiteral("Espresso"), TextRole::bodyMedium);
         name->setParent(screen);
         name->setGeometry(10, 10, 300, 30);
         // A price that ends its row sits at the reading end on purpose.
         auto *price = new ThemedLabel(QStringLiteral("4,50"), TextRole::bodyMedium);
         price->setParent(screen);
         keepAlignedToReadingEnd(price);
         price->setGeometry(10, 50, 300, 30);
         // Code laid out left to right on purpose reads from its left.
         auto *code = new QWidget(screen);
         code->setLayoutDirection(Qt::LeftToRight);
         code->setGeometry(10, 90, 300, 30);
         labelled(code, QStringLiteral("\"price\": 450"), QRect(0, 0, 300, 30));
         // A label after its icon starts where the icon ends.
         (new TickedLabel(screen))->move(10, 130);
         return screen;
       },
       ScreenLook{Brightness::light, GlassQuality::full, Qt::RightToLeft, 1280}},
      {"Arabic label held at the left of an Arabic page",
       [] {
         auto *screen = new QWidget;
         static_cast<QLabel *>(labelled(screen, QStringLiteral("نقدًا"), QRect(10, 10, 300, 30)))
             ->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
         return screen;
       },
       QStringLiteral("direction:"),
       [] {
         auto *screen = new QWidget;
         // A value aligned to its row's end, and a badge's text after its status dot.
         auto *value = new KitText(
             QStringLiteral("متوسط ٥ دقائق"),
             KitTextStyle::of(TextRole::bodyMedium).aligned(Qt::AlignTrailing | Qt::AlignVCenter));
         value->setParent(screen);
         value->setGeometry(10, 10, 300, 30);
         auto *badge = new PillBadge(QStringLiteral("المدير"), Qt::darkGreen, screen);
         badge->setGeometry(QRect(QPoint(10, 50), badge->sizeHint()));
         return screen;
       },
       ScreenLook{Brightness::light, GlassQuality::full, Qt::RightToLeft, 1280}},
      {"Arabic caption drawn with letter spacing",
       [] {
         auto *screen = new QWidget;
         spaced(labelled(screen, QStringLiteral("الأصناف"), QRect(10, 10, 300, 30)));
         return screen;
       },
       QStringLiteral("spacing:"),
       [] {
         auto *screen = new QWidget;
         labelled(screen, QStringLiteral("الأصناف"), QRect(10, 10, 300, 30));
         spaced(labelled(screen, QStringLiteral("ITEMS"), QRect(10, 50, 300, 30)));
         return screen;
       }},
      {"row of chips cut at its end",
       [] {
         auto *screen = new QWidget;
         auto *row = new QScrollArea(screen);
         row->setGeometry(0, 0, 200, 60);
         row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         row->setWidget(chipsBox());
         return screen;
       },
       QStringLiteral("clipped row:"),
       [] {
         auto *screen = new QWidget;
         auto *row = new ChipRow(screen);
         row->setGeometry(0, 0, 200, 60);
         row->setWidget(chipsBox());
         return screen;
       }},
      {"pressable with no shape at solid glass",
       [] {
         auto *screen = new QWidget;
         (new Pressable(screen))->setGeometry(20, 20, 120, 44);
         return screen;
       },
       QStringLiteral("shape:"),
       [] {
         auto *screen = new QWidget;
         auto *start =
             new GlassButton(QStringLiteral("Start"), GlassButtonVariant::primary, screen);
         start->setGeometry(20, 20, 160, 56);
         // A quiet text button is a link: its text sets it apart.
         auto *link = new GlassButton(QStringLiteral("Later"), GlassButtonVariant::ghost, screen);
         link->setGeometry(20, 100, 160, 56);
         return screen;
       },
       ScreenLook{Brightness::light, GlassQuality::solid, Qt::LeftToRight, 1280}},
      {"round button whose ring does not show",
       [] {
         auto *screen = new QWidget;
         (new RingButton(QColor(0xc8, 0xc8, 0xc8), screen))->move(20, 20);
         return screen;
       },
       QStringLiteral("shape:"),
       [] {
         auto *screen = new QWidget;
         // A ring as thick and as distinct as the kit's outlines at solid shows.
         (new RingButton(QColor(0x7f, 0x7f, 0x7f), screen))->move(20, 20);
         // No shape at all: an icon button, and a row whose panel is its shape.
         (new QuietControl({}, screen))->setGeometry(100, 20, 36, 36);
         GlassStyle style;
         style.radius = 24;
         auto *panel = new GlassSurface(style, screen);
         panel->setGeometry(20, 100, 400, 140);
         (new QuietControl(QStringLiteral("Salon 1"), panel))->setGeometry(10, 10, 380, 60);
         return screen;
       },
       ScreenLook{Brightness::light, GlassQuality::solid, Qt::LeftToRight, 1280}},
  };
}

bool anyStartsWith(const QStringList &failures, const QString &rule) {
  return std::any_of(failures.begin(), failures.end(),
                     [&](const QString &f) { return f.contains(QStringLiteral(": ") + rule); });
}

TEST(ScreenCheck, EachRuleFailsOnItsBadFixtureAndPassesItsGoodTwin) {
  for (const BadScreen &bad : badScreens()) {
    SCOPED_TRACE(bad.name);
    const QStringList failures =
        checkScreen([&](const ScreenLook &) { return bad.build(); }, {}, {bad.look});
    EXPECT_TRUE(anyStartsWith(failures, bad.rule)) << failures.join('\n').toStdString();
    // Only the one fault is reported, named with the look it was seen in.
    for (const QString &failure : failures) {
      EXPECT_TRUE(failure.startsWith(bad.look.name() + QStringLiteral(": ") + bad.rule))
          << failure.toStdString();
    }
    const QStringList good =
        checkScreen([&](const ScreenLook &) { return bad.goodTwin(); }, {}, {bad.look});
    EXPECT_TRUE(good.isEmpty()) << good.join('\n').toStdString();
  }
}

// A column that fits at 1280 and is laid out by the kit passes in every look; a row of fixed
// width that fits only the wide window fails at 480 and nowhere else.
TEST(ScreenCheck, RunsEveryLookAndNamesTheOnesThatFail) {
  std::vector<QString> seen;
  const auto kitColumn = [&](const ScreenLook &look) {
    seen.push_back(look.name());
    auto *screen = new QWidget;
    auto *column = new QVBoxLayout(screen);
    column->addWidget(new ThemedLabel(QStringLiteral("Table 4"), TextRole::bodyMedium));
    column->addWidget(new GlassButton(QStringLiteral("Send")));
    column->addStretch();
    return screen;
  };
  const QStringList failures = checkScreen(kitColumn);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(std::set<QString>(seen.begin(), seen.end()).size(), 16u);

  const QStringList narrow = checkScreen([](const ScreenLook &) {
    auto *screen = new QWidget;
    auto *wide = new QWidget(screen);
    wide->setMinimumWidth(700);
    auto *layout = new QVBoxLayout(screen);
    layout->addWidget(wide);
    return screen;
  });
  ASSERT_FALSE(narrow.isEmpty());
  for (const QString &failure : narrow) {
    EXPECT_TRUE(failure.contains(QStringLiteral(" 480: clipped:"))) << failure.toStdString();
  }
}

// A sheet shows all of its body until it is as tall as the window lets it be, then scrolls
// it: a dialog left shorter than its body while the window has room cuts what it hides.
TEST(ScreenCheck, ASheetThatCutsWhatItHasRoomForFails) {
  struct Case {
    const char *name;
    int bodyHeight;
    bool shrunk;  // The panel laid out 120 px lower than its body needs.
    bool cut;
  };
  for (const Case &c : std::vector<Case>{{"long body, scrolled", 1200, false, false},
                                         {"short body", 120, false, false},
                                         {"short body, dialog too low", 300, true, true}}) {
    SCOPED_TRACE(c.name);
    const QStringList failures = checkScreen(
        [](const ScreenLook &) { return new QWidget; },
        {.prepare =
             [&](QWidget *screen, const ScreenLook &) {
               ASSERT_TRUE(screen_check::openSheet(screen, [&] {
                 openAdaptiveSheet(screen, QStringLiteral("Edit table"), [&](ModalSurface &) {
                   auto *body = new QWidget;
                   auto *column = new QVBoxLayout(body);
                   column->setContentsMargins(0, 0, 0, 0);
                   auto *filler = new QLabel(QStringLiteral("Salon 1"));
                   filler->setMinimumHeight(c.bodyHeight);
                   filler->setAlignment(Qt::AlignTop | Qt::AlignLeft);
                   column->addWidget(filler);
                   auto *save = new GlassButton(QStringLiteral("Save"));
                   save->setExpand(true);
                   column->addWidget(save);
                   return body;
                 });
               }));
               if (c.shrunk) {
                 GlassSurface *panel = OverlayLayer::find(screen)->topSurface()->panel();
                 panel->setGeometry(panel->geometry().adjusted(0, 60, 0, -60));
               }
             }},
        {ScreenLook{}});
    EXPECT_EQ(anyStartsWith(failures, QStringLiteral("cut:")), c.cut)
        << failures.join('\n').toStdString();
    for (const QString &failure : failures)
      EXPECT_TRUE(failure.contains(QStringLiteral(": cut:"))) << failure.toStdString();
  }
}

// Each look is in force before the screen is built, so a screen reading the kit at once
// sees it too.
TEST(ScreenCheck, TheLookIsInForceWhileTheScreenIsBuilt) {
  const ScreenLook dark{Brightness::dark, GlassQuality::solid, Qt::RightToLeft, 480};
  QStringList problems;
  int prepared = 0;
  checkScreen([&](const ScreenLook &) { return new QWidget; },
              {.prepare =
                   [&](QWidget *screen, const ScreenLook &) {
                     ++prepared;
                     const KitContext &kit = KitContext::of(screen);
                     if (kit.theme().palette.brightness != Brightness::dark) problems << "theme";
                     if (kit.effectiveGlassQuality() != GlassQuality::solid) problems << "glass";
                     if (!screen->isRightToLeft()) problems << "direction";
                     if (screen->width() != 480) problems << "width";
                   }},
              {dark});
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(problems.isEmpty()) << problems.join(',').toStdString();
}

TEST(ScreenCheck, TheLongNamesSeedHoldsTheLongTexts) {
  QFile file(screen_check::longNamesSeedPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  const auto seed = nlohmann::ordered_json::parse(text.constBegin(), text.constEnd());
  const auto &tenant = seed["tenants"][0];
  const auto longest = [](const nlohmann::ordered_json &items) {
    qsizetype most = 0;
    for (const auto &item : items)
      most = std::max(most, QString::fromStdString(item["name"].get<std::string>()).size());
    return most;
  };
  EXPECT_EQ(longest(tenant["products"]), 90);
  EXPECT_EQ(longest(tenant["tables"]), 40);
  EXPECT_GE(longest(tenant["categories"]), 40);
  EXPECT_EQ(screen_check::longNote().size(), 200);

  DevServerOptions options = DevServerOptions::forTests();
  options.seedPath = screen_check::longNamesSeedPath();
  DevServer server(options);
  EXPECT_NE(server.start(), 0) << server.errorString().toStdString();

  // A fixture's server started on the demo seed takes the same names by id.
  DevServer demo(DevServerOptions::forTests());
  ASSERT_NE(demo.start(), 0);
  screen_check::applyLongNames(demo);
  const auto &products = demo.tables().of(QStringLiteral("t-demo")).products;
  const auto espresso = std::find_if(products.begin(), products.end(), [](const auto &p) {
    return p.id == QStringLiteral("p-espresso");
  });
  ASSERT_NE(espresso, products.end());
  EXPECT_EQ(espresso->name.size(), 90);
}

}  // namespace
