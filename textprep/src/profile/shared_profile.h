// A Profile that any number of threads may change and prepare with at once,
// and its compiled forms, kept between calls so that the cost of a large
// profile is paid once per change, not once per call. shared_profile.cpp
// says how it works and what it costs.
#ifndef TARNWICK_HELPER_PROFILE_SHARED_PROFILE_H_
#define TARNWICK_HELPER_PROFILE_SHARED_PROFILE_H_

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

#include "profile/reader_epochs.h"
#include "profile/working_profile.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

class SharedProfile {
 public:
  SharedProfile() = default;
  SharedProfile(const SharedProfile&) = delete;
  SharedProfile& operator=(const SharedProfile&) = delete;
  ~SharedProfile();

  // Applies `change`, a function of Profile&, as one change: after the
  // changes before it and before the ones after it, and seen by a
  // preparation either whole or not at all. When `change` throws it must
  // leave the profile as it was.
  template <typename Change>
  void Apply(const Change& change) {
    const std::lock_guard<std::mutex> lock(mutex_);
    change(Writable());
    Unpublish();
  }

  // What `read`, a function of const Profile&, gives for the profile as it
  // stands between two changes.
  template <typename Read>
  auto Inspect(const Read& read) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return read(std::as_const(*profile_));
  }

  // The compiled form of the profile as it stands, for the current locale.
  // It stays valid for as long as it is held, whatever changes meanwhile.
  std::shared_ptr<const WorkingProfile> Compiled() const;

 private:
  // One published compiled form; never changed once published.
  struct Form {
    std::shared_ptr<const WorkingProfile> compiled;
    Form* next;
  };

  Profile& Writable();
  void Unpublish();
  std::shared_ptr<const WorkingProfile> Compile() const;
  static std::shared_ptr<const WorkingProfile> FindCurrent(const Form* form);
  static void Free(Form* form);

  // Serialises changes; guards profile_ and compiling_, and every store to
  // published_.
  mutable std::mutex mutex_;
  std::shared_ptr<Profile> profile_ = std::make_shared<Profile>();
  // Compiles reading *profile_ right now; a change then works on a copy.
  mutable std::size_t compiling_ = 0;
  // The compiled forms of the current profile, one per locale met.
  mutable std::atomic<Form*> published_{nullptr};
  mutable ReaderEpochs epochs_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_SHARED_PROFILE_H_
