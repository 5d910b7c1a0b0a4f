/*
 * Exercises the way an update is offered and started: which route is chosen, whether a banner is
 * pending, and what a feed leads to. Browser cases build a bare config by hand, while in-app cases
 * point the config at the fixture's server and let the updater fetch the feed from it. In both,
 * the openUrl callback records addresses in a list instead of starting a browser, and the tests
 * compare that list with the result of the run. Server documents and delays have to be set before
 * the run, because the feed is fetched during it.
 */
#include "core/config/update_check.h"
#include "core/api/api_test_support.h"
#include "core/config/appcast.h"
#include "core/config/remote_config_notifier.h"
#include "core/state/state_scope.h"
#include "printers.h"
#include "run_task.h"

#include <QElapsedTimer>

#include <gmock/gmock.h>

using testing_support::runTask;
using namespace std::chrono_literals;

namespace {

// For the none route, opened is left empty and not compared; the test expects an empty list
// instead.
struct RouteCase {
  const char *downloadUrl;
  const char *storeUrl;
  UpdateRoute route;
  const char *opened;
};

TEST(UpdateRouteTest, BrowserTakesTheFirstWebAddressWithoutFeed) {
  // Row one shows that spaces around an address are dropped. Rows two and three pass over an ftp
  // address and an https one without a host, so storeUrl is opened. Row four has no web address in
  // either field, so nothing opens.
  const RouteCase cases[] = {
      {"  https://zelpo.example/dl.exe  ", "https://store.example", UpdateRoute::browser,
       "https://zelpo.example/dl.exe"},
      {"ftp://zelpo.example/dl.exe", "https://store.example/app", UpdateRoute::browser,
       "https://store.example/app"},
      {"https://", "http://store.example", UpdateRoute::browser, "http://store.example"},
      {"file:///tmp/setup.exe", "javascript:alert(1)", UpdateRoute::none, ""},
      {"", "", UpdateRoute::none, ""},
  };
  for (const RouteCase &c : cases) {
    QStringList opened;
    UpdaterConfig config;
    // Returning true reports the address as opened, so the result of runUpdate depends on whether
    // a route was found.
    config.openUrl = [&](const QUrl &url) {
      opened << url.toString();
      return true;
    };
    UpdateInfo update;
    update.downloadUrl = QString::fromLatin1(c.downloadUrl);
    update.storeUrl = QString::fromLatin1(c.storeUrl);
    EXPECT_EQ(chooseUpdateRoute(config, update), c.route) << c.downloadUrl;
    EXPECT_EQ(runTask(runUpdate(config, update)), c.route == UpdateRoute::browser);
    EXPECT_EQ(opened, c.route == UpdateRoute::none ? QStringList()
                                                   : QStringList{QString::fromLatin1(c.opened)});
  }
}

TEST(PendingUpdateTest, SnoozeHoldsForItsVersionAndRequiredIsNeverABanner) {
  UpdateInfo update;
  update.recommended = true;
  update.latest = QStringLiteral("2.0.0");
  EXPECT_TRUE(pendingUpdate(update, std::nullopt));
  EXPECT_FALSE(pendingUpdate(update, QStringLiteral("2.0.0")));
  // A snooze counts only for the version it names: 1.9.0 was put off, so 2.0.0 is offered again.
  EXPECT_TRUE(pendingUpdate(update, QStringLiteral("1.9.0")));
  update.required = true;
  // A required update is the forced page's, whatever was snoozed.
  EXPECT_FALSE(pendingUpdate(update, QStringLiteral("2.0.0")));
  EXPECT_FALSE(pendingUpdate(update, std::nullopt));
}

class InAppUpdateTest : public api_testing::ApiFixture {
 protected:
  UpdaterConfig configFor() {
    UpdaterConfig config;
    config.feedUrl = feedUrlFor(server.apiUrl());
    // The callback writes to the fixture's list through this, so a config must not be used after
    // its test has ended.
    config.openUrl = [this](const QUrl &url) {
      opened << url.toString();
      return true;
    };
    // openUrl must already be set here, because the updater is given it on construction.
    config.updater = std::make_shared<InAppUpdater>(api->transferTransport(), config.openUrl);
    return config;
  }
  QStringList opened;
};

TEST_F(InAppUpdateTest, FeedIsReadAndTheNewestDownloadOpensInTheBrowser) {
  UpdaterConfig config = configFor();
  EXPECT_EQ(config.feedUrl->path(), "/v1/public/appcast/windows.xml");
  // An empty UpdateInfo is enough for the in-app route, since the address to open comes from the
  // feed.
  EXPECT_EQ(chooseUpdateRoute(config, UpdateInfo{}), UpdateRoute::inApp);
  EXPECT_TRUE(runTask(runUpdate(config, UpdateInfo{})));
  // The second run must fetch and open again rather than reuse the first, hence two equal
  // addresses and two logged requests below.
  EXPECT_TRUE(runTask(runUpdate(config, UpdateInfo{})));
  EXPECT_TRUE(config.feedSet);
  EXPECT_EQ(opened,
            QStringList(2, QStringLiteral("https://zelpo.example/download/zelpo-0.1.0.exe")));
  EXPECT_EQ(server.requestLog().count("GET", QStringLiteral("/public/appcast/windows.xml")), 2);
}

TEST_F(InAppUpdateTest, DownloadThatIsNoWebAddressFallsBackToTheNotes) {
  ConfigDocuments::AppcastItem item;
  item.downloadUrl = QStringLiteral("file:///C:/Windows/evil.exe");
  server.documents().setAppcast(item);
  UpdaterConfig config = configFor();
  EXPECT_TRUE(runTask(runUpdate(config, UpdateInfo{})));
  // The item keeps its default notesUrl, which is served in the feed and so is the address
  // expected here.
  EXPECT_EQ(opened, QStringList{item.notesUrl});
}

TEST_F(InAppUpdateTest, StalledFeedFailsAfterItsReceiveLimit) {
  // Delays one feed request by 5 s, far beyond the updater's 300 ms limit. The bound of 3000 ms
  // lies between the two, so passing it shows that the limit ended the wait and not the late
  // answer.
  server.faults().delay("GET", QStringLiteral("/public/appcast/windows.xml"), 5s, 1);
  UpdaterConfig config = configFor();
  config.updater = std::make_shared<InAppUpdater>(api->transferTransport(), config.openUrl, 300ms);
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(runTask(runUpdate(config, UpdateInfo{})));
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(InAppUpdateTest, BrokenFeedStartsNothing) {
  // The XML stops with its elements still open, so no item can be read and the run must report
  // failure.
  server.documents().setAppcastXml("<rss><channel><item>");
  UpdaterConfig config = configFor();
  EXPECT_FALSE(runTask(runUpdate(config, UpdateInfo{})));
  EXPECT_TRUE(opened.isEmpty());
}

TEST(AppcastTest, NewestOfSeveralItems) {
  const QByteArray xml =
      R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
    <item><sparkle:version>1.10.0</sparkle:version><enclosure url="https://x.example/110.exe"/></item>
    <item><enclosure url="https://x.example/19.exe" sparkle:version="1.9.0"/></item>
    </channel></rss>)";
  // Versions compare by number, part by part: 10 is above 9, so 1.10.0 wins, although as text
  // 1.9.0 would sort higher. The version may be an element of the item or an attribute of its
  // enclosure.
  const auto item = newestAppcastItem(xml);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->version, "1.10.0");
  EXPECT_EQ(item->downloadUrl, QUrl(QStringLiteral("https://x.example/110.exe")));
}

}  // namespace
