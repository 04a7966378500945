#include "cli_profiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "utf8.h"

namespace tarnwick_tools {

namespace {

using ProfileHandle = std::unique_ptr<tarnwick_helper_profile, void (*)(tarnwick_helper_profile*)>;

ProfileHandle NewProfile() {
  return ProfileHandle(tarnwick_helper_profile_create(), tarnwick_helper_profile_destroy);
}

// Notes, which say what a layer changes of the layers under it, only matter
// to an author checking the profiles.
void WriteMessages(const std::string& path, const std::u16string& messages, bool notes,
                   std::ostream& report) {
  std::size_t start = 0;
  while (start < messages.size()) {
    std::size_t end = messages.find(u'\n', start);
    if (end == std::u16string::npos) end = messages.size();
    const std::u16string line = messages.substr(start, end - start);
    if (notes || line.rfind(u"note: ", 0) != 0) report << path << ": " << Utf16ToUtf8(line) << "\n";
    start = end + 1;
  }
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& fault) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    fault = std::strerror(EISDIR);
    return std::nullopt;
  }
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       std::fclose);
  if (!file) {
    fault = std::strerror(errno);
    return std::nullopt;
  }
  std::string content;
  char block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) content.append(block, got);
  if (std::ferror(file.get())) {
    fault = std::strerror(errno);
    return std::nullopt;
  }
  return content;
}

bool BuildProfile(const CliOptions& options, tarnwick_helper_profile* profile,
                  std::ostream& report) {
  // A load cannot be repeated to learn the size its messages need, so a twin
  // that holds what the profile holds is loaded first.
  const ProfileHandle twin = NewProfile();
  if (!twin) return false;
  if (options.use_default) {
    tarnwick_helper_profile_load_default(profile);
    tarnwick_helper_profile_load_default(twin.get());
  }
  const int strict = options.strict ? 1 : 0;
  bool sound = true;
  for (const std::string& path : options.profiles) {
    std::string fault;
    const std::optional<std::string> json = ReadWholeFile(path, fault);
    if (!json) {
      report << path << ": " << fault << "\n";
      sound = false;
      continue;
    }
    const std::size_t nul = json->find('\0');
    if (nul != std::string::npos) {  // the loader would read only what comes before it
      report << path << ": error: byte " << nul << ": NUL, which no JSON text holds\n";
      sound = false;
      continue;
    }
    // Each layer goes by its path in the notes of the layers above it.
    int size = 1;
    tarnwick_helper_profile_load_layer(twin.get(), json->c_str(), path.c_str(), strict, nullptr, 0,
                                       &size);
    std::u16string messages(static_cast<std::size_t>(size > 0 ? size : 1), u'\0');
    const int status = tarnwick_helper_profile_load_layer(
        profile, json->c_str(), path.c_str(), strict,
        reinterpret_cast<tarnwick_helper_char*>(messages.data()),
        static_cast<int>(messages.size()), nullptr);
    messages.resize(messages.size() - 1);
    WriteMessages(path, messages, options.check, report);
    if (status != TARNWICK_HELPER_LOAD_OK && status != TARNWICK_HELPER_LOAD_WARNINGS) {
      sound = false;
    }
  }
  return sound;
}

}  // namespace tarnwick_tools
