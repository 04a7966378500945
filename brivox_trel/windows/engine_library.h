// Binding the engine library: loaded once by name, its exports looked up in
// a fixed order, never unloaded.
#ifndef BRIVOX_TREL_WINDOWS_ENGINE_LIBRARY_H_
#define BRIVOX_TREL_WINDOWS_ENGINE_LIBRARY_H_

#include <array>

#include "engine.h"
#include "result.h"

namespace brivox_trel {

inline constexpr wchar_t kEngineLibraryName[] = L"brivox_trel.dll";

struct EngineLibrary {
  std::array<const void*, kExportCount> exports{};
};

// The bound library, or the message to write on standard error: the library
// cannot be loaded, or the first export that is missing.
Result<EngineLibrary> BindEngineLibrary();

// Calls an export of the bound library (see CallWords).
EngineCall MakeEngineCall(const EngineLibrary& library);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_WINDOWS_ENGINE_LIBRARY_H_
