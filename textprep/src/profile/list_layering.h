// How a profile document's entries for one keyed list meet the entries the
// list already holds: a later entry for a key takes the earlier one's place,
// a removal drops every entry for its key, and a run-first entry moves to the
// front. list_layering.cpp says how it works and what it costs.
#ifndef TARNWICK_HELPER_PROFILE_LIST_LAYERING_H_
#define TARNWICK_HELPER_PROFILE_LIST_LAYERING_H_

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "profile/profile_document.h"

namespace tarnwick_helper {

// One entry of the document, in document order.
struct LayerEntry {
  std::string where;      // "dictionary[3]"
  std::string key_where;  // "dictionary[3][0]", "unicode[3].code": where repeats are warned
  std::string shown;      // the key as messages show it: "\"т.е.\"", "U+2116"
  std::u16string key;     // as the list compares keys; empty: never looked up
  bool remove = false;    // drop the key's entries instead of giving a reading
  bool first = false;     // run before every other entry of the list
};

// Where an entry of the new list comes from.
struct EntrySource {
  bool from_document;
  std::size_t index;  // into the list as it was, or the document's entries as added
};

class ListLayering {
 public:
  // `keys` are the list's keys as it compares them (empty: never looked up);
  // `last_wins` says which of several entries for one key the list uses.
  // `layer` names the document in notes and origins; empty: no notes.
  // `over_profile`: the list is a real profile's, so that a removal that
  // finds nothing is worth a warning.
  ListLayering(std::string name, const std::vector<std::u16string>& keys,
               std::vector<std::string> origins, bool last_wins, std::string layer,
               bool over_profile, std::vector<ProfileMessage>& messages);

  // The document's next reading or removal; its messages go out at once, so
  // that they keep the document's order.
  void Add(const LayerEntry& entry);

  // The list as the document leaves it, and the origin of each entry.
  std::vector<EntrySource> Order() const;
  std::vector<std::string> Origins() const;

 private:
  struct Slot {
    EntrySource source;
    bool gone = false;
  };

  // "dictionary[3] of my.json replaces dictionary[120] of the default", when
  // `slot` holds an entry of the list as it was.
  void Note(const LayerEntry& entry, const std::string& verb, std::size_t slot,
            const std::string& tail);

  std::string name_;
  std::vector<std::string> origins_;  // of the list as it was
  bool last_wins_;
  std::string layer_;
  bool over_profile_;
  std::vector<ProfileMessage>& messages_;
  std::vector<Slot> slots_;                 // every entry ever placed, never moved
  std::vector<std::size_t> front_;          // slots of run-first entries, in order
  std::vector<std::size_t> body_;           // the other slots, in list order
  std::vector<std::string> document_where_;  // per document entry, its place
  // Per key, the slots that hold it, in list order.
  std::unordered_map<std::u16string, std::vector<std::size_t>> holders_;
  // Per key given in this document, the place it was last given.
  std::unordered_map<std::u16string, std::string> given_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_LIST_LAYERING_H_
