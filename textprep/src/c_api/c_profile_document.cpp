// C functions that read a profile document: the format every client shares.
// The document is read over a copy of the profile, which replaces it only
// when nothing is wrong, so a faulty document leaves the profile as it was.
// A whole load is one change of the shared profile, its entries' origins
// included.
#include <algorithm>
#include <vector>

#include "c_api/c_call.h"
#include "c_api/c_profile.h"
#include "c_api/c_text.h"
#include "profile/profile_document.h"

using tarnwick_helper::DeliverText;
using tarnwick_helper::GuardedCall;
using tarnwick_helper::HasErrors;
using tarnwick_helper::ProfileEdit;
using tarnwick_helper::ProfileMessage;
using tarnwick_helper::ReadingOptions;
using tarnwick_helper::Severity;

namespace {

// Hands the messages back by the output-buffer protocol and returns the
// status they give.
int Report(const std::vector<ProfileMessage>& messages, tarnwick_helper_char* out, int capacity,
           int* size) {
  const int full = DeliverText(tarnwick_helper::MessageLines(messages), out, capacity);
  if (size != nullptr) *size = full;
  if (HasErrors(messages)) return TARNWICK_HELPER_LOAD_ERRORS;
  const bool warned = std::any_of(messages.begin(), messages.end(), [](const ProfileMessage& m) {
    return m.severity == Severity::kWarning;
  });
  return warned ? TARNWICK_HELPER_LOAD_WARNINGS : TARNWICK_HELPER_LOAD_OK;
}

// Reads the document over the profile and applies it, with its origins, as
// one change when it has no error. `layer` names it in notes; empty: none.
int Load(tarnwick_helper_profile* profile, const char* json_utf8, int strict, const char* layer,
         tarnwick_helper_char* messages, int capacity, int* messages_size) {
  return GuardedCall(-1, [&] {
    const ReadingOptions options{strict != 0, layer, true};
    int status = -1;
    profile->shared.Apply([&](tarnwick_helper::Profile& p) {
      ProfileEdit edit = tarnwick_helper::ReadProfileDocument(json_utf8, options, p,
                                                              profile->origins);
      status = Report(edit.messages, messages, capacity, messages_size);
      if (status != TARNWICK_HELPER_LOAD_ERRORS) {
        p = std::move(edit.result);
        profile->origins = std::move(edit.origins);
      }
    });
    return status;
  });
}

}  // namespace

extern "C" {

int tarnwick_helper_profile_load_json(tarnwick_helper_profile* profile, const char* json_utf8,
                                      int strict, tarnwick_helper_char* messages, int capacity,
                                      int* messages_size) {
  if (profile == nullptr || json_utf8 == nullptr) return -1;
  return Load(profile, json_utf8, strict, "", messages, capacity, messages_size);
}

int tarnwick_helper_profile_load_layer(tarnwick_helper_profile* profile, const char* json_utf8,
                                       const char* layer_utf8, int strict,
                                       tarnwick_helper_char* messages, int capacity,
                                       int* messages_size) {
  if (profile == nullptr || json_utf8 == nullptr || layer_utf8 == nullptr || layer_utf8[0] == 0) {
    return -1;
  }
  return Load(profile, json_utf8, strict, layer_utf8, messages, capacity, messages_size);
}

int tarnwick_helper_profile_check_json(const char* json_utf8, int strict,
                                       tarnwick_helper_char* messages, int capacity,
                                       int* messages_size) {
  if (json_utf8 == nullptr) return -1;
  return GuardedCall(-1, [&] {
    const ProfileEdit edit = tarnwick_helper::ReadProfileDocument(
        json_utf8, ReadingOptions{strict != 0, "", false}, tarnwick_helper::Profile(), {});
    return Report(edit.messages, messages, capacity, messages_size);
  });
}

int tarnwick_helper_profile_load_default(tarnwick_helper_profile* profile) {
  return tarnwick_helper_profile_load_layer(profile, tarnwick_helper::kDefaultProfileJson,
                                            tarnwick_helper::kDefaultLayerName, 0, nullptr, 0,
                                            nullptr) == TARNWICK_HELPER_LOAD_OK
             ? 0
             : -1;
}

}  // extern "C"
