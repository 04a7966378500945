// The compiled forms of one profile, kept between calls so that the cost of a
// large profile is paid once per change, not once per call.
#ifndef TARNWICK_HELPER_COMPILED_PROFILES_H_
#define TARNWICK_HELPER_COMPILED_PROFILES_H_

#include <atomic>

#include "tarnwick_helper.h"
#include "working_profile.h"

namespace tarnwick_helper {

// One compiled form for each locale the process has prepared text in since
// the profile last changed (usually one). Calls that only read the profile
// may run at once: the first that needs a form compiles it and publishes it
// with a compare-and-swap, without blocking the others; a reader that loses
// the race uses the winner's form when it fits, and publishes its own when
// not. The list only grows until Clear(), which every change of the profile
// calls; changes never overlap reading calls.
class CompiledProfiles {
 public:
  CompiledProfiles() = default;
  CompiledProfiles(const CompiledProfiles&) = delete;
  CompiledProfiles& operator=(const CompiledProfiles&) = delete;
  ~CompiledProfiles() { Clear(); }

  // The form of `profile` that fits the current locale, compiled if needed.
  const WorkingProfile& For(const Profile& profile) const;

  // Drops every form; the profile has changed.
  void Clear();

 private:
  struct Node {
    explicit Node(const Profile& profile) : compiled(profile) {}
    WorkingProfile compiled;
    Node* next = nullptr;
  };
  static const WorkingProfile* FindCurrent(const Node* node);

  mutable std::atomic<Node*> head_{nullptr};
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_COMPILED_PROFILES_H_
