#pragma once

#include "design/accessibility_flags.h"
#include "design/ambient_image_cache.h"
#include "design/app_theme.h"
#include "design/glass_icons.h"
#include "design/glass_quality.h"
#include "design/money_formatter.h"
#include "design/shadow_cache.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class Translations;

// What the widgets of one client share: the theme, the glass level, the money locale and
// currency, the platform's accessibility flags, and the caches of painted things. A top-level
// window or the app frame owns one; widgets find the nearest through their parents, so two
// clients in one process can show different themes.
class KitContext : public QObject {
  Q_OBJECT
 public:
  // Attaches to `host`: every widget below it reads this context.
  explicit KitContext(QWidget *host);
  ~KitContext() override;

  // The context of the nearest ancestor (or `widget` itself) that has one; outside any, a
  // default owned by the application (light theme, full glass, "tr" and "TRY").
  static KitContext &of(const QWidget *widget);
  // Widgets below `widget` read this context too: the window around the frame that owns it,
  // so the sheets, dialogs and toasts laid over the window look like the pages under them.
  void shareWith(QWidget *widget);

  const AppTheme &theme() const { return m_theme; }
  const GlassPalette &palette() const { return m_theme.palette; }
  void setTheme(AppTheme theme);

  // The level the scope publishes; `effectiveGlassQuality` is what surfaces draw with.
  GlassQuality glassQuality() const { return m_quality; }
  void setGlassQuality(GlassQuality quality);
  GlassQuality effectiveGlassQuality() const;

  const AccessibilityFlags &accessibility() const { return m_flags; }
  void setAccessibility(AccessibilityFlags flags);

  const QString &moneyLocaleTag() const { return m_moneyLocale; }
  const QString &moneyCurrency() const { return m_moneyCurrency; }
  void setMoney(const QString &localeTag, const QString &currency);

  // The texts the kit's own controls read ("common.close", "common.decrease"...); none in a
  // bare window, where they read in English. Widgets follow a change of language.
  Translations *translations() const;
  void setTranslations(Translations *translations);

  AmbientImageCache &ambientCache() { return m_ambient; }
  MoneyFormatter &moneyFormatter() { return m_money; }
  GlassIcons &icons() { return m_icons; }
  ShadowCache &shadows() { return m_shadows; }

 signals:
  // Any value above changed; widgets below repaint.
  void changed();

 private:
  // Widgets at and below `widget` read this context.
  void attach(QWidget *widget);

  explicit KitContext(QObject *parent);

  AppTheme m_theme;
  GlassQuality m_quality = GlassQuality::full;
  AccessibilityFlags m_flags;
  QString m_moneyLocale = QStringLiteral("tr");
  QString m_moneyCurrency = QStringLiteral("TRY");
  AmbientImageCache m_ambient;
  MoneyFormatter m_money;
  GlassIcons m_icons;
  ShadowCache m_shadows;
  QPointer<Translations> m_translations;
  QMetaObject::Connection m_translationsChanged;
};

// The glass level in force for `widget`: solid whenever the platform asks for high contrast.
GlassQuality glassQualityOf(const QWidget *widget);
// Whether animations below `widget` must be zero-length.
bool reduceMotionOf(const QWidget *widget);
