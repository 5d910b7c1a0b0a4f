/*
 * Gives report block tests a window with a light theme, lira formatting and translations in a
 * chosen language. SetUp starts in English; a test may call useLanguage again, which rebuilds
 * window, context and scope together and turns the layout for Arabic. Blocks passed to shown
 * become children of the window.
 */
#pragma once

#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/kit_context.h"
#include "design/money_formatter.h"
#include "models/daily_report.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A window in English (or another language) with a kit context, for report blocks.
class ReportBlocksFixture : public ::testing::Test {
 protected:
  void SetUp() override { useLanguage(QStringLiteral("en")); }

  void useLanguage(const QString &code) {
    // Replacing the window deletes the blocks shown in the old one, so pointers to them end here.
    window = std::make_unique<QWidget>();
    window->resize(640, 480);
    context = new KitContext(window.get());
    context->setTheme(buildAppTheme(Brightness::light));
    context->setMoney(code, QStringLiteral("TRY"));
    scope = std::make_unique<StateScope>();
    translations = &scope->override<Translations>(std::make_unique<Translations>(*scope, code));
    window->setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
  }
  // Puts the block in the window, shows it at `width` and lays it out.
  template <class W>
  W *shown(W *block, int width = 600) {
    block->setParent(window.get());
    // Without height-for-width a widget answers -1, so the size hint decides.
    block->resize(width, block->heightForWidth(width) > 0 ? block->heightForWidth(width)
                                                          : block->sizeHint().height());
    block->show();
    window->show();
    return block;
  }
  QString text(const char16_t *key, const TextArgs &args = {}) const {
    return translations->text(TextKey::composed(QString::fromUtf16(key)), args);
  }
  QString money(qint64 minorUnits) const {
    return formatMoney(minorUnits, translations->locale(), "TRY");
  }
  static DailyReport report(const char *json) { return DailyReport::fromJson(Json::parse(json)); }

  // Declared before the window and so destroyed after it, while blocks may still refer to the
  // Translations it holds.
  std::unique_ptr<StateScope> scope;
  std::unique_ptr<QWidget> window;
  KitContext *context = nullptr;
  Translations *translations = nullptr;
};
