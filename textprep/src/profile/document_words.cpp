// The word lists of the document (prepositions, postpositions), appended to
// the base's.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profile/document_reader.h"
#include "profile/document_text.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

// Appends in document order and drops a faulty element without stopping the rest. Repeats are not
// looked for, neither in the list nor against what `words` already holds.
void ReadWords(DocumentReader& reader, const Json& list, const std::string& name,
               std::vector<std::u16string>& words) {
  if (!list.is_array()) return reader.Error(name, "expected an array of strings");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = Indexed(name, i);
    std::optional<std::u16string> word = reader.Text(list[i], where);
    if (!word) continue;
    if (word->empty()) {
      reader.Warn(where, "empty word");
      continue;
    }
    // Unlike an empty word, a blank one is only warned about and still stored.
    if (TrimText(*word).empty()) reader.Warn(where, "blank word");
    words.push_back(std::move(*word));
  }
}

}  // namespace tarnwick_helper
