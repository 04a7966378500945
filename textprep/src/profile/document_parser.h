// The parse of a profile document: nlohmann's DOM, built through its SAX
// interface and watched on the way for the order of the members the reader
// reads and for members given twice; a document that is not JSON gives one
// error, at its place.
#ifndef TARNWICK_HELPER_PROFILE_DOCUMENT_PARSER_H_
#define TARNWICK_HELPER_PROFILE_DOCUMENT_PARSER_H_

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_document.h"

namespace tarnwick_helper {

// Objects are kept sorted by member name, so that a document with many
// members parses in O(n log n) (an object that kept its order would search
// all earlier members for each new one); MemberOrder keeps the order of the
// objects the reader reads, so messages follow the document.
using Json = nlohmann::json;

// The members of the objects the reader reads, in document order, each
// once: the document's, those of its (last) "options", and per element of
// its (last) "unicode" those of that element when it is an object.
struct MemberOrder {
  std::vector<std::string> document;
  std::vector<std::string> options;
  std::vector<std::vector<std::string>> unicode;
};

// The document `json` holds, with its MemberOrder in `order` and a warning
// in `messages` for each member given twice; when it is not JSON, an error
// in `messages`.
Json ParseDocument(std::string_view json, std::vector<ProfileMessage>& messages,
                   MemberOrder& order);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_DOCUMENT_PARSER_H_
