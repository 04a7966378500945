// What a preparation call reads of a Profile. Every value has one name here:
// the options are copied, the lists the pipeline normalises are its own
// copies, and the other lists are read through references to the caller's
// profile, which no stage changes.
#ifndef TARNWICK_HELPER_WORKING_PROFILE_H_
#define TARNWICK_HELPER_WORKING_PROFILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

struct WorkingProfile {
  explicit WorkingProfile(const Profile& profile);
  // The reference lists must not outlive the profile they were made from.
  WorkingProfile(const WorkingProfile&) = delete;
  WorkingProfile& operator=(const WorkingProfile&) = delete;

  std::uint32_t spell_consonant_words;
  bool dictionary_first;
  bool use_dictionary;
  bool read_text_symbols;
  bool join_prepositions_to_numbers;
  bool join_postpositions_to_numbers;
  std::u16string decimal_point;

  std::vector<std::u16string> prepositions;   // trimmed, lowered, none empty
  std::vector<std::u16string> postpositions;  // trimmed, lowered, none empty
  const std::vector<TextPair>& dictionary;
  const std::vector<UnicodeEntry>& unicode;
  const std::vector<TextPair>& latin;
  std::vector<TextPair> single_latin;  // with the default letter readings
  const std::vector<TextPair>& text_symbols;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_WORKING_PROFILE_H_
