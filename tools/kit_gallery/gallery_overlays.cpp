/*
 * Builds the gallery's sample pages and opens the overlays shown on top of them. isOverlayScreen
 * tells which screen names are handled here, buildOverlayPage fills the page, and openOverlay then
 * acts on the window holding it. That order matters for "scaffold", which looks up the page
 * already built and scrolls it. Apart from "blocks", each screen has the menu page as its
 * background. All content is fixed sample data, and the row handlers do nothing.
 */
#include "gallery_overlays.h"

#include "design/adaptive_sheet.h"
#include "design/confirm_action.h"
#include "design/dialog_frame.h"
#include "design/emoji_picker.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/loading_view.h"
#include "design/max_width_box.h"
#include "design/modal_surface.h"
#include "design/option_picker.h"
#include "design/page_scaffold.h"
#include "design/section_bar.h"
#include "design/section_label.h"
#include "design/settings_row.h"
#include "design/toast.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The position in this list drives the menu page: it gives each category its id, from c0 to c4,
// and its number of rows.
const QStringList kCategories = {QStringLiteral("Coffee"), QStringLiteral("Tea"),
                                 QStringLiteral("Desserts"), QStringLiteral("Breakfast"),
                                 QStringLiteral("Mains")};

// Row fields are filled by position, so a {} holds the place of a value the row leaves out;
// dropping one would shift those after it.
QWidget *settingsGroup(const KitContext &kit, QWidget *parent) {
  QList<QWidget *> rows;
  rows << new SettingsRow({QStringLiteral("person_rounded"),
                           QStringLiteral("Profile"),
                           {},
                           QStringLiteral("Deniz Aydın"),
                           [] {},
                           false,
                           true,
                           nullptr});
  rows << new SettingsRow({QStringLiteral("table_bar_rounded"), QStringLiteral("Tables"),
                           QColor::fromRgba(0xFF3B82F6), QStringLiteral("24 tables on 3 floors"),
                           [] {}, false, true, nullptr});
  rows << new SettingsRow({QStringLiteral("settings_rounded"),
                           QStringLiteral("Business settings"),
                           QColor::fromRgba(0xFF8B5CF6),
                           {},
                           [] {},
                           false,
                           true,
                           nullptr});
  rows << new SettingsRow({QStringLiteral("lock_rounded"),
                           QStringLiteral("Sign out"),
                           {},
                           {},
                           [] {},
                           true,
                           true,
                           nullptr});
  Q_UNUSED(kit);
  return new SettingsSection(QStringLiteral("Account"), rows,
                             QStringLiteral("Changes apply to every device of this branch."),
                             parent);
}

// A menu page: a header, a sticky bar of categories and a list per category.
QWidget *menuPage(QWidget *host) {
  QList<SectionEntry> sections;
  QList<QWidget *> slivers;
  // On the heap because the section bar's callback reads it after this function has returned. The
  // callback holds only the pointer, so the map can be filled after the bar is made.
  auto *bodies = new QHash<QString, QWidget *>;
  // The first field, 3 + i, equals the number of rows the loop below creates: 3 for Coffee, 7 for
  // Mains. Change both together.
  for (int i = 0; i < kCategories.size(); ++i)
    sections << SectionEntry{3 + i, QStringLiteral("c%1").arg(i), kCategories[i]};
  // The map is still empty here. An id that was never inserted gives a null widget.
  slivers << new StickySectionBar(sections,
                                  [bodies](const QString &id) { return bodies->value(id); });
  for (int i = 0; i < kCategories.size(); ++i) {
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionLabel(kCategories[i]));
    QList<QWidget *> rows;
    for (int j = 0; j < 3 + i; ++j)
      rows << new SettingsRow({QStringLiteral("restaurant_rounded"),
                               QStringLiteral("%1 %2").arg(kCategories[i]).arg(j + 1),
                               {},
                               QStringLiteral("₺%1,00").arg(45 + j * 10),
                               [] {},
                               false,
                               true,
                               nullptr});
    // The inset keeps the rows 24 px from both sides, while the label above spans the full block.
    auto *inset = new QWidget;
    auto *insetLayout = new QVBoxLayout(inset);
    insetLayout->setContentsMargins(24, 0, 24, 0);
    insetLayout->addWidget(new SettingsSection(std::nullopt, rows));
    column->addWidget(inset);
    // The key must be spelled as in the section entries above, or the bar's lookup finds no block.
    bodies->insert(QStringLiteral("c%1").arg(i), block);
    slivers << block;
  }
  PageScaffoldFields fields;
  fields.title = QStringLiteral("Menu");
  fields.subtitle = QStringLiteral("Terrace branch · 5 categories");
  fields.actions = {new GlassIconButton(QStringLiteral("search_rounded"), QStringLiteral("Search")),
                    new GlassIconButton(QStringLiteral("add_rounded"), QStringLiteral("Add"))};
  // Copied only once the list is complete: QList is a value, so a block appended to the local list
  // afterwards would not reach the page.
  fields.slivers = slivers;
  fields.limitWidth = true;
  auto *page = new PageScaffold(fields, host);
  // A QWidget deletes its children before destroyed is emitted, so widgets under the page that
  // hold the pointer are gone before the map is freed.
  QObject::connect(page, &QObject::destroyed, [bodies] { delete bodies; });
  return page;
}

// A grid of three columns and two rows: settings and emoji picker fill the left column, the two
// empty states are stacked in the middle, and the loading view spans both rows on the right.
QWidget *blocksPage(QWidget *host, KitContext &kit) {
  auto *page = new QWidget(host);
  auto *grid = new QGridLayout(page);
  grid->setContentsMargins(24, 24, 24, 24);
  grid->setSpacing(24);
  auto *left = new QWidget;
  auto *leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->addWidget(settingsGroup(kit, left));
  auto *picker = new EmojiPicker(QString::fromUtf8("🍕"),
                                 {QStringLiteral("Custom emoji"), QStringLiteral("No emoji")});
  leftColumn->addWidget(new MaxWidthBox(picker, 420));
  grid->addWidget(left, 0, 0, 2, 1);
  grid->addWidget(
      new EmptyState(QStringLiteral("receipt_long_rounded"), QStringLiteral("No open bills"),
                     QStringLiteral("Bills you open on the floor show up here."),
                     QStringLiteral("Open the floor"), [] {}),
      0, 1);
  grid->addWidget(new EmptyState(QStringLiteral("error_outline_rounded"),
                                 QStringLiteral("Cannot reach the server. Check your connection."),
                                 std::nullopt, QStringLiteral("Retry"), [] {}),
                  1, 1);
  auto *loading = new LoadingView;
  // Holds the third column at 260 px or wider, and the two rows with the gap between them at 300
  // px or taller.
  loading->setMinimumSize(260, 300);
  grid->addWidget(loading, 0, 2, 2, 1);
  // Widths are shared 3:2:2, so 700 px of column space gives about 300, 200 and 200 where the
  // minimum sizes allow it.
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 2);
  return page;
}

// Returned without a parent, so the receiver must take ownership. Each call builds a new form, and
// nothing is shared between two openings.
QWidget *formContent() {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto *name =
      new GlassTextField(QStringLiteral("Table name"), QStringLiteral("table_bar_rounded"));
  name->setText(QStringLiteral("Terrace 7"));
  column->addWidget(name);
  column->addWidget(
      new GlassTextField(QStringLiteral("Area (optional)"), QStringLiteral("restaurant_rounded")));
  column->addSpacing(8);
  auto *save = new GlassButton(QStringLiteral("Add table"));
  save->setExpand(true);
  column->addWidget(save);
  return content;
}

}  // namespace

// The match is exact and case-sensitive. A name added here also needs a branch in openOverlay if
// something should open; "blocks" has none because its page is the whole screen.
bool isOverlayScreen(const QString &screen) {
  static const QStringList screens = {QStringLiteral("scaffold"), QStringLiteral("toast"),
                                      QStringLiteral("sheet"), QStringLiteral("dialog"),
                                      QStringLiteral("blocks")};
  return screens.contains(screen);
}

// The page must not have a layout yet, since Qt refuses a second one. Names other than "blocks"
// are not checked and get the menu page.
void buildOverlayPage(const QString &screen, QWidget *page, KitContext &kit) {
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  if (screen == QLatin1String("blocks"))
    layout->addWidget(blocksPage(page, kit));
  else
    layout->addWidget(menuPage(page));
}

// Call this once the page is laid out: a scroll bar clamps its value to its range, so while that
// range is still 0 to 0, setting 420 leaves it at 0. Names without a branch do nothing.
void openOverlay(const QString &screen, QWidget *window) {
  if (screen == QLatin1String("scaffold")) {
    // Scrolled into the second category: frosted header, pinned section bar.
    if (auto *page = window->findChild<PageScaffold *>())
      page->scrollArea()->verticalScrollBar()->setValue(420);
  } else if (screen == QLatin1String("toast")) {
    showToast(window, QStringLiteral("Order sent to the kitchen. Table 7 has 3 new items."));
  } else if (screen == QLatin1String("sheet")) {
    openAdaptiveSheet(window, QStringLiteral("New table"),
                      [](ModalSurface &) { return formContent(); });
  } else if (screen == QLatin1String("dialog")) {
    // Uses the same call as the form sheet; only the title and the content differ.
    openAdaptiveSheet(window, QStringLiteral("Void this bill?"), [](ModalSurface &) {
      auto *content = new QWidget;
      auto *column = new QVBoxLayout(content);
      column->setContentsMargins(0, 0, 0, 0);
      // With no default spacing, the explicit 24 px is the only gap between text and button.
      column->setSpacing(0);
      auto *text = new QLabel(
          QStringLiteral("The bill of table 7 and its 5 items are voided. This cannot be undone."));
      // Lets the long sentence break into lines; without it the label would ask for the width of
      // the whole sentence.
      text->setWordWrap(true);
      column->addWidget(text);
      column->addSpacing(24);
      auto *button = new GlassButton(QStringLiteral("Void bill"), GlassButtonVariant::danger);
      button->setExpand(true);
      column->addWidget(button);
      return content;
    });
  }
}
