#pragma once
#include <string>
#include <string_view>

namespace server {

// Everything secret goes through libsodium. InitCrypto once before any other call (false: no
// randomness, the server must not start).
bool InitCrypto();

// A memory-hard hash (Argon2id, libsodium's interactive limits) in its self-describing text form; at
// most a few run at once, as each takes tens of megabytes.
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, const std::string& hash);

// 32 random bytes as 64 hex digits: what a client presents.
std::string NewToken();
// What the database keeps of a token or a code: a keyed-free BLAKE2b digest, so that a copy of the
// database lets nobody in.
std::string Digest(std::string_view secret);
// A code of 8 letters and digits, without look-alikes (0/O, 1/I/L), shown as "XXXX-XXXX".
std::string NewLinkCode();
// The code as typed back: case, spaces and dashes do not matter; empty when it cannot be one.
std::string NormalizeLinkCode(std::string_view typed);

}  // namespace server
