#include "design/kit_context.h"

#include "core/i18n/translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QWidget>

namespace {

const char kDefaultName[] = "zelpo.defaultKit";

// The widgets that own or share a context. A plain table rather than a property on each:
// every kit widget looks its context up through its parents when shown, and reading a
// property by name costs a walk of the class's properties at every level.
QHash<const QWidget *, KitContext *> &kitHosts() {
  static QHash<const QWidget *, KitContext *> hosts;
  return hosts;
}

}  // namespace

KitContext::KitContext(QWidget *host) : KitContext(static_cast<QObject *>(host)) {
  attach(host);
}

KitContext::KitContext(QObject *parent)
    : QObject(parent),
      m_theme(buildAppTheme(Brightness::light)),
      m_flags(platformAccessibilityFlags()) {}

KitContext::~KitContext() {
  kitHosts().removeIf([this](const auto &entry) { return entry.value() == this; });
}

void KitContext::shareWith(QWidget *widget) {
  if (!widget || kitHosts().contains(widget)) return;  // it has its own
  attach(widget);
}

void KitContext::attach(QWidget *widget) {
  kitHosts().insert(widget, this);
  // A widget that goes first takes its entry along; another may be made at its address.
  connect(widget, &QObject::destroyed, this, [this, widget] {
    const auto at = kitHosts().constFind(widget);
    if (at != kitHosts().cend() && at.value() == this) kitHosts().remove(widget);
  });
}

KitContext &KitContext::of(const QWidget *widget) {
  const QHash<const QWidget *, KitContext *> &hosts = kitHosts();
  if (!hosts.isEmpty())
    for (const QWidget *w = widget; w; w = w->parentWidget())
      if (KitContext *kit = hosts.value(w)) return *kit;
  auto *app = QCoreApplication::instance();
  auto *fallback = app->findChild<KitContext *>(kDefaultName, Qt::FindDirectChildrenOnly);
  if (!fallback) {
    fallback = new KitContext(static_cast<QObject *>(app));
    fallback->setObjectName(kDefaultName);
  }
  return *fallback;
}

void KitContext::setTheme(AppTheme theme) {
  m_theme = std::move(theme);
  emit changed();
}

void KitContext::setGlassQuality(GlassQuality quality) {
  if (quality == m_quality) return;
  m_quality = quality;
  emit changed();
}

GlassQuality KitContext::effectiveGlassQuality() const {
  return m_flags.highContrast ? GlassQuality::solid : m_quality;
}

void KitContext::setAccessibility(AccessibilityFlags flags) {
  if (flags == m_flags) return;
  m_flags = flags;
  emit changed();
}

Translations *KitContext::translations() const {
  return m_translations.data();
}

void KitContext::setTranslations(Translations *translations) {
  if (translations == m_translations) return;
  disconnect(m_translationsChanged);
  m_translations = translations;
  if (translations)
    m_translationsChanged =
        connect(translations, &Translations::changed, this, &KitContext::changed);
  emit changed();
}

void KitContext::setMoney(const QString &localeTag, const QString &currency) {
  if (localeTag == m_moneyLocale && currency == m_moneyCurrency) return;
  m_moneyLocale = localeTag;
  m_moneyCurrency = currency;
  emit changed();
}

GlassQuality glassQualityOf(const QWidget *widget) {
  return KitContext::of(widget).effectiveGlassQuality();
}

bool reduceMotionOf(const QWidget *widget) {
  return KitContext::of(widget).accessibility().reduceMotion;
}
