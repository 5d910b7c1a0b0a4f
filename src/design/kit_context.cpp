#include "design/kit_context.h"

#include "core/i18n/translations.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

const char kHostProperty[] = "_zelpo_kit";
const char kDefaultName[] = "zelpo.defaultKit";

}  // namespace

KitContext::KitContext(QWidget *host) : KitContext(static_cast<QObject *>(host)) {
  host->setProperty(kHostProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

KitContext::KitContext(QObject *parent)
    : QObject(parent),
      m_theme(buildAppTheme(Brightness::light)),
      m_flags(platformAccessibilityFlags()) {}

KitContext::~KitContext() {
  if (auto *host = qobject_cast<QWidget *>(parent())) host->setProperty(kHostProperty, QVariant());
  for (const QPointer<QWidget> &widget : m_sharedWith)
    if (widget && widget->property(kHostProperty).value<QObject *>() == this)
      widget->setProperty(kHostProperty, QVariant());
}

void KitContext::shareWith(QWidget *widget) {
  if (!widget || widget->property(kHostProperty).isValid()) return;  // it has its own
  widget->setProperty(kHostProperty, QVariant::fromValue(static_cast<QObject *>(this)));
  m_sharedWith.append(widget);
}

KitContext &KitContext::of(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kHostProperty);
    if (v.isValid())
      if (auto *kit = qobject_cast<KitContext *>(v.value<QObject *>())) return *kit;
  }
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
