/*
 * Gives each test its own development server, state scope and API client. SetUp() starts the
 * server before the client is made, since the client's options are taken from it, and registers
 * the token store first because the client is built on it.
 */
#pragma once

#include "core/api/api_client.h"
#include "core/api/api_test_support.h"
#include "core/auth/auth_notifier.h"
#include "core/i18n/language_picker.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "dev_server.h"
#include "run_task.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace app_testing {

inline const QString kWaiter = QStringLiteral("waiter@demo.example");
inline const QString kWaiterPassword = QStringLiteral("waiter-demo-pass");

// Answers every pick with none; the sign-in tests never open the language list.
class NoPicker : public OptionPicker {
 public:
  QCoro::Task<std::optional<int>> pick(QWidget *, QString, QStringList, int) override {
    co_return std::nullopt;
  }
};

// A started development server and a scope whose client talks to it.
class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sends QStandardPaths to its test locations, so a run doesn't touch the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    // A failed start leaves SetUp() here with both pointers still null; GoogleTest then skips the
    // test body.
    ASSERT_NE(server.start(), 0) << server.errorString().toStdString();
    tokens = &scope.override<TokenStore>(api_testing::isolatedTokenStore());
    api = &scope.override<ApiClient>(
        std::make_unique<ApiClient>(*tokens, api_testing::optionsFor(server)));
  }

  AuthNotifier &auth() {
    AuthNotifier &notifier = scope.read<AuthNotifier>();
    // Runs the restore task first, so a test doesn't meet the notifier halfway through it.
    testing_support::runTask(notifier.restored());
    return notifier;
  }
  std::vector<RequestLog::Entry> sent(const char *method, const char *path) {
    return server.requestLog().matching(method, QString::fromLatin1(path));
  }

  // Members are destroyed in reverse order, so the scope goes before the server declared above it.
  DevServer server{DevServerOptions::forTests()};
  StateScope scope;
  TokenStore *tokens = nullptr;
  ApiClient *api = nullptr;
  NoPicker picker;
};

}  // namespace app_testing
