/*
 * Applies a JSON profile document to a copy of a base profile and gathers messages about it on the
 * way. ReadProfileDocument parses the text, and ReadMembers hands each top-level member to the
 * reader for its kind, through one shared DocumentReader. Problems are reported as messages beside
 * the resulting profile, so a caller should check HasErrors before using it; MessageLines turns
 * the messages into text.
 */
#include "profile/profile_document.h"

#include <algorithm>
#include <string>
#include <utility>

#include "profile/document_parser.h"
#include "profile/document_reader.h"
#include "profile/document_text.h"
#include "profile/keyed_lists.h"

namespace tarnwick_helper {

namespace {

// The members of the document, in document order, each by its reader.
void ReadMembers(DocumentReader& reader, const Json& document) {
  if (!document.is_object()) return reader.Error("document", "expected a JSON object");
  for (const std::string& name : reader.order.document) {
    const Json& value = document.at(name);
    // Null for members that are not pair lists. A new row in kPairLists is therefore enough to
    // have its member read, with no branch added here.
    const PairList* pairs = PairListNamed(name);
    if (name == "options") {
      ReadOptions(reader, value);
    } else if (name == "decimal_point") {
      if (auto text = reader.Text(value, name)) reader.profile.decimal_point = std::move(*text);
    } else if (name == "prepositions") {
      ReadWords(reader, value, name, reader.profile.prepositions);
    } else if (name == "postpositions") {
      ReadWords(reader, value, name, reader.profile.postpositions);
    } else if (pairs != nullptr) {
      ReadPairs(reader, value, *pairs);
    } else if (name == "unicode") {
      ReadUnicode(reader, value);
    } else if (name == "acronyms") {
      ReadAcronyms(reader, value);
    } else if (name == "currencies") {
      ReadCurrencies(reader, value);
    } else {
      // An unknown member is an error, but the loop goes on, so one pass reports the problems of
      // the later members too.
      reader.Error(MemberName(name), "unknown member");
    }
  }
}

}  // namespace

ProfileEdit ReadProfileDocument(std::string_view json, const ReadingOptions& options,
                                const Profile& base, const EntryOrigins& base_origins) {
  // The edit starts as copies, so base and base_origins stay as they were whatever the document
  // holds.
  ProfileEdit edit{base, base_origins, {}};
  MemberOrder order;
  const Json document = ParseDocument(json, edit.messages, order);
  // A layer's name is a file's name, which may be in any encoding.
  ReadingOptions named = options;
  named.layer = WellFormed(options.layer);
  // After a parse error no member is read, and the edit returns the base's contents with the
  // messages.
  if (!HasErrors(edit.messages)) {
    DocumentReader reader(edit, named, order);
    ReadMembers(reader, document);
  }
  // Raising warnings must wait until reading is over, since the readers add warnings of their own.
  // Notes keep their severity.
  if (options.strict) {
    for (ProfileMessage& message : edit.messages) {
      if (message.severity == Severity::kWarning) message.severity = Severity::kError;
    }
  }
  return edit;
}

bool HasErrors(const std::vector<ProfileMessage>& messages) {
  return std::any_of(messages.begin(), messages.end(), [](const ProfileMessage& message) {
    return message.severity == Severity::kError;
  });
}

std::u16string MessageLines(const std::vector<ProfileMessage>& messages) {
  std::string lines;
  for (const ProfileMessage& message : messages) {
    switch (message.severity) {
      case Severity::kError:
        lines += "error: " + message.where + ": " + message.what + "\n";
        break;
      case Severity::kWarning:
        lines += "warning: " + message.where + ": " + message.what + "\n";
        break;
      case Severity::kNote:
        // A note has no colon after its place because its text starts with a verb and reads on as
        // one sentence, as in "dictionary[3] of my.json replaces dictionary[120] of the default".
        lines += "note: " + message.where + " " + message.what + "\n";
        break;
    }
  }
  return Utf16Of(lines);
}

}  // namespace tarnwick_helper
