// Whether a lone Russian letter serves as a one-letter preposition or
// postposition, which the isolated-letter reading must leave as it is. The
// compiled profile holds it, built from its lists (working_profile.h).
#ifndef TARNWICK_HELPER_PROFILE_ADPOSITION_LETTERS_H_
#define TARNWICK_HELPER_PROFILE_ADPOSITION_LETTERS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarnwick_helper {

class OneLetterAdpositions {
 public:
  // The lists trimmed and folded, as the working profile holds them.
  OneLetterAdpositions(const std::vector<std::u16string>& prepositions,
                       const std::vector<std::u16string>& postpositions,
                       bool prepositions_to_numbers, bool postpositions_to_numbers);

  // The letter at pos is listed as a preposition and a word (or, with the
  // option, a number) follows it, or as a postposition and one precedes it.
  // Gaps are whitespace and join marks; a quote or bracket beside the letter
  // sets it apart.
  bool ServesAt(std::u16string_view text, std::size_t pos) const;

 private:
  // Only the one-unit entries of a list can ever equal a lone letter.
  std::unordered_set<char16_t> prepositions_;
  std::unordered_set<char16_t> postpositions_;
  bool prepositions_to_numbers_;
  bool postpositions_to_numbers_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_ADPOSITION_LETTERS_H_
