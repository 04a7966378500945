// Benchmarks of tarnwick_helper_prepare through the C interface, as a client
// calls it:
//   latency/<profile>/<mode>     one 60-character sentence, with an empty and
//                                with a large profile, normal and
//                                single-character mode;
//   throughput/default           a large real Russian text (UTF-8 file named
//                                by TARNWICK_BENCH_TEXT) with the default
//                                profile of the command-line tool;
//   prepare/<input>/<size>       time per unit on adversarial inputs at two
//                                sizes ten times apart, large profile;
//   prepare_single/<input>/<size> the same in single-character mode.
// The run script groups the last two by name and compares the sizes.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "tarnwick_helper.h"
#include "utf8.h"

namespace {

using tarnwick_bench::Framed;
using tarnwick_bench::RepeatToSize;
using tarnwick_bench::ReportPerUnit;
using tarnwick_bench::ToCBuffer;

// The two sizes differ by a factor of ten, so a cost that is linear in the text shows up as a
// similar time per unit at both, while a quadratic one shows up as about ten times more per unit
// at the larger.
constexpr std::size_t kSmall = 20000;
constexpr std::size_t kLarge = 200000;

// Lets unique_ptr release a profile through the C interface that created it. unique_ptr does not
// call its deleter for a null pointer, so destroy is not reached with one from here.
struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfileHandle = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

// Returns a view into `text`, not a copy, so the pointer is good only while that string lives. In
// a call such as C(u",") the temporary string lasts until the end of the full expression, which
// covers the call it is passed to.
const tarnwick_helper_char* C(const std::u16string& text) {
  return reinterpret_cast<const tarnwick_helper_char*>(text.c_str());
}

// ---- The large profile ----------------------------------------------------

// A small deterministic generator, so that every run builds the same profile.
class Lcg {
 public:
  std::uint32_t Next() {
    // The unsigned product wraps modulo 2^64, which is the generator's modulus.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Shifting by 33 keeps the top 31 bits. The low bits of a generator with a power-of-two
    // modulus repeat with short periods, and Below takes a remainder, which would expose them.
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // Gives a value from 0 to n - 1; n must not be zero, since it is the divisor.
  std::size_t Below(std::size_t n) { return Next() % n; }

 private:
  // The fixed start value is what makes runs repeatable: each default-constructed Lcg gives the
  // same sequence, so changing it, or the number or order of draws, changes the made-up part of
  // the dictionary.
  std::uint64_t state_ = 20240601;
};

const char16_t* const kSyllables[] = {
    u"ба",  u"ве",  u"ги",   u"до",  u"жу",  u"за",  u"ки",  u"ло",  u"ма",  u"не",
    u"по",  u"ру",  u"са",   u"то",  u"фу",  u"ха",  u"це",  u"чи",  u"ша",  u"щу",
    u"бра", u"вро", u"гла",  u"дри", u"зна", u"кло", u"мре", u"пла", u"сто", u"тру",
    u"ён",  u"ать", u"ость", u"ник", u"ска", u"ель", u"ов",  u"ин",  u"ук",  u"ям",
};

// Advances the caller's generator by one draw per syllable. Syllables may repeat, and different
// draws can spell the same word, so the result is not unique; DictionaryEntries filters repeats
// itself.
std::u16string MadeUpWord(Lcg& rng, std::size_t syllables) {
  std::u16string word;
  for (std::size_t i = 0; i < syllables; ++i) {
    word += kSyllables[rng.Below(std::size(kSyllables))];
  }
  return word;
}

// Russian abbreviations and word forms first, then made-up words from
// syllables, each with a replacement of one or two words; 2,000 distinct keys.
std::vector<std::pair<std::u16string, std::u16string>> DictionaryEntries() {
  std::vector<std::pair<std::u16string, std::u16string>> entries = {
      {u"т.е.", u"то есть"},
      {u"т.д.", u"так далее"},
      {u"т.п.", u"тому подобное"},
      {u"напр.", u"например"},
      {u"руб.", u"рублей"},
      {u"коп.", u"копеек"},
      {u"тыс.", u"тысяч"},
      {u"млн.", u"миллионов"},
      {u"млрд.", u"миллиардов"},
      {u"г.", u"год"},
      {u"гг.", u"годы"},
      {u"см.", u"смотри"},
      {u"стр.", u"страница"},
      {u"др.", u"другие"},
      {u"пр.", u"прочие"},
      {u"ул.", u"улица"},
      {u"д.", u"дом"},
      {u"кв.", u"квартира"},
      {u"обл.", u"область"},
      {u"проф.", u"профессор"},
      {u"акад.", u"академик"},
      {u"солнце", u"сонце"},
      {u"лестница", u"лесница"},
      {u"чтобы", u"штобы"},
      {u"конечно", u"конешно"},
      {u"скучно", u"скушно"},
      // A key that the adversarial "dense_dictionary" text holds every 5 units.
      {u"зык", u"язычок"},
  };
  // Starting the set with the hand-written keys stops a made-up word from repeating one of them,
  // and keeps the made-up words distinct from each other.
  std::set<std::u16string> keys;
  for (const auto& entry : entries) keys.insert(entry.first);
  Lcg rng;
  // The 27 entries above count towards the total, so this adds 1,973 more. There are enough
  // spellings to finish: two syllables alone allow 40 * 40 = 1,600 choices, and three allow
  // 64,000.
  while (entries.size() < 2000) {
    // Keys have two to four syllables. Values below have two or three, and about one in four gains
    // a second word of two syllables.
    std::u16string key = MadeUpWord(rng, 2 + rng.Below(3));
    // A repeated key is dropped before its value is drawn, and the loop tries again, so `entries`
    // grows only by new keys. The set holds its own copy, which is why `key` can be moved from
    // afterwards.
    if (!keys.insert(key).second) continue;
    std::u16string value = MadeUpWord(rng, 2 + rng.Below(2));
    if (rng.Below(4) == 0) value += u" " + MadeUpWord(rng, 2);
    entries.emplace_back(std::move(key), std::move(value));
  }
  return entries;
}

// One call to tarnwick_helper_profile_add_unicode: the character code and its two readings, in
// argument order. The pointers refer to string literals, so a Reading can be copied and can
// outlive the table it was built from.
struct Reading {
  int code;
  const char16_t* in_word;
  const char16_t* alone;
};

// 200 distinct units: Greek letters by name, symbols by kind.
std::vector<Reading> CharacterReadings() {
  // Ordered by code point from U+03B1, so that greek[i] names 0x03B1 + i. "сигма" appears twice
  // because final sigma, U+03C2 (i = 17), stands before the ordinary one, U+03C3; removing either
  // would shift the names after it.
  const char16_t* const greek[] = {
      u"альфа",   u"бета", u"гамма", u"дельта", u"эпсилон", u"дзета", u"эта",
      u"тета",    u"йота", u"каппа", u"лямбда", u"мю",      u"ню",    u"кси",
      u"омикрон", u"пи",   u"ро",    u"сигма",  u"сигма",   u"тау",   u"ипсилон",
      u"фи",      u"хи",   u"пси",   u"омега",
  };
  std::vector<Reading> readings;
  for (int i = 0; i < 25; ++i) readings.push_back({0x03B1 + i, greek[i], greek[i]});
  for (int i = 0; i < 25; ++i) {
    // The capitals follow the same order with a gap at i = 17, since 0x0391 + 17 = 0x03A2.
    // Skipping the code but not the index keeps later names aligned: i = 18 gives U+03A3 and the
    // second "сигма".
    if (0x0391 + i == 0x03A2) continue;  // no capital final sigma
    readings.push_back({0x0391 + i, greek[i], greek[i]});
  }
  for (int i = 0; i < 40; ++i) readings.push_back({0x2190 + i, u"стрелка", u"знак стрелки"});
  // These 70 codes run from U+2200 to U+2245. The ranges here do not overlap and the single
  // characters below fall outside them, so the total is 25 + 24 + 40 + 70 + 32 + 9 = 200; a new
  // range must keep the codes distinct.
  for (int i = 0; i < 70; ++i) {
    readings.push_back({0x2200 + i, u"математический знак", u"математический знак"});
  }
  for (int i = 0; i < 32; ++i) readings.push_back({0x20A0 + i, u"валюта", u"знак валюты"});
  const Reading others[] = {
      {0x2116, u"номер", u"знак номера"},
      {0x00B0, u"градусов", u"градус"},
      {0x00A7, u"параграф", u"параграф"},
      {0x2026, u"...", u"многоточие"},
      {0x00A9, u"копирайт", u"знак копирайта"},
      {0x00AE, u"зарегистрировано", u"эр в круге"},
      {0x2122, u"торговая марка", u"знак торговой марки"},
      {0x00B1, u"плюс минус", u"плюс минус"},
      {0x00D7, u"на", u"знак умножения"},
  };
  for (const Reading& r : others) readings.push_back(r);
  return readings;
}

// Sorted by key length: three letters, then two, then one. The keys overlap, as "sch" contains
// "ch", "s", "c" and "h", so the "latin_run" input offers several candidate matches at many
// positions.
const char16_t* const kLatinPairs[][2] = {
    {u"sch", u"ш"}, {u"tch", u"ч"}, {u"igh", u"ай"}, {u"sh", u"ш"},  {u"ch", u"ч"},  {u"zh", u"ж"},
    {u"th", u"т"},  {u"ph", u"ф"},  {u"oo", u"у"},   {u"ee", u"и"},  {u"ck", u"к"},  {u"qu", u"кв"},
    {u"kh", u"х"},  {u"ts", u"ц"},  {u"ya", u"я"},   {u"yu", u"ю"},  {u"yo", u"ё"},  {u"ye", u"е"},
    {u"ai", u"эй"}, {u"ay", u"эй"}, {u"ei", u"ей"},  {u"ey", u"ей"}, {u"oi", u"ой"}, {u"oy", u"ой"},
    {u"ou", u"ау"}, {u"ow", u"оу"}, {u"au", u"о"},   {u"aw", u"о"},  {u"ea", u"и"},  {u"ie", u"и"},
    {u"ng", u"нг"}, {u"gh", u"г"},  {u"wh", u"у"},   {u"kn", u"н"},  {u"a", u"а"},   {u"b", u"б"},
    {u"c", u"к"},   {u"d", u"д"},   {u"e", u"е"},    {u"f", u"ф"},   {u"g", u"г"},   {u"h", u"х"},
    {u"i", u"и"},   {u"j", u"дж"},  {u"k", u"к"},    {u"l", u"л"},   {u"m", u"м"},   {u"n", u"н"},
    {u"o", u"о"},   {u"p", u"п"},   {u"q", u"к"},    {u"r", u"р"},   {u"s", u"с"},   {u"t", u"т"},
    {u"u", u"у"},   {u"v", u"в"},   {u"w", u"в"},    {u"x", u"кс"},  {u"y", u"й"},   {u"z", u"з"},
};

// Letter names rather than sounds: "a" is "эй" here but "а" in kLatinPairs. The name of "w" is two
// words, so one letter can grow into text with a space.
const char16_t* const kSingleLatin[][2] = {
    {u"a", u"эй"},  {u"b", u"би"},  {u"c", u"си"},     {u"d", u"ди"},  {u"e", u"и"},
    {u"f", u"эф"},  {u"g", u"джи"}, {u"h", u"эйч"},    {u"i", u"ай"},  {u"j", u"джей"},
    {u"k", u"кей"}, {u"l", u"эл"},  {u"m", u"эм"},     {u"n", u"эн"},  {u"o", u"оу"},
    {u"p", u"пи"},  {u"q", u"кью"}, {u"r", u"ар"},     {u"s", u"эс"},  {u"t", u"ти"},
    {u"u", u"ю"},   {u"v", u"ви"},  {u"w", u"дабл ю"}, {u"x", u"экс"}, {u"y", u"уай"},
    {u"z", u"зэд"},
};

const char16_t* const kTextSymbols[][2] = {
    {u"%", u"процент"},
    {u"&", u"амперсанд"},
    {u"@", u"собака"},
    {u"#", u"решётка"},
    {u"$", u"доллар"},
    {u"€", u"евро"},
    {u"*", u"звёздочка"},
    {u"=", u"равно"},
    {u"+", u"плюс"},
    {u"~", u"тильда"},
    {u"^", u"крышка"},
    {u"|", u"вертикальная черта"},
    {u"\\", u"обратная косая черта"},
    {u"/", u"косая черта"},
    {u"_", u"подчёркивание"},
};

// Includes the one-letter words в, к, о, с and у, which the "lone_letters" and
// "lone_mixed_letters" inputs repeat.
const char16_t* const kPrepositions[] = {
    u"без",    u"безо",  u"в",     u"во",    u"для",    u"до",     u"за",    u"из",
    u"изо",    u"к",     u"ко",    u"на",    u"над",    u"надо",   u"о",     u"об",
    u"обо",    u"от",    u"ото",   u"по",    u"под",    u"подо",   u"при",   u"про",
    u"с",      u"со",    u"у",     u"через", u"перед",  u"передо", u"между", u"сквозь",
    u"вокруг", u"около", u"возле", u"после", u"против", u"среди",  u"вдоль", u"кроме",
};

const char16_t* const kPostpositions[] = {u"бы", u"же", u"ли", u"ль", u"то", u"ка"};

// Every list well filled and every stage switched on.
ProfileHandle MakeLargeProfile() {
  ProfileHandle profile(tarnwick_helper_profile_create());
  tarnwick_helper_profile* p = profile.get();
  tarnwick_helper_profile_set_options(p, 1, 0, 1, 1, 1, 1);
  tarnwick_helper_profile_set_decimal_point(p, C(u","));
  // The loop keeps the returned vector alive until it ends, so the pointers C takes from each key
  // and value hold for the whole call.
  for (const auto& [key, value] : DictionaryEntries()) {
    tarnwick_helper_profile_add_dictionary(p, C(key), C(value));
  }
  for (const Reading& r : CharacterReadings()) {
    tarnwick_helper_profile_add_unicode(p, r.code, C(r.in_word), C(r.alone));
  }
  for (const auto& pair : kLatinPairs) {
    tarnwick_helper_profile_add_latin(p, C(pair[0]), C(pair[1]));
  }
  for (const auto& pair : kSingleLatin) {
    tarnwick_helper_profile_add_single_latin(p, C(pair[0]), C(pair[1]));
  }
  for (const auto& pair : kTextSymbols) {
    tarnwick_helper_profile_add_text_symbol(p, C(pair[0]), C(pair[1]));
  }
  for (const char16_t* word : kPrepositions) tarnwick_helper_profile_add_preposition(p, C(word));
  for (const char16_t* word : kPostpositions) {
    tarnwick_helper_profile_add_postposition(p, C(word));
  }
  return profile;
}

// ---- Inputs ---------------------------------------------------------------

struct Input {
  const char* name;
  bool single_character;
  // A plain function pointer, so only lambdas without captures fit. It builds the text on demand,
  // which lets one table row serve both sizes.
  std::u16string (*make)(std::size_t size);
};

// Each row repeats one pattern that could make some stage rescan or backtrack. "consonant_word"
// has no vowel and no space, so it is a single word of the full length; "open_tags" opens many
// tags before one final ">", and "unclosed_tags" never closes any. Only "long_word" runs in
// single-character mode. The name becomes part of the benchmark's name, so it must stay unique
// within a mode.
const Input kInputs[] = {
    {"prose", false,
     [](std::size_t n) {
       // A mixed case: time, date, abbreviation, URL, decimal comma, range, combining stress marks
       // and Greek letters in one passage. The trailing space keeps the last word of one copy
       // apart from the first of the next.
       return RepeatToSize(
           u"В 10:30 поезд № 7 прибыл на станцию; 01.02.2024 расписание изменилось, "
           u"т.е. см. https://example.org/a/b?c=d. Билет стоит 1 250,50 руб., скидка 15%! "
           u"Рейс SU-1402 из Москвы в Санкт-Петербург задержан к 12-14 ч. ВВС сообщает: "
           u"ма\u0301ма мы\u0301ла ра\u0301му, а α и β — углы. ",
           n);
     }},
    {"long_token", false, [](std::size_t n) { return RepeatToSize(u"ab1.вг/2.д3/Xz.", n); }},
    {"punctuation_run", false,
     [](std::size_t n) { return Framed(u"слово", u"!?;,.:…", u"слово", n); }},
    {"dash_run_digits", false,
     [](std::size_t n) { return Framed(u"1", u"-\u2013\u2014", u"2", n); }},
    {"dashes_numbers", false,
     [](std::size_t n) { return RepeatToSize(u"12 - - 34--56\u2014 ", n); }},
    {"lone_letters", false, [](std::size_t n) { return RepeatToSize(u"в ", n); }},
    {"lone_mixed_letters", false,
     [](std::size_t n) { return RepeatToSize(u"в к с б x q к 5 ", n); }},
    {"consonant_word", false,
     [](std::size_t n) { return RepeatToSize(u"бвгджзклмнпрстфхцчшщ", n); }},
    {"dense_dictionary", false, [](std::size_t n) { return RepeatToSize(u"зык, ", n); }},
    {"latin_run", false,
     [](std::size_t n) { return RepeatToSize(u"shchthquxyzschtchighaeiou", n); }},
    {"latin_words", false,
     [](std::size_t n) { return RepeatToSize(u"the quick brown fox a b c jumps over ", n); }},
    {"stress_word", false, [](std::size_t n) { return RepeatToSize(u"а\u0301\u0301б\u0301", n); }},
    {"stress_words", false,
     [](std::size_t n) { return RepeatToSize(u"мо\u0301ло\u0301ко\u0301 ", n); }},
    {"open_tags", false, [](std::size_t n) { return Framed(u"", u"<a ", u">", n); }},
    {"unclosed_tags", false, [](std::size_t n) { return RepeatToSize(u"<a \u2116", n); }},
    {"long_word", true,
     [](std::size_t n) { return RepeatToSize(u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяqx1α", n); }},
};

// ---- Benchmarks -----------------------------------------------------------

// Prepares `text` once per iteration into a buffer sized by a first call, so
// that the loop measures one preparation per call.
void RunPrepare(benchmark::State& state, const tarnwick_helper_profile* profile,
                const std::u16string& text, bool single_character) {
  const auto input = ToCBuffer(text);
  const int mode = single_character ? 1 : 0;
  // With no output buffer the call returns the units needed, terminator included. It also absorbs
  // the compiling of a profile that has changed since its last use, which would otherwise fall
  // into the first timed iteration.
  const int needed = tarnwick_helper_prepare(profile, input.data(), mode, nullptr, 0);
  if (needed <= 0) {
    state.SkipWithError("tarnwick_helper_prepare failed");
    // Returning here also keeps a negative `needed` away from the size_t cast below, where it
    // would turn into an enormous allocation.
    return;
  }
  std::vector<tarnwick_helper_char> out(static_cast<std::size_t>(needed));
  for (auto _ : state) {
    const int n = tarnwick_helper_prepare(profile, input.data(), mode, out.data(), needed);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the output buffer as read, so that writes to it cannot be dropped
    // as unused.
    benchmark::ClobberMemory();
  }
  // Uses the length the text really has, in UTF-16 units, rather than the size that was asked of
  // the input maker.
  ReportPerUnit(state, text.size());
  state.counters["out_units"] = needed - 1;
}

const char16_t kSentence[] = u"В 2024 г. фирма Google открыла 15 офисов, т.е. вдвое больше.";

// A file that cannot be opened and one that is not valid UTF-8 both give an empty string, the same
// as an empty file. The caller tests only for emptiness; `bad_offset` is not passed on.
std::u16string ReadUtf8File(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::u16string();
  // The extra parentheses around the first argument stop this line from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t bad_offset = 0;
  return tarnwick_tools::DecodeUtf8(bytes, bad_offset).value_or(std::u16string());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows from argv, so whatever is left is a mistyped or
  // unsupported argument.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // The benchmarks registered below hold raw pointers or references to these profiles and run only
  // at RunSpecifiedBenchmarks, so the handles must stay in main's scope until then.
  const ProfileHandle empty(tarnwick_helper_profile_create());
  const ProfileHandle large = MakeLargeProfile();
  const ProfileHandle standard(tarnwick_helper_profile_create());
  if (tarnwick_helper_profile_load_default(standard.get()) != 0) {
    std::fprintf(stderr, "the default profile did not load\n");
    return 1;
  }

  const std::u16string sentence(kSentence);
  const struct {
    const char* name;
    const tarnwick_helper_profile* profile;
  } latency_profiles[] = {{"empty", empty.get()}, {"large", large.get()}};
  for (const auto& lp : latency_profiles) {
    for (const bool single : {false, true}) {
      const std::string name =
          std::string("latency/") + lp.name + (single ? "/single_character" : "/normal");
      // `profile` and `single` are captured by value because the loop variables are gone when the
      // benchmark runs; `sentence` can be a reference because it lives as long as main.
      benchmark::RegisterBenchmark(name.c_str(), [profile = lp.profile, &sentence,
                                                  single](benchmark::State& state) {
        RunPrepare(state, profile, sentence, single);
      })->Unit(benchmark::kMicrosecond);
    }
  }

  // The corpus is read once here, so that reading and decoding it is not timed.
  const char* corpus_path = std::getenv("TARNWICK_BENCH_TEXT");
  const std::u16string corpus = corpus_path ? ReadUtf8File(corpus_path) : std::u16string();
  benchmark::RegisterBenchmark("throughput/default", [&](benchmark::State& state) {
    // Checked inside the benchmark rather than at start-up, so a run without the corpus still
    // measures everything else and reports this one as an error.
    if (corpus.empty()) {
      state.SkipWithError("set TARNWICK_BENCH_TEXT to a non-empty UTF-8 text file");
      return;
    }
    RunPrepare(state, standard.get(), corpus, false);
  })->Unit(benchmark::kMillisecond);

  for (const Input& input : kInputs) {
    const std::string name =
        std::string(input.single_character ? "prepare_single/" : "prepare/") + input.name;
    // `input` refers to an element of the static kInputs table, so capturing it by reference
    // outlasts the loop. Arg adds the size to the name, as in "prepare/prose/20000".
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&input, &large](benchmark::State& state) {
                                   // Built before RunPrepare enters its timed loop, so making the
                                   // text does not count.
                                   const std::u16string text =
                                       input.make(static_cast<std::size_t>(state.range(0)));
                                   RunPrepare(state, large.get(), text, input.single_character);
                                 })
        ->Arg(kSmall)
        ->Arg(kLarge)
        ->Unit(benchmark::kMillisecond);
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
