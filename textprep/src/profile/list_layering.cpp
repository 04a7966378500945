// Layering one keyed list.
//
// How it works. Every entry of the list as it was gets a slot, in order, and
// each key an index of the slots holding it (the add functions may have put
// several there; the list uses the first or the last of them). A document's
// reading for a held key overwrites the slot the list uses, so the entry
// keeps its place and every other entry keeps its meaning; a new key gets a
// slot at the end. A removal marks all of its key's slots gone. A run-first
// reading marks the used slot gone and takes a slot in the front part, which
// precedes the rest in document order. The new list is the front part, then
// the others, without the gone slots.
//
// What it costs: one hash lookup per entry of the list and of the document,
// and one pass to write the new order, so a load is linear in the sizes of
// the profile and the document.
#include "profile/list_layering.h"

#include <utility>

namespace tarnwick_helper {

ListLayering::ListLayering(std::string name, const std::vector<std::u16string>& keys,
                           std::vector<std::string> origins, bool last_wins, std::string layer,
                           bool over_profile, std::vector<ProfileMessage>& messages)
    : name_(std::move(name)),
      origins_(std::move(origins)),
      last_wins_(last_wins),
      layer_(std::move(layer)),
      over_profile_(over_profile),
      messages_(messages) {
  slots_.reserve(keys.size());
  body_.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    slots_.push_back(Slot{EntrySource{false, i}});
    body_.push_back(i);
    if (!keys[i].empty()) holders_[keys[i]].push_back(i);
  }
}

void ListLayering::Add(const LayerEntry& entry) {
  if (entry.key.empty()) {  // never looked up (warned about already): kept at the end
    if (!entry.remove) {
      body_.push_back(slots_.size());
      slots_.push_back(Slot{EntrySource{true, document_where_.size()}});
      document_where_.push_back(entry.where);
    }
    return;
  }
  const auto [given, first_time] = given_.try_emplace(entry.key, entry.where);
  if (!first_time) {
    messages_.push_back(ProfileMessage{
        Severity::kWarning, entry.key_where,
        entry.shown + " is also " + given->second + ", whose " +
            (entry.remove ? "entry this one removes" : "reading this one replaces")});
    given->second = entry.where;
  }
  std::vector<std::size_t>& holders = holders_[entry.key];
  if (entry.remove) {
    if (holders.empty() && first_time && over_profile_) {
      messages_.push_back(ProfileMessage{Severity::kWarning, entry.key_where,
                                         entry.shown + " has no earlier entry to remove"});
    }
    for (const std::size_t slot : holders) {
      Note(entry, "removes", slot, "");
      slots_[slot].gone = true;
    }
    holders.clear();
    return;
  }
  const EntrySource source{true, document_where_.size()};
  document_where_.push_back(entry.where);
  if (!holders.empty() && !entry.first) {
    const std::size_t used = last_wins_ ? holders.back() : holders.front();
    Note(entry, "replaces", used, "");
    slots_[used].source = source;
    return;
  }
  const std::size_t slot = slots_.size();
  slots_.push_back(Slot{source});
  if (!entry.first) {
    body_.push_back(slot);
    holders.push_back(slot);
    return;
  }
  if (!holders.empty()) {
    const auto used = last_wins_ ? holders.end() - 1 : holders.begin();
    slots_[*used].gone = true;
    Note(entry, "replaces", *used, " and runs first");
    holders.erase(used);
  }
  front_.push_back(slot);
  holders.insert(holders.begin(), slot);
}

std::vector<EntrySource> ListLayering::Order() const {
  std::vector<EntrySource> order;
  order.reserve(front_.size() + body_.size());
  for (const auto* part : {&front_, &body_}) {
    for (const std::size_t slot : *part) {
      if (!slots_[slot].gone) order.push_back(slots_[slot].source);
    }
  }
  return order;
}

std::vector<std::string> ListLayering::Origins() const {
  std::vector<std::string> origins;
  for (const EntrySource& source : Order()) {
    if (source.from_document) {
      origins.push_back(layer_.empty() ? "" : document_where_[source.index] + " of " + layer_);
    } else {
      origins.push_back(source.index < origins_.size() ? origins_[source.index] : "");
    }
  }
  return origins;
}

// Only a document entry meeting one of an earlier layer is worth a note: a
// repeat inside the document is warned about already.
void ListLayering::Note(const LayerEntry& entry, const std::string& verb, std::size_t slot,
                        const std::string& tail) {
  const EntrySource& met = slots_[slot].source;
  if (layer_.empty() || met.from_document) return;
  const bool named = met.index < origins_.size() && !origins_[met.index].empty();
  const std::string origin =
      named ? origins_[met.index] : name_ + "[" + std::to_string(met.index) + "] of the profile";
  messages_.push_back(
      ProfileMessage{Severity::kNote, entry.where + " of " + layer_, verb + " " + origin + tail});
}

}  // namespace tarnwick_helper
