// What every C entry point shares: no exception crosses the C boundary. Only
// running out of memory can throw inside the library; the call then ends with
// its failure result (0 for the text and split functions, nothing written) or,
// for a profile function, leaves the profile as it was.
#ifndef TARNWICK_HELPER_C_API_C_CALL_H_
#define TARNWICK_HELPER_C_API_C_CALL_H_

namespace tarnwick_helper {

template <typename Result, typename Body>
Result GuardedCall(Result on_failure, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return on_failure;
  }
}

template <typename Body>
void GuardedCall(Body body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_C_API_C_CALL_H_
