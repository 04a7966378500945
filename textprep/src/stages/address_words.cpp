// Words of addresses. The names in a web or e-mail address (the host of
// https://..., www..., a bare domain such as gosuslugi.ru, and both sides of
// an e-mail address) are very often Russian written in Latin letters (ivan,
// gosuslugi), which an English reading would spoil; so while English words
// are read, such a Latin word is transliterated here, before its address is
// taken apart, unless the word list reads it (mail, google). The top-level
// domain is left to the dictionary (.ru, .com), and so are words the later
// steps spell or leave: single letters, words without a vowel and short
// words in capitals. A path after the host keeps the English reading.
//
// Cost: one pass over the whitespace-delimited tokens, each read a bounded
// number of times; each name costs one look-up and its transliteration.
#include <optional>
#include <string>
#include <vector>

#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

constexpr std::size_t kLongestTopLevelDomain = 6;
constexpr std::size_t kLongestSpelledCapitals = 5;

bool IsHostUnit(char16_t c) { return IsWordUnit(c) || c == u'.' || c == u'-' || c == u'_'; }

// Whether a unit ends a token; letters and digits are asked no locale.
bool EndsToken(char16_t c) { return !IsWordUnit(c) && IsSpace(c); }

bool IsVowelLetter(char16_t c) {
  return std::u16string_view(u"aeiouyAEIOUY").find(c) != std::u16string_view::npos;
}

// The spans of a token whose names are transliterated: the parts before
// their top-level domain, or a whole e-mail user name.
struct Names {
  std::size_t begin;
  std::size_t end;  // where the names end (the last dot, for a host)
};

// The end of the host that starts at `begin`.
std::size_t HostEnd(std::u16string_view token, std::size_t begin) {
  std::size_t end = begin;
  while (end < token.size() && IsHostUnit(token[end])) ++end;
  while (end > begin && !IsWordUnit(token[end - 1])) --end;  // a full stop after it
  return end;
}

// The names of a host [begin, end): up to its last dot, when what follows
// that dot is a top-level domain of letters (small ones for a bare domain,
// which has no scheme, www. or @ to show it: Mr.Smith is none).
std::optional<Names> HostNames(std::u16string_view token, std::size_t begin, std::size_t end,
                               bool bare = false) {
  const std::size_t dot = token.substr(begin, end - begin).rfind(u'.');
  if (dot == std::u16string_view::npos || dot == 0) return std::nullopt;
  const std::size_t tld = begin + dot + 1;
  if (end - tld < 2 || end - tld > kLongestTopLevelDomain) return std::nullopt;
  for (std::size_t i = tld; i < end; ++i) {
    if (!IsLetter(token[i]) || (bare && LowerChar(token[i]) != token[i])) return std::nullopt;
  }
  return Names{begin, begin + dot};
}

// Appends the name spans of one token (without its edges' quotes and
// punctuation) to `names`, offsets within the token.
void FindNames(std::u16string_view token, const WorkingProfile& w, std::vector<Names>& names) {
  const std::size_t scheme = token.find(u"://");
  const std::size_t at = token.find(u'@');
  if (scheme != std::u16string_view::npos) {
    const std::size_t begin = scheme + 3;
    if (auto host = HostNames(token, begin, HostEnd(token, begin))) names.push_back(*host);
  } else if (at != std::u16string_view::npos && at > 0 && IsWordUnit(token[at - 1])) {
    std::size_t user = at;
    while (user > 0 && IsHostUnit(token[user - 1])) --user;
    names.push_back({user, at});
    if (auto host = HostNames(token, at + 1, HostEnd(token, at + 1))) names.push_back(*host);
  } else if (const std::size_t end = HostEnd(token, 0); end == token.size() || token[end] == u'/') {
    // A domain, unless what follows its dot is a file's extension.
    const bool www = token.size() > 4 && LowerText(std::u16string(token.substr(0, 4))) == u"www.";
    const auto host = HostNames(token, 0, end, !www);
    std::u16string tld;
    if (host) {
      for (std::size_t i = host->end + 1; i < end; ++i) tld.push_back(token[i]);
    }
    if (host && w.file_extensions.count(tld) == 0) names.push_back(*host);
  }
}

// Whether a later step would read the Latin word as English, and no entry
// of the word list reads it.
bool NeedsTransliteration(std::u16string_view word, const WorkingProfile& w,
                          std::u16string& folded) {
  if (word.size() < 2) return false;
  bool vowel = false;
  bool small = false;
  folded.clear();
  for (const char16_t c : word) {
    vowel = vowel || IsVowelLetter(c);
    small = small || (c >= u'a' && c <= u'z');
    folded.push_back(LowerChar(c));
  }
  if (!vowel || (!small && word.size() <= kLongestSpelledCapitals)) return false;
  return !(folded.size() <= w.longest_word && w.words.count(folded) != 0);
}

}  // namespace

template <typename Edits>
std::u16string TransliterateAddressWords(std::u16string_view text, const WorkingProfile& w,
                                         std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size() + text.size() / 4);
  std::vector<Names> names;
  std::u16string folded;
  std::size_t i = 0;
  while (i < text.size()) {
    if (EndsToken(text[i])) {
      out.push_back(text[i++]);
      continue;
    }
    std::size_t token_end = i;
    while (token_end < text.size() && !EndsToken(text[token_end])) ++token_end;
    // The token without the quotes, brackets and punctuation around it.
    std::size_t begin = i;
    while (begin < token_end && IsQuoteOrBracket(text[begin])) ++begin;
    std::size_t core_end = token_end;
    while (core_end > begin && !IsWordUnit(text[core_end - 1]) && text[core_end - 1] != u'/') {
      --core_end;
    }
    names.clear();
    FindNames(text.substr(begin, core_end - begin), w, names);
    for (const Names& span : names) {
      for (std::size_t k = i; k < begin + span.begin; ++k) out.push_back(text[k]);
      i = begin + span.begin;
      while (i < begin + span.end) {
        if (!IsLatinLetter(text[i])) {
          out.push_back(text[i++]);
          continue;
        }
        std::size_t word_end = i;
        while (word_end < begin + span.end && IsLatinLetter(text[word_end])) ++word_end;
        const std::u16string_view word = text.substr(i, word_end - i);
        const bool whole = (word_end == text.size() || !IsWordUnit(text[word_end])) &&
                           (i == 0 || !IsWordUnit(text[i - 1]));
        if (whole && NeedsTransliteration(word, w, folded)) {
          const std::size_t written = out.size();
          out.append(w.latin.Apply(std::u16string(word)));
          edits.Replace(i, word_end, written, out.size(), Cause::Of(Rule::kAddressWord));
        } else {
          out.append(word);
        }
        i = word_end;
      }
    }
    for (; i < token_end; ++i) out.push_back(text[i]);
  }
  return out;
}

template std::u16string TransliterateAddressWords(std::u16string_view, const WorkingProfile&,
                                                  std::u16string, NoEdits);
template std::u16string TransliterateAddressWords(std::u16string_view, const WorkingProfile&,
                                                  std::u16string, EditRecorder);

}  // namespace tarnwick_helper
