/*
 * Decides which driver the program gets and whether a record counts as a position. One factory,
 * guarded by a mutex, serves the whole process; NewGpsDriver calls it or, while it is empty, makes
 * a GpsdDriver.
 */
#include "platform/gps_driver.h"

#include <mutex>
#include <utility>

#include "platform/gpsd_driver.h"

namespace px {
namespace {

std::mutex factory_mutex;

// Callers hold factory_mutex for as long as they use the reference.
GpsDriverFactory& InstalledFactory() {
  static GpsDriverFactory factory;
  return factory;
}

}  // namespace

bool IsUsablePosition(const GpsPosition& position) {
  const bool has_fix = position.fix_type == 1 || position.fix_type == 2;
  // Written so that a NaN coordinate fails every comparison.
  const bool on_earth = position.latitude >= -90 && position.latitude <= 90 && position.longitude >= -180 &&
                        position.longitude <= 180;
  return has_fix && on_earth && !(position.latitude == 0 && position.longitude == 0);
}

void SetGpsDriverFactory(GpsDriverFactory factory) {
  std::lock_guard<std::mutex> lock(factory_mutex);
  InstalledFactory() = std::move(factory);
}

ScopedGpsDriverFactory::ScopedGpsDriverFactory(GpsDriverFactory factory) {
  std::lock_guard<std::mutex> lock(factory_mutex);
  previous_ = std::exchange(InstalledFactory(), std::move(factory));
}

// Nested scopes must end in reverse order, or an older factory comes back.
ScopedGpsDriverFactory::~ScopedGpsDriverFactory() { SetGpsDriverFactory(std::move(previous_)); }

std::unique_ptr<GpsDriver> NewGpsDriver() {
  GpsDriverFactory factory;
  {
    std::lock_guard<std::mutex> lock(factory_mutex);
    // Copied so that the call runs without the lock: a factory that itself installs another would
    // otherwise deadlock.
    factory = InstalledFactory();
  }
  if (factory) return factory();
  return std::make_unique<GpsdDriver>();
}

}  // namespace px
