// Tarnwick_helper.dll as a client meets it: loaded with LoadLibraryW, every C
// entry point resolved with GetProcAddress and called with checked results.
// A GoogleTest program run under wine64, all tests in one process.
//
// Usage: textprep_dll_tests [GoogleTest flags] [path-to-Tarnwick_helper.dll]
// Without a path the DLL is taken from the folder of this program.
//
// The inputs use only ASCII, Russian letters and a few chosen signs, so no
// result depends on the C runtime's character tables, except in the tests of
// CharacterClasses, which pin the tables the DLL's own C runtime uses.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "caller_buffer_checks.h"
#include "concurrent_checks.h"
#include "gtest_support.h"
#include "tarnwick_helper.h"

namespace {

using caller_buffer_checks::Arrays;
using caller_buffer_checks::CheckChunkWrite;
using caller_buffer_checks::CheckOutputBuffer;
using caller_buffer_checks::CheckRefused;
using caller_buffer_checks::ReadWhole;
using caller_buffer_checks::WholeResult;
using test_support::NoFault;

std::string Printable(const wchar_t* text) {
  if (text == nullptr) return "NULL";
  return caller_buffer_checks::Printable(std::wstring(text));
}

// ---------------------------------------------------------------------------
// The library, loaded once for the whole run

struct Api {
  decltype(&tarnwick_helper_profile_create) profile_create = nullptr;
  decltype(&tarnwick_helper_profile_destroy) profile_destroy = nullptr;
  decltype(&tarnwick_helper_profile_clear) profile_clear = nullptr;
  decltype(&tarnwick_helper_profile_set_options) profile_set_options = nullptr;
  decltype(&tarnwick_helper_profile_get_options) profile_get_options = nullptr;
  decltype(&tarnwick_helper_profile_set_decimal_point) profile_set_decimal_point = nullptr;
  decltype(&tarnwick_helper_profile_add_preposition) profile_add_preposition = nullptr;
  decltype(&tarnwick_helper_profile_add_postposition) profile_add_postposition = nullptr;
  decltype(&tarnwick_helper_profile_add_dictionary) profile_add_dictionary = nullptr;
  decltype(&tarnwick_helper_profile_add_unicode) profile_add_unicode = nullptr;
  decltype(&tarnwick_helper_profile_add_latin) profile_add_latin = nullptr;
  decltype(&tarnwick_helper_profile_add_single_latin) profile_add_single_latin = nullptr;
  decltype(&tarnwick_helper_profile_add_text_symbol) profile_add_text_symbol = nullptr;
  decltype(&tarnwick_helper_profile_add_word) profile_add_word = nullptr;
  decltype(&tarnwick_helper_profile_set_spell_acronyms) profile_set_spell_acronyms = nullptr;
  decltype(&tarnwick_helper_profile_get_spell_acronyms) profile_get_spell_acronyms = nullptr;
  decltype(&tarnwick_helper_profile_add_acronym) profile_add_acronym = nullptr;
  decltype(&tarnwick_helper_profile_set_read_english) profile_set_read_english = nullptr;
  decltype(&tarnwick_helper_profile_get_read_english) profile_get_read_english = nullptr;
  decltype(&tarnwick_helper_profile_set_split_code_names) profile_set_split_code_names = nullptr;
  decltype(&tarnwick_helper_profile_get_split_code_names) profile_get_split_code_names = nullptr;
  decltype(&tarnwick_helper_profile_set_read_dotted_numbers) profile_set_read_dotted_numbers =
      nullptr;
  decltype(&tarnwick_helper_profile_get_read_dotted_numbers) profile_get_read_dotted_numbers =
      nullptr;
  decltype(&tarnwick_helper_profile_add_file_extension) profile_add_file_extension = nullptr;
  decltype(&tarnwick_helper_profile_add_currency) profile_add_currency = nullptr;
  decltype(&tarnwick_helper_profile_add_year_preposition) profile_add_year_preposition = nullptr;
  decltype(&tarnwick_helper_prepare) prepare = nullptr;
  decltype(&tarnwick_helper_finish_after_rulex) finish_after_rulex = nullptr;
  decltype(&tarnwick_helper_normalize_numeric) normalize_numeric = nullptr;
  decltype(&tarnwick_helper_is_core_numeric_separator) is_core_numeric_separator = nullptr;
  decltype(&tarnwick_helper_is_core_numeric_separator_ex) is_core_numeric_separator_ex = nullptr;
  decltype(&tarnwick_helper_split_for_synthesis) split_for_synthesis = nullptr;
  decltype(&tarnwick_helper_split_for_synthesis_ex) split_for_synthesis_ex = nullptr;
  decltype(&tarnwick_helper_profile_load_json) profile_load_json = nullptr;
  decltype(&tarnwick_helper_profile_load_layer) profile_load_layer = nullptr;
  decltype(&tarnwick_helper_profile_check_json) profile_check_json = nullptr;
  decltype(&tarnwick_helper_profile_load_default) profile_load_default = nullptr;
  decltype(&tarnwick_helper_prepare_traced) prepare_traced = nullptr;
  decltype(&tarnwick_helper_prepare_explained) prepare_explained = nullptr;
  decltype(&tarnwick_helper_version) version = nullptr;
};

// The entry points every test calls through; filled by LoadedLibrary before
// any test runs.
Api& TheApi() {
  static Api api;
  return api;
}

class LoadedLibrary : public ::testing::Environment {
 public:
  explicit LoadedLibrary(std::wstring path) : path_(std::move(path)) {}

  void SetUp() override {
    dll_ = LoadLibraryW(path_.c_str());
    ASSERT_NE(dll_, nullptr) << "LoadLibraryW(" << Printable(path_.c_str()) << ") failed, error "
                             << GetLastError();
    bool all = true;
    Api& api = TheApi();
#define TARNWICK_RESOLVE(field) all = Resolve("tarnwick_helper_" #field, api.field) && all
    TARNWICK_RESOLVE(profile_create);
    TARNWICK_RESOLVE(profile_destroy);
    TARNWICK_RESOLVE(profile_clear);
    TARNWICK_RESOLVE(profile_set_options);
    TARNWICK_RESOLVE(profile_get_options);
    TARNWICK_RESOLVE(profile_set_decimal_point);
    TARNWICK_RESOLVE(profile_add_preposition);
    TARNWICK_RESOLVE(profile_add_postposition);
    TARNWICK_RESOLVE(profile_add_dictionary);
    TARNWICK_RESOLVE(profile_add_unicode);
    TARNWICK_RESOLVE(profile_add_latin);
    TARNWICK_RESOLVE(profile_add_single_latin);
    TARNWICK_RESOLVE(profile_add_text_symbol);
    TARNWICK_RESOLVE(profile_add_word);
    TARNWICK_RESOLVE(profile_set_spell_acronyms);
    TARNWICK_RESOLVE(profile_get_spell_acronyms);
    TARNWICK_RESOLVE(profile_add_acronym);
    TARNWICK_RESOLVE(profile_set_read_english);
    TARNWICK_RESOLVE(profile_get_read_english);
    TARNWICK_RESOLVE(profile_set_split_code_names);
    TARNWICK_RESOLVE(profile_get_split_code_names);
    TARNWICK_RESOLVE(profile_set_read_dotted_numbers);
    TARNWICK_RESOLVE(profile_get_read_dotted_numbers);
    TARNWICK_RESOLVE(profile_add_file_extension);
    TARNWICK_RESOLVE(profile_add_currency);
    TARNWICK_RESOLVE(profile_add_year_preposition);
    TARNWICK_RESOLVE(prepare);
    TARNWICK_RESOLVE(finish_after_rulex);
    TARNWICK_RESOLVE(normalize_numeric);
    TARNWICK_RESOLVE(is_core_numeric_separator);
    TARNWICK_RESOLVE(is_core_numeric_separator_ex);
    TARNWICK_RESOLVE(split_for_synthesis);
    TARNWICK_RESOLVE(split_for_synthesis_ex);
    TARNWICK_RESOLVE(profile_load_json);
    TARNWICK_RESOLVE(profile_load_layer);
    TARNWICK_RESOLVE(profile_check_json);
    TARNWICK_RESOLVE(profile_load_default);
    TARNWICK_RESOLVE(prepare_traced);
    TARNWICK_RESOLVE(prepare_explained);
    TARNWICK_RESOLVE(version);
#undef TARNWICK_RESOLVE
    ASSERT_TRUE(all) << "not calling the library: entry points are missing";
  }

  void TearDown() override {
    if (dll_ == nullptr) return;
    EXPECT_NE(FreeLibrary(dll_), 0) << "FreeLibrary failed, error " << GetLastError();
  }

 private:
  template <typename Function>
  bool Resolve(const char* name, Function& slot) {
    const FARPROC address = GetProcAddress(dll_, name);
    EXPECT_NE(address, nullptr) << "missing entry point: " << name << " (GetProcAddress error "
                                << GetLastError() << ")";
    if (address == nullptr) return false;
    // Through the generic function pointer type, which may be cast to any other.
    slot = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
    return true;
  }

  std::wstring path_;
  HMODULE dll_ = nullptr;
};

// ---------------------------------------------------------------------------
// Text results through caller buffers

// A text-returning entry point with everything but the buffer bound.
using TextCall = std::function<int(tarnwick_helper_char*, int)>;
// A text-returning entry point with everything but the text and the buffer
// bound: (text, out, capacity) -> length + 1.
using TextFunction = std::function<int(const tarnwick_helper_char*, tarnwick_helper_char*, int)>;

TextCall On(const TextFunction& function, const wchar_t* text) {
  return [function, text](tarnwick_helper_char* out, int capacity) {
    return function(text, out, capacity);
  };
}

struct TextCase {
  const wchar_t* text;
  const wchar_t* expected;
};

// The result read by the size protocol is `expected`.
void ExpectText(const TextFunction& function, const std::string& name, const wchar_t* text,
                const wchar_t* expected) {
  const WholeResult result = ReadWhole(On(function, text));
  EXPECT_TRUE(NoFault(result.fault)) << name << "(" << Printable(text) << ")";
  EXPECT_EQ(result.text, std::wstring(expected))
      << name << "(" << Printable(text) << ") gave " << Printable(result.text.c_str())
      << ", expected " << Printable(expected);
}

// The whole output-buffer protocol for one function and one input whose
// result is `expected`; the null text refused; the empty text a result of
// length 0.
void ExpectBufferProtocol(const TextFunction& function, const std::string& name,
                          const wchar_t* text, const wchar_t* expected) {
  EXPECT_TRUE(NoFault(CheckOutputBuffer(On(function, text), expected)))
      << name << "(" << Printable(text) << ")";
  EXPECT_TRUE(NoFault(CheckRefused(On(function, nullptr)))) << name << "(NULL)";
  EXPECT_TRUE(NoFault(CheckOutputBuffer(On(function, L""), L""))) << name << "(\"\")";
}

TEST(NormalizeNumeric, OutputBufferProtocol) {
  ExpectBufferProtocol(TheApi().normalize_numeric, "tarnwick_helper_normalize_numeric",
                       L"abcdefghij", L"abcdefghij");
}

TEST(NormalizeNumeric, Texts) {
  constexpr TextCase kCases[] = {
      {L"10 : 30", L"10:30"},
      {L"1 - 2 - 3", L"1-2-3"},
      {L"1/2", L"1-2"},
      {L"10::30", L"10-30"},
      {L"3.14", L"3.14"},
      {L"a<b>c", L"a c"},
      {L"\x0434\x043E\x043C", L"\x0434\x043E\x043C"},  // дом
  };
  for (const TextCase& c : kCases) {
    ExpectText(TheApi().normalize_numeric, "tarnwick_helper_normalize_numeric", c.text, c.expected);
  }
}

TEST(FinishAfterRulex, OutputBufferProtocol) {
  // абвгдежзий: ten Russian letters, kept as they are.
  ExpectBufferProtocol(TheApi().finish_after_rulex, "tarnwick_helper_finish_after_rulex",
                       L"\x0430\x0431\x0432\x0433\x0434\x0435\x0436\x0437\x0438\x0439",
                       L"\x0430\x0431\x0432\x0433\x0434\x0435\x0436\x0437\x0438\x0439");
}

TEST(FinishAfterRulex, Texts) {
  constexpr TextCase kCases[] = {
      // мол+око: a stress mark inside a word stays.
      {L"\x043C\x043E\x043B+\x043E\x043A\x043E", L"\x043C\x043E\x043B+\x043E\x043A\x043E"},
      // дом+: a mark at the end of a word goes.
      {L"\x0434\x043E\x043C+", L"\x0434\x043E\x043C"},
      // A mark between digits goes.
      {L"2+2", L"22"},
      // Guillemets become straight quotes: «да» -> "да".
      {L"\x00AB\x0434\x0430\x00BB", L"\"\x0434\x0430\""},
      // The em dash becomes a hyphen.
      {L"\x0430\x2014\x0431", L"\x0430-\x0431"},
      // A join mark between two words comes out as U+001F.
      {L"\x0430\xE000\x0431", L"\x0430\x001F\x0431"},
      // The numero sign is read as a space.
      {L"\x0430\x2116\x0431", L"\x0430 \x0431"},
      // What KOI8-R cannot carry is dropped.
      {L"caf\x00E9", L"caf"},
      // Capital and small Russian letters, Ё and ё included, pass through.
      {L"\x0401\x0451\x0410\x044F", L"\x0401\x0451\x0410\x044F"},
  };
  for (const TextCase& c : kCases) {
    ExpectText(TheApi().finish_after_rulex, "tarnwick_helper_finish_after_rulex", c.text,
               c.expected);
  }
}

// ---------------------------------------------------------------------------
// Numeric separators

TEST(IsCoreNumericSeparator, Positions) {
  struct Case {
    const wchar_t* text;
    int position;
    int expected;
  };
  constexpr Case kCases[] = {
      {L"12:30", 2, 1},        {L"12 : 30", 3, 0}, {nullptr, 0, 0},    {L"12:30", -1, 0},
      {L"12:30", INT_MIN, 0},  {L"12:30", 5, 0},   {L"12:30", 100, 0}, {L"12:30", INT_MAX, 0},
      {L"http://a.b/c", 4, 1}, {L"3.14", 1, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TheApi().is_core_numeric_separator(c.text, c.position), c.expected)
        << "tarnwick_helper_is_core_numeric_separator(" << Printable(c.text) << ", " << c.position
        << ")";
  }
}

TEST(IsCoreNumericSeparatorEx, Positions) {
  struct Case {
    const wchar_t* text;
    int position;
    int accept;
    int expected;
  };
  constexpr Case kCases[] = {
      {L"3.14", 1, 1, 1}, {L"3.14", 1, 0, 0},  {L"12:30", 2, 0, 1},
      {nullptr, 0, 1, 0}, {L"3.14", -1, 1, 0}, {L"3.14", 4, 1, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TheApi().is_core_numeric_separator_ex(c.text, c.position, c.accept), c.expected)
        << "tarnwick_helper_is_core_numeric_separator_ex(" << Printable(c.text) << ", "
        << c.position << ", " << c.accept << ")";
  }
}

// ---------------------------------------------------------------------------
// Splitting

constexpr int kSlots = 8;

// tarnwick_helper_split_for_synthesis with everything but the arrays bound:
// (ends, pauses, capacity) -> count.
std::function<int(int*, int*, int)> SplitOf(const wchar_t* text, const wchar_t* primary,
                                            int primary_pause, const wchar_t* secondary,
                                            int secondary_pause) {
  return [=](int* ends, int* pauses, int capacity) {
    return TheApi().split_for_synthesis(text, primary, primary_pause, secondary, secondary_pause, 0,
                                        ends, pauses, capacity);
  };
}

// Привет. Как дела?
const wchar_t* const kGreeting =
    L"\x041F\x0440\x0438\x0432\x0435\x0442. \x041A\x0430\x043A "
    L"\x0434\x0435\x043B\x0430?";

TEST(SplitForSynthesis, CutsAfterBreaksWithTheirPause) {
  EXPECT_TRUE(NoFault(CheckChunkWrite(SplitOf(kGreeting, L".?!", 400, nullptr, 0), {7, 17},
                                      {400, 400}, kSlots, Arrays::kBoth, 0)))
      << Printable(kGreeting) << ", \".?!\", 400";
}

TEST(SplitForSynthesis, WritesNothingWithoutRoomOrWithoutBothArrays) {
  const auto split = SplitOf(kGreeting, L".?!", 400, nullptr, 0);
  for (const auto& [capacity, arrays] :
       {std::pair{0, Arrays::kBoth}, std::pair{-3, Arrays::kBoth},
        std::pair{kSlots, Arrays::kNoEnds}, std::pair{kSlots, Arrays::kNoPauses},
        std::pair{0, Arrays::kNeither}}) {
    EXPECT_TRUE(NoFault(CheckChunkWrite(split, {7, 17}, {400, 400}, capacity, arrays, kSlots)));
  }
}

TEST(SplitForSynthesis, FillsOnlyAsManyEntriesAsThereIsRoomFor) {
  // А. Б. В.: three chunks, room for all, then for one.
  const wchar_t* three = L"\x0410. \x0411. \x0412.";
  const auto split = SplitOf(three, L".", 250, nullptr, 0);
  for (const int capacity : {kSlots, 1}) {
    EXPECT_TRUE(
        NoFault(CheckChunkWrite(split, {2, 5, 8}, {250, 250, 250}, capacity, Arrays::kBoth, 0)))
        << Printable(three) << ", \".\", 250";
  }
}

TEST(SplitForSynthesis, SecondaryBreaksCarryTheirOwnPause) {
  EXPECT_TRUE(NoFault(CheckChunkWrite(SplitOf(L"\x0430, \x0431. \x0432", L".", 500, L",", 150),
                                      {2, 5, 7}, {150, 500, 0}, kSlots, Arrays::kBoth, 0)))
      << "\"\\u0430, \\u0431. \\u0432\", \".\", 500, \",\", 150";
}

TEST(SplitForSynthesis, NumericSeparatorCutsWithoutBreakSets) {
  EXPECT_TRUE(NoFault(CheckChunkWrite(SplitOf(L"10:30", nullptr, 0, nullptr, 0), {3, 5}, {0, 0},
                                      kSlots, Arrays::kBoth, 0)))
      << "\"10:30\", NULL, 0, NULL, 0";
}

// www.example.org. Да: with the flag, one chunk up to the full stop that a
// space follows.
TEST(SplitForSynthesisEx, KeepsWordsWholeWithTheFlag) {
  const wchar_t* address = L"www.example.org. \x0414\x0430";
  for (const auto& [flags, ends, pauses] :
       {std::tuple{TARNWICK_HELPER_SPLIT_KEEP_WORDS, std::vector<int>{16, 19},
                   std::vector<int>{400, 0}},
        std::tuple{0, std::vector<int>{4, 12, 16, 19}, std::vector<int>{400, 400, 400, 0}}}) {
    const auto split = [&, flags = flags](int* out_ends, int* out_pauses, int capacity) {
      return TheApi().split_for_synthesis_ex(address, L".", 400, nullptr, 0, 0, flags, out_ends,
                                             out_pauses, capacity);
    };
    EXPECT_TRUE(NoFault(CheckChunkWrite(split, ends, pauses, kSlots, Arrays::kBoth, 0)))
        << "flags " << flags;
  }
  EXPECT_EQ(TheApi().split_for_synthesis_ex(nullptr, L".", 400, nullptr, 0, 0, 1, nullptr,
                                            nullptr, 0),
            0);
}

TEST(SplitForSynthesis, NullAndEmptyTextsHaveNoChunks) {
  for (const wchar_t* text : {static_cast<const wchar_t*>(nullptr), L""}) {
    EXPECT_TRUE(NoFault(
        CheckChunkWrite(SplitOf(text, L".", 400, nullptr, 0), {}, {}, kSlots, Arrays::kBoth, 0)))
        << Printable(text);
  }
}

// ---------------------------------------------------------------------------
// Version: the function, the header it was built with and the file's version
// resource tell the same version.

// The file the loaded library was read from, found from one of its functions.
std::wstring LoadedFile(const void* function) {
  HMODULE module = nullptr;
  if (GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(function), &module) == 0) {
    return std::wstring();
  }
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH * 4);
  return std::wstring(path, length);
}

std::wstring Widened(const char* ascii) {
  std::wstring wide;
  for (; *ascii != '\0'; ++ascii) wide += static_cast<wchar_t>(static_cast<unsigned char>(*ascii));
  return wide;
}

TEST(Version, FunctionAgreesWithTheHeader) {
  const char* version = TheApi().version();
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, TARNWICK_HELPER_VERSION_STRING);
  const std::string parts = std::to_string(TARNWICK_HELPER_VERSION_MAJOR) + "." +
                            std::to_string(TARNWICK_HELPER_VERSION_MINOR) + "." +
                            std::to_string(TARNWICK_HELPER_VERSION_PATCH);
  EXPECT_EQ(std::string(version), parts);
  EXPECT_EQ(TheApi().version(), version) << "not one static string";
}

TEST(Version, ResourceAgreesWithTheFunction) {
  const std::wstring file = LoadedFile(reinterpret_cast<const void*>(TheApi().version));
  ASSERT_FALSE(file.empty()) << "no file for the loaded library, error " << GetLastError();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  ASSERT_NE(size, 0u) << "no version resource in " << Printable(file.c_str()) << ", error "
                      << GetLastError();
  std::vector<unsigned char> info(size);
  ASSERT_NE(GetFileVersionInfoW(file.c_str(), 0, size, info.data()), 0);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_NE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size), 0);
  ASSERT_GE(fixed_size, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const DWORD high = MAKELONG(TARNWICK_HELPER_VERSION_MINOR, TARNWICK_HELPER_VERSION_MAJOR);
  const DWORD low = MAKELONG(0, TARNWICK_HELPER_VERSION_PATCH);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

  const std::wstring version = Widened(TheApi().version());
  const std::wstring file_name = file.substr(file.find_last_of(L"\\/") + 1);
  const struct {
    const wchar_t* name;
    std::wstring want;
  } strings[] = {
      {L"ProductVersion", version},
      {L"FileVersion", version},
      {L"OriginalFilename", L"Tarnwick_helper.dll"},
      {L"OriginalFilename", file_name},
  };
  for (const auto& entry : strings) {
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + entry.name;
    wchar_t* value = nullptr;
    UINT length = 0;
    ASSERT_NE(VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length),
              0)
        << "no " << Printable(entry.name) << " in the version resource";
    EXPECT_EQ(std::wstring(value), entry.want) << Printable(entry.name);
  }
}

// ---------------------------------------------------------------------------
// Profile

// Every profile function on one profile (or on null, which must be ignored).
void FillProfile(tarnwick_helper_profile* profile) {
  const Api& api = TheApi();
  api.profile_set_options(profile, 2, 1, 0, 1, 1, 0);
  api.profile_set_decimal_point(profile, L"\x0446\x0435\x043B\x044B\x0445");  // целых
  api.profile_set_decimal_point(profile, nullptr);
  api.profile_set_decimal_point(profile, L",");
  api.profile_add_preposition(profile, L"\x0432");  // в
  api.profile_add_preposition(profile, nullptr);
  api.profile_add_postposition(profile, L"\x0436\x0435");  // же
  api.profile_add_postposition(profile, nullptr);
  api.profile_add_dictionary(profile, L"\x041E\x041E\x041E", L"\x043E-\x043E-\x043E");
  api.profile_add_dictionary(profile, nullptr, nullptr);
  api.profile_add_dictionary(profile, L"\x0430", nullptr);
  api.profile_add_unicode(profile, 0x2116, L"\x043D\x043E\x043C\x0435\x0440",
                          L"\x043D\x043E\x043C\x0435\x0440");  // номер
  api.profile_add_unicode(profile, '%', nullptr, nullptr);
  api.profile_add_unicode(profile, -1, L"x", L"y");
  api.profile_add_latin(profile, L"ok", L"\x043E\x043A\x0435\x0439");  // окей
  api.profile_add_latin(profile, nullptr, nullptr);
  api.profile_add_single_latin(profile, L"b", L"\x0431\x044D");  // бэ
  api.profile_add_single_latin(profile, nullptr, L"x");
  api.profile_add_text_symbol(profile, L"%",
                              L"\x043F\x0440\x043E\x0446\x0435\x043D\x0442");  // процент
  api.profile_add_text_symbol(profile, L"#", nullptr);
  api.profile_add_word(profile, L"chrome", L"\x0445\x0440\x043E\x043C");  // хром
  api.profile_add_word(profile, L"e-mail", nullptr);
  api.profile_add_word(profile, nullptr, nullptr);
  api.profile_set_spell_acronyms(profile, 1);
  api.profile_add_acronym(profile, L"NASA", 1);
  api.profile_add_acronym(profile, nullptr, 0);
  api.profile_set_read_english(profile, 1);
  api.profile_set_split_code_names(profile, 1);
  api.profile_set_read_dotted_numbers(profile, 1);
  api.profile_add_file_extension(profile, L"py", L"\x043F\x0430\x0439");  // пай
  api.profile_add_file_extension(profile, L".py", nullptr);
  api.profile_add_file_extension(profile, nullptr, nullptr);
  api.profile_add_currency(profile, L"$", L"\x0434\x043E\x043B\x043B\x0430\x0440",
                           L"\x0434\x043E\x043B\x043B\x0430\x0440\x0430",
                           L"\x0434\x043E\x043B\x043B\x0430\x0440\x043E\x0432");  // доллар
  api.profile_add_currency(profile, L"$", nullptr, nullptr, nullptr);
  api.profile_add_currency(profile, nullptr, L"a", L"b", L"c");
  api.profile_add_year_preposition(profile, L"\x0432", L"\x0433\x043E\x0434\x0443");  // в году
  api.profile_add_year_preposition(profile, L"\x0432 2", nullptr);
  api.profile_add_year_preposition(profile, nullptr, nullptr);
}

TEST(Profile, EveryFunctionRunsOnALiveProfile) {
  const Api& api = TheApi();
  tarnwick_helper_profile* profile = api.profile_create();
  ASSERT_NE(profile, nullptr) << "tarnwick_helper_profile_create returned NULL";
  FillProfile(profile);
  api.profile_clear(profile);
  FillProfile(profile);  // a cleared profile takes settings again
  api.profile_destroy(profile);
}

TEST(Profile, ManyLiveProfilesDestroyedInAnotherOrder) {
  const Api& api = TheApi();
  std::vector<tarnwick_helper_profile*> many;
  bool all_created = true;
  for (int i = 0; i < 32; ++i) {
    tarnwick_helper_profile* made = api.profile_create();
    if (made == nullptr) {
      all_created = false;
      continue;
    }
    api.profile_add_preposition(made, L"\x043A");  // к
    many.push_back(made);
  }
  EXPECT_TRUE(all_created) << "tarnwick_helper_profile_create returned NULL among 32 profiles";
  for (std::size_t i = 0; i < many.size(); i += 2) api.profile_destroy(many[i]);
  for (std::size_t i = 1; i < many.size(); i += 2) api.profile_destroy(many[i]);
}

TEST(Profile, EveryFunctionIgnoresANullProfile) {
  FillProfile(nullptr);
  TheApi().profile_clear(nullptr);
  TheApi().profile_destroy(nullptr);
  unsigned int count = 5;
  int flag = 5;
  EXPECT_EQ(TheApi().profile_get_options(nullptr, &count, &flag, &flag, &flag, &flag, &flag), -1);
  EXPECT_EQ(TheApi().profile_get_spell_acronyms(nullptr), -1);
  EXPECT_EQ(TheApi().profile_get_read_english(nullptr), -1);
  EXPECT_EQ(TheApi().profile_get_split_code_names(nullptr), -1);
  EXPECT_EQ(TheApi().profile_get_read_dotted_numbers(nullptr), -1);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(flag, 5);
}

TEST(Profile, OptionsReadBackAsTheyWereSet) {
  const Api& api = TheApi();
  tarnwick_helper_profile* profile = api.profile_create();
  ASSERT_NE(profile, nullptr) << "tarnwick_helper_profile_create returned NULL";
  api.profile_set_options(profile, 7, 2, 0, -1, 0, 1);
  unsigned int count = 0;
  int flags[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(api.profile_get_options(profile, &count, &flags[0], &flags[1], &flags[2], &flags[3],
                                    &flags[4]),
            0);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(std::vector<int>(flags, flags + 5), (std::vector<int>{1, 0, 1, 0, 1}));
  api.profile_destroy(profile);
}

// The options with a set and a get function of their own: off in a new
// profile, read back as 0 or 1, each apart from the others.
TEST(Profile, OwnOptionsReadBackAsTheyWereSet) {
  const Api& api = TheApi();
  const struct {
    const char* name;
    void (*set)(tarnwick_helper_profile*, int);
    int (*get)(const tarnwick_helper_profile*);
  } options[] = {
      {"spell_acronyms", api.profile_set_spell_acronyms, api.profile_get_spell_acronyms},
      {"read_english", api.profile_set_read_english, api.profile_get_read_english},
      {"split_code_names", api.profile_set_split_code_names, api.profile_get_split_code_names},
      {"read_dotted_numbers", api.profile_set_read_dotted_numbers,
       api.profile_get_read_dotted_numbers},
  };
  tarnwick_helper_profile* profile = api.profile_create();
  ASSERT_NE(profile, nullptr) << "tarnwick_helper_profile_create returned NULL";
  for (const auto& option : options) {
    EXPECT_EQ(option.get(profile), 0) << option.name;
    option.set(profile, 3);
    EXPECT_EQ(option.get(profile), 1) << option.name;
  }
  options[1].set(profile, 0);
  std::vector<int> read;
  for (const auto& option : options) read.push_back(option.get(profile));
  EXPECT_EQ(read, (std::vector<int>{1, 0, 1, 1}));
  api.profile_destroy(profile);
}

// What the add functions of the file-extension, currency and year-preposition
// lists stored shows in a document's removals: one that finds nothing warns.
TEST(Profile, NewListsStoreTheEntriesTheyAccept) {
  const Api& api = TheApi();
  tarnwick_helper_profile* profile = api.profile_create();
  ASSERT_NE(profile, nullptr) << "tarnwick_helper_profile_create returned NULL";
  api.profile_add_file_extension(profile, L"PDF", L"x");
  api.profile_add_currency(profile, L"$", L"a", L"b", L"c");
  api.profile_add_currency(profile, L"#", L"a", L"", L"c");  // an empty form: not stored
  api.profile_add_year_preposition(profile, L"\x0412", nullptr);  // В
  const char* removals =
      "{\"file_extensions\": [[\"pdf\", null]], \"currencies\": [[\"$\", null], [\"#\", null]],"
      " \"year_prepositions\": [[\"\xD0\xB2\", null]]}";
  wchar_t messages[128] = {};
  int size = 0;
  EXPECT_EQ(api.profile_load_json(profile, removals, 0, messages, 128, &size),
            TARNWICK_HELPER_LOAD_WARNINGS);
  EXPECT_EQ(std::wstring(messages),
            L"warning: currencies[1][0]: \"#\" has no earlier entry to remove\n");
  api.profile_destroy(profile);
}

// ---------------------------------------------------------------------------
// Preparation

// A profile that lives for one scope, so a failed check cannot leak it.
class ScopedProfile {
 public:
  ScopedProfile() : profile_(TheApi().profile_create()) {}
  ~ScopedProfile() {
    if (profile_ != nullptr) TheApi().profile_destroy(profile_);
  }
  ScopedProfile(const ScopedProfile&) = delete;
  ScopedProfile& operator=(const ScopedProfile&) = delete;

  tarnwick_helper_profile* Get() const { return profile_; }

 private:
  tarnwick_helper_profile* profile_;
};

// tarnwick_helper_prepare with its profile and mode bound.
TextFunction PrepareWith(const tarnwick_helper_profile* profile, int single_character) {
  return [profile, single_character](const tarnwick_helper_char* text, tarnwick_helper_char* out,
                                     int capacity) {
    return TheApi().prepare(profile, text, single_character, out, capacity);
  };
}

std::string PrepareName(const char* profile_label, int single_character) {
  return std::string("tarnwick_helper_prepare[") + profile_label + ", single_character " +
         std::to_string(single_character) + "]";
}

TEST(Prepare, RefusesNullProfileOrText) {
  ScopedProfile profile;
  ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  for (const int single_character : {0, 1}) {
    const std::string mode = ", single_character " + std::to_string(single_character);
    EXPECT_TRUE(NoFault(CheckRefused(On(PrepareWith(nullptr, single_character), L"abc"))))
        << "tarnwick_helper_prepare(NULL profile, \"abc\"" << mode << ")";
    EXPECT_TRUE(NoFault(CheckRefused(On(PrepareWith(profile.Get(), single_character), nullptr))))
        << "tarnwick_helper_prepare(profile, NULL text" << mode << ")";
    EXPECT_TRUE(NoFault(CheckRefused(On(PrepareWith(nullptr, single_character), nullptr))))
        << "tarnwick_helper_prepare(NULL profile, NULL text" << mode << ")";
  }
}

TEST(Prepare, OutputBufferProtocolInBothModes) {
  ScopedProfile fresh;
  ASSERT_NE(fresh.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  // <i>Привет</i> мир -> Привет мир: ten units.
  ExpectBufferProtocol(PrepareWith(fresh.Get(), 0), PrepareName("fresh", 0),
                       L"<i>\x041F\x0440\x0438\x0432\x0435\x0442</i> \x043C\x0438\x0440",
                       L"\x041F\x0440\x0438\x0432\x0435\x0442 \x043C\x0438\x0440");
  // The same protocol in single-character mode: "abcde" -> "a b c d e".
  ExpectBufferProtocol(PrepareWith(fresh.Get(), 1), PrepareName("fresh", 1), L"abcde",
                       L"a b c d e");
}

// Each case gets a fresh profile holding only what it needs, so no other
// setting (a reading for a lone letter, say) can change its result.
struct PrepareCase {
  const char* profile_label;
  void (*fill)(tarnwick_helper_profile*);  // null: a fresh profile as it comes
  const wchar_t* text;
  int single_character;
  const wchar_t* expected;
};

void AddPrepositionV(tarnwick_helper_profile* profile) {
  TheApi().profile_add_preposition(profile, L"\x0432");  // в
}

void AddSingleLatinX(tarnwick_helper_profile* profile) {
  TheApi().profile_add_single_latin(profile, L"x", L"\x044D\x043A\x0441");  // экс
}

void AddDictionaryTe(tarnwick_helper_profile* profile) {
  // т.е. -> то есть
  TheApi().profile_add_dictionary(profile, L"\x0442.\x0435.",
                                  L"\x0442\x043E \x0435\x0441\x0442\x044C");
}

void SetDecimalPoint(tarnwick_helper_profile* profile) {
  TheApi().profile_set_decimal_point(profile, L".");
}

void SpellNoWords(tarnwick_helper_profile* profile) {
  TheApi().profile_set_options(profile, 0, 0, 1, 0, 0, 0);
}

void AddLatinSh(tarnwick_helper_profile* profile) {
  TheApi().profile_add_latin(profile, L"sh", L"\x0448");  // ш
}

void AddLatinA(tarnwick_helper_profile* profile) {
  TheApi().profile_add_latin(profile, L"a", L"\x044D\x0439");  // эй
}

void AddUnicodePercent(tarnwick_helper_profile* profile) {
  // in a word: процент; alone: знак процента
  TheApi().profile_add_unicode(profile, '%', L"\x043F\x0440\x043E\x0446\x0435\x043D\x0442",
                               L"\x0437\x043D\x0430\x043A "
                               L"\x043F\x0440\x043E\x0446\x0435\x043D\x0442\x0430");
}

const PrepareCase kPrepareCases[] = {
    // Markup and surrounding spaces go: "  <b>Привет</b>  " -> Привет.
    {"fresh", nullptr, L"  <b>\x041F\x0440\x0438\x0432\x0435\x0442</b>  ", 0,
     L"\x041F\x0440\x0438\x0432\x0435\x0442"},
    {"fresh", nullptr, L"10 : 30", 0, L"10:30"},
    {"fresh", nullptr, L"", 0, L""},
    {"fresh", nullptr, L"   ", 0, L""},
    {"fresh", nullptr, L"<b></b>", 1, L""},
    // приве́т -> приве+т: the accent becomes "+" where it stands.
    {"fresh", nullptr, L"\x043F\x0440\x0438\x0432\x0435\x0301\x0442", 0,
     L"\x043F\x0440\x0438\x0432\x0435+\x0442"},
    // мо́ло́ко -> мо+ло ко: a second accent in the word splits it.
    {"fresh", nullptr, L"\x043C\x043E\x0301\x043B\x043E\x0301\x043A\x043E", 0,
     L"\x043C\x043E+\x043B\x043E \x043A\x043E"},
    // ФСБ -> эфэсбэ: consonant words are spelled by default.
    {"fresh", nullptr, L"\x0424\x0421\x0411", 0, L"\x044D\x0444\x044D\x0441\x0431\x044D"},
    {"no consonant spelling", SpellNoWords, L"\x0424\x0421\x0411", 0, L"\x0424\x0421\x0411"},
    // в доме -> вэ доме: without prepositions a lone в is read by its name.
    {"fresh", nullptr, L"\x0432 \x0434\x043E\x043C\x0435", 0,
     L"\x0432\x044D \x0434\x043E\x043C\x0435"},
    // в доме -> в U+E000 доме; the capital is kept.
    {"preposition \\u0432", AddPrepositionV, L"\x0432 \x0434\x043E\x043C\x0435", 0,
     L"\x0432\xE000\x0434\x043E\x043C\x0435"},
    {"preposition \\u0432", AddPrepositionV, L"\x0412   \x0434\x043E\x043C\x0435", 0,
     L"\x0412\xE000\x0434\x043E\x043C\x0435"},
    // x -> экс alone; letters that touch stay.
    {"single_latin x", AddSingleLatinX, L"x", 0, L"\x044D\x043A\x0441"},
    {"single_latin x", AddSingleLatinX, L"(x)", 0, L"(\x044D\x043A\x0441)"},
    {"single_latin x", AddSingleLatinX, L"xy", 0, L"xy"},
    // это т.е. дом -> это то есть дом, whatever the key's case in the text.
    {"dictionary", AddDictionaryTe, L"\x044D\x0442\x043E \x0442.\x0435. \x0434\x043E\x043C", 0,
     L"\x044D\x0442\x043E \x0442\x043E \x0435\x0441\x0442\x044C \x0434\x043E\x043C"},
    {"dictionary", AddDictionaryTe, L"\x0422.\x0415.", 0, L"\x0442\x043E \x0435\x0441\x0442\x044C"},
    // 3.14 -> 3 точка 14.
    {"decimal point .", SetDecimalPoint, L"3.14", 0, L"3 \x0442\x043E\x0447\x043A\x0430 14"},
    {"fresh", nullptr, L"3.14", 0, L"3.14"},
    {"latin sh", AddLatinSh, L"shop", 0, L"\x0448op"},
    {"latin sh", AddLatinSh, L"SHOP", 0, L"\x0448OP"},
    // Character by character: each item on its own, spaces between.
    {"latin a", AddLatinA, L"ab", 1, L"\x044D\x0439 b"},
    {"latin a", AddLatinA, L"ab", 0,
     L"\x044D\x0439"
     L"b"},
    {"fresh", nullptr, L"ab", 1, L"a b"},
    {"fresh", nullptr, L"\x043A", 1, L"\x043A\x0430"},   // к -> ка
    {"fresh", nullptr, L"\x041A", -1, L"\x043A\x0430"},  // К -> ка; any non-zero flag
    {"fresh", nullptr, L"\x0433", 1, L"\x0433"},         // г has no reading here
    // A one-character text with an entry takes its reading for the character alone.
    {"unicode %", AddUnicodePercent, L"%", 1,
     L"\x0437\x043D\x0430\x043A \x043F\x0440\x043E\x0446\x0435\x043D\x0442\x0430"},
    {"unicode %", AddUnicodePercent, L" % ", 1,
     L"\x0437\x043D\x0430\x043A \x043F\x0440\x043E\x0446\x0435\x043D\x0442\x0430"},
};

TEST(Prepare, Texts) {
  for (const PrepareCase& test : kPrepareCases) {
    ScopedProfile profile;
    ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
    if (test.fill != nullptr) test.fill(profile.Get());
    ExpectText(PrepareWith(profile.Get(), test.single_character),
               PrepareName(test.profile_label, test.single_character), test.text, test.expected);
  }
}

// Chrome ООН NASA: the word read, the acronyms spelled (NASA by the list, as
// no letter has a reading here).
TEST(Prepare, WordsAndAcronyms) {
  const Api& api = TheApi();
  ScopedProfile profile;
  ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  EXPECT_EQ(api.profile_get_spell_acronyms(profile.Get()), 0);
  EXPECT_EQ(api.profile_get_spell_acronyms(nullptr), -1);
  api.profile_add_word(profile.Get(), L"chrome", L"\x0445\x0440\x043E\x043C");
  api.profile_set_spell_acronyms(profile.Get(), 3);
  EXPECT_EQ(api.profile_get_spell_acronyms(profile.Get()), 1);
  api.profile_add_acronym(profile.Get(), L"NASA", 1);
  ExpectText(PrepareWith(profile.Get(), 0), PrepareName("words and acronyms", 0),
             L"Chrome \x041E\x041E\x041D NASA",
             L"\x0445\x0440\x043E\x043C \x043E \x043E \x044D\x043D N A S A");
}

const wchar_t* const kInTheHouse = L"\x0432 \x0434\x043E\x043C\x0435";  // в доме

// Every call reads the profile as it is then: cleared, the preposition is gone.
TEST(Prepare, ReadsTheProfileAsItIsAtTheCall) {
  ScopedProfile profile;
  ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  AddPrepositionV(profile.Get());
  ExpectText(PrepareWith(profile.Get(), 0), PrepareName("preposition \\u0432", 0), kInTheHouse,
             L"\x0432\xE000\x0434\x043E\x043C\x0435");
  TheApi().profile_clear(profile.Get());
  ExpectText(PrepareWith(profile.Get(), 0), PrepareName("cleared", 0), kInTheHouse,
             L"\x0432\x044D \x0434\x043E\x043C\x0435");
}

// Prepared text, through the stress lexicon unchanged, then finished: the
// join mark comes out as U+001F.
TEST(Prepare, JoinMarkLeavesFinishingAsUnitSeparator) {
  ScopedProfile profile;
  ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  AddPrepositionV(profile.Get());
  const WholeResult prepared = ReadWhole(On(PrepareWith(profile.Get(), 0), kInTheHouse));
  ASSERT_TRUE(NoFault(prepared.fault));
  const WholeResult finished = ReadWhole(On(TheApi().finish_after_rulex, prepared.text.c_str()));
  ASSERT_TRUE(NoFault(finished.fault));
  EXPECT_EQ(finished.text, L"\x0432\x001F\x0434\x043E\x043C\x0435")
      << "tarnwick_helper_finish_after_rulex(tarnwick_helper_prepare(" << Printable(kInTheHouse)
      << ")) gave " << Printable(finished.text.c_str()) << " (prepared "
      << Printable(prepared.text.c_str()) << ")";
}

// ---------------------------------------------------------------------------
// Profile documents

// tarnwick_helper_profile_check_json with its document bound.
TextCall CheckOf(const char* json, int strict) {
  return [json, strict](tarnwick_helper_char* out, int capacity) {
    int size = -7;
    TheApi().profile_check_json(json, strict, out, capacity, &size);
    return size;
  };
}

TEST(ProfileDocument, StatusAndMessages) {
  struct Case {
    const char* json;
    int strict;
    int status;
    const wchar_t* messages;
  };
  constexpr Case kCases[] = {
      {"{\"prepositions\": [\"\xD0\xB2\"]}", 0, TARNWICK_HELPER_LOAD_OK, L""},
      {"{\"text_symbols\": [[\"%%\", \"x\"]]}", 0, TARNWICK_HELPER_LOAD_WARNINGS,
       L"warning: text_symbols[0][0]: \"%%\" is not one character\n"},
      {"{\"text_symbols\": [[\"%%\", \"x\"]]}", 1, TARNWICK_HELPER_LOAD_ERRORS,
       L"error: text_symbols[0][0]: \"%%\" is not one character\n"},
      {"{\"unicode\": [{\"code\": 65, \"aloen\": \"x\"}]}", 0, TARNWICK_HELPER_LOAD_ERRORS,
       L"error: unicode[0].aloen: unknown member\n"},
      {"{\n\"latin\": [}", 0, TARNWICK_HELPER_LOAD_ERRORS,
       L"error: line 2, column 11: not valid JSON: unexpected '}'; expected '[', '{', or a "
       L"literal\n"},
  };
  for (const Case& test : kCases) {
    EXPECT_EQ(TheApi().profile_check_json(test.json, test.strict, nullptr, 0, nullptr),
              test.status)
        << test.json;
    EXPECT_TRUE(NoFault(CheckOutputBuffer(CheckOf(test.json, test.strict), test.messages)))
        << test.json;
  }
  EXPECT_EQ(TheApi().profile_check_json(nullptr, 0, nullptr, 0, nullptr), -1);
}

TEST(ProfileDocument, LoadedDocumentsLayerOverTheDefault) {
  ScopedProfile profile;
  ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  const Api& api = TheApi();
  ASSERT_EQ(api.profile_load_default(profile.Get()), 0);
  EXPECT_EQ(api.profile_load_default(nullptr), -1);
  // The default joins в to its word; a faulty document changes nothing; a
  // sound one adds its dictionary entry to the default's.
  ExpectText(PrepareWith(profile.Get(), 0), PrepareName("default", 0), kInTheHouse,
             L"\x0432\xE000\x0434\x043E\x043C\x0435");
  const char* faulty = "{\"prepositions\": [], \"options\": {\"dictionary_firs\": 1}}";
  EXPECT_EQ(api.profile_load_json(profile.Get(), faulty, 0, nullptr, 0, nullptr),
            TARNWICK_HELPER_LOAD_ERRORS);
  // дом -> хата
  const char* house = "{\"dictionary\": [[\"\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB5\", "
                      "\"\xD1\x85\xD0\xB0\xD1\x82\xD0\xB5\"]]}";
  wchar_t messages[4] = {L'x', L'x', L'x', L'x'};
  int size = -7;
  EXPECT_EQ(api.profile_load_json(profile.Get(), house, 0, messages, 4, &size),
            TARNWICK_HELPER_LOAD_OK);
  EXPECT_EQ(size, 1);
  EXPECT_EQ(messages[0], L'\0');
  ExpectText(PrepareWith(profile.Get(), 0), PrepareName("default and dictionary", 0), kInTheHouse,
             L"\x0432\xE000\x0445\x0430\x0442\x0435");
  EXPECT_EQ(api.profile_load_json(nullptr, house, 0, nullptr, 0, nullptr), -1);
  // A named layer's entry for the same key (ДОМЕ -> избе) takes its place,
  // with a note that is no warning, even when strict.
  const char* hut = "{\"dictionary\": [[\"\xD0\x94\xD0\x9E\xD0\x9C\xD0\x95\", "
                    "\"\xD0\xB8\xD0\xB7\xD0\xB1\xD0\xB5\"]]}";
  wchar_t note[128] = {};
  EXPECT_EQ(api.profile_load_layer(profile.Get(), hut, "my.json", 1, note, 128, &size),
            TARNWICK_HELPER_LOAD_OK);
  const std::wstring noted = note;
  EXPECT_EQ(noted.rfind(L"note: dictionary[0] of my.json replaces dictionary[", 0), 0u);
  EXPECT_EQ(noted.substr(noted.size() - std::min<std::size_t>(noted.size(), 17)),
            L"] of the profile\n");
  ExpectText(PrepareWith(profile.Get(), 0), PrepareName("default and two layers", 0), kInTheHouse,
             L"\x0432\xE000\x0438\x0437\x0431\x0435");
  EXPECT_EQ(api.profile_load_layer(profile.Get(), hut, nullptr, 0, nullptr, 0, nullptr), -1);
}

// The traced form: the same result, and the join as one of its steps.
TEST(Prepare, TracedShowsTheSteps) {
  ScopedProfile profile;
  ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  AddPrepositionV(profile.Get());
  std::vector<std::pair<std::string, std::wstring>> steps;
  const auto record = [](void* context, const char* step, const tarnwick_helper_char* text) {
    static_cast<std::vector<std::pair<std::string, std::wstring>>*>(context)->emplace_back(step,
                                                                                          text);
  };
  const TextCall traced = [&](tarnwick_helper_char* out, int capacity) {
    steps.clear();
    return TheApi().prepare_traced(profile.Get(), kInTheHouse, 0, record, &steps, out, capacity);
  };
  EXPECT_TRUE(NoFault(CheckOutputBuffer(traced, L"\x0432\xE000\x0434\x043E\x043C\x0435")));
  const std::pair<std::string, std::wstring> join{"JoinAdpositions",
                                                  L"\x0432\xE000\x0434\x043E\x043C\x0435"};
  EXPECT_NE(std::find(steps.begin(), steps.end(), join), steps.end());
}

// The explained form: the document names the preposition that joined, with
// the span of the text it stands for.
TEST(Prepare, ExplainedNamesTheEntry) {
  ScopedProfile profile;
  ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  AddPrepositionV(profile.Get());
  const WholeResult explained = ReadWhole([&](tarnwick_helper_char* out, int capacity) {
    return TheApi().prepare_explained(profile.Get(), kInTheHouse, 0, out, capacity);
  });
  ASSERT_TRUE(NoFault(explained.fault));
  const std::wstring& document = explained.text;
  EXPECT_EQ(document.find(L"{\"prepared\":\"\x0432\xE000\x0434\x043E\x043C\x0435\""), 0U)
      << Printable(document.c_str());
  EXPECT_NE(document.find(L"\"step\":\"JoinAdpositions\""), std::wstring::npos);
  EXPECT_NE(document.find(L"\"source\":[1,2],\"was\":\" \",\"now\":\"\xE000\",\"causes\":"
                          L"[{\"list\":\"prepositions\",\"index\":0,\"key\":\"\x0432\""),
            std::wstring::npos)
      << Printable(document.c_str());
  EXPECT_EQ(TheApi().prepare_explained(nullptr, kInTheHouse, 0, nullptr, 0), 0);
}

// ---------------------------------------------------------------------------
// One profile shared by threads

// Room for every result of these tests: each reading is one call, since a
// second call of the size protocol could meet another state.
constexpr int kSharedRoom = 1024;

std::wstring PrepareOnce(const tarnwick_helper_profile* profile, const wchar_t* text) {
  std::wstring out(kSharedRoom, L'\0');
  const int size = TheApi().prepare(profile, text, 0, out.data(), kSharedRoom);
  if (size <= 0 || size > kSharedRoom) return L"<failed>";
  out.resize(static_cast<std::size_t>(size) - 1);
  return out;
}

// The traced result, and whether its last step showed that same text.
std::pair<std::wstring, bool> PrepareTracedOnce(const tarnwick_helper_profile* profile,
                                                const wchar_t* text) {
  std::wstring last;
  const auto record = [](void* context, const char*, const tarnwick_helper_char* step_text) {
    *static_cast<std::wstring*>(context) = step_text;
  };
  std::wstring out(kSharedRoom, L'\0');
  const int size =
      TheApi().prepare_traced(profile, text, 0, record, &last, out.data(), kSharedRoom);
  if (size <= 0 || size > kSharedRoom) return {L"<failed>", false};
  out.resize(static_cast<std::size_t>(size) - 1);
  return {out, out == last};
}

void ClearProfile(tarnwick_helper_profile* profile) { TheApi().profile_clear(profile); }

void LoadPrepositionAndDictionary(tarnwick_helper_profile* profile) {
  // в as a preposition; т.е. -> то есть
  TheApi().profile_load_json(profile,
                             R"({"prepositions": ["\u0432"],
          "dictionary": [["\u0442.\u0435.", "\u0442\u043e \u0435\u0441\u0442\u044c"]]})",
                             0, nullptr, 0, nullptr);
}

// A writer steps through these changes again and again, each leading to a
// known state; two readers prepare and prepare traced meanwhile. Every result
// must be that of one state.
TEST(SharedProfile, ReadersSeeOneStateOrTheNext) {
  void (*const cycle[])(tarnwick_helper_profile*) = {
      ClearProfile,     LoadPrepositionAndDictionary,
      AddSingleLatinX,  SetDecimalPoint,
      SpellNoWords,     AddLatinSh,
      AddUnicodePercent};
  // т.е. в доме x 3.14 ФСБ shop %
  const wchar_t* const sentence =
      L"\x0442.\x0435. \x0432 \x0434\x043E\x043C\x0435 x 3.14 \x0424\x0421\x0411 shop %";
  std::vector<std::wstring> states;
  {
    ScopedProfile alone;
    ASSERT_NE(alone.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
    for (const auto change : cycle) {
      change(alone.Get());
      states.push_back(PrepareOnce(alone.Get(), sentence));
    }
  }
  ASSERT_EQ(std::set<std::wstring>(states.begin(), states.end()).size(), states.size())
      << "every change must show in the sentence";
  const auto known = [&](const std::wstring& result) {
    return std::find(states.begin(), states.end(), result) != states.end();
  };

  ScopedProfile shared;
  ASSERT_NE(shared.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  constexpr int kReaders = 2;
  std::atomic<bool> done{false};
  concurrent_checks::ReadProgress progress;
  concurrent_checks::FaultLog faults;
  std::vector<std::set<std::wstring>> seen(kReaders);
  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&, r] {
      while (!done.load()) {
        const std::wstring result = PrepareOnce(shared.Get(), sentence);
        if (!known(result)) faults.Add("prepare gave " + Printable(result.c_str()));
        seen[r].insert(result);
        const auto [traced, whole] = PrepareTracedOnce(shared.Get(), sentence);
        if (!known(traced) || !whole) {
          faults.Add("prepare_traced gave " + Printable(traced.c_str()));
        }
        progress.Read();
      }
    });
  }
  for (int round = 0; round < 5; ++round) {
    for (const auto change : cycle) {
      progress.AwaitReads(1);
      change(shared.Get());
    }
  }
  done = true;
  for (auto& reader : readers) reader.join();
  for (const std::string& fault : faults.Faults()) ADD_FAILURE() << fault;
  std::set<std::wstring> all;
  for (const auto& one : seen) all.insert(one.begin(), one.end());
  EXPECT_GT(all.size(), 1u) << "the readers never met a change";
}

// ---------------------------------------------------------------------------
// Character classes

// The DLL classifies with its own C runtime (msvcrt.dll), whose locale a
// client's runtime never sets: these results are what every client gets,
// whatever locale it runs in. They match neither glibc locale: « and the thin
// space U+2009 are punctuation and space as under C.UTF-8 (under C they are
// neither), while É is not lowered, as under C (C.UTF-8 lowers it).
TEST(CharacterClasses, TheDllsOwnRuntimeDecides) {
  constexpr TextCase kNumeric[] = {
      {L"10\x00AB" L"30", L"10-30"},       // « between numbers: punctuation here
      {L"10\x00A0:\x00A0" L"30", L"10:30"},  // no-break spaces: the library's own rule
      {L"10\x2009:\x2009" L"30", L"10:30"},  // thin spaces around a colon
      {L"10\x2014" L"30", L"10-30"},       // em dash
  };
  for (const TextCase& c : kNumeric) {
    ExpectText(TheApi().normalize_numeric, "tarnwick_helper_normalize_numeric", c.text, c.expected);
  }
  // A dictionary key matches whatever the fold makes of the text: é is found
  // in "É" only where towlower lowers it.
  ScopedProfile profile;
  ASSERT_NE(profile.Get(), nullptr) << "tarnwick_helper_profile_create returned NULL";
  TheApi().profile_add_dictionary(profile.Get(), L"\x00E9", L"e");
  constexpr TextCase kPrepared[] = {
      {L"\x00A0\x0434\x043E\x043C\x2009", L"\x0434\x043E\x043C"},  // trimmed: spaces here
      {L"\x00C9", L"\x00C9"},                                         // É: not lowered
      {L"\x00E9", L"e"},
  };
  for (const TextCase& c : kPrepared) {
    ExpectText(PrepareWith(profile.Get(), 0), PrepareName("dictionary \\u00E9", 0), c.text,
               c.expected);
  }
}

// ---------------------------------------------------------------------------

// The DLL named on the command line (a Unix path under wine becomes one on
// drive Z:), or Tarnwick_helper.dll next to this program.
std::wstring DllPath(int argc, wchar_t** argv) {
  if (argc > 1) {
    std::wstring path(argv[1]);
    for (wchar_t& unit : path) {
      if (unit == L'/') unit = L'\\';
    }
    if (!path.empty() && path[0] == L'\\' && (path.size() < 2 || path[1] != L'\\')) {
      path.insert(0, L"Z:");
    }
    return path;
  }
  std::vector<wchar_t> own(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    if (length == 0) return L"Tarnwick_helper.dll";
    if (length < own.size()) {
      std::wstring path(own.data(), length);
      const std::size_t slash = path.find_last_of(L"\\/");
      path = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
      return path + L"Tarnwick_helper.dll";
    }
    own.resize(own.size() * 2);
  }
}

// GoogleTest built by mingw does not catch access violations: name the test
// that crashed before the process ends.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::printf("CRASHED in %s.%s (exception 0x%08lX)\n", test ? test->test_suite_name() : "setup",
              test ? test->name() : "", info->ExceptionRecord->ExceptionCode);
  std::fflush(stdout);
  ExitProcess(3);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(ReportCrash);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new LoadedLibrary(DllPath(argc, argv)));
  return test_support::RunAllTestsRequiringSome();
}
