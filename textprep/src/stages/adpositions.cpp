#include <optional>
#include <string_view>
#include <unordered_set>

#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

enum class RunClass { kWord, kNumber, kOther };

// The stress mark belongs to its word, so a stressed word stays one run.
inline RunClass ClassOf(char16_t c) {
  if (IsLetter(c) || c == kCombiningAcute) return RunClass::kWord;
  if (IsAsciiDigit(c)) return RunClass::kNumber;
  return RunClass::kOther;
}

// A maximal run of one class, kept as a range of the text rather than a copy.
struct TextRun {
  std::size_t begin;
  std::size_t end;
  RunClass cls;
};

// The runs of a text one after the other, so that a pass holds only the few
// it looks at, however long the text.
class RunCursor {
 public:
  explicit RunCursor(std::u16string_view text) : text_(text) {}

  std::optional<TextRun> Next() {
    if (begin_ >= text_.size()) return std::nullopt;
    const RunClass cls = ClassOf(text_[begin_]);
    std::size_t end = begin_ + 1;
    while (end < text_.size() && ClassOf(text_[end]) == cls) ++end;
    const TextRun run{begin_, end, cls};
    begin_ = end;
    return run;
  }

 private:
  std::u16string_view text_;
  std::size_t begin_ = 0;
};

bool IsAllSpace(std::u16string_view run) {
  for (const char16_t c : run) {
    if (!IsSpace(c)) return false;
  }
  return true;
}

using WordSet = std::unordered_set<std::u16string_view>;

enum class Join { kNone, kPreposition, kPostposition };

// Every letter run is a neighbour of at most two gaps, so folding on demand
// keeps the whole pass linear.
bool FoldedIn(std::u16string_view text, const TextRun& run, const WordSet& words,
              std::u16string& scratch) {
  if (words.empty()) return false;
  scratch.assign(text.substr(run.begin, run.end - run.begin));
  for (char16_t& c : scratch) c = LowerChar(c);
  return words.count(scratch) != 0;
}

}  // namespace

template <typename Edits>
std::u16string JoinAdpositions(std::u16string_view text, const WorkingProfile& w,
                               std::u16string out, Edits edits) {
  out.clear();
  if (text.empty() || (w.prepositions.empty() && w.postpositions.empty())) {
    out.assign(text);
    return out;
  }
  out.reserve(text.size());
  std::u16string scratch;
  const auto piece = [&](const TextRun& r) { return text.substr(r.begin, r.end - r.begin); };

  // Decides a gap from its neighbours' classes and folds only; a replaced gap
  // changes neither, so each gap is decided on its own. After a join,
  // `scratch` holds the folded word that made it.
  const auto joins = [&](const TextRun& p, const TextRun& r, const TextRun& n) {
    if (r.cls != RunClass::kOther || !IsAllSpace(piece(r))) return Join::kNone;
    const bool is_preposition = p.cls == RunClass::kWord &&
                                (n.cls == RunClass::kWord ||
                                 (w.join_prepositions_to_numbers && n.cls == RunClass::kNumber)) &&
                                FoldedIn(text, p, w.preposition_words, scratch);
    if (is_preposition) return Join::kPreposition;
    const bool is_postposition = n.cls == RunClass::kWord &&
                                 (p.cls == RunClass::kWord || (w.join_postpositions_to_numbers &&
                                                               p.cls == RunClass::kNumber)) &&
                                 FoldedIn(text, n, w.postposition_words, scratch);
    return is_postposition ? Join::kPostposition : Join::kNone;
  };

  // The first and the last run have a neighbour on one side only and stay.
  RunCursor runs(text);
  TextRun previous = *runs.Next();
  out.append(piece(previous));
  for (std::optional<TextRun> current = runs.Next(); current;) {
    const std::optional<TextRun> next = runs.Next();
    const Join join = next ? joins(previous, *current, *next) : Join::kNone;
    if (join != Join::kNone) {
      out.push_back(kJoinMark);
      edits.Replace(
          current->begin, current->end, out.size() - 1, out.size(),
          join == Join::kPreposition ? edits.Preposition(scratch) : edits.Postposition(scratch));
    } else {
      out.append(piece(*current));
    }
    previous = *current;
    current = next;
  }
  return out;
}

template std::u16string JoinAdpositions(std::u16string_view, const WorkingProfile&, std::u16string,
                                        NoEdits);
template std::u16string JoinAdpositions(std::u16string_view, const WorkingProfile&, std::u16string,
                                        EditRecorder);

}  // namespace tarnwick_helper
