// The loader of the network module, with the module the build made.
#include "core/api/network_stack.h"

#include <gtest/gtest.h>

// A list without a usable module gives null and an error naming the path tried. With a loadable
// module after the missing path, the first failure is passed over and the module's factory is
// returned.
TEST(NetworkModule, LoadsTheFirstCandidateThatIsTheModuleAndSaysWhyTheOthersFailed) {
  const QString missing = QStringLiteral("/nonexistent/zelpo_network.so");
  QString error;
  EXPECT_EQ(NetworkStack::loadModule({missing}, &error), nullptr);
  EXPECT_TRUE(error.contains(missing)) << error.toStdString();

  error.clear();
  const MakeNetworkAccess make =
      NetworkStack::loadModule({missing, NetworkStack::moduleCandidates().last()}, &error);
  ASSERT_NE(make, nullptr) << error.toStdString();
  const std::unique_ptr<NetworkAccess> access(make());
  EXPECT_NE(access, nullptr);
}
