/*
 * Tarnwick_helper: prepares Russian text for a speech engine and its stress
 * lexicon, finishes the text that comes back, and cuts text into chunks.
 *
 * Text is UTF-16 code units throughout. The C interface takes NUL-terminated
 * texts of `tarnwick_helper_char` (wchar_t on Windows, char16_t elsewhere)
 * and hands text results back through caller buffers:
 *
 *   int n = tarnwick_helper_finish_after_rulex(text, NULL, 0);  // size + NUL
 *   tarnwick_helper_finish_after_rulex(text, buffer, n);        // the text
 *
 * A text-returning function copies at most capacity - 1 units and a NUL into
 * `out` (nothing when `out` is null or capacity <= 0) and returns the full
 * length + 1; it returns 0 when a required input is null or the call could
 * not complete (out of memory), and then writes nothing.
 *
 * The library keeps no state: every call is a pure function of its arguments,
 * except for the Profile, which only the profile functions change. Any
 * number of threads may call with the same Profile at once: see "Threads"
 * below.
 */
#ifndef TARNWICK_HELPER_H_
#define TARNWICK_HELPER_H_

/* TARNWICK_HELPER_VERSION_MAJOR, _MINOR, _PATCH and _STRING: the version of
 * the headers a program was compiled with. */
#include "tarnwick_helper_version.h"

#if defined(_WIN32)
#define TARNWICK_HELPER_EXPORT __declspec(dllexport)
#define TARNWICK_HELPER_IMPORT __declspec(dllimport)
#else
#define TARNWICK_HELPER_EXPORT __attribute__((visibility("default")))
#define TARNWICK_HELPER_IMPORT
#endif

#if defined(TARNWICK_HELPER_BUILDING)
#define TARNWICK_HELPER_API TARNWICK_HELPER_EXPORT
#elif defined(TARNWICK_HELPER_STATIC)
/* A program linked with the static library calls the functions directly. */
#define TARNWICK_HELPER_API
#else
#define TARNWICK_HELPER_API TARNWICK_HELPER_IMPORT
#endif

#if defined(_WIN32)
#include <wchar.h>
typedef wchar_t tarnwick_helper_char;
#elif defined(__cplusplus)
typedef char16_t tarnwick_helper_char;
#else
#include <uchar.h>
typedef char16_t tarnwick_helper_char;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the library in use, "MAJOR.MINOR.PATCH": a static
 * NUL-terminated ASCII string. It may differ from TARNWICK_HELPER_VERSION_STRING
 * when a program runs with another build of the library than it was compiled
 * with. */
TARNWICK_HELPER_API const char* tarnwick_helper_version(void);

/* Settings of the preparation pipeline; opaque to C callers. */
typedef struct tarnwick_helper_profile tarnwick_helper_profile;

/* Profile functions. Each does nothing when `profile` is null; a null value
 * text is stored as the empty text.
 *
 * Threads. Every profile function and every preparation (plain or traced)
 * may run on any number of threads at once with the same profile, except
 * tarnwick_helper_profile_destroy:
 *   - each change (a set, add or clear call, or a whole document load) is
 *     applied as one step; changes from several threads are applied one
 *     after another, none lost;
 *   - a preparation, and tarnwick_helper_profile_get_options, sees the
 *     profile as it was before a change that runs at the same time or as it
 *     is after it, never a part of a change; a call that starts after a
 *     change has returned sees that change;
 *   - a preparation takes no lock and waits for no change while the profile
 *     it needs is compiled for the process's locale; the first preparation
 *     after a change compiles the profile, without holding up changes.
 * Destroying a profile while another thread still uses it, or uses it
 * afterwards, is the caller's error: end every other call first. */
TARNWICK_HELPER_API tarnwick_helper_profile* tarnwick_helper_profile_create(void);
TARNWICK_HELPER_API void tarnwick_helper_profile_destroy(tarnwick_helper_profile* profile);
TARNWICK_HELPER_API void tarnwick_helper_profile_clear(tarnwick_helper_profile* profile);
TARNWICK_HELPER_API void tarnwick_helper_profile_set_options(
    tarnwick_helper_profile* profile, unsigned int spell_consonant_words, int dictionary_first,
    int use_dictionary, int read_text_symbols, int join_prepositions_to_numbers,
    int join_postpositions_to_numbers);
/* Reads the options back; each non-null pointer receives its value (the
 * booleans as 0 or 1), so a caller can change some and keep the rest.
 * Returns 0, or -1 when profile is null. */
TARNWICK_HELPER_API int tarnwick_helper_profile_get_options(
    const tarnwick_helper_profile* profile, unsigned int* spell_consonant_words,
    int* dictionary_first, int* use_dictionary, int* read_text_symbols,
    int* join_prepositions_to_numbers, int* join_postpositions_to_numbers);
TARNWICK_HELPER_API void tarnwick_helper_profile_set_decimal_point(
    tarnwick_helper_profile* profile, const tarnwick_helper_char* text);
TARNWICK_HELPER_API void tarnwick_helper_profile_add_preposition(tarnwick_helper_profile* profile,
                                                                 const tarnwick_helper_char* text);
TARNWICK_HELPER_API void tarnwick_helper_profile_add_postposition(tarnwick_helper_profile* profile,
                                                                  const tarnwick_helper_char* text);
TARNWICK_HELPER_API void tarnwick_helper_profile_add_dictionary(tarnwick_helper_profile* profile,
                                                                const tarnwick_helper_char* key,
                                                                const tarnwick_helper_char* value);
TARNWICK_HELPER_API void tarnwick_helper_profile_add_unicode(tarnwick_helper_profile* profile,
                                                             int code,
                                                             const tarnwick_helper_char* in_word,
                                                             const tarnwick_helper_char* alone);
TARNWICK_HELPER_API void tarnwick_helper_profile_add_latin(tarnwick_helper_profile* profile,
                                                           const tarnwick_helper_char* key,
                                                           const tarnwick_helper_char* value);
TARNWICK_HELPER_API void tarnwick_helper_profile_add_single_latin(
    tarnwick_helper_profile* profile, const tarnwick_helper_char* key,
    const tarnwick_helper_char* value);
TARNWICK_HELPER_API void tarnwick_helper_profile_add_text_symbol(tarnwick_helper_profile* profile,
                                                                 const tarnwick_helper_char* key,
                                                                 const tarnwick_helper_char* value);
/* Whole-word readings: `word` is matched without regard to case as a whole
 * word (bounded by characters that are neither letters nor digits, or the
 * text's ends) and replaced by `reading` before any Latin letter is read or
 * transliterated. The word holds only Latin or Russian letters and ASCII
 * digits; any other word is not stored. The first entry for a word is used. */
TARNWICK_HELPER_API void tarnwick_helper_profile_add_word(tarnwick_helper_profile* profile,
                                                          const tarnwick_helper_char* word,
                                                          const tarnwick_helper_char* reading);
/* Acronyms: with the option on, all-capital words of two to five letters
 * (Latin or Russian) are spelled by their letter names unless they read as a
 * word (a strict alternation of consonants and vowels, such as NASA). The
 * option is off in a new profile; get returns 0 or 1, or -1 when profile is
 * null. tarnwick_helper_profile_add_acronym overrides that guess for one
 * all-capital word of two or more letters of one script, matched with its
 * case: spell != 0 spells it, 0 reads it as a word; the first entry for a word
 * is used, and listed words are spelled even with the option off. Other words
 * are not stored. */
TARNWICK_HELPER_API void tarnwick_helper_profile_set_spell_acronyms(
    tarnwick_helper_profile* profile, int spell_acronyms);
TARNWICK_HELPER_API int tarnwick_helper_profile_get_spell_acronyms(
    const tarnwick_helper_profile* profile);
TARNWICK_HELPER_API void tarnwick_helper_profile_add_acronym(tarnwick_helper_profile* profile,
                                                             const tarnwick_helper_char* word,
                                                             int spell);

/* Three more options, each off in a new profile; get returns 0 or 1, or -1
 * when profile is null.
 *   read_english: a Latin word that no whole-word reading, acronym rule or
 *     dictionary entry reached is read as Russians say the English word, its
 *     stressed vowel marked with '+', from a built-in pronunciation
 *     dictionary or, for a word it lacks, letter-to-sound rules;
 *   split_code_names: a camelCase or PascalCase word (getUserName) is read
 *     as its words;
 *   read_dotted_numbers: a number with two or more dots (4.2.1,
 *     172.16.254.3) is read with "точка" between its parts; a single dot
 *     between digits keeps the decimal-point reading. */
TARNWICK_HELPER_API void tarnwick_helper_profile_set_read_english(
    tarnwick_helper_profile* profile, int read_english);
TARNWICK_HELPER_API int tarnwick_helper_profile_get_read_english(
    const tarnwick_helper_profile* profile);
TARNWICK_HELPER_API void tarnwick_helper_profile_set_split_code_names(
    tarnwick_helper_profile* profile, int split_code_names);
TARNWICK_HELPER_API int tarnwick_helper_profile_get_split_code_names(
    const tarnwick_helper_profile* profile);
TARNWICK_HELPER_API void tarnwick_helper_profile_set_read_dotted_numbers(
    tarnwick_helper_profile* profile, int read_dotted_numbers);
TARNWICK_HELPER_API int tarnwick_helper_profile_get_read_dotted_numbers(
    const tarnwick_helper_profile* profile);

/* File extensions: a dot between a name and a listed extension is read as
 * "точка" and the extension by its reading ("script.py" reads "script точка
 * пай", the name then read as a word). The extension is one or more Latin
 * letters or ASCII digits, compared without regard to case; any other is not
 * stored. The first entry for an extension is used; a null reading is
 * stored as the empty text, and an empty reading is stored as given, as in
 * the other lists. */
TARNWICK_HELPER_API void tarnwick_helper_profile_add_file_extension(
    tarnwick_helper_profile* profile, const tarnwick_helper_char* extension,
    const tarnwick_helper_char* reading);
/* Currencies: a listed sign before or after a number is read after the
 * number, in the form the number asks for: `one` after a number ending in 1
 * but not 11 (1 доллар), `few` after one ending in 2-4 but not 12-14 and
 * after a fraction (2 доллара, 1,5 доллара), `many` after any other (5
 * долларов). The sign is exactly one UTF-16 unit that is neither a Latin or
 * Russian letter, an ASCII digit nor white space, compared as it is; the
 * three forms must not be empty or null. Any other entry is not stored. The
 * first entry for a sign is used. */
TARNWICK_HELPER_API void tarnwick_helper_profile_add_currency(tarnwick_helper_profile* profile,
                                                              const tarnwick_helper_char* sign,
                                                              const tarnwick_helper_char* one,
                                                              const tarnwick_helper_char* few,
                                                              const tarnwick_helper_char* many);
/* Year prepositions: "г." after a listed preposition and a number is read in
 * the case that preposition asks for, its reading ("в 2019 г." with
 * ["в", "году"] reads "в 2019 году"). The preposition is a word of Latin or
 * Russian letters, compared without regard to case; any other is not stored.
 * The first entry for a preposition is used; a null reading is stored as the
 * empty text, and an empty reading is stored as given. */
TARNWICK_HELPER_API void tarnwick_helper_profile_add_year_preposition(
    tarnwick_helper_profile* profile, const tarnwick_helper_char* preposition,
    const tarnwick_helper_char* reading);

/* Profile documents: the JSON format of every client, described by
 * tarnwick_helper_profile.schema.json beside this header.
 *
 * tarnwick_helper_profile_load_json applies a NUL-terminated UTF-8 JSON
 * document to `profile`: only the options the document gives are set, and
 * its list entries are appended, except that an entry for a key the profile
 * already holds (in dictionary, latin, single_latin, text_symbols, words,
 * acronyms, file_extensions, currencies, year_prepositions and unicode, keys
 * compared as the list compares them) takes the earlier entry's place, so
 * documents layer (the default first, then the user's own, which may change,
 * remove or reorder the default's entries).
 * strict != 0 turns warnings into errors. Errors are faults of the document;
 * warnings name entries the library would ignore. Messages are UTF-16 lines,
 * each ending in '\n', such as
 *   error: dictionary[0]: expected [key, value]
 *   warning: text_symbols[0][0]: "%%" is not one character
 * written to `messages` with the output-buffer protocol (at most capacity - 1
 * units and a NUL; nothing when messages is null or capacity <= 0);
 * *messages_size, when not null, receives their full length + 1 (1 when
 * there are none). The result is one of the statuses below, or -1 when
 * profile or json is null or memory ran out. */
#define TARNWICK_HELPER_LOAD_OK 0       /* applied; no errors or warnings */
#define TARNWICK_HELPER_LOAD_WARNINGS 1 /* applied; the messages are warnings (never with strict) */
#define TARNWICK_HELPER_LOAD_ERRORS 2   /* nothing applied, the profile is unchanged; the
                                           messages hold every error and warning */
TARNWICK_HELPER_API int tarnwick_helper_profile_load_json(tarnwick_helper_profile* profile,
                                                          const char* json_utf8, int strict,
                                                          tarnwick_helper_char* messages,
                                                          int capacity, int* messages_size);
/* The same load, naming the document `layer_utf8` (its file's path, say;
 * not empty): the profile remembers where each entry came from, and the
 * messages also hold a note for each entry of an earlier layer that the
 * document changes, such as
 *   note: dictionary[3] of my.json replaces dictionary[120] of the default
 * Notes are neither errors nor warnings: they change no status, strict or
 * not. The default loaded by tarnwick_helper_profile_load_default is named
 * "the default"; an entry that came another way is named by its place in
 * the profile ("dictionary[7] of the profile"). -1 also when layer_utf8 is
 * null or empty. */
TARNWICK_HELPER_API int tarnwick_helper_profile_load_layer(tarnwick_helper_profile* profile,
                                                           const char* json_utf8,
                                                           const char* layer_utf8, int strict,
                                                           tarnwick_helper_char* messages,
                                                           int capacity, int* messages_size);
/* The same reading without a profile: the same statuses and messages, except
 * for warnings that depend on what a profile already holds. */
TARNWICK_HELPER_API int tarnwick_helper_profile_check_json(const char* json_utf8, int strict,
                                                           tarnwick_helper_char* messages,
                                                           int capacity, int* messages_size);
/* Applies the shipped default profile, compiled into the library, the same
 * way. 0, or -1 when profile is null or memory ran out. */
TARNWICK_HELPER_API int tarnwick_helper_profile_load_default(tarnwick_helper_profile* profile);

/* Prepares text for the stress lexicon with the settings of `profile`;
 * single_character != 0 reads the text character by character. Returns 0 when
 * profile or text is null. */
TARNWICK_HELPER_API int tarnwick_helper_prepare(const tarnwick_helper_profile* profile,
                                                const tarnwick_helper_char* text,
                                                int single_character, tarnwick_helper_char* out,
                                                int capacity);

/* The same preparation, calling `step` after every step of the pipeline with
 * `context`, the step's name (ASCII, such as "JoinAdpositions") and the text
 * it produced, also when the step changed nothing. The texts are valid only
 * during the call. A null `step` is not called. `step` may call any function
 * of the library, those that change this profile included; the preparation
 * goes on with the profile as it found it. */
typedef void (*tarnwick_helper_trace_step)(void* context, const char* step,
                                           const tarnwick_helper_char* text);
TARNWICK_HELPER_API int tarnwick_helper_prepare_traced(const tarnwick_helper_profile* profile,
                                                       const tarnwick_helper_char* text,
                                                       int single_character,
                                                       tarnwick_helper_trace_step step,
                                                       void* context, tarnwick_helper_char* out,
                                                       int capacity);

/* The same preparation, explained: returns, by the same output protocol, a
 * JSON document (UTF-16) with
 *   "prepared": the text tarnwick_helper_prepare returns;
 *   "changes": every change in pipeline order, each with its "step" (the
 *     trace's names), "pass" (the step's place in the run, from 0), "from"
 *     (the span [begin, end) it replaced in that step's input), "to" (the
 *     span of the step's output that replaced it), "source" (the span of
 *     `text` it stands for), "was" and "now" (their texts) and "causes", in
 *     the order they applied: {"list", "index", "key", "value"} for a profile
 *     entry (lists: "dictionary", "latin", "single_latin", "text_symbols",
 *     "unicode", "prepositions", "postpositions"), or {"rule"} for a
 *     built-in rule;
 *   "origins": for every unit of the prepared text, the span [begin, end)
 *     of `text` it came from.
 * Spans count UTF-16 units. Applying the changes of each pass, in order, to
 * that pass's input gives its output; from `text`, the passes in turn give
 * "prepared". Surrogates in texts are written as JSON escapes. Returns 0 when
 * profile or text is null. */
TARNWICK_HELPER_API int tarnwick_helper_prepare_explained(const tarnwick_helper_profile* profile,
                                                          const tarnwick_helper_char* text,
                                                          int single_character,
                                                          tarnwick_helper_char* out, int capacity);

/* Prepare ties a listed preposition or postposition to its neighbour with
 * this private-use character; finishing writes it out as U+001F. */
#define TARNWICK_HELPER_JOIN_MARK 0xE000
#define TARNWICK_HELPER_FINISHED_JOIN_MARK 0x001F

/* Cleans stress marks in text that comes back from the stress lexicon and
 * reduces it to what KOI8-R can carry; join marks come out as U+001F. */
TARNWICK_HELPER_API int tarnwick_helper_finish_after_rulex(const tarnwick_helper_char* text,
                                                           tarnwick_helper_char* out, int capacity);

/* Writes every separator run between two numbers as one "-" (or ":"). */
TARNWICK_HELPER_API int tarnwick_helper_normalize_numeric(const tarnwick_helper_char* text,
                                                          tarnwick_helper_char* out, int capacity);

/* 1 when the unit at `position` belongs to a notation that must stay whole
 * (web address punctuation, a point of a multi-dot number, ':' or '-' between
 * digits); 0 otherwise, also for a null text or a position outside it. The
 * _ex form with a non-zero flag also accepts ',' and '.' between digits. */
TARNWICK_HELPER_API int tarnwick_helper_is_core_numeric_separator(const tarnwick_helper_char* text,
                                                                  int position);
TARNWICK_HELPER_API int tarnwick_helper_is_core_numeric_separator_ex(
    const tarnwick_helper_char* text, int position, int accept_decimal_marks);

/* Cuts text after break characters and numeric separators. Returns the number
 * of chunks (0 for a null or empty text); when both arrays are non-null and
 * capacity > 0, writes the end offset and pause of the first
 * min(capacity, count) chunks. */
TARNWICK_HELPER_API int tarnwick_helper_split_for_synthesis(
    const tarnwick_helper_char* text, const tarnwick_helper_char* primary_breaks, int primary_pause,
    const tarnwick_helper_char* secondary_breaks, int secondary_pause, int accept_decimal_marks,
    int* ends, int* pauses, int capacity);

/* The same cut with flags. TARNWICK_HELPER_SPLIT_KEEP_WORDS makes no cut
 * directly before a letter or a digit, and none at a character that belongs
 * to a notation (web address punctuation, a separator inside a number), break
 * character or not: "www.example.org", "http://x.org/a", "file.txt", "т.е.",
 * "3.14" and "10:30" stay one chunk, while "Привет. Как" is still cut after
 * the full stop. With flags 0 it gives what tarnwick_helper_split_for_synthesis
 * gives. */
#define TARNWICK_HELPER_SPLIT_KEEP_WORDS 1
TARNWICK_HELPER_API int tarnwick_helper_split_for_synthesis_ex(
    const tarnwick_helper_char* text, const tarnwick_helper_char* primary_breaks, int primary_pause,
    const tarnwick_helper_char* secondary_breaks, int secondary_pause, int accept_decimal_marks,
    int flags, int* ends, int* pauses, int capacity);

#ifdef __cplusplus
} /* extern "C" */

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick_helper {

struct TextPair {
  std::u16string key;
  std::u16string value;
};

struct UnicodeEntry {
  std::uint32_t code = 0;  // the UTF-16 unit the entry reads
  std::u16string in_word;  // reading where the character touches a letter
  std::u16string alone;    // reading on its own and in single-character mode
};

// An entry of the acronym list: an all-capital word and whether it is spelled
// (true) or read as a word (false).
struct AcronymRule {
  std::u16string word;
  bool spell = true;
};

// An entry of the currency list: a sign and the forms of its name after a
// number ending in 1 (but 11), in 2-4 (but 12-14), and in anything else; a
// fraction takes the form after 2.
struct CurrencyEntry {
  std::u16string sign;
  std::u16string one;
  std::u16string few;
  std::u16string many;
};

struct Profile {
  std::uint32_t spell_consonant_words = 1;
  bool dictionary_first = false;
  bool use_dictionary = true;
  bool read_text_symbols = false;
  bool join_prepositions_to_numbers = false;
  bool join_postpositions_to_numbers = false;
  std::u16string decimal_point;
  std::vector<std::u16string> prepositions;
  std::vector<std::u16string> postpositions;
  std::vector<TextPair> dictionary;
  std::vector<UnicodeEntry> unicode;
  std::vector<TextPair> latin;
  std::vector<TextPair> single_latin;
  std::vector<TextPair> text_symbols;
  bool spell_acronyms = false;
  std::vector<TextPair> words;  // whole words and their readings
  std::vector<AcronymRule> acronyms;
  // English words read by their pronunciation, from the built-in
  // pronunciation dictionary or its letter-to-sound rules.
  bool read_english = false;
  // camelCase and PascalCase words read as their words.
  bool split_code_names = false;
  // Numbers with two or more dots (versions, addresses) read with "точка".
  bool read_dotted_numbers = false;
  std::vector<TextPair> file_extensions;    // extension, its reading after the dot
  std::vector<CurrencyEntry> currencies;    // a sign before or after a number
  std::vector<TextPair> year_prepositions;  // preposition, "г." after it and a year
};

// One piece of a cut text and the pause that follows it.
struct TextChunk {
  std::u16string text;
  std::int32_t pause = 0;
};

TARNWICK_HELPER_API std::u16string PrepareBeforeRulex(const std::u16string& text,
                                                      const Profile& profile,
                                                      bool single_character);
TARNWICK_HELPER_API std::u16string FinishAfterRulex(const std::u16string& text);
TARNWICK_HELPER_API std::u16string NormalizeForKoi8r(const std::u16string& text);
TARNWICK_HELPER_API std::u16string NormalizeNumericSeparators(const std::u16string& text);
TARNWICK_HELPER_API bool IsCoreNumericSeparator(const std::u16string& text, std::uint64_t position);
TARNWICK_HELPER_API bool IsCoreNumericSeparator(const std::u16string& text, std::uint64_t position,
                                                bool accept_decimal_marks);
TARNWICK_HELPER_API bool IsTransparentFormat(char16_t c);
TARNWICK_HELPER_API std::u16string SanitizeInput(const std::u16string& text,
                                                 bool parentheses_as_spaces);
TARNWICK_HELPER_API std::vector<TextChunk> SplitForSynthesis(const std::u16string& text,
                                                             const std::u16string& primary_breaks,
                                                             std::int32_t primary_pause,
                                                             const std::u16string& secondary_breaks,
                                                             std::int32_t secondary_pause,
                                                             bool accept_decimal_marks);

}  // namespace tarnwick_helper

#endif /* __cplusplus */

#endif /* TARNWICK_HELPER_H_ */
