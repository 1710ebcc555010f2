#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

namespace eng {

// Where the engine layer's own messages go (a damaged file kept aside, a save that failed, an address
// not opened): one line each, after the context the application hands in (the program's name). The engine layer names nothing of its own. Without a context the line goes out
// bare; without a stream, to stderr.
class Messages {
 public:
  Messages() = default;
  explicit Messages(std::string context, std::ostream* out = nullptr)
      : context_(std::move(context)), out_(out) {}

  // Writes "CONTEXT: text\n" (or "text\n" without a context).
  void Line(std::string_view text) const;
  const std::string& context() const { return context_; }

 private:
  std::string context_;
  std::ostream* out_ = nullptr;  // null: stderr
};

}  // namespace eng
