/*
 * Drives the staff endpoints of a running dev server over HTTP and checks who may list, create,
 * change, reset and remove accounts. Requests carry the bearer tokens that the fixture's set-up
 * obtained, or tokens from a sign-in made inside the case. A refusal is recognised by its error
 * code, a success by its status and the returned body, and some writes are then confirmed through
 * the audit log, the list or a further sign-in. Steps inside a case build on each other, so their
 * order matters.
 */
#include "run_task.h"
#include "table_service_fixture.h"

namespace {

using testing_support::waitUntil;

class StaffModuleTest : public TableServiceFixture {
 protected:
  WireAnswer create(const QByteArray &bearer, Json body) {
    return api.post(QStringLiteral("/staff"), body, bearer);
  }
  // Builds a body that is valid when the defaults are kept, so a case can spoil a single field and
  // know which rule refused it. Fields that only some cases need, such as permissions, are added
  // to the result afterwards.
  static Json member(const std::string &email, const std::string &role = "waiter",
                     Json branches = Json::array({"b-hall"})) {
    return {{"email", email}, {"name", "New Person"}, {"role", role}, {"branch_ids", branches}};
  }
  WireAnswer patch(const std::string &id, const Json &body, const QByteArray &bearer) {
    return api.send("PATCH", QStringLiteral("/staff/") + QString::fromStdString(id), body, bearer);
  }
};

TEST_F(StaffModuleTest, TheListNamesEveryAccountForThoseWhoManageOrAudit) {
  const WireAnswer answer = api.get(QStringLiteral("/staff"), manager);
  ASSERT_EQ(answer.status, 200) << answer.raw.toStdString();
  const Json &items = answer.body["items"];
  // Stops the case before the fixed index below could reach past the end of a short list.
  ASSERT_GE(items.size(), 6u);
  // The entry is taken by position, so the case also relies on the list's order: the waiter must
  // come third.
  const Json &waiterEntry = items[2];
  EXPECT_EQ(waiterEntry["id"], "u-waiter");
  EXPECT_EQ(waiterEntry["name"], "Wendy Waiter");
  EXPECT_EQ(waiterEntry["status"], "active");
  // Comparing the dumped text checks the order of the rights as well as their presence.
  EXPECT_EQ(waiterEntry["permissions"].dump(), R"(["floor","bills.close","items.cancel"])");
  EXPECT_FALSE(waiterEntry["last_login_at"].is_null());  // signed in by the fixture
  for (const Json &item : items) {
    EXPECT_FALSE(item.contains("password"));
    if (item["id"] == "u-newbie") {
      EXPECT_TRUE(item["must_change_password"].get<bool>());
    }
  }
  EXPECT_EQ(api.get(QStringLiteral("/staff"), waiter).errorCode(), "forbidden");
}

TEST_F(StaffModuleTest, CreationFollowsTheAccessRulesAndTheFieldRules) {
  // U+1F600 takes two UTF-16 units and four UTF-8 bytes, so 120 of them make 240 units or 480
  // bytes. A limit counted in units or bytes would refuse this name; only a count of code points
  // lets 120 pass and stops at 121.
  std::u32string astral(120, U'\U0001F600');
  const std::string longest = QString::fromUcs4(astral.data(), 120).toStdString();
  const std::string tooLong = longest + "x";
  struct Case {
    const char *what;
    // Points at the fixture's token, which set-up has filled before the case runs.
    QByteArray *bearer;
    Json body;
    const char *code;
  } cases[] = {
      {"a waiter manages nobody", &waiter, member("a@demo.example"), "forbidden"},
      {"a manager gives no manager", &manager, member("b@demo.example", "manager"), "forbidden"},
      {"nobody gives owner", &owner, member("c@demo.example", "owner"), "forbidden"},
      {"unknown role", &owner, member("d@demo.example", "chef"), "invalid_role"},
      {"no branch", &owner, member("e@demo.example", "waiter", Json::array()), "invalid_branches"},
      {"unknown branch", &owner, member("f@demo.example", "waiter", {"b-none"}),
       "invalid_branches"},
      {"custom without rights", &owner, member("g@demo.example", "custom"), "invalid_permissions"},
      {"no full stop", &owner, member("h@demo"), "invalid_email"},
      {"no-break space", &owner, member("h\u00a0i@demo.example"), "invalid_email"},
      {"ideographic space", &owner, member("h@demo\u3000x.example"), "invalid_email"},
      {"taken", &owner, member("WAITER@demo.example"), "email_taken"},
      {"121 code points", &owner,
       [&] {
         // The name is not a parameter of the helper, so a lambda called in place replaces it and
         // yields the finished body for the row.
         Json body = member("i@demo.example");
         body["name"] = tooLong;
         return body;
       }(),
       "invalid_name"},
  };
  // Each row must be refused, and the label tells which one failed. The two rows with Unicode
  // spaces would slip past a check that knows ASCII white space only, and the taken address is
  // written in capitals so that letter case cannot make it count as new.
  for (const Case &c : cases) EXPECT_EQ(create(*c.bearer, c.body).errorCode(), c.code) << c.what;

  // The accepted counterpart of the refused rows. The blanks around the address must be gone in
  // the answer, and the branches must come back in the order given, terrace before hall.
  Json body = member("  j@demo.example ", "custom", {"b-terrace", "b-hall"});
  // Exactly 120 code points, the longest name allowed; one more was refused above.
  body["name"] = longest;
  body["permissions"] = {"floor", "audit"};
  const WireAnswer created = create(owner, body);
  ASSERT_EQ(created.status, 201) << created.raw.toStdString();
  const Json &staff = created.body["staff"];
  EXPECT_EQ(staff["email"], "j@demo.example");
  EXPECT_EQ(staff["name"], longest);
  EXPECT_EQ(staff["branch_ids"].dump(), R"(["b-terrace","b-hall"])");
  EXPECT_EQ(staff["permissions"].dump(), R"(["floor","audit"])");
  EXPECT_TRUE(staff["must_change_password"].get<bool>());
  EXPECT_GE(created.body["temporary_password"].get<std::string>().size(), 12u);
  EXPECT_TRUE(created.body["temporary_password_expires_at"].is_string());
  // The newest entry comes first, so a limit of one gives the creation just made. It is copied
  // into a value because the answer it is read from does not outlive the statement.
  const Json logged = api.get(QStringLiteral("/audit-logs?limit=1"), owner).body["items"][0];
  EXPECT_EQ(logged["action"], "staff.created");
  // Searches the whole entry as text, so the password would be found under whatever key it was
  // stored.
  EXPECT_EQ(logged.dump().find(created.body["temporary_password"].get<std::string>()),
            std::string::npos);
}

TEST_F(StaffModuleTest, ManyCreationsInARowAreEachRecordedForTheirCreator) {
  // Each new account grows the company's list; the creator's own record must survive that.
  for (int i = 0; i < 24; ++i) {
    // The number keeps each address different; a repeated one would be refused as taken.
    const std::string email = "many" + std::to_string(i) + "@demo.example";
    ASSERT_EQ(create(owner, member(email)).status, 201) << email;
  }
  // The limit leaves room for the 24 creations together with entries of other kinds, which the
  // loop skips.
  const WireAnswer log = api.get(QStringLiteral("/audit-logs?limit=100"), owner);
  ASSERT_EQ(log.status, 200) << log.raw.toStdString();
  int created = 0;
  for (const Json &entry : log.body["items"]) {
    if (entry["action"] != "staff.created") continue;
    ++created;
    EXPECT_EQ(entry["actor_id"], "u-owner");
    EXPECT_EQ(entry["actor_role"], "owner");
  }
  // An exact count catches a lost record as well as one written twice.
  EXPECT_EQ(created, 24);
}

TEST_F(StaffModuleTest, ATemporaryPasswordSignsInOnceToBeChanged) {
  const WireAnswer created = create(manager, member("k@demo.example"));
  ASSERT_EQ(created.status, 201) << created.raw.toStdString();
  const std::string temporary = created.body["temporary_password"];
  // The answer is a 200, yet it opens no ordinary session: it carries a token meant for changing
  // the password.
  const WireAnswer first =
      api.post(QStringLiteral("/auth/login"), loginBody("k@demo.example", temporary));
  ASSERT_EQ(first.status, 200) << first.raw.toStdString();
  EXPECT_EQ(first.body["status"], "password_change_required");
  // The first sign-in already spent the temporary password, although it has not been changed yet.
  EXPECT_EQ(
      api.post(QStringLiteral("/auth/login"), loginBody("k@demo.example", temporary)).errorCode(),
      "invalid_credentials");
  // The change token travels as the bearer, in the place where an access token would otherwise
  // stand.
  const QByteArray change = QByteArray::fromStdString(first.body["change_token"]);
  const WireAnswer changed =
      api.post(QStringLiteral("/auth/change-password"),
               Json{{"current_password", temporary}, {"new_password", "a-fresh-password"}}, change);
  ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
  // Proves that the chosen password works before the reset, so its refusal at the end can only
  // come from the reset.
  const Tokens tokens = signIn("k@demo.example", "a-fresh-password");
  ASSERT_FALSE(tokens.access.isEmpty());

  // A reset ends the sign-in and hands out a new temporary password.
  const std::string id = created.body["staff"]["id"];
  const WireAnswer reset = api.post(
      QStringLiteral("/staff/") + QString::fromStdString(id) + QStringLiteral("/reset-password"),
      std::nullopt, manager);
  ASSERT_EQ(reset.status, 200) << reset.raw.toStdString();
  EXPECT_NE(reset.body["temporary_password"], temporary);
  // The access token issued before the reset stops working at once, without waiting for its
  // expiry.
  EXPECT_EQ(api.get(QStringLiteral("/me"), tokens.access).status, 401);
  EXPECT_EQ(api.post(QStringLiteral("/auth/login"), loginBody("k@demo.example", "a-fresh-password"))
                .errorCode(),
            "invalid_credentials");
}

TEST_F(StaffModuleTest, ChangesKeepToManageableMembersAndDisablingSignsOutAtOnce) {
  // Refusals that depend on the target come first: the manager's own account has a code of its
  // own, while the peer and the owner are both plainly forbidden. The unknown id is tried as
  // owner, so that rank cannot be the reason.
  EXPECT_EQ(patch("u-manager", Json{{"name", "Me"}}, manager).errorCode(), "cannot_modify_self");
  EXPECT_EQ(patch("u-secure", Json{{"name", "Peer"}}, manager).errorCode(), "forbidden");
  EXPECT_EQ(patch("u-owner", Json{{"name", "Boss"}}, manager).errorCode(), "forbidden");
  EXPECT_EQ(patch("u-none", Json{{"name", "X"}}, owner).errorCode(), "not_found");
  EXPECT_EQ(patch("u-waiter", Json{{"status", "paused"}}, manager).errorCode(), "invalid_status");
  EXPECT_EQ(patch("u-waiter", Json{{"permissions", {"floor", "fly"}}}, manager).errorCode(),
            "invalid_permissions");

  // A session of its own, with a refresh token to try later; the fixture keeps only access tokens.
  const Tokens session = signIn(kWaiterEmail, kWaiterPassword);
  EventListener listener(server, api, session.access);
  ASSERT_TRUE(waitUntil([&] { return server.realtime().socketCount() >= 1; }));
  // Taken while the listener is connected, so the drop after disabling is measured against a known
  // count and does not assume that no other socket exists.
  const int sockets = server.realtime().socketCount();
  const WireAnswer disabled = patch("u-waiter", Json{{"status", "disabled"}}, manager);
  ASSERT_EQ(disabled.status, 200) << disabled.raw.toStdString();
  EXPECT_EQ(disabled.body["status"], "disabled");
  // Waited for, since the socket may still be counted at the moment the answer to the change
  // arrives.
  ASSERT_TRUE(waitUntil([&] { return server.realtime().socketCount() < sockets; }));
  const Json updated = api.get(QStringLiteral("/audit-logs?limit=1"), owner).body["items"][0];
  EXPECT_EQ(updated["action"], "staff.updated");
  // The record holds just the field that changed, with its old value here and its new one below.
  EXPECT_EQ(updated["before"].dump(), R"({"status":"active"})");
  EXPECT_EQ(updated["after"].dump(), R"({"status":"disabled"})");
  // Disabling must end the refresh token too, or the member could renew the session that was just
  // cut off.
  EXPECT_EQ(api.post(QStringLiteral("/auth/refresh"),
                     Json{{"refresh_token", session.refresh.toStdString()}})
                .status,
            401);
  EXPECT_EQ(
      api.post(QStringLiteral("/auth/login"), loginBody(kWaiterEmail, kWaiterPassword)).errorCode(),
      "invalid_credentials");

  // Enabling the account again brings back the old password; no reset is needed.
  ASSERT_EQ(patch("u-waiter", Json{{"status", "active"}}, manager).status, 200);
  EXPECT_FALSE(signIn(kWaiterEmail, kWaiterPassword).access.isEmpty());
  const WireAnswer removed =
      api.send("DELETE", QStringLiteral("/staff/u-kitchen"), std::nullopt, owner);
  EXPECT_EQ(removed.status, 204);
  // The owner may change this member, so the code shows that the account is gone and not that the
  // caller lacks the right.
  EXPECT_EQ(patch("u-kitchen", Json{{"name", "Gone"}}, owner).errorCode(), "not_found");
}

TEST_F(StaffModuleTest, RightsGoOnlyToCustomMembersAndResetsKeepToTheCallersBranches) {
  const std::string waiterRights = R"(["floor","bills.close","items.cancel"])";
  struct Case {
    const char *what;
    QByteArray *bearer;
    Json permissions;
  } refused[] = {
      {"rights the manager lacks", &manager, {"floor", "bills.reopen", "bills.writeoff"}},
      {"payments and staff", &manager, {"settings.payments", "staff.manage"}},
      {"even the owner gives a waiter none", &owner, {"floor"}},
  };
  // The last row offers a right the waiter already has, and the owner offers it. Its refusal
  // therefore depends on the member's role, not on the right or the caller.
  for (const Case &c : refused)
    EXPECT_EQ(patch("u-waiter", Json{{"permissions", c.permissions}}, *c.bearer).errorCode(),
              "invalid_permissions")
        << c.what;
  // Reads the waiter back to show that the refused requests left nothing behind.
  const Json listed = api.get(QStringLiteral("/staff"), owner).body["items"];
  for (const Json &item : listed) {
    if (item["id"] == "u-waiter") {
      EXPECT_EQ(item["permissions"].dump(), waiterRights);
    }
  }

  Json body = member("custom@demo.example", "custom");
  body["permissions"] = {"floor"};
  const WireAnswer created = create(owner, body);
  ASSERT_EQ(created.status, 201) << created.raw.toStdString();
  // The list sent replaces the old one as a whole, so the right to be kept is named again beside
  // the new one.
  const WireAnswer changed =
      patch(created.body["staff"]["id"], Json{{"permissions", {"floor", "bills.reopen"}}}, owner);
  ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
  EXPECT_EQ(changed.body["permissions"].dump(), R"(["floor","bills.reopen"])");

  // A manager of the hall alone resets, changes and removes nobody of the terrace.
  server.store().user(QStringLiteral("t-demo"), QStringLiteral("u-manager"))->branchIds = {
      QStringLiteral("b-hall")};
  EXPECT_EQ(
      api.post(QStringLiteral("/staff/u-newbie/reset-password"), std::nullopt, manager).errorCode(),
      "forbidden");
  EXPECT_EQ(patch("u-newbie", Json{{"name", "Moved"}}, manager).errorCode(), "forbidden");
  // The waiter belongs to the hall and so is within the manager's reach; what is refused is the
  // branch to move to. Hence the code about branches, where the member of the terrace gives a
  // plain refusal.
  EXPECT_EQ(patch("u-waiter", Json{{"branch_ids", {"b-terrace"}}}, manager).errorCode(),
            "invalid_branches");
  EXPECT_EQ(
      api.send("DELETE", QStringLiteral("/staff/u-newbie"), std::nullopt, manager).errorCode(),
      "forbidden");
}

}  // namespace
