/*
 * Checks which addresses openExternalUrl passes on to QDesktopServices. Handlers for six schemes
 * point at one catcher, so no real browser starts and a refused address that got through would
 * still be recorded. The handlers are removed before the catcher goes out of scope.
 */
#include "core/storage/external_url.h"

#include <QDesktopServices>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the addresses QDesktopServices would hand to the browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl &url) { opened << url; }
};

TEST(OpenExternalUrl, OnlyWebAddressesWithAHostLeave) {
  UrlCatcher catcher;
  for (const char *scheme : {"http", "https", "file", "javascript", "mailto", "zelpo"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");

  EXPECT_TRUE(openExternalUrl(QUrl("https://zelpo.app/help")));
  EXPECT_TRUE(openExternalUrl(QUrl("HTTP://example.com")));
  for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c",
                              "zelpo://open", "https://", "http:///path-only", "not a url"})
    EXPECT_FALSE(openExternalUrl(QUrl(QString::fromLatin1(refused)))) << refused;

  for (const char *scheme : {"http", "https", "file", "javascript", "mailto", "zelpo"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  // Fatal, because at(0) below needs an entry. A third entry would mean a refused address was
  // opened, whatever the call returned.
  ASSERT_EQ(catcher.opened.size(), 2);
  EXPECT_EQ(catcher.opened.at(0), QUrl("https://zelpo.app/help"));
}

}  // namespace

#include "external_url_test.moc"
