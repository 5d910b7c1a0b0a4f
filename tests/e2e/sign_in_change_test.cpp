/*
 * Checks that nothing of one company's sign-in leaks into the next one on the same client and
 * window. The fixture serves two companies from one in-process server; the test works as the demo
 * owner, signs out and signs in as a clerk of the second company. The evidence is twofold: the
 * texts the pages show, and the server's request log. The log is cut at two indexes, one taken
 * just before sign-out and one once the clerk's shell is up, and these decide which rules a
 * request is held to.
 */
#include "app/app_root.h"
#include "client_window.h"
#include "core/auth/auth_notifier.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "dev_server.h"
#include "features/auth_screens/login_screen.h"
#include "features/reports/report_filter_notifier.h"
#include "request_log.h"
#include "restaurant_client.h"
#include "run_task.h"
#include "shell/home_shell_page.h"
#include "window_steps.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using e2e_testing::openFromProfile;
using e2e_testing::openTab;
using e2e_testing::tap;
using e2e_testing::textsShown;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// A second company beside the demo one: its own branch, table, menu and a custom user
// with neither the reviews nor the staff right.
const char *const kHarbour = R"({
  "id": "t-harbour", "slug": "harbour", "name": "Harbour Kitchen", "deletion_due_at": null,
  "branches": [{"id": "b-quay", "name": "Quay Room", "slug": "quay-room", "address": "Pier 3"}],
  "users": [{"id": "u-clerk", "email": "clerk@harbour.example", "name": "Hana Clerk",
             "role": "custom", "password": "clerk-harbour-pass", "branch_ids": ["b-quay"],
             "permissions": ["floor", "bills.close", "menu.manage", "reports", "history"],
             "password_expires_at": "2030-01-01T00:00:00Z"}],
  "tables": [{"id": "t-q1", "branch_id": "b-quay", "name": "Quay Window", "area": "Pier",
              "capacity": 2, "qr_code": "qr-t-q1"}],
  "categories": [{"id": "c-soups", "name": "Harbour Soups", "icon": "🥣", "sort": 0,
                  "station": "kitchen"}],
  "products": [{"id": "p-chowder", "category_id": "c-soups", "name": "Fish Chowder",
                "description": "", "price": 12000, "allergens": []}],
  "business_settings": {"payments": {"enabled_methods": ["cash"], "split_enabled": false},
                        "delegation": {"manager": []},
                        "bills": {"discounts_enabled": false, "comps_enabled": false,
                                  "writeoffs_enabled": false, "tips_enabled": false,
                                  "service_charge_pct": 0, "manager_max_discount_pct": 0,
                                  "max_writeoff": 0, "auto_writeoff_up_to": 0,
                                  "reasons": ["Harbour reason"]}}
})";

// What only the demo company's screens show.
const QStringList kDemoNames = {QStringLiteral("Main Hall"), QStringLiteral("Terrace"),
                                QStringLiteral("Coffee"),    QStringLiteral("Espresso"),
                                QStringLiteral("Salon 1"),   QStringLiteral("Müdavim")};

// SetUp builds a chain in which each link needs the one before: seed file, server, client, window.
// A fatal failure there skips the test body but still runs TearDown, where resetting a pointer
// that was not yet set does nothing.
class SignInChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile demo(QStringLiteral(":/devserver/seed/demo.json"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QByteArray text = demo.readAll();
    Json seed = Json::parse(text.constBegin(), text.constEnd());
    // Joins the tenants already in the demo seed, so both companies live on the same server and a
    // leaked id would reach a server that knows it.
    seed["tenants"].push_back(Json::parse(kHarbour));
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("two-companies.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(seed.dump()));
    // Closing flushes the buffered text, which must be on disk before the server is given the
    // path.
    file.close();
    DevServerOptions options = DevServerOptions::forTests();
    options.seedPath = file.fileName();
    server = std::make_unique<DevServer>(options);
    // Zero means the server did not start. The client's address is read only after this, from the
    // running server.
    ASSERT_NE(server->start(), 0) << server->errorString().toStdString();
    RestaurantClient::Options clientOptions;
    clientOptions.apiUrl = server->apiUrl();
    clientOptions.wireTableLinks = false;
    client = std::make_unique<RestaurantClient>(clientOptions);
    window = std::make_unique<ClientWindow>(*client);
  }
  // The order is the reverse of SetUp. The window's destructor calls back into the client, so the
  // client must still exist then, and the client goes before the server it talks to.
  void TearDown() override {
    window.reset();
    client.reset();
    server.reset();
  }

  // Gives back the whole texts rather than the names, so a failed comparison prints what was on
  // screen. The match is a case-sensitive substring; a text holding two of the names is listed
  // twice, and an empty list means none was found.
  static QStringList demoNamesIn(const QWidget *page) {
    QStringList found;
    const QStringList shown = textsShown(page);
    for (const QString &name : kDemoNames)
      for (const QString &text : shown)
        if (text.contains(name)) found << text;
    return found;
  }
  static bool showsText(const QWidget *page, const QString &wanted) {
    for (const QString &text : textsShown(page))
      if (text.contains(wanted)) return true;
    return false;
  }

  // Declared first and so destroyed last: the directory and the seed file in it outlast the
  // server.
  QTemporaryDir dir;
  std::unique_ptr<DevServer> server;
  std::unique_ptr<RestaurantClient> client;
  std::unique_ptr<ClientWindow> window;
};

TEST_F(SignInChangeTest, TheNextCompanysUserSeesAndAsksOnlyForTheirOwn) {
  // The demo owner works: menu, settings, reports of every branch and an open bill.
  window->signInThroughLogin(QStringLiteral("owner@demo.example"),
                             QStringLiteral("owner-demo-pass"));
  // A failed ASSERT inside signInThroughLogin only leaves that method, so the test has to stop
  // itself here before it uses a shell that may not exist.
  ASSERT_FALSE(HasFatalFailure());
  openTab(*window, AppRoute::MenuRoute);
  ASSERT_TRUE(waitUntil([&] { return showsText(window->shell(), QStringLiteral("Espresso")); }));
  openTab(*window, AppRoute::ReportsRoute);
  // Leaves a choice in the owner's state that differs from what the clerk must find later on the
  // same notifier type.
  client->stateScope().read<ReportFilterNotifier>().setAllBranches(true);
  openFromProfile(*window, AppRoute::BusinessSettingsRoute);
  ASSERT_TRUE(
      waitUntil([&] { return showsText(window->router().topPage(), QStringLiteral("Müdavim")); }));
  // Leaves a page with a table of the demo company on top of the stack, so that sign-out happens
  // with a bill open and not from a bare shell.
  ASSERT_TRUE(window->router().push(
      AppRoute::BillRoute, BillRouteArgs{QStringLiteral("t-h1"), QStringLiteral("Salon 1")}));
  // Gives the owner's open screens time to send their requests, so that these fall before the
  // index taken next.
  QTest::qWait(300);

  // Signs out.
  const qsizetype signedOutAt = server->requestLog().entries().size();
  // The index was taken before this call, so the sign-out's own requests fall under the token rule
  // too.
  runTask(window->client().auth().logout());
  ASSERT_TRUE(waitUntil([&] { return window->top<LoginScreen>() != nullptr; }));
  EXPECT_EQ(window->root().signInScope(), nullptr);
  // A late request from the owner's screens would show up during this pause and land between the
  // two indexes, where it still needs a token.
  QTest::qWait(400);

  // The custom user of the harbour company signs in on the same window.
  LoginScreen *login = window->top<LoginScreen>();
  // signInThroughLogin cannot be used for this second sign-in: it expects the company field at
  // once, and here the field appears only after the change button is pressed.
  ASSERT_FALSE(login->showsTenantField()) << "the demo company is remembered";
  tap(login->changeTenantButton());
  ASSERT_TRUE(waitUntil([&] { return login->showsTenantField(); }));
  e2e_testing::typeInto(login->tenantField(), QStringLiteral("harbour"));
  e2e_testing::typeInto(login->emailField(), QStringLiteral("clerk@harbour.example"));
  e2e_testing::typeInto(login->passwordField(), QStringLiteral("clerk-harbour-pass"));
  tap(login->submitButton());
  ASSERT_TRUE(waitUntil([&] { return window->shell() != nullptr; }, 10s));
  // Taken once the shell exists. Requests from this index on are also searched for foreign ids and
  // paths.
  const qsizetype signedInAt = server->requestLog().entries().size();

  // Every screen the clerk opens shows the harbour company only.
  ASSERT_TRUE(waitUntil([&] { return showsText(window->shell(), QStringLiteral("Quay Window")); }))
      << textsShown(window->shell()).join(QStringLiteral(" | ")).toStdString();
  // Checked only after the clerk's own table has appeared, because a page that is still empty
  // would pass without proving anything.
  EXPECT_EQ(demoNamesIn(window->shell()), QStringList());
  openTab(*window, AppRoute::MenuRoute);
  ASSERT_TRUE(
      waitUntil([&] { return showsText(window->shell(), QStringLiteral("Fish Chowder")); }));
  EXPECT_EQ(demoNamesIn(window->shell()), QStringList());
  // The order screen's categories are the harbour's, so its products have their place.
  ASSERT_TRUE(window->router().push(
      AppRoute::OrderRoute, OrderRouteArgs{QStringLiteral("t-q1"), QStringLiteral("Quay Window"),
                                           QStringLiteral("b-quay")}));
  ASSERT_TRUE(waitUntil([&] {
    return showsText(window->router().topPage(), QStringLiteral("Harbour Soups")) &&
           showsText(window->router().topPage(), QStringLiteral("Fish Chowder"));
  })) << textsShown(window->router().topPage()).join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(demoNamesIn(window->router().topPage()), QStringList());
  window->router().pop();
  openTab(*window, AppRoute::ReportsRoute);
  EXPECT_FALSE(client->stateScope().read<ReportFilterNotifier>().value().allBranches())
      << "the owner's branch scope stayed with the owner";
  // No text is awaited on this page, so a fixed pause gives late data the chance to appear before
  // the check.
  QTest::qWait(500);
  EXPECT_EQ(demoNamesIn(window->shell()), QStringList());
  openFromProfile(*window, AppRoute::HistoryRoute);
  QTest::qWait(500);
  EXPECT_EQ(demoNamesIn(window->router().topPage()), QStringList());

  // A copy of the log, so the iterators and indexes below keep referring to the same entries even
  // if more requests arrive.
  const std::vector<RequestLog::Entry> entries = server->requestLog().entries();
  // Guards the loop below: its checks look for things that must be absent, and they would also
  // pass if the clerk's screens had asked for nothing.
  ASSERT_TRUE(std::any_of(entries.begin() + signedInAt, entries.end(), [](const auto &entry) {
    return entry.path.contains(QLatin1String("b-quay")) ||
           entry.query.toString().contains(QLatin1String("b-quay"));
  })) << "the clerk's screens asked for their branch";
  for (qsizetype i = signedOutAt; i < qsizetype(entries.size()); ++i) {
    const RequestLog::Entry &entry = entries[i];
    // Used only to name the request in failure messages.
    const std::string request = (entry.method + ' ' + entry.path.toUtf8()).toStdString();
    // Only the sign-in calls and the configuration go without a token; the socket carries
    // its ticket instead.
    const bool plain = entry.path.startsWith(QLatin1String("/v1/auth/")) ||
                       entry.path.startsWith(QLatin1String("/v1/app/"));
    if (entry.path == QLatin1String("/v1/realtime/ws")) {
      EXPECT_TRUE(entry.query.hasQueryItem(QStringLiteral("ticket"))) << request;
    } else if (!plain) {
      EXPECT_TRUE(entry.header("authorization").startsWith("Bearer "))
          << request << " was sent without a token";
    }
    // With indexes 40 and 48, for example, entries 40 to 47 are checked for their token or ticket
    // only, and entries from 48 on for foreign names as well.
    if (i < signedInAt) continue;
    // Nothing of the demo company, and nothing the clerk has no right to.
    for (const char *foreign :
         {"b-hall", "b-terrace", "t-h1", "/reviews", "/staff", "/audit-logs"}) {
      // Substring matches, so an id is found anywhere in a path. The query is searched separately
      // because a branch can be named there instead.
      EXPECT_FALSE(entry.path.contains(QLatin1String(foreign))) << request;
      EXPECT_FALSE(entry.query.toString().contains(QLatin1String(foreign))) << request;
    }
  }
}

}  // namespace
