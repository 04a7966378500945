#include "engine_library.h"

#include <windows.h>

#include "call_words.h"
#include "system_error.h"

namespace brivox_trel {

BindResult BindEngineLibrary() {
  // No path and no flags: the system's standard search order finds it.
  HMODULE module = LoadLibraryExW(kEngineLibraryName, nullptr, 0);
  if (module == nullptr) {
    return {std::nullopt, "Failed to load brivox_trel.dll: " + LastErrorText()};
  }
  EngineLibrary library;
  for (std::size_t i = 0; i < kExportNames.size(); ++i) {
    const std::string name(kExportNames[i]);
    FARPROC address = GetProcAddress(module, name.c_str());
    if (address == nullptr) {
      return {std::nullopt,
              "Failed to find " + name + " procedure in brivox_trel.dll: " + LastErrorText()};
    }
    library.exports[i] = reinterpret_cast<const void*>(address);
  }
  return {library, ""};
}

EngineCall MakeEngineCall(const EngineLibrary& library) {
  return [exports = library.exports](Export which, std::initializer_list<Word> args) -> Word {
    return CallWords(exports[static_cast<std::size_t>(which)], args.begin(), args.size());
  };
}

}  // namespace brivox_trel
