// Loads Tarnwick_helper.dll the way a client does (LoadLibraryW and
// GetProcAddress), resolves every C entry point and calls each with checked
// results. Prints one line per failed check, then "N passed, M failed"; the
// exit status is non-zero when anything failed.
//
// Usage: dll_check [path-to-Tarnwick_helper.dll]
// Without an argument the DLL is taken from the folder of this program.
//
// The inputs use only ASCII, Russian letters and a few chosen signs, so no
// result depends on the C runtime's character tables.
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "tarnwick_helper.h"

namespace {

// ---------------------------------------------------------------------------
// Bookkeeping

int g_passed = 0;
int g_failed = 0;
std::string g_step = "start";  // what is running, for a crash report

void Pass() { ++g_passed; }

void Fail(const std::string& what) {
  ++g_failed;
  std::printf("FAILED: %s\n", what.c_str());
  std::fflush(stdout);
}

void Check(bool ok, const std::string& what) {
  if (ok) {
    Pass();
  } else {
    Fail(what);
  }
}

// Text as ASCII with \uXXXX escapes, so the report reads the same on any
// console code page.
std::string Show(const wchar_t* text, std::size_t length) {
  std::string shown = "\"";
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned unit = static_cast<unsigned>(text[i]) & 0xFFFFu;
    if (unit >= 0x20 && unit < 0x7F && unit != '"') {
      shown += static_cast<char>(unit);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", unit);
      shown += escaped;
    }
  }
  shown += "\"";
  return shown;
}

std::string Show(const std::wstring& text) { return Show(text.data(), text.size()); }

std::string Show(const wchar_t* text) {
  if (text == nullptr) return "NULL";
  return Show(text, std::wcslen(text));
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  std::printf("CRASHED during: %s (exception 0x%08lX)\n", g_step.c_str(),
              static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  std::printf("%d passed, %d failed\n", g_passed, g_failed + 1);
  std::fflush(stdout);
  ExitProcess(3);
  return EXCEPTION_EXECUTE_HANDLER;
}

// ---------------------------------------------------------------------------
// Entry points

struct Api {
  decltype(&tarnwick_helper_profile_create) profile_create = nullptr;
  decltype(&tarnwick_helper_profile_destroy) profile_destroy = nullptr;
  decltype(&tarnwick_helper_profile_clear) profile_clear = nullptr;
  decltype(&tarnwick_helper_profile_set_options) profile_set_options = nullptr;
  decltype(&tarnwick_helper_profile_set_decimal_point) profile_set_decimal_point = nullptr;
  decltype(&tarnwick_helper_profile_add_preposition) profile_add_preposition = nullptr;
  decltype(&tarnwick_helper_profile_add_postposition) profile_add_postposition = nullptr;
  decltype(&tarnwick_helper_profile_add_dictionary) profile_add_dictionary = nullptr;
  decltype(&tarnwick_helper_profile_add_unicode) profile_add_unicode = nullptr;
  decltype(&tarnwick_helper_profile_add_latin) profile_add_latin = nullptr;
  decltype(&tarnwick_helper_profile_add_single_latin) profile_add_single_latin = nullptr;
  decltype(&tarnwick_helper_profile_add_text_symbol) profile_add_text_symbol = nullptr;
  decltype(&tarnwick_helper_prepare) prepare = nullptr;
  decltype(&tarnwick_helper_finish_after_rulex) finish_after_rulex = nullptr;
  decltype(&tarnwick_helper_normalize_numeric) normalize_numeric = nullptr;
  decltype(&tarnwick_helper_is_core_numeric_separator) is_core_numeric_separator = nullptr;
  decltype(&tarnwick_helper_is_core_numeric_separator_ex) is_core_numeric_separator_ex = nullptr;
  decltype(&tarnwick_helper_split_for_synthesis) split_for_synthesis = nullptr;
};

Api g_api;

template <typename Function>
bool Resolve(HMODULE dll, const char* name, Function& slot) {
  const FARPROC address = GetProcAddress(dll, name);
  if (address == nullptr) {
    Fail(std::string("missing entry point: ") + name + " (GetProcAddress error " +
         std::to_string(GetLastError()) + ")");
    return false;
  }
  // Through the generic function pointer type, which may be cast to any other.
  slot = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  Pass();
  return true;
}

bool ResolveAll(HMODULE dll) {
  bool all = true;
#define TARNWICK_RESOLVE(field) all = Resolve(dll, "tarnwick_helper_" #field, g_api.field) && all
  TARNWICK_RESOLVE(profile_create);
  TARNWICK_RESOLVE(profile_destroy);
  TARNWICK_RESOLVE(profile_clear);
  TARNWICK_RESOLVE(profile_set_options);
  TARNWICK_RESOLVE(profile_set_decimal_point);
  TARNWICK_RESOLVE(profile_add_preposition);
  TARNWICK_RESOLVE(profile_add_postposition);
  TARNWICK_RESOLVE(profile_add_dictionary);
  TARNWICK_RESOLVE(profile_add_unicode);
  TARNWICK_RESOLVE(profile_add_latin);
  TARNWICK_RESOLVE(profile_add_single_latin);
  TARNWICK_RESOLVE(profile_add_text_symbol);
  TARNWICK_RESOLVE(prepare);
  TARNWICK_RESOLVE(finish_after_rulex);
  TARNWICK_RESOLVE(normalize_numeric);
  TARNWICK_RESOLVE(is_core_numeric_separator);
  TARNWICK_RESOLVE(is_core_numeric_separator_ex);
  TARNWICK_RESOLVE(split_for_synthesis);
#undef TARNWICK_RESOLVE
  return all;
}

// ---------------------------------------------------------------------------
// Text results through caller buffers

// A text-returning entry point with its other arguments bound: (text, out,
// capacity) -> length + 1.
using TextFunction = std::function<int(const tarnwick_helper_char*, tarnwick_helper_char*, int)>;

constexpr wchar_t kGuard = static_cast<wchar_t>(0xBEEF);
constexpr int kBufferSize = 64;

// The result of a call with a buffer large enough, read by the size protocol.
std::wstring Call(const TextFunction& function, const wchar_t* text, int* returned = nullptr) {
  const int size = function(text, nullptr, 0);
  if (returned != nullptr) *returned = size;
  if (size <= 0) return std::wstring();
  std::vector<wchar_t> buffer(static_cast<std::size_t>(size) + 1, kGuard);
  const int again = function(text, buffer.data(), size);
  if (again != size || buffer[static_cast<std::size_t>(size) - 1] != L'\0') {
    return std::wstring(L"<size protocol broken>");
  }
  return std::wstring(buffer.data());
}

void CheckText(const TextFunction& function, const std::string& function_name, const wchar_t* text,
               const wchar_t* expected) {
  g_step = function_name;
  int returned = 0;
  const std::wstring actual = Call(function, text, &returned);
  const std::wstring wanted(expected);
  Check(actual == wanted && returned == static_cast<int>(wanted.size()) + 1,
        std::string(function_name) + "(" + Show(text) + ") gave " + Show(actual) + " (returned " +
            std::to_string(returned) + "), expected " + Show(wanted));
}

// The units of buffer[from, kBufferSize) are all still the guard.
bool GuardIntact(const wchar_t* buffer, int from) {
  for (int i = from; i < kBufferSize; ++i) {
    if (buffer[i] != kGuard) return false;
  }
  return true;
}

// Calls function(text, buffer, capacity) on a guard-filled buffer and checks
// the return value and exactly which units were written.
void CheckCapacity(const TextFunction& function, const std::string& function_name,
                   const wchar_t* text, const std::wstring& result, int capacity) {
  wchar_t buffer[kBufferSize];
  for (wchar_t& unit : buffer) unit = kGuard;
  const int full = static_cast<int>(result.size()) + 1;
  const int returned = function(text, buffer, capacity);
  const std::string what =
      function_name + "(" + Show(text) + ", buffer, capacity " + std::to_string(capacity) + ")";
  Check(returned == full,
        what + " returned " + std::to_string(returned) + ", expected " + std::to_string(full));
  if (capacity <= 0) {
    Check(GuardIntact(buffer, 0), what + " wrote into the buffer");
    return;
  }
  const int copied = capacity - 1 < static_cast<int>(result.size())
                         ? capacity - 1
                         : static_cast<int>(result.size());
  Check(std::wmemcmp(buffer, result.data(), static_cast<std::size_t>(copied)) == 0,
        what + " wrote " + Show(buffer, static_cast<std::size_t>(copied)) + ", expected " +
            Show(result.data(), static_cast<std::size_t>(copied)));
  Check(buffer[copied] == L'\0',
        what + " did not end the text with NUL at [" + std::to_string(copied) + "]");
  Check(GuardIntact(buffer, copied + 1), what + " wrote beyond [" + std::to_string(copied) + "]");
}

// The whole output-buffer protocol for one function and one input whose
// result is `expected` (10 units long).
void CheckBufferProtocol(const TextFunction& function, const std::string& function_name,
                         const wchar_t* text, const wchar_t* expected) {
  g_step = function_name;
  const std::wstring result(expected);
  const int full = static_cast<int>(result.size()) + 1;
  const std::string& name = function_name;

  int returned = function(text, nullptr, 0);
  Check(returned == full, name + "(" + Show(text) + ", NULL, 0) returned " +
                              std::to_string(returned) + ", expected " + std::to_string(full));
  returned = function(text, nullptr, 8);
  Check(returned == full, name + "(" + Show(text) + ", NULL, 8) returned " +
                              std::to_string(returned) + ", expected " + std::to_string(full));

  for (const int capacity : {0, 1, -1, INT_MIN, full, 4, full - 1, full + 1, kBufferSize}) {
    CheckCapacity(function, function_name, text, result, capacity);
  }

  // A null text is refused: 0 and nothing written.
  wchar_t buffer[kBufferSize];
  for (wchar_t& unit : buffer) unit = kGuard;
  returned = function(nullptr, buffer, kBufferSize);
  Check(returned == 0, name + "(NULL, buffer, " + std::to_string(kBufferSize) + ") returned " +
                           std::to_string(returned) + ", expected 0");
  Check(GuardIntact(buffer, 0), name + "(NULL, buffer, ...) wrote into the buffer");
  returned = function(nullptr, nullptr, 0);
  Check(returned == 0,
        name + "(NULL, NULL, 0) returned " + std::to_string(returned) + ", expected 0");

  // The empty text is a result of length 0.
  returned = function(L"", buffer, kBufferSize);
  Check(returned == 1 && buffer[0] == L'\0' && GuardIntact(buffer, 1),
        name + "(\"\", buffer, ...) returned " + std::to_string(returned) +
            ", expected 1 and only a NUL written");
}

void CheckNormalizeNumeric() {
  const auto function = g_api.normalize_numeric;
  const char* name = "tarnwick_helper_normalize_numeric";
  CheckBufferProtocol(function, name, L"abcdefghij", L"abcdefghij");
  CheckText(function, name, L"10 : 30", L"10:30");
  CheckText(function, name, L"1 - 2 - 3", L"1-2-3");
  CheckText(function, name, L"1/2", L"1-2");
  CheckText(function, name, L"10::30", L"10-30");
  CheckText(function, name, L"3.14", L"3.14");
  CheckText(function, name, L"a<b>c", L"a c");
  CheckText(function, name, L"\x0434\x043E\x043C", L"\x0434\x043E\x043C");  // дом
}

void CheckFinishAfterRulex() {
  const auto function = g_api.finish_after_rulex;
  const char* name = "tarnwick_helper_finish_after_rulex";
  // абвгдежзий: ten Russian letters, kept as they are.
  CheckBufferProtocol(function, name,
                      L"\x0430\x0431\x0432\x0433\x0434\x0435\x0436\x0437\x0438\x0439",
                      L"\x0430\x0431\x0432\x0433\x0434\x0435\x0436\x0437\x0438\x0439");
  // мол+око: a stress mark inside a word stays.
  CheckText(function, name, L"\x043C\x043E\x043B+\x043E\x043A\x043E",
            L"\x043C\x043E\x043B+\x043E\x043A\x043E");
  // дом+: a mark at the end of a word goes.
  CheckText(function, name, L"\x0434\x043E\x043C+", L"\x0434\x043E\x043C");
  // A mark between digits goes.
  CheckText(function, name, L"2+2", L"22");
  // Guillemets become straight quotes: «да» -> "да".
  CheckText(function, name, L"\x00AB\x0434\x0430\x00BB", L"\"\x0434\x0430\"");
  // The em dash becomes a hyphen.
  CheckText(function, name, L"\x0430\x2014\x0431", L"\x0430-\x0431");
  // A join mark between two words comes out as U+001F.
  CheckText(function, name, L"\x0430\xE000\x0431", L"\x0430\x001F\x0431");
  // The numero sign is read as a space.
  CheckText(function, name, L"\x0430\x2116\x0431", L"\x0430 \x0431");
  // What KOI8-R cannot carry is dropped.
  CheckText(function, name, L"caf\x00E9", L"caf");
  // Capital and small Russian letters, Ё and ё included, pass through.
  CheckText(function, name, L"\x0401\x0451\x0410\x044F", L"\x0401\x0451\x0410\x044F");
}

// ---------------------------------------------------------------------------
// Numeric separators

void CheckSeparator(const wchar_t* text, int position, int expected) {
  g_step = "tarnwick_helper_is_core_numeric_separator";
  const int actual = g_api.is_core_numeric_separator(text, position);
  Check(actual == expected, "tarnwick_helper_is_core_numeric_separator(" + Show(text) + ", " +
                                std::to_string(position) + ") gave " + std::to_string(actual) +
                                ", expected " + std::to_string(expected));
}

void CheckSeparatorEx(const wchar_t* text, int position, int accept, int expected) {
  g_step = "tarnwick_helper_is_core_numeric_separator_ex";
  const int actual = g_api.is_core_numeric_separator_ex(text, position, accept);
  Check(actual == expected, "tarnwick_helper_is_core_numeric_separator_ex(" + Show(text) + ", " +
                                std::to_string(position) + ", " + std::to_string(accept) +
                                ") gave " + std::to_string(actual) + ", expected " +
                                std::to_string(expected));
}

void CheckNumericSeparators() {
  CheckSeparator(L"12:30", 2, 1);
  CheckSeparator(L"12 : 30", 3, 0);
  CheckSeparator(nullptr, 0, 0);
  CheckSeparator(L"12:30", -1, 0);
  CheckSeparator(L"12:30", INT_MIN, 0);
  CheckSeparator(L"12:30", 5, 0);
  CheckSeparator(L"12:30", 100, 0);
  CheckSeparator(L"12:30", INT_MAX, 0);
  CheckSeparator(L"http://a.b/c", 4, 1);
  CheckSeparator(L"3.14", 1, 0);
  CheckSeparatorEx(L"3.14", 1, 1, 1);
  CheckSeparatorEx(L"3.14", 1, 0, 0);
  CheckSeparatorEx(L"12:30", 2, 0, 1);
  CheckSeparatorEx(nullptr, 0, 1, 0);
  CheckSeparatorEx(L"3.14", -1, 1, 0);
  CheckSeparatorEx(L"3.14", 4, 1, 0);
}

// ---------------------------------------------------------------------------
// Splitting

constexpr int kIntGuard = -0x4B1D;
constexpr int kSlots = 8;

struct Split {
  int count = 0;
  int ends[kSlots];
  int pauses[kSlots];
};

Split RunSplit(const wchar_t* text, const wchar_t* primary, int primary_pause,
               const wchar_t* secondary, int secondary_pause, int accept, int capacity) {
  g_step = "tarnwick_helper_split_for_synthesis";
  Split split;
  for (int i = 0; i < kSlots; ++i) split.ends[i] = split.pauses[i] = kIntGuard;
  split.count = g_api.split_for_synthesis(text, primary, primary_pause, secondary, secondary_pause,
                                          accept, split.ends, split.pauses, capacity);
  return split;
}

std::string ShowSplit(const Split& split) {
  std::string shown = "count " + std::to_string(split.count) + ", ends/pauses";
  for (int i = 0; i < kSlots; ++i) {
    if (split.ends[i] == kIntGuard && split.pauses[i] == kIntGuard) break;
    shown += " " + std::to_string(split.ends[i]) + "/" + std::to_string(split.pauses[i]);
  }
  return shown;
}

bool Untouched(const Split& split, int from) {
  for (int i = from; i < kSlots; ++i) {
    if (split.ends[i] != kIntGuard || split.pauses[i] != kIntGuard) return false;
  }
  return true;
}

void CheckSplit() {
  const char* name = "tarnwick_helper_split_for_synthesis";
  // Привет. Как дела?
  const wchar_t* greeting =
      L"\x041F\x0440\x0438\x0432\x0435\x0442. \x041A\x0430\x043A "
      L"\x0434\x0435\x043B\x0430?";

  Split split = RunSplit(greeting, L".?!", 400, nullptr, 0, 0, kSlots);
  Check(split.count == 2 && split.ends[0] == 7 && split.ends[1] == 17 && split.pauses[0] == 400 &&
            split.pauses[1] == 400 && Untouched(split, 2),
        std::string(name) + "(" + Show(greeting) + ", \".?!\", 400) gave " + ShowSplit(split) +
            ", expected count 2, ends/pauses 7/400 17/400");

  split = RunSplit(greeting, L".?!", 400, nullptr, 0, 0, 0);
  Check(split.count == 2 && Untouched(split, 0), std::string(name) + " with capacity 0 gave " +
                                                     ShowSplit(split) +
                                                     ", expected count 2 and nothing written");

  split = RunSplit(greeting, L".?!", 400, nullptr, 0, 0, -3);
  Check(split.count == 2 && Untouched(split, 0), std::string(name) + " with capacity -3 gave " +
                                                     ShowSplit(split) +
                                                     ", expected count 2 and nothing written");

  // One of the arrays missing: the count only.
  {
    int pauses[kSlots];
    for (int& pause : pauses) pause = kIntGuard;
    int count =
        g_api.split_for_synthesis(greeting, L".?!", 400, nullptr, 0, 0, nullptr, pauses, kSlots);
    bool untouched = true;
    for (const int pause : pauses) untouched = untouched && pause == kIntGuard;
    Check(count == 2 && untouched,
          std::string(name) + " with null ends returned " + std::to_string(count) +
              (untouched ? "" : " and wrote pauses") + ", expected 2 and nothing written");
    int ends[kSlots];
    for (int& end : ends) end = kIntGuard;
    count = g_api.split_for_synthesis(greeting, L".?!", 400, nullptr, 0, 0, ends, nullptr, kSlots);
    untouched = true;
    for (const int end : ends) untouched = untouched && end == kIntGuard;
    Check(count == 2 && untouched,
          std::string(name) + " with null pauses returned " + std::to_string(count) +
              (untouched ? "" : " and wrote ends") + ", expected 2 and nothing written");
    count = g_api.split_for_synthesis(greeting, L".?!", 400, nullptr, 0, 0, nullptr, nullptr, 0);
    Check(count == 2, std::string(name) + " with null arrays returned " + std::to_string(count) +
                          ", expected 2");
  }

  // А. Б. В.: three chunks, room for one.
  const wchar_t* three = L"\x0410. \x0411. \x0412.";
  split = RunSplit(three, L".", 250, nullptr, 0, 0, kSlots);
  Check(split.count == 3 && split.ends[0] == 2 && split.ends[1] == 5 && split.ends[2] == 8 &&
            split.pauses[0] == 250 && split.pauses[1] == 250 && split.pauses[2] == 250 &&
            Untouched(split, 3),
        std::string(name) + "(" + Show(three) + ", \".\", 250) gave " + ShowSplit(split) +
            ", expected count 3, ends/pauses 2/250 5/250 8/250");
  split = RunSplit(three, L".", 250, nullptr, 0, 0, 1);
  Check(split.count == 3 && split.ends[0] == 2 && split.pauses[0] == 250 && Untouched(split, 1),
        std::string(name) + "(" + Show(three) + ", capacity 1) gave " + ShowSplit(split) +
            ", expected count 3 and only 2/250 written");

  // Secondary breaks carry their own pause.
  split = RunSplit(L"\x0430, \x0431. \x0432", L".", 500, L",", 150, 0, kSlots);
  Check(split.count == 3 && split.ends[0] == 2 && split.ends[1] == 5 && split.ends[2] == 7 &&
            split.pauses[0] == 150 && split.pauses[1] == 500 && Untouched(split, 3),
        std::string(name) + "(\"\\u0430, \\u0431. \\u0432\", \".\", 500, \",\", 150) gave " +
            ShowSplit(split) + ", expected count 3, ends 2 5 7, pauses 150 500 ...");

  // No break sets: a numeric separator still cuts.
  split = RunSplit(L"10:30", nullptr, 0, nullptr, 0, 0, kSlots);
  Check(split.count == 2 && split.ends[0] == 3 && split.ends[1] == 5 && split.pauses[0] == 0 &&
            split.pauses[1] == 0 && Untouched(split, 2),
        std::string(name) + "(\"10:30\", NULL, 0, NULL, 0) gave " + ShowSplit(split) +
            ", expected count 2, ends/pauses 3/0 5/0");

  split = RunSplit(nullptr, L".", 400, nullptr, 0, 0, kSlots);
  Check(split.count == 0 && Untouched(split, 0), std::string(name) + "(NULL, ...) gave " +
                                                     ShowSplit(split) +
                                                     ", expected 0 and nothing written");

  split = RunSplit(L"", L".", 400, nullptr, 0, 0, kSlots);
  Check(split.count == 0 && Untouched(split, 0), std::string(name) + "(\"\", ...) gave " +
                                                     ShowSplit(split) +
                                                     ", expected 0 and nothing written");
}

// ---------------------------------------------------------------------------
// Profile

// Every profile function on one profile (or on null, which must be ignored).
void FillProfile(tarnwick_helper_profile* profile) {
  g_step = "tarnwick_helper_profile_set_options";
  g_api.profile_set_options(profile, 2, 1, 0, 1, 1, 0);
  g_step = "tarnwick_helper_profile_set_decimal_point";
  g_api.profile_set_decimal_point(profile, L"\x0446\x0435\x043B\x044B\x0445");  // целых
  g_api.profile_set_decimal_point(profile, nullptr);
  g_api.profile_set_decimal_point(profile, L",");
  g_step = "tarnwick_helper_profile_add_preposition";
  g_api.profile_add_preposition(profile, L"\x0432");  // в
  g_api.profile_add_preposition(profile, nullptr);
  g_step = "tarnwick_helper_profile_add_postposition";
  g_api.profile_add_postposition(profile, L"\x0436\x0435");  // же
  g_api.profile_add_postposition(profile, nullptr);
  g_step = "tarnwick_helper_profile_add_dictionary";
  g_api.profile_add_dictionary(profile, L"\x041E\x041E\x041E", L"\x043E-\x043E-\x043E");
  g_api.profile_add_dictionary(profile, nullptr, nullptr);
  g_api.profile_add_dictionary(profile, L"\x0430", nullptr);
  g_step = "tarnwick_helper_profile_add_unicode";
  g_api.profile_add_unicode(profile, 0x2116, L"\x043D\x043E\x043C\x0435\x0440",
                            L"\x043D\x043E\x043C\x0435\x0440");  // номер
  g_api.profile_add_unicode(profile, '%', nullptr, nullptr);
  g_api.profile_add_unicode(profile, -1, L"x", L"y");
  g_step = "tarnwick_helper_profile_add_latin";
  g_api.profile_add_latin(profile, L"ok", L"\x043E\x043A\x0435\x0439");  // окей
  g_api.profile_add_latin(profile, nullptr, nullptr);
  g_step = "tarnwick_helper_profile_add_single_latin";
  g_api.profile_add_single_latin(profile, L"b", L"\x0431\x044D");  // бэ
  g_api.profile_add_single_latin(profile, nullptr, L"x");
  g_step = "tarnwick_helper_profile_add_text_symbol";
  g_api.profile_add_text_symbol(profile, L"%",
                                L"\x043F\x0440\x043E\x0446\x0435\x043D\x0442");  // процент
  g_api.profile_add_text_symbol(profile, L"#", nullptr);
}

void CheckProfile() {
  g_step = "tarnwick_helper_profile_create";
  tarnwick_helper_profile* profile = g_api.profile_create();
  Check(profile != nullptr, "tarnwick_helper_profile_create returned NULL");
  if (profile != nullptr) {
    FillProfile(profile);
    g_step = "tarnwick_helper_profile_clear";
    g_api.profile_clear(profile);
    FillProfile(profile);  // a cleared profile takes settings again
    g_step = "tarnwick_helper_profile_destroy";
    g_api.profile_destroy(profile);
    Pass();  // every profile function ran on a live profile
  }

  // Many live profiles at once, destroyed in another order than made.
  std::vector<tarnwick_helper_profile*> many;
  bool all_created = true;
  for (int i = 0; i < 32; ++i) {
    g_step = "tarnwick_helper_profile_create";
    tarnwick_helper_profile* made = g_api.profile_create();
    if (made == nullptr) {
      all_created = false;
      continue;
    }
    g_step = "tarnwick_helper_profile_add_preposition";
    g_api.profile_add_preposition(made, L"\x043A");  // к
    many.push_back(made);
  }
  Check(all_created, "tarnwick_helper_profile_create returned NULL among 32 profiles");
  g_step = "tarnwick_helper_profile_destroy";
  for (std::size_t i = 0; i < many.size(); i += 2) g_api.profile_destroy(many[i]);
  for (std::size_t i = 1; i < many.size(); i += 2) g_api.profile_destroy(many[i]);

  // Null profile: every function does nothing.
  FillProfile(nullptr);
  g_step = "tarnwick_helper_profile_clear(NULL)";
  g_api.profile_clear(nullptr);
  g_step = "tarnwick_helper_profile_destroy(NULL)";
  g_api.profile_destroy(nullptr);
  Pass();  // every profile function ignored a null profile
}

// ---------------------------------------------------------------------------
// Preparation

// A profile that lives for one scope, so a failed check cannot leak it.
class ScopedProfile {
 public:
  ScopedProfile() {
    g_step = "tarnwick_helper_profile_create";
    profile_ = g_api.profile_create();
  }
  ~ScopedProfile() {
    if (profile_ != nullptr) {
      g_step = "tarnwick_helper_profile_destroy";
      g_api.profile_destroy(profile_);
    }
  }
  ScopedProfile(const ScopedProfile&) = delete;
  ScopedProfile& operator=(const ScopedProfile&) = delete;

  tarnwick_helper_profile* get() const { return profile_; }

 private:
  tarnwick_helper_profile* profile_ = nullptr;
};

// tarnwick_helper_prepare with its profile and mode bound.
TextFunction PrepareWith(const tarnwick_helper_profile* profile, int single_character) {
  return [profile, single_character](const tarnwick_helper_char* text, tarnwick_helper_char* out,
                                     int capacity) {
    return g_api.prepare(profile, text, single_character, out, capacity);
  };
}

std::string PrepareName(const char* profile_label, int single_character) {
  return std::string("tarnwick_helper_prepare[") + profile_label + ", single_character " +
         std::to_string(single_character) + "]";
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
  g_step = "tarnwick_helper_profile_add_preposition";
  g_api.profile_add_preposition(profile, L"\x0432");  // в
}

void AddSingleLatinX(tarnwick_helper_profile* profile) {
  g_step = "tarnwick_helper_profile_add_single_latin";
  g_api.profile_add_single_latin(profile, L"x", L"\x044D\x043A\x0441");  // экс
}

void AddDictionaryTe(tarnwick_helper_profile* profile) {
  g_step = "tarnwick_helper_profile_add_dictionary";
  // т.е. -> то есть
  g_api.profile_add_dictionary(profile, L"\x0442.\x0435.",
                               L"\x0442\x043E \x0435\x0441\x0442\x044C");
}

void SetDecimalPoint(tarnwick_helper_profile* profile) {
  g_step = "tarnwick_helper_profile_set_decimal_point";
  g_api.profile_set_decimal_point(profile, L".");
}

void SpellNoWords(tarnwick_helper_profile* profile) {
  g_step = "tarnwick_helper_profile_set_options";
  g_api.profile_set_options(profile, 0, 0, 1, 0, 0, 0);
}

void AddLatinSh(tarnwick_helper_profile* profile) {
  g_step = "tarnwick_helper_profile_add_latin";
  g_api.profile_add_latin(profile, L"sh", L"\x0448");  // ш
}

void AddLatinA(tarnwick_helper_profile* profile) {
  g_step = "tarnwick_helper_profile_add_latin";
  g_api.profile_add_latin(profile, L"a", L"\x044D\x0439");  // эй
}

void AddUnicodePercent(tarnwick_helper_profile* profile) {
  g_step = "tarnwick_helper_profile_add_unicode";
  // in a word: процент; alone: знак процента
  g_api.profile_add_unicode(profile, '%', L"\x043F\x0440\x043E\x0446\x0435\x043D\x0442",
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

void CheckPrepareNullInputs() {
  g_step = "tarnwick_helper_prepare";
  const std::string name = "tarnwick_helper_prepare";
  ScopedProfile profile;
  Check(profile.get() != nullptr, "tarnwick_helper_profile_create returned NULL");
  if (profile.get() == nullptr) return;

  for (const int single_character : {0, 1}) {
    const std::string mode = ", single_character " + std::to_string(single_character);
    wchar_t buffer[kBufferSize];
    for (wchar_t& unit : buffer) unit = kGuard;
    int returned = g_api.prepare(nullptr, L"abc", single_character, buffer, kBufferSize);
    Check(returned == 0 && GuardIntact(buffer, 0),
          name + "(NULL profile, \"abc\"" + mode + ", buffer) returned " +
              std::to_string(returned) + (GuardIntact(buffer, 0) ? "" : " and wrote") +
              ", expected 0 and nothing written");
    returned = g_api.prepare(profile.get(), nullptr, single_character, buffer, kBufferSize);
    Check(returned == 0 && GuardIntact(buffer, 0),
          name + "(profile, NULL text" + mode + ", buffer) returned " + std::to_string(returned) +
              (GuardIntact(buffer, 0) ? "" : " and wrote") + ", expected 0 and nothing written");
    returned = g_api.prepare(nullptr, nullptr, single_character, buffer, kBufferSize);
    Check(returned == 0 && GuardIntact(buffer, 0),
          name + "(NULL profile, NULL text" + mode + ", buffer) returned " +
              std::to_string(returned) + (GuardIntact(buffer, 0) ? "" : " and wrote") +
              ", expected 0 and nothing written");
    returned = g_api.prepare(nullptr, L"abc", single_character, nullptr, 0);
    Check(returned == 0, name + "(NULL profile, \"abc\"" + mode + ", NULL, 0) returned " +
                             std::to_string(returned) + ", expected 0");
  }
}

void CheckPrepare() {
  CheckPrepareNullInputs();

  {
    ScopedProfile fresh;
    if (fresh.get() == nullptr) {
      Fail("tarnwick_helper_profile_create returned NULL");
      return;
    }
    // <i>Привет</i> мир -> Привет мир: ten units.
    CheckBufferProtocol(PrepareWith(fresh.get(), 0), PrepareName("fresh", 0),
                        L"<i>\x041F\x0440\x0438\x0432\x0435\x0442</i> \x043C\x0438\x0440",
                        L"\x041F\x0440\x0438\x0432\x0435\x0442 \x043C\x0438\x0440");
    // The same protocol in single-character mode: "abcde" -> "a b c d e".
    CheckBufferProtocol(PrepareWith(fresh.get(), 1), PrepareName("fresh", 1), L"abcde",
                        L"a b c d e");
  }

  for (const PrepareCase& test : kPrepareCases) {
    ScopedProfile profile;
    if (profile.get() == nullptr) {
      Fail("tarnwick_helper_profile_create returned NULL");
      continue;
    }
    if (test.fill != nullptr) test.fill(profile.get());
    CheckText(PrepareWith(profile.get(), test.single_character),
              PrepareName(test.profile_label, test.single_character), test.text, test.expected);
  }

  // Every call reads the profile as it is then: cleared, the preposition is gone.
  {
    ScopedProfile profile;
    if (profile.get() == nullptr) {
      Fail("tarnwick_helper_profile_create returned NULL");
      return;
    }
    const wchar_t* in_the_house = L"\x0432 \x0434\x043E\x043C\x0435";  // в доме
    AddPrepositionV(profile.get());
    CheckText(PrepareWith(profile.get(), 0), PrepareName("preposition \\u0432", 0), in_the_house,
              L"\x0432\xE000\x0434\x043E\x043C\x0435");
    g_step = "tarnwick_helper_profile_clear";
    g_api.profile_clear(profile.get());
    CheckText(PrepareWith(profile.get(), 0), PrepareName("cleared", 0), in_the_house,
              L"\x0432\x044D \x0434\x043E\x043C\x0435");

    // Prepared text, through the stress lexicon unchanged, then finished: the
    // join mark comes out as U+001F.
    AddPrepositionV(profile.get());
    g_step = "tarnwick_helper_prepare";
    const std::wstring prepared = Call(PrepareWith(profile.get(), 0), in_the_house);
    g_step = "tarnwick_helper_finish_after_rulex";
    const std::wstring finished = Call(g_api.finish_after_rulex, prepared.c_str());
    const std::wstring wanted = L"\x0432\x001F\x0434\x043E\x043C\x0435";
    Check(finished == wanted, "tarnwick_helper_finish_after_rulex(tarnwick_helper_prepare(" +
                                  Show(in_the_house) + ")) gave " + Show(finished) + " (prepared " +
                                  Show(prepared) + "), expected " + Show(wanted));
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(ReportCrash);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

  const std::wstring path = DllPath(argc, argv);
  g_step = "LoadLibraryW";
  HMODULE dll = LoadLibraryW(path.c_str());
  if (dll == nullptr) {
    Fail("LoadLibraryW(" + Show(path) + ") failed, error " + std::to_string(GetLastError()));
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return 1;
  }
  Pass();

  if (!ResolveAll(dll)) {
    std::printf("not calling the library: entry points are missing\n");
  } else {
    CheckNormalizeNumeric();
    CheckFinishAfterRulex();
    CheckNumericSeparators();
    CheckSplit();
    CheckProfile();
    CheckPrepare();
  }

  g_step = "FreeLibrary";
  Check(FreeLibrary(dll) != 0, "FreeLibrary failed, error " + std::to_string(GetLastError()));

  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  std::fflush(stdout);
  return g_failed == 0 ? 0 : 1;
}
