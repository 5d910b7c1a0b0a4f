#pragma once

#include "table_service_fixture.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class GlassTextField;
class KitContext;

namespace venue_testing {

// An owner signed in to a development server, and a window to show the venue pages in.
class VenueScreenFixture : public features_testing::TableServiceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts the page into the window at the size and shows it.
  void show(QWidget *page, int width = 1280, int height = 820);
  QWidget *sheetContent() const;
  template <class T = QWidget>
  T *inSheet(const QString &name) const {
    QWidget *content = sheetContent();
    if (!content) return nullptr;
    if (auto *self = qobject_cast<T *>(content); self && content->objectName() == name) return self;
    return content->findChild<T *>(name);
  }
  void tap(QWidget *widget);
  void type(GlassTextField *field, const QString &text);
  QString toastShown() const;
  QString text(const char16_t *key, const QHash<QString, QString> &args = {});
  void answerNextConfirm(bool confirmed);

  std::unique_ptr<QWidget> window;
  KitContext *context = nullptr;
};

}  // namespace venue_testing
