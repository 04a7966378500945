#include "profile/document_parser.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include "profile/document_text.h"

namespace tarnwick_helper {

namespace {

// Builds the document as nlohmann's DOM parser does, through its SAX
// interface, and watches it on the way: records the MemberOrder, and warns
// about a member given twice in one object, whose earlier value the
// document silently loses. (nlohmann's parser with a callback scans the
// parent of every object that ends, so that an array of n objects costs n
// squared; its plain DOM parser does not.)
//
// Only the objects the reader reads are watched: the document, its
// "options" and the entries of its "unicode". Every other object is a fault
// the reader reports at its own place, or inside a member given twice,
// reported already; leaving them out keeps each message short (a path of at
// most three steps, all but the last of them fixed names), so that no
// nesting of long names makes the messages grow faster than the document.
class WatchingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  WatchingParser(Json& document, std::vector<ProfileMessage>& messages, MemberOrder& order)
      : Dom(document, true), messages_(messages), order_(order) {}

  // The SAX events nlohmann's parser calls, hiding the DOM parser's own.
  bool null() { return BeginValue(), Dom::null(); }
  bool boolean(bool value) { return BeginValue(), Dom::boolean(value); }
  bool number_integer(Json::number_integer_t value) {
    return BeginValue(), Dom::number_integer(value);
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return BeginValue(), Dom::number_unsigned(value);
  }
  bool number_float(Json::number_float_t value, const std::string& text) {
    return BeginValue(), Dom::number_float(value, text);
  }
  bool string(std::string& value) { return BeginValue(), Dom::string(value); }
  bool binary(Json::binary_t& value) { return BeginValue(), Dom::binary(value); }
  bool start_object(std::size_t size) { return Start(false), Dom::start_object(size); }
  bool start_array(std::size_t size) { return Start(true), Dom::start_array(size); }
  bool end_object() { return End(), Dom::end_object(); }
  bool end_array() { return End(), Dom::end_array(); }
  bool key(std::string& name) { return Key(name), Dom::key(name); }

 private:
  enum class Kind { kDocument, kOptions, kUnicode, kUnicodeEntry, kOther };

  struct Frame {
    Kind kind;
    std::size_t count;  // values begun so far in the unicode array
    std::string key;    // the member being read in a watched object
    std::set<std::string> keys;
  };

  void Start(bool array);
  void End();
  void Key(const std::string& name);
  static bool Watched(Kind kind);
  std::vector<std::string>& NamesOf(Kind kind);
  // What the object or array that starts now is, told by where it starts.
  Kind KindOfNew(bool array) const;
  // A value begins; in the unicode array, it is the next element.
  void BeginValue();
  std::string Path() const;

  std::vector<ProfileMessage>& messages_;
  MemberOrder& order_;
  std::vector<Frame> frames_;
};

void WatchingParser::Start(bool array) {
  BeginValue();
  const Kind kind = KindOfNew(array);
  if (kind == Kind::kOptions) order_.options.clear();
  if (kind == Kind::kUnicode) order_.unicode.clear();
  frames_.push_back(Frame{kind, 0, {}, {}});
}

void WatchingParser::End() {
  if (!frames_.empty()) frames_.pop_back();
}

void WatchingParser::Key(const std::string& name) {
  if (frames_.empty() || !Watched(frames_.back().kind)) return;
  Frame& frame = frames_.back();
  frame.key = name;
  if (frame.keys.insert(name).second) {
    NamesOf(frame.kind).push_back(name);
  } else {
    messages_.push_back(ProfileMessage{Severity::kWarning, Path(),
                                       "repeated member; only the last one counts"});
  }
}

bool WatchingParser::Watched(Kind kind) {
  return kind == Kind::kDocument || kind == Kind::kOptions || kind == Kind::kUnicodeEntry;
}

std::vector<std::string>& WatchingParser::NamesOf(Kind kind) {
  if (kind == Kind::kDocument) return order_.document;
  if (kind == Kind::kOptions) return order_.options;
  return order_.unicode.back();
}

WatchingParser::Kind WatchingParser::KindOfNew(bool array) const {
  if (frames_.empty()) return array ? Kind::kOther : Kind::kDocument;
  const Frame& parent = frames_.back();
  if (parent.kind == Kind::kDocument) {
    if (!array && parent.key == "options") return Kind::kOptions;
    if (array && parent.key == "unicode") return Kind::kUnicode;
  }
  if (parent.kind == Kind::kUnicode && !array) return Kind::kUnicodeEntry;
  return Kind::kOther;
}

void WatchingParser::BeginValue() {
  if (!frames_.empty() && frames_.back().kind == Kind::kUnicode) {
    ++frames_.back().count;
    order_.unicode.emplace_back();
  }
}

std::string WatchingParser::Path() const {
  std::string path;
  for (const Frame& frame : frames_) {
    if (frame.kind == Kind::kUnicode) {
      path = Indexed(path, frame.count - 1);
    } else {
      path += (path.empty() ? "" : ".") + MemberName(frame.key);
    }
  }
  return path;
}

// The parser's own text without its internal tag and place, which the
// message gives in its own form.
std::string ReasonOf(const std::string& what) {
  std::string reason = what;
  if (reason.rfind("[json.exception.", 0) == 0) {
    const std::size_t end = reason.find("] ");
    if (end != std::string::npos) reason.erase(0, end + 2);
  }
  const std::size_t place = reason.find(", column ");
  if (reason.rfind("parse error at line ", 0) == 0 && place != std::string::npos) {
    const std::size_t colon = reason.find(": ", place);
    if (colon != std::string::npos) reason.erase(0, colon + 2);
  }
  for (const char* filler : {"syntax error while parsing value - ",
                             "syntax error while parsing object key - ",
                             "syntax error while parsing object separator - ",
                             "syntax error while parsing object - ",
                             "syntax error while parsing array - "}) {
    if (reason.rfind(filler, 0) == 0) reason.erase(0, std::string(filler).size());
  }
  return WellFormed(reason);
}

// "line L, column C" of the byte the parser stopped at (counted from 1);
// columns count characters, not bytes.
std::string PlaceOfByte(std::string_view json, std::size_t byte) {
  const std::size_t end = std::min(json.size(), byte == 0 ? 0 : byte - 1);
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    const auto unit = static_cast<unsigned char>(json[i]);
    if (unit == '\n') {
      ++line;
      column = 1;
    } else if ((unit & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Json ParseDocument(std::string_view json, std::vector<ProfileMessage>& messages,
                   MemberOrder& order) {
  Json document;
  try {
    WatchingParser parser(document, messages, order);
    Json::sax_parse(json.begin(), json.end(), &parser);
  } catch (const Json::parse_error& e) {
    messages.push_back(ProfileMessage{Severity::kError, PlaceOfByte(json, e.byte),
                                      "not valid JSON: " + ReasonOf(e.what())});
  } catch (const Json::exception& e) {  // a number beyond what a double holds
    messages.push_back(
        ProfileMessage{Severity::kError, "document", "not valid JSON: " + ReasonOf(e.what())});
  }
  return document;
}

}  // namespace tarnwick_helper
