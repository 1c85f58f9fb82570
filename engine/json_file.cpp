#include "engine/json_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "engine/build.h"

namespace fp::engine {

using nlohmann::json;

namespace {

/// Walks the text for the parser and remembers how far it has read, so that events
/// the parser reports without a place (a repeated key) can still be given a line.
struct TrackingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at;
  const char** furthest;

  reference operator*() const { return *at; }
  TrackingIterator& operator++() {
    *furthest = ++at;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& o) const { return at == o.at; }
  bool operator!=(const TrackingIterator& o) const { return at != o.at; }
};

/// Builds the document like the library's own reader and refuses what it would let by.
class StrictReader {
 public:
  StrictReader(json& root, const char* begin, const char** furthest)
      : dom_(root, false), begin_(begin), furthest_(furthest) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }

  bool start_object(std::size_t n) {
    if (!Deeper()) return false;
    keys_.emplace_back();
    return dom_.start_object(n);
  }
  bool key(json::string_t& k) {
    if (!keys_.back().insert(k).second)
      return Refuse(Here(), fmt::format("the key \"{}\" is given twice in one object", k));
    return dom_.key(k);
  }
  bool end_object() {
    keys_.pop_back();
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
    std::string what = e.what();
    // The library's text reads "[json.exception.parse_error.101] parse error at line 1, ...";
    // the line is told by us, so keep only the part after its own place.
    const auto column = what.find(", column ");
    const auto colon = column == std::string::npos ? column : what.find(": ", column);
    if (colon != std::string::npos)
      what = what.substr(colon + 2);
    else if (auto bracket = what.find("] "); bracket != std::string::npos)
      what = what.substr(bracket + 2);
    return Refuse(position, what);
  }

  std::size_t errorAt() const { return errorAt_; }
  const std::string& error() const { return error_; }

 private:
  bool Deeper() {
    if (++depth_ <= kMaxJsonDepth) return true;
    return Refuse(Here(),
                  fmt::format("lists and objects nest deeper than {} levels", kMaxJsonDepth));
  }
  std::size_t Here() const { return static_cast<std::size_t>(*furthest_ - begin_); }
  bool Refuse(std::size_t at, std::string message) {
    if (error_.empty()) {
      errorAt_ = at;
      error_ = std::move(message);
    }
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  const char* begin_;
  const char** furthest_;
  int depth_ = 0;
  std::vector<std::unordered_set<std::string>> keys_;
  std::size_t errorAt_ = 0;
  std::string error_;
};

}  // namespace

json ParseJsonText(std::string_view text, const std::string& file) {
  json root;
  const char* begin = text.data();
  const char* furthest = begin;
  StrictReader reader(root, begin, &furthest);
  const bool ok = json::sax_parse(TrackingIterator{begin, &furthest},
                                  TrackingIterator{begin + text.size(), &furthest}, &reader);
  if (ok && reader.error().empty()) return root;
  std::string message = reader.error().empty() ? "not valid JSON" : reader.error();
  // The reader counts characters read; the one it stopped on is the last of them.
  std::size_t upto = std::min(reader.errorAt(), text.size());
  if (upto > 0 && reader.errorAt() <= text.size()) --upto;
  long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(upto), '\n');
  // The half-built document is freed here; the library frees deep ones without recursion.
  throw LoadError{fmt::format("{}: line {}: not valid JSON: {}", file, line, message)};
}

json ReadJsonFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw LoadError{path.string() + ": is a folder, not a JSON file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError{path.string() + ": cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  return ParseJsonText(text.str(), path.string());
}

}  // namespace fp::engine
