// The profile format every client shares: a UTF-8 JSON document whose lists
// are appended to a Profile and whose options are set one by one, so that
// documents layer (the shipped default first, then the user's own). Reading
// names the place of every fault, and warns about every entry the library
// would ignore. An entry for a key the profile already holds takes the
// earlier entry's place (in the lists read by key), and a document read as a
// named layer says so in a note. The format is described by tarnwick_helper_profile.schema.json
// beside the public header.
#ifndef TARNWICK_HELPER_PROFILE_PROFILE_DOCUMENT_H_
#define TARNWICK_HELPER_PROFILE_PROFILE_DOCUMENT_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

// A note tells what a layer changes of the layers under it; it is neither a
// fault nor an entry the library ignores, so it never counts as either.
enum class Severity { kNote, kWarning, kError };

struct ProfileMessage {
  Severity severity = Severity::kError;
  std::string where;  // "dictionary[3][0]", "line 2, column 7", or "document"
  std::string what;
};

// Where each entry of the keyed lists came from, by list name, parallel to
// the lists ("dictionary[120] of the default"). An entry not read from a
// named document has an empty origin, or none at all where the add functions
// appended it past the end of its list's origins.
using EntryOrigins = std::map<std::string, std::vector<std::string>>;

// A document read over a base profile: the profile it gives, the origins of
// its entries, and what was found on the way, in document order. With
// `strict` every warning counts as an error. The result is meant to replace
// the base only when no message is an error; the base itself is never
// changed.
struct ProfileEdit {
  Profile result;
  EntryOrigins origins;
  std::vector<ProfileMessage> messages;
};

// How a document is read: `layer` names it in notes and origins ("my.json",
// "the default"; empty: no notes); `over_profile` is false for a check
// without a profile, which warns about nothing that depends on one.
struct ReadingOptions {
  bool strict = false;
  std::string layer;
  bool over_profile = true;
};

ProfileEdit ReadProfileDocument(std::string_view json, const ReadingOptions& options,
                                const Profile& base, const EntryOrigins& base_origins);

// The name the shipped default goes by in notes.
inline constexpr char kDefaultLayerName[] = "the default";

bool HasErrors(const std::vector<ProfileMessage>& messages);

// One line per message, "error: where: what\n", "warning: where: what\n", or
// "note: where what\n" (a note reads as one sentence).
std::u16string MessageLines(const std::vector<ProfileMessage>& messages);

// The shipped default profile, a JSON document compiled into the library.
extern const char kDefaultProfileJson[];

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_PROFILE_DOCUMENT_H_
