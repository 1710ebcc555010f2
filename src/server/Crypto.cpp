/*
 * Makes and checks the server's secrets with libsodium: slow password hashes, random tokens and
 * short link codes, plus the digest that stands in for a token or a code in storage. Password work
 * passes through one shared semaphore, as each hash is heavy on memory. A link code must go
 * through NormalizeLinkCode before Digest, so that the shown and the typed form give the same
 * digest.
 */
#include "server/Crypto.hpp"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace server {
namespace {

constexpr std::string_view kCodeLetters = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr size_t kCodeLength = 8;

std::counting_semaphore<4>& HashSlots() {
  // Starts with 2 permits, so two hashes run at a time; the 4 is just the counter's ceiling.
  static std::counting_semaphore<4> slots(2);
  return slots;
}

struct Slot {
  Slot() { HashSlots().acquire(); }
  ~Slot() { HashSlots().release(); }
};

std::string Hex(const unsigned char* bytes, size_t size) {
  // sodium_bin2hex also writes a closing NUL: 32 bytes need 65 chars, and pop_back leaves 64.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.pop_back();
  return out;
}

}  // namespace

bool InitCrypto() {
  return sodium_init() >= 0;
}

// The text holds a random salt, so hashing one password twice gives different texts; compare
// through VerifyPassword.
std::string HashPassword(std::string_view password) {
  char hash[crypto_pwhash_STRBYTES];
  Slot slot;
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return hash;
}

bool VerifyPassword(std::string_view password, const std::string& hash) {
  Slot slot;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string Digest(std::string_view secret) {
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                     nullptr, 0);
  return Hex(digest, sizeof digest);
}

std::string NewLinkCode() {
  std::string code;
  for (size_t i = 0; i < kCodeLength; ++i) {
    if (i == kCodeLength / 2) code += '-';
    // randombytes_uniform keeps the 31 letters equally likely, which a plain remainder would not.
    code += kCodeLetters[randombytes_uniform(static_cast<uint32_t>(kCodeLetters.size()))];
  }
  return code;
}

// "k7mp q2rx" gives "K7MPQ2RX"; a letter outside the alphabet, such as 'o', or a wrong length
// gives an empty string.
std::string NormalizeLinkCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == '-' || c == ' ') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kCodeLetters.find(c) == std::string_view::npos) return {};
    code += c;
  }
  return code.size() == kCodeLength ? code : std::string();
}

}  // namespace server
