/*
 * Loads the engine DLL, resolves its exports into an address table, and wraps that table in a
 * callable that forwards argument words to CallWords.
 */
#include "engine_library.h"

#include <windows.h>

#include <string>

#include "call_words.h"
#include "system_error.h"

namespace brivox_trel {

Result<EngineLibrary> BindEngineLibrary() {
  // No path and no flags: the system's standard search order finds it.
  HMODULE module = LoadLibraryExW(kEngineLibraryName, nullptr, 0);
  if (module == nullptr) return Error{"Failed to load brivox_trel.dll: " + LastErrorText()};
  EngineLibrary library;
  for (const ExportEntry& entry : kExports) {
    const std::string name(entry.name);
    FARPROC address = GetProcAddress(module, name.c_str());
    if (address == nullptr) {
      return Error{"Failed to find " + name + " procedure in brivox_trel.dll: " + LastErrorText()};
    }
    // The slot comes from entry.which, so the order of kExports decides only which missing export
    // is reported first.
    library.exports[static_cast<std::size_t>(entry.which)] = reinterpret_cast<const void*>(address);
  }
  return library;
}

EngineCall MakeEngineCall(const EngineLibrary& library) {
  // Copies the address table, so the callable may outlive `library`.
  return [exports = library.exports](Export which, std::initializer_list<Word> args) -> Word {
    return CallWords(exports[static_cast<std::size_t>(which)], args.begin(), args.size());
  };
}

}  // namespace brivox_trel
