// The updater's settings as this executable was built with them: the configuration's endpoint and
// key, and the certificate authorities its downloads trust beside the system's. The release
// executable takes them from the configuration alone; a test variant links its own definition.
#pragma once
#include <QByteArray>

#include "config.h"

namespace yut {

struct UpdateBuild {
  UpdaterConfig updater;
  QByteArray extra_ca_pem; // empty: the system's authorities only
};

UpdateBuild update_build();

} // namespace yut
