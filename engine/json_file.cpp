#include "engine/json_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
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

/// Builds the document as the library's own reader does and refuses what it would let
/// by. A key given twice is found by the object's own insert, not by a second set of
/// keys: reading the build at start is a good part of a short run.
class StrictReader {
 public:
  StrictReader(json& root, const char* begin, const char** furthest)
      : root_(root), begin_(begin), furthest_(furthest) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
  // The reader hands over its own buffer of the text, which it clears before the next.
  bool string(json::string_t& v) { return Put(std::move(v)); }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }

  bool start_object(std::size_t) {
    if (!Deeper()) return false;
    Put(json::value_t::object);
    return true;
  }
  bool key(json::string_t& k) {
    auto [at, fresh] = open_.back()->get_ref<json::object_t&>().try_emplace(k, nullptr);
    if (!fresh)
      return Refuse(Here(), fmt::format("the key \"{}\" is given twice in one object", k));
    element_ = &at->second;
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) {
    if (!Deeper()) return false;
    Put(json::value_t::array);
    return true;
  }
  bool end_array() { return Close(); }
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

  /// Places a value where the document stands: the root, the end of the list open
  /// last, or the object's key just read. A list or an object placed stays open.
  template <class V>
  bool Put(V&& v) {
    json* placed;
    if (open_.empty()) {
      root_ = json(std::forward<V>(v));
      placed = &root_;
    } else if (json& list = *open_.back(); list.is_array()) {
      list.get_ref<json::array_t&>().emplace_back(std::forward<V>(v));
      placed = &list.get_ref<json::array_t&>().back();
    } else {
      *element_ = json(std::forward<V>(v));
      placed = element_;
    }
    if (placed->is_structured()) open_.push_back(placed);
    return true;
  }
  bool Close() {
    open_.pop_back();
    --depth_;
    return true;
  }

  json& root_;
  std::vector<json*> open_;  ///< the lists and objects being read, innermost last
  json* element_ = nullptr;  ///< the value of the object's key just read
  const char* begin_;
  const char** furthest_;
  int depth_ = 0;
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
