// An explanation as the JSON document the C interface returns: the prepared
// text, the changes with their steps, spans and causes (the entry's list,
// index, key and value, or the built-in rule), and the origin of every unit
// of the prepared text. Written in UTF-16; surrogates are escaped, so that
// a text holding a lone one still gives a well-formed document.
#ifndef TARNWICK_HELPER_EXPLANATION_EXPLANATION_JSON_H_
#define TARNWICK_HELPER_EXPLANATION_EXPLANATION_JSON_H_

#include <string>
#include <string_view>

#include "explanation/explanation.h"

namespace tarnwick_helper {

struct WorkingProfile;

// The name a document and the tool give a built-in rule or a list.
std::string_view RuleName(Rule rule);
std::string_view ListName(CauseList list);

std::u16string ExplanationJson(const Explanation& explanation, const WorkingProfile& profile);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_EXPLANATION_EXPLANATION_JSON_H_
