// Reads a profile from a JSON file and fills a library profile through the
// same C functions a client uses.
//
//   {
//     "options": {"spell_consonant_words": 1, "dictionary_first": false,
//                 "use_dictionary": true, "read_text_symbols": false,
//                 "join_prepositions_to_numbers": false,
//                 "join_postpositions_to_numbers": false},
//     "decimal_point": ",",
//     "prepositions": ["в", "на"],  "postpositions": ["же"],
//     "dictionary": [["т.е.", "то есть"]],  "latin": [["sh", "ш"]],
//     "single_latin": [["a", "эй"]],  "text_symbols": [["%", "процент"]],
//     "unicode": [{"code": "№", "in_word": "номер", "alone": "знак номера"}]
//   }
//
// Every member is optional; an option left out keeps the library's default.
// A unicode code is a number or a one-character string.
#ifndef TARNWICK_TOOLS_PROFILE_JSON_H_
#define TARNWICK_TOOLS_PROFILE_JSON_H_

#include <stdexcept>
#include <string>

#include "tarnwick_helper.h"

namespace tarnwick_tools {

// A file that cannot be read or does not describe a profile; the message
// names the file and what is wrong where.
class ProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void LoadProfile(const std::string& path, tarnwick_helper_profile* profile);

}  // namespace tarnwick_tools

#endif  // TARNWICK_TOOLS_PROFILE_JSON_H_
