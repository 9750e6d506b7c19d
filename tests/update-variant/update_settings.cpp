// The update settings of the shell's test variant (never shipped): the key pair and certificate
// authority made for this build tree (see CMakeLists.txt), and a release server on 127.0.0.1 at
// the port the test gives in YUT_TEST_RELEASE_PORT.
#include <QtGlobal>

#include "update_build.h"
#include "update_test_trust.h"

namespace yut {

UpdateBuild update_build() {
  UpdateBuild build{app_config().updater, QByteArray(kTestCaPem)};
  const QByteArray port = qgetenv("YUT_TEST_RELEASE_PORT");
  build.updater.endpoints = {"https://127.0.0.1:" + port.toStdString() +
                             "/desktop/alpha/latest.json"};
  build.updater.pubkey = kTestPubkey;
  return build;
}

} // namespace yut
