// The readers of a profile document's members, one per kind of member,
// each reading one member's value over the base profile; and what they
// share: the profile they change with the origins of its entries, the
// messages they add in document order, how the document is read, and the
// order of the members it reads (document_parser.h).
#ifndef TARNWICK_HELPER_PROFILE_DOCUMENT_READER_H_
#define TARNWICK_HELPER_PROFILE_DOCUMENT_READER_H_

#include <optional>
#include <string>
#include <vector>

#include "profile/document_parser.h"
#include "profile/keyed_lists.h"
#include "profile/profile_document.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

struct DocumentReader {
  DocumentReader(ProfileEdit& edit, const ReadingOptions& reading, const MemberOrder& members)
      : profile(edit.result),
        origins(edit.origins),
        messages(edit.messages),
        options(reading),
        order(members) {}

  void Error(std::string where, std::string what);
  void Warn(std::string where, std::string what);
  // A string without U+0000, which would end the text at the C boundary.
  std::optional<std::u16string> Text(const Json& value, const std::string& where);

  // The reading of a keyed list, over the entries the profile holds.
  template <typename Entry>
  ListReading<Entry> ReadingOf(const KeyedList<Entry>& list) const {
    return ListReading<Entry>(list, profile, origins, options, messages);
  }

  Profile& profile;
  EntryOrigins& origins;
  std::vector<ProfileMessage>& messages;
  const ReadingOptions& options;
  const MemberOrder& order;
};

// "options": each option set on its own.
void ReadOptions(DocumentReader& reader, const Json& options);
// "prepositions" and "postpositions": words appended to `words`.
void ReadWords(DocumentReader& reader, const Json& list, const std::string& name,
               std::vector<std::u16string>& words);
// A list of kPairLists.
void ReadPairs(DocumentReader& reader, const Json& json, const PairList& list);
void ReadAcronyms(DocumentReader& reader, const Json& list);
void ReadCurrencies(DocumentReader& reader, const Json& list);
void ReadUnicode(DocumentReader& reader, const Json& list);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_DOCUMENT_READER_H_
