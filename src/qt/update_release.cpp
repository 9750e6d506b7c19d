// The release executable's update settings: the configuration's, compiled in from the build's
// cache values, and no trust beyond the system's.
#include "update_build.h"

namespace yut {

UpdateBuild update_build() { return {app_config().updater, {}}; }

} // namespace yut
