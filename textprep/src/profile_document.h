// The profile format every client shares: a UTF-8 JSON document whose lists
// are appended to a Profile and whose options are set one by one, so that
// documents layer (the shipped default first, then the user's own). Reading
// names the place of every fault, and warns about every entry the library
// would ignore. The format is described by tarnwick_helper_profile.schema.json
// beside the public header.
#ifndef TARNWICK_HELPER_PROFILE_DOCUMENT_H_
#define TARNWICK_HELPER_PROFILE_DOCUMENT_H_

#include <string>
#include <string_view>
#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

enum class Severity { kWarning, kError };

struct ProfileMessage {
  Severity severity = Severity::kError;
  std::string where;  // "dictionary[3][0]", "line 2, column 7", or "document"
  std::string what;
};

// A document read over a base profile: the profile it gives and what was
// found on the way, in document order. With `strict` every warning counts as
// an error. The result is meant to replace the base only when no message is
// an error; the base itself is never changed.
struct ProfileEdit {
  Profile result;
  std::vector<ProfileMessage> messages;
};

ProfileEdit ReadProfileDocument(std::string_view json, bool strict, const Profile& base);

bool HasErrors(const std::vector<ProfileMessage>& messages);

// One line per message, "error: where: what\n" or "warning: ...".
std::u16string MessageLines(const std::vector<ProfileMessage>& messages);

// The shipped default profile, a JSON document compiled into the library.
extern const char kDefaultProfileJson[];

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_DOCUMENT_H_
