// One profile, many threads: changes serialised by a mutex, preparations
// without a lock on a compiled form published for them.
//
// How it works. The Profile lives behind a shared_ptr and is touched only
// under mutex_. Compiled forms are self-contained (they copy what they read,
// working_profile.h), immutable, and held by shared_ptr; the current ones
// are published in a list, one per locale met, that readers walk without a
// lock.
//   - A change, under mutex_: if a compile is reading the profile, the
//     change works on a copy (copy-on-write); it applies itself, unpublishes
//     the list, waits until no reader can still be walking the list
//     (ReaderEpochs), and frees the list's nodes. The forms themselves live
//     on in the preparations that hold them.
//   - A preparation pins the epochs, walks the list, takes a reference to
//     the first form that fits the current locale, unpins, and prepares with
//     that form.
//   - When no form fits, it takes a reference to the profile and counts
//     itself as compiling (under mutex_), compiles outside the mutex, and
//     under mutex_ again publishes its form, unless a change came meanwhile
//     (the profile is another object: the change copied it) or another
//     reader published a fitting form first. Its form serves its own call
//     either way.
//
// Why it is correct.
//   - A form is never changed, and never freed while a preparation holds it.
//     List nodes are freed only after AwaitReaders, which returns once every
//     reader that could have loaded them has left (reader_epochs.cpp).
//   - A form is compiled from one state of the profile: nothing changes a
//     profile object while a compile reads it, since a change then replaces
//     it by a copy. A published form is that of the current state: a change
//     unpublishes under the mutex before it ends, and a compile publishes
//     under the mutex only if no change came since it took its state. So a
//     preparation uses the state as it was when its call found the form:
//     before a concurrent change or after it, never a mixture.
//   - No deadlock: a reader holds a pin only while walking the list and
//     taking a reference, never while waiting for the mutex; a change waits
//     for pins while holding it.
//   - The locale rule stays: a form is used only while Current() holds.
//
// What it costs.
//   - A preparation with a published form: a pin and a reference count, a
//     few atomic read-modify-writes, and no lock.
//   - A change: the mutex and the change itself; when forms were published,
//     the wait for pinned readers and the freeing of the nodes; when a
//     compile is reading the profile, one copy of it, at most once per
//     compile begun. Filling a profile while nothing prepares copies nothing.
//   - A compile (no fitting form): time in the size of the profile, as
//     before, outside the mutex; readers that meet a changed profile at once
//     each compile, and the first to finish publishes.
//   - Memory: a form lives until the last preparation using it returns; a
//     profile replaced by a change lives until the compiles reading it end.
#include "profile/shared_profile.h"

namespace tarnwick_helper {

SharedProfile::~SharedProfile() { Free(published_.load()); }

Profile& SharedProfile::Writable() {
  if (compiling_ != 0) {
    profile_ = std::make_shared<Profile>(std::as_const(*profile_));
    compiling_ = 0;
  }
  return *profile_;
}

void SharedProfile::Unpublish() {
  if (published_.load() == nullptr) return;
  Form* const retired = published_.exchange(nullptr);
  epochs_.AwaitReaders();
  Free(retired);
}

std::shared_ptr<const WorkingProfile> SharedProfile::Compiled() const {
  {
    const ReaderEpochs::Pin pin(epochs_);
    if (auto found = FindCurrent(published_.load())) return found;
  }
  return Compile();
}

std::shared_ptr<const WorkingProfile> SharedProfile::Compile() const {
  std::shared_ptr<const Profile> source;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    source = profile_;
    ++compiling_;
  }
  // Should this throw, the count stays up: the next change makes one copy
  // it did not need, and nothing else follows from it.
  auto compiled = std::make_shared<const WorkingProfile>(*source);
  const std::lock_guard<std::mutex> lock(mutex_);
  if (source != profile_) return compiled;  // a change came meanwhile
  --compiling_;
  // Under the mutex no change can free the list while it is walked.
  if (auto found = FindCurrent(published_.load())) return found;
  published_.store(new Form{compiled, published_.load()});
  return compiled;
}

std::shared_ptr<const WorkingProfile> SharedProfile::FindCurrent(const Form* form) {
  for (; form != nullptr; form = form->next) {
    if (form->compiled->Current()) return form->compiled;
  }
  return nullptr;
}

void SharedProfile::Free(Form* form) {
  while (form != nullptr) {
    const std::unique_ptr<Form> done(form);
    form = form->next;
  }
}

}  // namespace tarnwick_helper
