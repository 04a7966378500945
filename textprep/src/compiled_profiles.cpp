/*
 * Keeps compiled profiles in a linked list that readers search and extend without a lock. For()
 * returns a form that is current or pushes a new one at the head. Its reference lasts until
 * Clear(), which must not overlap a reader.
 */
#include "compiled_profiles.h"

#include <memory>

namespace tarnwick_helper {

const WorkingProfile* CompiledProfiles::FindCurrent(const Node* node) {
  for (; node != nullptr; node = node->next) {
    if (node->compiled.Current()) return &node->compiled;
  }
  return nullptr;
}

const WorkingProfile& CompiledProfiles::For(const Profile& profile) const {
  Node* seen = head_.load(std::memory_order_acquire);
  if (const WorkingProfile* found = FindCurrent(seen)) return *found;
  auto fresh = std::make_unique<Node>(profile);
  fresh->next = seen;
  // A failed exchange loads the newer head into fresh->next, so the next try links to it.
  while (!head_.compare_exchange_weak(fresh->next, fresh.get(), std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
    // Another reader published first; its form may fit this locale too.
    if (const WorkingProfile* found = FindCurrent(fresh->next)) return *found;
  }
  return fresh.release()->compiled;
}

void CompiledProfiles::Clear() {
  Node* node = head_.exchange(nullptr, std::memory_order_acq_rel);
  while (node != nullptr) {
    std::unique_ptr<Node> done(node);
    node = node->next;
  }
}

}  // namespace tarnwick_helper
