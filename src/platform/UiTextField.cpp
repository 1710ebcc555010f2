#include <cctype>

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Ui.hpp"

namespace eng {

namespace {

// Length of the UTF-8 sequence that starts with this byte; 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (unsigned char byte : text) count += IsContinuation(byte) ? 0 : 1;
  return count;
}

// Whether a decimal field admits this character after `text`: a minus first, digits, one point.
bool DecimalAdmits(std::string_view text, char c) {
  if (c == '-') return text.empty();
  if (c == '.') return text.find('.') == std::string_view::npos;
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool UiTextField::Type(std::string_view typed) {
  if (InputLog* log = gameObject().scene().services().inputLog) log->Typed(*this, typed);
  const size_t before = text.size();
  size_t characters = CharacterCount(text);
  for (size_t i = 0; i < typed.size();) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    size_t length = SequenceLength(lead);
    bool whole = length != 0 && i + length <= typed.size();
    for (size_t k = 1; whole && k < length; ++k) whole = IsContinuation(static_cast<unsigned char>(typed[i + k]));
    if (!whole) {  // a broken sequence is skipped byte by byte
      ++i;
      continue;
    }
    const std::string_view character = typed.substr(i, length);
    i += length;
    if (characters >= maxLength) break;
    if (lead < 0x20 || lead == 0x7F) continue;  // control keys are not text
    if (decimalOnly && (length != 1 || !DecimalAdmits(text, character[0]))) continue;
    text += character;
    ++characters;
  }
  if (text.size() == before) return false;
  RunOnChange();
  return true;
}

bool UiTextField::Backspace() {
  if (text.empty()) return false;
  if (InputLog* log = gameObject().scene().services().inputLog) log->Erased(*this);
  size_t cut = text.size() - 1;
  while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  text.erase(cut);
  RunOnChange();
  return true;
}

void UiTextField::SetText(std::string value) {
  if (value == text) return;
  text = std::move(value);
  RunOnChange();
}

void UiTextField::RunOnChange() {
  if (onChange.empty()) return;
  GameObject* receiver = target.Unset() ? &gameObject() : target.Get();
  if (receiver != nullptr) receiver->Invoke(onChange);
}

}  // namespace eng
