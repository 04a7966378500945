// Which profile entry each lookup of a compiled profile comes from, so that
// an explained preparation can name the entry behind a change. Built once
// with the compiled profile; plain preparation never reads it.
#ifndef TARNWICK_HELPER_PROFILE_ENTRY_INDEX_H_
#define TARNWICK_HELPER_PROFILE_ENTRY_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "edits/edits.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

class EntryIndex {
 public:
  // `letters` is the letter list as compiled: the profile's single_latin
  // entries, then the default readings it lacks.
  EntryIndex(const Profile& profile, const std::vector<TextPair>& letters);

  // The entry that reads c by the letter map, the text symbols or the
  // unicode list (the same entry the compiled lookups find).
  Cause Letter(char16_t c) const;
  Cause Symbol(char16_t c) const;
  Cause Character(char16_t c) const;
  // The entry of a folded word in the preposition or postposition list.
  Cause Preposition(std::u16string_view folded) const;
  Cause Postposition(std::u16string_view folded) const;
  // The entry of a folded word in the word list, and of a word as written in
  // the acronym list.
  Cause Word(std::u16string_view folded) const;
  Cause Acronym(std::u16string_view word) const;
  // The word of a preposition, postposition, word-list or acronym cause:
  // folded, except an acronym's, which matches with its case.
  const std::u16string& Word(const Cause& cause) const;

 private:
  std::unordered_map<char16_t, std::uint32_t> letters_;
  std::unordered_map<char16_t, std::uint32_t> symbols_;
  std::unordered_map<char16_t, std::uint32_t> characters_;
  std::unordered_map<std::u16string, std::uint32_t> prepositions_;
  std::unordered_map<std::u16string, std::uint32_t> postpositions_;
  std::vector<std::u16string> preposition_words_;  // by index, folded
  std::vector<std::u16string> postposition_words_;
  std::unordered_map<std::u16string, std::uint32_t> words_;  // folded; the first wins
  std::vector<std::u16string> word_keys_;                    // by index, folded
  std::unordered_map<std::u16string, std::uint32_t> acronyms_;  // as written; the first wins
  std::vector<std::u16string> acronym_words_;
  std::size_t own_letters_;  // letters below it are the profile's own
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_ENTRY_INDEX_H_
