#include "app/placeholder_page.h"

#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/page_scaffold.h"

#include <QPainter>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &routeName, const Translations *translations,
                                 QWidget *parent)
    : KitWidget(parent), m_name(routeName), m_titled(translations != nullptr) {
  setObjectName(routeName);
  if (!translations) return;
  const Translations &t = *translations;
  auto *back = new GlassBackButton(t.text(TextKey(u"common.back")));
  back->setObjectName(QStringLiteral("back"));
  connect(back, &Pressable::tapped, this, [this] {
    // The navigator is looked up at the tap, from where the page then sits; with none found the
    // tap does nothing.
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });
  PageScaffoldFields fields;
  fields.title = t.text(TextKey(u"nav.coming_soon"));
  fields.leading = back;
  fields.body =
      new EmptyState(QStringLiteral("schedule_rounded"), t.text(TextKey(u"nav.coming_soon")),
                     t.text(TextKey(u"nav.coming_soon_body")));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new PageScaffold(std::move(fields)));
}

void PlaceholderPage::paintEvent(QPaintEvent *) {
  // The scaffold fills a titled page, so there is nothing to paint here.
  if (m_titled) return;
  QPainter painter(this);
  painter.fillRect(rect(), glass().background);
  painter.setPen(glass().textSecondary);
  painter.setFont(theme().style(TextRole::titleLarge).font);
  painter.drawText(rect(), Qt::AlignCenter, m_name);
}
