/*
 * Supplies the steps a page goes through when it rebuilds. newRebuiltBody() makes an empty body to
 * fill through the returned layout, placeBackPage() wraps that body in a new scaffold, and
 * revealWhenLaidOut() scrolls to a banner afterwards.
 */
#include "features/security/security_page_frame.h"

#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "design/glass_back_button.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "features/security/security_page_column.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
GlassBackButton *newPopBackButton(QWidget *page, const Translations &translations) {
  auto *back = new GlassBackButton(translations.text(TextKey(u"common.back")));
  // The navigator is looked up at the tap, and without one the tap does nothing.
  QObject::connect(back, &Pressable::tapped, page, [page] {
    if (Navigator *navigator = Navigator::of(page)) navigator->pop();
  });
  return back;
}
}  // namespace

QVBoxLayout *newRebuiltBody(const QString &objectName, QWidget **body) {
  *body = new QWidget;
  (*body)->setObjectName(objectName);
  auto *layout = new QVBoxLayout(*body);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

void revealWhenLaidOut(QWidget *page, PageScaffold *scaffold, QWidget *banner) {
  if (!banner) return;
  const QPointer<PageScaffold> shownScaffold(scaffold);
  const QPointer<QWidget> shownBanner(banner);
  // The zero timer runs once control is back in the event loop. A further rebuild may have deleted
  // the scaffold or the banner by then, hence the guarded pointers; with the page as context, the
  // call is dropped if the page is destroyed.
  QTimer::singleShot(0, page, [shownScaffold, shownBanner] {
    if (shownScaffold && shownBanner) shownScaffold->scrollArea()->ensureWidgetVisible(shownBanner);
  });
}

PageScaffold *placeBackPage(QWidget *page, QVBoxLayout *layout, PageScaffold *previous,
                            const Translations &translations, PageScaffoldFields fields,
                            QWidget *body) {
  // Replaces any leading widget, slivers and width limit the caller put in fields; the rest passes
  // through unchanged.
  fields.leading = newPopBackButton(page, translations);
  fields.slivers = {body};
  // The page's forms, their status and errors share one column.
  fields.limitWidth = true;
  fields.columnWidth = SecurityPageColumn::kMaxWidth;
  return placeScaffold(layout, previous, new PageScaffold(std::move(fields)), body);
}
