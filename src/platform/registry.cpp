/*
 * Hands out the process-wide registry: the installed one, or, while the pointer is null, a host
 * registry built on first use that finds no keys or values.
 */
#include "platform/registry.h"

#include <atomic>

namespace px {
namespace {

std::atomic<Registry*> current_registry{nullptr};

}  // namespace

bool HostRegistry::ListSubkeys(std::u16string_view, std::vector<std::u16string>*) { return false; }

bool HostRegistry::ReadValue(std::u16string_view, std::u16string_view, RegistryValue*) { return false; }

void SetRegistry(Registry* registry) { current_registry = registry; }

Registry& CurrentRegistry() {
  static HostRegistry host;
  Registry* registry = current_registry;
  return registry ? *registry : host;
}

}  // namespace px
