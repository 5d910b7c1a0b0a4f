#pragma once

#include "app/app_fixture.h"
#include "core/audio/chime_player.h"
#include "shell/home_shell_page.h"

#include <QMap>

#include <memory>

namespace shell_testing {

// Counts chimes instead of playing them.
class CountingChime : public ChimePlayer {
 public:
  void playChime() override { ++played; }
  int played = 0;
};

// The development server, a client of its own, and a shell over plain tab pages named after
// their routes; the pages made are counted per tab.
class ShellFixture : public app_testing::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    chime = &scope.override<ChimePlayer>(std::make_unique<CountingChime>());
  }

  void signIn(const QString &email, const QString &password) {
    ASSERT_EQ(testing_support::runTask(auth().login(QStringLiteral("demo"), email, password)),
              std::nullopt);
  }

  std::unique_ptr<HomeShellPage> makeShell(QSize size = {1280, 820}) {
    auto shell = std::make_unique<HomeShellPage>(scope, [this](AppRoute tab) {
      ++built[tab];
      auto *page = new QWidget;
      page->setObjectName(routeName(tab));
      return page;
    });
    shell->resize(size);
    return shell;
  }

  CountingChime *chime = nullptr;
  QMap<AppRoute, int> built;
};

}  // namespace shell_testing
