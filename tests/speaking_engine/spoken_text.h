// The text espeak-ng reads for the bytes the engine is given.
#ifndef TESTS_SPEAKING_ENGINE_SPOKEN_TEXT_H_
#define TESTS_SPEAKING_ENGINE_SPOKEN_TEXT_H_

#include <string>
#include <string_view>

namespace speaking_engine {

// `koi8r` (the engine's bytes, KOI8-R) as UTF-8, without the stress marks: a
// '+' (or a run of them) before a Russian letter is left out, since
// espeak-ng places stress by its own dictionary and would read the mark as
// "плюс". These are the marks the finished text keeps: those with a vowel
// after them inside a Russian word, wherever the lexicon put them ("сло+во",
// "мол+око", "+дом"). Every other character, the join mark U+001F included
// (espeak-ng takes it as a space), is passed on.
std::string SpokenText(std::string_view koi8r);

}  // namespace speaking_engine

#endif  // TESTS_SPEAKING_ENGINE_SPOKEN_TEXT_H_
